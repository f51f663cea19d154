"""Vectors and rotations, as the runtime has them: left-handed, y up, z forward; an Euler rotation
(x, y, z) turns by z about forward, then x about right, then y about up (R = Ry Rx Rz). Also the
halving search the solvers share."""
import math


def add(a, b):
    return tuple(x + y for x, y in zip(a, b))


def sub(a, b):
    return tuple(x - y for x, y in zip(a, b))


def scale(a, s):
    return tuple(x * s for x in a)


def dot(a, b):
    return sum(x * y for x, y in zip(a, b))


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def length(a):
    return math.sqrt(dot(a, a))


def normalize(a):
    n = length(a)
    return scale(a, 1 / n) if n > 1e-12 else (0.0, 0.0, 0.0)


def clamp(x, lo, hi):
    return max(lo, min(hi, x))


def wrap(deg):
    return (deg + 180) % 360 - 180


def rot_x(deg):
    c, s = math.cos(math.radians(deg)), math.sin(math.radians(deg))
    return ((1, 0, 0), (0, c, -s), (0, s, c))


def rot_y(deg):
    c, s = math.cos(math.radians(deg)), math.sin(math.radians(deg))
    return ((c, 0, s), (0, 1, 0), (-s, 0, c))


def rot_z(deg):
    c, s = math.cos(math.radians(deg)), math.sin(math.radians(deg))
    return ((c, -s, 0), (s, c, 0), (0, 0, 1))


def mat_mul(a, b):
    return tuple((r[0] * b[0][0] + r[1] * b[1][0] + r[2] * b[2][0], r[0] * b[0][1] + r[1] * b[1][1] + r[2] * b[2][1],
                  r[0] * b[0][2] + r[1] * b[1][2] + r[2] * b[2][2]) for r in a)


def mat_vec(m, v):
    return tuple(r[0] * v[0] + r[1] * v[1] + r[2] * v[2] for r in m)


def transpose(m):
    return tuple(tuple(m[c][r] for c in range(3)) for r in range(3))


def columns(x, y, z):
    return tuple((x[r], y[r], z[r]) for r in range(3))


def euler_matrix(e):
    return mat_mul(rot_y(e[1]), mat_mul(rot_x(e[0]), rot_z(e[2])))


def matrix_euler(m):
    x = math.degrees(math.asin(clamp(-m[1][2], -1.0, 1.0)))
    y = math.degrees(math.atan2(m[0][2], m[2][2]))
    z = math.degrees(math.atan2(m[1][0], m[1][1]))
    return (x, y, z)


def axis_angle(axis, deg):
    """The rotation by `deg` about the unit `axis` (turning as rot_x does about x)."""
    x, y, z = axis
    c, s = math.cos(math.radians(deg)), math.sin(math.radians(deg))
    t = 1 - c
    return ((t * x * x + c, t * x * y - s * z, t * x * z + s * y),
            (t * x * y + s * z, t * y * y + c, t * y * z - s * x),
            (t * x * z - s * y, t * y * z + s * x, t * z * z + c))


def signed_angle(a, b, axis):
    return math.degrees(math.atan2(dot(cross(a, b), axis), dot(a, b)))


def turn_between(a, b):
    """Degrees of the rotation that takes one set of Euler angles to another."""
    trace = sum(x * y for row_a, row_b in zip(euler_matrix(a), euler_matrix(b)) for x, y in zip(row_a, row_b))
    return math.degrees(math.acos(clamp((trace - 1) / 2, -1, 1)))


def narrow(lo, hi, steps, on_low_side):
    """Halves [lo, hi] `steps` times round the place where a test changes its answer, keeping the
    half whose ends answer differently: `on_low_side(x)` says whether x answers as lo does."""
    for _ in range(steps):
        mid = (lo + hi) / 2
        if on_low_side(mid):
            lo = mid
        else:
            hi = mid
    return lo, hi
