#!/usr/bin/env python3
"""Writes the people's motion: their animator controller, one clip per activity, and previews.

Every person's root carries an Animator with the controller Animation/NPC/NPC.json. Its integer
parameter "State" holds the person's NPCState value and its states are named after NPCState:
  - State picks the state, from any state but Run and Die: Idle 0, Smoking 2, SexyDance 3,
    LeaningAgaintWall 4, CrossedArms 5, SittingOnGround 6, SexyDance_Static 50 ... Dance_06_Static 56,
    Die 101 (no motion: the game switches the animator off and the ragdoll takes over).
  - Walk needs State 1 and the trigger "Walk" together; from Walk a new walk goes on walking.
  - The trigger "Run" leads to Run from every state, whatever State says, and nothing leaves Run.
Cross-fades take 0.25 s (0.2 s into Run).

Events reach only the components on the animator's own object, the person's root (where the
NPCController lives), never its body parts; and a state being faded out raises none, so an event
must not sit where a cross-fade could swallow it. Idle raises IdleEnd at the end of every loop; the
activities that end by themselves (Smoking, SittingOnGround, the seven _Static dances) raise
StateEnd once, at their last frame; SexyDance, LeaningAgaintWall and CrossedArms loop until the
game sets State 0.

Clips animate the 11 body parts of tools/person_rig.py by their paths: Euler angles away from the
rest pose for every part, and the hip's local position. Walk and Run play in place: the controller
scales their playback with the person's measured ground speed (speedReference = the rig's walk and
run speeds), so the planted foot stays where it touched down while the agent moves the root. Feet
are placed by solving the leg for a sole point on the ground: a foot has no joint of its own, so it
rolls on its heel (toes up) or its toe (heel up). LeaningAgaintWall expects a wall 0.21 m behind
the person's root. The tool checks every sampled pose against the rig's joint limits and the
ground, and refuses to write a clip that leaves them.

Also written: Animation/NPC/Preview/ (a controller per state whose default state is that state, a
clip that ends starting again after a second's rest; WalkInPlace and RunInPlace, which play at their
own pace; and the clips that carry the preview's walkers along), Meshes/Preview/Mannequin.json, the
figure Prefabs/Preview/MotionFigure.json and the preview scenes Motion (the everyday states),
MotionDance and MotionGait, and tests/platform/anim/fixtures/PersonRig.json (the skeleton, joint
limits, soles and pelvis that the motion test measures against). The previews have nothing that
takes the clips' events, so the log says so once for each.

Nothing here is random, so a rerun writes the same files.
"""
import json
import math
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import person_rig as rig  # noqa: E402

REPO = Path(__file__).resolve().parent.parent
RESOURCES = REPO / "assets" / "resources"
CLIP_FOLDER = "Animation/NPC"
RIG_FIXTURE = REPO / "tests" / "platform" / "anim" / "fixtures" / "PersonRig.json"

# ---------------------------------------------------------------------------------------------
# Vectors and rotations, as the runtime has them: left-handed, y up, z forward; an Euler rotation
# (x, y, z) turns by z about forward, then x about right, then y about up (R = Ry Rx Rz).


def add(a, b):
    return tuple(x + y for x, y in zip(a, b))


def sub(a, b):
    return tuple(x - y for x, y in zip(a, b))


def scale(a, s):
    return tuple(x * s for x in a)


def dot(a, b):
    return sum(x * y for x, y in zip(a, b))


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def length(a):
    return math.sqrt(dot(a, a))


def normalize(a):
    n = length(a)
    return scale(a, 1 / n) if n > 1e-12 else (0.0, 0.0, 0.0)


def clamp(x, lo, hi):
    return max(lo, min(hi, x))


def rot_x(deg):
    c, s = math.cos(math.radians(deg)), math.sin(math.radians(deg))
    return ((1, 0, 0), (0, c, -s), (0, s, c))


def rot_y(deg):
    c, s = math.cos(math.radians(deg)), math.sin(math.radians(deg))
    return ((c, 0, s), (0, 1, 0), (-s, 0, c))


def rot_z(deg):
    c, s = math.cos(math.radians(deg)), math.sin(math.radians(deg))
    return ((c, -s, 0), (s, c, 0), (0, 0, 1))


def mat_mul(a, b):
    return tuple((r[0] * b[0][0] + r[1] * b[1][0] + r[2] * b[2][0], r[0] * b[0][1] + r[1] * b[1][1] + r[2] * b[2][1],
                  r[0] * b[0][2] + r[1] * b[1][2] + r[2] * b[2][2]) for r in a)


def mat_vec(m, v):
    return tuple(r[0] * v[0] + r[1] * v[1] + r[2] * v[2] for r in m)


def transpose(m):
    return tuple(tuple(m[c][r] for c in range(3)) for r in range(3))


def columns(x, y, z):
    return tuple((x[r], y[r], z[r]) for r in range(3))


def euler_matrix(e):
    return mat_mul(rot_y(e[1]), mat_mul(rot_x(e[0]), rot_z(e[2])))


def matrix_euler(m):
    x = math.degrees(math.asin(clamp(-m[1][2], -1.0, 1.0)))
    y = math.degrees(math.atan2(m[0][2], m[2][2]))
    z = math.degrees(math.atan2(m[1][0], m[1][1]))
    return (x, y, z)


def axis_angle(axis, deg):
    """The rotation by `deg` about the unit `axis` (turning as rot_x does about x)."""
    x, y, z = axis
    c, s = math.cos(math.radians(deg)), math.sin(math.radians(deg))
    t = 1 - c
    return ((t * x * x + c, t * x * y - s * z, t * x * z + s * y),
            (t * x * y + s * z, t * y * y + c, t * y * z - s * x),
            (t * x * z - s * y, t * y * z + s * x, t * z * z + c))


def signed_angle(a, b, axis):
    return math.degrees(math.atan2(dot(cross(a, b), axis), dot(a, b)))


def wrap(deg):
    return (deg + 180) % 360 - 180


def turn_between(a, b):
    """Degrees of the rotation that takes one set of Euler angles to another."""
    trace = sum(x * y for row_a, row_b in zip(euler_matrix(a), euler_matrix(b)) for x, y in zip(row_a, row_b))
    return math.degrees(math.acos(clamp((trace - 1) / 2, -1, 1)))


# ---------------------------------------------------------------------------------------------
# The skeleton.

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


def point(frames_, part, local):
    position, rotation = frames_[part]
    return add(position, mat_vec(rotation, local))


# ---------------------------------------------------------------------------------------------
# Legs: a two-bone chain (thigh, shin) whose foot rolls on the ground.


def leg_angles(hip_frame, side, ankle):
    """Thigh Euler angles and knee angle that bring the ankle to `ankle` (root frame), the knee
    bending straight ahead; and whether it was within reach."""
    upper = side + "UpperLeg"
    hip_position, hip_rotation = hip_frame
    joint = add(hip_position, mat_vec(hip_rotation, OFFSET[upper]))
    d_vec = mat_vec(transpose(hip_rotation), sub(ankle, joint))
    a, b = rig.UPPER_LEG_LENGTH, rig.LOWER_LEG_LENGTH
    d = length(d_vec)
    reachable = d <= a + b - 1e-4
    d_clamped = clamp(d, abs(a - b) + 1e-4, a + b - 1e-4)
    d_vec = scale(normalize(d_vec), d_clamped)
    knee = math.degrees(math.acos(clamp((d_clamped ** 2 - a * a - b * b) / (2 * a * b), -1, 1)))
    ly = -a - b * math.cos(math.radians(knee))
    lz = -b * math.sin(math.radians(knee))
    roll = math.degrees(math.asin(clamp(-d_vec[0] / ly, -1, 1)))
    pitch = math.degrees(math.atan2(d_vec[2], d_vec[1]) -
                         math.atan2(lz, ly * math.cos(math.radians(roll))))
    return (wrap(pitch), 0.0, roll), knee, reachable


