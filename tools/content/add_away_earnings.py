#!/usr/bin/env python3
"""Adds the away earnings to each club scene: one root object `AwayEarnings` whose designer-set
values give the money the club earns while the game is closed (per minute: for each bought table
or lounge seat and each bought bar, the sum raised by a share for each waiter and bodyguard), the
cap on the time away that counts and the shortest absence that earns anything. Run it again after
the clubs change (it replaces the object it added before): `make content` runs it last, after the
second club is written, so each club keeps values of its own."""
import os
import sys

import content_format

HERE = os.path.dirname(os.path.abspath(__file__))
CONTENT = os.path.join(HERE, "..", "..", "content")

# Money per minute away. Tuned with the balance report (--report) against what the autoplay earns
# in play at each stage of the club, to between a tenth and a third of it: away earnings help a
# returning player buy the next thing without replacing play.
FIRST_CLUB = {
    "moneyPerSeat": 3,
    "moneyPerBar": 4,
    "waiterBonus": 0.5,
    "bodyguardBonus": 0.25,
    "awayCapMinutes": 120,
    "minimumAwaySeconds": 60,
}
# The second club's prices are half as much again, but its crowd earns about what the first one's
# does in play (measured with the autoplay), so the same rates keep the same share of play.
SECOND_CLUB = dict(FIRST_CLUB)

SCENES = [("club.json", FIRST_CLUB), ("club_small.json", SECOND_CLUB)]


def main(content=CONTENT):
    for name, values in SCENES:
        path = os.path.join(content, "scenes", name)
        scene = content_format.read(path)
        objects = [o for o in scene["objects"] if o.get("name") != "AwayEarnings"]
        objects.append({"name": "AwayEarnings", "components": [dict({"type": "AwayEarnings"}, **values)]})
        scene["objects"] = objects
        content_format.write(path, scene)


if __name__ == "__main__":
    main(*sys.argv[1:])
