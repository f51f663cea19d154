"""Street furniture and the harbour's gear: one mesh file for each kind (and colourway), made in
metres standing on the origin, with the box collider that keeps people out of it."""
from stage_scenery import atlas
from stage_scenery.buildings import shade
from stage_scenery.geometry import MeshBuilder

CAR_COLOURS = ["#2c3e50", "#b03a2e", "#d0d3d4", "#1f618d", "#7d6608", "#17202a"]
CONTAINER_COLOURS = ["#a93226", "#1f618d", "#b9770e", "#1e8449", "#6c3483"]
STALL_COLOURS = [("#c0392b", "#f4efe6"), ("#1e8449", "#f4efe6"), ("#2471a3", "#f7dc6f")]


# How high the colliders of posts, poles and trunks reach: above people's heads, so that they keep
# people off without stopping shots aimed past them at a lamp's arm or a tree's crown.
POST_COLLIDER_HEIGHT = 2.2


def post_collider(width):
    return ((width, POST_COLLIDER_HEIGHT, width), (0, POST_COLLIDER_HEIGHT / 2, 0))


def car(colour):
    m = MeshBuilder()
    body, glass, dark = m.piece(colour), m.piece("#1b2631"), m.piece("#111111")
    body.box((0, 0.62, 0), (4.2, 0.62, 1.78))
    body.box((0, 0.35, 0), (4.0, 0.12, 1.7))
    # the cabin: glass between pillars, narrower than the body, and the roof
    glass.box((-0.15, 1.18, 0), (2.2, 0.5, 1.6))
    body.box((-0.15, 1.46, 0), (2.0, 0.07, 1.5))
    for x in (-1.22, 0.92):
        body.box((x, 1.18, 0), (0.12, 0.5, 1.62))
    for x in (-1.35, 1.35):
        for z in (-0.78, 0.78):
            dark.box((x, 0.34, z), (0.66, 0.66, 0.26), bottom=True)
    m.piece("#f7f3d6").box((2.11, 0.72, 0), (0.04, 0.14, 1.5))
    m.piece("#922b21").box((-2.11, 0.72, 0), (0.04, 0.14, 1.5))
    dark.box((2.12, 0.42, 0), (0.06, 0.16, 1.76))
    dark.box((-2.12, 0.42, 0), (0.06, 0.16, 1.76))
    return m, ((4.2, 1.5, 1.8), (0, 0.75, 0))


def lamp():
    m = MeshBuilder()
    iron = m.piece("#2e3336")
    iron.cylinder((0, 0, 0), 0.16, 0.5, sides=6)
    iron.cylinder((0, 0.5, 0), 0.07, 5.2, sides=6)
    iron.box((0, 5.6, -0.6), (0.08, 0.08, 1.3))
    iron.box((0, 5.52, -1.2), (0.35, 0.16, 0.55))
    m.piece("#fdf2c8").box((0, 5.43, -1.2), (0.28, 0.03, 0.45), bottom=True)
    return m, post_collider(0.32)


def tree(rng_value):
    """A trunk under a crown of three balls. The post looks down on every tree from -x (they are
    never turned), so the crown is drawn first, the ball nearest the post first, and the trunk after
    it: the depth test then rejects what lies behind, rather than drawing it to be covered."""
    m = MeshBuilder()
    leaves = m.piece("#4e7d3a" if rng_value < 0.5 else "#5f8f3e")
    leaves.ball((-0.5, 4.5, -0.3), 1.0)
    leaves.ball((0, 3.9, 0), 1.5)
    leaves.ball((0.6, 3.4, 0.3), 1.0)
    m.piece("#5b4634", 1).cylinder((0, 0, 0), 0.16, 3.0, sides=6, top_radius=0.1)
    m.piece("#3d3a35", 1).box((0, 0.02, 0), (1.2, 0.04, 1.2))
    return m, post_collider(0.4)


def bench():
    m = MeshBuilder()
    wood, iron = m.piece("#8b5a2b"), m.piece("#2e3336")
    for k in range(3):
        wood.box((0, 0.45, -0.2 + k * 0.17), (1.9, 0.05, 0.13))
    wood.box((0, 0.75, 0.27), (1.9, 0.25, 0.05))
    for x in (-0.8, 0.8):
        iron.box((x, 0.22, 0), (0.06, 0.44, 0.5))
        iron.box((x, 0.62, 0.27), (0.06, 0.4, 0.06))
    return m, ((2.0, 0.9, 0.65), (0, 0.45, 0))


def bin_():
    m = MeshBuilder()
    m.piece("#2f5d50").cylinder((0, 0, 0), 0.28, 0.85, sides=8)
    m.piece("#1c2b27").cylinder((0, 0.85, 0), 0.3, 0.08, sides=8)
    return m, ((0.6, 0.95, 0.6), (0, 0.47, 0))


