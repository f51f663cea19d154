"""What people wear over the body: hair, beards, hats and helmets, and the things that tell a kind
apart at a distance (stripes, an apron, coat tails) or close up (a tie, a badge, a star). A coarse
body (body.py) wears them on fewer sides, and goes without the smallest (glasses, a moustache,
studs, buckles, hat bands, the ridge of a hard hat); a distant one goes without the small flat
details too (a tie's knot, a badge, a star, dark glasses, a helmet's shield)."""

import math

from person_rig import HIP, SPINE, HEAD, LEFT_UPPER_LEG

from .body import ACCENT, BOTTOMS, DETAIL, HAIR, HEADWEAR, TOP, between, facet_edges, mirror_x, ring_at, surface_z
from .geometry import BoxPiece, Piece, Ring, band, decal, ellipsoid, lathe, patch, prism

BLACK = (0.07, 0.07, 0.08, 1)
SMOKED_VISOR = (0.42, 0.5, 0.58, 1)
SILVER = (0.78, 0.8, 0.84, 1)
GOLD = (0.95, 0.75, 0.25, 1)
DARK_GREY = (0.22, 0.23, 0.25, 1)

FRONT = math.pi / 2
BACK = 3 * math.pi / 2


# Hair ---------------------------------------------------------------------------------------------

def short_hair(body, swatch=HAIR, hairline=0.8, nape=0.3, under_hat=None):
    """Hair over the crown and the back of the head; under a hat (its edge a head height), only
    what shows below it."""
    up_to = None if under_hat is None else body.head_y(under_hat + 0.06)
    return body.head_shell(swatch, 0.007, body.head_y(hairline), body.head_y(nape), up_to=up_to,
                           casts=not body.distant)


def long_hair(body, swatch=HAIR, length=1.36):
    """Hair over the crown and down the back, falling past the shoulders."""
    short_hair(body, swatch, hairline=0.82, nape=0.25)
    at = ring_at(body.head_rings(), body.head_y(0.55))
    rings = [Ring(length, 0.12, 0.12, z=-0.005), Ring(1.5, 0.095, 0.1, z=-0.015),
             Ring(body.head_y(0.6), at.rx + 0.011, at.rz + 0.011, z=at.z)]
    if body.distant:
        del rings[1]  # falling straight from the head
    body.add(lathe(HEAD, rings, swatch, 4 if body.fine else 3, arc=(math.pi + 0.3, 2 * math.pi - 0.3)).two_sided())


def bun(body, swatch=HAIR):
    short_hair(body, swatch, hairline=0.82, nape=0.3)
    around, rings = (6, 3) if body.fine else (4, 2)
    body.add(ellipsoid(HEAD, (0, body.head_y(0.8), -0.1), (0.045, 0.04, 0.04), swatch, around, rings))


def mohawk(body, swatch=HAIR):
    """A crest of hair from the brow to the nape on a shaved head (a distant one wider, or it would
    fall between the pixels)."""
    body.head_shell(swatch, 0.006, body.head_y(0.88), body.head_y(0.35), shift=0.012, top_lift=0.11,
                    x_scale=0.5 if body.distant else 0.3, casts=not body.distant)


def beard(body, swatch=HAIR, top=0.42, grow=0.014):
    """A full beard over the jaw and cheeks; its back lies inside the head."""
    head = body.head_rings()
    shift = 0.02
    rings = [Ring(body.head_y(-0.06), 0, z=head[0].z + shift)]
    for f in (0.05, 0.22, top) if body.fine else (top,) if body.distant else (0.05, top):
        r = ring_at(head, body.head_y(f))
        rings.append(Ring(r.y, r.rx + grow, r.rz + grow - shift, r.x, r.z + shift))
    r = ring_at(head, body.head_y(top + 0.04))
    rings.append(Ring(r.y, r.rx, r.rz - shift, r.x, r.z + shift * 0.5))
    body.add(lathe(HEAD, rings, swatch, body.head_around))


