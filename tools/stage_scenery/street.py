"""The street's surfaces, the view beyond the stage and the sniper's rooftop, in world metres: the
pavements and kerbs, road markings and crossings, the plaza's paving, the land (or water) round the
stage and the blocks of the city beyond it. None of it is solid: people walk on the ground's
collider and never reach the land beyond."""
from stage_scenery.buildings import LAP, STOREY
from stage_scenery.geometry import MeshBuilder


KERB = 7.0        # |z| of the kerb line: the road lies between
GROUND_HALF = 50
NEAR_END = -57    # the street's near end, under the sniper's rooftop


def surfaces(palette, plaza_x, crossings, harbour, footprints):
    """The road, pavements, kerbs, plaza and markings, side by side (each pixel is drawn once, but for
    the markings), from the sniper's rooftop to the stage's far end. The pavements leave out the
    buildings' `footprints` (x, z, width, depth), which the buildings hide."""
    m = MeshBuilder()
    pave, kerb = m.piece(palette["pavement"], 1), m.piece(palette["kerb"], 1)
    paint = m.piece("#e8e6df")
    road = m.piece(palette["ground"], 1)
    for x0, x1 in ((NEAR_END, plaza_x - 10), (plaza_x + 10, GROUND_HALF)):
        road.wall(((x0 + x1) / 2, 0.0, 0), (0, 1, 0), x1 - x0, 2 * KERB)
    for side in (-1, 1):
        z0, z1 = side * (KERB + 0.2), side * GROUND_HALF
        length = GROUND_HALF - NEAR_END
        cx, cz = (GROUND_HALF + NEAR_END) / 2, (z0 + z1) / 2
        pave.wall_around((cx, 0.0, cz), (0, 1, 0), length, abs(z1 - z0),
                         [(x - cx, z - cz, w - 2 * LAP, d - 2 * LAP) for x, z, w, d in footprints if z * side > 0])
        kerb.box(((GROUND_HALF + NEAR_END) / 2, 0.05, side * (KERB + 0.1)), (length, 0.1, 0.2))
    # The plaza closes the road to traffic between its bollards.
    plaza = m.piece(palette["plaza"], 1)
    plaza.wall((plaza_x, 0.0, 0), (0, 1, 0), 20, 2 * KERB)
    border = m.piece(palette["kerb"])
    for x in (plaza_x - 10, plaza_x + 10):
        border.wall((x, 0.02, 0), (0, 1, 0), 0.4, 2 * KERB)
    def on_road(x0, x1):
        return x1 < plaza_x - 10 or x0 > plaza_x + 10
    x = NEAR_END + 1
    while x < GROUND_HALF - 3:
        if on_road(x, x + 3) and all(abs(x + 1.5 - c) > 3 for c in crossings):
            paint.wall((x + 1.5, 0.012, 0), (0, 1, 0), 3, 0.15)
        x += 6
    for side in (-1, 1):
        for x0, x1 in ((NEAR_END, plaza_x - 10), (plaza_x + 10, GROUND_HALF)):
            if x1 > x0:
                paint.wall(((x0 + x1) / 2, 0.012, side * (KERB - 2.2)), (0, 1, 0), x1 - x0, 0.1)
    for c in crossings:
        for k in range(7):
            z = -KERB + 1 + k * 2
            paint.wall((c, 0.013, z), (0, 1, 0), 3.2, 0.55)
    if harbour:
        # The quay runs on past the ground's far end and drops into the water.
        quay = m.piece(palette["pavement"])
        quay.wall((GROUND_HALF + 3, 0.0, 0), (0, 1, 0), 6, 2 * GROUND_HALF)
        m.piece("#6e6a62").wall((GROUND_HALF + 6, -0.6, 0), (1, 0, 0), 2 * GROUND_HALF, 1.2)
        m.piece("#f1c40f").box((GROUND_HALF + 5.8, 0.05, 0), (0.3, 0.1, 2 * GROUND_HALF))
    return m.mesh(cast_shadows=False)


