#!/usr/bin/env python3
"""Writes the ten stage templates (assets/resources/Prefabs/Stage/<Folder>/<Prefab>.json), the
scenery they wear (the facade atlas Textures/Scenery/Facades.png, Meshes/Scenery/) and a preview
scene of each stage (Prefabs/Preview/Stage_<No>.json).

Each stage is a street scene on a 100 x 100 ground: buildings and props with colliders, walk areas
whose extent ratios add up to 100, 14 to 30 people (stage_people.py) with a roster of one to three
targets among them, and the sniper's camera post on a rooftop at the street's end. The street's
surfaces and the city beyond the stage are drawn but not solid. The layouts are seeded, so running
this again gives the same files. Edit the tables below and the looks in stage_scenery/, and rerun
(after the person and looks tools, whose files the people refer to).
"""
import math
import random

import content_json
import make_figure
import stage_people
from stage_scenery import atlas, buildings as building_meshes, furniture, layout, palettes, street
from stage_scenery import sight as sight_lines
from stage_scenery.geometry import MeshBuilder

RESOURCES = content_json.ASSETS / "resources"
ROOT = RESOURCES / "Prefabs" / "Stage"
MESHES = "Meshes/Scenery"
ATLAS = "Textures/Scenery/Facades.png"

# (No, Folder, Prefab) in the order of the stage table.
STAGES = [
    (1, "Downtown", "Downtown_01"), (2, "Downtown", "Downtown_02"), (3, "Downtown", "Downtown_03"),
    (4, "Market", "Market_01"), (5, "Market", "Market_02"), (6, "Market", "Market_03"),
    (7, "Harbor", "Harbor_01"), (8, "Harbor", "Harbor_02"), (9, "Harbor", "Harbor_03"), (10, "Harbor", "Harbor_04"),
]

# How far in front of a wall a person leaning on it stands (metres).
WALL_STANDOFF = 0.3


def solid(name, position, rotation_y, mesh, collider, textured=False):
    """A static piece of scenery standing at `position`, with a box collider (size, centre) round the
    part people must not walk into; in plain colours unless it shows something of the atlas (each
    pixel of a textured surface costs a texture lookup)."""
    size, centre = collider
    return {
        "name": name,
        "position": [round(v, 2) for v in position],
        "rotation": [0, rotation_y, 0],
        "components": [
            {"type": "MeshRenderer", "mesh": mesh, "material": {"texture": ATLAS} if textured else {},
             "isStatic": True},
            {"type": "BoxCollider", "size": [round(v, 3) for v in size], "center": [round(v, 3) for v in centre]},
        ],
    }


def drawn(name, mesh, textured, x=0.0):
    """Static scenery that nothing collides with, its mesh in metres from (x, 0, 0). The batch draws
    static things near the camera first, by where their objects stand: the city beyond and the land
    stand far off (their meshes drawn back to the world), so that the stage in front of them hides
    their pixels before they are shaded."""
    return {"name": name, "position": [x, 0, 0], "components": [
        {"type": "MeshRenderer", "mesh": mesh, "material": {"texture": ATLAS} if textured else {}, "isStatic": True}]}


def shifted(mesh, dx):
    """A mesh's pieces moved by -dx along x, for an object standing at (dx, 0, 0)."""
    for piece in mesh["pieces"]:
        piece["vertices"] = [[round(v[0] - dx, 4), v[1], v[2]] for v in piece["vertices"]]
    return mesh


def footprint(prop):
    """A prop's obstacle for stage_people: collider centre (x, z), half sizes, turned 90 degrees."""
    collider = prop["components"][1]
    (x, _, z), yaw = prop["position"], prop["rotation"][1]
    (sx, _, sz), (cx, _, cz) = collider["size"], collider["center"]
    c, s = math.cos(math.radians(yaw)), math.sin(math.radians(yaw))
    return (x + cx * c + cz * s, z - cx * s + cz * c, sx / 2, sz / 2, round(yaw) % 180 == 90)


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
    """The hot-dog cart, its counter to the street (the way its queue faces)."""
    x, z = stand["position"]
    return solid("HotdogStand", (x, 0, z), stand["facing"], f"{MESHES}/Props/HotdogStand",
                 (STAND_SIZE, (0, STAND_SIZE[1] / 2, 0)), textured=True)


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
                                "farClipPlane": 400, "clearFlags": 3, "cullingMask": make_figure.WORLD_MASK}],
            }],
        }, {"name": "Shooter", "components": [
            {"type": "MeshRenderer", "mesh": f"{MESHES}/Shooter"}]}],
    }


