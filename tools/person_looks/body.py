"""The parts every body mesh is made of: a build (slim, heavy, a man's or a woman's), and the
torso, pelvis, limbs, head and face laid on the shared skeleton, each piece on its own bone.

Pieces meet at the joints with rounded ends that reach a little past the joint, so that a limb
keeps its shape when the joint bends: an upper arm begins with a dome over the shoulder, a
fore-arm with one over the elbow, and the end that meets the next piece is left open inside it.
Triangles are few (the game's software rasteriser pays for each): limbs and the torso are
six-sided (the torso flat in front and behind, where ties and badges lie), the head eight-sided,
and surface details are flat patches without sides that cast no shadow.

Every body is made three times: in full; coarse, for the game to draw while a person looks small on
screen; and distant, for a person only a few dozen pixels tall. The coarse body keeps the outline,
the colours and what tells its kind apart (hats, helmets, stripes, coats, aprons), on fewer sides
and rings, and leaves out what only shows close up (the face, glasses, studs, buckles). The distant
body keeps the same on fewer still: three-sided limbs, a four-sided head, profiles of as few rings
as keep the outline, hips and hair open below where nobody looks, and none of the small details
(a badge, a star, a belt, a thin band), which would be a pixel or none. Its hands, shoes and hair cast no shadow: theirs
would add a pixel of shadow map to the arm's, the leg's and the head's.
"""

import math

import person_rig
from person_rig import HIP, SPINE, HEAD, LEFT_ARM, LEFT_FORE_ARM, LEFT_UPPER_LEG, LEFT_LOWER_LEG

from .geometry import Ring, block, decal, ellipsoid, lathe, prism, pyramid

SKIN, HAIR, TOP, BOTTOMS, SHOES, ACCENT, DETAIL, HEADWEAR = range(8)
assert person_rig.SWATCHES == ["skin", "hair", "top", "bottoms", "shoes", "accent", "detail", "headwear"]

EYE = (0.08, 0.06, 0.05, 1)
LIPS = (0.62, 0.28, 0.3, 1)
MOUTH = (0.45, 0.25, 0.24, 1)

# Heights in the rest pose (metres above the feet) and the sideways places of the limbs.
SHOULDER_X = -person_rig.rest_world_position("LeftArm")[0]
SHOULDER_Y = person_rig.rest_world_position("LeftArm")[1]
ELBOW_Y = person_rig.rest_world_position("LeftForeArm")[1]
WRIST_Y = ELBOW_Y - person_rig.FORE_ARM_LENGTH
HIP_X = -person_rig.rest_world_position("LeftUpperLeg")[0]
KNEE_Y = person_rig.rest_world_position("LeftLowerLeg")[1]
NECK_Y = person_rig.rest_world_position("Head")[1]

# How each build is shaped: half widths across and deep of the waist, chest, shoulders and hips,
# how far the belly and the bust come forward, and how thick the limbs, neck and head are.
BUILDS = {
    "man": dict(waist=(0.14, 0.095), chest=(0.155, 0.105), shoulders=(0.165, 0.08), hips=(0.15, 0.1),
                belly=0.0, bust=0.0, arm=1.0, leg=1.0, neck=0.052, head=1.0),
    "slim_man": dict(waist=(0.125, 0.085), chest=(0.145, 0.095), shoulders=(0.158, 0.075), hips=(0.14, 0.09),
                     belly=0.0, bust=0.0, arm=0.9, leg=0.9, neck=0.048, head=1.0),
    "heavy_man": dict(waist=(0.175, 0.15), chest=(0.175, 0.13), shoulders=(0.175, 0.09), hips=(0.17, 0.12),
                      belly=0.045, bust=0.0, arm=1.15, leg=1.15, neck=0.06, head=1.04),
    "woman": dict(waist=(0.115, 0.08), chest=(0.14, 0.09), shoulders=(0.145, 0.07), hips=(0.16, 0.105),
                  belly=0.0, bust=0.035, arm=0.85, leg=0.95, neck=0.043, head=0.97),
    "slim_woman": dict(waist=(0.105, 0.075), chest=(0.13, 0.085), shoulders=(0.14, 0.065), hips=(0.15, 0.1),
                       belly=0.0, bust=0.03, arm=0.8, leg=0.88, neck=0.04, head=0.96),
}