def shin_pitch(hip_frame, thigh, knee):
    """How far the shin's forward axis points down (degrees): the foot's toes-down angle."""
    rotation = mat_mul(hip_frame[1], mat_mul(euler_matrix(thigh), rot_x(knee)))
    forward = mat_vec(rotation, (0, 0, 1))
    return math.degrees(math.atan2(-forward[1], forward[2]))


def place_foot(hip_frame, side, spot, lift, prefer=0.0):
    """Thigh and knee angles for a foot whose heel, were the foot flat, would sit at `spot` (x, z)
    with its lowest sole point `lift` above the ground. Toes up, the foot rests on its heel there;
    heel up, on its toe, a foot's length ahead. Returns (thigh, knee, reachable)."""

    def rolled(toes_down):
        return solve(toes_down)[1:]

    def solve(toes_down):
        if toes_down <= 0:
            pivot, offset = (spot[0], lift, spot[1]), sub(HEEL, ANKLE)
        else:
            pivot, offset = (spot[0], lift, spot[1] + FOOT_LENGTH), sub(TOE, ANKLE)
        ankle = sub(pivot, mat_vec(rot_x(toes_down), offset))
        thigh, knee, reachable = leg_angles(hip_frame, side, ankle)
        return shin_pitch(hip_frame, thigh, knee) - toes_down, thigh, knee, reachable

    # Several rollings may fit (a soft knee over a flat foot, or the same knee further bent over a
    # raised heel): take the one nearest `prefer` (toes down, degrees); a standing person's is flat.
    residuals = {}

    def residual(i):
        if i not in residuals:
            residuals[i] = solve(FOOT_SCAN[i])[0]
        return residuals[i]

    brackets = sorted(range(len(FOOT_SCAN) - 1),
                      key=lambda i: abs((FOOT_SCAN[i] + FOOT_SCAN[i + 1]) / 2 - prefer))
    unreachable = None
    for i in brackets:
        if (residual(i) > 0) == (residual(i + 1) > 0):
            continue
        lo, hi, lo_positive = FOOT_SCAN[i], FOOT_SCAN[i + 1], residual(i) > 0
        for _ in range(24):
            mid = (lo + hi) / 2
            if (solve(mid)[0] > 0) == lo_positive:
                lo = mid
            else:
                hi = mid
        found = rolled((lo + hi) / 2)
        if found[2]:
            return found
        unreachable = unreachable or found
    if unreachable is None:
        raise ValueError(f"the {side} foot finds no way to stand at {spot}")
    return unreachable


# Toes-down angles at which place_foot looks for a rolling that fits, a degree apart: two rollings
# can lie close together.
FOOT_SCAN = [float(a) for a in range(-100, 101)]


# ---------------------------------------------------------------------------------------------
# Arms: where a key pose wants the wrist (or the fingers), in the spine's frame.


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


# ---------------------------------------------------------------------------------------------
# Key poses. A pose's controls: "HipPosition" (x, y, z), Euler angles for "Hip", "Spine", "Head";
# for each arm either "<Side>Hand" or "<Side>Fingers" (where the wrist or the fingers go, then the
# direction the elbow leans to, all in the spine's frame: see arm_toward) or the upper arm's Euler
# angles and the elbow's angle; for each leg either "<Side>Foot" (x, z, lift: see place_foot) or the
# thigh's Euler angles and the knee's angle.


def monotone_slopes(times, values, period=None):
    """Slopes for a cubic through the points that never overshoots them (Fritsch-Carlson); with a
    period the curve wraps round (the first and last point are the same moment)."""
    n = len(times)
    if period is not None:
        times = [times[-2] - period] + list(times) + [times[1] + period]
        values = [values[-2]] + list(values) + [values[1]]
    secants = [(values[i + 1] - values[i]) / (times[i + 1] - times[i]) for i in range(len(times) - 1)]
    slopes = []
    for i in range(len(times)):
        if i == 0 or i == len(times) - 1:
            slopes.append(0.0 if period is None else secants[min(i, len(secants) - 1)])
            continue
        before, after = secants[i - 1], secants[i]
        if before * after <= 0:
            slopes.append(0.0)
        else:
            h0, h1 = times[i] - times[i - 1], times[i + 1] - times[i]
            w0, w1 = 2 * h1 + h0, h1 + 2 * h0
            slopes.append((w0 + w1) / (w0 / before + w1 / after))
    return slopes[1:-1] if period is not None else slopes[:n]


def hermite(t0, v0, m0, t1, v1, m1, t):
    span = t1 - t0
    s = (t - t0) / span
    return ((2 * s ** 3 - 3 * s ** 2 + 1) * v0 + (s ** 3 - 2 * s ** 2 + s) * span * m0 +
            (-2 * s ** 3 + 3 * s ** 2) * v1 + (s ** 3 - s ** 2) * span * m1)


class Timeline:
    """Controls that ease from key pose to key pose: [(time, controls), ...]. A looping timeline
    comes back to its first pose at `loop` seconds."""

    def __init__(self, keys, loop=None):
        if loop is not None:
            keys = list(keys) + [(loop, keys[0][1])]
        self.times = [time for time, _ in keys]
        self.names = list(keys[0][1])
        self.loop = loop
        self.curves = {}
        for name in self.names:
            rows = [tuple(_as_tuple(controls[name])) for _, controls in keys]
            channels = []
            for c in range(len(rows[0])):
                values = [row[c] for row in rows]
                channels.append((values, monotone_slopes(self.times, values, loop)))
            self.curves[name] = channels

    def __call__(self, t):
        if self.loop is not None:
            t %= self.loop
        t = clamp(t, self.times[0], self.times[-1])
        later = next((k for k, time in enumerate(self.times) if time > t), len(self.times))
        i = max(0, min(len(self.times) - 2, later - 1))
        t0, t1 = self.times[i], self.times[i + 1]
        out = {}
        for name, channels in self.curves.items():
            out[name] = tuple(hermite(t0, values[i], slopes[i], t1, values[i + 1], slopes[i + 1], t)
                              for values, slopes in channels)
        return out


def _as_tuple(value):
    return value if isinstance(value, (tuple, list)) else (value,)


def wave(t, period, phase=0.0):
    """A sine of the given period (seconds), `phase` in cycles."""
    return math.sin(2 * math.pi * (t / period + phase))


def bump(s, peak_at=0.5):
    """Rises from 0 at s = 0 to 1 at `peak_at` and falls back to 0 at s = 1, flat at both ends."""
    if s <= 0 or s >= 1:
        return 0.0
    return math.sin(math.pi * s ** (math.log(0.5) / math.log(peak_at))) ** 2


def solve(controls):
    """The full pose (Euler angles of every part, the hip's position) for a pose's controls."""
    pose = {"HipPosition": tuple(controls["HipPosition"])}
    for part in PARTS:
        value = _as_tuple(controls.get(part, (0.0, 0.0, 0.0)))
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


