#!/usr/bin/env python3
"""Writes content/templates/Customer.json: the customer figure with its six looks, the seven
particle slots and the three order bubbles. Run `make content` after changing a look here."""
import os
import sys

import content_format

HERE = os.path.dirname(os.path.abspath(__file__))
CONTENT = os.path.join(HERE, "..", "..", "content")


from figures import figure as rig, mesh


def figure(name, skin, shirt, pants, shoes, head=(), torso=(), hand_r=(), arms=None, build=None):
    """One look: the jointed figure with the hair, hat or shades of the look on its head."""
    shaded = any(part["name"] == "Shades" for part in head)
    return {"name": name, "active": False,
            "children": rig(skin, shirt, pants, shoes, head=head, torso=torso, hand_r=hand_r, arms=arms, build=build,
                            with_eyes=not shaded)}


LOOKS = [
    # 0: orange tee, short dark hair, jeans and white trainers
    figure("Look0", "MatCustSkinLight", "MatCustShirtOrange", "MatPantsDenim", "MatShoesWhite",
           [mesh("Hair", "Sphere", "MatCustHairDark", [0, 1.47, -0.03], [0.41, 0.24, 0.41])]),
    # 1: slim, teal top and skirt, long blonde hair in a tail
    figure("Look1", "MatCustSkinTan", "MatCustShirtTeal", "MatCustSkinTan", "MatShoes",
           [mesh("Hair", "Sphere", "MatCustHairBlonde", [0, 1.45, -0.04], [0.42, 0.3, 0.42]),
            mesh("Tail", "Box", "MatCustHairBlonde", [0, 1.18, -0.16], [0.3, 0.42, 0.1])],
           torso=[mesh("Skirt", "Cylinder", "MatCustShirtTeal", [0, 0.47, 0], [0.56, 0.1, 0.5])],
           build={"width": 0.44, "depth": 0.38, "leg_width": 0.13, "arm_width": 0.11}),
    # 2: tall, purple suit, tall black hat
    figure("Look2", "MatCustSkinDark", "MatCustShirtPurple", "MatCustShirtPurple", "MatShoes",
           [mesh("Brim", "Cylinder", "MatCustHat", [0, 1.57, 0], [0.5, 0.02, 0.5]),
            mesh("Crown", "Cylinder", "MatCustHat", [0, 1.74, 0], [0.3, 0.17, 0.3])],
           build={"hip": 0.57, "neck": 1.2, "head": 1.4, "shoulder": 1.07, "arm": 0.5, "width": 0.46}),
    # 3: short and round, white shirt, red trousers, big pink curls
    figure("Look3", "MatCustSkinLight", "MatCustShirtWhite", "MatPantsRed", "MatShoes",
           [mesh("Hair", "Sphere", "MatCustHairPink", [0, 1.46, -0.05], [0.58, 0.48, 0.54])],
           build={"hip": 0.46, "neck": 1.06, "head": 1.26, "shoulder": 0.93, "shoulder_x": 0.33, "arm": 0.43,
                  "width": 0.62, "depth": 0.5, "leg_width": 0.18}),
    # 4: a gold jacket with shades (kept in the container, never chosen)
    figure("Look4", "MatCustSkinTan", "MatCustShirtGold", "MatPantsCream", "MatShoes",
           [mesh("Shades", "Box", "MatCustShades", [0, 1.4, 0.17], [0.34, 0.08, 0.06]),
            mesh("Hair", "Sphere", "MatCustHairDark", [0, 1.48, -0.03], [0.4, 0.2, 0.4])]),
    # 5: the troublemaker: big, sickly green, torn shirt with studs, a glowing red mohawk and a
    # bottle always in hand
    figure("Look5", "MatTmSkin", "MatTmShirt", "MatPantsBlack", "MatShoes",
           [mesh("Mohawk", "Box", "MatTmMohawk", [0, 1.62, -0.02], [0.09, 0.3, 0.4]),
            mesh("Brows", "Box", "MatCustShades", [0, 1.43, 0.17], [0.3, 0.05, 0.05], [12, 0, 0])],
           torso=[mesh("StudL", "Sphere", "MatTmSpike", [-0.27, 1.08, 0], [0.12, 0.12, 0.12]),
                  mesh("StudR", "Sphere", "MatTmSpike", [0.27, 1.08, 0], [0.12, 0.12, 0.12])],
           hand_r=[mesh("Bottle", "Cylinder", "MatTmBottle", [0, -0.1, 0.02], [0.09, 0.13, 0.09])],
           arms="MatTmSkin",
           build={"width": 0.6, "depth": 0.48, "shoulder_x": 0.32, "arm_width": 0.15, "hand": 0.14,
                  "leg_width": 0.18}),
]


def particles(name, position, rotation=None, **fields):
    system = {"type": "ParticleSystem", "playOnAwake": False, "looping": False}
    system.update(fields)
    t = {"position": position}
    if rotation:
        t["rotation"] = rotation
    return {"name": name, "transform": t, "components": [system]}


