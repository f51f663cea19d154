"""RGBA pictures drawn from shape functions and written as PNG files (Python's standard library only)."""
import struct
import zlib


def encode(width, height, rgba_rows):
    """PNG bytes of `height` rows, each `width` (r, g, b, a) tuples of 0 to 255, top row first."""
    raw = b"".join(b"\0" + bytes(channel for pixel in row for channel in pixel) for row in rgba_rows)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xffffffff)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def draw(width, height, shade, samples=3):
    """Rows of pixels whose colour `shade(x, y)` gives at points in [0, 1] x [0, 1] (y down), as an
    (r, g, b, a) tuple of floats in [0, 1], averaged over samples x samples points per pixel so edges
    come out smooth."""
    rows = []
    for py in range(height):
        row = []
        for px in range(width):
            total = [0.0, 0.0, 0.0, 0.0]
            for sy in range(samples):
                for sx in range(samples):
                    r, g, b, a = shade((px + (sx + 0.5) / samples) / width, (py + (sy + 0.5) / samples) / height)
                    # Colours add weighted by their cover, so a half-covered edge keeps its colour.
                    total[0] += r * a
                    total[1] += g * a
                    total[2] += b * a
                    total[3] += a
            n = samples * samples
            alpha = total[3] / n
            colour = [c / total[3] if total[3] > 0 else 0.0 for c in total[:3]]
            row.append(tuple(int(round(max(0.0, min(1.0, v)) * 255)) for v in (*colour, alpha)))
        rows.append(row)
    return rows


def write(path, width, height, shade, samples=3):
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_bytes(encode(width, height, draw(width, height, shade, samples)))