# Where the sniper's rooftop stands: its street front (x) just ahead of the post, its roof under
# the kneeling shooter's knees.
POST_ROOF_FRONT, POST_ROOF_DEPTH, POST_ROOF_WIDTH = -57.0, 15.0, 26.0
POST_EYE_ABOVE_ROOF = 1.2
POST = (-58, 15)  # the post's x and height
BEYOND_AT, LAND_AT = 200.0, 400.0  # where the city beyond and the land stand, for the batch's order


def building_rows(rng, looks_rng, setting, look):
    """Two rows of buildings along the street, their fronts set back from the pavements; `rng` places
    them, `looks_rng` chooses their styles."""
    rows = []
    row_end = layout.YARD_START if setting == "Harbor" else 44
    for side in (-1, 1):
        x = -44.0
        while x < row_end:
            width = rng.uniform(8, 14) if setting != "Harbor" else rng.uniform(12, 20)
            if setting == "Harbor":
                # The warehouses end where the container yards begin.
                width = min(width, row_end - x)
                if width < 8:
                    break
            depth = rng.uniform(10, 16)
            height = 3.2 * rng.randint(*look["storeys"]) + building_meshes.PARAPET
            cx = x + width / 2
            cz = side * (14 + depth / 2 + rng.uniform(0, 3))
            rows.append({"position": (cx, height / 2, cz), "size": (width, height, depth), "side": side,
                         "colour": rng.choice(look["walls"]), "style": looks_rng.choice(look["styles"]),
                         "shop": looks_rng.random() < look["shop_share"]})
            x += width + rng.uniform(1.5, 4)
    return rows


def building_boxes(rows):
    """Each building's box (min corner, max corner) in the world."""
    return [(tuple(p - s / 2 for p, s in zip(r["position"], r["size"])),
             tuple(p + s / 2 for p, s in zip(r["position"], r["size"]))) for r in rows]


def building_objects(prefab, rows, door_index, look, rng, signs, sight):
    """The buildings' objects (a unit box scaled to each building, as its collider is) and meshes,
    without the windows that no camera can see; their signs and the shop's door go into `signs`."""
    objects, meshes = [], {}
    for i, spec in enumerate(rows):
        name = f"Building_{i + 1:02d}"
        spec = dict(spec, roof=look["roof"], centre=(spec["position"][0], spec["position"][2]))
        if i == door_index:
            spec.update(shop=True, door=0.0)
        if spec["shop"]:
            spec["sign"] = rng.choice([w for w in atlas.SIGN_WORDS if w != "HOT DOGS"])
            spec["sign_scheme"] = rng.randint(0, 1)
            if look["shop_share"] >= 1 and rng.random() < 0.8:
                spec["awning"] = rng.choice(furniture.STALL_COLOURS)
        elif spec["style"] == "warehouse":
            w = spec["size"][0]
            spec["roller"] = [-w / 4, w / 4] if w > 14 else [0.0]
        mesh = f"{MESHES}/{prefab}/{name}"
        meshes[mesh] = building_meshes.building_mesh(spec, rng, signs, sight)
        objects.append({
            "name": name,
            "position": [round(v, 2) for v in spec["position"]],
            "rotation": [0, 0, 0],
            "scale": [round(v, 2) for v in spec["size"]],
            "components": [
                {"type": "MeshRenderer", "mesh": mesh, "isStatic": True},
                {"type": "BoxCollider"},
            ],
        })
    return objects, meshes