def block(m, colour, x0, x1, z0, z1, height, sight):
    """A plain city block: walls with a band of windows along each storey on the sides that face
    the stage, and a flat roof; only what the stage's cameras can see (faces turned to them, not
    hidden by the stage's buildings)."""
    walls, bands = m.piece(colour, 1), m.piece("#3a434c")
    storeys = max(1, round(height / STOREY))
    row = height / storeys
    w, d = x1 - x0, z1 - z0
    mid_x, mid_z = (x0 + x1) / 2, (z0 + z1) / 2
    faces = [((x0, 0, mid_z), (-1, 0, 0), d), ((x1, 0, mid_z), (1, 0, 0), d), ((mid_x, 0, z0), (0, 0, -1), w),
             ((mid_x, 0, z1), (0, 0, 1), w)]

    def corners(centre, normal, width, low, high):
        right = (-normal[2], 0, normal[0])
        return [(centre[0] + right[0] * a * width / 2, y, centre[2] + right[2] * a * width / 2)
                for a in (-1, 1) for y in (low, high)]

    for (fx, _, fz), normal, width in faces:
        if all((e[0] - fx) * normal[0] + (e[2] - fz) * normal[2] <= 0 for e in sight.eyes):
            continue  # turned away from every camera
        # The wall from the lowest storey in sight up, and the bands of windows in sight.
        seen = [s for s in range(storeys)
                if not sight.hidden(corners((fx, 0, fz), normal, width, s * row, (s + 1) * row))]
        if not seen:
            continue
        low = seen[0] * row
        walls.wall((fx, (low + height) / 2, fz), normal, width, height - low)
        if normal[0] < 0 or normal[2] * mid_z < 0:  # facing the stage
            for s in seen:
                bands.wall((fx + normal[0] * 0.05, row * (s + 0.55), fz + normal[2] * 0.05), normal, width - 1,
                           row * 0.4)
    top = [(x, height, z) for x in (x0, x1) for z in (z0, z1)]
    if any(e[1] > height for e in sight.eyes) and not sight.hidden(top):
        m.piece("#77736e").wall((mid_x, height, mid_z), (0, 1, 0), w, d)


def land(palette, setting):
    """The land round the street's surfaces, out to the fog, in four strips that leave the street
    alone (no pixel is drawn twice); past the harbour's quay, water."""
    m = MeshBuilder()
    ground = m.piece(palette["land"])
    far, edge = 450, GROUND_HALF
    # Land runs to the far edge of the stage and on, or, at the harbour, to the quay's edge.
    end = edge + 6 if setting == "Harbor" else far
    for side in (-1, 1):
        ground.wall(((end - far) / 2, -0.03, side * (edge + far) / 2), (0, 1, 0), end + far, far - edge)
    ground.wall(((NEAR_END - far) / 2, -0.03, 0), (0, 1, 0), far + NEAR_END, 2 * edge)
    if setting == "Harbor":
        m.piece(palette["water"]).wall(((end + far) / 2, -1.0, 0), (0, 1, 0), far - end, 2 * far)
    else:
        ground.wall(((edge + far) / 2, -0.03, 0), (0, 1, 0), far - edge, 2 * edge)
    return m.mesh(cast_shadows=False)


def beyond(palette, setting, rng, sight):
    """The city's blocks past the stage's edges, softened by the fog, as far as the stage's cameras
    can see them past the stage's buildings."""
    m = MeshBuilder()
    heights = palette["beyond_storeys"]
    for side in (-1, 1):
        # Beside the stage only the far part shows above its own rows of buildings.
        x = 10.0
        while x < 150:
            w = rng.uniform(12, 24)
            z0 = side * rng.uniform(53, 58)
            z1 = z0 + side * rng.uniform(12, 25)
            block(m, rng.choice(palette["walls"]), x, x + w, min(z0, z1), max(z0, z1),
                  STOREY * rng.randint(*heights), sight)
            x += w + rng.uniform(2, 6)
    if setting != "Harbor":
        z = -45.0
        while z < 45:
            w = rng.uniform(10, 20)
            x0 = rng.uniform(56, 64)
            block(m, rng.choice(palette["walls"]), x0, x0 + rng.uniform(12, 20), z, z + w,
                  STOREY * rng.randint(heights[0] + 1, heights[1] + 3), sight)
            z += w + rng.uniform(1, 4)
    else:
        # The far shore, low and grey across the water.
        for k in range(10):
            z = -240 + k * 50 + rng.uniform(-10, 10)
            block(m, "#8c9396", 330, 360, z, z + rng.uniform(25, 40), rng.uniform(6, 14), sight)
    return m.mesh(cast_shadows=False)
