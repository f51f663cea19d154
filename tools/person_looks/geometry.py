"""Mesh pieces for the body meshes, built in the rest pose.

Everything here is placed in the person's rest frame (metres, y up, z forward, the feet at the
origin); a piece is written in the frame of the body part it is bound to by taking that part's
rest position away, which is all it takes since every part's rest rotation is zero.

Triangles are wound so that cross(b - a, c - a) points out of the surface, as the game's renderer
expects, and vertices are shared wherever the surface is smooth: the game computes normals per
vertex from the triangles that share it, so a crease is made by giving each side its own vertices.
"""

import math

import person_rig


def _round(value):
    value = round(value, 4)
    return 0.0 if value == 0 else value


class Piece:
    """Triangles of one colour bound to one body part."""

    def __init__(self, part, swatch=-1, color=None, casts=True):
        self.part = part
        self.swatch = swatch
        self.color = color
        self.casts = casts
        self.vertices = []
        self.triangles = []

    def vertex(self, p):
        self.vertices.append((float(p[0]), float(p[1]), float(p[2])))
        return len(self.vertices) - 1

    def triangle(self, a, b, c):
        if len({a, b, c}) == 3:
            self.triangles.append((a, b, c))

    def two_sided(self):
        """Adds the back of every triangle, on vertices of its own so both sides shade."""
        first = len(self.vertices)
        self.vertices.extend(list(self.vertices))
        self.triangles.extend([(a + first, c + first, b + first) for a, b, c in self.triangles])
        return self

    def transformed(self, f):
        """A copy with every vertex moved by f (which must keep the winding's handedness)."""
        copy = Piece(self.part, self.swatch, self.color, self.casts)
        copy.vertices = [f(v) for v in self.vertices]
        copy.triangles = list(self.triangles)
        return copy

    def mirrored(self):
        """The piece reflected to the person's other side (x negated), on the matching part."""
        copy = Piece(_other_side(self.part), self.swatch, self.color, self.casts)
        copy.vertices = [(-x, y, z) for x, y, z in self.vertices]
        copy.triangles = [(a, c, b) for a, b, c in self.triangles]
        return copy

    def closed(self):
        """Whether every edge is shared by two triangles (vertices compared by position)."""
        edges = {}
        for a, b, c in self.triangles:
            for e in ((a, b), (b, c), (c, a)):
                key = tuple(sorted(self.vertices[i] for i in e))
                edges[key] = edges.get(key, 0) + 1
        return all(n == 2 for n in edges.values())

    def signed_volume(self):
        total = 0.0
        for a, b, c in self.triangles:
            pa, pb, pc = self.vertices[a], self.vertices[b], self.vertices[c]
            total += _dot(pa, _cross(pb, pc))
        return total / 6.0

    def to_json(self):
        ox, oy, oz = _origin(self.part)
        record = {"shape": "Triangles"}
        if self.part >= 0:
            record["bodyPart"] = self.part
        if self.swatch >= 0:
            record["swatch"] = self.swatch
        if self.color is not None:
            record["color"] = [round(c, 3) for c in self.color]
        if not self.casts:
            record["castShadows"] = False
        record["vertices"] = [[_round(x - ox), _round(y - oy), _round(z - oz)] for x, y, z in self.vertices]
        record["triangles"] = [list(t) for t in self.triangles]
        return record

    def triangle_count(self):
        return len(self.triangles)


class BoxPiece:
    """The renderer's own unit box, placed, turned (Euler degrees) and sized, on one body part."""

    TRIANGLES = 12

    def __init__(self, part, centre, size, swatch=-1, color=None, rotation=(0, 0, 0), casts=True):
        self.part = part
        self.casts = casts
        self.centre = tuple(centre)
        self.size = tuple(size)
        self.swatch = swatch
        self.color = color
        self.rotation = tuple(rotation)

    def mirrored(self):
        x, y, z = self.centre
        rx, ry, rz = self.rotation
        return BoxPiece(_other_side(self.part), (-x, y, z), self.size, self.swatch, self.color, (rx, -ry, -rz),
                        self.casts)

    def to_json(self):
        ox, oy, oz = _origin(self.part)
        x, y, z = self.centre
        record = {"shape": "Box"}
        if self.part >= 0:
            record["bodyPart"] = self.part
        record["position"] = [_round(x - ox), _round(y - oy), _round(z - oz)]
        if any(self.rotation):
            record["rotation"] = [round(r, 2) for r in self.rotation]
        record["scale"] = [_round(s) for s in self.size]
        if self.swatch >= 0:
            record["swatch"] = self.swatch
        if self.color is not None:
            record["color"] = [round(c, 3) for c in self.color]
        if not self.casts:
            record["castShadows"] = False
        return record

    def triangle_count(self):
        return self.TRIANGLES