def post_building(prefab, look, rng):
    """The rooftop the sniper kneels on, across the street's near end, its front to the street."""
    height = POST[1] - POST_EYE_ABOVE_ROOF
    spec = {"size": (POST_ROOF_WIDTH, height, POST_ROOF_DEPTH), "side": 1, "colour": rng.choice(look["walls"]),
            "centre": (0, 0),
            "style": [s for s in look["styles"] if s != "glass"][0], "shop": False, "roof": "none"}
    mesh = f"{MESHES}/{prefab}/PostBuilding"
    return {
        "name": "PostBuilding",
        "position": [POST_ROOF_FRONT - POST_ROOF_DEPTH / 2, round(height / 2, 2), 0],
        "rotation": [0, -90, 0],
        "scale": [POST_ROOF_WIDTH, round(height, 2), POST_ROOF_DEPTH],
        "components": [
            {"type": "MeshRenderer", "mesh": mesh, "isStatic": True},
            {"type": "BoxCollider"},
        ],
    }, {mesh: building_meshes.building_mesh(spec, rng, MeshBuilder())}


def stage_template(no, folder, prefab):
    """The stage's template and the meshes it names (path: mesh)."""
    rng = random.Random(no * 7919)
    look = palettes.SETTINGS[folder]
    light = palettes.LIGHT[no]
    # The ground people walk on is a collider only: the street's surfaces draw it.
    children = [{"name": "Ground", "position": [0, -0.5, 0], "scale": [100, 1, 100],
                 "components": [{"type": "BoxCollider"}]}]

    looks_rng = random.Random(no * 3571)
    rows = building_rows(rng, looks_rng, folder, look)
    sites_rng = random.Random(no * 7331)
    sites = scenario_sites(sites_rng, [{"position": r["position"], "scale": r["size"]} for r in rows])
    door_index = next(i for i, r in enumerate(rows)
                      if abs(r["position"][0] - sites["door"][0]) < 1e-9
                      and abs(abs(sites["door"][1]) - (abs(r["position"][2]) - r["size"][2] / 2 - 0.35)) < 1e-6)
    signs = MeshBuilder()
    post_z = round(random.Random(no * 977).uniform(-3, 3), 2)
    # The shots' ways: to the ends and the middle of the walk areas on both sides.
    shots = [(x, z) for x in (-40, 0, 40) for z in (-10, 10)]
    sight = sight_lines.Sight(sight_lines.cameras((POST[0], POST[1], post_z), shots), building_boxes(rows))
    buildings, meshes = building_objects(prefab, rows, door_index, look, looks_rng, signs, sight)
    children.append({"name": "Buildings", "children": buildings})

    plaza_x = rng.uniform(-10, 10)
    crossings = sorted(rng.sample([-34, -24, 24, 34], 2))
    props = [stand_prop(sites["stand"])]
    kinds = furniture.kinds()
    for i, (kind, x, y, z, yaw) in enumerate(layout.furniture(folder, random.Random(no * 5003), plaza_x, crossings)):
        prop = solid(f"{kind.split('_')[0]}_{i + 1:02d}", (x, y, z), yaw, f"{MESHES}/Props/{kind}", kinds[kind][1])
        ox, oz, hx, hz, turned = footprint(prop)
        size = (2 * hz, 0, 2 * hx) if turned else (2 * hx, 0, 2 * hz)
        taken = [footprint(p) for p in props]
        overlaps = any(abs(ox - px) < (hz if turned else hx) + (phz if pt else phx) + 0.3
                       and abs(oz - pz) < (hx if turned else hz) + (phx if pt else phz) + 0.3
                       for px, pz, phx, phz, pt in taken if y == 0)
        if not in_the_way(ox, oz, size, sites) and not overlaps:
            props.append(prop)
    children.append({"name": "Props", "children": props})

    post, post_mesh = post_building(prefab, look, looks_rng)
    meshes.update(post_mesh)
    meshes[f"{MESHES}/{prefab}/Street"] = street.surfaces(look, plaza_x, crossings, folder == "Harbor",
                                                            [(r["position"][0], r["position"][2], r["size"][0], r["size"][2])
                                                             for r in rows])
    meshes[f"{MESHES}/{prefab}/Land"] = shifted(street.land(look, folder), LAND_AT)
    meshes[f"{MESHES}/{prefab}/Beyond"] = shifted(street.beyond(look, folder, looks_rng, sight), BEYOND_AT)
    meshes[f"{MESHES}/{prefab}/Signs"] = signs.mesh(cast_shadows=False)
    # Last of the stage's children, so that the others keep the places they always had.
    scenery = {"name": "Scenery", "children": [
        post, drawn("Street", f"{MESHES}/{prefab}/Street", False), drawn("Signs", f"{MESHES}/{prefab}/Signs", True),
        drawn("Beyond", f"{MESHES}/{prefab}/Beyond", False, BEYOND_AT),
        drawn("Land", f"{MESHES}/{prefab}/Land", False, LAND_AT)]}

    # Sidewalks on both sides and the plaza in the middle; ratios are shares of the total area.
    areas = [walk_area("Walk_North", (0, 10), 40, 2.5), walk_area("Walk_South", (0, -10), 40, 2.5),
             walk_area("Walk_Plaza", (round(plaza_x, 2), 0), 8, 4)]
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
    obstacles = [footprint(p) for p in props]
    walkable = [(a["position"][0], a["position"][2], a["components"][0]["edge02"][0], a["components"][0]["edge02"][2],
                 a["components"][0]["extentRatio"]) for a in areas]
    count = 14 + round((no - 1) * 16 / 9)
    roster, people, scenarios = stage_people.stage_people(people_rng, count, 1 + (no - 1) % 3, walkable, obstacles,
                                                          wall_spots, sites)
    children.append({"name": "People", "children": people})
    children.append({"name": "Scenarios", "children": scenarios})

    elevation, heading = light["sun"]
    children.append({
        "name": "Sun",
        "rotation": [elevation, heading, 0],
        "components": [{"type": "Light", "color": palettes.rgba(light["sun_colour"]), "intensity": light["intensity"],
                        "shadows": True}],
    })
    children.append(sniper_post((POST[0], POST[1], post_z), (13, 90, 0)))
    children.append(scenery)
    fog_start, fog_end = light["fog"]
    template = {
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
            {"type": "RenderSettings", "ambientLight": palettes.rgba(light["ambient"]),
             "ambientGroundColor": palettes.rgba(light["ambient_ground"]), "skyColor": palettes.rgba(light["sky"]),
             "horizonColor": palettes.rgba(light["horizon"]), "fog": True,
             "fogColor": palettes.rgba(light["horizon"]), "fogStartDistance": fog_start, "fogEndDistance": fog_end},
        ],
        "children": children,
    }
    return template, meshes


