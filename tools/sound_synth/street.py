"""The street's life, as seamless loops: the crowd's talk, its panic, footsteps on pavement.

Each loop is a sum of events (syllables, screams, steps) laid on a ring: an event that runs past
the loop's end comes in again at its start, so the loop repeats without a seam.
"""
import math

from sound_synth import dsp, voice


def footstep(rng, hard):
    """One step on pavement: the heel's click and thump, the sole's scuff, the toe a moment later.
    A running step is harder and shorter."""
    n = int(0.12 * dsp.RATE)
    out = [0.0] * n
    heel_n = int(0.03 * dsp.RATE)
    click = dsp.multiply(dsp.biquad(dsp.noise(rng, heel_n), "bandpass", rng.uniform(2200, 3200), 1.4),
                         dsp.decay(heel_n, 0.004))
    thump = dsp.multiply(dsp.biquad(dsp.noise(rng, heel_n), "lowpass", 260), dsp.decay(heel_n, 0.012))
    scuff_n = int((0.03 if hard else 0.06) * dsp.RATE)
    scuff = dsp.multiply(dsp.biquad(dsp.noise(rng, scuff_n), "bandpass", rng.uniform(3500, 5500), 1.0),
                         dsp.window(scuff_n, 0.005, scuff_n / dsp.RATE * 0.7))
    dsp.add_at(out, click, 0, 0.9 if hard else 0.6)
    dsp.add_at(out, dsp.normalize_peak(thump, 1.0), 0, 0.8 if hard else 0.5)
    dsp.add_at(out, scuff, int(0.008 * dsp.RATE), 0.15)
    dsp.add_at(out, click, int((0.035 if hard else 0.06) * dsp.RATE), 0.3)
    return out


def walkers(rng, seconds, count, pace, hard, level):
    """`count` people walking (or running) at about `pace` steps a second, at their own distances,
    each step landing a whole number of times per loop so the rhythm joins at the seam."""
    n = int(seconds * dsp.RATE)
    out = [0.0] * n
    for _ in range(count):
        steps = max(1, round(seconds * pace * rng.uniform(0.9, 1.1)))
        period = n / steps
        offset = rng.uniform(0, period)
        gain = level * rng.uniform(0.4, 1.0)
        for k in range(steps):
            at = int(offset + k * period + rng.uniform(-0.01, 0.01) * dsp.RATE) % n
            dsp.add_at(out, footstep(rng, hard), at, gain * rng.uniform(0.8, 1.0), wrap=True)
    return out


def talk(rng, seconds, talkers, syllable_rate=4.5):
    """Many people talking at once: each speaks phrases of a few syllables at speech rhythm, with
    pauses for breath, from near and far."""
    n = int(seconds * dsp.RATE)
    out = [0.0] * n
    for _ in range(talkers):
        f0, tract = voice.talker(rng)
        distance_gain = rng.uniform(0.25, 1.0)
        t = rng.uniform(0, seconds)
        end = t + seconds
        while t < end:
            for _ in range(rng.randint(2, 7)):
                length = rng.uniform(0.7, 1.3) / syllable_rate
                sound = voice.syllable(rng, f0 * rng.uniform(0.92, 1.1), length, tract)
                dsp.add_at(out, sound, int(t * dsp.RATE) % n, distance_gain * rng.uniform(0.6, 1.0), wrap=True)
                t += length * rng.uniform(0.95, 1.15)
            t += rng.uniform(0.3, 1.4)
    return out


def crowd_murmur(rng):
    """The crowd's murmur: some fifteen people talking round the street, heard from a distance
    (the highest sounds fade), with a faint bed of the town behind them."""
    seconds = 8.0
    chatter = talk(rng, seconds, 15)
    chatter = dsp.looped_filter(chatter, "lowpass", 3800)
    n = len(chatter)
    town = dsp.looped_filter(dsp.looped_filter(dsp.noise(rng, n), "lowpass", 300), "lowpass", 300)
    out = [c + 0.12 * t for c, t in zip(chatter, dsp.normalize_peak(town, 1.0))]
    return dsp.normalize_rms(out, 0.12)


def crowd_panic(rng):
    """The crowd in panic: screams rising over shouting, and many people running."""
    seconds = 6.0
    n = int(seconds * dsp.RATE)
    shouts = talk(rng, seconds, 10, syllable_rate=6.0)
    shouts = dsp.looped_filter(shouts, "highpass", 250)
    screams = [0.0] * n
    for _ in range(7):
        f0, tract = voice.talker(rng)
        length = rng.uniform(0.6, 1.3)
        cry = voice.scream(rng, max(f0 * 2.2, 320) * rng.uniform(0.9, 1.2), length, tract)
        dsp.add_at(screams, cry, int(rng.uniform(0, seconds) * dsp.RATE), rng.uniform(0.4, 1.0), wrap=True)
    running = walkers(rng, seconds, 9, 3.2, True, 1.0)
    out = [0.0] * n
    dsp.add_at(out, dsp.normalize_rms(shouts, 1.0), 0, 0.5)
    dsp.add_at(out, dsp.normalize_rms(screams, 1.0), 0, 0.55)
    dsp.add_at(out, dsp.normalize_rms(running, 1.0), 0, 0.35)
    out = dsp.looped_filter(out, "lowpass", 6000)
    return dsp.normalize_rms(out, 0.16)


def footsteps(rng):
    """Footsteps on pavement near where the scope looks: three people walking at their own pace."""
    out = walkers(rng, 4.0, 3, 1.8, False, 1.0)
    return dsp.normalize_rms(dsp.looped_filter(out, "lowpass", 7000), 0.07)
