"""The dances, at 120 beats a minute: SexyDance, which loops, and the seven that end by
themselves (SexyDance_Static, Dance_01_Static ... Dance_06_Static), each starting and ending
standing at ease."""
import math

from .clip import Clip
from .curves import Timeline, wave
from .key_poses import FEET_APART, HANGING, STAND_HEEL, STAND_HEIGHT, both_hands, hand, hands_only, keyed, standing
from .skeleton import SIDES

BEAT = 0.5  # seconds
SETTLE = 0.6  # seconds a dance that ends by itself stands at ease before it ends
HANDS_ON_HIPS = both_hands((0.2, 0.0, 0.0), (1.0, 0.0, -0.3))


def dance(name, keys, length, grounded=True):
    """A dance that starts and ends standing at ease and says StateEnd when done."""
    keys = [(0.0, standing())] + keys + [(length - SETTLE, standing()), (length, standing())]
    # Every key steers a hand that any key places, so that the curves between keys are of one kind.
    for side in SIDES:
        if any(side + "Hand" in c for _, c in keys):
            for _, c in keys:
                c.setdefault(side + "Hand", HANGING[side + "Hand"])
    for _, c in keys:
        hands_only(c)
    return Clip(name, length, keyed(keys), events=[(length, "StateEnd")], grounded=grounded)


def sexy_dance_clip():
    """A slow hip sway on bent knees, one hand up by the head and the other on the hip, then the
    other way round."""
    length = 8 * BEAT
    by_head = both_hands((0.12, 0.6, 0.22), (1.0, -0.2, 0.3))
    first = {"LeftHand": HANDS_ON_HIPS["LeftHand"], "RightHand": by_head["RightHand"]}
    second = {"LeftHand": by_head["LeftHand"], "RightHand": HANDS_ON_HIPS["RightHand"]}
    arms = Timeline([(0.0, first), (3.0 * BEAT, first), (4.0 * BEAT, second), (7.0 * BEAT, second)], loop=length)

    def controls(t):
        sway = wave(t, 2 * BEAT)  # the hips from side to side
        x, roll = 0.06 * sway, 8.0 * sway
        dip = 0.015 * abs(wave(t, 2 * BEAT))
        c = standing(HipPosition=(x, STAND_HEIGHT - 0.03 - dip, 0.0), Hip=(0.0, 6.0 * wave(t, 4 * BEAT), roll),
                     Spine=(2.0, -4.0 * wave(t, 4 * BEAT), -1.6 * roll), Head=(-4.0, 0.0, 0.6 * roll),
                     LeftFoot=(-0.14, STAND_HEEL + 0.02, 0.0), RightFoot=(0.14, STAND_HEEL + 0.02, 0.0))
        c.update(arms(t))
        return hands_only(c)

    return Clip("SexyDance", length, controls, loop=True)


def sexy_static_clip():
    """SexyDance_Static: hands slide down from the chest to the thighs in a body roll, twice, then
    two slow hip circles with the hands on the hips."""
    chest = both_hands((0.11, 0.34, 0.16), (1.0, -0.4, -0.2))
    thighs = both_hands((0.17, -0.16, 0.12), (1.0, 0.0, -0.5))
    keys = []
    for roll in range(2):
        t = 0.6 + roll * 4 * BEAT
        top = standing(HipPosition=(0.0, STAND_HEIGHT - 0.01, 0.03), Hip=(-6.0, 0.0, 0.0), Spine=(-8.0, 0.0, 0.0),
                       Head=(-10.0, 0.0, 0.0), **chest)
        mid = standing(HipPosition=(0.0, STAND_HEIGHT - 0.04, -0.02), Hip=(4.0, 0.0, 0.0), Spine=(10.0, 0.0, 0.0),
                       Head=(6.0, 0.0, 0.0), **chest)
        low = standing(HipPosition=(0.0, STAND_HEIGHT - 0.07, 0.02), Hip=(-8.0, 0.0, 0.0), Spine=(18.0, 0.0, 0.0),
                       Head=(-6.0, 0.0, 0.0), **thighs)
        keys += [(t, top), (t + BEAT, mid), (t + 2.2 * BEAT, low), (t + 3.6 * BEAT, dict(top, **thighs))]
    start = 0.6 + 8 * BEAT
    for step in range(9):
        angle = step * math.pi / 2
        keys.append((start + BEAT * (step + 1),
                     standing(HipPosition=(0.06 * math.sin(angle), STAND_HEIGHT - 0.03, 0.05 * math.cos(angle)),
                              Hip=(-6.0 * math.cos(angle), 0.0, 8.0 * math.sin(angle)),
                              Spine=(5.0 * math.cos(angle), 0.0, -10.0 * math.sin(angle)),
                              Head=(0.0, 0.0, 4.0 * math.sin(angle)), **HANDS_ON_HIPS)))
    return dance("SexyDance_Static", keys, 10.0)


