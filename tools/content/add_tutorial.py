#!/usr/bin/env python3
"""Adds the display's club bindings and the first run's tutorial to content/scenes/club.json:
the GameCanvas's music source, the target the no-music indicator points at (over the DJ booth),
and the Tutorial object with its four camera views and four arrows. Run it again (it replaces
what it added before) after the club's stations move: `make content` runs it, then the second
club's generator."""
import copy
import os
import sys

import content_format

HERE = os.path.dirname(os.path.abspath(__file__))
CONTENT = os.path.join(HERE, "..", "..", "content")

# World positions of what each leg shows, and the drink of the bar the club opens with.
RECORD_SOURCE = [-12, 0, 1]
DJ_BOOTH = [11, 0, 2]
OPEN_BAR = [-5, 0, 14.4]
OPEN_BAR_DRINK = "red"
TABLE = [-7.5, 0, -5.5]
ARROW_LOOK = "Club/Stage/DJSet/Arrows/JukeboxArrow"  # the booth's own hint arrow, copied


def find(objects, path):
    parts = path.split("/")
    obj = next(o for o in objects if o["name"] == parts[0])
    for part in parts[1:]:
        obj = next(c for c in obj.get("children", []) if c["name"] == part)
    return obj


def view(name, target):
    """A camera view above and behind the target, at the play camera's pitch."""
    return {"name": name, "active": False,
            "transform": {"position": [target[0], target[1] + 16, target[2] - 11.2], "rotation": [55, 0, 0]},
            "components": [{"type": "CameraView", "sharpness": 5}]}


def main(content=CONTENT):
    club = os.path.join(content, "scenes", "club.json")
    scene = content_format.read(club)
    objects = scene["objects"]
    look = find(objects, ARROW_LOOK)

    def arrow(name, position):
        made = copy.deepcopy(look)
        made["name"] = name
        made["transform"] = {"position": position}
        made["active"] = False
        return made

    tutorial = {
        "name": "Tutorial",
        "components": [
            {"type": "Tutorial",
             "jukeBoxArrow": "@Tutorial/Arrows/JukeboxArrow", "jukeBoxCamera": "@Tutorial/Views/JukeboxView",
             "djArrow": "@Tutorial/Arrows/DjArrow", "djSetCamera": "@Tutorial/Views/DjSetView",
             "bartenderArrow": "@Tutorial/Arrows/BarArrow", "bartenderCamera": "@Tutorial/Views/BarView",
             "tableArrow": "@Tutorial/Arrows/TableArrow", "tableCamera": "@Tutorial/Views/TableView",
             "workerStateManager": "@Player", "bartenderOrderType": OPEN_BAR_DRINK},
            {"type": "DescriptionViewer",
             "description": "First run only: the jukebox, the DJ booth, the bar open from the start and a table, "
                            "each shown by a camera view and an arrow."}],
        "children": [
            {"name": "Views", "children": [view("JukeboxView", RECORD_SOURCE), view("DjSetView", DJ_BOOTH),
                                           view("BarView", OPEN_BAR), view("TableView", TABLE)]},
            {"name": "Arrows", "children": [
                arrow("JukeboxArrow", [RECORD_SOURCE[0], 3.0, RECORD_SOURCE[2]]),
                arrow("DjArrow", [DJ_BOOTH[0] - 0.1, 2.9, DJ_BOOTH[2]]),
                arrow("BarArrow", [OPEN_BAR[0], 3.9, OPEN_BAR[2] - 1.2]),
                arrow("TableArrow", [TABLE[0], 3.0, TABLE[2]])]}]}
    objects[:] = [o for o in objects if o["name"] != "Tutorial"]
    objects.append(tutorial)

    canvas = next(o for o in objects if o.get("name") == "GameCanvas")
    canvas["components"] = [{"type": "UIManager", "musicSource": "@Music"}]

    stage = find(objects, "Club/Stage")
    at = stage["transform"]["position"]
    stage["children"] = [c for c in stage["children"] if c["name"] != "IndicatorTarget"]
    stage["children"].append({"name": "IndicatorTarget",
                              "transform": {"position": [DJ_BOOTH[0] - at[0], 2.8, DJ_BOOTH[2] - at[2]]},
                              "components": [{"type": "TargetObject"}]})
    content_format.write(club, scene)


if __name__ == "__main__":
    main(*sys.argv[1:])
