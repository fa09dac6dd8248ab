#!/usr/bin/env python3
"""Writes the club's sounds into content/scenes/club.json: the Sounds object (GameSounds and one
effect source for each moment of play, each with its synthesised clip, content/assets/Sfx*.json)
and the music player beside the club's music source, which plays a loop of its own for each
record. Run it again after changing a level here (it rewrites what it owns and leaves
everything else as it is): `make content` runs it before the second club's generator, which
copies the sounds with the rest of the club."""
import os
import sys

import content_format

HERE = os.path.dirname(os.path.abspath(__file__))
CONTENT = os.path.join(HERE, "..", "..", "content")

# The music source's volume: the loop peaks at 0.9 and measures about 0.22 RMS, so the club's
# music sits near 0.13 RMS, under the limiter's ceiling.
MUSIC_VOLUME = 0.6
# The effects are synthesised at about 0.2 RMS; at this volume each stands out over the music
# (about 0.25 RMS together over an effect's first moments against the music's 0.12).
EFFECT_VOLUME = 0.9

# (the GameSounds field's stem, the source object's name, the clip asset)
EFFECTS = [
    ("itemLanded", "ItemLanded", "SfxItemStacked"),
    ("moneyCollected", "MoneyCollected", "SfxMoneyCollected"),
    ("purchase", "Purchase", "SfxPurchase"),
    ("unlock", "Unlock", "SfxUnlock"),
    ("upgrade", "Upgrade", "SfxUpgrade"),
    ("orderServed", "OrderServed", "SfxOrderServed"),
    ("customerUnhappy", "CustomerUnhappy", "SfxCustomerUnhappy"),
    ("vomit", "Vomit", "SfxVomit"),
    ("troublemakerCaught", "TroublemakerCaught", "SfxTroublemakerCaught"),
    ("troublemakerThrownOut", "TroublemakerThrownOut", "SfxTroublemakerThrownOut"),
    ("musicRunOut", "MusicRunOut", "SfxMusicRunOut"),
]


def sounds_object():
    sounds = {"type": "GameSounds"}
    for stem, name, _ in EFFECTS:
        sounds[stem + "Source"] = "@Sounds/" + name
    sounds["musicPlayer"] = "@Music"
    return {
        "name": "Sounds",
        "components": [sounds],
        "children": [{"name": name, "components": [{"type": "AudioSource", "clip": "asset:" + clip, "volume": EFFECT_VOLUME}]}
                     for _, name, clip in EFFECTS],
    }


def music_components(old):
    """The music source as it was, at the music's volume, and the music player after it."""
    source = next(c for c in old if c.get("type") == "AudioSource")
    source.update({"bus": "Music", "loop": True, "playOnAwake": False, "volume": MUSIC_VOLUME})
    kept = [c for c in old if c.get("type") not in ("AudioSource", "MusicPlayer")]
    return [source, {"type": "MusicPlayer", "bars": 4}] + kept


def main(content=CONTENT):
    club = os.path.join(content, "scenes", "club.json")
    scene = content_format.read(club)
    objects = scene["objects"]
    music = next(o for o in objects if o["name"] == "Music")
    music["components"] = music_components(music["components"])
    at = next((i for i, o in enumerate(objects) if o["name"] == "Sounds"), None)
    if at is None:
        objects.append(sounds_object())
    else:
        objects[at] = sounds_object()
    content_format.write(club, scene)


if __name__ == "__main__":
    main(*sys.argv[1:])