def hydrant():
    m = MeshBuilder()
    red = m.piece("#b22222")
    red.cylinder((0, 0, 0), 0.16, 0.1, sides=8)
    red.cylinder((0, 0.1, 0), 0.11, 0.5, sides=8)
    red.ball((0, 0.62, 0), 0.12, rings=3, sides=6)
    red.box((0, 0.42, 0), (0.36, 0.09, 0.09))
    return m, ((0.36, 0.75, 0.36), (0, 0.37, 0))


def signpost(colour):
    m = MeshBuilder()
    m.piece("#7f8c8d").cylinder((0, 0, 0), 0.04, 2.8, sides=6)
    m.piece(colour).box((0, 2.55, 0), (0.05, 0.6, 0.6))
    m.piece("#ecf0f1").box((0.03, 2.55, 0), (0.01, 0.12, 0.45))
    return m, post_collider(0.2)


def traffic_light():
    m = MeshBuilder()
    dark = m.piece("#23272a")
    dark.cylinder((0, 0, 0), 0.07, 3.2, sides=6)
    dark.box((0, 3.4, 0), (0.3, 0.9, 0.3))
    for k, colour in enumerate(("#c0392b", "#d4ac0d", "#27ae60")):
        m.piece(colour).box((0.16, 3.68 - k * 0.28, 0), (0.03, 0.2, 0.2))
    return m, post_collider(0.3)


def kiosk():
    m = MeshBuilder()
    m.piece("#2e4053").box((0, 1.2, 0), (2.4, 2.4, 2.0))
    m.piece("#1e8449").box((0, 2.55, 0), (2.9, 0.3, 2.5))
    m.piece("#d5d8dc").box((0, 1.3, -1.02), (1.8, 0.9, 0.04))
    m.piece("#f4d03f").box((0, 2.25, -1.03), (2.2, 0.25, 0.04))
    return m, ((2.5, 2.7, 2.1), (0, 1.35, 0))


def planter():
    m = MeshBuilder()
    m.piece("#8e8a83").box((0, 0.35, 0), (1.5, 0.7, 1.5))
    green = m.piece("#3f7a35")
    green.ball((0.2, 0.85, 0.1), 0.55)
    green.ball((-0.3, 0.8, -0.2), 0.45)
    return m, ((1.5, 1.4, 1.5), (0, 0.7, 0))


def stall(colours):
    """A market stall: a trestle table of goods under a striped canopy on four posts."""
    m = MeshBuilder()
    wood, post = m.piece("#8b5a2b"), m.piece("#5b4634")
    wood.box((0, 0.85, 0), (2.6, 0.08, 1.3))
    wood.box((0, 0.45, 0), (2.5, 0.75, 1.2))
    for x in (-1.25, 1.25):
        for z in (-0.6, 0.6):
            post.box((x, 1.2, z), (0.07, 2.4, 0.07))
    for k in range(6):
        m.piece(colours[k % 2]).box((-1.25 + 2.5 * (k + 0.5) / 6, 2.42, 0), (2.5 / 6, 0.05, 1.6))
    for k in range(8):
        m.piece(["#c0392b", "#e67e22", "#f1c40f", "#27ae60"][k % 4]).box((-1.1 + k * 0.31, 0.95, -0.2),
                                                                       (0.25, 0.12, 0.7))
    return m, ((2.7, 2.5, 1.4), (0, 1.25, 0))


def crates():
    m = MeshBuilder()
    wood = m.piece("#9c7a4f")
    wood.box((0, 0.4, 0), (1.2, 0.8, 1.0))
    wood.box((0.1, 1.15, 0.05), (1.0, 0.7, 0.9))
    m.piece("#7d6240").box((1.3, 0.35, 0), (0.9, 0.7, 0.9))
    return m, ((2.45, 1.5, 1.0), (0.52, 0.75, 0))


def container(colour):
    """A shipping container, its doors at one end."""
    m = MeshBuilder()
    m.piece(colour, 1).box((0, 1.3, 0), (6.1, 2.6, 2.44))
    doors = m.piece(shade(colour, 0.75))
    for z in (-0.6, 0.6):
        doors.wall((-3.07, 1.3, z), (-1, 0, 0), 1.15, 2.4)
    return m, ((6.1, 2.6, 2.44), (0, 1.3, 0))


def crane():
    """A portal crane straddling the quay, its boom over the water (+x)."""
    m = MeshBuilder()
    steel, cab = m.piece("#c0392b"), m.piece("#f4f6f7")
    for x in (-4, 4):
        for z in (-3, 3):
            steel.box((x, 9, z), (0.7, 18, 0.7))
    for z in (-3, 3):
        steel.box((0, 18.4, z), (9, 0.8, 0.8))
    for x in (-4, 4):
        steel.box((x, 18.4, 0), (0.8, 0.8, 6.8))
        steel.box((x, 4, 0), (0.5, 0.5, 6.8))
    steel.box((8, 21, 0), (34, 1.2, 1.6))
    steel.box((-6, 24, 0), (0.8, 6, 0.8))
    cab.box((2, 19.8, 0), (3.2, 2.2, 2.6))
    m.piece("#5d6d7e").box((-10, 20.3, 0), (4, 2.4, 3))
    return m, ((9, 18, 7), (0, 9, 0))