def bounce_and_clap_clip():
    """Dance_01: bounces on the knees to the beat and claps on every other one, nodding along."""
    keys = []
    for beat in range(1, 11):
        t = beat * BEAT
        clap = beat % 2 == 0
        down = standing(HipPosition=(0.0, STAND_HEIGHT - 0.045, -0.02), Spine=(6.0, 0.0, 0.0), Head=(8.0, 0.0, 0.0),
                        **both_hands((0.03, 0.26, 0.3) if clap else (0.2, 0.22, 0.22), (1.0, -1.0, 0.0)))
        up = standing(HipPosition=(0.0, STAND_HEIGHT - 0.005, 0.0), Spine=(2.0, 0.0, 0.0), Head=(-4.0, 0.0, 0.0),
                      **both_hands((0.16, 0.24, 0.26), (1.0, -1.0, 0.0)))
        keys += [(t - 0.25, up), (t, down)]
    return dance("Dance_01_Static", keys, 6.0)


def disco_clip():
    """Dance_02: points up and out to the right, then down across to the left, the hips following,
    the left hand on the hip."""
    on_hip = HANDS_ON_HIPS["LeftHand"]
    up = hand("Right", (0.3, 0.72, 0.22), (1.0, -0.3, 0.0))
    across = hand("Right", (-0.14, -0.12, 0.3), (1.0, 0.0, 0.3))
    x, roll = 0.05, 7.0
    keys = []
    for pointing in range(7):
        t = 0.5 + pointing * 2 * BEAT
        keys += [(t, standing(HipPosition=(x, STAND_HEIGHT - 0.02, 0.0), Hip=(0.0, 8.0, roll), Spine=(0.0, -6.0, -roll),
                              Head=(-12.0, 15.0, 0.0), LeftHand=on_hip, RightHand=up)),
                 (t + BEAT, standing(HipPosition=(-x, STAND_HEIGHT - 0.03, 0.0), Hip=(0.0, -8.0, -roll),
                                     Spine=(8.0, 10.0, roll), Head=(10.0, -12.0, 0.0), LeftHand=on_hip,
                                     RightHand=across))]
    return dance("Dance_02_Static", keys, 8.4)


def step_touch_clip():
    """Dance_03: steps out to the right and brings the left foot in to touch, then the same to the
    left and home again, the arms swinging low on each step and snapping high at each touch."""
    swing = both_hands((0.16, 0.05, 0.3), (1.0, -1.0, 0.0))
    snap = both_hands((0.22, 0.35, 0.2), (1.0, -1.0, 0.0))
    width = 2 * FEET_APART
    feet = {"Left": -FEET_APART, "Right": FEET_APART}
    keys = []
    t = 0.3
    for _ in range(3):
        for lead, trail, sign in (("Right", "Left", 1), ("Left", "Right", -1)):
            out = feet[lead] + sign * 0.24
            close = out - sign * width
            # (the foot that moves, where to, how high it is, the arms, how far the body leans)
            steps = [(lead, (feet[lead] + out) / 2, 0.06, swing, 0.3),  # the leading foot in the air
                     (lead, out, 0.0, swing, 0.5),                       # down: the weight between the feet
                     (trail, (feet[trail] + close) / 2, 0.05, snap, 0.8),  # the other foot comes in
                     (trail, close, 0.0, snap, 1.0)]                     # and touches
            for side, x, lift, arms, share in steps:
                feet[side] = x
                planted = {s: (feet[s], STAND_HEEL, lift if s == side else 0.0) for s in SIDES}
                centre = (feet["Left"] + feet["Right"]) / 2
                t += 0.5 * BEAT
                keys.append((t, standing(HipPosition=(centre, STAND_HEIGHT - 0.035, 0.0),
                                         Hip=(0.0, 0.0, sign * 4.0 * share),
                                         Spine=(0.0, 0.0, -sign * 4.0 * share), Head=(0.0, -sign * 10.0 * share, 0.0),
                                         LeftFoot=planted["Left"], RightFoot=planted["Right"], **arms)))
    return dance("Dance_03_Static", keys, t + 1.0)