# ---------------------------------------------------------------------------------------------
# What every pose must respect.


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


# The pelvis as a box in the hip's frame (the hip's collider).
PELVIS_CENTRE, PELVIS_SIZE = rig.COLLIDERS["Hip"]["center"], rig.COLLIDERS["Hip"]["size"]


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


# ---------------------------------------------------------------------------------------------
# Walking and running in place. One cycle is two steps, the left heel striking at its start; the
# planted foot travels back at the gait's speed, so at that ground speed it stays put in the world.


class Gait:
    """A walk or run cycle of `period` seconds (two steps) at `speed` metres per second.

    Each foot is planted for the `stance` part of its cycle. From its strike until the other foot
    strikes, the planted leg leads: it bends its knee as `stance_knee` says ([(part of the stance,
    degrees), ...], the last bend found so that the hip meets the other leg's strike), and the hip
    rides at the height this asks for: the shin and foot roll on the heel or the toe as one, and the
    thigh reaches up from the knee to the hip. Until it leaves the ground the leg then bends as the
    new leading leg's hip needs. In the air the leg swings forward to its next strike, the knee
    bending up to `swing_knee` degrees at `swing_peak_at` of the swing."""

    TRACE = 120

    def __init__(self, speed, period, stance, stance_knee, swing_knee, swing_peak_at, handover=0.25, hip_tilt=0.0,
                 foot_x=0.09, centre=0.0):
        self.speed, self.period, self.stance = speed, period, stance
        # The part of the swing over which a foot leaves or meets the ground straight up or down,
        # and how high it has risen by then (metres).
        self.handover, self.handover_lift = handover, 0.12 * handover
        self.hip_rotation = euler_matrix((hip_tilt, 0, 0))
        self.swing_knee, self.swing_peak_at = swing_knee, swing_peak_at
        self.foot_x = foot_x
        self.stride = speed * period * stance  # how far a planted foot travels back
        self.strike = centre + (self.stride - FOOT_LENGTH) / 2  # the heel's spot when it strikes
        self.knee_times = [t for t, _ in stance_knee] + [0.5 / stance]
        strike_height = self._leading("Left", 0.0, -20.0, knee=stance_knee[0][1])[0]
        lo, hi = 0.0, 120.0
        for _ in range(16):
            mid = (lo + hi) / 2
            self._set_knee(stance_knee, mid)
            self._trace()
            lo, hi = (mid, hi) if self._leading("Left", 0.5, self.rolling[-1])[0] > strike_height else (lo, mid)
        self._set_knee(stance_knee, (lo + hi) / 2)
        self._trace()
        self.swing_ends = {}
        # Then, both feet down, the leg that struck first bends as the new leading leg's hip needs.
        self.trailing = [self.rolling[-1]]
        for i in range(1, self.TRACE + 1):
            own = 0.5 + (self.stance - 0.5) * i / self.TRACE
            hip = ((0.0, self.hip_height(own), 0.0), self.hip_rotation)
            thigh, knee, _ = place_foot(hip, "Left", self._spot("Left", own), 0.0, prefer=self.trailing[-1])
            self.trailing.append(shin_pitch(hip, thigh, knee))

    def _set_knee(self, stance_knee, last):
        self.knee_values = [k for _, k in stance_knee] + [last]
        self.knee_slopes = monotone_slopes(self.knee_times, self.knee_values)

    def _trace(self):
        """Follows the leading foot's rolling in order, so that it keeps to one way of rolling (toes
        up as the heel strikes, down as the foot leaves)."""
        self.rolling = []
        toes_down = -20.0
        for i in range(self.TRACE + 1):
            toes_down = self._leading("Left", 0.5 * i / self.TRACE, toes_down)[1]
            self.rolling.append(toes_down)

    def _foot_x(self, side):
        return -self.foot_x if side == "Left" else self.foot_x

    def _spot(self, side, phase):
        return (self._foot_x(side), self.strike - self.speed * self.period * phase)

    def _stance_knee(self, phase):
        s = phase / self.stance
        i = max(0, min(len(self.knee_times) - 2, sum(1 for t in self.knee_times if t <= s) - 1))
        return hermite(self.knee_times[i], self.knee_values[i], self.knee_slopes[i], self.knee_times[i + 1],
                       self.knee_values[i + 1], self.knee_slopes[i + 1], s)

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
        wanted = self._stance_knee(phase) if knee is None else knee
        spot = self._spot(side, phase)
        joint_x, joint_y = OFFSET[side + "UpperLeg"][0], OFFSET[side + "UpperLeg"][1]

        def leg(toes_down):
            if toes_down <= 0:
                pivot, offset = (spot[0], 0.0, spot[1]), sub(HEEL, ANKLE)
            else:
                pivot, offset = (spot[0], 0.0, spot[1] + FOOT_LENGTH), sub(TOE, ANKLE)
            ankle = sub(pivot, mat_vec(rot_x(toes_down), offset))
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
            for _ in range(30):
                mid = (a + b) / 2
                lm = leg(mid)
                if (lm[1] > wanted) == (la[1] > wanted):
                    a, la = mid, lm
                else:
                    b = mid
            return la[0], a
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
        hip = ((0.0, hip_height, 0.0), self.hip_rotation)
        out = {}
        for side, own in self._own_phases(phase):
            if own < self.stance:
                thigh, knee, reachable = place_foot(hip, side, self._spot(side, own), 0.0, prefer=self._toes(own))
            else:
                thigh, knee, reachable = self._swing(hip, side, (own - self.stance) / (1 - self.stance))
            if not reachable:
                raise ValueError(f"the {side} foot cannot reach its spot at {phase:.2f} of the cycle")
            out[side + "UpperLeg"] = thigh
            out[side + "LowerLeg"] = (knee, 0.0, 0.0)
        return out

    def _planted_leg(self, side, own):
        """(thigh pitch, thigh roll, knee) of the planted leg at `own` phase of its cycle."""
        phase = own if side == "Left" else own + 0.5
        hip = ((0.0, self.hip_height(phase), 0.0), self.hip_rotation)
        thigh, knee, _ = place_foot(hip, side, self._spot(side, own), 0.0, prefer=self._toes(own))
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
        """The leg in the air swings from the pose in which its foot left the ground to the one in
        which it strikes, striking at the speed it has planted, the knee bending up to
        `swing_knee` degrees on the way. Near both ends the foot rises from and comes down to
        its spot straight up and down as seen on the ground (it lifts off its toe and lands on its
        heel without a slide), blending into the swing."""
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
        return (angles[0], 0.0, angles[1]), angles[2], True


# ---------------------------------------------------------------------------------------------
# Clips: sampled poses, checked, written as curves.

SAMPLE_RATE = 30  # poses per second that the tool solves; the written keys are thinned from these
ROTATION_TOLERANCE = 0.1  # degrees that thinning may leave between a curve and its samples
POSITION_TOLERANCE = 0.0005  # metres
GROUND_TOLERANCE = 0.004  # metres a sole may sit off the ground
MAX_TURN_PER_SAMPLE = 30  # degrees a part may turn from one sample to the next


