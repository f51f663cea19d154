"""Curves that ease through key values without overshooting them, the timelines of key poses built
from them, and the plain wave shapes that clips add on top."""
import bisect
import math

from .maths import clamp


def as_tuple(value):
    return value if isinstance(value, (tuple, list)) else (value,)


def monotone_slopes(times, values, period=None):
    """Slopes for a cubic through the points that never overshoots them (Fritsch-Carlson); with a
    period the curve wraps round (the first and last point are the same moment)."""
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
    return slopes[1:-1] if period is not None else slopes


def hermite(t0, v0, m0, t1, v1, m1, t):
    span = t1 - t0
    s = (t - t0) / span
    return ((2 * s ** 3 - 3 * s ** 2 + 1) * v0 + (s ** 3 - 2 * s ** 2 + s) * span * m0 +
            (-2 * s ** 3 + 3 * s ** 2) * v1 + (s ** 3 - s ** 2) * span * m1)


class Curve:
    """One value eased through (time, value) points by monotone cubics; with a period the slopes
    wrap round. Before the first point and after the last the end pieces carry on."""

    def __init__(self, times, values, period=None):
        self.times, self.values = times, values
        self.slopes = monotone_slopes(times, values, period)

    def __call__(self, t):
        i = clamp(bisect.bisect_right(self.times, t) - 1, 0, len(self.times) - 2)
        return hermite(self.times[i], self.values[i], self.slopes[i], self.times[i + 1], self.values[i + 1],
                       self.slopes[i + 1], t)


class Timeline:
    """Controls that ease from key pose to key pose: [(time, controls), ...]. A looping timeline
    comes back to its first pose at `loop` seconds."""

    def __init__(self, keys, loop=None):
        if loop is not None:
            keys = list(keys) + [(loop, keys[0][1])]
        self.times = [time for time, _ in keys]
        self.loop = loop
        self.curves = {}
        for name in keys[0][1]:
            rows = [as_tuple(controls[name]) for _, controls in keys]
            self.curves[name] = [Curve(self.times, [row[c] for row in rows], loop) for c in range(len(rows[0]))]

    def __call__(self, t):
        if self.loop is not None:
            t %= self.loop
        t = clamp(t, self.times[0], self.times[-1])
        return {name: tuple(curve(t) for curve in channels) for name, channels in self.curves.items()}


def wave(t, period, phase=0.0):
    """A sine of the given period (seconds), `phase` in cycles."""
    return math.sin(2 * math.pi * (t / period + phase))


def bump(s, peak_at=0.5):
    """Rises from 0 at s = 0 to 1 at `peak_at` and falls back to 0 at s = 1, flat at both ends."""
    if s <= 0 or s >= 1:
        return 0.0
    return math.sin(math.pi * s ** (math.log(0.5) / math.log(peak_at))) ** 2