BODY_AROUND = 6  # the full torso and hips (flat in front and behind, where ties and badges lie)


class Detail:
    """How finely a body is made: the sides of the head and what it wears, of the torso, the hips
    and what lies on them, of the limbs, whether what only shows close up is made at all (`fine`),
    and whether it is made for a person seen only a few dozen pixels tall (`distant`)."""

    def __init__(self, head_around, body_around, limb_around, fine, distant=False):
        self.head_around = head_around
        self.body_around = body_around
        self.limb_around = limb_around
        self.fine = fine
        self.distant = distant


# A coarse torso is four-sided: as wide as the six-sided one seen from the front and the side, and
# a twelfth narrower seen from halfway between. A three-sided limb is turned to have a flat side in
# front, where it is sqrt(3) times its radius wide against twice a four-sided one's, so distant
# limbs are made 2 / sqrt(3) wider: as wide seen from the front, a seventh narrower from the side.
FULL = Detail(head_around=8, body_around=BODY_AROUND, limb_around=6, fine=True)
COARSE = Detail(head_around=6, body_around=4, limb_around=4, fine=False)
DISTANT = Detail(head_around=4, body_around=4, limb_around=3, fine=False, distant=True)

THREE_SIDED_WIDENING = 2 / math.sqrt(3)


def mirror_x(outline):
    """A left-right symmetric outline from its right half (x >= 0) listed from the bottom up; the
    whole runs from +x towards +y, as decals want it."""
    left = [(-x, y) for x, y in reversed(outline) if x > 0]
    return list(outline) + left


def ring_at(rings, y):
    """The ring of a profile (bottom up) at a height, interpolated; the end rings beyond it."""
    solid = [r for r in rings if not r.pole()]
    if y <= solid[0].y:
        return solid[0].at(y)
    for lo, hi in zip(solid, solid[1:]):
        if lo.y <= y <= hi.y:
            t = (y - lo.y) / (hi.y - lo.y)

            def mix(a, b):
                return a + (b - a) * t

            return Ring(y, mix(lo.rx, hi.rx), mix(lo.rz, hi.rz), mix(lo.x, hi.x), mix(lo.z, hi.z))
    return solid[-1].at(y)


def between(rings, y_low, y_high):
    """A profile cut to the heights from y_low to y_high: the rings at both cuts and those in
    between, poles dropped."""
    inner = [r for r in rings if y_low < r.y < y_high and not r.pole()]
    return [ring_at(rings, y_low)] + inner + [ring_at(rings, y_high)]


