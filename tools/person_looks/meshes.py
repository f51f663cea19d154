"""The 13 body meshes, and how each is dressed. A mesh fixes shapes and which swatch each piece
takes; the palette gives the colours, so one mesh serves kinds that dress alike (and a swatch that
a kind leaves to skin, or to the colour beside it, hides what it would show). Each builder makes its
mesh at a level of detail (body.py): in full, coarse for people seen small, or distant for people
seen a few dozen pixels tall."""

from person_rig import SPINE, LEFT_ARM, LEFT_FORE_ARM, LEFT_LOWER_LEG, LEFT_UPPER_LEG

from . import wear
from .body import (ACCENT, BOTTOMS, COARSE, DETAIL, DISTANT, ELBOW_Y, FULL, KNEE_Y, SHOES, SHOULDER_X, SHOULDER_Y,
                   SKIN, TOP, WRIST_Y, Body, ring_at, surface_z)
from .geometry import Ring, decal, ellipsoid, lathe


def banded_woman(detail=FULL):
    """A slim woman with long hair, dressed in bands: a bikini when the middle bands (accent,
    detail) and the shoes are skin, a short tight dress and high boots when they are the dress's
    colour and the boots'."""
    body = Body("slim woman in bands", "slim_woman", detail)
    body.head(woman=True)
    wear.long_hair(body)
    body.torso(SKIN, y_low=1.44)
    body.torso(TOP, y_low=1.26, y_high=1.44)
    body.torso(ACCENT, y_high=1.26)
    body.pelvis(BOTTOMS)
    thigh = body.thigh_rings()
    body.limb(LEFT_UPPER_LEG, thigh, DETAIL, y_low=0.8)
    body.limb(LEFT_UPPER_LEG, thigh, SKIN, y_high=0.8)
    body.limb(LEFT_LOWER_LEG, body.shin_rings(calf=True), SHOES)
    body.shoes(SHOES, length=0.23, width=0.08, height=0.06)
    body.arms(SKIN, SKIN)
    return body


def suit(detail=FULL):
    body = Body("man in a suit and tie", "man", detail)
    body.head()
    wear.short_hair(body, hairline=0.84, nape=0.32)
    body.torso(TOP, grow=0.008)
    wear.shirt_front(body, grow=0.008)
    wear.tie(body, grow=0.008, bottom=1.3)
    wear.pelvis_band(body, 0.86, 1.08, TOP, 0.014)
    body.pelvis(BOTTOMS, up_to=0.88)
    body.arms(TOP, TOP, grow=0.006)
    body.legs(BOTTOMS, BOTTOMS, grow=0.004)
    body.shoes()
    return body


def white_coat(detail=FULL):
    body = Body("doctor in a white coat", "slim_man", detail)
    body.head()
    wear.short_hair(body, hairline=0.82)
    wear.glasses(body)
    body.torso(TOP, grow=0.012)
    wear.shirt_front(body, grow=0.012, bottom=1.28)
    wear.tie(body, grow=0.012, bottom=1.26)
    for x0, x1 in ((0.05, 0.062), (-0.062, -0.05)) if not body.distant else ():  # the stethoscope round the neck
        wear.panel(body, x0, x1, 1.3, 1.52, -1, grow=0.016)
    wear.pelvis_band(body, 0.86, 1.08, TOP, 0.03)
    wear.covered_hips(body, up_to=0.88)
    wear.coat_tails(body, KNEE_Y + 0.06, TOP, flare=0.04, grow=0.035)
    body.arms(TOP, TOP, grow=0.01)
    body.legs(BOTTOMS, BOTTOMS)
    body.shoes()
    return body


def firefighter(detail=FULL):
    body = Body("firefighter", "heavy_man", detail)
    body.head(covered_above=wear.FIRE_HELMET_EDGE + 0.06)
    wear.fire_helmet(body)
    body.torso(TOP, grow=0.02)
    for y in (1.18, 1.38):
        wear.torso_band(body, y, y + 0.045, ACCENT, 0.026)
    air_tank(body)
    wear.pelvis_band(body, 0.84, 1.08, TOP, 0.035)
    wear.coat_tails(body, 0.7, TOP, flare=0.02, grow=0.04)
    wear.covered_hips(body, up_to=0.86)
    body.arms(TOP, TOP, hands=-1, grow=0.014)
    body.hands(-1, wear.BLACK)
    wear.limb_band(body, LEFT_ARM, body.upper_arm_rings(0.014), 1.3, 1.34, ACCENT)
    body.legs(BOTTOMS, BOTTOMS, grow=0.012, boot_top=0.26, boot_grow=0.012)
    wear.limb_band(body, LEFT_LOWER_LEG, body.shin_rings(0.012), 0.3, 0.34, ACCENT)
    return body


