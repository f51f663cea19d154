"""Building meshes in plain colours: walls with windows laid over them storey by storey (glass,
frames, sills, shutters or ribbon windows, as the style has them), a shop front with its glass and
sign board on the street side, a parapet, a cornice and a roof with its plant. The signs and the
door people walk into show pictures from the facade atlas and go into a mesh of their own, so that
only their few pixels pay for a texture lookup.

A building's mesh is made in metres and written in the unit box its object scales to its size, so
the object keeps the position and scale its collider and the game read. Only the faces the sniper
sees (the street front and the side towards the post, -x) carry windows; the others are plain. A
window that none of the stage's cameras can see (on a side that the next building hides) is left
out; the walls stay whole, for the shadows they cast."""
from stage_scenery import atlas
from stage_scenery.geometry import MeshBuilder

PARAPET = 0.7
STOREY = 3.2
OUT = 0.03  # how far windows stand proud of their wall, clear of its depth
LAP = 0.01  # how far a hole's edge tucks under what fills it, so no crack shows
DOOR_CANOPY = 2.55  # the height of the canopy over the shop's door
FRAMES, WALLS = 1, 2  # mesh layers: glass and sills first, then doors' frames, then the walls and roof
BAY = {"glass": 3.0, "office": 3.4, "brick": 3.2, "plaster": 3.0, "warehouse": 4.5}
GLASS = ["#27323d", "#2f3b47", "#3a4654", "#48525c", "#6b6a5c", "#8d8570"]  # dark to blinds and lamplight


def shade(colour, k):
    r, g, b = (int(colour[i:i + 2], 16) for i in (1, 3, 5))
    return "#{:02x}{:02x}{:02x}".format(*(max(0, min(255, int(v * k))) for v in (r, g, b)))


def along(face_centre, normal, offset, height, out=OUT):
    """A point on a face: `offset` along it (to the right seen from outside), at `height`, `out` proud."""
    nx, _, nz = normal
    right = (-nz, 0, nx)  # seen from outside, looking back along -normal
    return (face_centre[0] + right[0] * offset + nx * out, height, face_centre[2] + right[2] * offset + nz * out)


def windows(mesh, style, colour, face, normal, width, storeys, row, start, rng, seen):
    """The windows of one face from storey `start` up, those of them that `seen(centre, normal,
    width, height)` (a rectangle on the face) says a camera can see. The random choices are made for
    every window all the same, so the rest of the stage looks as it would with all of them."""
    bays = max(1, round(width / BAY[style]))
    bay = width / bays
    sill = mesh.piece(shade(colour, 0.75))
    for s in range(start, storeys):
        base = s * row
        if style == "glass":
            for k in range(bays):
                x = -width / 2 + (k + 0.5) * bay
                glass = rng.choice(GLASS[:4])
                at, w, h = along(face, normal, x, base + row * 0.58), bay - 0.12, row * 0.78
                if seen(at, normal, w, h):
                    mesh.piece(glass).wall(at, normal, w, h)
            continue
        if style == "warehouse":
            at, w, h = along(face, normal, 0, base + row * 0.78), width - 1.2, 0.55
            if seen(at, normal, w, h):
                mesh.piece(GLASS[1]).wall(at, normal, w, h)
            continue
        for k in range(bays):
            x = -width / 2 + (k + 0.5) * bay
            pair = style == "office"
            for dx in ((-0.22, 0.22) if pair else (0,)):
                w = bay * (0.34 if pair else 0.42)
                h = row * 0.55
                centre = base + row * 0.52
                glass = rng.choice(GLASS)
                # The window with its sill below and shutters beside it.
                shown = seen(along(face, normal, x + dx * bay, centre - 0.1), normal, w + 1.4, h + 0.4)
                if shown:
                    mesh.piece(glass).wall(along(face, normal, x + dx * bay, centre), normal, w, h)
                if shown and style in ("brick", "plaster"):
                    sill.wall(along(face, normal, x, centre - h / 2 - 0.1, OUT * 1.5), normal, w + 0.3, 0.12)
                if shown and style == "plaster" and (k + s) % 2 == 0:
                    for side in (-1, 1):
                        mesh.piece("#4a6b55").wall(along(face, normal, x + side * (w / 2 + 0.25), centre), normal,
                                                  0.42, h)
        if style == "office" and seen(along(face, normal, 0, base + 0.05), normal, width, 0.1):
            sill.wall(along(face, normal, 0, base + 0.05, OUT * 0.5), normal, width, 0.1)


def shop_front(mesh, colour, face, normal, width, row, rng):
    """The ground floor of the street front: glass between piers, a sign board over it."""
    bays = max(1, round(width / 3.2))
    bay = width / bays
    board = mesh.piece(shade(colour, 0.45))
    board.wall(along(face, normal, 0, row * 0.86), normal, width - 0.3, row * 0.2)
    for k in range(bays):
        x = -width / 2 + (k + 0.5) * bay
        mesh.piece(rng.choice(["#4d5a62", "#56636b", "#6a6458"])).wall(along(face, normal, x, row * 0.44), normal,
                                                                       bay - 0.45, row * 0.58)