def moustache(body, swatch=HAIR):
    if not body.fine:
        return
    y = body.head_y(0.29)
    outline = mirror_x([(0.0, y), (0.03, y - 0.012), (0.036, y - 0.004), (0.02, y + 0.012), (0.0, y + 0.01)])
    body.face_decal(outline, swatch, lift=0.006)


# Hats ---------------------------------------------------------------------------------------------

def _head_ring(body, fraction, grow):
    return ring_at(body.head_rings(), body.head_y(fraction)).scaled(1, grow)


def _lip(body, fraction, grow):
    """The edge under a hat, from its rim in to the head; a coarse hat has only the rim (what is
    under it shows only from below)."""
    rim = _head_ring(body, fraction, grow)
    return [_head_ring(body, fraction - 0.01, 0.0), rim] if body.fine else [rim]


def _brim(body, y, inner, outer, swatch, curl=0.0, around=None):
    """A thin ring round a crown, seen from above and below; `inner` and `outer` give its radii
    and centres, `around` its sides (as many as the head's unless given). A distant brim that
    stays nearly flat has only its top: the sniper sees people from above."""
    profile = [inner.at(y), Ring(y, outer.rx, outer.rz, outer.x, outer.z, curl)]
    if body.distant and curl < 0.02:
        return body.add(lathe(HEAD, profile[::-1], swatch, around or body.head_around))
    return body.add(lathe(HEAD, profile, swatch, around or body.head_around).two_sided())


def _peak(body, y, length, width, swatch, color=None, tilt=8):
    """A cap's peak standing out in front of the head, tilted down."""
    front = surface_z(body.head_rings(), 0.0, y) + 0.008
    w = width / 2
    outline = [(w, front - 0.05), (w * 0.9, front + length * 0.7), (0.0, front + length),
               (-w * 0.9, front + length * 0.7), (-w, front - 0.05)]
    if body.distant:  # square in front, and without the underside the sniper does not see
        del outline[2]
    drop = math.tan(math.radians(tilt))
    piece = prism(HEAD, outline, y, y + 0.009, swatch, color, bottom=not body.distant)
    return body.add(piece.transformed(lambda v: (v[0], v[1] - max(0.0, v[2] - front) * drop, v[2])))


def _crown(body, edge, grow, rings_above, swatch, creases=()):
    """A hat's crown from a lip at `edge` (a head height) up through `rings_above`."""
    rings = _lip(body, edge, grow) + rings_above
    return body.add(lathe(HEAD, rings, swatch, body.head_around, creases=creases))


CAP_EDGE = 0.66


def baseball_cap(body, swatch=HEADWEAR, peak_swatch=HEADWEAR):
    _crown(body, CAP_EDGE, 0.013, [_head_ring(body, 0.88, 0.013), Ring(body.head_y(1.0) + 0.016, 0)], swatch)
    _peak(body, body.head_y(CAP_EDGE), 0.085, 0.16, peak_swatch)


PEAKED_CAP_EDGE = 0.62


def peaked_cap(body, swatch=HEADWEAR, band_swatch=ACCENT):
    """A police officer's cap: a band round the head, a wide flat crown and a black peak."""
    high = 0.8
    top = body.head_y(1.0) + 0.035
    k = body.build["head"]
    _crown(body, PEAKED_CAP_EDGE, 0.012, [_head_ring(body, high, 0.012)], band_swatch)
    crown = [_head_ring(body, high, 0.011), Ring(top, 0.1 * k, 0.118 * k), Ring(top + 0.002, 0)]
    body.add(lathe(HEAD, crown, swatch, body.head_around, creases=(1,)))
    _peak(body, body.head_y(PEAKED_CAP_EDGE), 0.07, 0.15, -1, BLACK, tilt=18)


BEANIE_EDGE = 0.6


