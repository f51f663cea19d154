"""Meshes of "Triangles" pieces with uvs into the facade atlas, built from quads, boxes, prisms and
cylinders. Every face has vertices of its own, so faces come out flat-shaded, except the sides of
a cylinder, which share theirs to look round. Front faces wind clockwise seen from outside."""
import math

from stage_scenery import atlas

UP = (0.0, 1.0, 0.0)


def add(a, b):
    return tuple(x + y for x, y in zip(a, b))


def scale(a, s):
    return tuple(x * s for x in a)


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


class Piece:
    def __init__(self, colour):
        self.colour = colour
        self.vertices, self.uvs, self.triangles = [], [], []

    def vertex(self, p, uv):
        self.vertices.append(p)
        self.uvs.append(uv)
        return len(self.vertices) - 1

    def quad(self, corners, uvs=None):
        """Corners top left, top right, bottom right, bottom left seen from outside."""
        uvs = uvs or [atlas.white_uv()] * 4
        i = [self.vertex(p, uv) for p, uv in zip(corners, uvs)]
        self.triangles += [[i[0], i[1], i[2]], [i[0], i[2], i[3]]]

    def wall(self, centre, normal, width, height, uv_rect=None):
        """An upright (or, with a vertical normal, flat) rectangle centred on `centre` facing `normal`,
        mapped to (u0, v0, u1, v1) with v0 at its top."""
        up = UP if abs(normal[1]) < 0.5 else (0.0, 0.0, 1.0 if normal[1] > 0 else -1.0)
        right = cross(up, scale(normal, -1))
        r, u = scale(right, width / 2), scale(up, height / 2)
        corners = [add(add(centre, scale(r, -1)), u), add(add(centre, r), u), add(add(centre, r), scale(u, -1)),
                   add(add(centre, scale(r, -1)), scale(u, -1))]
        if uv_rect is None:
            self.quad(corners)
        else:
            u0, v0, u1, v1 = uv_rect
            self.quad(corners, [(u0, v0), (u1, v0), (u1, v1), (u0, v1)])

    def wall_around(self, centre, normal, width, height, holes):
        """`wall` with rectangular holes, (x, y, w, h) centred at x to the right of `centre` seen from
        outside and y above it: the wall left round them in as few rectangles as a grid allows, where
        something else covers the holes (a pavement round the buildings standing on it)."""
        def edges(k, extent):
            cuts = {-extent / 2, extent / 2}
            for hole in holes:
                cuts.update(min(extent / 2, max(-extent / 2, hole[k] + s * hole[k + 2] / 2)) for s in (-1, 1))
            return sorted(cuts)
        xs, ys = edges(0, width), edges(1, height)

        def open_cell(i, j):
            x, y = (xs[i] + xs[i + 1]) / 2, (ys[j] + ys[j + 1]) / 2
            return not any(abs(x - hx) < hw / 2 and abs(y - hy) < hh / 2 for hx, hy, hw, hh in holes)

        def band_runs(j):
            runs, i = [], 0
            while i < len(xs) - 1:
                if open_cell(i, j):
                    first = i
                    while i < len(xs) - 1 and open_cell(i, j):
                        i += 1
                    runs.append((first, i))
                i += 1
            return runs

        # Runs of open cells along each band; a run that repeats in the bands above grows upwards.
        rects, growing = [], {}
        for j in range(len(ys)):
            runs = band_runs(j) if j < len(ys) - 1 else []
            for run in [r for r in growing if r not in runs]:
                rects.append((run, growing.pop(run), j))
            for run in runs:
                growing.setdefault(run, j)
        up = UP if abs(normal[1]) < 0.5 else (0.0, 0.0, 1.0 if normal[1] > 0 else -1.0)
        right = cross(up, scale(normal, -1))
        for (first, last), bottom, top in rects:
            x0, x1, y0, y1 = xs[first], xs[last], ys[bottom], ys[top]
            at = add(add(centre, scale(right, (x0 + x1) / 2)), scale(up, (y0 + y1) / 2))
            self.wall(at, normal, x1 - x0, y1 - y0)

    def box(self, centre, size, faces=None, bottom=False):
        """A box; `faces` may map "+x", "-x", "+y", "+z", "-z" to uv rectangles (plain white
        otherwise). The bottom is left out unless asked for."""
        faces = faces or {}
        cx, cy, cz = centre
        sx, sy, sz = (s / 2 for s in size)
        sides = [("+x", (cx + sx, cy, cz), (1, 0, 0), size[2], size[1]),
                 ("-x", (cx - sx, cy, cz), (-1, 0, 0), size[2], size[1]),
                 ("+z", (cx, cy, cz + sz), (0, 0, 1), size[0], size[1]),
                 ("-z", (cx, cy, cz - sz), (0, 0, -1), size[0], size[1]),
                 ("+y", (cx, cy + sy, cz), (0, 1, 0), size[0], size[2])]
        if bottom:
            sides.append(("-y", (cx, cy - sy, cz), (0, -1, 0), size[0], size[2]))
        for name, c, n, w, h in sides:
            self.wall(c, n, w, h, faces.get(name))

    def cylinder(self, base, radius, height, sides=8, top_radius=None, caps=True):
        """An upright cylinder (or cone, with `top_radius`) standing on `base`."""
        top_radius = radius if top_radius is None else top_radius
        uv = atlas.white_uv()
        ring = []
        for k in range(sides):
            a = 2 * math.pi * k / sides
            ring.append((math.cos(a), math.sin(a)))
        low = [self.vertex((base[0] + radius * c, base[1], base[2] + radius * s), uv) for c, s in ring]
        high = [self.vertex((base[0] + top_radius * c, base[1] + height, base[2] + top_radius * s), uv)
                for c, s in ring]
        for k in range(sides):
            n = (k + 1) % sides
            self.triangles += [[high[k], high[n], low[n]], [high[k], low[n], low[k]]]
        if caps and top_radius > 0:
            centre = self.vertex((base[0], base[1] + height, base[2]), uv)
            cap = [self.vertex(self.vertices[high[k]], uv) for k in range(sides)]
            for k in range(sides):
                self.triangles.append([centre, cap[(k + 1) % sides], cap[k]])

    def ball(self, centre, radius, rings=4, sides=7):
        """A low sphere with shared vertices (round shading)."""
        uv = atlas.white_uv()
        top = self.vertex(add(centre, (0, radius, 0)), uv)
        bottom = self.vertex(add(centre, (0, -radius, 0)), uv)
        bands = []
        for r in range(1, rings):
            phi = math.pi * r / rings
            y, rr = radius * math.cos(phi), radius * math.sin(phi)
            bands.append([self.vertex(add(centre, (rr * math.cos(2 * math.pi * k / sides), y,
                                                   rr * math.sin(2 * math.pi * k / sides))), uv)
                          for k in range(sides)])
        for k in range(sides):
            n = (k + 1) % sides
            self.triangles.append([top, bands[0][n], bands[0][k]])
            self.triangles.append([bottom, bands[-1][k], bands[-1][n]])
            for a, b in zip(bands, bands[1:]):
                self.triangles += [[a[k], a[n], b[n]], [a[k], b[n], b[k]]]

    def record(self, transform=None):
        points = [transform(p) if transform else p for p in self.vertices]
        return {"shape": "Triangles", "color": self.colour,
                "vertices": [[round(v, 4) for v in p] for p in points],
                "uvs": [[round(v, 5) for v in uv] for uv in self.uvs], "triangles": self.triangles}


class MeshBuilder:
    """Pieces by colour and layer; `mesh()` gives the mesh file's contents, the pieces in order of
    layer. Details laid over a surface (windows over a wall) go in a lower layer than the surface:
    drawn first, they hide its pixels behind them from the depth test, and nothing is shaded twice."""

    def __init__(self):
        self.pieces = {}

    def piece(self, colour, layer=0):
        if (colour, layer) not in self.pieces:
            self.pieces[(colour, layer)] = Piece(colour)
        return self.pieces[(colour, layer)]

    def mesh(self, transform=None, cast_shadows=True):
        ordered = [p for _, p in sorted(self.pieces.items(), key=lambda item: item[0][1])]
        pieces = [p.record(transform) for p in ordered if p.triangles]
        if not cast_shadows:
            for p in pieces:
                p["castShadows"] = False
        return {"pieces": pieces}