def air_tank(body):
    back = surface_z(body.torso_rings(0.02), 0.0, 1.3, body.body_around, front=False)
    tank = lathe(SPINE, [Ring(1.1, 0), Ring(1.13, 0.06), Ring(1.45, 0.06), Ring(1.49, 0)], DETAIL, body.limb_around)
    body.add(tank.transformed(lambda v: (v[0], v[1], v[2] + back - 0.055)))


def ragged_layers(detail=FULL):
    """A heavy man in a long ragged coat, a knitted cap and a beard: a hobo in dull colours, a
    robber when all of it is black (the beard then reads as a mask)."""
    body = Body("man in ragged layers", "heavy_man", detail)
    body.head(covered_above=wear.BEANIE_EDGE + 0.06)
    wear.short_hair(body, nape=0.2, under_hat=wear.BEANIE_EDGE)
    wear.beard(body)
    wear.beanie(body)
    body.torso(TOP, grow=0.022)
    scarf(body)
    wear.panel(body, 0.03, 0.11, 1.18, 1.26, DETAIL, grow=0.022)
    wear.panel(body, -0.12, -0.04, 1.05, 1.12, DETAIL, grow=0.022, back=True)
    wear.pelvis_band(body, 0.88, 1.08, TOP, 0.04)
    wear.coat_tails(body, KNEE_Y + 0.02, TOP, flare=0.05, grow=0.045, jag=0.05)
    wear.covered_hips(body, up_to=0.9)
    body.arms(TOP, TOP, grow=0.018)
    body.legs(BOTTOMS, BOTTOMS, grow=0.01, scale=1.12)
    body.shoes(length=0.27, width=0.11, height=0.08)
    return body


def scarf(body):
    neck = ring_at(body.torso_rings(0.03), 1.5)
    body.add(lathe(SPINE, wear.collar([Ring(1.47, neck.rx + 0.01, neck.rz + 0.01, z=neck.z),
                                       Ring(1.55, 0.075, 0.07, z=0.005), Ring(1.585, 0.06, 0.058, z=0.005)], body),
                   ACCENT, body.body_around))
    wear.panel(body, 0.02, 0.08, 1.2, 1.5, ACCENT, grow=0.03)


def apron_dress(detail=FULL):
    """A woman in a blouse and a flared skirt under an apron, her hair in a bun with a band: a
    waitress in a uniform, a white apron and band, or a housewife in her own colours."""
    body = Body("woman in an apron", "woman", detail)
    body.head(woman=True)
    wear.bun(body)
    wear.headband(body)
    body.torso(TOP, grow=0.004)
    wear.panel(body, -0.055, 0.055, 1.06, 1.4, ACCENT, grow=0.004)
    wear.covered_hips(body)
    profile = wear.skirt(body, BOTTOMS, hem=0.62)
    wear.apron(body, profile, ACCENT)
    if not body.distant:  # the apron's band, under a pixel high there
        wear.pelvis_band(body, 0.99, 1.03, ACCENT, 0.012)
    body.short_sleeves(TOP)
    body.legs(SKIN, SKIN, calf=True)
    body.shoes(length=0.23, width=0.085, height=0.065)
    return body


def long_coat_and_hat(detail=FULL):
    """A slim man in a long coat with a fur collar and cuffs, a wide hat and dark glasses."""
    body = Body("man in a long coat and a wide hat", "slim_man", detail)
    body.head(covered_above=wear.FEDORA_EDGE + 0.06)
    wear.short_hair(body, under_hat=wear.FEDORA_EDGE)
    wear.moustache(body)
    wear.sunglasses(body)
    wear.fedora(body)
    body.torso(TOP, grow=0.014)
    wear.shirt_front(body, grow=0.014, bottom=1.25)
    for strand in ([(0.0, 1.3), (0.012, 1.3), (0.062, 1.52), (0.05, 1.52)],
                   [(-0.012, 1.3), (0.0, 1.3), (-0.05, 1.52), (-0.062, 1.52)]) if not body.distant else ():  # a chain
        body.torso_decal(strand, color=wear.GOLD, grow=0.014, lift=0.005)
    neck = ring_at(body.torso_rings(0.03), 1.5)
    body.add(lathe(SPINE, wear.collar([Ring(1.43, neck.rx + 0.02, neck.rz + 0.02, z=neck.z), Ring(1.56, 0.085, 0.08),
                                       Ring(1.6, 0.07, 0.066)], body), ACCENT, body.body_around))
    wear.panel(body, 0.07, 0.1, 1.05, 1.46, ACCENT, grow=0.014)
    wear.panel(body, -0.1, -0.07, 1.05, 1.46, ACCENT, grow=0.014)
    wear.pelvis_band(body, 0.86, 1.08, TOP, 0.035)
    wear.coat_tails(body, 0.36, TOP, flare=0.06, grow=0.04)
    wear.covered_hips(body, up_to=0.88)
    body.arms(TOP, TOP, grow=0.012)
    wear.limb_band(body, LEFT_FORE_ARM, body.fore_arm_rings(0.012), WRIST_Y + 0.01, WRIST_Y + 0.07, ACCENT, 0.014)
    body.legs(BOTTOMS, BOTTOMS)
    body.shoes()
    return body