def arm_wave_clip():
    """Dance_04: the arms held out to the sides, a wave running from the left hand across the
    shoulders to the right hand and back, the chest popping with it."""
    arms_out = {"LeftArm": (0.0, 0.0, -82.0), "LeftForeArm": (-10.0, 0.0, 0.0),
                "RightArm": (0.0, 0.0, 82.0), "RightForeArm": (-10.0, 0.0, 0.0)}
    base = standing(HipPosition=(0.0, STAND_HEIGHT - 0.02, 0.0), **arms_out)
    wave_steps = [
        dict(LeftArm=(-10.0, 30.0, -70.0), LeftForeArm=(-70.0, 0.0, 0.0)),
        dict(LeftArm=(0.0, 0.0, -60.0), LeftForeArm=(-20.0, 0.0, 0.0), Spine=(0.0, 0.0, 6.0)),
        dict(Spine=(0.0, 0.0, 0.0), Head=(-6.0, 0.0, 0.0), HipPosition=(0.0, STAND_HEIGHT - 0.04, 0.0)),
        dict(RightArm=(0.0, 0.0, 60.0), RightForeArm=(-20.0, 0.0, 0.0), Spine=(0.0, 0.0, -6.0)),
        dict(RightArm=(-10.0, -30.0, 70.0), RightForeArm=(-70.0, 0.0, 0.0)),
    ]
    keys = [(0.6, base)]
    t = 0.6
    for sweep in range(4):
        steps = wave_steps if sweep % 2 == 0 else list(reversed(wave_steps))
        for step in steps:
            t += 0.5 * BEAT
            keys.append((t, dict(base, **step)))
        t += 0.5 * BEAT
        keys.append((t, base))
    return dance("Dance_04_Static", keys, t + 1.0)


def twist_clip():
    """Dance_05: the twist, low on bent knees, hips and shoulders turning against each other, going
    down and coming back up."""
    keys = []
    for beat in range(12):
        t = 0.5 + beat * BEAT
        sign = 1 if beat % 2 == 0 else -1
        depth = 0.07 + 0.06 * math.sin(math.pi * beat / 11)
        keys.append((t, standing(HipPosition=(0.0, STAND_HEIGHT - depth, -0.03), Hip=(4.0, 22.0 * sign, 0.0),
                                 Spine=(10.0, -26.0 * sign, 0.0), Head=(-8.0, 8.0 * sign, 0.0),
                                 LeftFoot=(-0.14, STAND_HEEL + 0.03, 0.0), RightFoot=(0.14, STAND_HEEL + 0.03, 0.0),
                                 LeftArm=(-35.0 + 15 * sign, 0.0, -18.0), LeftForeArm=(-95.0, 0.0, 0.0),
                                 RightArm=(-35.0 - 15 * sign, 0.0, 18.0), RightForeArm=(-95.0, 0.0, 0.0))))
    return dance("Dance_05_Static", keys, 7.2)


def raise_the_roof_clip():
    """Dance_06: bouncing, then hopping, and pushing both hands up to the sky on every beat."""
    low = both_hands((0.25, 0.46, 0.18), (1.0, -0.5, 0.0))
    high = both_hands((0.3, 0.74, 0.2), (1.0, -0.3, 0.0))
    keys = []
    for beat in range(10):
        t = 0.6 + beat * BEAT
        hop = 0.035 if 4 <= beat < 8 else 0.0
        keys += [(t, standing(HipPosition=(0.0, STAND_HEIGHT - 0.06, -0.02), Spine=(6.0, 0.0, 0.0),
                              Head=(4.0, 0.0, 0.0), **low)),
                 (t + 0.5 * BEAT, standing(HipPosition=(0.0, STAND_HEIGHT - 0.005 + hop, 0.0), Head=(-10.0, 0.0, 0.0),
                                           LeftFoot=(-FEET_APART, STAND_HEEL, hop),
                                           RightFoot=(FEET_APART, STAND_HEEL, hop),
                                           **high))]
    return dance("Dance_06_Static", keys, 6.8, grounded=False)
