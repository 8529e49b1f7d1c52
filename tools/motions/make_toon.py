#!/usr/bin/env python3
"""Writes the sample toon's model, motions, body texture and hammer into content/files/avatar/.

The model is a hierarchy text with this game's extensions (a radius after each offset, named end sites and a
hint section); each motion is a plain capture-style text over the same joints. Run it again after changing a
pose: python3 tools/motions/make_toon.py
"""

import math
import os

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "..", "content", "files", "avatar")

# name, parent, offset (x, y, z), radius, channels. x is the figure's left, y up, z its front.
JOINTS = [
    ("hip", None, (0, 0, 0), 6.5, 6),
    ("chest", "hip", (0, 10, 0), 8.5, 3),
    ("neck", "chest", (0, 5, 0), 3.5, 3),
    ("head", "neck", (0, 11.5, 0), 14, 3),
    ("headTop", "head", (0, 10, 0), 1, 0),
    ("lShoulder", "chest", (7.5, 3, 0), 3.6, 3),
    ("lElbow", "lShoulder", (3.6, -7.5, 0), 3.2, 3),
    ("lHand", "lElbow", (2, -7, 0), 3.4, 0),
    ("rShoulder", "chest", (-7.5, 3, 0), 3.6, 3),
    ("rElbow", "rShoulder", (-3.6, -7.5, 0), 3.2, 3),
    ("rHand", "rElbow", (-2, -7, 0), 3.4, 0),
    ("lThigh", "hip", (4, -2, 0), 4.8, 3),
    ("lShin", "lThigh", (0.4, -11, 0), 4.0, 3),
    ("lFoot", "lShin", (0, -11, 0), 3.3, 3),
    ("lToe", "lFoot", (0, -0.5, 5), 2.8, 0),
    ("rThigh", "hip", (-4, -2, 0), 4.8, 3),
    ("rShin", "rThigh", (-0.4, -11, 0), 4.0, 3),
    ("rFoot", "rShin", (0, -11, 0), 3.3, 3),
    ("rToe", "rFoot", (0, -0.5, 5), 2.8, 0),
    # Unseen, they make the model as wide as it is tall, so that its texture maps at one scale both ways.
    ("lReach", "hip", (33.9, 0, 0), 0, 0),
    ("rReach", "hip", (-33.9, 0, 0), 0, 0),
]

# label, from, to, style; drawn into the texture in this order.
BONES = [
    ("torso", "hip", "chest", "Texture"),
    ("lHip", "hip", "lThigh", "Texture"),
    ("rHip", "hip", "rThigh", "Texture"),
    ("upper", "chest", "neck", "Texture"),
    ("lCollar", "chest", "lShoulder", "Texture"),
    ("rCollar", "chest", "rShoulder", "Texture"),
    ("lUpperArm", "lShoulder", "lElbow", "Texture"),
    ("rUpperArm", "rShoulder", "rElbow", "Texture"),
    ("lForearm", "lElbow", "lHand", "Texture"),
    ("rForearm", "rElbow", "rHand", "Texture"),
    ("lThighBone", "lThigh", "lShin", "Texture"),
    ("rThighBone", "rThigh", "rShin", "Texture"),
    ("lShinBone", "lShin", "lFoot", "Texture"),
    ("rShinBone", "rShin", "rFoot", "Texture"),
    ("lBoot", "lFoot", "lToe", "Texture"),
    ("rBoot", "rFoot", "rToe", "Texture"),
    ("face", "head", "headTop", "FlatHead"),
]