def police_uniform(detail=FULL):
    body = Body("police officer", "man", detail)
    body.head(covered_above=wear.PEAKED_CAP_EDGE + 0.06)
    wear.short_hair(body, under_hat=wear.PEAKED_CAP_EDGE)
    wear.peaked_cap(body)
    body.torso(TOP, grow=0.004)
    wear.badge(body, grow=0.004)
    wear.tie(body, BOTTOMS, grow=0.004, bottom=1.28)
    if body.fine:
        for side in (1, -1):  # shoulder boards
            wear.box(body, SPINE, (side * 0.13, 1.535, 0), (0.09, 0.012, 0.06), TOP, rotation=(0, 0, -side * 12))
        wear.box(body, SPINE, (-0.09, 1.45, 0.1), (0.04, 0.06, 0.03), color=wear.BLACK)  # a radio
    body.pelvis(BOTTOMS)
    wear.belt(body, ACCENT, buckle=DETAIL)
    wear.holster(body)
    body.arms(TOP, TOP, grow=0.004)
    body.legs(BOTTOMS, BOTTOMS)
    body.shoes()
    return body


def cowboy(detail=FULL):
    body = Body("sheriff", "heavy_man", detail)
    body.head(covered_above=wear.COWBOY_HAT_EDGE + 0.06)
    wear.short_hair(body, under_hat=wear.COWBOY_HAT_EDGE)
    wear.moustache(body)
    wear.cowboy_hat(body)
    body.torso(TOP, grow=0.004)
    wear.star(body, grow=0.004, centre=(-0.085, 1.37))
    body.pelvis(BOTTOMS)
    wear.belt(body, ACCENT, y=0.99, buckle=DETAIL, grow=0.01)
    wear.holster(body)
    body.arms(TOP, TOP, grow=0.004)
    body.legs(BOTTOMS, BOTTOMS, boot_top=0.3)
    return body


def punk(detail=FULL):
    body = Body("punk", "slim_man", detail)
    body.head()
    wear.mohawk(body)
    body.torso(TOP, grow=0.01)
    wear.panel(body, -0.06, 0.06, 1.06, 1.5, DETAIL, grow=0.01)
    wear.studs(body, [(-0.11, 1.46), (-0.08, 1.49), (0.08, 1.49), (0.11, 1.46)], 0.01)
    body.pelvis(BOTTOMS)
    wear.belt(body, ACCENT, buckle=None)
    body.arms(TOP, TOP, grow=0.008)
    wear.limb_band(body, LEFT_FORE_ARM, body.fore_arm_rings(0.008), WRIST_Y + 0.02, WRIST_Y + 0.06, ACCENT, 0.012)
    body.legs(BOTTOMS, BOTTOMS, scale=0.92, boot_top=0.24, boot_grow=0.012)
    torn_knees(body)
    return body


def torn_knees(body):
    """Holes torn in the jeans just above the knees."""
    if body.distant:
        return
    x = -0.1
    rings = body.thigh_rings(scale=0.92)
    y = KNEE_Y + 0.07
    front = surface_z(rings, x, y, around=body.limb_around)
    outline = [(x - 0.022, y - 0.025), (x + 0.022, y - 0.028), (x + 0.024, y + 0.025), (x - 0.02, y + 0.028)]
    body.add(decal(LEFT_UPPER_LEG, outline, lambda px, py: front, SKIN, lift=0.002), both_sides=True)