def _origin(part):
    """Where a piece's frame sits in the rest pose: its body part's joint, or the object's own
    origin for a piece of no part (-1)."""
    if part < 0:
        return (0.0, 0.0, 0.0)
    return person_rig.rest_world_position(person_rig.BODY_PARTS[part])


def _other_side(part):
    if part < 0:
        return part
    name = person_rig.BODY_PARTS[part]
    if name.startswith("Left"):
        return person_rig.BODY_PARTS.index("Right" + name[4:])
    if name.startswith("Right"):
        return person_rig.BODY_PARTS.index("Left" + name[5:])
    return part


def _cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def _dot(a, b):
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]


class Ring:
    """A horizontal ellipse of the lathe: height, radii across (x) and deep (z), centre offsets,
    and `curl`, how far its sides (at +x and -x) rise above its front and back (a hat's brim)."""

    def __init__(self, y, rx, rz=None, x=0.0, z=0.0, curl=0.0):
        self.y = y
        self.rx = rx
        self.rz = rx if rz is None else rz
        self.x = x
        self.z = z
        self.curl = curl

    def pole(self):
        return self.rx <= 0 and self.rz <= 0

    def point(self, angle):
        c = math.cos(angle)
        return (self.x + self.rx * c, self.y + self.curl * c * c, self.z + self.rz * math.sin(angle))

    def scaled(self, factor, grow=0.0):
        if self.pole():
            return Ring(self.y, 0, 0, self.x, self.z)
        return Ring(self.y, self.rx * factor + grow, self.rz * factor + grow, self.x, self.z, self.curl)

    def at(self, y):
        return Ring(y, self.rx, self.rz, self.x, self.z, self.curl)


def lathe(part, rings, swatch=-1, around=8, color=None, creases=(), arc=None, turn=0.0):
    """A surface swept through horizontal rings, in profile order: bottom to top on the outside
    of a solid (the profile must have the inside on its left, seen with the radius to the right
    and up being up). A ring of no radius is a pole (one vertex). `creases` lists rings whose
    vertices are split so the surface bends sharply there; `arc` (start and end angle, radians, 0
    at +x turning towards +z) makes an open sheet instead of a full turn. Ring vertices fall at
    equal steps of angle from +x (or from `turn` radians past it), so with an even `around` there
    is one straight in front.
    """
    piece = Piece(part, swatch, color)
    full = arc is None
    columns = around if full else around + 1
    start, end = (turn, turn + 2 * math.pi) if full else arc

    def angle(j):
        return start + (end - start) * j / around

    rows = []  # per ring: (indices seen from below, indices seen from above)
    for i, ring in enumerate(rings):
        if ring.pole():
            index = piece.vertex((ring.x, ring.y, ring.z))
            row = [index] * columns
        else:
            row = [piece.vertex(ring.point(angle(j))) for j in range(columns)]
        if i in creases and not ring.pole():
            upper = [piece.vertex(piece.vertices[k]) for k in row]
            rows.append((row, upper))
        else:
            rows.append((row, row))
    for lower, upper in zip(range(len(rings) - 1), range(1, len(rings))):
        below = rows[lower][1]
        above = rows[upper][0]
        for j in range(around):
            k = (j + 1) % columns if full else j + 1
            a, b, c, d = below[j], below[k], above[k], above[j]
            piece.triangle(a, c, b)
            piece.triangle(a, d, c)
    return piece


def block(part, centre, size, swatch=-1, color=None):
    """A box of eight shared corners, so that it shades rounded (a hand, a mitten)."""
    cx, cy, cz = centre
    hx, hy, hz = (s / 2 for s in size)
    corners = [(cx + sx * hx, cy + sy * hy, cz + sz * hz) for sx in (-1, 1) for sy in (-1, 1) for sz in (-1, 1)]
    piece = Piece(part, swatch, color)
    for c in corners:
        piece.vertex(c)
    # Corner i has x from bit 2, y from bit 1, z from bit 0; each face's corners are listed so
    # that cross(b - a, c - a) points out.
    for face in ((4, 6, 7, 5), (0, 1, 3, 2), (2, 3, 7, 6), (0, 4, 5, 1), (1, 5, 7, 3), (0, 2, 6, 4)):
        a, b, c, d = face
        piece.triangle(a, b, c)
        piece.triangle(a, c, d)
    return piece


def band(part, ring_below, ring_above, swatch=-1, around=8, color=None):
    """An open strip between two rings (a stripe or a belt laid on a surface)."""
    return lathe(part, [ring_below, ring_above], swatch, around, color)