# Dark, middle and light tone of each kind of cloth, lit from the upper left.
TUNIC = ("#8a3d28", "#b5553a", "#d67a52")
SKIN = ("#c98f68", "#eab892", "#f8d4b4")
TROUSERS = ("#4f4530", "#716548", "#948664")
BOOTS = ("#2e2018", "#4a3323", "#6b4b33")
BELT = ("#3d2a1a", "#5e4029", "#7d5a3b")
CLOTH = {
    "torso": TUNIC, "upper": TUNIC, "lCollar": TUNIC, "rCollar": TUNIC, "lUpperArm": TUNIC,
    "rUpperArm": TUNIC, "lForearm": SKIN, "rForearm": SKIN, "lHip": TROUSERS, "rHip": TROUSERS,
    "lThighBone": TROUSERS, "rThighBone": TROUSERS, "lShinBone": TROUSERS, "rShinBone": TROUSERS,
    "lBoot": BOOTS, "rBoot": BOOTS,
}


def by_name():
    return {j[0]: j for j in JOINTS}


def absolute(name):
    joints = by_name()
    x = y = z = 0
    while name:
        _, parent, (ox, oy, oz), _, _ = joints[name]
        x, y, z = x + ox, y + oy, z + oz
        name = parent
    return x, y, z


def children(name):
    return [j for j in JOINTS if j[1] == name]


CHANNELS6 = "CHANNELS 6 Xposition Yposition Zposition Zrotation Xrotation Yrotation"
CHANNELS3 = "CHANNELS 3 Zrotation Xrotation Yrotation"


def hierarchy(with_radius):
    lines = ["HIERARCHY"]

    def write(joint, depth):
        name, parent, (x, y, z), radius, channels = joint
        tab = "\t" * depth
        inner = tab + "\t"
        offset = f"OFFSET {x:g} {y:g} {z:g}" + (f" {radius:g}" if with_radius else "")
        if channels == 0:
            lines.extend([f"{tab}End Site {name}", f"{tab}{{", inner + offset, f"{tab}}}"])
            return
        lines.append(f"{tab}{'ROOT' if parent is None else 'JOINT'} {name}")
        lines.append(f"{tab}{{")
        lines.append(inner + offset)
        lines.append(inner + (CHANNELS6 if channels == 6 else CHANNELS3))
        for child in children(name):
            write(child, depth + 1)
        lines.append(f"{tab}}}")

    write(JOINTS[0], 0)
    return lines


def write_model():
    lines = hierarchy(True)
    lines.append("TEXTURE HINTS")
    lines.extend(" ".join(b) for b in BONES)
    with open(os.path.join(OUT, "wren.bvh"), "w") as out:
        out.write("\n".join(lines) + "\n")


def bounds():
    xs, ys = [0], [0]
    for name, _, _, radius, _ in JOINTS:
        x, y, _ = absolute(name)
        xs += [x - radius, x + radius]
        ys += [y - radius, y + radius]
    return min(xs), max(xs), min(ys), max(ys)