def building_mesh(spec, rng, signs, sight=None):
    """`spec`: centre (x, z), size (w, h, d), colour, style, side (+1: stands at z > 0, its front
    faces -z), shop (the front's ground floor is a shop front), sign (a word of the atlas, or None),
    door (the door's x from the building's centre, or None), awning (two colours, or None), roof
    ("plant", "chimneys", "skylights" or "none"), roller (x of roller doors). The sign and the door go
    into `signs`, in world metres. With `sight`, the windows no camera can see are left out."""
    w, h, d = spec["size"]
    side = spec["side"]
    style = spec["style"]
    colour = spec["colour"]
    mesh = MeshBuilder()
    walls, trim = mesh.piece(colour, WALLS), mesh.piece(shade(colour, 0.8), WALLS)
    body = h - PARAPET
    storeys = max(1, round(body / STOREY))
    row = body / storeys
    front = ((0, 0, -side * d / 2), (0, 0, -side), w)
    towards_post = ((-w / 2, 0, 0), (-1, 0, 0), d)
    plain = [((0, 0, side * d / 2), (0, 0, side), w), ((w / 2, 0, 0), (1, 0, 0), d)]
    for face, normal, width in [front, towards_post] + plain:
        walls.wall((face[0], body / 2, face[2]), normal, width, body)
        trim.wall((face[0], body + PARAPET / 2, face[2]), normal, width, PARAPET)
    shop = spec["shop"]
    if shop:
        shop_front(mesh, colour, front[0], front[1], w, row, rng)
    cx, cz = spec["centre"]

    def seen(centre, normal, width, height):
        if sight is None:
            return True
        right = (-normal[2], 0, normal[0])
        return not sight.hidden([(cx + centre[0] + right[0] * a * width / 2, centre[1] + b * height / 2,
                                  cz + centre[2] + right[2] * a * width / 2) for a in (-1, 1) for b in (-1, 1)])

    windows(mesh, style, colour, *front, storeys, row, 1 if shop or spec.get("roller") else 0, rng, seen)
    windows(mesh, style, colour, *towards_post, storeys, row, 0, rng, seen)
    # The cornice runs round the top of the walls; the roof is gravel, drawn after the plant on it.
    trim.box((0, body + 0.15, 0), (w + 0.5, 0.3, d + 0.5))
    mesh.piece("#7d7a75", WALLS).wall((0, h, 0), (0, 1, 0), w, d)
    roof_plant(mesh, spec, rng)
    front_z = cz - side * (d / 2 + 0.05)
    out = (0, 0, -side)
    if shop and spec.get("sign"):
        sign_width = min(w * 0.55, 4.5)
        x = spec["door"] if spec.get("door") is not None else rng.uniform(-0.15, 0.15) * w
        # Over the shop's board, or above the awning where one would hide the board from above, or
        # clear above the door's canopy.
        height = sign_width / 6.1
        y = row * 0.97 + 0.45 if spec.get("awning") else row * 0.86
        if spec.get("door") is not None:
            y = max(y, DOOR_CANOPY + 0.1 + height / 2)
        signs.piece("#ffffff").wall((cx + x, y, front_z), out, sign_width, height,
                                    atlas.sign_uv(spec["sign"], spec.get("sign_scheme", 0)))
    if spec.get("door") is not None:
        x = spec["door"]
        signs.piece("#ffffff").wall((cx + x, 1.2, front_z - side * 0.01), out, 1.4, 2.4, atlas.cell_uv("door"))
        mesh.piece(shade(colour, 0.55)).box((x, DOOR_CANOPY, -side * (d / 2 + 0.45)), (2.2, 0.12, 0.9))
    for x in spec.get("roller", []):
        door = mesh.piece("#8e8a82", FRAMES)
        door.wall(along(front[0], front[1], x, 2.2), front[1], 3.6, 4.4)
        for k in range(6):
            mesh.piece("#6f6b64").wall(along(front[0], front[1], x, 0.6 + k * 0.7, OUT * 1.5), front[1], 3.6, 0.06)
    if spec.get("awning"):
        awning(mesh, spec, row, side, w, d)
    return mesh.mesh(lambda p: (p[0] / w, p[1] / h - 0.5, p[2] / d))


def awning(mesh, spec, row, side, w, d):
    """A striped awning over the shop front, sloping down and out from the wall, its valance above
    the heads of people walking under it."""
    colours = [mesh.piece(c) for c in spec["awning"]]
    top, drop, reach = row * 0.97, 0.45, 1.4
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
    colours[0].wall((0, top - drop - 0.12, z_out), (0, 0, -side), w - 1, 0.24)


def roof_plant(mesh, spec, rng):
    """The plant, chimneys or skylights on the roof; one that would stand in another is left out, so
    that no two are drawn over each other."""
    w, h, d = spec["size"]
    kind = spec.get("roof", "plant")
    footprints = []

    def stand(piece, x, z, size):
        if any(abs(x - fx) < (size[0] + fw) / 2 and abs(z - fz) < (size[2] + fd) / 2 for fx, fz, fw, fd in footprints):
            return
        piece.box((x, h + size[1] / 2, z), size)
        footprints.append((x, z, size[0], size[2]))

    if kind == "plant":
        grey = mesh.piece("#9ea3a6")
        for _ in range(rng.randint(1, 3)):
            sx, sz = rng.uniform(1.5, 3.5), rng.uniform(1.2, 2.5)
            stand(grey, rng.uniform(-w / 2 + 2, w / 2 - 2), rng.uniform(-d / 2 + 2, d / 2 - 2), (sx, 1.2, sz))
        if h > 20 and rng.random() < 0.6:
            stand(mesh.piece("#55595c"), rng.uniform(-w / 4, w / 4), rng.uniform(-d / 4, d / 4), (0.15, 5, 0.15))
    elif kind == "chimneys":
        brick = mesh.piece(shade(spec["colour"], 0.7))
        for _ in range(rng.randint(1, 3)):
            stand(brick, rng.uniform(-w / 2 + 1, w / 2 - 1), rng.uniform(-d / 2 + 1, d / 2 - 1), (0.7, 1.4, 0.7))
    elif kind == "skylights":
        glass = mesh.piece("#5c6b75")
        for k in range(max(1, int(w // 5))):
            stand(glass, -w / 2 + 2.5 + k * 5, 0, (1.6, 0.5, d * 0.6))
