#!/usr/bin/env python3
"""Adds the display's club bindings and the first run's tutorial to content/scenes/club.json:
the GameCanvas's music source, the target the no-music indicator points at (over the DJ booth),
the Tutorial object with its four camera views and four arrows, and the Guide that leads the
player to whichever of those marks (or the DJ booth's hint arrows) shows, to the pads and to the
money, each with its line for the hint card; and the club's Moments (the camera turned to a new
area bought out of sight, the winning purchase shown before the win card). Run it again (it replaces what it added before) after
the club's stations move: `make content` runs it, then the second club's generator."""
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
BOOTH_STAND = [0, 0, -13.2]    # in front of the ticket booth, in reach of its stacks
DJ_HINT_ARROW = "Club/Stage/DJSet/Arrows/DjArrow"
GUIDE_MATERIAL = "asset:MatArrow"
RECORD_COUNTER = "@Club/RecordSource/Station"
OPEN_BAR_COUNTER = "@Club/Bar/BarRed/Station"

# The hint card's lines.
RECORDS_HINT = "Grab records from the jukebox"
DJ_HINT = "Give them to the DJ"
BAR_HINT = "Get drinks at the bar"
TABLE_HINT = "Serve the drink at the table"
BOOTH_HINT = "Collect the cash at the door"
PICKUP_HINT = "Pick up the cash"
RING_HINT = "Stand on a ring to buy"

# A camera view keeps this far inside the side and back walls' inner faces (its near plane is
# 0.3 m from it): it never stands in a wall or sees a wall's slab across the screen.
VIEW_WALL_CLEARANCE = 0.6


def guide_target(stand, hint, counter=None, only_without_music=False):
    target = {"type": "GuideTarget", "standPoint": stand}
    if only_without_music:
        target["onlyWithoutMusic"] = True
    target["hint"] = hint
    if counter:
        target["counter"] = counter
    return target


def flat_box(name, position, yaw, scale):
    t = {"position": position, "scale": scale}
    if yaw:
        t["rotation"] = [0, yaw, 0]
    return {"name": name, "transform": t,
            "components": [{"type": "MeshRenderer", "shape": "Box", "material": GUIDE_MATERIAL}]}


def guide(mark_arrow):
    """The guide, its stand points, the arrow it lays on the floor at the player's feet (a shaft
    and a chevron pointing along +z) and the one it hangs over a target without an arrow of its
    own (a copy of the stations' arrows)."""
    return {
        "name": "Guide",
        "components": [
            {"type": "Guide", "player": "@Player", "groundArrow": "@Guide/GroundArrow",
             "markArrow": "@Guide/MarkArrow", "tutorial": "@Tutorial", "moneyPoint": "@Guide/Points/Booth",
             "arrowDistance": 1.5, "arriveDistance": 1.2, "turnSharpness": 10, "markHeight": 2.6, "ringLessons": 2,
             "boothHint": BOOTH_HINT, "pickupHint": PICKUP_HINT, "ringHint": RING_HINT, "recordsHint": RECORDS_HINT},
            {"type": "DescriptionViewer",
             "description": "Leads the player to what to do next (the tutorial's arrows, the DJ booth's hints, "
                            "the first pads after the tutorial, the jukebox and the booth while the music is off, "
                            "the money when the player cannot pay): an arrow on the floor, the edge marker and "
                            "the hint card's line."}],
        "children": [
            {"name": "Points", "children": [
                {"name": "DjBooth", "transform": {"position": DJ_STAND}},
                {"name": "Table", "transform": {"position": TABLE_STAND}},
                {"name": "Booth", "transform": {"position": BOOTH_STAND}}]},
            {"name": "GroundArrow", "active": False, "transform": {"scale": [1.8, 1, 1.8]}, "children": [
                flat_box("Shaft", [0, 0, -0.15], 0, [0.14, 0.02, 0.55]),
                flat_box("HeadL", [-0.16, 0, 0.2], 45, [0.14, 0.02, 0.45]),
                flat_box("HeadR", [0.16, 0, 0.2], -45, [0.14, 0.02, 0.45])]},
            mark_arrow]}


def moments():
    """The camera's moments: a view they place and show, framed as the play camera frames the
    player."""
    return {
        "name": "Moments",
        "components": [
            {"type": "Moments", "view": "@Moments/View", "follow": "@PlayCam", "unlockHold": 1.6,
             "screenMargin": 0.08, "confettiAfter": 0.6, "cardAfter": 2.6, "winWindow": 1.0},
            {"type": "DescriptionViewer",
             "description": "A purchase that opens pads out of sight turns the camera to them for a moment; the "
                            "purchase that wins the level is shown, with confetti, before the win card."}],
        "children": [{"name": "View", "active": False, "components": [{"type": "CameraView", "sharpness": 4}]}]}