def write_texture():
    x1, x2, y1, y2 = bounds()
    scale = 256 / (x2 - x1)
    to_px = lambda x, y: ((x - x1) * scale, (y2 - y) * scale)
    radius = {j[0]: j[3] for j in JOINTS}
    parts = []
    for label, start, end, style in BONES:
        if label not in CLOTH:
            continue
        dark, mid, light = CLOTH[label]
        (ax, ay), (bx, by) = to_px(*absolute(start)[:2]), to_px(*absolute(end)[:2])
        width = 2 * max(radius[start], radius[end]) * scale + 6
        line = f'x1="{ax:.1f}" y1="{ay:.1f}" x2="{bx:.1f}" y2="{by:.1f}" stroke-linecap="round"'
        parts.append(f'<line {line} stroke="{dark}" stroke-width="{width:.1f}"/>')
        parts.append(f'<line {line} stroke="{mid}" stroke-width="{width * 0.72:.1f}"/>')
        # The light falls from the upper left: the highlight runs on that side of the bone.
        shift = width * 0.12
        parts.append(f'<line x1="{ax - shift:.1f}" y1="{ay:.1f}" x2="{bx - shift:.1f}" y2="{by:.1f}" '
                     f'stroke-linecap="round" stroke="{light}" stroke-width="{width * 0.28:.1f}"/>')
    # The belt, and a row of buttons down the tunic.
    bx, by = to_px(0, 0.5)
    parts.append(f'<rect x="{bx - 8.5 * scale:.1f}" y="{by - 1.4 * scale:.1f}" width="{17 * scale:.1f}" '
                 f'height="{2.8 * scale:.1f}" rx="3" fill="{BELT[1]}" stroke="{BELT[0]}" stroke-width="2"/>')
    parts.append(f'<rect x="{bx - 1.6 * scale:.1f}" y="{by - 1.2 * scale:.1f}" width="{3.2 * scale:.1f}" '
                 f'height="{2.4 * scale:.1f}" rx="2" fill="none" stroke="#d9b35a" stroke-width="2.5"/>')
    for y in (4, 7.5, 11):
        cx, cy = to_px(0, y)
        parts.append(f'<circle cx="{cx:.1f}" cy="{cy:.1f}" r="3.2" fill="#e8c77a" stroke="#8a6a2a" stroke-width="1.2"/>')
    svg = ('<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" viewBox="0 0 256 256">\n'
           '  <!-- A front picture of the model in its rest pose; each bone takes its strip of it. -->\n  '
           + "\n  ".join(parts) + "\n</svg>\n")
    with open(os.path.join(OUT, "wren_body.png.svg"), "w") as out:
        out.write(svg)


def smooth(t):
    return 0.5 - 0.5 * math.cos(math.pi * max(0.0, min(1.0, t)))


def write_motion(name, frames, frame_time, pose):
    """pose(i, phase) gives {joint: (z, x, y)} in degrees and the hip's height and sway."""
    lines = hierarchy(False)
    lines += ["MOTION", f"Frames: {frames}", f"Frame Time: {frame_time:.6f}"]
    moving = [j for j in JOINTS if j[4] > 0]
    for i in range(frames):
        angles, hip = pose(i, 2 * math.pi * i / frames)
        values = []
        for joint in moving:
            if joint[4] == 6:
                values += [hip[0], hip[1], hip[2]]
            values += list(angles.get(joint[0], (0, 0, 0)))
        lines.append(" ".join(f"{v:.3f}" for v in values))
    with open(os.path.join(OUT, "anim", name + ".bvh"), "w") as out:
        out.write("\n".join(lines) + "\n")


RELAXED = {"lShoulder": (-19, 0, 0), "rShoulder": (19, 0, 0), "lElbow": (-8, -8, 0), "rElbow": (8, -8, 0)}


def relaxed(**changes):
    angles = dict(RELAXED)
    angles.update(changes)
    return angles


def walk(i, p):
    s, c = math.sin(p), math.cos(p)
    knee = lambda swing: 6 + 34 * max(0.0, swing) ** 1.3
    return relaxed(
        lThigh=(0, -24 * s, 0), rThigh=(0, 24 * s, 0),
        lShin=(0, knee(c), 0), rShin=(0, knee(-c), 0),
        lFoot=(0, -6 * max(0.0, c), 0), rFoot=(0, -6 * max(0.0, -c), 0),
        lShoulder=(-17, 20 * s, 0), rShoulder=(17, -20 * s, 0),
        lElbow=(-6, -14 - 6 * s, 0), rElbow=(6, -14 + 6 * s, 0),
        hip=(0, 0, 5 * s), chest=(0, 3, -7 * s), head=(0, -2, 2 * s),
    ), (0, 42.6 + 1.1 * math.cos(2 * p), 0)


