"""The rifle and what its bullet meets: the shot, the bullet's flight, strikes on people and walls."""
import math

from sound_synth import dsp

# Reflections of a shot down a street: (delay s, gain, cut-off Hz) off the near and far facades,
# then the buildings further down, each later one quieter and darker.
STREET_REFLECTIONS = [
    (0.031, 0.42, 5000), (0.058, 0.33, 3800), (0.097, 0.27, 3000), (0.142, 0.22, 2400),
    (0.205, 0.17, 1900), (0.288, 0.13, 1500), (0.390, 0.10, 1200), (0.530, 0.07, 900),
    (0.700, 0.05, 700),
]


def shot(rng):
    """A rifle shot: the supersonic crack (an N-wave and a bright burst of a few milliseconds),
    the muzzle blast's body (a darkening thump), then the street's echoes and a rumbling tail."""
    blast_n = int(0.25 * dsp.RATE)
    # The N-wave: a sharp rise, a straight fall through zero, a sharp return, in 1.2 ms.
    n_wave_n = int(0.0012 * dsp.RATE)
    crack = [1.0 - 2.0 * i / n_wave_n for i in range(n_wave_n)]
    burst_n = int(0.008 * dsp.RATE)
    burst = dsp.multiply(dsp.biquad(dsp.noise(rng, burst_n), "highpass", 2000), dsp.decay(burst_n, 0.0012))
    body = dsp.multiply(dsp.sweep_lowpass(dsp.noise(rng, blast_n), 4500, 250), dsp.decay(blast_n, 0.035))
    thump = dsp.multiply(dsp.tone([110 * math.exp(-i / (0.04 * dsp.RATE)) + 45 for i in range(blast_n)]),
                         dsp.decay(blast_n, 0.05, attack=0.001))
    direct = [0.0] * blast_n
    dsp.add_at(direct, crack, 0, 1.0)
    dsp.add_at(direct, burst, 0, 1.0)
    dsp.add_at(direct, dsp.normalize_peak(body, 1.0), int(0.0005 * dsp.RATE), 0.5)
    dsp.add_at(direct, thump, 0, 0.3)
    out = dsp.echoes(direct, STREET_REFLECTIONS, 1.4)
    # The diffuse roll of the sound round the block: dark noise swelling after the first echoes.
    tail_n = len(out)
    roll = dsp.biquad(dsp.biquad(dsp.noise(rng, tail_n), "lowpass", 700), "lowpass", 500)
    roll_env = [min(1.0, i / (0.08 * dsp.RATE)) * math.exp(-i / (0.45 * dsp.RATE)) for i in range(tail_n)]
    dsp.add_at(out, dsp.multiply(roll, roll_env), int(0.02 * dsp.RATE), 0.35)
    return dsp.fade_edges(dsp.normalize_peak(out, 0.95), 0.0005)


def bullet_flight(rng):
    """The bullet in slow motion, a loop: the rush of air it parts and the whirr of its spin,
    which the slowed time pitches down further."""
    n = int(2.0 * dsp.RATE)
    rush = dsp.looped_filter(dsp.looped_filter(dsp.noise(rng, n), "bandpass", 650, 0.9), "lowpass", 1800)
    rumble = dsp.looped_filter(dsp.noise(rng, n), "lowpass", 140)
    # The spin: a whistle at 880 Hz wavering 4 times a loop, so it joins at the seam.
    wobble = [880 * (1 + 0.02 * math.sin(2 * math.pi * 4 * i / n)) for i in range(n)]
    whistle = dsp.tone(wobble)
    swell = [0.8 + 0.2 * math.sin(2 * math.pi * 2 * i / n) for i in range(n)]
    out = [swell[i] * (0.6 * rush[i] + 0.5 * rumble[i] + 0.08 * whistle[i]) for i in range(n)]
    return dsp.normalize_rms(out, 0.18)


