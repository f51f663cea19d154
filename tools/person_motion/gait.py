"""Walking and running in place. One cycle is two steps, the left heel striking at its start; the
planted foot travels back at the gait's speed, so at that ground speed it stays put in the world."""
import math

import person_rig as rig

from .curves import Curve, bump, hermite
from .feet import place_foot, rolled_ankle, shin_pitch
from .maths import add, clamp, euler_matrix, mat_vec, narrow, rot_x
from .skeleton import FOOT_LENGTH, OFFSET, outward


class Gait:
    """A walk or run cycle of `period` seconds (two steps) at `speed` metres per second.

    Each foot is planted for the `stance` part of its cycle. From its strike until the other foot
    strikes, the planted leg leads: it bends its knee as `stance_knee` says ([(part of the stance,
    degrees), ...], the last bend found so that the hip meets the other leg's strike), and the hip
    rides at the height this asks for: the shin and foot roll on the heel or the toe as one, and the
    thigh reaches up from the knee to the hip. Until it leaves the ground the leg then bends as the
    new leading leg's hip needs. In the air the leg swings forward to its next strike, the knee
    bending up to `swing_knee` degrees at `swing_peak_at` of the swing."""

    TRACE = 120  # steps at which the planted foot's rolling is traced over each half of its stance
    FOOT_X = 0.09  # how far either side of the middle the feet come down

    def __init__(self, speed, period, stance, stance_knee, swing_knee, swing_peak_at, handover=0.25, hip_tilt=0.0):
        self.speed, self.period, self.stance = speed, period, stance
        # The part of the swing over which a foot leaves or meets the ground straight up or down,
        # and how high it has risen by then (metres).
        self.handover, self.handover_lift = handover, 0.12 * handover
        self.hip_rotation = euler_matrix((hip_tilt, 0, 0))
        self.swing_knee, self.swing_peak_at = swing_knee, swing_peak_at
        self.stride = speed * period * stance  # how far a planted foot travels back
        self.strike = (self.stride - FOOT_LENGTH) / 2  # the heel's spot when it strikes
        knee_times = [t for t, _ in stance_knee] + [0.5 / stance]

        def bend(last):
            """Takes `last` as the knee's bend when the other foot strikes, and traces the rolling."""
            self.stance_knee = Curve(knee_times, [k for _, k in stance_knee] + [last])
            self._trace()

        def hip_too_high(last):
            bend(last)
            return self._leading("Left", 0.5, self.rolling[-1])[0] > strike_height

        strike_height = self._leading("Left", 0.0, -20.0, knee=stance_knee[0][1])[0]
        lo, hi = narrow(0.0, 120.0, 16, hip_too_high)
        bend((lo + hi) / 2)
        self.swing_ends = {}
        # Then, both feet down, the leg that struck first bends as the new leading leg's hip needs.
        self.trailing = [self.rolling[-1]]
        for i in range(1, self.TRACE + 1):
            own = 0.5 + (self.stance - 0.5) * i / self.TRACE
            hip = self._hip(self.hip_height(own))
            thigh, knee, _ = place_foot(hip, "Left", self._spot("Left", own), 0.0, prefer=self.trailing[-1])
            self.trailing.append(shin_pitch(hip, thigh, knee))

    def _trace(self):
        """Follows the leading foot's rolling in order, so that it keeps to one way of rolling (toes
        up as the heel strikes, down as the foot leaves)."""
        self.rolling = []
        toes_down = -20.0
        for i in range(self.TRACE + 1):
            toes_down = self._leading("Left", 0.5 * i / self.TRACE, toes_down)[1]
            self.rolling.append(toes_down)

    def _hip(self, height):
        return ((0.0, height, 0.0), self.hip_rotation)

    def _foot_x(self, side):
        return outward(side) * self.FOOT_X

    def _spot(self, side, phase):
        return (self._foot_x(side), self.strike - self.speed * self.period * phase)

    def _toes(self, phase):
        """How far the planted foot's toes point down at `phase` of its cycle, as traced."""
        if phase <= 0.5:
            table, u = self.rolling, phase / 0.5
        else:
            table, u = self.trailing, (phase - 0.5) / (self.stance - 0.5)
        u = clamp(u, 0, 1) * self.TRACE
        i = min(int(u), self.TRACE - 1)
        return table[i] + (table[i + 1] - table[i]) * (u - i)

    def _leading(self, side, phase, prefer, knee=None):
        """(hip height, toes-down angle) at which the leg planted at `phase` of its cycle bends its
        knee as stance_knee says (or `knee` degrees), the rolling nearest `prefer`."""
        wanted = self.stance_knee(phase / self.stance) if knee is None else knee
        spot = self._spot(side, phase)
        joint_x, joint_y = OFFSET[side + "UpperLeg"][0], OFFSET[side + "UpperLeg"][1]

        def leg(toes_down):
            """(hip height, knee bend) of the leg standing on the foot rolled `toes_down`, the thigh
            reaching straight up from the knee; None when the thigh cannot reach the hip's height."""
            ankle = rolled_ankle(spot, 0.0, toes_down)
            knee_point = add(ankle, mat_vec(rot_x(toes_down), (0.0, rig.LOWER_LEG_LENGTH, 0.0)))
            across = rig.UPPER_LEG_LENGTH ** 2 - knee_point[2] ** 2 - (knee_point[0] - joint_x) ** 2
            if across <= 0:
                return None
            hip_joint = knee_point[1] + math.sqrt(across)
            thigh_pitch = math.degrees(math.atan2(-knee_point[2], hip_joint - knee_point[1]))
            return hip_joint - joint_y, toes_down - thigh_pitch

        # Outward from `prefer`, a degree at a time: the first bend that fits is the nearest.
        for i in sorted(range(-60, 61), key=abs):
            a, b = prefer + i - 0.5, prefer + i + 0.5
            la, lb = leg(a), leg(b)
            if la is None or lb is None or (la[1] > wanted) == (lb[1] > wanted):
                continue
            low_bends_more = la[1] > wanted
            a, _ = narrow(a, b, 30, lambda mid: (leg(mid)[1] > wanted) == low_bends_more)
            return leg(a)[0], a
        raise ValueError(f"the planted {side} leg cannot bend its knee {wanted:.0f} degrees at {phase:.2f}")

    def _own_phases(self, phase):
        return (("Left", phase % 1.0), ("Right", (phase + 0.5) % 1.0))

    def hip_height(self, phase):
        """The height the leading leg asks for: the leg whose heel struck last."""
        lead = phase % 0.5
        side = "Left" if phase % 1.0 < 0.5 else "Right"
        return self._leading(side, lead, self._toes(lead))[0]

    def legs(self, phase, hip_height):
        """The leg controls (thigh Euler angles, knee angle) at `phase` of the cycle."""
        hip = self._hip(hip_height)
        out = {}
        for side, own in self._own_phases(phase):
            if own < self.stance:
                thigh, knee, reachable = self._plant(hip, side, own)
                if not reachable:
                    raise ValueError(f"the {side} foot cannot reach its spot at {phase:.2f} of the cycle")
            else:
                thigh, knee = self._swing(hip, side, (own - self.stance) / (1 - self.stance))
            out[side + "UpperLeg"] = thigh
            out[side + "LowerLeg"] = (knee, 0.0, 0.0)
        return out

    def _plant(self, hip, side, own):
        """(thigh, knee, reachable) of the leg planted at `own` phase of its cycle."""
        return place_foot(hip, side, self._spot(side, own), 0.0, prefer=self._toes(own))

    def _planted_leg(self, side, own):
        """(thigh pitch, thigh roll, knee) of the planted leg at `own` phase of its cycle."""
        phase = own if side == "Left" else own + 0.5
        thigh, knee, _ = self._plant(self._hip(self.hip_height(phase)), side, own)
        return thigh[0], thigh[2], knee

    def _swing_ends(self, side):
        """The leg's pose as its foot leaves the ground (the thigh already on its way forward, so
        it starts from rest) and as it strikes, and how fast each changes (per swing)."""
        if side not in self.swing_ends:
            d = 1e-3
            swing = 1 - self.stance
            leave = self._planted_leg(side, self.stance)
            leaving = [0.0, 0.0, 0.0]
            strike = self._planted_leg(side, 0.0)
            striking = [(b - a) / d * swing for a, b in zip(strike, self._planted_leg(side, d))]
            self.swing_ends[side] = (leave, leaving, strike, striking)
        return self.swing_ends[side]

    def _swing(self, hip, side, s):
        """(thigh, knee) of the leg in the air: it swings from the pose in which its foot left the
        ground to the one in which it strikes, striking at the speed it has planted, the knee
        bending up to `swing_knee` degrees on the way. Near both ends the foot rises from and comes
        down to its spot straight up and down as seen on the ground (it lifts off its toe and lands
        on its heel without a slide), blending into the swing."""
        leave, leaving, strike, striking = self._swing_ends(side)
        swing = 1 - self.stance
        angles = [hermite(0, a, ma, 1, b, mb, s) for a, ma, b, mb in zip(leave, leaving, strike, striking)]
        at_peak = hermite(0, leave[2], leaving[2], 1, strike[2], striking[2], self.swing_peak_at)
        angles[2] += (self.swing_knee - at_peak) * bump(s, self.swing_peak_at)
        travel = self.speed * self.period * swing  # how far the ground moves back during the swing
        for near, spot_z, toes_down in ((s, self.strike - self.stride - travel * s, self._toes(self.stance)),
                                        (1 - s, self.strike + travel * (1 - s), self._toes(0.0))):
            if near >= self.handover:
                continue
            u = near / self.handover
            thigh, knee, reachable = place_foot(hip, side, (self._foot_x(side), spot_z), self.handover_lift * u * u,
                                                prefer=toes_down)
            if reachable:
                weight = hermite(0, 0, 0, 1, 1, 0, u)  # of the swing
                planted = (thigh[0], thigh[2], knee)
                angles = [p + (a - p) * weight for p, a in zip(planted, angles)]
        return (angles[0], 0.0, angles[1]), angles[2]
