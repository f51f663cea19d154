"""The street's surfaces, the view beyond the stage and the sniper's rooftop, in world metres: the
pavements and kerbs, road markings and crossings, the plaza's paving, the land (or water) round the
stage and the blocks of the city beyond it. None of it is solid: people walk on the ground's
collider and never reach the land beyond."""
from stage_scenery import atlas
from stage_scenery.buildings import BAY, STOREY
from stage_scenery.geometry import MeshBuilder

KERB = 7.0        # |z| of the kerb line: the road lies between
GROUND_HALF = 50


def surfaces(palette, plaza_x, crossings, harbour):
    m = MeshBuilder()
    pave, kerb = m.piece(palette["pavement"]), m.piece(palette["kerb"])
    paint = m.piece("#e8e6df")
    for side in (-1, 1):
        z0, z1 = side * (KERB + 0.2), side * GROUND_HALF
        pave.wall((0, 0.015, (z0 + z1) / 2), (0, 1, 0), 2 * GROUND_HALF, abs(z1 - z0))
        kerb.box((0, 0.05, side * (KERB + 0.1)), (2 * GROUND_HALF, 0.1, 0.2))
    # The plaza closes the road to traffic between its bollards.
    plaza = m.piece(palette["plaza"])
    plaza.wall((plaza_x, 0.014, 0), (0, 1, 0), 20, 2 * KERB)
    border = m.piece(palette["kerb"])
    for x in (plaza_x - 10, plaza_x + 10):
        border.wall((x, 0.02, 0), (0, 1, 0), 0.4, 2 * KERB)
    def on_road(x0, x1):
        return x1 < plaza_x - 10 or x0 > plaza_x + 10
    x = -GROUND_HALF + 1
    while x < GROUND_HALF - 3:
        if on_road(x, x + 3) and all(abs(x + 1.5 - c) > 3 for c in crossings):
            paint.wall((x + 1.5, 0.012, 0), (0, 1, 0), 3, 0.15)
        x += 6
    for side in (-1, 1):
        for x0, x1 in ((-GROUND_HALF, plaza_x - 10), (plaza_x + 10, GROUND_HALF)):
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


def block(m, colour, style, x0, x1, z0, z1, height, rng):
    """A plain city block: facade storeys on its four sides and a flat roof."""
    walls = m.piece(colour)
    storeys = max(1, round(height / STOREY))
    row = height / storeys
    v0, v1 = atlas.strip_v(style)
    w, d = x1 - x0, z1 - z0
    for centre, normal, width in (((x0, 0, (z0 + z1) / 2), (-1, 0, 0), d), ((x1, 0, (z0 + z1) / 2), (1, 0, 0), d),
                                  (((x0 + x1) / 2, 0, z0), (0, 0, -1), w), (((x0 + x1) / 2, 0, z1), (0, 0, 1), w)):
        bays = max(1, round(width / BAY[style])) / 4
        u = rng.choice([0, 0.25, 0.5])
        for s in range(storeys):
            walls.wall((centre[0], row * (s + 0.5), centre[2]), normal, width, row, (u, v0, u + bays, v1))
    m.piece("#77736e").wall(((x0 + x1) / 2, height, (z0 + z1) / 2), (0, 1, 0), w, d)


def beyond(palette, setting, rng):
    """The land round the stage and the city's blocks past its edges, softened by the fog."""
    m = MeshBuilder()
    m.piece(palette["land"]).wall((0, -0.03, 0), (0, 1, 0), 900, 900)
    if setting == "Harbor":
        m.piece(palette["water"]).wall((GROUND_HALF + 206, -1.0, 0), (0, 1, 0), 400, 900)
    heights = palette["beyond_storeys"]
    styles = palette["styles"]
    for side in (-1, 1):
        x = -75.0
        while x < 150:
            w = rng.uniform(12, 24)
            z0 = side * rng.uniform(53, 58)
            z1 = z0 + side * rng.uniform(12, 25)
            block(m, rng.choice(palette["walls"]), rng.choice(styles), x, x + w, min(z0, z1), max(z0, z1),
                  STOREY * rng.randint(*heights), rng)
            x += w + rng.uniform(2, 6)
    if setting != "Harbor":
        z = -45.0
        while z < 45:
            w = rng.uniform(10, 20)
            x0 = rng.uniform(56, 64)
            block(m, rng.choice(palette["walls"]), rng.choice(styles), x0, x0 + rng.uniform(12, 20), z, z + w,
                  STOREY * rng.randint(heights[0] + 1, heights[1] + 3), rng)
            z += w + rng.uniform(1, 4)
    else:
        # The far shore, low and grey across the water.
        for k in range(10):
            z = -240 + k * 50 + rng.uniform(-10, 10)
            block(m, "#8c9396", "warehouse", 330, 360, z, z + rng.uniform(25, 40), rng.uniform(6, 14), rng)
    return m.mesh(cast_shadows=False)
