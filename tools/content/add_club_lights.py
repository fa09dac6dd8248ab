#!/usr/bin/env python3
"""Adds the club's point lights to content/scenes/club.json: the neon over each bar, the stage,
the dance floor, the jukebox and the ticket booth. Each light is a child object of what it
lights, so a bar or the dance floor bought later brings its light with it. The stage's and the
floor's lights follow the music (MusicLights, beside the stage's light): they flash on the beat
while a record plays, the two floor lights in turn, and are dark while the club is silent. Run it again after
the club changes (it replaces the lights it added before and leaves everything else as it is):
`make content` runs it after the tutorial's script, then the second club's generator."""
import os
import sys

import content_format
from content_format import find

HERE = os.path.dirname(os.path.abspath(__file__))
CONTENT = os.path.join(HERE, "..", "..", "content")

# (parent path, light name, local position, colour, intensity, range in metres)
LIGHTS = [
    ("Club/Bar/BarRed", "NeonLight", [0, 2.2, -1.2], "#ff2a4a", 10, 7),
    ("Club/Bar/UnlockBarGreen/BarGreen", "NeonLight", [0, 2.2, -1.2], "#2aff6a", 10, 7),
    ("Club/Bar/UnlockBarBlue/BarBlue", "NeonLight", [0, 2.2, -1.2], "#2a8bff", 10, 7),
    ("Club/Stage", "StageLight", [0.2, 2.8, 0], "#b040ff", 9, 8),
    ("Club/UnlockDanceFloor/DanceFloor", "FloorLightPink", [4.0, 2.4, -1.2], "#ff2fb3", 7, 6),
    ("Club/UnlockDanceFloor/DanceFloor", "FloorLightCyan", [6.4, 2.4, 1.6], "#3cd7ff", 7, 6),
    ("Club/RecordSource", "JukeboxLight", [1.0, 2.0, -1.4], "#ffb020", 8, 6),
    ("Club/TicketBooth", "BoothLight", [0, 2.4, 0.2], "#23c4a0", 8, 6),
]


# The lights that follow the music, with their place in the beat.
MUSIC_LIGHTS = [("@Club/Stage/StageLight", 0), ("@Club/UnlockDanceFloor/DanceFloor/FloorLightPink", 0),
                ("@Club/UnlockDanceFloor/DanceFloor/FloorLightCyan", 0.5)]
MUSIC_LIGHTS_AT = ("Club/Stage", "MusicLights")


def is_added_light(obj):
    """An object this script made: a named light (or the lights' music follower) holding one
    component and nothing else."""
    components = obj.get("components", [])
    return (not obj.get("children") and len(components) == 1
            and components[0].get("type") in ("PointLight", "MusicLights"))


def main(content=CONTENT):
    club = os.path.join(content, "scenes", "club.json")
    scene = content_format.read(club)
    objects = scene["objects"]
    names = {(parent, name) for parent, name, *_ in LIGHTS} | {MUSIC_LIGHTS_AT}
    for parent, name in names:
        holder = find(objects, parent)
        holder["children"] = [c for c in holder.get("children", [])
                              if not (c.get("name") == name and is_added_light(c))]
    for parent, name, position, color, intensity, reach in LIGHTS:
        holder = find(objects, parent)
        holder.setdefault("children", []).append({
            "name": name,
            "transform": {"position": position},
            "components": [{"type": "PointLight", "color": color, "intensity": intensity, "range": reach}],
        })
    find(objects, MUSIC_LIGHTS_AT[0])["children"].append({
        "name": MUSIC_LIGHTS_AT[1],
        "components": [{"type": "MusicLights", "lights": [path for path, _ in MUSIC_LIGHTS],
                        "beatOffsets": [offset for _, offset in MUSIC_LIGHTS], "music": "@Music"}],
    })
    content_format.write(club, scene)


if __name__ == "__main__":
    main(*sys.argv[1:])
