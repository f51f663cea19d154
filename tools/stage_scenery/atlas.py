"""The scenery's picture atlas (Textures/Scenery/Facades.png): the few textured surfaces of the
scenery (the shop signs, the shop's door, the hot-dog cart's sign) sample this one picture, so the
static batch draws them with one texture. Everything else is drawn in plain colours.

Two rows of 128 pixels, top down: the signs (words in two colour schemes), then cells of the shop
door and plain white (for the parts of a textured mesh coloured by their piece alone).
"""
import png_image
from stage_scenery import font

WIDTH, HEIGHT = 512, 256
ROW = 128
SIGN_ROW, CELL_ROW = 0, 1
CELLS = {"door": 0, "white": 1}
SIGN_WORDS = ["CAFE", "BAKERY", "PHARMACY", "BOOKS", "DELI", "HOTEL", "FISH", "FRUIT", "BAR", "TOOLS",
              "HOT DOGS", "MARKET"]
SIGN_SCHEMES = [((0.62, 0.1, 0.08), (1, 0.93, 0.7)), ((0.08, 0.2, 0.38), (1, 1, 1))]
SIGN_W, SIGN_H = 128, 21


def cell_uv(name):
    """The uv rectangle (u0, v0, u1, v1) of a cell, a pixel in from its edges."""
    col = CELLS[name]
    return ((col * ROW + 1) / WIDTH, (CELL_ROW * ROW + 1) / HEIGHT, ((col + 1) * ROW - 1) / WIDTH,
            ((CELL_ROW + 1) * ROW - 1) / HEIGHT)


def white_uv():
    u0, v0, u1, v1 = cell_uv("white")
    return ((u0 + u1) / 2, (v0 + v1) / 2)


def sign_uv(word, scheme):
    """The uv rectangle of a sign of `word` in colour scheme 0 or 1."""
    index = scheme * len(SIGN_WORDS) + SIGN_WORDS.index(word)
    col, row = index % 4, index // 4
    x0, y0 = col * SIGN_W, SIGN_ROW * ROW + row * SIGN_H
    return ((x0 + 1) / WIDTH, (y0 + 1) / HEIGHT, (x0 + SIGN_W - 1) / WIDTH, (y0 + SIGN_H - 1) / HEIGHT)


class Canvas:
    def __init__(self, width, height):
        self.width, self.height = width, height
        self.pixels = [[(1.0, 1.0, 1.0)] * width for _ in range(height)]

    def rect(self, x0, y0, x1, y1, colour):
        for y in range(max(0, y0), min(self.height, y1)):
            row = self.pixels[y]
            for x in range(x0, x1):
                row[x % self.width] = colour

    def shade(self, x0, y0, x1, y1, shade):
        """Colours each pixel by `shade(x, y)`, x and y from the rectangle's corner."""
        for y in range(max(0, y0), min(self.height, y1)):
            row = self.pixels[y]
            for x in range(x0, x1):
                row[x % self.width] = shade(x - x0, y - y0)

    def rows(self):
        return [[tuple(int(round(max(0.0, min(1.0, c)) * 255)) for c in p) + (255,) for p in row]
                for row in self.pixels]


def mix(a, b, t):
    return tuple(x + (y - x) * t for x, y in zip(a, b))


def grey(v):
    return (v, v, v)


def signs(c):

    for scheme, (back, ink) in enumerate(SIGN_SCHEMES):
        for i, word in enumerate(SIGN_WORDS):
            index = scheme * len(SIGN_WORDS) + i
            x0, y0 = (index % 4) * SIGN_W, SIGN_ROW * ROW + (index // 4) * SIGN_H
            c.rect(x0, y0, x0 + SIGN_W, y0 + SIGN_H, grey(0.15))
            c.rect(x0 + 1, y0 + 1, x0 + SIGN_W - 1, y0 + SIGN_H - 1, back)
            lit, w, h = font.text_pixels(word, 2)
            ox, oy = x0 + (SIGN_W - w) // 2, y0 + (SIGN_H - h) // 2
            for x, y in lit:
                c.pixels[oy + y][ox + x] = ink


def cells(c):
    y0 = CELL_ROW * ROW
    # a shop door: a dark frame round glass, a push bar and a kick plate
    c.rect(0, y0, 128, y0 + ROW, (0.22, 0.2, 0.18))
    c.shade(12, y0 + 10, 116, y0 + 104, lambda x, y: mix((0.55, 0.6, 0.62), (0.15, 0.17, 0.2), y / 94))
    c.rect(12, y0 + 60, 116, y0 + 64, grey(0.75))
    c.rect(12, y0 + 106, 116, y0 + 124, grey(0.35))
    c.rect(128, y0, WIDTH, y0 + ROW, grey(1.0))


def write(path):
    c = Canvas(WIDTH, HEIGHT)
    signs(c)
    cells(c)
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_bytes(png_image.encode(WIDTH, HEIGHT, c.rows()))
    print(f"wrote {path}")
