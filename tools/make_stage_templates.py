#!/usr/bin/env python3
"""Writes the ten stage templates (assets/resources/Prefabs/Stage/<Folder>/<Prefab>.json).

Each stage is a street scene on a 100 x 100 ground: buildings and props with colliders, walk areas
whose extent ratios add up to 100, 14 to 30 people (stage_people.py) with a roster of one to three
targets among them, and the sniper's camera post. The layouts are seeded, so running this again gives
the same files. Edit the tables below and rerun (after the person and looks tools, whose files the
people refer to).
"""
import random

import content_json
import make_figure
import stage_people

ROOT = content_json.ASSETS / "resources" / "Prefabs" / "Stage"

# (No, Folder, Prefab) in the order of the stage table.
STAGES = [
    (1, "Downtown", "Downtown_01"), (2, "Downtown", "Downtown_02"), (3, "Downtown", "Downtown_03"),
    (4, "Market", "Market_01"), (5, "Market", "Market_02"), (6, "Market", "Market_03"),
    (7, "Harbor", "Harbor_01"), (8, "Harbor", "Harbor_02"), (9, "Harbor", "Harbor_03"), (10, "Harbor", "Harbor_04"),
]

THEMES = {
    "Downtown": {"ground": "#5b5f63", "walls": ["#9aa3ad", "#b8ad9c", "#7f8c99", "#c9c1b0"], "storeys": (4, 9)},
    "Market": {"ground": "#8a7d6b", "walls": ["#d9b38c", "#c98f6b", "#e0c9a6", "#a8825f"], "storeys": (2, 4)},
    "Harbor": {"ground": "#6d7478", "walls": ["#8c6f5a", "#6f7f8c", "#a39a8a", "#5f6b73"], "storeys": (2, 5)},
}

# How far in front of a wall a person leaning on it stands (metres).
WALL_STANDOFF = 0.3


def box(name, position, size, color, rotation_y=0.0):
    """A static box, drawn and solid: a unit box scaled to its size."""
    return {
        "name": name,
        "position": [round(v, 2) for v in position],
        "rotation": [0, rotation_y, 0],
        "scale": [round(v, 2) for v in size],
        "components": [
            {"type": "MeshRenderer", "mesh": "Box", "material": {"color": color}, "isStatic": True},
            {"type": "BoxCollider"},
        ],
    }


def walk_area(name, center, half_x, half_z):
    return {
        "name": name,
        "position": [center[0], 0, center[1]],
        "components": [{"type": "WalkDestination", "edge01": [-half_x, 0, -half_z], "edge02": [half_x, 0, half_z]}],
    }


STAND_SIZE = (1.8, 1.1, 1.0)
QUEUE_PLACES = 8
QUEUE_SPACING = 1.0


def scenario_sites(rng, buildings):
    """Where the shop's door and the hot-dog stand with its queue stand.

    The door is in the street front of a building near the middle of the street, just outside the
    wall; the stand is on the pavement of the other side, its counter to the street, with its
    shopkeeper behind it and room in front for a queue that runs out from the counter and then
    along the pavement.
    """
    shop = rng.choice([b for b in buildings if abs(b["position"][0]) < 30])
    (x, _, z), (_, _, depth) = shop["position"], shop["scale"]
    side = 1 if z > 0 else -1
    door = (x, z - side * (depth / 2 + 0.35))
    stand_side = -side
    sx = rng.uniform(-25, 25)
    while abs(sx - x) < 10:
        sx = rng.uniform(-25, 25)
    sz = stand_side * 10.5
    counter = sz - stand_side * (STAND_SIZE[2] / 2 + 0.8)
    along = rng.choice([-1, 1])
    line = []
    for i in range(QUEUE_PLACES):
        out = min(i, 2) * QUEUE_SPACING
        line.append((sx + along * max(0, i - 2) * QUEUE_SPACING, counter - stand_side * out))
    return {
        "door": door,
        "stand": {
            "position": (sx, sz),
            "keeper": (sx, sz + stand_side * (STAND_SIZE[2] / 2 + 0.6), 180 if stand_side > 0 else 0),
            "line": line,
            "facing": 0 if stand_side > 0 else 180,
        },
    }


def stand_prop(stand):
    x, z = stand["position"]
    return box("HotdogStand", (x, STAND_SIZE[1] / 2, z), STAND_SIZE, "#d35400")


def in_the_way(x, z, size, sites):
    """Whether a prop of `size` at (x, z) would stand at the door, the stand or its queue."""
    reach = max(size[0], size[2]) / 2 + 1.5
    keep_clear = [sites["door"], sites["stand"]["position"], *sites["stand"]["line"]]
    return any(abs(x - cx) < reach + 1 and abs(z - cz) < reach + 1 for cx, cz in keep_clear)


# The rifle: fields of view of the crosshair and scope views, drag sensitivities (degrees per pixel),
# how far it turns from the post's own heading (pitch, yaw), and the shot's cooldown, kick and tap.
RIFLE = {
    "originFovValue": 60, "zoomFovValue": 12, "normalDPI": 0.06, "zoomDPI": 0.012, "bounds": [40, 55],
    "fireRate": 1.2, "kickPower": 4, "shootTime": 0.35,
}


