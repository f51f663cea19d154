"""The items people carry: a hot dog and a briefcase, their meshes (drawn in their own colours by a
plain mesh renderer) and where they sit on each body part that can carry them."""

import person_rig

from .geometry import BoxPiece, Piece, Ring, lathe

BUN = (0.86, 0.62, 0.34, 1)
SAUSAGE = (0.7, 0.27, 0.16, 1)
MUSTARD = (0.97, 0.8, 0.1, 1)
LEATHER = (0.25, 0.15, 0.09, 1)
HANDLE = (0.12, 0.08, 0.05, 1)
BRASS = (0.9, 0.72, 0.3, 1)


def _along_z(piece):
    """Turns a piece built along y to lie along z (forward), keeping its winding."""
    return piece.transformed(lambda v: (v[0], -v[2], v[1]))


def hotdog():
    """A sausage in a bun with a zigzag of mustard on top: 0.21 m long, along z, centred."""
    bun = lathe(-1, [Ring(-0.088, 0), Ring(-0.08, 0.026, 0.02), Ring(-0.05, 0.036, 0.026), Ring(0.05, 0.036, 0.026),
                     Ring(0.08, 0.026, 0.02), Ring(0.088, 0)], color=BUN, around=8)
    sausage = lathe(-1, [Ring(-0.106, 0, z=-0.02), Ring(-0.1, 0.012, z=-0.02), Ring(-0.09, 0.017, z=-0.02),
                         Ring(0.09, 0.017, z=-0.02), Ring(0.1, 0.012, z=-0.02), Ring(0.106, 0, z=-0.02)],
                    color=SAUSAGE, around=6)
    mustard = Piece(-1, color=MUSTARD)
    top = 0.0385
    left, right = [], []
    for i in range(9):
        z = -0.08 + 0.02 * i
        x = 0.011 if i % 2 else -0.011
        left.append(mustard.vertex((x - 0.004, top, z)))
        right.append(mustard.vertex((x + 0.004, top, z)))
    for i in range(8):
        a, b, c, d = left[i], right[i], right[i + 1], left[i + 1]
        mustard.triangle(a, c, b)
        mustard.triangle(a, d, c)
    return [_along_z(bun), _along_z(sausage), mustard]


def briefcase():
    """A briefcase hanging from its handle: the grip at the origin, the case below, wide along x."""
    w, h, d = 0.42, 0.3, 0.1
    top = -0.045
    return [
        BoxPiece(-1, (0, top - h / 2, 0), (w, h, d), color=LEATHER),
        BoxPiece(-1, (0, top - 0.012, 0), (w + 0.008, 0.024, d + 0.008), color=HANDLE),
        BoxPiece(-1, (0, 0.0, 0), (0.13, 0.016, 0.022), color=HANDLE),
        BoxPiece(-1, (-0.058, top / 2, 0), (0.016, -top, 0.022), color=HANDLE),
        BoxPiece(-1, (0.058, top / 2, 0), (0.016, -top, 0.022), color=HANDLE),
        BoxPiece(-1, (-0.13, top - 0.03, d / 2), (0.03, 0.022, 0.01), color=BRASS),
        BoxPiece(-1, (0.13, top - 0.03, d / 2), (0.03, 0.022, 0.01), color=BRASS),
    ]


# Where the hand holds: the hand lies at the end of the fore-arm, half its length past the wrist.
_GRIP = -(person_rig.FORE_ARM_LENGTH + person_rig.HAND_LENGTH / 2)
_FORE_ARMS = (person_rig.LEFT_FORE_ARM, person_rig.RIGHT_FORE_ARM)

# ItemType, template name, mesh, and placements (body part, position, Euler rotation) in the
# part's own frame.
ITEMS = [
    (1, "Hotdog", hotdog, [(part, [0.0, round(_GRIP - 0.015, 4), 0.06], [0, 0, 0]) for part in _FORE_ARMS] + [
        # Tucked upright in the left breast pocket, mustard outwards.
        (person_rig.SPINE, [-0.08, 0.36, 0.12], [-80, 180, 0])]),
    # Held at the side, the case's face turned outwards and kept a little off the thigh.
    (2, "BusinessBag", briefcase, [(part, [side * 0.02, round(_GRIP - 0.02, 4), 0.0], [0, 90, 0])
                                   for part, side in zip(_FORE_ARMS, (-1, 1))] + [
        # Carried on the back, the handle at the top of the shoulder blades.
        (person_rig.SPINE, [0.0, 0.44, -0.19], [0, 0, 0])]),
]