def beanie(body, swatch=HEADWEAR):
    """A knitted cap with its edge turned up (a coarse one without the fold, a distant one coming
    straight to its top)."""
    top = [_head_ring(body, 0.9, 0.016), Ring(body.head_y(1.0) + 0.03, 0)]
    if body.distant:
        del top[0]
    if body.fine:
        _crown(body, BEANIE_EDGE, 0.02, [_head_ring(body, 0.74, 0.02), _head_ring(body, 0.74, 0.016)] + top, swatch,
               creases=(2,))
    else:
        _crown(body, BEANIE_EDGE, 0.02, [_head_ring(body, 0.74, 0.018)] + top, swatch)


def headband(body, swatch=HEADWEAR):
    """A band round the hair (open at its edges, which lie on the hair)."""
    body.add(lathe(HEAD, [_head_ring(body, 0.7, 0.014), _head_ring(body, 0.78, 0.014)], swatch, body.head_around))


def _dome(body, edge, grow, height, swatch):
    """A hard shell over the head from `edge` (a head height) to `height` above the crown."""
    base = _head_ring(body, edge, grow)
    top = body.head_y(1.0) + height
    _crown(body, edge, grow, [Ring(body.head_y(0.9), base.rx * 0.97, base.rz * 0.97, z=base.z),
                              Ring(top, 0, z=base.z)], swatch)
    return base


HARD_HAT_EDGE = 0.64


def hard_hat(body, swatch=HEADWEAR):
    """A builder's hard hat: a tall dome with a ridge over the top and a brim all round."""
    base = _dome(body, HARD_HAT_EDGE, 0.026, 0.055, swatch)
    y = body.head_y(HARD_HAT_EDGE)
    _brim(body, y, base.scaled(1, -0.004), Ring(y, base.rx + 0.028, base.rz + 0.045, z=base.z + 0.02), swatch)
    if not body.fine:
        return
    top = body.head_y(1.0) + 0.055
    box(body, HEAD, (0, top - 0.03, base.z - 0.005), (0.03, 0.04, base.rz * 1.2), swatch)


FIRE_HELMET_EDGE = 0.62


def fire_helmet(body, swatch=HEADWEAR, shield_swatch=DETAIL):
    """A firefighter's helmet: a dome, a brim narrow in front and long behind, a badge in front."""
    base = _dome(body, FIRE_HELMET_EDGE, 0.03, 0.055, swatch)
    y = body.head_y(FIRE_HELMET_EDGE)
    _brim(body, y - 0.006, base.scaled(1, -0.004), Ring(y, base.rx + 0.035, base.rz + 0.075, z=base.z - 0.06), swatch,
          curl=0.012)
    if body.distant:
        return
    cy = body.head_y(0.82)
    front = surface_z([r.scaled(1, 0.03) for r in body.head_rings()], 0, cy)
    shield = [(0.0, cy - 0.04), (0.035, cy - 0.01), (0.03, cy + 0.045), (-0.03, cy + 0.045), (-0.035, cy - 0.01)]
    body.add(decal(HEAD, shield, lambda x, yy: front - abs(x) * 0.3, shield_swatch, lift=0.006))


def riot_helmet(body, swatch=HEADWEAR):
    """A round helmet coming down over the ears and nape, and a smoked visor over the face."""
    body.head_shell(swatch, 0.03, body.head_y(0.86), body.head_y(0.12), shift=0.05, top_lift=0.01)
    head = body.head_rings()
    rings = []
    for f in (0.14, 0.86) if body.distant else (0.14, 0.5, 0.86):
        r = ring_at(head, body.head_y(f))
        rings.append(Ring(r.y, r.rx + 0.034, r.rz + 0.032, r.x, r.z + 0.004))
    body.add(lathe(HEAD, rings, -1, 4, SMOKED_VISOR, arc=(FRONT - 1.05, FRONT + 1.05)))


def _crown_top(body, rings):
    """A dented crown's rings above its lip: the crown's side, its top's edge and the dent; a
    distant one runs straight from the lip to the top's edge."""
    return rings[1:] if body.distant else rings


