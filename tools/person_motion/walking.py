"""The Walk and Run clips: cycles in place at the rig's walk and run speeds (the controller plays
them at the person's ground speed), the legs from a Gait."""
import math

import person_rig as rig

from .clip import Clip
from .gait import Gait
from .maths import matrix_euler
from .skeleton import outward


def gait_clip(name, gait, lean, arm_forward, arm_swing, elbow, elbow_swing, twist, arm_out=6.0):
    """A walk or run: the gait's legs, the arms swinging against the legs, the shoulders turning
    against the hips, the head kept level and looking ahead."""

    def controls(t):
        phase = t / gait.period
        height = gait.hip_height(phase)
        c = {"HipPosition": (0.0, height, 0.0), "Hip": (matrix_euler(gait.hip_rotation)[0], 0.0, 0.0)}
        c.update(gait.legs(phase, height))
        swing = math.cos(2 * math.pi * (phase - 0.04))  # 1: the left arm back, the right forward
        bob = math.cos(4 * math.pi * phase)
        c["Spine"] = (lean + 1.0 * bob, -twist * swing, 0.0)
        c["Head"] = (-lean - c["Hip"][0] - 1.0 * bob, twist * swing, 0.0)
        for side, sign in (("Left", 1.0), ("Right", -1.0)):
            forward = (1 - sign * swing) / 2  # 1 with the arm at the front of its swing
            c[side + "Arm"] = (arm_forward + sign * arm_swing * swing, 0.0, outward(side) * arm_out)
            c[side + "ForeArm"] = (-(elbow + elbow_swing * forward), 0.0, 0.0)
        return c

    return Clip(name, gait.period, controls, loop=True)


def walk_clip():
    gait = Gait(speed=rig.WALK_SPEED, period=1.05, stance=0.58, stance_knee=[(0, 4), (0.12, 16), (0.3, 12), (0.5, 8)],
                swing_knee=62, swing_peak_at=0.4)
    return gait_clip("Walk", gait, lean=3.0, arm_forward=-3.0, arm_swing=16.0, elbow=10.0, elbow_swing=14.0, twist=5.0)


def run_clip():
    gait = Gait(speed=rig.RUN_SPEED, period=0.72, stance=0.52, stance_knee=[(0, 18), (0.25, 32), (0.5, 30)],
                swing_knee=100, swing_peak_at=0.45, handover=0.12, hip_tilt=6.0)
    return gait_clip("Run", gait, lean=9.0, arm_forward=-8.0, arm_swing=30.0, elbow=78.0, elbow_swing=18.0,
                     twist=8.0, arm_out=10.0)
