#!/usr/bin/env python3
"""Writes the game's sounds (assets/resources/Sounds/*.wav, 48 kHz 16-bit mono).

Every sound is synthesised by the recipes of sound_synth/ from a seed of its own, so a rerun
writes the same files. After writing, each sound is described by numbers (length, peak, RMS,
where its energy lies, how it decays or the rhythm of a loop), printed one line a sound, and
checked against what it should be: a tool run that makes a sound outside its bounds fails.
Run `tools/make_sounds.py --describe` to describe the files as they are, without writing.
"""
import pathlib
import random
import sys

from sound_synth import analysis, impacts, interface, street, wav

OUT = pathlib.Path(__file__).resolve().parent.parent / "assets" / "resources" / "Sounds"

# name, recipe, seed, loops, (lowest, highest) spectral centroid in Hz it must land in
SOUNDS = [
    ("Shot", impacts.shot, 11, False, (200, 2500)),
    ("BulletFlight", impacts.bullet_flight, 12, True, (200, 1500)),
    ("HitPerson", impacts.hit_person, 13, False, (40, 500)),
    ("HitWall", impacts.hit_wall, 14, False, (900, 5000)),
    ("CrowdMurmur", street.crowd_murmur, 21, True, (300, 2000)),
    ("CrowdPanic", street.crowd_panic, 22, True, (500, 3500)),
    ("Footsteps", street.footsteps, 23, True, (300, 4000)),
    ("Zoom", interface.zoom, 31, False, (1000, 6000)),
    ("Warning", interface.warning, 32, False, (1200, 1700)),
    ("Click", interface.click, 33, False, (1000, 4000)),
    ("StingerClear", interface.stinger_clear, 41, False, (250, 1500)),
    ("StingerFailed", interface.stinger_failed, 42, False, (100, 800)),
]


def main():
    describe_only = "--describe" in sys.argv[1:]
    OUT.mkdir(parents=True, exist_ok=True)
    failures = []
    for name, recipe, seed, loops, (lowest, highest) in SOUNDS:
        path = OUT / (name + ".wav")
        if describe_only:
            signal = wav.read(path)
        else:
            signal = recipe(random.Random(seed))
            wav.write(path, signal)
        facts = analysis.describe(signal, loops)
        print(analysis.report_line(name, facts))
        if not lowest <= facts["centroid_hz"] <= highest:
            failures.append("%s: centroid %.0f Hz outside %d-%d Hz" % (name, facts["centroid_hz"], lowest, highest))
        if facts["peak_db"] > -0.1:
            failures.append("%s: peak %.2f dB clips" % (name, facts["peak_db"]))
    for failure in failures:
        print("refused:", failure, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