def hotdog_cart(size):
    """The hot-dog stand: a steel cart with its counter to the street (-z), a striped awning on
    poles and a sign on top."""
    w, h, d = size
    m = MeshBuilder()
    m.piece("#d35400").box((0, 0.6, 0), (w, 0.8, d))
    m.piece("#bdc3c7").box((0, 1.03, 0), (w + 0.1, 0.06, d + 0.1))
    m.piece("#f4d03f").box((0, 0.6, -d / 2 - 0.01), (w * 0.8, 0.25, 0.02))
    m.piece("#e74c3c").box((-0.3, 1.12, -0.1), (0.5, 0.12, 0.3))
    dark = m.piece("#1c1c1c")
    for x in (-w / 2 + 0.3, w / 2 - 0.3):
        dark.box((x, 0.2, 0), (0.4, 0.4, d + 0.12), bottom=True)
    pole = m.piece("#7f8c8d")
    for x in (-w / 2 + 0.05, w / 2 - 0.05):
        pole.box((x, 1.6, d / 2 - 0.05), (0.05, 1.1, 0.05))
    for k in range(6):
        m.piece(("#c0392b", "#fdfefe")[k % 2]).box((-w / 2 - 0.15 + (w + 0.3) * (k + 0.5) / 6, 2.18, 0),
                                                   ((w + 0.3) / 6, 0.06, d + 0.6))
    m.piece("#ffffff").wall((0, 2.45, -0.01), (0, 0, -1), 1.6, 1.6 / 6.1, atlas.sign_uv("HOT DOGS", 0))
    m.piece("#ffffff").wall((0, 2.45, 0.01), (0, 0, 1), 1.6, 1.6 / 6.1, atlas.sign_uv("HOT DOGS", 0))
    # and one across each end, to be read down the street
    for end in (-1, 1):
        m.piece("#ffffff").wall((end * (w / 2 + 0.16), 2.45, 0), (end, 0, 0), 1.0, 1.0 / 6.1,
                                atlas.sign_uv("HOT DOGS", 1))
    return m, (size, (0, h / 2, 0))


def shooter():
    """The shooter kneeling at the parapet with the rifle at the shoulder, eyes at the origin and
    facing +z. All of it stays behind and below the eyes, out of the rifle camera's view."""
    m = MeshBuilder()
    cloth, skin, dark = m.piece("#3b4a3f"), m.piece("#c89f7c"), m.piece("#1e1e1e")
    cloth.box((0, -0.5, -0.42), (0.42, 0.6, 0.28), bottom=True)    # torso
    skin.box((0, -0.08, -0.4), (0.2, 0.24, 0.22), bottom=True)     # head
    dark.box((0, 0.06, -0.4), (0.22, 0.06, 0.24))                  # cap
    cloth.box((-0.14, -0.9, -0.3), (0.16, 0.16, 0.5), bottom=True)  # thigh, knee forward
    cloth.box((0.14, -0.95, -0.55), (0.16, 0.5, 0.16), bottom=True)
    cloth.box((-0.14, -1.12, -0.55), (0.15, 0.12, 0.5), bottom=True)  # shin on the roof
    cloth.box((0.2, -0.42, -0.25), (0.11, 0.11, 0.4), bottom=True)  # arms to the rifle
    cloth.box((-0.18, -0.45, -0.2), (0.11, 0.11, 0.4), bottom=True)
    dark.box((0.05, -0.38, -0.3), (0.07, 0.1, 0.8), bottom=True)    # the rifle
    return m


def kinds():
    """Every prop mesh by file name with its collider (size, centre)."""
    made = {f"Car_{i}": car(c) for i, c in enumerate(CAR_COLOURS)}
    made.update({f"Container_{i}": container(c) for i, c in enumerate(CONTAINER_COLOURS)})
    made.update({f"Stall_{i}": stall(c) for i, c in enumerate(STALL_COLOURS)})
    made.update({"Lamp": lamp(), "Tree_0": tree(0.2), "Tree_1": tree(0.8), "Bench": bench(), "Bin": bin_(),
                 "Hydrant": hydrant(), "Sign_0": signpost("#1f618d"), "Sign_1": signpost("#b03a2e"),
                 "TrafficLight": traffic_light(), "Kiosk": kiosk(), "Planter": planter(), "Crates": crates(),
                 "Crane": crane()})
    return made
