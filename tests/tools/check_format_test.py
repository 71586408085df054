#!/usr/bin/env python3
"""The format check on a small repository: an old badly formatted line stays out of it, and only
the lines a change adds or edits are held to .clang-format."""
import pathlib
import shutil
import subprocess
import sys
import tempfile
import unittest

REPO = pathlib.Path(__file__).resolve().parents[2]
OLD = "int  old( ){return 1;}\n"  # written before the check began: never reported
GOOD = "int good() { return 2; }\n"
BAD = "int   bad( ) {return 3;}\n"


class Repo:
    def __init__(self, tmp):
        self.root = pathlib.Path(tmp)
        (self.root / "tools").mkdir()
        shutil.copy(REPO / "tools" / "check_format.py", self.root / "tools")
        shutil.copy(REPO / ".clang-format", self.root)
        self.git("init", "-q")
        self.write("src/a.cpp", OLD)
        self.write("docs/a.md", "old\n")
        self.commit()
        base = self.git("rev-parse", "HEAD").stdout.strip()
        self.write("tools/format-base", f"# the check holds lines changed since this commit\n{base}\n")
        self.commit()

    def git(self, *args):
        return subprocess.run(["git", "-c", "user.name=t", "-c", "user.email=t@t", *args], cwd=self.root,
                              capture_output=True, text=True, check=True)

    def write(self, name, text):
        path = self.root / name
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text(text)

    def commit(self):
        self.git("add", "-A")
        self.git("commit", "-q", "-m", "x")

    def check(self, *args):
        done = subprocess.run([sys.executable, self.root / "tools" / "check_format.py", *args], cwd=self.root,
                              capture_output=True, text=True)
        return done.returncode, done.stdout, done.stderr


class FormatCheckTest(unittest.TestCase):
    def test_only_changed_lines_are_held_to_the_style(self):
        # (what src/a.cpp holds after the change, committed?, exit code)
        cases = [
            (OLD + GOOD, True, 0),
            (OLD + GOOD, False, 0),
            (OLD + BAD, True, 1),
            (OLD + BAD, False, 1),  # the worktree's uncommitted edits count
            (OLD, False, 0),  # nothing changed
        ]
        for text, commit, code in cases:
            with self.subTest(text=text, commit=commit), tempfile.TemporaryDirectory() as tmp:
                repo = Repo(tmp)
                repo.write("src/a.cpp", text)
                repo.write("docs/a.md", "int   bad( ) {return 3;}\n")  # not C++: never looked at
                if commit:
                    repo.commit()
                got, out, err = repo.check()
                self.assertEqual(got, code, out + err)
                if code:
                    self.assertIn("src/a.cpp", out)
                    self.assertIn("-" + BAD, out)
                    self.assertNotIn("-" + OLD, out)
                    self.assertNotIn("docs/a.md", out)
                else:
                    self.assertEqual(out, "")

    def test_fix_formats_the_changed_lines_and_leaves_the_old_ones(self):
        with tempfile.TemporaryDirectory() as tmp:
            repo = Repo(tmp)
            repo.write("src/a.cpp", OLD + BAD)
            got, out, _ = repo.check("--fix")
            self.assertEqual(got, 0, out)
            self.assertEqual((repo.root / "src/a.cpp").read_text(), OLD + "int bad() { return 3; }\n")
            self.assertEqual(repo.check()[0], 0)

    def test_staged_looks_at_what_is_staged_only(self):
        for staged, worktree, code in [(OLD + BAD, OLD + GOOD, 1), (OLD + GOOD, OLD + BAD, 0)]:
            with self.subTest(staged=staged), tempfile.TemporaryDirectory() as tmp:
                repo = Repo(tmp)
                repo.write("src/a.cpp", staged)
                repo.git("add", "src/a.cpp")
                repo.write("src/a.cpp", worktree)
                got, out, err = repo.check("--staged")
                self.assertEqual(got, code, out + err)

    def test_a_base_missing_from_the_clone_is_said_not_passed(self):
        with tempfile.TemporaryDirectory() as tmp:
            repo = Repo(tmp)
            got, _, err = repo.check("--base", "0123456789abcdef0123456789abcdef01234567")
            self.assertNotEqual(got, 0)
            self.assertIn("is not in this clone", err)


if __name__ == "__main__":
    unittest.main()