COWBOY_HAT_EDGE = 0.68


def cowboy_hat(body, swatch=HEADWEAR, band_swatch=ACCENT):
    """A tall dented crown with a band, and a wide brim turned up at the sides."""
    k = body.build["head"]
    y = body.head_y(COWBOY_HAT_EDGE)
    top = body.head_y(1.0) + 0.075
    base = _head_ring(body, COWBOY_HAT_EDGE, 0.014)
    _crown(body, COWBOY_HAT_EDGE, 0.014, _crown_top(body, [Ring(top - 0.02, 0.086 * k, 0.1 * k, z=base.z),
                                                           Ring(top, 0.066 * k, 0.08 * k, z=base.z),
                                                           Ring(top - 0.018, 0, z=base.z)]), swatch, creases=(3,))
    if body.fine:
        body.add(band(HEAD, Ring(y + 0.008, base.rx + 0.003, base.rz + 0.003, z=base.z),
                      Ring(y + 0.035, base.rx * 0.985 + 0.003, base.rz * 0.985 + 0.003, z=base.z), band_swatch,
                      body.head_around))
    _brim(body, y, base.scaled(1, -0.003), Ring(y, 0.2 * k, 0.215 * k, z=base.z), swatch, curl=0.055,
          around=12 if body.fine else 4 if body.distant else 8)


FEDORA_EDGE = 0.68


def fedora(body, swatch=HEADWEAR, band_swatch=DETAIL):
    k = body.build["head"]
    y = body.head_y(FEDORA_EDGE)
    top = body.head_y(1.0) + 0.045
    base = _head_ring(body, FEDORA_EDGE, 0.013)
    _crown(body, FEDORA_EDGE, 0.013, _crown_top(body, [Ring(top - 0.02, 0.084 * k, 0.1 * k, z=base.z),
                                                       Ring(top, 0.06 * k, 0.076 * k, z=base.z),
                                                       Ring(top - 0.012, 0, z=base.z)]), swatch, creases=(3,))
    if body.fine:
        body.add(band(HEAD, Ring(y + 0.006, base.rx + 0.003, base.rz + 0.003, z=base.z),
                      Ring(y + 0.03, base.rx * 0.99 + 0.003, base.rz * 0.99 + 0.003, z=base.z), band_swatch,
                      body.head_around))
    _brim(body, y, base.scaled(1, -0.003), Ring(y, 0.19 * k, 0.21 * k, z=base.z + 0.005), swatch, curl=0.015)


def sunglasses(body):
    if body.distant:
        return
    y = body.head_y(0.53)
    body.face_decal([(-0.058, y - 0.012), (0.058, y - 0.012), (0.06, y + 0.014), (-0.06, y + 0.014)], color=BLACK,
                    lift=0.006)


def glasses(body):
    if not body.fine:
        return
    y = body.head_y(0.53)
    for side in (1, -1):
        cx = 0.03 * side
        body.face_decal([(cx - 0.02, y - 0.011), (cx + 0.02, y - 0.011), (cx + 0.02, y + 0.011), (cx - 0.02, y + 0.011)],
                        color=DARK_GREY, lift=0.006)


# On the torso -------------------------------------------------------------------------------------

def shirt_front(body, swatch=DETAIL, bottom=1.32, grow=0.0):
    """The shirt seen in the V of a jacket or coat."""
    body.torso_decal([(0.0, bottom), (0.07, 1.53), (-0.07, 1.53)], swatch, grow=grow)


def tie(body, swatch=ACCENT, bottom=1.24, grow=0.0):
    # The blade and the knot, each convex; a distant tie is the blade alone.
    body.torso_decal(mirror_x([(0.0, bottom), (0.028, bottom + 0.035), (0.018, 1.5), (0.0, 1.5)]), swatch, grow=grow,
                     lift=0.005)
    if body.distant:
        return
    body.torso_decal(mirror_x([(0.0, 1.497), (0.016, 1.497), (0.018, 1.535), (0.0, 1.54)]), swatch, grow=grow, lift=0.005)


