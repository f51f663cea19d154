"""Preview scenes of the whole crowd: every kind in every colourway, close up on a stand, from a
sniper's distance, every mesh in mid-stride (to see skirts and coats with the legs apart), and every
kind at each level of detail beside the next coarser one, where the game switches between them."""

import math
import random

import person_rig

from .items import ITEMS
from .palettes import KINDS, NPC_TYPES

SEED = 7


def _part_objects(rotations):
    """The part objects of one figure, nested as the skeleton nests them, in their rest poses
    turned by `rotations` (part name: Euler angles)."""
    nodes = {}
    for name in person_rig.BODY_PARTS:
        _, position = person_rig.SKELETON[name]
        node = {"name": name, "position": list(position)}
        if name in rotations:
            node["rotation"] = list(rotations[name])
        nodes[name] = node
    roots = []
    for name in person_rig.BODY_PARTS:
        parent = person_rig.SKELETON[name][0]
        if parent is None:
            roots.append(nodes[name])
        else:
            nodes[parent].setdefault("children", []).append(nodes[name])
    return roots, nodes


def figure(name, mesh, palette, position, yaw=0.0, rotations=None, items=()):
    """A figure: a root with the parts below it and a skinned renderer bound to them. `items` are
    (item name, body part, position, rotation) to hang on its parts."""
    roots, nodes = _part_objects(rotations or {})
    for item, part, at, turn in items:
        nodes[person_rig.BODY_PARTS[part]].setdefault("children", []).append(
            {"name": item, "template": f"Prefabs/Item/{item}", "position": at, "rotation": turn})
    bones = [f"Figures/{name}/{person_rig.path(part)}" for part in person_rig.BODY_PARTS]
    return {
        "name": name,
        "position": [round(c, 3) for c in position],
        "rotation": [0, round(yaw, 1), 0],
        "components": [{"type": "SkinnedMeshRenderer", "sharedMesh": mesh, "material": {"palette": palette},
                        "bones": bones, "castShadows": True}],
        "children": roots,
    }


def _look(kind, colourway, folder="Meshes/People"):
    meshes = KINDS[kind][0]
    mesh = meshes[colourway % len(meshes)]
    return f"{folder}/Mesh_{mesh:02d}", f"Textures/People/{kind}_{colourway}.png"


def _placement(item_name, part):
    for _, name, _, placements in ITEMS:
        if name == item_name:
            for p, at, turn in placements:
                if p == part:
                    return at, turn
    raise KeyError((item_name, part))


# Who carries what in the close line-up: a bag in either hand and on the back, hot dogs likewise.
CARRIED = {
    ("BusinessMan", 0): ("BusinessBag", person_rig.RIGHT_FORE_ARM),
    ("BusinessMan", 1): ("BusinessBag", person_rig.LEFT_FORE_ARM),
    ("BusinessMan", 2): ("BusinessBag", person_rig.SPINE),
    ("StreetMan", 0): ("Hotdog", person_rig.RIGHT_FORE_ARM),
    ("Trucker", 1): ("Hotdog", person_rig.LEFT_FORE_ARM),
    ("StreetMan", 2): ("Hotdog", person_rig.SPINE),
}


def _crowd(place):
    figures = []
    for colourway in range(3):
        for i, kind in enumerate(NPC_TYPES):
            mesh, palette = _look(kind, colourway)
            position, yaw = place(i, colourway)
            items = []
            if (kind, colourway) in CARRIED:
                item, part = CARRIED[(kind, colourway)]
                at, turn = _placement(item, part)
                items.append((item, part, at, turn))
            figures.append(figure(f"{kind}_{colourway}", mesh, palette, position, yaw, items=items))
    return figures


def _scene(name, camera, figures, statics, sun=(50, 200, 0)):
    return {
        "name": name,
        "components": [{"type": "RenderSettings", "ambientLight": [0.5, 0.52, 0.56, 1]}],
        "children": [
            {"name": "Camera", "tag": "MainCamera", "position": camera["position"], "rotation": camera["rotation"],
             "components": [{"type": "Camera", "fieldOfView": camera["fov"], "nearClipPlane": 0.3,
                             "farClipPlane": 300, "backgroundColor": [0.62, 0.74, 0.86, 1]}]},
            {"name": "Sun", "rotation": list(sun), "components": [{"type": "Light", "intensity": 1.0, "shadows": True}]},
            {"name": "Ground", "position": [0, -0.5, 0], "scale": [120, 1, 120],
             "components": [{"type": "MeshRenderer", "mesh": "Box", "material": {"color": "#6d7074"},
                             "isStatic": True}]},
        ] + statics + [{"name": "Figures", "children": figures}],
    }


