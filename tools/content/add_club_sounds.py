#!/usr/bin/env python3
"""Writes the game's sounds into the scenes: into content/scenes/club.json the Sounds object
(GameSounds, one effect source for each moment of play with its synthesised clip,
content/assets/Sfx*.json, the room's crowd and the street's music), the music player beside the
club's music source, and the listener on the play camera; into the logo its sting, and into the
loading screen the street's music, so no second of a run is silent. Run it again after changing
a level here (it rewrites what it owns and leaves everything else as it is): `make content` runs
it before the second club's generator, which copies the club's sounds with the rest of the club.

The levels, measured on the recording of a two-minute run (docs/audio.md): the records at about
0.17 RMS with peaks near 0.5; every effect peaks under that and is a little quieter than the
music; the crowd sits some 15 dB under the music and, with the street's music, keeps the club at
about 0.05 RMS while the booth is silent."""
import os
import sys

import content_format

HERE = os.path.dirname(os.path.abspath(__file__))
CONTENT = os.path.join(HERE, "..", "..", "content")

# The records: the loop peaks at 0.9 and measures about 0.3 RMS.
MUSIC_VOLUME = 0.55
# The effects are made at about 0.2 RMS with peaks up to 0.8: at this volume each stays under
# the music's peak and a few dB under its loudness, heard by its sound rather than its level.
EFFECT_VOLUME = 0.5
# The crowd (about 0.1 RMS as made) and the street's music heard through the walls (about 0.2).
AMBIENCE_VOLUME = 0.3
OUTSIDE_VOLUME = 0.13
# The logo's sting, and the loading screen's street, coming in as it opens.
STING_VOLUME = 0.55
LOADING_FADE_IN = 0.3
# Effects are heard from where they happen: at full volume within this distance of the camera
# (about its distance to the player), quieter beyond, as quiet as they get at MAX_DISTANCE.
MIN_DISTANCE = 14
MAX_DISTANCE = 40
# A source this many degrees off the camera's middle is heard from one side only.
FULL_PAN_ANGLE = 40

# (the GameSounds field's stem, the source object's name, the clip asset, heard from its place)
EFFECTS = [
    ("itemLanded", "ItemLanded", "SfxItemStacked", True),
    ("moneyCollected", "MoneyCollected", "SfxMoneyCollected", True),
    ("purchase", "Purchase", "SfxPurchase", True),
    ("unlock", "Unlock", "SfxUnlock", True),
    ("upgrade", "Upgrade", "SfxUpgrade", True),
    ("orderServed", "OrderServed", "SfxOrderServed", True),
    ("customerUnhappy", "CustomerUnhappy", "SfxCustomerUnhappy", True),
    ("vomit", "Vomit", "SfxVomit", True),
    ("troublemakerCaught", "TroublemakerCaught", "SfxTroublemakerCaught", True),
    ("troublemakerThrownOut", "TroublemakerThrownOut", "SfxTroublemakerThrownOut", True),
    ("musicRunOut", "MusicRunOut", "SfxMusicRunOut", True),  # from the booth, where it stands
    ("noMusicWarning", "NoMusicWarning", "SfxNoMusicWarning", False),  # a call to the player, in the middle
]


def booth_position(objects):
    """Where the DJ booth stands in the club (the stage's position plus the booth's own)."""
    stage = content_format.find(objects, "Club/Stage")
    booth = content_format.find(objects, "Club/Stage/DjBooth")
    s = stage.get("transform", {}).get("position", [0, 0, 0])
    b = booth.get("transform", {}).get("position", [0, 0, 0])
    return [round(s[i] + b[i], 3) for i in range(3)]


def effect_source(name, clip, spatial, booth):
    source = {"type": "AudioSource", "clip": "asset:" + clip, "volume": EFFECT_VOLUME}
    if spatial:
        source.update({"spatial": True, "minDistance": MIN_DISTANCE, "maxDistance": MAX_DISTANCE})
    child = {"name": name, "components": [source]}
    if name == "MusicRunOut":
        child = {"name": name, "transform": {"position": booth}, "components": [source]}
    return child


def sounds_object(booth):
    sounds = {"type": "GameSounds"}
    for stem, name, _, _ in EFFECTS:
        sounds[stem + "Source"] = "@Sounds/" + name
    sounds.update({"musicPlayer": "@Music", "player": "@Player", "ambienceSource": "@Sounds/Ambience",
                   "outsideMusicSource": "@Sounds/OutsideMusic"})
    children = [effect_source(name, clip, spatial, booth) for _, name, clip, spatial in EFFECTS]
    children.append({"name": "Ambience", "components": [
        {"type": "AudioSource", "clip": "asset:Crowd", "loop": True, "volume": AMBIENCE_VOLUME}]})
    children.append({"name": "OutsideMusic", "components": [
        {"type": "AudioSource", "clip": "asset:OutsideMusic", "bus": "Music", "loop": True, "volume": OUTSIDE_VOLUME}]})
    return {"name": "Sounds", "components": [sounds], "children": children}


def music_components(old):
    """The music source as it was, at the music's volume, and the music player after it."""
    source = next(c for c in old if c.get("type") == "AudioSource")
    source.update({"bus": "Music", "loop": True, "playOnAwake": False, "volume": MUSIC_VOLUME})
    kept = [c for c in old if c.get("type") not in ("AudioSource", "MusicPlayer")]
    return [source, {"type": "MusicPlayer", "bars": 4}] + kept


def put(objects, obj, after=None):
    """Replaces the root named like `obj`, or adds it (after the root named `after`, else last)."""
    at = next((i for i, o in enumerate(objects) if o["name"] == obj["name"]), None)
    if at is not None:
        objects[at] = obj
    elif after is not None:
        objects.insert(next(i for i, o in enumerate(objects) if o["name"] == after) + 1, obj)
    else:
        objects.append(obj)


def add_listener(camera):
    camera["components"] = [c for c in camera["components"] if c.get("type") != "AudioListener"]
    camera["components"].append({"type": "AudioListener", "fullPanAngle": FULL_PAN_ANGLE})


def write_club(content):
    club = os.path.join(content, "scenes", "club.json")
    scene = content_format.read(club)
    objects = scene["objects"]
    music = next(o for o in objects if o["name"] == "Music")
    music["components"] = music_components(music["components"])
    add_listener(content_format.find(objects, "PlayCam"))
    put(objects, sounds_object(booth_position(objects)))
    content_format.write(club, scene)


def write_opening(content, scene_name, sound):
    """A scene before the club: one source, playing as the scene wakes (after its SceneFlow, whose
    preferences set the switches on the buses first)."""
    path = os.path.join(content, "scenes", scene_name + ".json")
    scene = content_format.read(path)
    put(scene["objects"], {"name": "Sounds", "children": [sound]}, after="SceneFlow")
    content_format.write(path, scene)


def main(content=CONTENT):
    write_club(content)
    write_opening(content, "logo", {"name": "Sting", "components": [
        {"type": "AudioSource", "clip": "asset:SfxLogoSting", "playOnAwake": True, "volume": STING_VOLUME}]})
    write_opening(content, "loading", {"name": "OutsideMusic", "components": [
        {"type": "AudioSource", "clip": "asset:OutsideMusic", "bus": "Music", "playOnAwake": True, "loop": True,
         "volume": OUTSIDE_VOLUME, "fadeIn": LOADING_FADE_IN}]})


if __name__ == "__main__":
    main(*sys.argv[1:])