def run(i, p):
    s, c = math.sin(p), math.cos(p)
    knee = lambda swing: 14 + 62 * max(0.0, swing) ** 1.2
    return relaxed(
        lThigh=(0, -42 * s - 14, 0), rThigh=(0, 42 * s - 14, 0),
        lShin=(0, knee(c), 0), rShin=(0, knee(-c), 0),
        lShoulder=(-12, 38 * s, 0), rShoulder=(12, -38 * s, 0),
        lElbow=(0, -78, 0), rElbow=(0, -78, 0),
        hip=(0, 12, 7 * s), chest=(0, 4, -9 * s), head=(0, -10, 0),
    ), (0, 41.2 + 2.4 * abs(math.cos(p)), 0)


def wave(i, p):
    sway = math.sin(2 * p)
    return relaxed(
        rShoulder=(-108, -12, 0), rElbow=(-58 + 26 * sway, 0, 0),
        lShoulder=(-18, 0, 0), chest=(2 * sway, 0, 8), head=(-5 + 3 * sway, -4, 10),
        hip=(0, 0, 6),
    ), (0, 43, 0)


def idle_stance(i, p):
    breath = math.sin(p)
    return relaxed(
        chest=(0, -1.5 * breath, 0), head=(1.5 * breath, 0, 0),
        lShoulder=(-19 - breath, 0, 0), rShoulder=(19 + breath, 0, 0),
        lThigh=(2, 0, 0), rThigh=(-2, 0, 0),
    ), (0, 42.9 + 0.25 * breath, 0)


def idle_event(i, p):
    t = i / 60
    look = 55 * (smooth(t / 0.2) - 2 * smooth((t - 0.35) / 0.2) + smooth((t - 0.75) / 0.2))
    shrug = 9 * smooth((t - 0.4) / 0.1) * (1 - smooth((t - 0.6) / 0.1))
    return relaxed(
        head=(0, -3, look), neck=(0, 0, look * 0.3), chest=(0, 0, look * 0.15),
        lShoulder=(-19 + shrug, 0, 0), rShoulder=(19 - shrug, 0, 0),
        lElbow=(-8 - shrug * 3, -8 - shrug * 4, 0), rElbow=(8 + shrug * 3, -8 - shrug * 4, 0),
        lThigh=(3, 0, 0), rThigh=(-1, 0, 0),
    ), (0, 42.9, 0)


def build(i, p):
    # Up slowly, down hard.
    t = i / 14
    lift = smooth(t / 0.7) if t < 0.7 else 1 - smooth((t - 0.7) / 0.18)
    return relaxed(
        rShoulder=(12, -45 - 70 * lift, 0), rElbow=(0, -20 - 45 * lift, 0),
        lShoulder=(-8, -50, 0), lElbow=(0, -45, 0),
        chest=(0, 18, 0), head=(0, 12 - 4 * lift, 0), hip=(0, 6, 0),
        lThigh=(0, -26, 0), rThigh=(0, -8, 0), lShin=(0, 30, 0), rShin=(0, 22, 0),
    ), (0, 40.5, 0)


def write_hammer():
    lines = [
        "HIERARCHY", "ROOT grip", "{", "\tOFFSET 0 0 0 1.4", "\t" + CHANNELS3, "\tJOINT top", "\t{",
        "\t\tOFFSET 0 11 0 1.2", "\t\t" + CHANNELS3, "\t\tEnd Site headL", "\t\t{", "\t\t\tOFFSET -3.4 0 0 2.3",
        "\t\t}", "\t\tEnd Site headR", "\t\t{", "\t\t\tOFFSET 3.4 0 0 2.3", "\t\t}", "\t}", "}",
        "TEXTURE HINTS", "handle grip top Texture", "iron headL headR Texture",
    ]
    with open(os.path.join(OUT, "hammer_a90.bvh"), "w") as out:
        out.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    write_model()
    write_texture()
    write_hammer()
    write_motion("walk", 20, 0.04, walk)
    write_motion("run", 14, 0.036, run)
    write_motion("wave", 32, 0.05, wave)
    write_motion("idleStance", 30, 0.05, idle_stance)
    write_motion("idleEvent", 60, 0.05, idle_event)
    write_motion("build", 14, 0.05, build)