def shooter_mesh():
    """The shooter's body, turned back by the post's pitch so that it kneels upright."""
    pitch = math.radians(13)
    c, s = math.cos(pitch), math.sin(pitch)
    return furniture.shooter().mesh(lambda p: (p[0], p[1] * c + p[2] * s, -p[1] * s + p[2] * c))


def preview(no, folder, prefab):
    """A scene that is just the stage, to look at from its sniper's post."""
    return {"name": f"Stage_{no:02d}", "children": [{"name": prefab, "template": f"Prefabs/Stage/{folder}/{prefab}"}]}


def main():
    atlas.write(RESOURCES / ATLAS)
    for name, (mesh, _) in furniture.kinds().items():
        content_json.write(RESOURCES / f"{MESHES}/Props/{name}.json", mesh.mesh())
    cart, _ = furniture.hotdog_cart(STAND_SIZE)
    content_json.write(RESOURCES / f"{MESHES}/Props/HotdogStand.json", cart.mesh())
    content_json.write(RESOURCES / f"{MESHES}/Shooter.json", shooter_mesh())
    for no, folder, prefab in STAGES:
        template, meshes = stage_template(no, folder, prefab)
        content_json.write(ROOT / folder / f"{prefab}.json", template)
        for path, mesh in meshes.items():
            content_json.write(RESOURCES / f"{path}.json", mesh)
        content_json.write(RESOURCES / "Prefabs" / "Preview" / f"Stage_{no:02d}.json", preview(no, folder, prefab))


if __name__ == "__main__":
    main()
