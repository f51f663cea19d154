"""A clip: one state's motion, sampled as full poses, checked, and laid down as Hermite curves of
as few keys as keep close to the samples: Euler angles away from the rest pose for every part
(by its path from the person's root) and the hip's local position."""
import person_rig as rig

from .curves import hermite
from .limits import check_pose, check_turns
from .pose import solve
from .skeleton import PARTS

SAMPLE_RATE = 30  # poses per second that the tool solves; the written keys are thinned from these
ROTATION_TOLERANCE = 0.1  # degrees that thinning may leave between a curve and its samples
POSITION_TOLERANCE = 0.0005  # metres


class Clip:
    """One state's motion: `controls(t)` gives a pose's controls at t seconds (see pose.solve).
    `grounded` clips keep a foot on the ground all the time; `events` are (time, name) pairs."""

    def __init__(self, name, length, controls, loop=False, events=(), grounded=True):
        self.name, self.length, self.controls, self.loop = name, length, controls, loop
        self.events, self.grounded = list(events), grounded

    def poses(self):
        """The sample times and the checked pose at each."""
        count = max(2, round(self.length * SAMPLE_RATE))
        times = [self.length * i / count for i in range(count + 1)]
        poses = [solve(self.controls(t)) for t in times]
        if self.loop:
            poses[-1] = poses[0]
        for t, pose in zip(times, poses):
            check_pose(self._where(t), pose, self.grounded)
        for t, before, after in zip(times[1:], poses, poses[1:]):
            check_turns(self._where(t), before, after)
        return times, poses

    def _where(self, t):
        return f"{self.name} at {t:.2f} s"

    def to_json(self):
        times, poses = self.poses()
        tracks = []
        for part in PARTS:
            tracks.append(_track(rig.path(part), "rotation", times, [p[part] for p in poses], self.loop,
                                 ROTATION_TOLERANCE))
            if part == "Hip":
                tracks.append(_track(rig.path(part), "position", times, [p["HipPosition"] for p in poses],
                                     self.loop, POSITION_TOLERANCE))
        return {"name": self.name, "length": round(self.length, 4), "loop": self.loop,
                "events": [{"time": round(t, 4), "name": n} for t, n in self.events], "tracks": tracks}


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