def ellipsoid(part, centre, radii, swatch=-1, around=8, rings=6, color=None):
    """A closed ellipsoid of `rings` bands from pole to pole."""
    cx, cy, cz = centre
    rx, ry, rz = radii
    profile = []
    for i in range(rings + 1):
        latitude = -math.pi / 2 + math.pi * i / rings
        scale = math.cos(latitude)
        if i in (0, rings):
            scale = 0.0
        profile.append(Ring(cy + ry * math.sin(latitude), rx * scale, rz * scale, cx, cz))
    return lathe(part, profile, swatch, around, color)


def prism(part, outline, y_bottom, y_top, swatch=-1, color=None, bottom=True):
    """An upright prism over a convex outline in the x-z plane that runs from +x towards +z: its
    sides shade smoothly round, its top (and bottom, unless `bottom` is false) are flat."""
    piece = Piece(part, swatch, color)
    n = len(outline)
    low = [piece.vertex((x, y_bottom, z)) for x, z in outline]
    high = [piece.vertex((x, y_top, z)) for x, z in outline]
    for i in range(n):
        j = (i + 1) % n
        piece.triangle(low[i], high[j], low[j])
        piece.triangle(low[i], high[i], high[j])
    top = [piece.vertex((x, y_top, z)) for x, z in outline]
    for i in range(1, n - 1):
        piece.triangle(top[0], top[i + 1], top[i])
    if bottom:
        under = [piece.vertex((x, y_bottom, z)) for x, z in outline]
        for i in range(1, n - 1):
            piece.triangle(under[0], under[i], under[i + 1])
    return piece


def _clip(polygon, keep):
    """The part of a convex polygon on the side of a line where keep(point) >= 0 (a signed
    distance, linear in the point)."""
    out = []
    for i, p in enumerate(polygon):
        q = polygon[(i + 1) % len(polygon)]
        dp, dq = keep(p), keep(q)
        if dp >= 0:
            out.append(p)
        if (dp >= 0) != (dq >= 0):
            t = dp / (dp - dq)
            out.append((p[0] + (q[0] - p[0]) * t, p[1] + (q[1] - p[1]) * t))
    return out


def decal(part, outline, surface, swatch=-1, color=None, lift=0.003, cuts_x=(), cuts_y=()):
    """A flat patch laid `lift` in front of a surface (`surface(x, y)` gives its z), facing forward,
    with no sides: eyes, brows, a badge, a tie. The outline is convex and runs from +x towards
    +y. It is cut along the lines x = c and y = c given (where the surface bends), so that every
    piece lies on one facet. It casts no shadow."""
    piece = Piece(part, swatch, color, casts=False)
    cells = [list(outline)]
    for c in cuts_x:
        cells = [half for cell in cells for half in (_clip(cell, lambda p: p[0] - c), _clip(cell, lambda p: c - p[0]))]
    for c in cuts_y:
        cells = [half for cell in cells for half in (_clip(cell, lambda p: p[1] - c), _clip(cell, lambda p: c - p[1]))]
    for cell in cells:
        if len(cell) < 3:
            continue
        points = [piece.vertex((x, y, surface(x, y) + lift)) for x, y in cell]
        for i in range(1, len(points) - 1):
            piece.triangle(points[0], points[i], points[i + 1])
    return piece


def patch(part, xs, ys, surface, swatch=-1, color=None, lift=0.003):
    """A rectangle laid on a surface as a grid over the given columns and rows (ascending), so that
    it bends where the surface does; it faces forward and casts no shadow."""
    piece = Piece(part, swatch, color, casts=False)
    grid = [[piece.vertex((x, y, surface(x, y) + lift)) for x in xs] for y in ys]
    for j in range(len(ys) - 1):
        for i in range(len(xs) - 1):
            a, b, c, d = grid[j][i], grid[j][i + 1], grid[j + 1][i + 1], grid[j + 1][i]
            piece.triangle(a, b, c)
            piece.triangle(a, c, d)
    return piece


def pyramid(part, base, apex, swatch=-1, color=None):
    """Sides of a pyramid from a base outline (running from +x towards +y seen from the front,
    i.e. from +z) to an apex in front of it; the base itself lies inside what it sits on."""
    piece = Piece(part, swatch, color)
    top = piece.vertex(apex)
    points = [piece.vertex(p) for p in base]
    for i in range(len(points)):
        piece.triangle(top, points[i], points[(i + 1) % len(points)])
    return piece


def check_winding(piece, name):
    """Raises when a closed piece is wound inside out (its signed volume is not positive)."""
    if piece.closed() and piece.signed_volume() <= 0:
        raise ValueError(f"{name}: piece on {person_rig.BODY_PARTS[piece.part]} is wound inside out")