def facet_edges(rx, around):
    """Where the facets of a lathed ring of half width rx meet in front, left to right in x (the
    ring's vertices fall at equal steps of angle from +x, so these pair off about the middle)."""
    right = [rx * math.cos(2 * math.pi * j / around) for j in range(1, (around + 2) // 4)]
    middle = [0.0] if around % 4 == 0 else []
    return tuple([-x for x in right] + middle + right[::-1])


def surface_z(rings, x, y, around=BODY_AROUND, front=True):
    """Where a lathed profile's faceted surface lies at (x, y), in front or behind."""
    ring = ring_at(rings, y)
    points = [ring.point(2 * math.pi * j / around) for j in range(around + 1)]
    best = None
    for (x0, _, z0), (x1, _, z1) in zip(points, points[1:]):
        if min(x0, x1) <= x <= max(x0, x1) and x0 != x1:
            z = z0 + (z1 - z0) * (x - x0) / (x1 - x0)
            if best is None or (z > best if front else z < best):
                best = z
    return ring.z if best is None else best


class Body:
    """One body mesh being built: its build, its level of detail and its pieces."""

    def __init__(self, name, build, detail=FULL):
        self.name = name
        self.build = BUILDS[build]
        self.head_around = detail.head_around
        self.body_around = detail.body_around
        self.limb_around = detail.limb_around
        self.fine = detail.fine
        self.distant = detail.distant
        three_sided = detail.limb_around == 3
        self.limb_widening = THREE_SIDED_WIDENING if three_sided else 1.0
        self.limb_turn = -math.pi / 2 if three_sided else 0.0  # a vertex behind, a flat side in front
        self.pieces = []

    def add(self, piece, both_sides=False, casts=True):
        """Adds a piece (and its mirror image on the other side); one that lies on the body and
        does not change its outline need not cast a shadow."""
        piece.casts = piece.casts and casts
        self.pieces.append(piece)
        if both_sides:
            self.pieces.append(piece.mirrored())
        return piece

    # Profiles, bottom up ----------------------------------------------------------------------

    def torso_rings(self, grow=0.0):
        b = self.build
        (wx, wz), (cx, cz), (sx, sz) = b["waist"], b["chest"], b["shoulders"]
        belly, bust = b["belly"], b["bust"]
        rings = [Ring(1.0, wx, wz, z=belly * 0.5),
                 Ring(1.17, (wx + cx) / 2, max(wz, cz) + belly * 0.7, z=belly),
                 Ring(1.36, cx, cz + bust * 0.5, z=bust * 0.6),
                 Ring(1.525, sx, sz),
                 Ring(NECK_Y + 0.01, b["neck"], b["neck"])]
        if not self.fine:
            if self.distant and not bust:
                del rings[2]  # without a bust the chest lies nearly on the line from below to the shoulders
            if not belly:
                del rings[1]  # without a belly the side runs nearly straight from the waist to the chest
            rings[-1] = Ring(rings[-1].y, 0)  # the shoulders slope in to the middle of the neck
        return [r.scaled(1.0, grow) for r in rings]

    def pelvis_rings(self, grow=0.0):
        (wx, wz), (hx, hz) = self.build["waist"], self.build["hips"]
        belly = self.build["belly"]
        rings = [Ring(0.8, 0), Ring(0.835, hx * 0.86, hz * 0.88), Ring(0.93, hx, hz, z=belly * 0.2),
                 Ring(1.08, wx * 0.97, wz * 0.97, z=belly * 0.45)]
        if not self.fine:
            del rings[1]
        return [r.scaled(1.0, grow) for r in rings]

    def upper_arm_rings(self, grow=0.0):
        a = 0.047 * self.build["arm"] * self.limb_widening
        x = -SHOULDER_X
        return [Ring(ELBOW_Y - 0.01, a * 0.76 + grow, x=x), Ring(SHOULDER_Y + 0.005, a + grow, x=x),
                Ring(SHOULDER_Y + 0.036, 0, x=x)]

    def _joint_end(self, rings):
        """A limb's rings with the dome over its upper joint, or, coarse, open there: the end lies
        inside the piece above, and the gap a bent joint opens is too small to see."""
        return rings if self.fine else rings[:-1]

    def fore_arm_rings(self, grow=0.0):
        f = 0.04 * self.build["arm"] * self.limb_widening
        x = -SHOULDER_X
        return self._joint_end([Ring(WRIST_Y + 0.01, f * 0.66 + grow, x=x), Ring(ELBOW_Y - 0.005, f + grow, x=x),
                                Ring(ELBOW_Y + 0.035, 0, x=x)])

    def thigh_rings(self, grow=0.0, scale=1.0):
        t = 0.072 * self.build["leg"] * scale * self.limb_widening
        x = -HIP_X
        return self._joint_end([Ring(KNEE_Y + 0.01, t * 0.68 + grow, x=x), Ring(0.93, t + grow, x=x),
                                Ring(0.975, 0, x=x)])

    def shin_rings(self, grow=0.0, scale=1.0, calf=False):
        """The lower leg, straight, or with a calf where the leg is bare and it shows."""
        s = 0.05 * self.build["leg"] * scale * self.limb_widening
        x = -HIP_X
        rings = [Ring(0.06, s * 0.68 + grow, x=x), Ring(KNEE_Y - 0.005, s + grow, x=x), Ring(KNEE_Y + 0.04, 0, x=x)]
        if calf and self.fine:
            rings.insert(1, Ring(0.34, s * 1.1 + grow, s * 1.12 + grow, x=x, z=-0.008))
        return self._joint_end(rings)

    def on_torso(self, grow=0.0, front=True):
        rings = self.torso_rings(grow)
        return lambda x, y: surface_z(rings, x, y, self.body_around, front)

    def torso_cuts(self, grow=0.0):
        """Where the torso's surface bends: the heights of its rings, and the sides of its flat
        front (taken at the chest)."""
        rings = self.torso_rings(grow)
        return facet_edges(ring_at(rings, 1.36).rx, self.body_around), tuple(r.y for r in rings)

    def torso_decal(self, outline, swatch=-1, color=None, grow=0.0, lift=0.003):
        """A flat patch on the front of the torso (grown by `grow`)."""
        xs, ys = self.torso_cuts(grow)
        return self.add(decal(SPINE, outline, self.on_torso(grow), swatch, color, lift, xs, ys))

    def on_pelvis(self, grow=0.0, front=True):
        rings = self.pelvis_rings(grow)
        return lambda x, y: surface_z(rings, x, y, self.body_around, front)

    # The body ---------------------------------------------------------------------------------

    def torso(self, swatch, grow=0.0, y_low=None, y_high=None):
        """The chest and belly (on the spine), or the band of it between two heights."""
        rings = self.torso_rings(grow)
        solid = [r for r in rings if not r.pole()]
        cut = between(rings, solid[0].y if y_low is None else y_low, solid[-1].y if y_high is None else y_high)
        if y_high is None and rings[-1].pole():
            cut.append(rings[-1])
        return self.add(lathe(SPINE, cut, swatch, self.body_around))

    def pelvis(self, swatch, grow=0.0, up_to=None):
        """The hips; `up_to` ends them (open) at that height, under a jacket or coat. Distant hips
        are open below too, between the thighs, where only someone lying on the ground would look."""
        rings = self.pelvis_rings(grow)
        if up_to is not None:
            rings = [rings[0]] + between(rings, rings[1].y, up_to)
        if self.distant:
            rings = rings[1:]
        return self.add(lathe(HIP, rings, swatch, self.body_around))

    def limb(self, part, rings, swatch, y_low=None, y_high=None):
        """A limb on both sides (its rings given for the left one), whole or cut between two
        heights; the pole at an uncut end is kept."""
        profile = rings
        if y_low is not None or y_high is not None:
            solid = [r for r in rings if not r.pole()]
            profile = between(rings, solid[0].y if y_low is None else y_low, solid[-1].y if y_high is None else y_high)
            if y_high is None and rings[-1].pole():
                profile.append(rings[-1])
        return self.add(self.limb_lathe(part, profile, swatch), both_sides=True)

    def limb_lathe(self, part, rings, swatch=-1, color=None):
        """A surface lathed round a limb, on as many sides as the limbs have and turned as they are."""
        return lathe(part, rings, swatch, self.limb_around, color, turn=self.limb_turn)

    def legs(self, thigh, shin, grow=0.0, scale=1.0, boot_top=None, boot_grow=0.0, calf=False):
        """Both legs; with `boot_top` the shins are booted up to that height (the boots `boot_grow`
        thicker than the leg, closed at the top by a lip when they are; coarse boots are the shin's
        lower part), and shod."""
        if not self.fine:
            boot_grow = 0.0
        self.limb(LEFT_UPPER_LEG, self.thigh_rings(grow, scale), thigh)
        shin_rings = self.shin_rings(grow, scale, calf)
        if boot_top is None:
            self.limb(LEFT_LOWER_LEG, shin_rings, shin)
            return
        self.limb(LEFT_LOWER_LEG, shin_rings, shin, y_low=boot_top)
        boot = [r.scaled(1, boot_grow) for r in between(shin_rings, shin_rings[0].y, boot_top)]
        if boot_grow > 0:
            boot.append(ring_at(shin_rings, boot_top + 0.004))
        self.add(self.limb_lathe(LEFT_LOWER_LEG, boot, SHOES), both_sides=True)
        self.shoes(SHOES, length=0.26, width=0.1 + boot_grow, height=0.08)

    def arms(self, upper, fore, hands=SKIN, grow=0.0, sleeve_end=None):
        """Both arms: upper arms, fore-arms (in `fore` down to `sleeve_end` and skin below it, when
        given) and hands (none for -1)."""
        self.limb(LEFT_ARM, self.upper_arm_rings(grow), upper)
        if sleeve_end is None:
            self.limb(LEFT_FORE_ARM, self.fore_arm_rings(grow), fore)
        else:
            self.limb(LEFT_FORE_ARM, self.fore_arm_rings(grow), fore, y_low=sleeve_end)
            self.limb(LEFT_FORE_ARM, self.fore_arm_rings(), SKIN, y_high=sleeve_end)
        if hands >= 0:
            self.hands(hands)

    def short_sleeves(self, sleeve, end=1.36):
        """Upper arms in a sleeve down to `end`, bare below, bare fore-arms, and hands."""
        self.limb(LEFT_ARM, self.upper_arm_rings(0.008), sleeve, y_low=end)
        self.limb(LEFT_ARM, self.upper_arm_rings(), SKIN, y_high=end)
        self.limb(LEFT_FORE_ARM, self.fore_arm_rings(), SKIN)
        self.hands()

    def hands(self, swatch=SKIN, color=None):
        k = self.build["arm"]
        centre, size = (-SHOULDER_X, WRIST_Y - 0.035, 0.005), (0.04 * k, 0.09, 0.07 * k)
        if self.fine:
            hand = block(LEFT_FORE_ARM, centre, size, swatch, color)
        elif self.distant:
            # A point closing the sleeve's end, from inside it to the fingertips.
            wrist = self.fore_arm_rings()[0]
            hand = self.limb_lathe(LEFT_FORE_ARM, [Ring(WRIST_Y - 0.08, 0, x=wrist.x, z=0.005), wrist], swatch,
                                   color)
        else:
            hand = ellipsoid(LEFT_FORE_ARM, centre, tuple(s * 0.6 for s in size), swatch, 4, 2, color)
        self.add(hand, both_sides=True, casts=not self.distant)

    def shoes(self, swatch=SHOES, length=0.25, width=0.095, height=0.075):
        """Shoes from the heel (behind the ankle) to the toe; no soles (they face the ground)."""
        x = -HIP_X
        heel, toe = -0.06, length - 0.06
        w = width / 2
        if self.fine:
            outline = [(x + w * 0.85, heel), (x + w, toe - 0.06), (x, toe), (x - w, toe - 0.06), (x - w * 0.85, heel)]
        elif self.distant:
            outline = [(x + w * 0.85, heel), (x, toe), (x - w * 0.85, heel)]
        else:
            outline = [(x + w * 0.85, heel), (x + w * 0.8, toe - 0.02), (x - w * 0.8, toe - 0.02), (x - w * 0.85, heel)]
        self.add(prism(LEFT_LOWER_LEG, outline, 0.0, height, swatch, bottom=False), both_sides=True,
                 casts=not self.distant)

    def neck(self, swatch=SKIN):
        n = self.build["neck"]
        self.add(lathe(HEAD, [Ring(NECK_Y - 0.01, n), Ring(NECK_Y + 0.1, n * 0.92, z=0.005)], swatch,
                       self.limb_around))

    # The head ---------------------------------------------------------------------------------

    def head_rings(self, grow=0.0):
        k = self.build["head"]
        base = NECK_Y + 0.05
        shape = [(0.005, 0, 0, 0.03), (0.035, 0.058, 0.07, 0.022), (0.13, 0.086, 0.1, 0.0),
                 (0.205, 0.077, 0.092, -0.006), (0.262, 0, 0, -0.01)]
        if not self.fine:
            del shape[1]  # the jaw runs straight to the chin
        if self.distant:
            del shape[2]  # and the crown straight up from the widest ring
        return [Ring(base + h * k, rx * k + grow if rx else 0, rz * k + grow if rz else 0, z=z)
                for h, rx, rz, z in shape]

    def head_y(self, fraction):
        """A height on the head: 0 at the chin, 1 at the crown."""
        rings = self.head_rings()
        return rings[0].y + (rings[-1].y - rings[0].y) * fraction

    def on_face(self):
        rings = self.head_rings()
        return lambda x, y: surface_z(rings, x, y, self.head_around)

    def face_decal(self, outline, swatch=-1, color=None, lift=0.003):
        rings = self.head_rings()
        cuts_x = facet_edges(ring_at(rings, self.head_y(0.5)).rx, self.head_around)
        cuts_y = tuple(r.y for r in rings)
        return self.add(decal(HEAD, outline, self.on_face(), swatch, color, lift, cuts_x, cuts_y))

    def head(self, woman=False, covered_above=None):
        """The neck, the head and a face that reads at a distance: brows, eyes, nose and mouth (a
        coarse head has none). Under a hat the crown is left out from `covered_above` (a head
        height) up. A distant head has no neck of its own: its chin comes to a point down inside
        the torso, which draws as much of a neck as shows."""
        rings = self.head_rings()
        if self.distant:
            rings[0] = Ring(NECK_Y, 0, z=rings[0].z)
        else:
            self.neck()
        if covered_above is not None:
            y = self.head_y(covered_above)
            rings = [r for r in rings if r.y < y] + [ring_at(rings, y)]
        self.add(lathe(HEAD, rings, SKIN, self.head_around))
        if not self.fine:
            return
        face = self.on_face()
        eye_y = self.head_y(0.53)  # clear of the ring below, so that each eye lies on one facet
        for side in (1, -1):
            ex = 0.03 * side
            self.face_decal([(ex - 0.012, eye_y - 0.006), (ex + 0.012, eye_y - 0.006), (ex + 0.012, eye_y + 0.006),
                             (ex - 0.012, eye_y + 0.006)], color=EYE)
            by, thick = eye_y + 0.022, 0.005 if woman else 0.008
            self.face_decal([(ex - 0.018, by), (ex + 0.018, by), (ex + 0.018, by + thick), (ex - 0.018, by + thick)],
                            HAIR, lift=0.004)
        ny = self.head_y(0.36)
        base = [(0.0, ny - 0.002), (0.015, ny + 0.004), (0.0, ny + 0.045), (-0.015, ny + 0.004)]
        self.add(pyramid(HEAD, [(x, y, face(x, y) - 0.004) for x, y in base], (0.0, ny + 0.006, face(0, ny) + 0.02),
                         SKIN))
        my = self.head_y(0.22)
        self.face_decal([(-0.022, my), (0.022, my), (0.018, my + 0.008), (-0.018, my + 0.008)],
                        color=LIPS if woman else MOUTH)

    def head_shell(self, swatch, grow, y_front, y_back, shift=0.02, top_lift=0.0, x_scale=1.0, up_to=None,
                   casts=True):
        """A cap laid over the head, `grow` out from it: it comes down to `y_back` behind, while in
        front it sinks into the head below `y_front` (its lower rings move back by up to `shift`
        and lose as much depth), which draws a hairline or a hat's edge rising from the back to the
        front. `x_scale` narrows it (a crest); `top_lift` raises the crown; `up_to` (a height)
        ends it there, open, under a hat. `casts` false keeps it out of the shadows."""
        head = self.head_rings()
        top = head[-1].y

        def shell(r):
            t = min(1.0, max(0.0, (y_front - r.y) / max(1e-6, y_front - y_back)))
            d = shift * t
            lift = top_lift * max(0.0, (r.y - y_back) / (top - y_back))
            return Ring(r.y + lift, r.rx * x_scale + grow, r.rz + grow - d, r.x, r.z - d)

        end = top if up_to is None else up_to
        cut = between(head, y_back, end)
        if up_to is not None:
            # Under a hat only a band shows: its two edges will do, a little further out.
            cut = [r.scaled(1, 0.005) for r in (cut[0], cut[-1])]
        rings = [shell(r) for r in cut]
        if not self.distant:  # a distant one is open below, where the head fills it
            rings.insert(0, Ring(y_back - 0.012, 0, x=rings[0].x, z=rings[0].z))
        if up_to is None:
            rings[-1] = Ring(top + grow + top_lift, 0, z=head[-1].z)
        return self.add(lathe(HEAD, rings, swatch, self.head_around), casts=casts)