class Clip:
    """One state's motion: `controls(t)` gives a pose's controls at t seconds. `grounded` clips keep
    a foot on the ground all the time."""

    def __init__(self, name, length, controls, loop=False, events=(), grounded=True):
        self.name, self.length, self.controls, self.loop = name, length, controls, loop
        self.events, self.grounded = list(events), grounded

    def poses(self):
        count = max(2, round(self.length * SAMPLE_RATE))
        times = [self.length * i / count for i in range(count + 1)]
        poses = [solve(self.controls(t)) for t in times]
        if self.loop:
            poses[-1] = poses[0]
        for t, pose in zip(times, poses):
            self._check(t, pose)
        for t, before, after in zip(times[1:], poses, poses[1:]):
            for part in PARTS:
                turn = turn_between(before[part], after[part])
                if turn > MAX_TURN_PER_SAMPLE:
                    raise ValueError(f"{self.name} at {t:.2f} s: {part} turns {turn:.0f} degrees in one sample")
        return times, poses

    def _check(self, t, pose):
        where = f"{self.name} at {t:.2f} s"
        for part in rig.JOINTS:
            excess = joint_excess(part, euler_matrix(pose[part]))
            if excess > 0.5:
                raise ValueError(f"{where}: {part} {tuple(round(v, 1) for v in pose[part])} is {excess:.1f} "
                                 f"degrees past its joint's limits")
        soles = sole_heights(pose)
        if min(soles) < -GROUND_TOLERANCE:
            raise ValueError(f"{where}: a foot sinks {-min(soles):.3f} m into the ground")
        if self.grounded and min(soles) > GROUND_TOLERANCE:
            raise ValueError(f"{where}: both feet are {min(soles):.3f} m off the ground")
        pelvis = pelvis_bottom(pose)
        if pelvis < -GROUND_TOLERANCE:
            raise ValueError(f"{where}: the pelvis sinks {-pelvis:.3f} m into the ground")

    def write(self, folder):
        times, poses = self.poses()
        tracks = []
        for part in PARTS:
            tracks.append(_track(rig.path(part), "rotation", times, [p[part] for p in poses], self.loop,
                                 ROTATION_TOLERANCE))
            if part == "Hip":
                tracks.append(_track(rig.path(part), "position", times, [p["HipPosition"] for p in poses],
                                     self.loop, POSITION_TOLERANCE))
        clip = {"name": self.name, "length": round(self.length, 4), "loop": self.loop,
                "events": [{"time": round(t, 4), "name": n} for t, n in self.events], "tracks": tracks}
        write_json(folder / f"{self.name}.json", clip)


def _track(path, prop, times, rows, loop, tolerance):
    track = {"path": path, "property": prop}
    for c, axis in enumerate("xyz"):
        track[axis] = {"keys": _keys(times, [row[c] for row in rows], loop, tolerance)}
    return track


def _keys(times, values, loop, tolerance):
    """Hermite keys through the samples, as few as keep within `tolerance` of every sample."""
    n = len(times)
    if max(values) - min(values) <= tolerance:
        mean = (max(values) + min(values)) / 2
        return [_key(times[0], mean, 0.0)]
    slopes = []
    for i in range(n):
        if 0 < i < n - 1:
            slopes.append((values[i + 1] - values[i - 1]) / (times[i + 1] - times[i - 1]))
        elif loop:
            slopes.append((values[1] - values[-2]) / (times[1] - times[0] + times[-1] - times[-2]))
        elif i == 0:
            slopes.append((values[1] - values[0]) / (times[1] - times[0]))
        else:
            slopes.append((values[-1] - values[-2]) / (times[-1] - times[-2]))

    def fits(i, j):
        return all(abs(hermite(times[i], values[i], slopes[i], times[j], values[j], slopes[j], times[k]) - values[k])
                   <= tolerance for k in range(i + 1, j))

    kept = [0]
    while kept[-1] < n - 1:
        j = kept[-1] + 1
        while j + 1 < n and fits(kept[-1], j + 1):
            j += 1
        kept.append(j)
    return [_key(times[i], values[i], slopes[i]) for i in kept]


def _key(time, value, slope):
    return {"time": round(time, 4), "value": round(value, 4), "inTangent": round(slope, 3),
            "outTangent": round(slope, 3)}


def write_json(path, data):
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_text(_json_text(data, 0) + "\n")


def _json_text(value, indent):
    """Pretty JSON that keeps short objects and lists on one line."""
    flat = json.dumps(value, separators=(", ", ": "))
    if len(flat) + indent <= 110 or not isinstance(value, (dict, list)):
        return flat
    pad = " " * (indent + 2)
    if isinstance(value, list) and not any(isinstance(v, (dict, list)) for v in value):
        lines, line = [], ""
        for item in (json.dumps(v) for v in value):
            if line and len(pad) + len(line) + len(item) + 2 > 110:
                lines.append(line + ",")
                line = ""
            line = f"{line}, {item}" if line else item
        return "[\n" + "\n".join(pad + text for text in lines + [line]) + "\n" + " " * indent + "]"
    if isinstance(value, dict):
        items = [f"{pad}{json.dumps(k)}: {_json_text(v, indent + 2)}" for k, v in value.items()]
        return "{\n" + ",\n".join(items) + "\n" + " " * indent + "}"
    items = [pad + _json_text(v, indent + 2) for v in value]
    return "[\n" + ",\n".join(items) + "\n" + " " * indent + "]"


# ---------------------------------------------------------------------------------------------
# The motions.


def stand(knee=6.0):
    """(hip height, heel spot z) of a person standing with both feet flat and the knees soft: the
    shin upright, the thigh leaning back from the knee to the hip."""
    bend = math.radians(knee)
    ankle_z = rig.UPPER_LEG_LENGTH * math.sin(bend)
    hip_joint = SOLE_Y * -1 + rig.UPPER_LEG_LENGTH * math.cos(bend) + ANKLE[1] + rig.LOWER_LEG_LENGTH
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
        out[name] = tuple(a + b for a, b in zip(_as_tuple(out[name]), _as_tuple(offset)))
    return out


def idle_clip():
    """Breathing, a slow weight shift from foot to foot and back, a glance to the side."""
    length = 2.6
    glance = Timeline([(0.0, {"y": 0.0}), (0.9, {"y": 0.0}), (1.3, {"y": 24.0}), (1.8, {"y": 22.0}),
                       (2.2, {"y": 0.0})], loop=length)

    def controls(t):
        breath = wave(t, length / 2, -0.25)
        shift = wave(t, length)
        c = standing()
        c = shifted(c, HipPosition=(0.025 * shift, -0.004 * abs(shift), 0.0), Hip=(0.0, 0.0, -2.0 * shift),
                    Spine=(1.2 * breath, 0.0, 2.5 * shift), Head=(-1.0 * breath, glance(t)["y"][0], -0.8 * shift),
                    LeftArm=(1.5 * breath, 0.0, -1.0 * breath), RightArm=(1.5 * breath, 0.0, 1.0 * breath),
                    LeftForeArm=(-2.0 * breath, 0, 0), RightForeArm=(-2.0 * breath, 0, 0))
        return c

    return Clip("Idle", length, controls, loop=True, events=[(length, "IdleEnd")])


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
            c[side + "Arm"] = (arm_forward + sign * arm_swing * swing, 0.0, -arm_out if side == "Left" else arm_out)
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


def keyed(keys, loop=None, extra=None):
    """Controls that ease through key poses; `extra(t, controls)` may add motion on top."""
    timeline = Timeline(keys, loop)

    def controls(t):
        c = timeline(t)
        if extra is not None:
            extra(t, c)
        return c

    return controls