SPACING = 0.95
RISE = 1.95   # each row of the stand stands this much above the one in front
DEPTH = 2.2


def close_lineup():
    """All 17 kinds side by side, a row for each colourway on a stand, facing the camera."""
    def place(i, colourway):
        # The camera looks back along -z, so +x is on the picture's left.
        return ((8 - i) * SPACING, colourway * RISE, -colourway * DEPTH), 0.0

    steps = [{"name": f"Step_{row}", "position": [0, row * RISE / 2, -row * DEPTH], "scale": [17, row * RISE, DEPTH],
              "components": [{"type": "MeshRenderer", "mesh": "Box", "material": {"color": "#9a9c9e"},
                              "isStatic": True}]} for row in (1, 2)]
    camera = {"position": [0, 3.3, 19.0], "rotation": [2, 180, 0], "fov": 29}
    return _scene("Lineup", camera, _crowd(place), steps)


def far_lineup():
    """The same crowd on open ground, facing every way, seen through a narrow view from 60 m off
    and 15 m up."""
    rng = random.Random(SEED)

    def place(i, colourway):
        x = (8 - i) * 1.3 + rng.uniform(-0.2, 0.2)
        z = -colourway * 2.6 + rng.uniform(-0.3, 0.3)
        return (x, 0, z), rng.uniform(0, 360)

    distance, height = 60.0, 15.0
    pitch = math.degrees(math.atan2(height - 1.0, distance + 2.6))
    camera = {"position": [0, height, distance], "rotation": [round(pitch, 2), 180, 0], "fov": 14}
    return _scene("LineupFar", camera, _crowd(place), [], sun=(50, 160, 0))


def stride_lineup():
    """Every mesh in mid-stride, legs 35 degrees forward and back and the arms swinging, seen from
    the side."""
    stride = {"LeftUpperLeg": (-35, 0, 0), "RightUpperLeg": (35, 0, 0), "RightLowerLeg": (25, 0, 0),
              "LeftArm": (25, 0, 0), "RightArm": (-25, 0, 0), "LeftForeArm": (-20, 0, 0),
              "RightForeArm": (-30, 0, 0)}
    figures = []
    for mesh in range(13):
        kind = next(k for k in NPC_TYPES if mesh in KINDS[k][0])
        figures.append(figure(f"Mesh_{mesh:02d}", f"Meshes/People/Mesh_{mesh:02d}", f"Textures/People/{kind}_0.png",
                              (0, 0, (mesh - 6) * 1.0), 0.0, stride))
    camera = {"position": [15, 1.6, 0], "rotation": [2, -90, 0], "fov": 52}
    return _scene("LineupStride", camera, figures, [], sun=(50, -120, 0))


def switch_lineup(name, nearer, farther):
    """Every kind in its first colourway twice, side by side: at one level of detail (`nearer`, on
    the picture's left) and at the next (`farther`, on the right), each level given as meshes.LEVELS
    gives it, at the distance where the game switches from one to the other when the picture is 720
    pixels high (a tenth inside it, so that the nearer ones still draw as they are). Three rows, the
    upper two on shelves, all at the same depth."""
    below_pixels = nearer[3]
    diagonal = 1.9  # of the box a person standing covers
    fov = 60
    pixels_per_unit = 360 / math.tan(math.radians(fov / 2))
    depth = diagonal * pixels_per_unit / (below_pixels * 1.1)
    rise = 2.2
    per_row = 6
    figures = []
    for i, kind in enumerate(NPC_TYPES):
        row, column = divmod(i, per_row)
        x = (per_row / 2 - 0.5 - column) * 1.9
        for side, (label, _, folder, _) in ((0.35, nearer), (-0.35, farther)):
            mesh, palette = _look(kind, 0, folder)
            figures.append(figure(f"{kind}_{label}", mesh, palette, (x + side, row * rise, 0), 0.0))
    rows = (len(NPC_TYPES) + per_row - 1) // per_row
    shelves = [{"name": f"Shelf_{row}", "position": [0, row * rise - 0.05, 0], "scale": [per_row * 1.9, 0.1, 1],
                "components": [{"type": "MeshRenderer", "mesh": "Box", "material": {"color": "#9a9c9e"},
                                "castShadows": False, "isStatic": True}]} for row in range(1, rows)]
    camera = {"position": [0, rise, round(depth, 3)], "rotation": [0, 180, 0], "fov": fov}
    return _scene(name, camera, figures, shelves)
