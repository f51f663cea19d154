"""Previews of the motion: a mannequin for every state, side by side, in scenes to look at
(Prefabs/Preview/Motion, MotionDance and MotionGait). Nothing in them takes the clips' events, so
the log says so once for each."""
import math

import person_rig as rig

from .controller import CLIP_FOLDER
from .everyday import WALL
from .maths import normalize, sub
from .skeleton import FOOT_LENGTH, HEEL, OFFSET, PARENT, PARTS, SIDES, SOLE_Y, TOE

MANNEQUIN = "Meshes/Preview/Mannequin"
FIGURE = "Prefabs/Preview/MotionFigure"
SKIN, SHIRT, TROUSERS, SHOES = [0.93, 0.76, 0.62, 1], [0.25, 0.45, 0.7, 1], [0.28, 0.28, 0.33, 1], [0.12, 0.1, 0.1, 1]
EVERYDAY = ["Idle", "Smoking", "CrossedArms", "LeaningAgaintWall", "SittingOnGround", "SexyDance"]
DANCES = ["SexyDance_Static"] + [f"Dance_0{i}_Static" for i in range(1, 7)]


def mannequin():
    """Boxes and capsules in each part's own frame, so that each follows its part; the feet are the
    soles the clips stand on (heel 0.05 behind the ankle, toe 0.15 ahead)."""

    def piece(shape, part, position, size, color, rotation=(0, 0, 0)):
        return {"shape": shape, "bodyPart": PARTS.index(part), "position": list(position), "rotation": list(rotation),
                "scale": list(size), "color": color}

    sole_centre = (0.0, SOLE_Y + 0.03, (HEEL[2] + TOE[2]) / 2)
    pieces = [
        piece("Box", "Hip", (0, -0.02, 0), (0.32, 0.2, 0.2), TROUSERS),
        piece("Box", "Spine", (0, 0.12, 0), (0.28, 0.24, 0.18), SHIRT),
        piece("Box", "Spine", (0, 0.34, 0.0), (0.36, 0.22, 0.21), SHIRT),
        piece("Cylinder", "Head", (0, 0.04, 0), (0.09, 0.04, 0.09), SKIN),
        piece("Sphere", "Head", (0, 0.17, 0.01), (0.2, 0.25, 0.22), SKIN),
        piece("Box", "Head", (0, 0.16, 0.11), (0.04, 0.05, 0.04), SKIN),
    ]
    for side in SIDES:
        pieces += [
            piece("Capsule", side + "Arm", (0, -0.145, 0), (0.1, 0.16, 0.1), SHIRT),
            piece("Capsule", side + "ForeArm", (0, -0.13, 0), (0.085, 0.14, 0.085), SKIN),
            piece("Box", side + "ForeArm", (0, -0.3, 0.01), (0.05, 0.09, 0.08), SKIN),
            piece("Capsule", side + "UpperLeg", (0, -0.225, 0), (0.15, 0.235, 0.15), TROUSERS),
            piece("Capsule", side + "LowerLeg", (0, -0.21, 0), (0.11, 0.22, 0.11), TROUSERS),
            piece("Box", side + "LowerLeg", sole_centre, (0.09, 0.06, FOOT_LENGTH), SHOES),
        ]
    return {"pieces": pieces}


def figure_template():
    """A preview figure: the 11 parts at rest, an animator and the mannequin skinned on the parts."""

    def part_tree(part):
        children = [part_tree(child) for child in PARTS if PARENT[child] == part]
        node = {"name": part, "position": list(OFFSET[part])}
        if children:
            node["children"] = children
        return node

    return {
        "name": "Figure",
        "components": [
            {"type": "Animator", "controller": f"{CLIP_FOLDER}/Preview/Idle"},
            {"type": "SkinnedMeshRenderer", "sharedMesh": MANNEQUIN, "material": {"color": [1, 1, 1, 1]},
             "bones": [rig.path(part) for part in PARTS]},
        ],
        "children": [part_tree("Hip")],
    }