def riot_gear(detail=FULL):
    body = Body("riot police", "heavy_man", detail)
    body.head()
    wear.riot_helmet(body)
    body.torso(TOP, grow=0.006)
    wear.torso_band(body, 1.06, 1.5, ACCENT, 0.035)
    for back in (False, True):  # the word across the chest and the back
        wear.panel(body, -0.1, 0.1, 1.3, 1.37, DETAIL, grow=0.035, back=back)
    around, rings = (6, 3) if body.fine else (4, 2)
    body.add(ellipsoid(LEFT_ARM, (-SHOULDER_X - 0.01, SHOULDER_Y - 0.01, 0), (0.085, 0.075, 0.085), ACCENT, around,
                       rings), both_sides=True)
    body.pelvis(BOTTOMS)
    wear.belt(body, ACCENT, y=0.99, buckle=None, grow=0.016)
    body.arms(TOP, TOP, hands=-1, grow=0.01)
    body.hands(-1, wear.BLACK)
    wear.limb_band(body, LEFT_FORE_ARM, body.fore_arm_rings(0.01), WRIST_Y + 0.03, ELBOW_Y - 0.02, ACCENT, 0.012)
    body.legs(BOTTOMS, BOTTOMS, grow=0.01, boot_top=0.16, boot_grow=0.012)
    wear.limb_band(body, LEFT_LOWER_LEG, body.shin_rings(0.01), 0.16, KNEE_Y - 0.01, ACCENT, 0.016)
    return body


def high_visibility(detail=FULL):
    body = Body("road worker in high-visibility clothes", "heavy_man", detail)
    body.head(covered_above=wear.HARD_HAT_EDGE + 0.06)
    wear.short_hair(body, under_hat=wear.HARD_HAT_EDGE)
    wear.hard_hat(body)
    body.torso(TOP, grow=0.004)
    wear.torso_band(body, 1.05, 1.5, ACCENT, 0.016)
    for y in (1.16, 1.3):
        wear.torso_band(body, y, y + 0.04, DETAIL, 0.021)
    body.pelvis(BOTTOMS)
    wear.belt(body, -1, y=0.99, buckle=None, grow=0.012, color=(0.35, 0.22, 0.12, 1))
    body.arms(TOP, TOP, hands=-1, grow=0.004)
    body.hands(-1, (0.75, 0.62, 0.35, 1))
    body.legs(BOTTOMS, BOTTOMS, grow=0.006, boot_top=0.18, boot_grow=0.01)
    wear.limb_band(body, LEFT_LOWER_LEG, body.shin_rings(0.006), 0.24, 0.28, DETAIL, 0.01)
    return body


def cap_and_shirt(detail=FULL):
    """A man in a cap and a shirt with stripes across (accent) and down (detail) it: plain when they
    take the shirt's colour, checked or striped when not."""
    body = Body("man in a cap and a shirt", "man", detail)
    body.head(covered_above=wear.CAP_EDGE + 0.06)
    wear.short_hair(body, under_hat=wear.CAP_EDGE)
    wear.baseball_cap(body)
    body.torso(TOP, grow=0.004)
    for y in (1.14, 1.32):
        wear.torso_band(body, y, y + 0.045, ACCENT, 0.008)
    for x in (-0.08, 0.0, 0.08):
        wear.panel(body, x - 0.015, x + 0.015, 1.02, 1.5, DETAIL, grow=0.01)
    body.pelvis(BOTTOMS)
    wear.belt(body, -1, buckle=None, color=(0.3, 0.2, 0.12, 1))
    body.arms(TOP, TOP, grow=0.004, sleeve_end=1.08)
    body.legs(BOTTOMS, BOTTOMS, grow=0.004)
    body.shoes(length=0.26, width=0.1, height=0.08)
    return body


# The sizes on screen below which the game draws a body's coarse version, and the coarse version's
# distant one: the diagonal of the box a person covers, in pixels (about 1.05 times the height of
# a person standing).
COARSE_BELOW_PIXELS = 64
DISTANT_BELOW_PIXELS = 36

# The levels of detail from the nearest: a name, how finely each is made, the folder its meshes go
# in, and the size below which the next level is drawn instead (none for the last).
LEVELS = [("Full", FULL, "Meshes/People", COARSE_BELOW_PIXELS),
          ("Coarse", COARSE, "Meshes/People/Coarse", DISTANT_BELOW_PIXELS),
          ("Distant", DISTANT, "Meshes/People/Distant", None)]

# Mesh_00 ... Mesh_12, in order.
MESHES = [banded_woman, suit, white_coat, firefighter, ragged_layers, apron_dress, long_coat_and_hat, police_uniform,
          cowboy, punk, riot_gear, high_visibility, cap_and_shirt]
