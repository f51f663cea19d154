"""Arms: the shoulder and elbow angles that bring a point of the fore-arm (the wrist, or the
fingers) where a key pose wants it, in the spine's frame."""
import math

import person_rig as rig

from .limits import joint_excess
from .maths import (add, axis_angle, clamp, columns, cross, dot, euler_matrix, length, mat_vec, matrix_euler,
                    normalize, rot_x, scale, sub)
from .skeleton import OFFSET, WRIST


def arm_toward(side, target, elbow_toward, reach=WRIST):
    """Upper-arm Euler angles and elbow angle that bring the fore-arm point `reach` to `target`,
    both in the spine's frame, with the elbow as near `elbow_toward` (a direction) as the shoulder's
    joint limits allow. Raises when the target is out of reach or no elbow keeps within the limits."""
    shoulder = OFFSET[side + "Arm"]
    a = rig.UPPER_ARM_LENGTH
    b = length(reach)
    to_target = sub(target, shoulder)
    d = length(to_target)
    if d > a + b - 1e-3:
        raise ValueError(f"{side} arm cannot reach {target}: {d:.3f} m away, the arm is {a + b:.3f}")
    n = normalize(to_target)
    cos_shoulder = (a * a + d * d - b * b) / (2 * a * d)
    sin_shoulder = math.sqrt(max(0.0, 1 - cos_shoulder ** 2))
    preferred = normalize(sub(elbow_toward, scale(n, dot(elbow_toward, n))))
    least = None
    # Outward from the preferred elbow, five degrees at a time: the first that fits is the nearest.
    for step in sorted(range(72), key=lambda k: (min(k, 72 - k), k)):
        # The elbow swivels about the line from the shoulder to the target.
        pole = mat_vec(axis_angle(n, step * 5.0), preferred)
        elbow = add(shoulder, add(scale(n, a * cos_shoulder), scale(pole, a * sin_shoulder)))
        upper = normalize(sub(elbow, shoulder))
        fore = normalize(sub(target, elbow))
        bend = math.degrees(math.acos(clamp(dot(upper, fore), -1, 1)))
        # The reach point may lie ahead of the fore-arm's axis: the elbow bends that much less.
        bend += math.degrees(math.atan2(-reach[2], -reach[1]))
        across = normalize(sub(fore, scale(upper, dot(fore, upper))))
        down = scale(upper, -1)
        euler = matrix_euler(columns(cross(down, across), down, across))
        excess = joint_excess(side + "Arm", euler_matrix(euler)) + joint_excess(side + "ForeArm", rot_x(-bend))
        excess = round(excess, 1)
        if excess == 0:
            return euler, -bend
        least = excess if least is None else min(least, excess)
    raise ValueError(f"{side} arm cannot reach {target} within its joints ({least:.1f} degrees past)")