def sniper_post(position, heading):
    """The sniper's post: the rifle turns about the post's heading, its camera looks where it aims,
    and the shooter's body turns with it."""
    return {
        "name": "SniperPost", "position": list(position), "rotation": list(heading),
        "children": [{
            "name": "Rifle",
            "components": [dict(RIFLE, type="PlayerController", camera="SniperPost/Rifle/Camera",
                                character="SniperPost/Shooter")],
            "children": [{
                "name": "Camera", "tag": "MainCamera",
                "components": [{"type": "Camera", "fieldOfView": RIFLE["originFovValue"], "nearClipPlane": 0.3,
                                "farClipPlane": 400, "cullingMask": make_figure.WORLD_MASK}],
            }],
        }, {"name": "Shooter"}],
    }


def stage_template(no, folder, prefab):
    rng = random.Random(no * 7919)
    theme = THEMES[folder]
    children = [box("Ground", (0, -0.5, 0), (100, 1, 100), theme["ground"])]

    # Two rows of buildings face a central street and plaza.
    buildings = []
    for side in (-1, 1):
        x = -44.0
        while x < 44:
            width = rng.uniform(8, 14)
            depth = rng.uniform(10, 16)
            height = 3.2 * rng.randint(*theme["storeys"])
            cx = x + width / 2
            cz = side * (14 + depth / 2 + rng.uniform(0, 3))
            buildings.append(box(f"Building_{len(buildings) + 1:02d}", (cx, height / 2, cz), (width, height, depth),
                                 rng.choice(theme["walls"])))
            x += width + rng.uniform(1.5, 4)
    children.append({"name": "Buildings", "children": buildings})

    sites_rng = random.Random(no * 7331)
    sites = scenario_sites(sites_rng, buildings)
    props = [stand_prop(sites["stand"])]
    for i in range(rng.randint(8, 14)):
        kind = rng.choice(["Bench", "Kiosk", "Car", "Lamp", "Planter"])
        x = rng.uniform(-40, 40)
        z = rng.choice([-1, 1]) * rng.uniform(4, 11)
        size = {"Bench": (2, 0.8, 0.6), "Kiosk": (3, 2.6, 2.5), "Car": (4.2, 1.5, 1.9), "Lamp": (0.3, 4.5, 0.3),
                "Planter": (1.5, 0.9, 1.5)}[kind]
        color = {"Bench": "#6b4f35", "Kiosk": "#c0392b", "Car": rng.choice(["#2c3e50", "#e67e22", "#ecf0f1", "#8e44ad"]),
                 "Lamp": "#2d3436", "Planter": "#27ae60"}[kind]
        prop = box(f"{kind}_{i + 1:02d}", (x, size[1] / 2, z), size, color, rng.choice([0, 90]))
        if not in_the_way(x, z, size, sites):
            props.append(prop)
    children.append({"name": "Props", "children": props})

    # Sidewalks on both sides and the plaza in the middle; ratios are shares of the total area.
    areas = [walk_area("Walk_North", (0, 10), 40, 2.5), walk_area("Walk_South", (0, -10), 40, 2.5),
             walk_area("Walk_Plaza", (rng.uniform(-10, 10), 0), 8, 4)]
    extents = [(4 * a["components"][0]["edge02"][0] * a["components"][0]["edge02"][2]) for a in areas]
    total = sum(extents)
    ratios = [round(e / total * 100, 3) for e in extents]
    ratios[-1] = round(100 - sum(ratios[:-1]), 3)
    for area, ratio in zip(areas, ratios):
        area["components"][0]["extentRatio"] = ratio
    children.append({"name": "WalkAreas", "children": areas})

    people_rng = random.Random(no * 104729)
    wall_spots = []
    for b in buildings:
        (x, _, z), (width, _, depth) = b["position"], b["scale"]
        front = z - depth / 2 - WALL_STANDOFF if z > 0 else z + depth / 2 + WALL_STANDOFF
        for _ in range(2):
            wall_spots.append((people_rng.uniform(x - width / 2 + 1, x + width / 2 - 1), front, 180 if z > 0 else 0))
    obstacles = [(p["position"][0], p["position"][2], p["scale"][0] / 2, p["scale"][2] / 2, p["rotation"][1] == 90)
                 for p in props]
    walkable = [(a["position"][0], a["position"][2], a["components"][0]["edge02"][0], a["components"][0]["edge02"][2],
                 a["components"][0]["extentRatio"]) for a in areas]
    count = 14 + round((no - 1) * 16 / 9)
    roster, people, scenarios = stage_people.stage_people(people_rng, count, 1 + (no - 1) % 3, walkable, obstacles,
                                                          wall_spots, sites)
    children.append({"name": "People", "children": people})
    children.append({"name": "Scenarios", "children": scenarios})

    children.append({
        "name": "Sun",
        "rotation": [rng.uniform(40, 60), rng.uniform(-150, -100), 0],
        "components": [{"type": "Light", "intensity": 1.0, "shadows": True}],
    })
    children.append(sniper_post((-58, 15, round(rng.uniform(-3, 3), 2)), (13, 90, 0)))
    return {
        "name": prefab,
        "components": [
            {
                "type": "StageController",
                "playerController": "SniperPost/Rifle",
                "npcControllers": [f"People/{p['name']}" for p in people],
                "scenarios": [f"Scenarios/{c['name']}" for c in scenarios],
                "walkDestinations": [f"WalkAreas/{a['name']}" for a in areas],
                "targetDataList": roster,
            },
            {"type": "NavMeshSurface"},
            {"type": "RenderSettings", "fog": True, "fogStartDistance": 60, "fogEndDistance": 260},
        ],
        "children": children,
    }


def main():
    for no, folder, prefab in STAGES:
        content_json.write(ROOT / folder / f"{prefab}.json", stage_template(no, folder, prefab))


if __name__ == "__main__":
    main()
