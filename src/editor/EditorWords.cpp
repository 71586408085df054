#include "editor/EditorWords.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "text/Localization.h"

namespace {

/// The phrase KEY in LOC's language with its tokens, or empty when the table lacks it (without
/// the missing phrase's log line: the caller has the English to fall back on).
std::string Phrase(ov::Localization& loc, const std::string& key) {
    return loc.HasPhrase(key) ? loc.GetText(key) : std::string();
}

/// "-4.5", "0.4": a number with a fractional part, as the rules write them.
bool IsDecimal(std::string_view v) {
    if (!v.empty() && v.front() == '-') v.remove_prefix(1);
    const size_t point = v.find('.');
    return point != std::string_view::npos && point > 0 && point + 1 < v.size() &&
           v.find_first_not_of("0123456789.") == std::string_view::npos &&
           v.find('.', point + 1) == std::string_view::npos;
}

/// A value as the screens name it: a piece's kind and a setting by their palette phrases, a
/// number with the language's decimal separator.
std::string Shown(ov::Localization& loc, const std::string& name, const std::string& value) {
    std::string shown;
    if (name == "piece" || name == "against") shown = Phrase(loc, "EditorPiece" + value);
    if (name == "setting") shown = Phrase(loc, "EditorSetting_" + value);
    if (IsDecimal(value)) {
        const std::string separator = Phrase(loc, "EditorDecimalSeparator");
        shown = value;
        if (!separator.empty()) shown.replace(shown.find('.'), 1, separator);
    }
    return shown.empty() ? value : shown;
}

/// Whether ENGLISH is TEMPLATE with its {placeholders} filled, each by some text: ARGS gets them.
bool Match(std::string_view tmpl, std::string_view english, MadeProblem::Args& args) {
    args.clear();
    size_t t = 0, e = 0;
    std::string name;
    while (true) {
        const size_t open = tmpl.find('{', t);
        const size_t close = open == std::string_view::npos ? open : tmpl.find('}', open);
        const std::string_view literal = tmpl.substr(t, (close == std::string_view::npos ? tmpl.size() : open) - t);
        if (name.empty()) {
            if (english.substr(e, literal.size()) != literal) return false;
        } else {
            // The last placeholder takes what the ending leaves; the others up to their literal.
            const size_t at = close == std::string_view::npos
                                  ? (english.size() >= e + literal.size() + 1 && english.ends_with(literal)
                                         ? english.size() - literal.size()
                                         : std::string_view::npos)
                                  : english.find(literal, e + 1);
            if (at == std::string_view::npos || (literal.empty() && close != std::string_view::npos)) return false;
            args.push_back({name, std::string(english.substr(e, at - e))});
        }
        e = (name.empty() ? e : args.back().second.size() + e) + literal.size();
        if (close == std::string_view::npos) return e == english.size();
        name = std::string(tmpl.substr(open + 1, close - open - 1));
        t = close + 1;
    }
}

}  // namespace

std::string EditorWords::Fill(std::string_view text, const MadeProblem::Args& args) {
    std::string out;
    size_t i = 0;
    while (i < text.size()) {
        const size_t open = text.find('{', i);
        const size_t close = open == std::string_view::npos ? open : text.find('}', open);
        if (close == std::string_view::npos) break;
        out.append(text.substr(i, open - i));
        const std::string_view name = text.substr(open + 1, close - open - 1);
        const auto arg = std::find_if(args.begin(), args.end(), [&](const auto& a) { return a.first == name; });
        if (arg != args.end())
            out += arg->second;
        else
            out.append(text.substr(open, close - open + 1));
        i = close + 1;
    }
    out.append(text.substr(std::min(i, text.size())));
    return out;
}

std::string EditorWords::Told(const MadeProblem& problem, ov::Localization* loc) {
    if (!loc) return problem.message;
    const std::string text = problem.key.empty() ? std::string() : Phrase(*loc, problem.key);
    if (text.empty()) return Told(problem.message, loc);
    MadeProblem::Args shown;
    std::string piece;
    for (const auto& [name, value] : problem.args) {
        shown.push_back({name, Shown(*loc, name, value)});
        if (name == "piece") piece = shown.back().second;
    }
    const std::string told = Fill(text, shown);
    const std::string ofPiece = piece.empty() ? std::string() : Phrase(*loc, "EditorProblemOfPiece");
    return ofPiece.empty() ? told : Fill(ofPiece, {{"piece", piece}, {"problem", told}});
}

std::string EditorWords::Told(const std::string& english, ov::Localization* loc) {
    if (!loc || english.empty()) return english;
    // Of the phrases the sentence could be, the one that words most of it itself.
    std::string best;
    size_t bestWords = 0;
    MadeProblem::Args bestArgs, args;
    for (const std::string& key : loc->Keys("English")) {
        if (key.rfind("Editor", 0) != 0) continue;
        const std::string tmpl = loc->RawText("English", key);
        if (!Match(tmpl, english, args)) continue;
        size_t words = tmpl.size();
        bool named = true;
        for (const auto& [name, value] : args) {
            words -= name.size() + 2;
            if ((name == "piece" || name == "against") && !loc->HasPhrase("EditorPiece" + value)) named = false;
        }
        if (named && (best.empty() || words > bestWords)) best = key, bestWords = words, bestArgs = args;
    }
    const std::string text = best.empty() ? std::string() : Phrase(*loc, best);
    if (text.empty()) return english;
    for (auto& [name, value] : bestArgs) value = name == "problem" ? Told(value, loc) : Shown(*loc, name, value);
    return Fill(text, bestArgs);
}

std::string EditorWords::ServiceReason(const std::string& reason, ov::Localization* loc) {
    static constexpr std::string_view kRule = "the level breaks the fairness rule ";
    if (!loc) return reason;
    std::string sentence = reason;
    int section = 0;
    if (reason.rfind(kRule, 0) == 0) {
        // "<rule>[ (section N[, piece M])]: <the editor's message>"
        const size_t colon = reason.find(": ", kRule.size());
        if (colon == std::string::npos) return reason;
        sentence = reason.substr(colon + 2);
        if (const size_t at = reason.find(" (section ", kRule.size()); at < colon)
            section = std::atoi(reason.c_str() + at + 10);
    } else if (!sentence.empty()) {
        // The solver's own sentence, begun in lower case.
        sentence[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(sentence[0])));
    }
    const std::string told = Told(sentence, loc);
    if (told == sentence) return reason;
    const std::string inSection = section > 0 ? Phrase(*loc, "EditorServiceInSection") : std::string();
    return inSection.empty() ? told : Fill(inSection, {{"problem", told}, {"section", std::to_string(section)}});
}
