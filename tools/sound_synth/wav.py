"""16-bit mono PCM WAV files."""
import struct
import wave

from sound_synth.dsp import RATE


def write(path, signal):
    frames = bytearray()
    pack = struct.Struct("<h").pack
    for s in signal:
        frames += pack(int(round(max(-1.0, min(1.0, s)) * 32767)))
    with wave.open(str(path), "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(bytes(frames))


def read(path):
    with wave.open(str(path), "rb") as source:
        raw = source.readframes(source.getnframes())
    count = len(raw) // 2
    return [v / 32767 for v in struct.unpack("<%dh" % count, raw)]