def hit_person(rng):
    """A bullet striking a person: a dull, heavy thud with a soft wet slap on top."""
    n = int(0.45 * dsp.RATE)
    thud = dsp.multiply(dsp.biquad(dsp.biquad(dsp.noise(rng, n), "lowpass", 350), "lowpass", 350),
                        dsp.decay(n, 0.028, attack=0.002))
    low = dsp.multiply(dsp.tone([55 + 45 * math.exp(-i / (0.03 * dsp.RATE)) for i in range(n)]),
                       dsp.decay(n, 0.06, attack=0.002))
    slap_n = int(0.02 * dsp.RATE)
    slap = dsp.multiply(dsp.biquad(dsp.noise(rng, slap_n), "bandpass", 1200, 1.2), dsp.decay(slap_n, 0.004))
    out = [0.0] * n
    dsp.add_at(out, dsp.normalize_peak(thud, 1.0), 0, 0.8)
    dsp.add_at(out, low, 0, 0.7)
    dsp.add_at(out, slap, 0, 0.25)
    out = dsp.echoes(out, STREET_REFLECTIONS[2:6], 0.3)
    return dsp.fade_edges(dsp.normalize_peak(out, 0.8), 0.001)


def hit_wall(rng):
    """A bullet striking a wall: a bright crack, stone chips pattering down, and the whine of a
    ricochet falling in pitch as it flies off."""
    n = int(1.0 * dsp.RATE)
    out = [0.0] * n
    crack_n = int(0.03 * dsp.RATE)
    crack = dsp.multiply(dsp.biquad(dsp.noise(rng, crack_n), "highpass", 1800), dsp.decay(crack_n, 0.003))
    knock = dsp.multiply(dsp.biquad(dsp.noise(rng, crack_n), "bandpass", 900, 1.5), dsp.decay(crack_n, 0.008))
    # The wall's own knock under the crack: the stone's body, lower and a little longer.
    thock_n = int(0.08 * dsp.RATE)
    thock = dsp.multiply(dsp.biquad(dsp.noise(rng, thock_n), "bandpass", 380, 1.0), dsp.decay(thock_n, 0.018))
    dsp.add_at(out, crack, 0, 1.0)
    dsp.add_at(out, knock, 0, 0.9)
    dsp.add_at(out, dsp.normalize_peak(thock, 1.0), 0, 0.7)
    # Chips: tiny bright grains, thick at first and thinning out, each a little quieter.
    for _ in range(34):
        t = rng.expovariate(1 / 0.09)
        if t > 0.5:
            continue
        grain_n = int(rng.uniform(0.0008, 0.003) * dsp.RATE)
        grain = dsp.multiply(dsp.biquad(dsp.noise(rng, grain_n), "bandpass", rng.uniform(3000, 8000), 2),
                             dsp.decay(grain_n, grain_n / dsp.RATE / 3))
        dsp.add_at(out, grain, int((0.004 + t) * dsp.RATE), rng.uniform(0.2, 0.5) * math.exp(-t / 0.25))
    # The ricochet: a whine from 3.6 kHz down to 1.7 kHz over half a second, a little rough.
    ric_n = int(0.55 * dsp.RATE)
    glide = [1700 + 1900 * math.exp(-i / (0.18 * dsp.RATE)) for i in range(ric_n)]
    whine = dsp.tone(glide)
    grit = dsp.biquad(dsp.noise(rng, ric_n), "bandpass", 2500, 3)
    ric = [w + 0.6 * g for w, g in zip(whine, grit)]
    ric_env = [min(1.0, i / (0.012 * dsp.RATE)) * (1 - i / ric_n) ** 1.5 for i in range(ric_n)]
    dsp.add_at(out, dsp.multiply(ric, ric_env), int(0.035 * dsp.RATE), 0.14)
    out = dsp.echoes(out, STREET_REFLECTIONS[:5], 0.4)
    return dsp.fade_edges(dsp.normalize_peak(out, 0.85), 0.0005)
