#!/usr/bin/env python3
"""Adds the display's club bindings and the first run's tutorial to content/scenes/club.json:
the GameCanvas's music source, the target the no-music indicator points at (over the DJ booth),
the Tutorial object with its four camera views and four arrows, and the Guide that leads the
player to whichever of those marks (or the DJ booth's hint arrows) shows. Run it again (it replaces
what it added before) after the club's stations move: `make content` runs it, then the second
club's generator."""
import copy
import os
import sys

import content_format
from content_format import find

HERE = os.path.dirname(os.path.abspath(__file__))
CONTENT = os.path.join(HERE, "..", "..", "content")

# World positions of what each leg shows, and the drink of the bar the club opens with.
RECORD_SOURCE = [-12, 0, 1]
DJ_BOOTH = [11, 0, 2]
OPEN_BAR = [-5, 0, 14.4]
OPEN_BAR_DRINK = "red"
TABLE = [-7.5, 0, -5.5]
ARROW_LOOK = "Club/Stage/DJSet/Arrows/JukeboxArrow"  # the booth's own hint arrow, copied


# Where the guide leads the player for each station: near enough to use it, on the floor.
RECORD_STAND = "@Club/RecordSource/PickPoint"
OPEN_BAR_STAND = "@Club/Bar/BarRed/TakePoint"
DJ_STAND = [9.5, 0.2, 1.5]   # on the stage, in reach of the booth's plate
TABLE_STAND = [-7.5, 0, -6.9]  # in front of the table, in reach of both seats
DJ_HINT_ARROW = "Club/Stage/DJSet/Arrows/DjArrow"
GUIDE_MATERIAL = "asset:MatArrow"


def guide_target(stand, only_without_music=False):
    target = {"type": "GuideTarget", "standPoint": stand}
    if only_without_music:
        target["onlyWithoutMusic"] = True
    return target


def flat_box(name, position, yaw, scale):
    t = {"position": position, "scale": scale}
    if yaw:
        t["rotation"] = [0, yaw, 0]
    return {"name": name, "transform": t,
            "components": [{"type": "MeshRenderer", "shape": "Box", "material": GUIDE_MATERIAL}]}


def guide():
    """The guide, its stand points and the arrow it lays on the floor at the player's feet: a
    shaft and a chevron pointing along +z."""
    return {
        "name": "Guide",
        "components": [
            {"type": "Guide", "player": "@Player", "groundArrow": "@Guide/GroundArrow", "tutorial": "@Tutorial",
             "arrowDistance": 1.5, "arriveDistance": 1.2, "turnSharpness": 10},
            {"type": "DescriptionViewer",
             "description": "Leads the player to the mark shown now (the tutorial's arrows, the DJ booth's hints, "
                            "the booth while the music is off): an arrow on the floor and the edge marker."}],
        "children": [
            {"name": "Points", "children": [
                {"name": "DjBooth", "transform": {"position": DJ_STAND}},
                {"name": "Table", "transform": {"position": TABLE_STAND}}]},
            {"name": "GroundArrow", "active": False, "transform": {"scale": [1.8, 1, 1.8]}, "children": [
                flat_box("Shaft", [0, 0, -0.15], 0, [0.14, 0.02, 0.55]),
                flat_box("HeadL", [-0.16, 0, 0.2], 45, [0.14, 0.02, 0.45]),
                flat_box("HeadR", [0.16, 0, 0.2], -45, [0.14, 0.02, 0.45])]}]}


def view(name, target, follow):
    """A camera view of the target as the play camera (`follow`, its CameraFollow) frames the
    player: the same offset, pitch and heading."""
    offset = follow["offset"]
    return {"name": name, "active": False,
            "transform": {"position": [round(target[i] + offset[i], 3) for i in range(3)],
                          "rotation": [follow["pitch"], follow.get("yaw", 0), 0]},
            "components": [{"type": "CameraView", "sharpness": 5}]}


def main(content=CONTENT):
    club = os.path.join(content, "scenes", "club.json")
    scene = content_format.read(club)
    objects = scene["objects"]
    look = find(objects, ARROW_LOOK)
    follow = next(c for c in find(objects, "PlayCam")["components"] if c["type"] == "CameraFollow")

    def arrow(name, position, stand):
        made = copy.deepcopy(look)
        made["name"] = name
        made["transform"] = {"position": position}
        made["active"] = False
        made["components"] = [guide_target(stand)]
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
            {"name": "Views", "children": [view("JukeboxView", RECORD_SOURCE, follow),
                                           view("DjSetView", DJ_BOOTH, follow),
                                           view("BarView", OPEN_BAR, follow), view("TableView", TABLE, follow)]},
            {"name": "Arrows", "children": [
                arrow("JukeboxArrow", [RECORD_SOURCE[0], 3.0, RECORD_SOURCE[2]], RECORD_STAND),
                arrow("DjArrow", [DJ_BOOTH[0] - 0.1, 2.9, DJ_BOOTH[2]], "@Guide/Points/DjBooth"),
                arrow("BarArrow", [OPEN_BAR[0], 3.9, OPEN_BAR[2] - 1.2], OPEN_BAR_STAND),
                arrow("TableArrow", [TABLE[0], 3.0, TABLE[2]], "@Guide/Points/Table")]}]}
    objects[:] = [o for o in objects if o["name"] not in ("Tutorial", "Guide")]
    objects.append(tutorial)
    objects.append(guide())
    # The DJ booth's own hints after the tutorial: the jukebox, then the booth.
    find(objects, ARROW_LOOK)["components"] = [guide_target(RECORD_STAND)]
    find(objects, DJ_HINT_ARROW)["components"] = [guide_target("@Guide/Points/DjBooth")]

    canvas = next(o for o in objects if o.get("name") == "GameCanvas")
    canvas["components"] = [{"type": "UIManager", "musicSource": "@Music"}]

    stage = find(objects, "Club/Stage")
    at = stage["transform"]["position"]
    stage["children"] = [c for c in stage["children"] if c["name"] != "IndicatorTarget"]
    stage["children"].append({"name": "IndicatorTarget",
                              "transform": {"position": [DJ_BOOTH[0] - at[0], 2.8, DJ_BOOTH[2] - at[2]]},
                              "components": [{"type": "TargetObject"},
                                             guide_target("@Guide/Points/DjBooth", only_without_music=True)]})
    content_format.write(club, scene)


if __name__ == "__main__":
    main(*sys.argv[1:])