def breathe(t, c, period=3.0, depth=1.0):
    """A slow breath in the chest and shoulders on top of a pose."""
    breath = wave(t, period, -0.25) * depth
    c["Spine"] = add(c["Spine"], (-1.0 * breath, 0.0, 0.0))
    c["Head"] = add(c["Head"], (1.0 * breath, 0.0, 0.0))


# Where the hands go, in the spine's frame, with the direction their elbows lean to.
HANGING = {"Left": (-0.226, -0.084, 0.04), "Right": (0.226, -0.084, 0.04)}


def hand(side, target, elbow=None):
    """A "<Side>Hand" control: (x, y, z) of the wrist (x toward the person's right), drawn in to
    keep the elbow a little bent, and the elbow's lean, out to the side and down unless given."""
    out = -1.0 if side == "Left" else 1.0
    shoulder = OFFSET[side + "Arm"]
    reach = 0.97 * (rig.UPPER_ARM_LENGTH + rig.FORE_ARM_LENGTH)
    offset = sub(target, shoulder)
    if length(offset) > reach:
        target = add(shoulder, scale(normalize(offset), reach))
    return tuple(target) + tuple(elbow or (out, -1.0, -0.2))


def smoking_clip():
    """Brings the cigarette to the mouth, draws, lowers it and breathes out, twice, then drops it."""
    mouth = add(OFFSET["Head"], MOUTH)
    hang = hand("Right", HANGING["Right"])
    hold = hand("Right", (0.17, 0.12, 0.22), (1.0, -1.0, -0.4))
    low = hand("Right", (0.2, 0.0, 0.18), (1.0, -1.0, -0.6))
    draw = hand("Right", sub(mouth, (0.0, 0.0, 0.03)), (0.5, -1.0, 0.5))
    at_ease = standing(HipPosition=(-0.02, STAND_HEIGHT - 0.002, 0.0), Hip=(0.0, 0.0, 2.0), Spine=(0.0, 0.0, -2.0),
                       LeftArm=(3.0, 0.0, -6.0), LeftForeArm=(-15.0, 0.0, 0.0))

    def pose(fingers, head=(0.0, 0.0, 0.0), spine=(0.0, 0.0, -2.0)):
        c = dict(at_ease, RightFingers=fingers, Head=head, Spine=spine)
        c.pop("RightArm")
        c.pop("RightForeArm")
        return c

    keys = [(0.0, dict(pose(hang), HipPosition=standing()["HipPosition"], Hip=(0, 0, 0), Spine=(0, 0, 0))),
            (1.1, pose(hold)), (1.8, pose(draw, head=(6.0, 0.0, 0.0))),
            (2.8, pose(draw, (5.0, 0.0, 0.0), (-3.0, 0.0, -2.0))),
            (3.5, pose(low, (-12.0, 5.0, 0.0))), (4.6, pose(low, (-6.0, 18.0, 0.0))),
            (5.3, pose(hold, (0.0, 5.0, 0.0))),
            (5.9, pose(draw, (6.0, 0.0, 0.0))), (6.9, pose(draw, (5.0, 0.0, 0.0), (-3.0, 0.0, -2.0))),
            (7.6, pose(low, (-14.0, -4.0, 0.0))), (8.8, pose(low, (-4.0, -16.0, 0.0))),
            (9.7, dict(pose(hang), HipPosition=standing()["HipPosition"], Hip=(0, 0, 0), Spine=(0, 0, 0))),
            (10.4, dict(pose(hang), HipPosition=standing()["HipPosition"], Hip=(0, 0, 0), Spine=(0, 0, 0)))]
    # The first and last keys hang the arm as standing() does, so the clip meets Idle both ways.
    return Clip("Smoking", 10.4, keyed(keys, extra=lambda t, c: breathe(t, c, 2.6, 0.8)),
                events=[(10.4, "StateEnd")])


CROSSED = {"Left": hand("Left", (0.1, 0.21, 0.2), (-1.0, -0.6, 0.0)),
           "Right": hand("Right", (-0.1, 0.25, 0.16), (1.0, -0.6, 0.0))}


def crossed_arms_clip():
    """Arms folded, weight on one leg then the other, a look to each side."""
    right = standing(HipPosition=(0.025, STAND_HEIGHT - 0.003, 0.0), Hip=(0.0, 0.0, 3.0), Spine=(0.0, 0.0, -3.0),
                     LeftHand=CROSSED["Left"], RightHand=CROSSED["Right"])
    for name in ("LeftArm", "LeftForeArm", "RightArm", "RightForeArm"):
        right.pop(name)
    left = dict(right, HipPosition=(-0.025, STAND_HEIGHT - 0.003, 0.0), Hip=(0.0, 0.0, -3.0), Spine=(0.0, 0.0, 3.0))
    keys = [(0.0, right), (1.2, dict(right, Head=(2.0, -25.0, 0.0))), (2.2, dict(right, Head=(2.0, -22.0, 0.0))),
            (2.8, right), (3.4, left), (4.3, dict(left, Head=(0.0, 28.0, -3.0))),
            (5.2, dict(left, Head=(0.0, 25.0, -3.0))),
            (5.8, left), (6.6, right)]
    return Clip("CrossedArms", 7.0, keyed(keys, loop=7.0, extra=lambda t, c: breathe(t, c, 3.5)), loop=True)


def at_rest_keys(keys, length, settle=0.6):
    """Keys that start from the standing pose and come back to it `settle` seconds before the end."""
    return [(0.0, standing())] + keys + [(length - settle, standing()), (length, standing())]


# -- the dances: 120 beats a minute, a beat every half second.
BEAT = 0.5


def bounce_and_clap_clip():
    """Dance_01: bounces on the knees to the beat and claps on every other one, nodding along."""
    keys = []
    for beat in range(1, 11):
        t = beat * BEAT
        clap = beat % 2 == 0
        arms = {"LeftHand": hand("Left", (-0.03, 0.26, 0.3) if clap else (-0.2, 0.22, 0.22), (-1.0, -1.0, 0.0)),
                "RightHand": hand("Right", (0.03, 0.26, 0.3) if clap else (0.2, 0.22, 0.22), (1.0, -1.0, 0.0))}
        down = standing(HipPosition=(0.0, STAND_HEIGHT - 0.045, -0.02), Spine=(6.0, 0.0, 0.0), Head=(8.0, 0.0, 0.0),
                        **arms)
        up = standing(HipPosition=(0.0, STAND_HEIGHT - 0.005, 0.0), Spine=(2.0, 0.0, 0.0), Head=(-4.0, 0.0, 0.0),
                      **dict(arms, LeftHand=hand("Left", (-0.16, 0.24, 0.26), (-1.0, -1.0, 0.0)),
                             RightHand=hand("Right", (0.16, 0.24, 0.26), (1.0, -1.0, 0.0))))
        keys += [(t - 0.25, up), (t, down)]
    return _dance("Dance_01_Static", keys, 6.0)


def _dance(name, keys, length, grounded=True):
    """A dance that starts and ends standing at ease and says StateEnd when done."""
    keys = at_rest_keys(keys, length)
    for _, controls in keys:
        for side in SIDES:
            if side + "Hand" in controls:
                controls.pop(side + "Arm", None)
                controls.pop(side + "ForeArm", None)
    # Every key steers the arms the same way, so that the curves between keys are of one kind.
    for side in SIDES:
        if any(side + "Hand" in c for _, c in keys):
            for _, c in keys:
                c.setdefault(side + "Hand", hand(side, HANGING[side]))
                c.pop(side + "Arm", None)
                c.pop(side + "ForeArm", None)
    return Clip(name, length, keyed(keys), events=[(length, "StateEnd")], grounded=grounded)


