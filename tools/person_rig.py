"""The body of every person: its 11 parts, their rest pose, colliders, masses and joints.

Shared by the content tools that write the person template, the body meshes and the animation
clips, so that all of them agree on one skeleton. Units are metres and degrees; space is
left-handed with y up and z forward, so a person at rest faces +z and its left side is -x.

Every part is a scene object below the person's root, which stands on the ground at the feet.
The rest pose is a person standing straight with the arms hanging at the sides: every part's
local rotation is zero there, so clips animate plain Euler angles away from zero, and the ragdoll
joints measure their limits from this pose. Limbs point down from their joints (-y).

Rotation signs that clips use (positive x turns a part's forward towards its down):
  - a thigh, upper arm or fore-arm swinging forward is a negative x rotation;
  - a knee bending (the shin going back) is a positive x rotation;
  - an elbow bending (the fore-arm coming forward and up) is a negative x rotation;
  - a left arm raised out to the side is a negative z rotation, a right arm a positive one.
"""

# The body parts in their numeric order (the game's BodyPart values 0 to 10).
BODY_PARTS = [
    "Hip", "Spine", "Head", "LeftArm", "LeftForeArm", "RightArm", "RightForeArm",
    "LeftUpperLeg", "LeftLowerLeg", "RightUpperLeg", "RightLowerLeg",
]
HIP, SPINE, HEAD, LEFT_ARM, LEFT_FORE_ARM, RIGHT_ARM, RIGHT_FORE_ARM = range(7)
LEFT_UPPER_LEG, LEFT_LOWER_LEG, RIGHT_UPPER_LEG, RIGHT_LOWER_LEG = range(7, 11)

# part: (parent part or None for the root, local position of the part's joint in its parent)
SKELETON = {
    "Hip": (None, (0.0, 0.95, 0.0)),             # pelvis centre
    "Spine": ("Hip", (0.0, 0.10, 0.0)),          # lower back; the chest reaches up to the neck
    "Head": ("Spine", (0.0, 0.50, 0.0)),         # base of the neck, 1.55 m up
    "LeftArm": ("Spine", (-0.19, 0.44, 0.0)),    # shoulder
    "LeftForeArm": ("LeftArm", (0.0, -0.29, 0.0)),      # elbow
    "RightArm": ("Spine", (0.19, 0.44, 0.0)),
    "RightForeArm": ("RightArm", (0.0, -0.29, 0.0)),
    "LeftUpperLeg": ("Hip", (-0.10, -0.03, 0.0)),       # hip joint, 0.92 m up
    "LeftLowerLeg": ("LeftUpperLeg", (0.0, -0.45, 0.0)),  # knee, 0.47 m up
    "RightUpperLeg": ("Hip", (0.10, -0.03, 0.0)),
    "RightLowerLeg": ("RightUpperLeg", (0.0, -0.45, 0.0)),
}

# Lengths along each limb from its joint (metres), for meshes and clips.
UPPER_ARM_LENGTH = 0.29
FORE_ARM_LENGTH = 0.26   # elbow to wrist; the hand reaches 0.09 further
HAND_LENGTH = 0.09
UPPER_LEG_LENGTH = 0.45
LOWER_LEG_LENGTH = 0.42  # knee to ankle; the ankle stands 0.05 above the ground
ANKLE_HEIGHT = 0.05
NECK_LENGTH = 0.08
HEAD_HEIGHT = 0.24


def path(part):
    """The part's path of names from the person's root ("Hip/Spine/LeftArm")."""
    names = []
    while part is not None:
        names.append(part)
        part = SKELETON[part][0]
    return "/".join(reversed(names))


def rest_world_position(part):
    """Where the part's joint sits at rest, relative to the root (the feet)."""
    x = y = z = 0.0
    while part is not None:
        parent, (dx, dy, dz) = SKELETON[part]
        x, y, z = x + dx, y + dy, z + dz
        part = parent
    return (x, y, z)


