"""The everyday states: Idle, Smoking, CrossedArms, LeaningAgaintWall and SittingOnGround."""
from .clip import Clip
from .curves import Timeline, wave
from .key_poses import HANGING, STAND_HEIGHT, both_hands, breathe, hand, hands_only, keyed, shifted, standing
from .maths import add, sub
from .pose import solve
from .skeleton import MOUTH, OFFSET, SIDES, frames, in_spine_frame, outward

WALL = 0.21  # how far behind the root a leaning person's wall stands


def idle_clip():
    """Breathing, a slow weight shift from foot to foot and back, a glance to the side."""
    length = 2.6
    glance = Timeline([(0.0, {"y": 0.0}), (0.9, {"y": 0.0}), (1.3, {"y": 24.0}), (1.8, {"y": 22.0}),
                       (2.2, {"y": 0.0})], loop=length)

    def controls(t):
        breath = wave(t, length / 2, -0.25)
        shift = wave(t, length)
        return shifted(standing(), HipPosition=(0.025 * shift, -0.004 * abs(shift), 0.0), Hip=(0.0, 0.0, -2.0 * shift),
                       Spine=(1.2 * breath, 0.0, 2.5 * shift), Head=(-1.0 * breath, glance(t)["y"][0], -0.8 * shift),
                       LeftArm=(1.5 * breath, 0.0, -1.0 * breath), RightArm=(1.5 * breath, 0.0, 1.0 * breath),
                       LeftForeArm=(-2.0 * breath, 0, 0), RightForeArm=(-2.0 * breath, 0, 0))

    return Clip("Idle", length, controls, loop=True, events=[(length, "IdleEnd")])


def smoking_clip():
    """Brings the cigarette to the mouth, draws, lowers it and breathes out, twice, then drops it."""
    mouth = add(OFFSET["Head"], MOUTH)
    hang = HANGING["RightHand"]
    hold = hand("Right", (0.17, 0.12, 0.22), (1.0, -1.0, -0.4))
    low = hand("Right", (0.2, 0.0, 0.18), (1.0, -1.0, -0.6))
    draw = hand("Right", sub(mouth, (0.0, 0.0, 0.03)), (0.5, -1.0, 0.5))
    at_ease = standing(HipPosition=(-0.02, STAND_HEIGHT - 0.002, 0.0), Hip=(0.0, 0.0, 2.0), Spine=(0.0, 0.0, -2.0),
                       LeftArm=(3.0, 0.0, -6.0), LeftForeArm=(-15.0, 0.0, 0.0))

    def pose(fingers, head=(0.0, 0.0, 0.0), spine=(0.0, 0.0, -2.0)):
        return hands_only(dict(at_ease, RightFingers=fingers, Head=head, Spine=spine))

    # The first and last keys hang the arm as standing() does, so the clip meets Idle both ways.
    resting = dict(pose(hang), HipPosition=standing()["HipPosition"], Hip=(0, 0, 0), Spine=(0, 0, 0))
    keys = [(0.0, resting),
            (1.1, pose(hold)), (1.8, pose(draw, head=(6.0, 0.0, 0.0))),
            (2.8, pose(draw, (5.0, 0.0, 0.0), (-3.0, 0.0, -2.0))),
            (3.5, pose(low, (-12.0, 5.0, 0.0))), (4.6, pose(low, (-6.0, 18.0, 0.0))),
            (5.3, pose(hold, (0.0, 5.0, 0.0))),
            (5.9, pose(draw, (6.0, 0.0, 0.0))), (6.9, pose(draw, (5.0, 0.0, 0.0), (-3.0, 0.0, -2.0))),
            (7.6, pose(low, (-14.0, -4.0, 0.0))), (8.8, pose(low, (-4.0, -16.0, 0.0))),
            (9.7, resting), (10.4, resting)]
    return Clip("Smoking", 10.4, keyed(keys, extra=lambda t, c: breathe(t, c, 2.6, 0.8)),
                events=[(10.4, "StateEnd")])


def crossed_arms_clip():
    """Arms folded, weight on one leg then the other, a look to each side."""
    right = hands_only(standing(HipPosition=(0.025, STAND_HEIGHT - 0.003, 0.0), Hip=(0.0, 0.0, 3.0),
                                Spine=(0.0, 0.0, -3.0), LeftHand=hand("Left", (0.1, 0.21, 0.2), (-1.0, -0.6, 0.0)),
                                RightHand=hand("Right", (-0.1, 0.25, 0.16), (1.0, -0.6, 0.0))))
    left = dict(right, HipPosition=(-0.025, STAND_HEIGHT - 0.003, 0.0), Hip=(0.0, 0.0, -3.0), Spine=(0.0, 0.0, 3.0))
    keys = [(0.0, right), (1.2, dict(right, Head=(2.0, -25.0, 0.0))), (2.2, dict(right, Head=(2.0, -22.0, 0.0))),
            (2.8, right), (3.4, left), (4.3, dict(left, Head=(0.0, 28.0, -3.0))),
            (5.2, dict(left, Head=(0.0, 25.0, -3.0))),
            (5.8, left), (6.6, right)]
    return Clip("CrossedArms", 7.0, keyed(keys, loop=7.0, extra=lambda t, c: breathe(t, c, 3.5)), loop=True)


