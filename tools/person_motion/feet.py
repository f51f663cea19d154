"""Legs: a two-bone chain (thigh, shin) whose foot rolls on the ground. A foot has no joint of its
own, so it turns with the shin: toes up it rests on its heel, heel up on its toe."""
import math

import person_rig as rig

from .maths import (add, clamp, euler_matrix, length, mat_mul, mat_vec, narrow, normalize, rot_x, scale, sub,
                    transpose, wrap)
from .skeleton import ANKLE, FOOT_LENGTH, HEEL, OFFSET, TOE

# Toes-down angles at which place_foot looks for a rolling that fits, a degree apart: two rollings
# can lie close together.
FOOT_SCAN = [float(a) for a in range(-100, 101)]


def rolled_ankle(spot, lift, toes_down):
    """Where the ankle is when the foot, its toes `toes_down` degrees down, rests on its heel or
    its toe: the heel's spot (x, z) of the foot laid flat, its pivot `lift` above the ground."""
    if toes_down <= 0:
        pivot, offset = (spot[0], lift, spot[1]), sub(HEEL, ANKLE)
    else:
        pivot, offset = (spot[0], lift, spot[1] + FOOT_LENGTH), sub(TOE, ANKLE)
    return sub(pivot, mat_vec(rot_x(toes_down), offset))


def leg_angles(hip_frame, side, ankle):
    """Thigh Euler angles and knee angle that bring the ankle to `ankle` (root frame), the knee
    bending straight ahead; and whether it was within reach."""
    upper = side + "UpperLeg"
    hip_position, hip_rotation = hip_frame
    joint = add(hip_position, mat_vec(hip_rotation, OFFSET[upper]))
    d_vec = mat_vec(transpose(hip_rotation), sub(ankle, joint))
    a, b = rig.UPPER_LEG_LENGTH, rig.LOWER_LEG_LENGTH
    d = length(d_vec)
    reachable = d <= a + b - 1e-4
    d_clamped = clamp(d, abs(a - b) + 1e-4, a + b - 1e-4)
    d_vec = scale(normalize(d_vec), d_clamped)
    knee = math.degrees(math.acos(clamp((d_clamped ** 2 - a * a - b * b) / (2 * a * b), -1, 1)))
    ly = -a - b * math.cos(math.radians(knee))
    lz = -b * math.sin(math.radians(knee))
    roll = math.degrees(math.asin(clamp(-d_vec[0] / ly, -1, 1)))
    pitch = math.degrees(math.atan2(d_vec[2], d_vec[1]) -
                         math.atan2(lz, ly * math.cos(math.radians(roll))))
    return (wrap(pitch), 0.0, roll), knee, reachable


def shin_pitch(hip_frame, thigh, knee):
    """How far the shin's forward axis points down (degrees): the foot's toes-down angle."""
    rotation = mat_mul(hip_frame[1], mat_mul(euler_matrix(thigh), rot_x(knee)))
    forward = mat_vec(rotation, (0, 0, 1))
    return math.degrees(math.atan2(-forward[1], forward[2]))


def place_foot(hip_frame, side, spot, lift, prefer=0.0):
    """Thigh and knee angles for a foot whose heel, were the foot flat, would sit at `spot` (x, z)
    with its lowest sole point `lift` above the ground. Toes up, the foot rests on its heel there;
    heel up, on its toe, a foot's length ahead. Returns (thigh, knee, reachable)."""

    def fit(toes_down):
        """How far the leg that reaches the rolled ankle tilts the foot past `toes_down`, and the leg."""
        thigh, knee, reachable = leg_angles(hip_frame, side, rolled_ankle(spot, lift, toes_down))
        return shin_pitch(hip_frame, thigh, knee) - toes_down, thigh, knee, reachable

    # Several rollings may fit (a soft knee over a flat foot, or the same knee further bent over a
    # raised heel): take the one nearest `prefer` (toes down, degrees); a standing person's is flat.
    residuals = {}

    def residual(i):
        if i not in residuals:
            residuals[i] = fit(FOOT_SCAN[i])[0]
        return residuals[i]

    brackets = sorted(range(len(FOOT_SCAN) - 1),
                      key=lambda i: abs((FOOT_SCAN[i] + FOOT_SCAN[i + 1]) / 2 - prefer))
    unreachable = None
    for i in brackets:
        if (residual(i) > 0) == (residual(i + 1) > 0):
            continue
        lo_positive = residual(i) > 0
        lo, hi = narrow(FOOT_SCAN[i], FOOT_SCAN[i + 1], 24, lambda mid: (fit(mid)[0] > 0) == lo_positive)
        found = fit((lo + hi) / 2)[1:]
        if found[2]:
            return found
        unreachable = unreachable or found
    if unreachable is None:
        raise ValueError(f"the {side} foot finds no way to stand at {spot}")
    return unreachable