WALL = 0.21  # how far behind the root a leaning person's wall stands
POCKET = {"Left": hand("Left", (-0.17, -0.06, 0.09), (-1.0, -0.2, -1.0)),
          "Right": hand("Right", (0.17, -0.06, 0.09), (1.0, -0.2, -1.0))}


def hands_only(controls):
    """Drops the arms' angles from controls that place the hands instead."""
    for side in SIDES:
        if side + "Hand" in controls or side + "Fingers" in controls:
            controls.pop(side + "Arm", None)
            controls.pop(side + "ForeArm", None)
    return controls


def leaning_clip():
    """Leaning back on a wall behind, hands in the pockets, the right foot's sole flat on the wall
    (its shin level, the foot pointing down), looking about."""
    lean = hands_only(standing(HipPosition=(0.01, STAND_HEIGHT - 0.02, -0.08), Spine=(-3.0, 0.0, 0.0),
                               LeftFoot=(-0.1, 0.1, 0.0),
                               RightUpperLeg=(-50.0, 0.0, 4.0), RightLowerLeg=(142.0, 0.0, 0.0),
                               LeftHand=POCKET["Left"], RightHand=POCKET["Right"]))
    lean.pop("RightFoot")
    keys = [(0.0, lean), (1.0, dict(lean, Head=(-4.0, -30.0, 0.0))), (2.2, dict(lean, Head=(-3.0, -28.0, 0.0))),
            (3.0, dict(lean, Head=(2.0, 0.0, 0.0))), (4.0, dict(lean, Head=(-2.0, 32.0, 3.0))),
            (5.0, dict(lean, Head=(-2.0, 30.0, 3.0))), (5.8, lean)]
    return Clip("LeaningAgaintWall", 6.5, keyed(keys, loop=6.5, extra=lambda t, c: breathe(t, c, 3.25)), loop=True)


def in_spine_frame(pose, point_):
    position, rotation = frames(pose)["Spine"]
    return mat_vec(transpose(rotation), sub(point_, position))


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
        on_knees[side + "Hand"] = hand(side, target, (-1.0 if side == "Left" else 1.0, -0.5, -0.5))
    reach = {"LeftHand": hand("Left", (-0.2, 0.1, 0.38)), "RightHand": hand("Right", (0.2, 0.1, 0.38))}
    behind = {"LeftHand": hand("Left", (-0.26, -0.05, -0.2), (-1.0, 0.0, -1.0)),
              "RightHand": hand("Right", (0.26, -0.05, -0.2), (1.0, 0.0, -1.0))}
    hang = {side + "Hand": hand(side, HANGING[side]) for side in SIDES}
    squat = dict(standing(HipPosition=(0.0, 0.5, -0.2), Spine=(35.0, 0.0, 0.0), Head=(-22.0, 0.0, 0.0)), **reach)
    low = dict(standing(HipPosition=(0.0, 0.3, -0.36), Hip=(-20.0, 0.0, 0.0), Spine=(34.0, 0.0, 0.0),
                        Head=(-12.0, 0.0, 0.0), LeftFoot=(-0.12, 0.06, 0.0), RightFoot=(0.12, 0.06, 0.0)), **behind)
    landed = dict(sit, **behind)
    rest = dict(sit, **on_knees)
    keys = [(0.0, dict(standing(), **hang)), (1.1, squat), (1.9, low), (2.6, landed), (3.3, rest),
            (4.6, dict(rest, Head=(2.0, -35.0, 0.0))), (5.8, dict(rest, Head=(6.0, -30.0, 0.0))),
            (6.6, dict(rest, Spine=(20.0, 0.0, 0.0), Head=(-2.0, 5.0, 0.0))),
            (7.8, dict(rest, Head=(4.0, 34.0, 2.0))), (9.0, dict(rest, Head=(2.0, 30.0, 2.0))), (9.8, rest),
            (10.4, dict(landed, Spine=(34.0, 0.0, 0.0))), (11.1, low), (11.9, squat),
            (12.8, dict(standing(HipPosition=(0.0, STAND_HEIGHT - 0.05, -0.04), Spine=(12.0, 0.0, 0.0)), **hang)),
            (13.6, dict(standing(), **hang)), (14.0, dict(standing(), **hang))]
    keys = [(t, hands_only(dict(c))) for t, c in keys]
    return Clip("SittingOnGround", 14.0, keyed(keys, extra=lambda t, c: breathe(t, c, 3.0, 0.8 if 3 < t < 10 else 0.0)),
                events=[(14.0, "StateEnd")])


def sway(t, beats, width=0.06, roll=8.0):
    """A hip sway from side to side, once every `beats` beats: (x offset, hip roll)."""
    side = wave(t, beats * BEAT)
    return width * side, roll * side


def sexy_dance_clip():
    """A slow hip sway on bent knees, one hand up by the head and the other on the hip, then the
    other way round."""
    length = 8 * BEAT
    by_head = {"Left": hand("Left", (-0.12, 0.6, 0.22), (-1.0, -0.2, 0.3)),
                   "Right": hand("Right", (0.12, 0.6, 0.22), (1.0, -0.2, 0.3))}
    on_hip = {"Left": hand("Left", (-0.2, 0.0, 0.0), (-1.0, 0.0, -0.3)),
              "Right": hand("Right", (0.2, 0.0, 0.0), (1.0, 0.0, -0.3))}
    first = {"LeftHand": on_hip["Left"], "RightHand": by_head["Right"]}
    second = {"LeftHand": by_head["Left"], "RightHand": on_hip["Right"]}
    arms = Timeline([(0.0, first), (3.0 * BEAT, first), (4.0 * BEAT, second), (7.0 * BEAT, second)], loop=length)

    def controls(t):
        x, roll = sway(t, 2)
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
    chest = {side + "Hand": hand(side, (0.11 * (1 if side == "Right" else -1), 0.34, 0.16),
                                 ((1 if side == "Right" else -1), -0.4, -0.2)) for side in SIDES}
    thighs = {side + "Hand": hand(side, (0.17 * (1 if side == "Right" else -1), -0.16, 0.12),
                                  ((1 if side == "Right" else -1), 0.0, -0.5)) for side in SIDES}
    on_hips = {side + "Hand": hand(side, (0.2 * (1 if side == "Right" else -1), 0.0, 0.0),
                                   ((1 if side == "Right" else -1), 0.0, -0.3)) for side in SIDES}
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
                              Head=(0.0, 0.0, 4.0 * math.sin(angle)), **on_hips)))
    return _dance("SexyDance_Static", keys, 10.0)


def disco_clip():
    """Dance_02: points up and out to the right, then down across to the left, the hips following,
    the left hand on the hip."""
    on_hip = hand("Left", (-0.2, 0.0, 0.0), (-1.0, 0.0, -0.3))
    up = hand("Right", (0.3, 0.72, 0.22), (1.0, -0.3, 0.0))
    across = hand("Right", (-0.14, -0.12, 0.3), (1.0, 0.0, 0.3))
    keys = []
    for point in range(7):
        t = 0.5 + point * 2 * BEAT
        x, roll = 0.05, 7.0
        keys += [(t, standing(HipPosition=(x, STAND_HEIGHT - 0.02, 0.0), Hip=(0.0, 8.0, roll), Spine=(0.0, -6.0, -roll),
                              Head=(-12.0, 15.0, 0.0), LeftHand=on_hip, RightHand=up)),
                 (t + BEAT, standing(HipPosition=(-x, STAND_HEIGHT - 0.03, 0.0), Hip=(0.0, -8.0, -roll),
                                     Spine=(8.0, 10.0, roll), Head=(10.0, -12.0, 0.0), LeftHand=on_hip,
                                     RightHand=across))]
    return _dance("Dance_02_Static", keys, 8.4)