def inner_walls(objects):
    """The floor area (x, z) inside the side and back walls' inner faces."""
    def face(path, axis, side):
        wall = find(objects, path)["transform"]
        return wall["position"][axis] + side * wall["scale"][axis] / 2
    return (face("Club/Walls/Left", 0, +1), face("Club/Walls/Right", 0, -1), face("Club/Walls/Back", 2, -1))


def view(name, target, follow, walls):
    """A camera view of the target as the play camera (`follow`, its CameraFollow) frames the
    player: the same offset, pitch and heading; moved in from a side or the back wall when that
    place would be in or behind one (the target then sits off the view's centre)."""
    offset = follow["offset"]
    left, right, back = walls
    at = [target[i] + offset[i] for i in range(3)]
    at[0] = min(max(at[0], left + VIEW_WALL_CLEARANCE), right - VIEW_WALL_CLEARANCE)
    at[2] = min(at[2], back - VIEW_WALL_CLEARANCE)
    return {"name": name, "active": False,
            "transform": {"position": [round(v, 3) for v in at],
                          "rotation": [follow["pitch"], follow.get("yaw", 0), 0]},
            "components": [{"type": "CameraView", "sharpness": 5}]}


def main(content=CONTENT):
    club = os.path.join(content, "scenes", "club.json")
    scene = content_format.read(club)
    objects = scene["objects"]
    look = find(objects, ARROW_LOOK)
    follow = next(c for c in find(objects, "PlayCam")["components"] if c["type"] == "CameraFollow")

    walls = inner_walls(objects)

    def arrow(name, position, stand, hint, counter=None):
        made = copy.deepcopy(look)
        made["name"] = name
        made["transform"] = {"position": position}
        made["active"] = False
        made["components"] = [guide_target(stand, hint, counter)]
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
            {"name": "Views", "children": [view("JukeboxView", RECORD_SOURCE, follow, walls),
                                           view("DjSetView", DJ_BOOTH, follow, walls),
                                           view("BarView", OPEN_BAR, follow, walls),
                                           view("TableView", TABLE, follow, walls)]},
            {"name": "Arrows", "children": [
                arrow("JukeboxArrow", [RECORD_SOURCE[0], 3.0, RECORD_SOURCE[2]], RECORD_STAND, RECORDS_HINT,
                      RECORD_COUNTER),
                arrow("DjArrow", [DJ_BOOTH[0] - 0.1, 2.9, DJ_BOOTH[2]], "@Guide/Points/DjBooth", DJ_HINT),
                arrow("BarArrow", [OPEN_BAR[0], 3.9, OPEN_BAR[2] - 1.2], OPEN_BAR_STAND, BAR_HINT, OPEN_BAR_COUNTER),
                arrow("TableArrow", [TABLE[0], 3.0, TABLE[2]], "@Guide/Points/Table", TABLE_HINT)]}]}
    mark_arrow = copy.deepcopy(look)
    mark_arrow["name"] = "MarkArrow"
    mark_arrow["transform"] = {"position": [0, 0, 0]}
    mark_arrow["active"] = False
    mark_arrow.pop("components", None)
    objects[:] = [o for o in objects if o["name"] not in ("Tutorial", "Guide", "Moments")]
    objects.append(tutorial)
    objects.append(guide(mark_arrow))
    objects.append(moments())
    # The DJ booth's own hints after the tutorial: the jukebox, then the booth.
    find(objects, ARROW_LOOK)["components"] = [guide_target(RECORD_STAND, RECORDS_HINT, RECORD_COUNTER)]
    find(objects, DJ_HINT_ARROW)["components"] = [guide_target("@Guide/Points/DjBooth", DJ_HINT)]

    canvas = next(o for o in objects if o.get("name") == "GameCanvas")
    canvas["components"] = [{"type": "UIManager", "musicSource": "@Music"}]

    stage = find(objects, "Club/Stage")
    at = stage["transform"]["position"]
    stage["children"] = [c for c in stage["children"] if c["name"] != "IndicatorTarget"]
    stage["children"].append({"name": "IndicatorTarget",
                              "transform": {"position": [DJ_BOOTH[0] - at[0], 2.8, DJ_BOOTH[2] - at[2]]},
                              "components": [{"type": "TargetObject"},
                                             guide_target("@Guide/Points/DjBooth", DJ_HINT,
                                                          only_without_music=True)]})
    content_format.write(club, scene)


if __name__ == "__main__":
    main(*sys.argv[1:])
