#!/usr/bin/env python3
"""Writes content/scenes/club_small.json, the second club (build index 3, levels 2, 4, 6 ...):
the first club's floor plan mirrored left to right (the stage and the lounge change sides, the
jukebox stands on the right), with its own prices, starting balance and crowd. Run it again after
the first club (content/scenes/club.json) changes, so the two stay in step (`make content`)."""
import os
import sys

import content_format

HERE = os.path.dirname(os.path.abspath(__file__))
CONTENT = os.path.join(HERE, "..", "..", "content")
PRICE_FACTOR = 1.5      # everything costs half as much again as in the first club
START_MONEY = 40
SPAWN_INTERVAL = 1.6    # a bigger crowd: customers arrive a little faster


def round5(value):
    return max(5, int(round(value / 5.0)) * 5)


def mirror_transform(transform):
    """x becomes -x: positions flip, rotations turn the other way (still proper rotations)."""
    if "position" in transform:
        p = transform["position"]
        transform["position"] = [-p[0]] + p[1:]
    if "rotation" in transform:
        r = transform["rotation"]
        transform["rotation"] = [r[0], -r[1], -r[2]]


def visit(obj):
    if "transform" in obj:
        mirror_transform(obj["transform"])
    for component in obj.get("components", []):
        kind = component["type"]
        if kind in ("NavObstacle", "NavSurface") and "center" in component:
            c = component["center"]  # in the object's own frame, which the mirror turns the other way
            component["center"] = [-c[0]] + c[1:]
        if kind == "Bartender" and "spawnPositionOffset" in component:
            o = component["spawnPositionOffset"]
            component["spawnPositionOffset"] = [-o[0]] + o[1:]  # the counter's drinks flip with it
        if kind == "CameraFollow":  # the camera looks across the mirrored floor the other way
            if "offset" in component:
                o = component["offset"]
                component["offset"] = [-o[0]] + o[1:]
            if "yaw" in component:
                component["yaw"] = -component["yaw"]
            if "boundsMin" in component and "boundsMax" in component:
                low, high = component["boundsMin"], component["boundsMax"]
                component["boundsMin"], component["boundsMax"] = [-high[0], low[1]], [-low[0], high[1]]
        if kind == "Unlockable" and "unlockCost" in component:
            component["unlockCost"] = round5(component["unlockCost"] * PRICE_FACTOR)
        if kind == "Upgradeable":
            for key in ("producerUpgrade", "djUpgrade", "workerUpgrade"):
                if key in component and "baseCost" in component[key]:
                    component[key]["baseCost"] = round5(component[key]["baseCost"] * PRICE_FACTOR)
        if kind == "MoneyManager":
            component["moneyAmount"] = START_MONEY
        if kind == "CustomerManager":
            component["customerSpawnInterval"] = SPAWN_INTERVAL
    for child in obj.get("children", []):
        visit(child)


def main(content=CONTENT):
    scenes = os.path.join(content, "scenes")
    scene = content_format.read(os.path.join(scenes, "club.json"))
    for obj in scene["objects"]:
        # Screen canvases are laid out on the screen, not in the world.
        if obj.get("name") in ("JoystickCanvas", "GameCanvas"):
            continue
        visit(obj)
    content_format.write(os.path.join(scenes, "club_small.json"), scene)


if __name__ == "__main__":
    main(*sys.argv[1:])