# Colliders on the part objects themselves (no intermediate objects: a collider on a child object
# without a body of its own would stay where it was when the body was built). Centres are in the
# part's own frame. Capsules run along the part's y axis.
COLLIDERS = {
    "Hip": {"type": "BoxCollider", "center": [0, -0.02, 0], "size": [0.32, 0.2, 0.2]},
    "Spine": {"type": "BoxCollider", "center": [0, 0.24, 0], "size": [0.34, 0.46, 0.2]},
    "Head": {"type": "SphereCollider", "center": [0, 0.17, 0.01], "radius": 0.12},
    "LeftArm": {"type": "CapsuleCollider", "center": [0, -0.145, 0], "radius": 0.055, "height": 0.32},
    "LeftForeArm": {"type": "CapsuleCollider", "center": [0, -0.17, 0], "radius": 0.05, "height": 0.36},
    "RightArm": {"type": "CapsuleCollider", "center": [0, -0.145, 0], "radius": 0.055, "height": 0.32},
    "RightForeArm": {"type": "CapsuleCollider", "center": [0, -0.17, 0], "radius": 0.05, "height": 0.36},
    "LeftUpperLeg": {"type": "CapsuleCollider", "center": [0, -0.225, 0], "radius": 0.075, "height": 0.47},
    "LeftLowerLeg": {"type": "CapsuleCollider", "center": [0, -0.22, 0.02], "radius": 0.06, "height": 0.46},
    "RightUpperLeg": {"type": "CapsuleCollider", "center": [0, -0.225, 0], "radius": 0.075, "height": 0.47},
    "RightLowerLeg": {"type": "CapsuleCollider", "center": [0, -0.22, 0.02], "radius": 0.06, "height": 0.46},
}

# Kilograms; about 75 in all.
MASSES = {
    "Hip": 12, "Spine": 22, "Head": 5, "LeftArm": 2.5, "LeftForeArm": 2, "RightArm": 2.5,
    "RightForeArm": 2, "LeftUpperLeg": 9, "LeftLowerLeg": 5, "RightUpperLeg": 9, "RightLowerLeg": 5,
}

# The joint that holds each part (but the hip) to its parent, anchored at the part's own origin.
# Limits are wide enough for every clip (walking, running, dancing, sitting on the ground, arms
# crossed) from the rest pose, and narrow enough that a falling body keeps a human shape.
JOINTS = {
    "Spine": {"type": "ConeTwistJoint", "axis": [0, 1, 0], "swingAxis": [1, 0, 0],
              "twistLimit": 30, "swingLimit1": 40, "swingLimit2": 30},
    "Head": {"type": "ConeTwistJoint", "axis": [0, 1, 0], "swingAxis": [1, 0, 0],
             "twistLimit": 60, "swingLimit1": 40, "swingLimit2": 30},
    "LeftArm": {"type": "ConeTwistJoint", "axis": [0, -1, 0], "swingAxis": [1, 0, 0],
                "twistLimit": 60, "swingLimit1": 110, "swingLimit2": 90},
    "RightArm": {"type": "ConeTwistJoint", "axis": [0, -1, 0], "swingAxis": [1, 0, 0],
                 "twistLimit": 60, "swingLimit1": 110, "swingLimit2": 90},
    "LeftForeArm": {"type": "HingeJoint", "axis": [1, 0, 0], "useLimits": True, "minAngle": -150, "maxAngle": 5},
    "RightForeArm": {"type": "HingeJoint", "axis": [1, 0, 0], "useLimits": True, "minAngle": -150, "maxAngle": 5},
    "LeftUpperLeg": {"type": "ConeTwistJoint", "axis": [0, -1, 0], "swingAxis": [1, 0, 0],
                     "twistLimit": 30, "swingLimit1": 105, "swingLimit2": 45},
    "RightUpperLeg": {"type": "ConeTwistJoint", "axis": [0, -1, 0], "swingAxis": [1, 0, 0],
                      "twistLimit": 30, "swingLimit1": 105, "swingLimit2": 45},
    "LeftLowerLeg": {"type": "HingeJoint", "axis": [1, 0, 0], "useLimits": True, "minAngle": -5, "maxAngle": 150},
    "RightLowerLeg": {"type": "HingeJoint", "axis": [1, 0, 0], "useLimits": True, "minAngle": -5, "maxAngle": 150},
}

# The swatches of a body palette, in the order of its pixels (one row, left to right). Every piece
# of a body mesh takes its colour from one of them, so one mesh can wear any palette.
SWATCHES = ["skin", "hair", "top", "bottoms", "shoes", "accent", "detail", "headwear"]
SWATCH = {name: i for i, name in enumerate(SWATCHES)}

# Walking and running speeds (metres per second) that the walk and run cycles are made for. The
# game sets the run speed when people panic; people walk at about the walk speed.
WALK_SPEED = 1.3
RUN_SPEED = 2.0
