"""Human voices: syllables of talk and screams, each a glottal buzz and breath noise shaped by the
formants (the vocal tract's resonances) of a vowel."""
import math

from sound_synth import dsp

# Formant frequencies (Hz) and bandwidths of an adult male voice; other voices scale them.
VOWELS = {
    "a": (730, 1090, 2440),
    "e": (530, 1840, 2480),
    "i": (270, 2290, 3010),
    "o": (570, 840, 2410),
    "u": (300, 870, 2240),
    "@": (500, 1500, 2500),
}
BANDWIDTHS = (90, 110, 170)
FORMANT_GAINS = (1.0, 0.55, 0.3)


def buzz(rng, f0_contour, roughness=0.0):
    """A glottal pulse train (a falling ramp per period, which has every harmonic) following the
    contour, with a little cycle-to-cycle jitter; roughness adds the flutter of a strained voice."""
    out = [0.0] * len(f0_contour)
    phase = 0.0
    jitter = 1.0
    flutter_phase = 0.0
    flutter_rate = rng.uniform(35, 60)
    for i, f0 in enumerate(f0_contour):
        phase += f0 * jitter / dsp.RATE
        if phase >= 1.0:
            phase -= 1.0
            jitter = 1.0 + rng.uniform(-0.02, 0.02)
        flutter_phase += flutter_rate / dsp.RATE
        flutter = 1.0 - roughness * (0.5 + 0.5 * math.sin(2 * math.pi * flutter_phase))
        out[i] = (1.0 - 2.0 * phase) * flutter
    return out


def formants(source, vowel, tract_scale):
    """The source through the vowel's three formant resonances."""
    out = [0.0] * len(source)
    for freq, width, gain in zip(VOWELS[vowel], BANDWIDTHS, FORMANT_GAINS):
        f = freq * tract_scale
        shaped = dsp.biquad(source, "bandpass", f, f / (width * tract_scale))
        for i, s in enumerate(shaped):
            out[i] += gain * s
    return out


def syllable(rng, f0, seconds, tract_scale):
    """One syllable of talk: sometimes a consonant's hiss or tap, then a voiced vowel whose pitch
    falls a little, as syllables do at the end of a phrase."""
    count = int(seconds * dsp.RATE)
    vowel = rng.choice("aeiou@@")
    contour = [f0 * (1.05 - 0.12 * i / count) for i in range(count)]
    source = buzz(rng, contour)
    breath = dsp.noise(rng, count)
    mixed = [0.8 * s + 0.35 * b for s, b in zip(source, breath)]
    voiced = dsp.multiply(formants(mixed, vowel, tract_scale), dsp.window(count, 0.025, 0.05))
    onset = rng.random()
    if onset < 0.35:  # a fricative (s, sh, f) running into the vowel
        lead = int(rng.uniform(0.03, 0.07) * dsp.RATE)
        hiss = dsp.biquad(dsp.noise(rng, lead), "bandpass", rng.uniform(3500, 6500), 1.5)
        consonant = dsp.scale(dsp.multiply(hiss, dsp.window(lead, 0.01, 0.02)), 0.35)
        start = int(lead * 0.7)
    elif onset < 0.6:  # a plosive (t, k, p): a tap, a short gap, the vowel
        lead = int(0.006 * dsp.RATE)
        tap = dsp.biquad(dsp.noise(rng, lead), "highpass", 1500)
        consonant = dsp.scale(dsp.multiply(tap, dsp.decay(lead, 0.0015)), 0.5)
        start = lead + int(0.012 * dsp.RATE)
    else:
        return voiced
    out = [0.0] * (start + count)
    dsp.add_at(out, consonant, 0)
    dsp.add_at(out, voiced, start)
    return out


def scream(rng, f0, seconds, tract_scale):
    """A scream: a high, strained voice that leaps up, wavers and sinks as the breath runs out."""
    count = int(seconds * dsp.RATE)
    vibrato_rate = rng.uniform(5, 8)
    leap = rng.uniform(1.25, 1.6)
    contour = []
    for i in range(count):
        t = i / count
        rise = leap if t > 0.15 else 1 + (leap - 1) * t / 0.15
        fall = 1 - 0.25 * max(0.0, t - 0.4)
        wobble = 1 + 0.03 * math.sin(2 * math.pi * vibrato_rate * i / dsp.RATE)
        contour.append(f0 * rise * fall * wobble)
    source = buzz(rng, contour, roughness=rng.uniform(0.3, 0.6))
    breath = dsp.noise(rng, count)
    mixed = [s + 0.3 * b for s, b in zip(source, breath)]
    shaped = formants(mixed, rng.choice("aaei"), tract_scale * 1.25)
    # A strained voice puts its energy high: a lift above the first formant.
    bright = dsp.biquad(shaped, "highpass", 600)
    return dsp.multiply(bright, dsp.window(count, 0.06, seconds * 0.4))


def talker(rng):
    """A voice: its pitch and the size of its vocal tract, a man's, a woman's or a youngster's."""
    kind = rng.random()
    if kind < 0.45:
        return rng.uniform(95, 135), rng.uniform(0.95, 1.05)
    if kind < 0.9:
        return rng.uniform(175, 245), rng.uniform(1.12, 1.22)
    return rng.uniform(250, 300), rng.uniform(1.25, 1.35)
