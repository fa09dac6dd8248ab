#!/usr/bin/env python3
"""The checked-in scenes and templates are exactly what tools/content/ writes, and the check
catches a generated file edited by hand, a source changed without regenerating and a file out
of the layout."""
import os
import shutil
import sys
import tempfile
import unittest

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", ".."))
sys.dont_write_bytecode = True  # nothing left behind in the source tree
sys.path.insert(0, os.path.join(ROOT, "tools", "content"))

import content_format  # noqa: E402
import regenerate  # noqa: E402

CONTENT = os.path.join(ROOT, "content")


def replace_once(path, old, new):
    with open(path, encoding="utf-8") as f:
        text = f.read()
    assert text.count(old) >= 1, f"{old!r} not in {path}"
    with open(path, "w", encoding="utf-8") as f:
        f.write(text.replace(old, new, 1))


def reindent(path):
    with open(path, encoding="utf-8") as f:
        text = f.read()
    with open(path, "w", encoding="utf-8") as f:
        f.write(text.replace("\n  ", "\n    "))


class RegenerateTest(unittest.TestCase):
    def test_checked_in_content_is_what_the_generators_write(self):
        self.assertEqual(regenerate.check(CONTENT), [], "run `make content` and commit the result")

    def test_edits_that_the_check_reports(self):
        cases = [
            # what is edited, how, and the files then reported
            ("a generated scene edited by hand", "scenes/club_small.json",
             lambda p: replace_once(p, '"moneyAmount": 40', '"moneyAmount": 45'), ["scenes/club_small.json"]),
            ("a generated template edited by hand", "templates/Customer.json",
             lambda p: replace_once(p, '"speed": 2.6', '"speed": 3'), ["templates/Customer.json"]),
            ("the tutorial's part of the first club edited by hand", "scenes/club.json",
             lambda p: replace_once(p, '"sharpness": 5', '"sharpness": 6'),
             ["scenes/club.json"]),
            ("the first club changed, the second not regenerated", "scenes/club.json",
             lambda p: replace_once(p, '"moneyPoolSize": 30', '"moneyPoolSize": 31'), ["scenes/club_small.json"]),
            ("a hand-written scene out of the layout", "scenes/debug.json", reindent, ["scenes/debug.json"]),
        ]
        for what, name, edit, reported in cases:
            with self.subTest(what), tempfile.TemporaryDirectory() as scratch:
                copy = os.path.join(scratch, "content")
                shutil.copytree(CONTENT, copy)
                regenerate.regenerate(copy)  # in step whatever the checked-in files hold
                edit(os.path.join(copy, name))
                self.assertEqual(regenerate.check(copy), reported)

    def test_regenerating_twice_changes_nothing(self):
        with tempfile.TemporaryDirectory() as scratch:
            copy = os.path.join(scratch, "content")
            shutil.copytree(CONTENT, copy)
            regenerate.regenerate(copy)
            self.assertEqual(regenerate.check(copy), [])

    def test_layout(self):
        data = {"name": "A", "transform": {"position": [0, 1.5, -2]},
                "list": [1, 2, 3] * 30, "names": ["x" * 70, "y" * 70], "empty": [], "none": {}, "text": "♫"}
        self.assertEqual(content_format.dumps(data), "\n".join([
            "{",
            '  "name": "A",',
            '  "transform": {"position": [0, 1.5, -2]},',
            '  "list": [' + ", ".join(["1", "2", "3"] * 30) + "],",  # numbers stay on one line
            '  "names": [',
            '    "' + "x" * 70 + '",',
            '    "' + "y" * 70 + '"',
            "  ],",
            '  "empty": [],',
            '  "none": {},',
            '  "text": "♫"',
            "}",
            ""]))


if __name__ == "__main__":
    unittest.main()
