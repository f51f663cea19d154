"""Signal building blocks on plain lists of float samples at RATE (mono).

Filters are the usual second-order sections (bilinear transform of the analogue prototypes), so
a band-pass at a formant frequency rings there and nowhere else.
"""
import math

RATE = 48000


def silence(seconds):
    return [0.0] * int(round(seconds * RATE))


def noise(rng, count):
    """White noise in [-1, 1]."""
    uniform = rng.uniform
    return [uniform(-1.0, 1.0) for _ in range(count)]


def biquad(signal, kind, freq, q=0.707):
    """Low-pass, high-pass or band-pass (unit gain at its centre) section over the signal."""
    w0 = 2 * math.pi * min(freq, RATE * 0.45) / RATE
    alpha = math.sin(w0) / (2 * q)
    cos_w0 = math.cos(w0)
    if kind == "lowpass":
        b0, b1, b2 = (1 - cos_w0) / 2, 1 - cos_w0, (1 - cos_w0) / 2
    elif kind == "highpass":
        b0, b1, b2 = (1 + cos_w0) / 2, -(1 + cos_w0), (1 + cos_w0) / 2
    elif kind == "bandpass":
        b0, b1, b2 = alpha, 0.0, -alpha
    else:
        raise ValueError(kind)
    a0 = 1 + alpha
    b0, b1, b2 = b0 / a0, b1 / a0, b2 / a0
    a1, a2 = -2 * cos_w0 / a0, (1 - alpha) / a0
    out = [0.0] * len(signal)
    x1 = x2 = y1 = y2 = 0.0
    for i, x in enumerate(signal):
        y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2
        out[i] = y
        x2, x1, y2, y1 = x1, x, y1, y
    return out


def sweep_lowpass(signal, start_freq, end_freq):
    """A one-pole low-pass whose cut-off glides exponentially from start to end over the signal
    (a blast that darkens as it dies away)."""
    count = max(len(signal) - 1, 1)
    out = [0.0] * len(signal)
    y = 0.0
    ratio = end_freq / start_freq
    for i, x in enumerate(signal):
        freq = start_freq * ratio ** (i / count)
        a = 1 - math.exp(-2 * math.pi * freq / RATE)
        y += a * (x - y)
        out[i] = y
    return out


def decay(count, tau, attack=0.0):
    """An envelope that rises over `attack` seconds and then falls by e every `tau` seconds."""
    attack_n = max(int(attack * RATE), 1)
    return [min(1.0, (i + 1) / attack_n) * math.exp(-max(0, i - attack_n) / (tau * RATE)) for i in range(count)]


def window(count, attack, release):
    """A raised-cosine envelope: rises over `attack` seconds, holds, falls over `release`."""
    a = max(int(attack * RATE), 1)
    r = max(int(release * RATE), 1)
    env = [1.0] * count
    for i in range(min(a, count)):
        env[i] = 0.5 - 0.5 * math.cos(math.pi * i / a)
    for i in range(min(r, count)):
        env[count - 1 - i] = min(env[count - 1 - i], 0.5 - 0.5 * math.cos(math.pi * i / r))
    return env


def multiply(signal, envelope):
    return [s * e for s, e in zip(signal, envelope)]


def scale(signal, gain):
    return [s * gain for s in signal]


def tone(freqs, amplitude=1.0, phase=0.0):
    """A sine following a per-sample frequency list (glides, vibrato)."""
    out = [0.0] * len(freqs)
    step = 2 * math.pi / RATE
    for i, f in enumerate(freqs):
        phase += step * f
        out[i] = amplitude * math.sin(phase)
    return out


def add_at(target, signal, start, gain=1.0, wrap=False):
    """Adds `signal` into `target` from sample `start`; with `wrap` what runs past the end comes in
    again at the start, so that a loop made of events has no seam."""
    length = len(target)
    for i, s in enumerate(signal):
        j = start + i
        if j >= length:
            if not wrap:
                break
            j %= length
        target[j] += s * gain


def echoes(signal, taps, tail_seconds):
    """The signal followed by delayed, darker, quieter copies: taps are (delay s, gain, cut-off Hz)."""
    out = signal + silence(tail_seconds)
    for delay, gain, cutoff in taps:
        add_at(out, biquad(signal, "lowpass", cutoff), int(delay * RATE), gain)
    return out


def looped_filter(signal, kind, freq, q=0.707):
    """A filter over a loop as it sounds when the loop repeats: the second of two passes, so the
    filter's state at the seam is the one the loop's own end leaves."""
    n = len(signal)
    return biquad(signal + signal, kind, freq, q)[n:]


def peak(signal):
    return max(abs(s) for s in signal)


def rms(signal):
    return math.sqrt(sum(s * s for s in signal) / len(signal))


def normalize_peak(signal, target):
    top = peak(signal)
    return scale(signal, target / top) if top > 0 else signal


def normalize_rms(signal, target, ceiling=0.95):
    """Scales to an RMS level, keeping the peak below `ceiling` by a gentle saturation."""
    gain = target / rms(signal)
    out = [s * gain for s in signal]
    if peak(out) > ceiling:
        out = [ceiling * math.tanh(s / ceiling) for s in out]
    return out


def fade_edges(signal, seconds=0.003):
    """A short fade in and out, so a one-shot sound starts and ends without a click."""
    return multiply(signal, window(len(signal), seconds, seconds))
