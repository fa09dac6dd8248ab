"""Figures built from primitives with joints the animator turns (engine/anim/joint.h): a spine
at the hips carrying the body, the head at the neck and the arms at the shoulders, and two legs
at the hips with a knee each. Shared by the generators that write characters."""


def mesh(name, shape, material, position, scale, rotation=None):
    t = {"position": [round(v, 4) for v in position], "scale": scale}
    if rotation:
        t["rotation"] = rotation
    return {"name": name, "transform": t,
            "components": [{"type": "MeshRenderer", "shape": shape, "material": "asset:" + material}]}


def joint(name, part, position, children, rotation=None):
    t = {"position": [round(v, 4) for v in position]}
    if rotation:
        t["rotation"] = rotation
    return {"name": name, "transform": t, "components": [{"type": "Joint", "part": part}], "children": children}


# Proportions, in the figure's own units before its model scale.
BUILD = {
    "hip": 0.52,         # height of the hips (the legs' and the spine's pivot)
    "hip_x": 0.12,       # half the distance between the legs
    "neck": 1.16,        # the head's pivot
    "head": 1.36,        # the head's centre
    "head_size": 0.38,
    "shoulder": 1.02,
    "shoulder_x": 0.29,
    "arm": 0.48,         # shoulder to the centre of the hand
    "arm_width": 0.13,
    "hand": 0.12,
    "width": 0.5,        # of the body
    "depth": 0.42,
    "leg_width": 0.16,
}

STAFF = dict(BUILD, hip=0.55, neck=1.24, head=1.45, head_size=0.42, shoulder=1.1, shoulder_x=0.33, arm=0.5,
             arm_width=0.14, hand=0.13, width=0.55, depth=0.5, leg_width=0.17)


def shifted(parts, by):
    """Parts placed in the figure's space, moved into a joint's space at `by`."""
    out = []
    for part in parts:
        part = dict(part)
        t = dict(part["transform"])
        t["position"] = [round(a - b, 4) for a, b in zip(t["position"], by)]
        part["transform"] = t
        out.append(part)
    return out


def limbs(b, skin, arms, pants, shoes, hand_l, hand_r):
    aw = b["arm_width"]

    def arm(side, extras):
        x = -1 if side == "L" else 1
        return joint("Shoulder" + side, "Arm" + side, [x * b["shoulder_x"], b["shoulder"] - b["hip"], 0], [
            mesh("Arm" + side, "Capsule", arms, [0, -b["arm"] * 0.45, 0], [aw, b["arm"] * 0.5, aw]),
            mesh("Hand" + side, "Sphere", skin, [0, -b["arm"], 0], [b["hand"]] * 3),
        ] + shifted(extras, [0, b["arm"], 0]), [0, 0, x * 7])

    thigh = b["hip"] * 0.5

    def leg(side):
        x = -1 if side == "L" else 1
        lw = b["leg_width"]
        knee = joint("Knee" + side, "Knee" + side, [0, -thigh, 0], [
            mesh("Shin" + side, "Capsule", pants, [0, -thigh * 0.45, 0], [lw * 0.9, thigh * 0.55, lw * 0.9]),
            mesh("Foot" + side, "Box", shoes, [0, -thigh + 0.035, 0.05], [lw * 0.95, 0.07, lw * 1.6]),
        ])
        return joint("Hip" + side, "Leg" + side, [x * b["hip_x"], b["hip"], 0], [
            mesh("Thigh" + side, "Capsule", pants, [0, -thigh * 0.5, 0], [lw, thigh * 0.6, lw]),
            knee,
        ])

    return arm("L", hand_l), arm("R", hand_r), leg("L"), leg("R")


def eyes(b):
    """Two dark eyes on the face, so a figure seen from above still looks somewhere."""
    r = b["head_size"] / 2
    k = b["head_size"] / 0.38
    return [mesh("Eye" + side, "Sphere", "MatCustShades", [x * 0.075 * k, b["head"] + 0.035 * k, r * 0.86],
                 [0.06 * k, 0.07 * k, 0.04 * k]) for side, x in (("L", -1), ("R", 1))]


def figure(skin, shirt, pants, shoes, head=(), torso=(), hand_l=(), hand_r=(), arms=None, build=None,
           with_eyes=True):
    """The parts of one figure: `head` and `torso` hold the extras of the look (hair, hats,
    vests), placed in the figure's space; `hand_l` and `hand_r` what a hand holds, placed from
    the hand's centre. Each moves with its joint."""
    b = dict(BUILD, **(build or {}))
    arms = arms or shirt
    hip, neck = b["hip"], b["neck"]
    bottom = hip - 0.06
    body = mesh("Body", "Capsule", shirt, [0, (bottom + neck) / 2 - hip, 0],
                [b["width"], (neck - bottom) / 2, b["depth"]])
    head_joint = joint("Neck", "Head", [0, neck - hip, 0], [
        mesh("Head", "Sphere", skin, [0, b["head"] - neck, 0], [b["head_size"]] * 3),
        mesh("Nose", "Sphere", skin, [0, b["head"] - neck - 0.02, b["head_size"] / 2], [0.08, 0.08, 0.08]),
    ] + shifted((eyes(b) if with_eyes else []) + list(head), [0, neck, 0]))
    arm_l, arm_r, leg_l, leg_r = limbs(b, skin, arms, pants, shoes, list(hand_l), list(hand_r))
    spine = joint("Spine", "Spine", [0, hip, 0],
                  [body] + shifted(list(torso), [0, hip, 0]) + [head_joint, arm_l, arm_r])
    return [spine, leg_l, leg_r]
