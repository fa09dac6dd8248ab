#!/usr/bin/env python3
"""Writes the jointed figures of the staff and the club's own people (figures.py): the waiter's
and the bodyguard's templates and, in content/scenes/club.json, the player's and the DJ's. Each
replaces the children of the figure's "Model" object (the one holding its Animator) and leaves
everything else as it is. `make content` runs it before the scripts that add to the club."""
import os
import sys

import content_format
from content_format import find
from figures import STAFF, figure, mesh

HERE = os.path.dirname(os.path.abspath(__file__))
CONTENT = os.path.join(HERE, "..", "..", "content")

WAITER = figure("MatCustSkinTan", "MatCustShirtWhite", "MatPantsBlack", "MatShoes",
                head=[mesh("Hair", "Sphere", "MatCustHairDark", [0, 1.6, -0.03], [0.44, 0.2, 0.44])],
                torso=[mesh("Vest", "Capsule", "MatWaiterVest", [0, 0.9, 0.02], [0.59, 0.3, 0.54]),
                       mesh("BowTie", "Box", "MatBowTie", [0, 1.19, 0.25], [0.18, 0.07, 0.05])],
                build=STAFF)

BODYGUARD = figure("MatCustSkinDark", "MatBgSuit", "MatBgSuit", "MatShoes",
                   head=[mesh("Shades", "Box", "MatCustShades", [0, 1.5, 0.18], [0.36, 0.08, 0.1]),
                         mesh("Earpiece", "Sphere", "MatNeonCyan", [0.21, 1.46, 0], [0.06, 0.06, 0.06])],
                   torso=[mesh("Shirt", "Box", "MatCustShirtWhite", [0, 1.06, 0.22], [0.16, 0.2, 0.08]),
                          mesh("Tie", "Box", "MatCustShades", [0, 1.02, 0.27], [0.06, 0.2, 0.03]),
                          mesh("Badge", "Box", "MatVipGold", [0.17, 1.0, 0.27], [0.1, 0.1, 0.02])],
                   build=dict(STAFF, width=0.62, depth=0.56, shoulder_x=0.36, arm_width=0.17, leg_width=0.2),
                   with_eyes=False)

PLAYER = figure("MatPlayerSkin", "MatPlayerBody", "MatPantsDenim", "MatShoesWhite",
                head=[mesh("Cap", "Sphere", "MatPlayerCap", [0, 1.56, -0.01], [0.45, 0.3, 0.46]),
                      mesh("Visor", "Box", "MatPlayerCap", [0, 1.59, 0.25], [0.36, 0.035, 0.22])],
                build=STAFF)

DJ = figure("MatCustSkinDark", "MatDjShirt", "MatPantsBlack", "MatShoes",
            head=[mesh("Hair", "Sphere", "MatCustHairPink", [0, 1.62, -0.02], [0.4, 0.16, 0.4]),
                  mesh("Band", "Box", "MatHeadphones", [0, 1.68, 0], [0.5, 0.05, 0.08]),
                  mesh("EarL", "Sphere", "MatHeadphones", [-0.23, 1.47, 0], [0.1, 0.18, 0.18]),
                  mesh("EarR", "Sphere", "MatHeadphones", [0.23, 1.47, 0], [0.1, 0.18, 0.18]),
                  mesh("Shades", "Box", "MatCustShades", [0, 1.48, 0.19], [0.34, 0.07, 0.06])],
            build=STAFF, with_eyes=False)


def main(content=CONTENT):
    for name, parts in (("Waiter", WAITER), ("Bodyguard", BODYGUARD)):
        path = os.path.join(content, "templates", name + ".json")
        template = content_format.read(path)
        find([template], name + "/Model")["children"] = parts
        content_format.write(path, template)
    club = os.path.join(content, "scenes", "club.json")
    scene = content_format.read(club)
    find(scene["objects"], "Player/Model")["children"] = PLAYER
    find(scene["objects"], "Club/Stage/DJSet/DJ/Model")["children"] = DJ
    content_format.write(club, scene)


if __name__ == "__main__":
    main(*sys.argv[1:])
