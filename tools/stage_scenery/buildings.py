"""Building meshes: facades from the atlas storey by storey, a shop front with its sign (and the
door people walk into) on the street side, a parapet, a cornice and a roof with its plant.

A building's mesh is made in metres and written in the unit box its object scales to its size, so
the object keeps the position and scale its collider and the game read."""
from stage_scenery import atlas
from stage_scenery.geometry import MeshBuilder

PARAPET = 0.7
STOREY = 3.2
BAY = {"glass": 3.0, "office": 3.4, "brick": 3.2, "plaster": 3.0, "warehouse": 4.5}


def darker(colour, k):
    r, g, b = (int(colour[i:i + 2], 16) for i in (1, 3, 5))
    return "#{:02x}{:02x}{:02x}".format(*(max(0, min(255, int(v * k))) for v in (r, g, b)))


def facade_row(piece, centre, normal, width, height, style, u_offset):
    bays = max(1, round(width / BAY.get(style, 3.2)))
    v0, v1 = atlas.strip_v(style)
    piece.wall(centre, normal, width, height, (u_offset, v0, u_offset + bays / 4, v1))


def building_mesh(spec, rng):
    """`spec`: size (w, h, d), colour, style, side (+1: stands at z > 0, its front faces -z), shop
    (the front's ground floor is a shop front), sign (a word of the atlas, or None), door (the
    door's x from the building's centre, or None), awning (two colours, or None), roof ("plant",
    "chimneys" or "skylights")."""
    w, h, d = spec["size"]
    side = spec["side"]
    style = spec["style"]
    mesh = MeshBuilder()
    walls = mesh.piece(spec["colour"])
    shop = mesh.piece(spec.get("shop_colour", "#f0ece4"))
    trim = mesh.piece(darker(spec["colour"], 0.8))
    body = h - PARAPET
    storeys = max(1, round(body / STOREY))
    row = body / storeys
    faces = [((0, 0, -side * d / 2), (0, 0, -side), w, True), ((0, 0, side * d / 2), (0, 0, side), w, False),
             ((w / 2, 0, 0), (1, 0, 0), d, False), ((-w / 2, 0, 0), (-1, 0, 0), d, False)]
    for (fx, _, fz), normal, width, front in faces:
        u_offset = rng.choice([0, 0.25, 0.5, 0.75])
        for s in range(storeys):
            centre = (fx, row * (s + 0.5), fz)
            if s == 0 and front and spec["shop"]:
                facade_row(shop, centre, normal, width, row, "shopfront", u_offset)
            else:
                facade_row(walls, centre, normal, width, row, style, u_offset)
        trim.wall((fx, body + PARAPET / 2, fz), normal, width, PARAPET)
    # The cornice runs round the top of the walls; the roof is gravel.
    trim.box((0, body + 0.15, 0), (w + 0.5, 0.3, d + 0.5))
    gravel = atlas.cell_uv("gravel")
    mesh.piece("#8a8580").wall((0, h, 0), (0, 1, 0), w, d, (gravel[0], gravel[1], gravel[2], gravel[3]))
    roof_plant(mesh, spec, rng)
    front_z = -side * (d / 2 + 0.04)
    out = (0, 0, -side)
    if spec["shop"] and spec.get("sign"):
        band = row * (1 - 18 / 128)
        sign_width = min(w * 0.55, 4.5)
        mesh.piece("#ffffff").wall((rng.uniform(-0.15, 0.15) * w if spec.get("door") is None else spec["door"],
                                    band, front_z), out, sign_width, sign_width / 6.1,
                                   atlas.sign_uv(spec["sign"], spec.get("sign_scheme", 0)))
    if spec.get("door") is not None:
        x = spec["door"]
        mesh.piece("#ffffff").wall((x, 1.2, front_z - side * 0.01), out, 1.4, 2.4, atlas.cell_uv("door"))
        mesh.piece(darker(spec["colour"], 0.55)).box((x, 2.55, -side * (d / 2 + 0.45)), (2.2, 0.12, 0.9))
    if spec.get("roller"):
        roller = atlas.cell_uv("roller")
        for x in spec["roller"]:
            mesh.piece("#c8c4bc").wall((x, 2.2, front_z), out, 3.6, 4.4, roller)
    if spec.get("awning"):
        awning(mesh, spec, row, side, w, d)
    return mesh.mesh(lambda p: (p[0] / w, p[1] / h - 0.5, p[2] / d))


def awning(mesh, spec, row, side, w, d):
    """A striped awning over the shop front, sloping down and out from the wall."""
    colours = [mesh.piece(c) for c in spec["awning"]]
    top, drop, reach = row * 0.8, 0.6, 1.4
    z_wall, z_out = -side * d / 2, -side * (d / 2 + reach)
    stripes = max(2, round((w - 1) / 0.5))
    x0, stripe = -(w - 1) / 2, (w - 1) / stripes
    for k in range(stripes):
        a, b = x0 + k * stripe, x0 + (k + 1) * stripe
        if side < 0:  # seen from the street looking at -z, +x is on the left
            a, b = b, a
        colours[k % 2].quad([(a, top, z_wall), (b, top, z_wall), (b, top - drop, z_out), (a, top - drop, z_out)])
        # the underside, so the awning does not vanish seen from below
        colours[k % 2].quad([(b, top, z_wall), (a, top, z_wall), (a, top - drop, z_out), (b, top - drop, z_out)])
    valance = colours[0]
    valance.wall(((0, top - drop - 0.15, z_out)), (0, 0, -side), w - 1, 0.3)


def roof_plant(mesh, spec, rng):
    w, h, d = spec["size"]
    kind = spec.get("roof", "plant")
    if kind == "plant":
        grey = mesh.piece("#9ea3a6")
        for _ in range(rng.randint(1, 3)):
            sx, sz = rng.uniform(1.5, 3.5), rng.uniform(1.2, 2.5)
            grey.box((rng.uniform(-w / 2 + 2, w / 2 - 2), h + 0.6, rng.uniform(-d / 2 + 2, d / 2 - 2)), (sx, 1.2, sz))
        if h > 20 and rng.random() < 0.6:
            mesh.piece("#55595c").box((rng.uniform(-w / 4, w / 4), h + 2.5, rng.uniform(-d / 4, d / 4)),
                                     (0.15, 5, 0.15))
    elif kind == "chimneys":
        brick = mesh.piece(darker(spec["colour"], 0.7))
        for _ in range(rng.randint(1, 3)):
            brick.box((rng.uniform(-w / 2 + 1, w / 2 - 1), h + 0.7, rng.uniform(-d / 2 + 1, d / 2 - 1)),
                      (0.7, 1.4, 0.7))
    elif kind == "skylights":
        glass = mesh.piece("#5c6b75")
        for k in range(max(1, int(w // 5))):
            glass.box((-w / 2 + 2.5 + k * 5, h + 0.25, 0), (1.6, 0.5, d * 0.6))
