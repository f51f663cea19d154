"""What every pose must respect: the ragdoll's joint limits, the ground under the feet and the
pelvis, and no part turning too far from one sample to the next. The checks raise, naming the
clip, the time and the part, so that the tool refuses to write a bad clip."""
import math

import person_rig as rig

from .maths import (axis_angle, clamp, cross, dot, euler_matrix, mat_mul, mat_vec, normalize, scale, signed_angle,
                    transpose, turn_between)
from .skeleton import HEEL, PARTS, PELVIS_CENTRE, PELVIS_SIZE, SIDES, TOE, frames, point

GROUND_TOLERANCE = 0.004  # metres a sole may sit off the ground
MAX_TURN_PER_SAMPLE = 30  # degrees a part may turn from one sample to the next


def joint_excess(part, rotation):
    """How many degrees the rotation of `part` (from the rest pose) goes past its ragdoll joint's
    limits; 0 within them. The cone is measured as the ragdoll measures it: the swing that turns
    the main axis where it points, then the twist about it, the swing bounded by an ellipse."""
    joint = rig.JOINTS[part]
    if joint["type"] == "HingeJoint":
        off_axis = math.degrees(math.acos(clamp(mat_vec(rotation, (1, 0, 0))[0], -1, 1)))
        angle = math.degrees(math.atan2(rotation[2][1], rotation[1][1]))
        return max(off_axis, joint["minAngle"] - angle, angle - joint["maxAngle"], 0.0)
    main = normalize(joint["axis"])
    secondary = normalize(joint["swingAxis"])
    third = scale(cross(main, secondary), -1)
    moved = mat_vec(rotation, main)
    swing = math.degrees(math.acos(clamp(dot(main, moved), -1, 1)))
    twist_rotation = rotation
    limit = joint["swingLimit1"]
    if swing > 1e-6:
        axis = normalize(cross(main, moved))
        a1, a2 = dot(axis, secondary), dot(axis, third)
        limit = 1 / math.sqrt((a1 * a1 / joint["swingLimit1"] ** 2 + a2 * a2 / joint["swingLimit2"] ** 2) /
                              (a1 * a1 + a2 * a2))
        twist_rotation = mat_mul(transpose(axis_angle(axis, swing)), rotation)
    twist = signed_angle(secondary, mat_vec(twist_rotation, secondary), main)
    return max(swing - limit, abs(twist) - joint["twistLimit"], 0.0)


def pelvis_bottom(pose):
    """How high the lowest corner of the pelvis is above the ground."""
    f = frames(pose)
    corners = [(x, y, z) for x in (-1, 1) for y in (-1, 1) for z in (-1, 1)]
    return min(point(f, "Hip", tuple(c + s * size / 2 for c, s, size in zip(PELVIS_CENTRE, signs, PELVIS_SIZE)))[1]
               for signs in corners)


def sole_heights(pose):
    """The lowest sole point of each foot above the ground, left then right."""
    f = frames(pose)
    return tuple(min(point(f, side + "LowerLeg", HEEL)[1], point(f, side + "LowerLeg", TOE)[1]) for side in SIDES)


def check_pose(where, pose, grounded):
    """Refuses a pose past a joint's limits, with a foot or the pelvis in the ground, or (when
    `grounded`) with both feet off it."""
    for part in rig.JOINTS:
        excess = joint_excess(part, euler_matrix(pose[part]))
        if excess > 0.5:
            raise ValueError(f"{where}: {part} {tuple(round(v, 1) for v in pose[part])} is {excess:.1f} "
                             f"degrees past its joint's limits")
    soles = sole_heights(pose)
    if min(soles) < -GROUND_TOLERANCE:
        raise ValueError(f"{where}: a foot sinks {-min(soles):.3f} m into the ground")
    if grounded and min(soles) > GROUND_TOLERANCE:
        raise ValueError(f"{where}: both feet are {min(soles):.3f} m off the ground")
    pelvis = pelvis_bottom(pose)
    if pelvis < -GROUND_TOLERANCE:
        raise ValueError(f"{where}: the pelvis sinks {-pelvis:.3f} m into the ground")


def check_turns(where, before, after):
    """Refuses a part that turns too far between two poses a sample apart."""
    for part in PARTS:
        turn = turn_between(before[part], after[part])
        if turn > MAX_TURN_PER_SAMPLE:
            raise ValueError(f"{where}: {part} turns {turn:.0f} degrees in one sample")