def star(body, swatch=DETAIL, centre=(-0.075, 1.37), size=0.045, grow=0.0):
    """A five-pointed star: a pentagon and a triangle on each of its sides."""
    if body.distant:
        return
    cx, cy = centre

    def at(i, r):
        a = math.pi / 2 + i * math.pi / 5
        return (cx + r * math.cos(a), cy + r * math.sin(a))

    inner = [at(i, size * 0.42) for i in range(1, 10, 2)]
    body.torso_decal(inner, swatch, grow=grow, lift=0.004)
    for k in range(5):
        body.torso_decal([inner[k], inner[k - 1], at(2 * k, size)], swatch, grow=grow, lift=0.004)


def badge(body, swatch=DETAIL, centre=(-0.075, 1.38), grow=0.0):
    if body.distant:
        return
    cx, cy = centre
    body.torso_decal([(cx, cy - 0.03), (cx + 0.024, cy - 0.012), (cx + 0.026, cy + 0.022), (cx, cy + 0.03),
                      (cx - 0.026, cy + 0.022), (cx - 0.024, cy - 0.012)], swatch, grow=grow, lift=0.004)


def panel(body, x0, x1, y0, y1, swatch=-1, grow=0.0, back=False, color=None):
    """A rectangle on the torso from x0 to x1 and y0 to y1 (as seen from behind with `back`),
    bending with the torso at its rings and at the edges of its facets."""
    rings = body.torso_rings(grow)
    ys = [y0] + [r.y for r in rings if y0 < r.y < y1] + [y1]
    edges = facet_edges(ring_at(rings, (y0 + y1) / 2).rx, body.body_around)  # where the front (or back) bends
    xs = [x0] + [x for x in edges if x0 < x < x1] + [x1]
    surface = body.on_torso(grow, front=not back)
    if not back:
        return body.add(patch(SPINE, xs, ys, surface, swatch, color))
    piece = patch(SPINE, xs, ys, lambda x, y: -surface(-x, y), swatch, color)
    return body.add(piece.transformed(lambda v: (-v[0], v[1], -v[2])))


def torso_band(body, y_low, y_high, swatch, grow, color=None):
    """A stripe (or a vest) round the torso; it lies on the body and casts no shadow of its own."""
    rings = [r.scaled(1, grow) for r in between(body.torso_rings(), y_low, y_high)]
    return body.add(lathe(SPINE, rings, swatch, body.body_around, color), casts=False)


def pelvis_band(body, y_low, y_high, swatch, grow, color=None, casts=True):
    """A band round the hips: a belt, or a jacket's or coat's lower part (then straight from its
    top to its bottom, over the hips below it)."""
    rings = [r.scaled(1, grow) for r in between(body.pelvis_rings(), y_low, y_high)]
    if len(rings) > 2:
        widest = max(rings[:-1], key=lambda r: r.rx)
        rings = [Ring(y_low, widest.rx, max(r.rz for r in rings), widest.x, widest.z), rings[-1]]
    return body.add(lathe(HIP, rings, swatch, body.body_around, color), casts=casts)


def belt(body, swatch=ACCENT, y=1.0, buckle=DETAIL, grow=0.008, color=None):
    if body.distant:  # a belt is less than a pixel high there
        return
    pelvis_band(body, y - 0.02, y + 0.02, swatch, grow, color, casts=False)
    if buckle is not None and body.fine:
        body.add(decal(HIP, [(-0.025, y - 0.022), (0.025, y - 0.022), (0.025, y + 0.022), (-0.025, y + 0.022)],
                       body.on_pelvis(grow), buckle, lift=0.004))


def holster(body, swatch=ACCENT):
    if body.distant:
        return
    h = body.build["hips"][0]
    box(body, HIP, (h + 0.02, 0.9, 0.0), (0.05, 0.16, 0.09), swatch)