def leaning_clip():
    """Leaning back on a wall WALL behind, hands in the pockets, the right foot's sole flat on the
    wall (its shin level, the foot pointing down), looking about."""
    lean = hands_only(standing(HipPosition=(0.01, STAND_HEIGHT - 0.02, -0.08), Spine=(-3.0, 0.0, 0.0),
                               LeftFoot=(-0.1, 0.1, 0.0),
                               RightUpperLeg=(-50.0, 0.0, 4.0), RightLowerLeg=(142.0, 0.0, 0.0),
                               **both_hands((0.17, -0.06, 0.09), (1.0, -0.2, -1.0))))
    lean.pop("RightFoot")
    keys = [(0.0, lean), (1.0, dict(lean, Head=(-4.0, -30.0, 0.0))), (2.2, dict(lean, Head=(-3.0, -28.0, 0.0))),
            (3.0, dict(lean, Head=(2.0, 0.0, 0.0))), (4.0, dict(lean, Head=(-2.0, 32.0, 3.0))),
            (5.0, dict(lean, Head=(-2.0, 30.0, 3.0))), (5.8, lean)]
    return Clip("LeaningAgaintWall", 6.5, keyed(keys, loop=6.5, extra=lambda t, c: breathe(t, c, 3.25)), loop=True)


def sitting_clip():
    """Squats, sits down on the ground with the knees up and the forearms on them, looks about for
    a while, then gets up again."""
    sit = standing(HipPosition=(0.0, 0.16, -0.45), Hip=(-30.0, 0.0, 0.0), Spine=(26.0, 0.0, 0.0),
                   Head=(4.0, 0.0, 0.0), LeftFoot=(-0.13, 0.15, 0.0), RightFoot=(0.13, 0.15, 0.0))
    seated = solve(sit)
    on_knees = {}
    for side in SIDES:
        knee = frames(seated)[side + "LowerLeg"][0]
        target = in_spine_frame(seated, add(knee, (0.0, 0.03, 0.1)))
        on_knees[side + "Hand"] = hand(side, target, (outward(side), -0.5, -0.5))
    behind = both_hands((0.26, -0.05, -0.2), (1.0, 0.0, -1.0))
    at_rest = dict(standing(), **HANGING)
    squat = dict(standing(HipPosition=(0.0, 0.5, -0.2), Spine=(35.0, 0.0, 0.0), Head=(-22.0, 0.0, 0.0)),
                 **both_hands((0.2, 0.1, 0.38)))
    low = dict(standing(HipPosition=(0.0, 0.3, -0.36), Hip=(-20.0, 0.0, 0.0), Spine=(34.0, 0.0, 0.0),
                        Head=(-12.0, 0.0, 0.0), LeftFoot=(-0.12, 0.06, 0.0), RightFoot=(0.12, 0.06, 0.0)), **behind)
    landed = dict(sit, **behind)
    rest = dict(sit, **on_knees)
    keys = [(0.0, at_rest), (1.1, squat), (1.9, low), (2.6, landed), (3.3, rest),
            (4.6, dict(rest, Head=(2.0, -35.0, 0.0))), (5.8, dict(rest, Head=(6.0, -30.0, 0.0))),
            (6.6, dict(rest, Spine=(20.0, 0.0, 0.0), Head=(-2.0, 5.0, 0.0))),
            (7.8, dict(rest, Head=(4.0, 34.0, 2.0))), (9.0, dict(rest, Head=(2.0, 30.0, 2.0))), (9.8, rest),
            (10.4, dict(landed, Spine=(34.0, 0.0, 0.0))), (11.1, low), (11.9, squat),
            (12.8, dict(standing(HipPosition=(0.0, STAND_HEIGHT - 0.05, -0.04), Spine=(12.0, 0.0, 0.0)), **HANGING)),
            (13.6, at_rest), (14.0, at_rest)]
    keys = [(t, hands_only(dict(c))) for t, c in keys]
    return Clip("SittingOnGround", 14.0, keyed(keys, extra=lambda t, c: breathe(t, c, 3.0, 0.8 if 3 < t < 10 else 0.0)),
                events=[(14.0, "StateEnd")])
