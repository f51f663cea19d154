"""What the clips build their key poses from: a person standing at ease, hands placed in the
spine's frame, timelines through key poses, and a breath to lay on top (controls: see pose.py)."""
import math

import person_rig as rig

from .curves import Timeline, as_tuple, wave
from .maths import add, length, normalize, scale, sub
from .skeleton import HEEL, OFFSET, SIDES, SOLE_Y, mirrored, outward


def stand(knee=6.0):
    """(hip height, heel spot z) of a person standing with both feet flat and the knees soft: the
    shin upright, the thigh leaning back from the knee to the hip."""
    bend = math.radians(knee)
    ankle_z = rig.UPPER_LEG_LENGTH * math.sin(bend)
    hip_joint = -SOLE_Y + rig.UPPER_LEG_LENGTH * math.cos(bend)  # the knee stands a shin and an ankle high
    return hip_joint - OFFSET["LeftUpperLeg"][1], ankle_z + HEEL[2]


STAND_HEIGHT, STAND_HEEL = stand()
FEET_APART = 0.11  # a standing person's feet, either side of the middle


def standing(**changes):
    """Controls of a person standing at ease, the arms hanging a little away from the body."""
    controls = {
        "HipPosition": (0.0, STAND_HEIGHT, 0.0), "Hip": (0.0, 0.0, 0.0), "Spine": (0.0, 0.0, 0.0),
        "Head": (0.0, 0.0, 0.0),
        "LeftArm": (0.0, 0.0, -5.0), "LeftForeArm": (-8.0, 0.0, 0.0),
        "RightArm": (0.0, 0.0, 5.0), "RightForeArm": (-8.0, 0.0, 0.0),
        "LeftFoot": (-FEET_APART, STAND_HEEL, 0.0), "RightFoot": (FEET_APART, STAND_HEEL, 0.0),
    }
    controls.update(changes)
    return controls


def shifted(controls, **offsets):
    """Controls with some values moved by offsets (tuples add component by component)."""
    out = dict(controls)
    for name, offset in offsets.items():
        out[name] = add(as_tuple(out[name]), as_tuple(offset))
    return out


def hand(side, target, elbow=None):
    """A "<Side>Hand" control: (x, y, z) of the wrist (x toward the person's right), drawn in to
    keep the elbow a little bent, and the elbow's lean, out to the side and down unless given."""
    shoulder = OFFSET[side + "Arm"]
    reach = 0.97 * (rig.UPPER_ARM_LENGTH + rig.FORE_ARM_LENGTH)
    offset = sub(target, shoulder)
    if length(offset) > reach:
        target = add(shoulder, scale(normalize(offset), reach))
    return tuple(target) + tuple(elbow or (outward(side), -1.0, -0.2))


def both_hands(target, elbow=None):
    """"LeftHand" and "RightHand" controls that place the hands alike either side: `target` and
    `elbow` as hand() takes them for the right hand."""
    return {side + "Hand": hand(side, mirrored(side, target), elbow and mirrored(side, elbow)) for side in SIDES}


# The hands hanging as standing() has them.
HANGING = both_hands((0.226, -0.084, 0.04))


def hands_only(controls):
    """Drops the arms' angles from controls that place the hands instead."""
    for side in SIDES:
        if side + "Hand" in controls or side + "Fingers" in controls:
            controls.pop(side + "Arm", None)
            controls.pop(side + "ForeArm", None)
    return controls


def keyed(keys, loop=None, extra=None):
    """Controls that ease through key poses; `extra(t, controls)` may add motion on top."""
    timeline = Timeline(keys, loop)

    def controls(t):
        c = timeline(t)
        if extra is not None:
            extra(t, c)
        return c

    return controls


def breathe(t, c, period, depth=1.0):
    """A slow breath in the chest and shoulders on top of a pose."""
    breath = wave(t, period, -0.25) * depth
    c["Spine"] = add(c["Spine"], (-1.0 * breath, 0.0, 0.0))
    c["Head"] = add(c["Head"], (1.0 * breath, 0.0, 0.0))
