"""Numbers that describe a sound, since nobody can listen to it here: its length, peak and RMS
level, where its energy lies in frequency, how fast it dies away and, for loops, the rhythm of its
loudness (speech comes in syllables four or five times a second; a hum has no such rhythm)."""
import cmath
import math

from sound_synth.dsp import RATE

BANDS = [(0, 150), (150, 500), (500, 1500), (1500, 4000), (4000, 10000), (10000, RATE // 2)]
FRAME = 2048


def fft(values):
    """Radix-2 transform of a list whose length is a power of two."""
    n = len(values)
    if n == 1:
        return list(values)
    even, odd = fft(values[0::2]), fft(values[1::2])
    out = [0j] * n
    for k in range(n // 2):
        twiddle = cmath.exp(-2j * math.pi * k / n) * odd[k]
        out[k] = even[k] + twiddle
        out[k + n // 2] = even[k] - twiddle
    return out


def power_spectrum(signal, max_frames=48):
    """Summed power of Hann-windowed frames spread over the sound, per frequency bin."""
    hann = [0.5 - 0.5 * math.cos(2 * math.pi * i / FRAME) for i in range(FRAME)]
    padded = signal + [0.0] * max(0, FRAME - len(signal))
    starts = range(0, len(padded) - FRAME + 1, max(FRAME // 2, (len(padded) - FRAME) // max_frames or 1))
    power = [0.0] * (FRAME // 2)
    for start in list(starts)[:max_frames]:
        spectrum = fft([padded[start + i] * hann[i] for i in range(FRAME)])
        for k in range(FRAME // 2):
            power[k] += abs(spectrum[k]) ** 2
    return power


def decibels(value):
    return 20 * math.log10(value) if value > 0 else -math.inf


def describe(signal, is_loop):
    peak = max(abs(s) for s in signal)
    rms = math.sqrt(sum(s * s for s in signal) / len(signal))
    power = power_spectrum(signal)
    total = sum(power) or 1.0
    bin_hz = RATE / FRAME
    bands = [sum(p for k, p in enumerate(power) if lo <= k * bin_hz < hi) / total for lo, hi in BANDS]
    centroid = sum(k * bin_hz * p for k, p in enumerate(power)) / total
    running, low, high = 0.0, None, None
    for k, p in enumerate(power):
        running += p / total
        if low is None and running >= 0.1:
            low = k * bin_hz
        if high is None and running >= 0.9:
            high = k * bin_hz
    facts = {
        "seconds": len(signal) / RATE,
        "peak_db": decibels(peak),
        "rms_db": decibels(rms),
        "centroid_hz": centroid,
        "band_hz": (low, high),
        "bands": bands,
    }
    envelope = loudness_envelope(signal)
    if is_loop:
        facts["rhythm_hz"], facts["rhythm_depth"] = loudness_rhythm(envelope)
    else:
        facts["decay_20db_ms"] = decay_time(envelope, 20)
        facts["decay_40db_ms"] = decay_time(envelope, 40)
    return facts


def loudness_envelope(signal, step_seconds=0.01):
    """RMS of each 10 ms (a sound shorter than that is one value)."""
    step = min(int(step_seconds * RATE), len(signal))
    return [math.sqrt(sum(s * s for s in signal[i:i + step]) / step) for i in range(0, len(signal) - step + 1, step)]


def decay_time(envelope, drop_db):
    """Milliseconds from the loudest 10 ms until the sound stays below the peak by `drop_db`."""
    top = max(range(len(envelope)), key=lambda i: envelope[i])
    floor = envelope[top] * 10 ** (-drop_db / 20)
    last = top
    for i in range(top, len(envelope)):
        if envelope[i] > floor:
            last = i
    return (last - top + 1) * 10


def loudness_rhythm(envelope, low_hz=2.0, high_hz=10.0):
    """The strongest rate, among those of syllables and steps, of the loudness's rise and fall,
    and the depth of all its variation (its standard deviation over its mean)."""
    mean = sum(envelope) / len(envelope)
    centred = [e - mean for e in envelope]
    n = len(centred)
    rate = 100.0  # envelope values a second
    best_hz, best = 0.0, 0.0
    freq = low_hz
    while freq <= high_hz:
        w = 2 * math.pi * freq / rate
        re = sum(c * math.cos(w * i) for i, c in enumerate(centred))
        im = sum(c * math.sin(w * i) for i, c in enumerate(centred))
        magnitude = math.hypot(re, im) * 2 / n
        if magnitude > best:
            best_hz, best = freq, magnitude
        freq += 0.25
    depth = math.sqrt(sum(c * c for c in centred) / n) / mean if mean > 0 else 0.0
    return best_hz, depth


def report_line(name, facts):
    low, high = facts["band_hz"]
    bands = " ".join("%3.0f%%" % (100 * share) for share in facts["bands"])
    line = "%-15s %5.2fs peak %6.1f dB rms %6.1f dB  centroid %5.0f Hz  80%% of energy %5.0f-%5.0f Hz  [%s]" % (
        name, facts["seconds"], facts["peak_db"], facts["rms_db"], facts["centroid_hz"], low, high, bands)
    if "rhythm_hz" in facts:
        line += "  loudness varies at %.2f Hz (depth %.2f)" % (facts["rhythm_hz"], facts["rhythm_depth"])
    else:
        line += "  -20 dB after %d ms, -40 dB after %d ms" % (facts["decay_20db_ms"], facts["decay_40db_ms"])
    return line