def box(body, part, centre, size, swatch=-1, color=None, rotation=(0, 0, 0), both_sides=False):
    return body.add(BoxPiece(part, centre, size, swatch, color, rotation), both_sides)


def studs(body, points, grow):
    """Little metal spikes standing out of the torso's front at the given points."""
    if not body.fine:
        return
    surface = body.on_torso(grow)
    piece = Piece(SPINE, color=SILVER)
    for x, y in points:
        z = surface(x, y)
        tip = piece.vertex((x, y + 0.03, z + 0.012))
        a = piece.vertex((x - 0.011, y, z + 0.01))
        b = piece.vertex((x + 0.011, y, z + 0.01))
        c = piece.vertex((x, y, z - 0.01))
        piece.triangle(a, b, tip)
        piece.triangle(b, c, tip)
        piece.triangle(c, a, tip)
    body.add(piece, casts=False)


# Below the waist ----------------------------------------------------------------------------------

def skirt(body, swatch=BOTTOMS, hem=0.64, flare=(0.25, 0.28), waist=1.04):
    """A skirt flaring from the waist, wide enough for the thighs to swing 35 degrees forward and
    back inside it; eight-sided, with an edge in front and behind where the thighs swing. A coarse
    one flares straight, and has no inside (which shows only from below); a distant one is
    four-sided, still with those edges."""
    top = ring_at(body.pelvis_rings(0.006), waist)
    fx, fz = flare
    mid = (waist + hem) / 2
    profile = [Ring(hem, fx, fz), Ring(mid, (top.rx + fx) / 2 + 0.03, (top.rz + fz) / 2 + 0.045), top]
    if not body.fine:
        profile = [Ring(hem, fx, fz), top]
    piece = lathe(HIP, profile, swatch, 4 if body.distant else 8)
    body.add(piece.two_sided() if body.fine else piece)
    return profile


def apron(body, profile, swatch=ACCENT):
    """An apron over the front of a skirt (its rings, as `skirt` returns them)."""
    rings = [r.scaled(1, 0.012) for r in profile]
    body.add(lathe(HIP, rings, swatch, 2, arc=(FRONT - math.pi / 4, FRONT + math.pi / 4)), casts=False)


def covered_hips(body, swatch=BOTTOMS, up_to=None):
    """The hips under a coat (up to where its top part begins) or a skirt; a distant body has none,
    since the coat's tails or the skirt hide them but for a pixel between the legs."""
    if not body.distant:
        body.pelvis(swatch, up_to=up_to)


def collar(rings, body):
    """A collar's or a scarf's rings round the neck, bottom up; a distant one ends (open) at its
    widest, the top ring turning in being under a pixel."""
    return rings[:2] if body.distant else rings


def coat_tails(body, hem, swatch=TOP, flare=0.05, grow=0.03, jag=0.0, top=0.97):
    """The skirts of a coat below the waist, one half on each thigh so that they part as the legs
    swing; at rest they meet in front and behind."""
    hx, hz = body.build["hips"]
    rings = [Ring(hem, hx + grow + flare, hz + grow + flare * 1.2), Ring(top, hx + grow, hz + grow)]
    around = 4 if body.fine else 2 if body.distant else 3
    piece = lathe(LEFT_UPPER_LEG, rings, swatch, around, arc=(FRONT, BACK))
    if jag:
        # A ragged hem: every other vertex of the lowest ring hangs lower.
        for i in range(1, around + 1, 2):
            x, y, z = piece.vertices[i]
            piece.vertices[i] = (x, y - jag, z)
    body.add(piece.two_sided(), both_sides=True)


def limb_band(body, part, rings, y_low, y_high, swatch, grow=0.006):
    if body.distant and y_high - y_low < 0.05:  # under a pixel high there
        return
    profile = [r.scaled(1, grow) for r in between(rings, y_low, y_high)]
    body.add(body.limb_lathe(part, profile, swatch), both_sides=True, casts=False)
