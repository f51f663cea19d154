"""The rifle's scope and the interface: the zoom, the low-time warning, clicks and the stingers
that close a stage."""
import math

from sound_synth import dsp


def note_frequency(name):
    """Equal temperament from A4 = 440 Hz: "C5", "F#4", "Bb3"."""
    steps = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}[name[0]]
    rest = name[1:]
    if rest[0] in "#b":
        steps += 1 if rest[0] == "#" else -1
        rest = rest[1:]
    return 440.0 * 2 ** ((steps + 12 * (int(rest) - 4)) / 12)


def mallet(freq, seconds, brightness):
    """A soft struck tone, something between a marimba and an electric piano: a few harmonics
    that die away faster the higher they are, two slightly detuned partials for warmth."""
    n = int(seconds * dsp.RATE)
    out = [0.0] * n
    for harmonic, amp in ((1, 1.0), (2, 0.45 * brightness), (3, 0.2 * brightness), (4, 0.1 * brightness)):
        tau = 0.9 / harmonic
        for detune in (1.0, 1.0015):
            step = 2 * math.pi * freq * harmonic * detune / dsp.RATE
            k = -1 / (tau * dsp.RATE)
            for i in range(n):
                out[i] += 0.5 * amp * math.sin(step * i) * math.exp(k * i)
    attack = int(0.004 * dsp.RATE)
    for i in range(attack):
        out[i] *= i / attack
    return out


def phrase(notes, brightness, tail):
    """Notes as (name, start s, length s, gain), summed, with a short room echo."""
    n = int((max(start + length for _, start, length, _ in notes) + tail) * dsp.RATE)
    out = [0.0] * n
    for name, start, length, gain in notes:
        dsp.add_at(out, mallet(note_frequency(name), length, brightness), int(start * dsp.RATE), gain)
    out = dsp.echoes(out, [(0.09, 0.18, 3000), (0.17, 0.1, 2000)], 0.0)
    return dsp.fade_edges(dsp.normalize_peak(out, 0.7), 0.01)


def stinger_clear(rng):
    """A stage cleared: a rising arpeggio on the dominant, resolving into a held major chord."""
    del rng
    notes = [("G4", 0.0, 0.5, 0.7), ("B4", 0.11, 0.5, 0.7), ("D5", 0.22, 0.5, 0.7), ("F5", 0.33, 0.5, 0.6)]
    notes += [(name, 0.48, 1.6, 0.65) for name in ("C4", "E4", "G4", "C5", "E5")]
    notes.append(("C6", 0.6, 1.4, 0.4))
    return phrase(notes, 0.9, 0.2)


def stinger_failed(rng):
    """A stage failed: a falling line in A minor that settles, dark and low, on its minor chord."""
    del rng
    notes = [("E5", 0.0, 0.6, 0.6), ("C5", 0.22, 0.6, 0.6), ("A4", 0.44, 0.6, 0.6), ("F4", 0.66, 0.7, 0.55)]
    notes += [(name, 0.95, 1.5, 0.6) for name in ("A2", "A3", "C4", "E4")]
    return phrase(notes, 0.35, 0.2)


def warning(rng):
    """The clock running low: two clean beeps, the second a little higher."""
    del rng
    out = dsp.silence(0.32)
    for start, freq in ((0.0, 1318.5), (0.16, 1568.0)):
        n = int(0.09 * dsp.RATE)
        beep = [math.sin(2 * math.pi * freq * i / dsp.RATE) + 0.08 * math.sin(4 * math.pi * freq * i / dsp.RATE)
                for i in range(n)]
        dsp.add_at(out, dsp.multiply(beep, dsp.window(n, 0.004, 0.012)), int(start * dsp.RATE))
    return dsp.normalize_peak(out, 0.5)


def click(rng):
    """A button: a short, soft tick."""
    n = int(0.025 * dsp.RATE)
    tick = dsp.multiply(dsp.biquad(dsp.noise(rng, n), "bandpass", 2600, 2.0), dsp.decay(n, 0.0018))
    body = dsp.multiply(dsp.tone([700] * n), dsp.decay(n, 0.004))
    out = [t + 0.3 * b for t, b in zip(dsp.normalize_peak(tick, 1.0), body)]
    return dsp.fade_edges(dsp.normalize_peak(out, 0.35), 0.001)


def zoom(rng):
    """The scope's zoom: a detent's click, the ring sliding round, and a click as it seats."""
    n = int(0.28 * dsp.RATE)
    out = [0.0] * n
    for at, gain, centre in ((0.0, 0.9, 3200), (0.215, 1.0, 2600)):
        click_n = int(0.012 * dsp.RATE)
        detent = dsp.multiply(dsp.biquad(dsp.noise(rng, click_n), "bandpass", centre, 2.5),
                              dsp.decay(click_n, 0.0015))
        knock = dsp.multiply(dsp.tone([900] * click_n), dsp.decay(click_n, 0.003))
        dsp.add_at(out, [d + 0.25 * k for d, k in zip(dsp.normalize_peak(detent, 1.0), knock)],
                   int(at * dsp.RATE), gain)
    slide_n = int(0.18 * dsp.RATE)
    friction = dsp.biquad(dsp.biquad(dsp.noise(rng, slide_n), "bandpass", 4200, 1.2), "highpass", 1500)
    # The ring's knurling: the friction pulses 60 times a second as ridges pass.
    ridges = [0.6 + 0.4 * math.sin(2 * math.pi * 60 * i / dsp.RATE) for i in range(slide_n)]
    slide = dsp.multiply(dsp.multiply(friction, ridges), dsp.window(slide_n, 0.03, 0.06))
    dsp.add_at(out, dsp.normalize_peak(slide, 1.0), int(0.025 * dsp.RATE), 0.25)
    return dsp.fade_edges(dsp.normalize_peak(out, 0.5), 0.001)