def lane_clip(state, speed, reach=3.0):
    """Carries a preview walker from x = -reach to +reach at `speed`, then back to the start."""
    seconds = 2 * reach / speed
    x = {"keys": [{"time": 0, "value": -reach, "inTangent": speed, "outTangent": speed},
                  {"time": round(seconds, 4), "value": reach, "inTangent": speed, "outTangent": speed}]}
    return {"name": f"Lane_{state}", "length": round(seconds, 4), "loop": True,
            "tracks": [{"path": "", "property": "position", "x": x}]}


def _look_rotation(eye, target):
    forward = normalize(sub(target, eye))
    yaw = math.degrees(math.atan2(forward[0], forward[2]))
    pitch = math.degrees(math.atan2(-forward[1], math.hypot(forward[0], forward[2])))
    return [round(pitch, 2), round(yaw, 2), 0]


def _static_mesh(mesh, color):
    return {"type": "MeshRenderer", "mesh": mesh, "material": {"color": color}, "isStatic": True}


def _scene(name, figures, eye, target, extras=()):
    """A ground, a sun, a camera and the figures: (state, position, yaw) each, or with a lane speed
    to walk it along x through the view."""
    children = [
        {"name": "Camera", "tag": "MainCamera", "position": list(eye), "rotation": _look_rotation(eye, target),
         "components": [{"type": "Camera", "fieldOfView": 40, "backgroundColor": [0.62, 0.72, 0.82, 1]}]},
        {"name": "Sun", "rotation": [50, 150, 0],
         "components": [{"type": "Light", "intensity": 1.0, "shadows": True, "shadowStrength": 0.6}]},
        {"name": "Ground", "scale": [4, 1, 2], "components": [_static_mesh("Plane", [0.5, 0.52, 0.48, 1])]},
    ]
    # Stripes every half metre along x, to see a foot slide.
    for i in range(-16, 17):
        children.append({"name": f"Stripe_{i + 16:02d}", "position": [i * 0.5, 0.001, 0], "scale": [0.02, 0.002, 20],
                         "components": [_static_mesh("Box", [0.42, 0.44, 0.4, 1])]})
    children += list(extras)
    for figure in figures:
        state, position, yaw = figure[:3]
        node = {"name": state, "template": FIGURE, "position": list(position), "rotation": [0, yaw, 0],
                "components": [{"type": "Animator", "controller": f"{CLIP_FOLDER}/Preview/{state}"}]}
        if len(figure) > 3:
            node = {"name": "Lane_" + state, "position": [0, 0, position[2]],
                    "components": [{"type": "Animation", "clip": f"{CLIP_FOLDER}/Preview/Lane_{state}",
                                    "playAutomatically": True}],
                    "children": [dict(node, position=[0, 0, 0])]}
        children.append(node)
    return {"name": name, "components": [{"type": "RenderSettings", "ambientLight": [0.45, 0.47, 0.52, 1]}],
            "children": children}


def row_scene(name, states, spacing=1.1):
    """The states side by side, facing the camera; a leaning figure gets its wall."""
    figures, extras = [], []
    for i, state in enumerate(states):
        x = spacing * (len(states) - 1) / 2 - spacing * i
        figures.append((state, (x, 0, 0), 0))
        if state == "LeaningAgaintWall":
            extras.append({"name": "Wall", "position": [x, 1.1, -WALL - 0.05], "scale": [0.9, 2.2, 0.1],
                           "components": [_static_mesh("Box", [0.7, 0.64, 0.55, 1])]})
    return _scene(name, figures, eye=(0, 1.3, 0.9 * len(states) + 1.2), target=(0, 0.75, 0), extras=extras)


def gait_scene():
    """Walkers carried across the view at their speeds (their lane clips), from the side, over
    stripes half a metre apart; behind them the same cycles in place."""
    return _scene("MotionGait", [("Walk", (0, 0, 0.6), 90, "lane"), ("Run", (0, 0, -0.6), 90, "lane"),
                                 ("WalkInPlace", (-1.2, 0, 2.4), 90), ("RunInPlace", (1.2, 0, 2.4), 90)],
                  eye=(0, 1.0, -6.0), target=(0, 0.7, 0))