def step_touch_clip():
    """Dance_03: steps out to the right and brings the left foot in to touch, then the same to the
    left and home again, the arms swinging low on each step and snapping high at each touch."""
    swing = {"LeftHand": hand("Left", (-0.16, 0.05, 0.3), (-1.0, -1.0, 0.0)),
             "RightHand": hand("Right", (0.16, 0.05, 0.3), (1.0, -1.0, 0.0))}
    snap = {"LeftHand": hand("Left", (-0.22, 0.35, 0.2), (-1.0, -1.0, 0.0)),
            "RightHand": hand("Right", (0.22, 0.35, 0.2), (1.0, -1.0, 0.0))}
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
    return _dance("Dance_03_Static", keys, t + 1.0)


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
    return _dance("Dance_04_Static", keys, t + 1.0)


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
    return _dance("Dance_05_Static", keys, 7.2)


def raise_the_roof_clip():
    """Dance_06: bouncing, then hopping, and pushing both hands up to the sky on every beat."""
    keys = []
    low = {side + "Hand": hand(side, (0.25 * (1 if side == "Right" else -1), 0.46, 0.18),
                               ((1 if side == "Right" else -1), -0.5, 0.0)) for side in SIDES}
    high = {side + "Hand": hand(side, (0.3 * (1 if side == "Right" else -1), 0.74, 0.2),
                                ((1 if side == "Right" else -1), -0.3, 0.0)) for side in SIDES}
    for beat in range(10):
        t = 0.6 + beat * BEAT
        hop = 0.035 if 4 <= beat < 8 else 0.0
        keys += [(t, standing(HipPosition=(0.0, STAND_HEIGHT - 0.06, -0.02), Spine=(6.0, 0.0, 0.0),
                              Head=(4.0, 0.0, 0.0), **low)),
                 (t + 0.5 * BEAT, standing(HipPosition=(0.0, STAND_HEIGHT - 0.005 + hop, 0.0), Head=(-10.0, 0.0, 0.0),
                                           LeftFoot=(-FEET_APART, STAND_HEEL, hop),
                                           RightFoot=(FEET_APART, STAND_HEEL, hop),
                                           **high))]
    return _dance("Dance_06_Static", keys, 6.8, grounded=False)


# ---------------------------------------------------------------------------------------------
# The controller.

# NPCState names and values; the states of the controller, in this order.
STATES = [("Idle", 0), ("Walk", 1), ("Smoking", 2), ("SexyDance", 3), ("LeaningAgaintWall", 4), ("CrossedArms", 5),
          ("SittingOnGround", 6), ("SexyDance_Static", 50)] + [(f"Dance_0{i}_Static", 50 + i) for i in range(1, 7)] + [
          ("Run", 100), ("Die", 101)]
# States whose playback follows the person's ground speed, and the speed their clip is made for.
SPEED_REFERENCE = {"Walk": rig.WALK_SPEED, "Run": rig.RUN_SPEED}
FADE = 0.25
FADE_INTO_RUN = 0.2


def clip_path(name):
    return f"{CLIP_FOLDER}/{name}"


def state_entry(name):
    entry = {"name": name}
    if name != "Die":
        entry["clip"] = clip_path(name)
    if name in SPEED_REFERENCE:
        entry["speedReference"] = SPEED_REFERENCE[name]
    return entry


def person_controller():
    names = [name for name, _ in STATES]
    free = [name for name in names if name not in ("Run", "Die")]  # where State and "Walk" still lead
    transitions = [{"from": "*", "to": "Run", "trigger": "Run", "duration": FADE_INTO_RUN},
                   {"from": free, "to": "Walk", "when": {"State": 1}, "trigger": "Walk", "duration": FADE}]
    for name, value in STATES:
        if name in ("Walk", "Run"):
            continue
        transitions.append({"from": free, "to": name, "when": {"State": value},
                            "duration": 0 if name == "Die" else FADE})
    return {"parameters": {"State": 0}, "defaultState": "Idle", "states": [state_entry(n) for n in names],
            "transitions": transitions}


def preview_controller(clip, follow_speed=True):
    """A controller that plays one state; a clip that ends starts again after a second's rest.
    Without `follow_speed` a walk or run plays at its own pace, in place."""
    state = state_entry(clip.name)
    if not follow_speed:
        state.pop("speedReference")
    controller = {"defaultState": clip.name, "states": [state]}
    if not clip.loop:
        controller["transitions"] = [{"from": clip.name, "to": clip.name, "exitTime": round(1 + 1 / clip.length, 4),
                                      "restart": True, "duration": FADE}]
    return controller


# ---------------------------------------------------------------------------------------------
# Previews: a mannequin for every state, side by side.

MANNEQUIN = "Meshes/Preview/Mannequin"
SKIN, SHIRT, TROUSERS, SHOES = [0.93, 0.76, 0.62, 1], [0.25, 0.45, 0.7, 1], [0.28, 0.28, 0.33, 1], [0.12, 0.1, 0.1, 1]


def mannequin():
    """Boxes and capsules in each part's own frame, so that each follows its part; the feet are the
    soles the clips stand on (heel 0.05 behind the ankle, toe 0.15 ahead)."""

    def piece(shape, part, position, size, color, rotation=(0, 0, 0)):
        return {"shape": shape, "bodyPart": PARTS.index(part), "position": list(position), "rotation": list(rotation),
                "scale": list(size), "color": color}

    sole_centre = (0.0, SOLE_Y + 0.03, (HEEL[2] + TOE[2]) / 2)
    pieces = [
        piece("Box", "Hip", (0, -0.02, 0), (0.32, 0.2, 0.2), TROUSERS),
        piece("Box", "Spine", (0, 0.12, 0), (0.28, 0.24, 0.18), SHIRT),
        piece("Box", "Spine", (0, 0.34, 0.0), (0.36, 0.22, 0.21), SHIRT),
        piece("Cylinder", "Head", (0, 0.04, 0), (0.09, 0.04, 0.09), SKIN),
        piece("Sphere", "Head", (0, 0.17, 0.01), (0.2, 0.25, 0.22), SKIN),
        piece("Box", "Head", (0, 0.16, 0.11), (0.04, 0.05, 0.04), SKIN),
    ]
    for side in SIDES:
        pieces += [
            piece("Capsule", side + "Arm", (0, -0.145, 0), (0.1, 0.16, 0.1), SHIRT),
            piece("Capsule", side + "ForeArm", (0, -0.13, 0), (0.085, 0.14, 0.085), SKIN),
            piece("Box", side + "ForeArm", (0, -0.3, 0.01), (0.05, 0.09, 0.08), SKIN),
            piece("Capsule", side + "UpperLeg", (0, -0.225, 0), (0.15, 0.235, 0.15), TROUSERS),
            piece("Capsule", side + "LowerLeg", (0, -0.21, 0), (0.11, 0.22, 0.11), TROUSERS),
            piece("Box", side + "LowerLeg", sole_centre, (0.09, 0.06, FOOT_LENGTH), SHOES),
        ]
    return {"pieces": pieces}


