#!/usr/bin/env python3
"""Writes the generated content again and lays out every scene and template file the one way
(content_format.py): what `make content` runs.

    regenerate.py [CONTENT_DIR]          rewrites the folder (default: this repository's content/)
    regenerate.py --check [CONTENT_DIR]  regenerates a copy in a temporary folder and lists the
                                         scene and template files that differ (exit status 1):
                                         a generated file edited by hand, a generator changed
                                         without running it, a file not in the layout

The generators run in this order: the customer template stands alone; the figures of the staff,
the player and the DJ are rewritten in their templates and the first club; the tutorial, then the
lights, are added to the first club (each puts what it adds last among its siblings, so this
order is the one that leaves the club as it was), and its sounds are written where they stand;
the second club is the first one mirrored, tutorial, lights and sounds included; the away
earnings go into both clubs after that, each with values of its own."""
import filecmp
import os
import shutil
import sys
import tempfile

import add_away_earnings
import add_club_lights
import add_club_sounds
import add_tutorial
import content_format
import make_customer_template
import make_figures
import make_second_club

HERE = os.path.dirname(os.path.abspath(__file__))
CONTENT = os.path.normpath(os.path.join(HERE, "..", "..", "content"))
GENERATORS = [make_customer_template, make_figures, add_tutorial, add_club_lights, add_club_sounds,
              make_second_club, add_away_earnings]
FOLDERS = ["scenes", "templates"]  # every .json file in them is in the layout


def laid_out_files(content):
    """Paths relative to the content folder, sorted."""
    found = []
    for folder in FOLDERS:
        directory = os.path.join(content, folder)
        if os.path.isdir(directory):
            found += [os.path.join(folder, name) for name in sorted(os.listdir(directory)) if name.endswith(".json")]
    return found


def regenerate(content):
    for generator in GENERATORS:
        generator.main(content)
    for relative in laid_out_files(content):
        content_format.format_file(os.path.join(content, relative))


def check(content):
    """The files of `content` that regenerating would change (or add)."""
    with tempfile.TemporaryDirectory(prefix="bassline-content-") as scratch:
        copy = os.path.join(scratch, "content")
        shutil.copytree(content, copy)
        regenerate(copy)
        names = sorted(set(laid_out_files(content)) | set(laid_out_files(copy)))
        return [n for n in names
                if not (os.path.exists(os.path.join(content, n)) and os.path.exists(os.path.join(copy, n))
                        and filecmp.cmp(os.path.join(content, n), os.path.join(copy, n), shallow=False))]


def main(args):
    checking = "--check" in args
    rest = [a for a in args if a != "--check"]
    if len(rest) > 1 or any(a.startswith("-") for a in rest):
        print(__doc__.strip(), file=sys.stderr)
        return 2
    content = os.path.abspath(rest[0]) if rest else CONTENT
    if not os.path.isdir(content):
        print(f"regenerate.py: {content}: no such folder", file=sys.stderr)
        return 2
    if not checking:
        regenerate(content)
        return 0
    differing = check(content)
    for name in differing:
        print(f"{os.path.join(content, name)}: differs from what the generators and the layout write")
    if differing:
        print("Run `make content` (after moving a hand edit of a generated file into its generator).")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
