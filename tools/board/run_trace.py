"""The compact trace of a run (docs/leaderboards.md) as per-step thrust and back: "h3 r2" is
[1, 1, 1, 0, 0]. The board's tools rewrite traces step by step in that form."""


def steps_of(text):
    out = []
    for token in text.split():
        out += [1 if token[0] == "h" else 0] * int(token[1:])
    return out


def text_of(steps):
    out, i = [], 0
    while i < len(steps):
        j = i
        while j < len(steps) and steps[j] == steps[i]:
            j += 1
        out.append(("h" if steps[i] else "r") + str(j - i))
        i = j
    return " ".join(out)