def mark(kind):
    white = "MatBubbleRim"
    if kind == "red":  # three steps
        return [mesh("Step0", "Box", white, [0, -0.11, -0.03], [0.36, 0.08, 0.01]),
                mesh("Step1", "Box", white, [0, -0.01, -0.03], [0.24, 0.08, 0.01]),
                mesh("Step2", "Box", white, [0, 0.09, -0.03], [0.12, 0.08, 0.01])]
    if kind == "green":  # a dot
        return [mesh("Dot", "Disc", white, [0, 0, -0.03], [0.3, 1, 0.3], [90, 0, 0])]
    return [mesh("Square", "Box", white, [0, 0, -0.03], [0.28, 0.28, 0.01])]  # blue: a square


def bubble(name, kind, material, colour):
    slot = particles(name, [0, 2.2, 0], duration=3.9, startLifetime=3.8, startSpeed=0.12,
                     startSize=0.09, endSize=0.02, startColor=colour, endColor=colour[:7] + "00",
                     rateOverTime=0, bursts=[{"time": 0, "count": 6}], maxParticles=12, coneAngle=70,
                     simulationSpace="Local", randomSeed=len(name))
    slot["components"].append({"type": "OrderBubble", "bubble": "@Customer/Effects/" + name + "/Bubble"})
    slot["components"][1]["enabled"] = False
    slot["children"] = [{
        "name": "Bubble", "active": False, "transform": {"scale": [1.35, 1.35, 1.35]},
        "children": [
            mesh("Rim", "Disc", "MatBubbleRim", [0, 0, 0.01], [0.78, 1, 0.78], [90, 0, 0]),
            mesh("Fill", "Disc", material, [0, 0, 0], [0.68, 1, 0.68], [90, 0, 0]),
            mesh("Tail", "Box", material, [0, -0.36, 0.005], [0.16, 0.16, 0.01], [0, 0, 45]),
        ] + mark(kind),
    }]
    return slot


EFFECTS = {
    "name": "Effects",
    "children": [
        particles("Vomit", [0, 1.25, 0.25], [70, 0, 0], duration=2.0, startLifetime=0.8, startSpeed=2.2,
                  startSize=0.14, endSize=0.22, startColor="#b5d62e", endColor="#6b8a1a00", rateOverTime=45,
                  maxParticles=80, gravity=7, coneAngle=12, simulationSpace="World", randomSeed=11),
        bubble("BubbleGreen", "green", "MatDrinkGreen", "#42ff6b"),
        bubble("BubbleBlue", "blue", "MatDrinkBlue", "#3aa0ff"),
        bubble("BubbleRed", "red", "MatDrinkRed", "#ff2a3c"),
        particles("Joy", [0, 1.7, 0], duration=1.0, startLifetime=1.3, startSpeed=2.6, startSize=0.13,
                  endSize=0.05, startColor="#ffd23a", endColor="#ff4fd800", rateOverTime=0,
                  bursts=[{"time": 0, "count": 16}], maxParticles=20, gravity=3.5, coneAngle=45,
                  simulationSpace="World", randomSeed=21),
        particles("Displeasure", [0, 1.75, 0], duration=1.0, startLifetime=1.4, startSpeed=0.9, startSize=0.22,
                  endSize=0.5, startColor="#ff3b30", endColor="#3a141400", rateOverTime=0,
                  bursts=[{"time": 0, "count": 7}], maxParticles=10, gravity=-0.4, coneAngle=35,
                  simulationSpace="World", randomSeed=31),
        particles("Fright", [0, 1.6, 0], duration=0.6, startLifetime=0.9, startSpeed=2.0, startSize=0.1,
                  endSize=0.06, startColor="#9fe6ff", endColor="#3a8ccf00", rateOverTime=0,
                  bursts=[{"time": 0, "count": 10}], maxParticles=12, gravity=5, coneAngle=60,
                  simulationSpace="World", randomSeed=41),
    ],
}

# The particle slots, in the order of the game's CustomerParticle: vomit, green, blue, red, dance,
# displeasure, fright.
SLOTS = ["Vomit", "BubbleGreen", "BubbleBlue", "BubbleRed", "Joy", "Displeasure", "Fright"]

TEMPLATE = {
    "name": "Customer",
    "components": [
        {"type": "NavMeshAgent", "speed": 2.6, "acceleration": 14, "angularSpeed": 540, "radius": 0.35,
         "areaMask": 3, "lowQualityAvoidance": True},
        {"type": "CustomerStateManager",
         "moneyTemplate": "template:MoneyPickup",
         "particleSystems": ["@Customer/Effects/" + s for s in SLOTS],
         "moneyThrowCounts": {"dance": 3, "green": 4, "blue": 5, "red": 3}},
        {"type": "BlobShadow", "radius": 0.42},
    ],
    "children": [
        {"name": "Model", "transform": {"scale": [1.15, 1.15, 1.15]},
         "components": [{"type": "Animator", "controller": "asset:CustomerController"}],
         "children": [{"name": "Looks", "children": LOOKS}]},
        EFFECTS,
    ],
}


def main(content=CONTENT):
    content_format.write(os.path.join(content, "templates", "Customer.json"), TEMPLATE)


if __name__ == "__main__":
    main(*sys.argv[1:])
