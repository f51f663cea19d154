"""The shared skeleton as the clips pose it: each part's parent and joint, the points of the body
that poses aim for (soles, wrist, fingers, mouth), and where every part is for a pose."""
import person_rig as rig

from .maths import add, euler_matrix, mat_mul, mat_vec, sub, transpose

PARTS = rig.BODY_PARTS
PARENT = {part: rig.SKELETON[part][0] for part in PARTS}
OFFSET = {part: rig.SKELETON[part][1] for part in PARTS}
SIDES = ("Left", "Right")

# The sole of each foot, in its lower leg's frame: the heel's and the toe's lowest points. A foot
# reaches 0.05 behind the ankle and 0.15 ahead of it.
ANKLE = (0.0, -rig.LOWER_LEG_LENGTH, 0.0)
SOLE_Y = -(rig.LOWER_LEG_LENGTH + rig.ANKLE_HEIGHT)
HEEL = (0.0, SOLE_Y, -0.05)
TOE = (0.0, SOLE_Y, 0.15)
FOOT_LENGTH = TOE[2] - HEEL[2]
# The wrist at the end of the fore-arm, and where a hand holds a cigarette, in the fore-arm's frame.
WRIST = (0.0, -rig.FORE_ARM_LENGTH, 0.0)
FINGERS = (0.0, -rig.FORE_ARM_LENGTH - 0.07, 0.02)
# The mouth in the head's frame.
MOUTH = (0.0, 0.12, 0.11)
# The pelvis as a box in the hip's frame (the hip's collider).
PELVIS_CENTRE, PELVIS_SIZE = rig.COLLIDERS["Hip"]["center"], rig.COLLIDERS["Hip"]["size"]


def outward(side):
    """The sign of x on the person's `side`: its left is -x."""
    return -1.0 if side == "Left" else 1.0


def mirrored(side, right):
    """A point or direction given for the right side, as it is on `side`."""
    return (outward(side) * right[0],) + tuple(right[1:])


def frames(pose):
    """Each part's world position and rotation (relative to the root) for a pose: a dict of
    Euler angles by part, and "HipPosition", the hip's local position."""
    out = {}
    for part in PARTS:
        local_position = pose["HipPosition"] if part == "Hip" else OFFSET[part]
        local_rotation = euler_matrix(pose[part])
        parent = PARENT[part]
        if parent is None:
            out[part] = (tuple(local_position), local_rotation)
        else:
            position, rotation = out[parent]
            out[part] = (add(position, mat_vec(rotation, local_position)), mat_mul(rotation, local_rotation))
    return out


def point(placed, part, local):
    """Where a point given in `part`'s frame is, from the frames() of a pose."""
    position, rotation = placed[part]
    return add(position, mat_vec(rotation, local))


def in_spine_frame(pose, world):
    """A point relative to the root, in the spine's frame for a pose."""
    position, rotation = frames(pose)["Spine"]
    return mat_vec(transpose(rotation), sub(world, position))


def rig_fixture():
    """The rig as the motion test measures it: the parts at rest, the joints, the soles and the
    pelvis, and the speeds the gaits are made for."""
    return {
        "parts": [{"name": part, "parent": PARENT[part] or "", "position": list(OFFSET[part])} for part in PARTS],
        "joints": rig.JOINTS,
        "soles": {"heel": list(HEEL), "toe": list(TOE)},
        "pelvis": {"center": PELVIS_CENTRE, "size": PELVIS_SIZE},
        "walkSpeed": rig.WALK_SPEED,
        "runSpeed": rig.RUN_SPEED,
    }
