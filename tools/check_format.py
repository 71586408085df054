#!/usr/bin/env python3
"""Checks that the C++ lines a change adds or edits are formatted as .clang-format says.

Only changed lines are held to the style: the tree was written before anything checked it, and
reformatting it whole would bury every line's history. What "changed" means:

  check_format.py                 every line added or edited since the recorded base commit
                                  (tools/format-base): what CI checks on a clone of main, and the
                                  `format_of_changed_lines` test in a worktree (uncommitted edits
                                  included). Lines older than the base are left as they are.
  check_format.py --base REV      the same against REV (a branch against main: --base main).
  check_format.py --staged        the lines staged for the next commit (the pre-commit hook).
  check_format.py --fix [--base REV]
                                  formats those lines in the working tree instead of checking.

Prints each file whose changed lines differ from clang-format's, with the diff, and exits 1; exits 0
with nothing printed when they all hold. Needs git and clang-format (tools/install-deps.sh).
"""
import difflib
import pathlib
import re
import shutil
import subprocess
import sys

ROOT = pathlib.Path(__file__).resolve().parents[1]
SUFFIXES = (".h", ".hpp", ".cpp", ".cc", ".c", ".inl")
# Source trees held to the style; fuzz corpora and generated files are not C++ sources.
TREES = ("src", "tests", "bench", "tools")
HUNK = re.compile(r"^@@ -\d+(?:,\d+)? \+(\d+)(?:,(\d+))? @@")


def git(*args, check=True):
    done = subprocess.run(["git", *args], cwd=ROOT, capture_output=True, text=True)
    if check and done.returncode != 0:
        sys.exit(f"check_format: git {' '.join(args)} failed: {done.stderr.strip()}")
    return done


def recorded_base():
    for line in (ROOT / "tools" / "format-base").read_text().splitlines():
        line = line.strip()
        if line and not line.startswith("#"):
            return line
    sys.exit("check_format: tools/format-base names no commit")


def changed_lines(diff_args):
    """{path: [(first, last), ...]} of the lines the diff adds or edits, in the new version."""
    out = git("diff", "-U0", "--no-color", "--no-ext-diff", "-M", *diff_args, "--", *TREES).stdout
    ranges, path = {}, None
    for line in out.splitlines():
        if line.startswith("+++ "):
            name = line[4:]
            path = name[2:] if name.startswith("b/") and name.endswith(SUFFIXES) else None
        elif path and (m := HUNK.match(line)):
            start, count = int(m.group(1)), int(m.group(2) or "1")
            if count:
                ranges.setdefault(path, []).append((start, start + count - 1))
    return ranges


def clang_format():
    for name in ("clang-format", "clang-format-14"):
        if shutil.which(name):
            return name
    sys.exit("check_format: clang-format is not installed (tools/install-deps.sh installs it)")


def formatted(tool, path, text, ranges):
    args = [tool, "--style=file", f"--assume-filename={path}"] + [f"--lines={a}:{b}" for a, b in ranges]
    done = subprocess.run(args, cwd=ROOT, input=text, capture_output=True, text=True)
    if done.returncode != 0:
        sys.exit(f"check_format: clang-format failed on {path}: {done.stderr.strip()}")
    return done.stdout


def main(argv):
    staged = "--staged" in argv
    fix = "--fix" in argv
    base = argv[argv.index("--base") + 1] if "--base" in argv else None
    if staged and (fix or base):
        sys.exit("usage: check_format.py [--base REV] [--fix] | --staged")
    if staged:
        diff_args = ["--cached"]
    else:
        base = base or recorded_base()
        if git("cat-file", "-e", base + "^{commit}", check=False).returncode != 0:
            sys.exit(f"check_format: the base commit {base} is not in this clone; the check needs the history "
                     "since it (a full clone, not a shallow one)")
        diff_args = [base]
    tool = clang_format()
    bad = 0
    for path, ranges in sorted(changed_lines(diff_args).items()):
        if staged:
            text = git("show", ":" + path).stdout
        else:
            file = ROOT / path
            if not file.is_file():
                continue
            text = file.read_text()
        wanted = formatted(tool, path, text, ranges)
        if wanted == text:
            continue
        if fix:
            (ROOT / path).write_text(wanted)
            print(f"formatted the changed lines of {path}")
            continue
        bad += 1
        sys.stdout.writelines(difflib.unified_diff(text.splitlines(True), wanted.splitlines(True),
                                                   f"{path} (as written)", f"{path} (as clang-format has it)"))
    if bad:
        how = "--fix --base HEAD (then stage them again)" if staged else f"--fix --base {base}" if "--base" in argv else "--fix"
        print(f"{bad} file(s) with changed lines not in the project's style; "
              f"python3 tools/check_format.py {how} formats them", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