def figure_template():
    """A preview figure: the 11 parts at rest, an animator and the mannequin skinned on the parts."""

    def part_tree(part):
        children = [part_tree(child) for child in PARTS if PARENT[child] == part]
        node = {"name": part, "position": list(OFFSET[part])}
        if children:
            node["children"] = children
        return node

    return {
        "name": "Figure",
        "components": [
            {"type": "Animator", "controller": f"{CLIP_FOLDER}/Preview/Idle"},
            {"type": "SkinnedMeshRenderer", "sharedMesh": MANNEQUIN, "material": {"color": [1, 1, 1, 1]},
             "bones": [rig.path(part) for part in PARTS]},
        ],
        "children": [part_tree("Hip")],
    }


def look_rotation(eye, target):
    forward = normalize(sub(target, eye))
    yaw = math.degrees(math.atan2(forward[0], forward[2]))
    pitch = math.degrees(math.atan2(-forward[1], math.hypot(forward[0], forward[2])))
    return [round(pitch, 2), round(yaw, 2), 0]


def preview_scene(name, figures, eye, target, extras=()):
    """A ground, a sun, a camera and the figures: (state, position, yaw) each, or with a lane speed
    to walk it along x through the view."""
    children = [
        {"name": "Camera", "tag": "MainCamera", "position": list(eye), "rotation": look_rotation(eye, target),
         "components": [{"type": "Camera", "fieldOfView": 40, "backgroundColor": [0.62, 0.72, 0.82, 1]}]},
        {"name": "Sun", "rotation": [50, 150, 0],
         "components": [{"type": "Light", "intensity": 1.0, "shadows": True, "shadowStrength": 0.6}]},
        {"name": "Ground", "scale": [4, 1, 2],
         "components": [{"type": "MeshRenderer", "mesh": "Plane", "material": {"color": [0.5, 0.52, 0.48, 1]},
                         "isStatic": True}]},
    ]
    # Stripes every half metre along x, to see a foot slide.
    for i in range(-16, 17):
        children.append({"name": f"Stripe_{i + 16:02d}", "position": [i * 0.5, 0.001, 0], "scale": [0.02, 0.002, 20],
                         "components": [{"type": "MeshRenderer", "mesh": "Box",
                                         "material": {"color": [0.42, 0.44, 0.4, 1]}, "isStatic": True}]})
    children += list(extras)
    for figure in figures:
        state, position, yaw = figure[:3]
        node = {"name": state, "template": "Prefabs/Preview/MotionFigure", "position": list(position),
                "rotation": [0, yaw, 0],
                "components": [{"type": "Animator", "controller": f"{CLIP_FOLDER}/Preview/{state}"}]}
        if len(figure) > 3:
            node = {"name": "Lane_" + state, "position": [0, 0, position[2]],
                    "components": [{"type": "Animation", "clip": f"{CLIP_FOLDER}/Preview/Lane_{state}",
                                    "playAutomatically": True}],
                    "children": [dict(node, position=[0, 0, 0])]}
        children.append(node)
    return {"name": name, "components": [{"type": "RenderSettings", "ambientLight": [0.45, 0.47, 0.52, 1]}],
            "children": children}


def lane_clip(state, speed, reach=3.0):
    """Carries a preview walker from x = -reach to +reach at `speed`, then back to the start."""
    seconds = 2 * reach / speed
    x = {"keys": [{"time": 0, "value": -reach, "inTangent": speed, "outTangent": speed},
                  {"time": round(seconds, 4), "value": reach, "inTangent": speed, "outTangent": speed}]}
    return {"name": f"Lane_{state}", "length": round(seconds, 4), "loop": True,
            "tracks": [{"path": "", "property": "position", "x": x}]}


# ---------------------------------------------------------------------------------------------
# The rig as the motion test measures it.


def rig_fixture():
    return {
        "parts": [{"name": part, "parent": PARENT[part] or "", "position": list(OFFSET[part])} for part in PARTS],
        "joints": rig.JOINTS,
        "soles": {"heel": list(HEEL), "toe": list(TOE)},
        "pelvis": {"center": PELVIS_CENTRE, "size": PELVIS_SIZE},
        "walkSpeed": rig.WALK_SPEED,
        "runSpeed": rig.RUN_SPEED,
    }


CLIPS = [idle_clip, walk_clip, run_clip, smoking_clip, crossed_arms_clip, leaning_clip, sitting_clip, sexy_dance_clip,
         sexy_static_clip, bounce_and_clap_clip, disco_clip, step_touch_clip, arm_wave_clip, twist_clip,
         raise_the_roof_clip]


def row_scene(name, states, spacing=1.1):
    """The states side by side, facing the camera; a leaning figure gets its wall."""
    figures, extras = [], []
    for i, state in enumerate(states):
        x = spacing * (len(states) - 1) / 2 - spacing * i
        figures.append((state, (x, 0, 0), 0))
        if state == "LeaningAgaintWall":
            extras.append({"name": "Wall", "position": [x, 1.1, -WALL - 0.05], "scale": [0.9, 2.2, 0.1],
                           "components": [{"type": "MeshRenderer", "mesh": "Box",
                                           "material": {"color": [0.7, 0.64, 0.55, 1]}, "isStatic": True}]})
    return preview_scene(name, figures, eye=(0, 1.3, 0.9 * len(states) + 1.2), target=(0, 0.75, 0), extras=extras)


EVERYDAY = ["Idle", "Smoking", "CrossedArms", "LeaningAgaintWall", "SittingOnGround", "SexyDance"]
DANCES = ["SexyDance_Static"] + [f"Dance_0{i}_Static" for i in range(1, 7)]


def main():
    folder = RESOURCES / CLIP_FOLDER
    written = []
    for make in CLIPS:
        clip = make()
        clip.write(folder)
        write_json(folder / "Preview" / f"{clip.name}.json", preview_controller(clip))
        if clip.name in SPEED_REFERENCE:
            write_json(folder / "Preview" / f"{clip.name}InPlace.json", preview_controller(clip, follow_speed=False))
        written.append(clip.name)
    write_json(folder / "NPC.json", person_controller())
    for state, speed in SPEED_REFERENCE.items():
        write_json(folder / "Preview" / f"Lane_{state}.json", lane_clip(state, speed))
    write_json(RESOURCES / (MANNEQUIN + ".json"), mannequin())
    write_json(RESOURCES / "Prefabs/Preview/MotionFigure.json", figure_template())
    # Walkers carried across the view at their speeds, from the side, over stripes half a metre
    # apart; behind them the same cycles in place.
    write_json(RESOURCES / "Prefabs/Preview/MotionGait.json", preview_scene(
        "MotionGait", [("Walk", (0, 0, 0.6), 90, "lane"), ("Run", (0, 0, -0.6), 90, "lane"),
                       ("WalkInPlace", (-1.2, 0, 2.4), 90), ("RunInPlace", (1.2, 0, 2.4), 90)],
        eye=(0, 1.0, -6.0), target=(0, 0.7, 0)))
    write_json(RESOURCES / "Prefabs/Preview/Motion.json", row_scene("Motion", EVERYDAY))
    write_json(RESOURCES / "Prefabs/Preview/MotionDance.json", row_scene("MotionDance", DANCES))
    write_json(RIG_FIXTURE, rig_fixture())
    print("wrote", ", ".join(written))


if __name__ == "__main__":
    main()
