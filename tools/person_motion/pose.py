"""From a key pose's controls to the full pose that a clip samples.

A pose's controls: "HipPosition" (x, y, z), Euler angles for "Hip", "Spine", "Head"; for each arm
either "<Side>Hand" or "<Side>Fingers" (where the wrist or the fingers go, then the direction the
elbow leans to, all in the spine's frame: see arms.arm_toward) or the upper arm's Euler angles and
the elbow's angle; for each leg either "<Side>Foot" (x, z, lift: see feet.place_foot) or the
thigh's Euler angles and the knee's angle. A part without a control stays at rest."""
from .arms import arm_toward
from .curves import as_tuple
from .feet import place_foot
from .maths import euler_matrix
from .skeleton import FINGERS, PARTS, SIDES, WRIST


def solve(controls):
    """The full pose (Euler angles of every part, the hip's position) for a pose's controls."""
    pose = {"HipPosition": tuple(controls["HipPosition"])}
    for part in PARTS:
        value = as_tuple(controls.get(part, (0.0, 0.0, 0.0)))
        pose[part] = tuple(value) + (0.0,) * (3 - len(value))
    for side in SIDES:
        for control, reach in ((side + "Hand", WRIST), (side + "Fingers", FINGERS)):
            if control in controls:
                value = controls[control]
                pose[side + "Arm"], elbow = arm_toward(side, tuple(value[:3]), tuple(value[3:6]), reach)
                pose[side + "ForeArm"] = (elbow, 0.0, 0.0)
    hip = (pose["HipPosition"], euler_matrix(pose["Hip"]))
    for side in SIDES:
        foot = controls.get(side + "Foot")
        if foot is None:
            continue
        thigh, knee, reachable = place_foot(hip, side, (foot[0], foot[1]), foot[2])
        if not reachable:
            raise ValueError(f"the {side} foot cannot reach {tuple(round(v, 3) for v in foot)} "
                             f"from the hip at {tuple(round(v, 3) for v in pose['HipPosition'])}")
        pose[side + "UpperLeg"] = thigh
        pose[side + "LowerLeg"] = (knee, 0.0, 0.0)
    return pose
