"""The facade atlas (Textures/Scenery/Facades.png): every textured surface of the scenery samples
this one picture, so the static batch draws it with one texture.

Rows of 128 pixels, top down: five facade styles and the shop fronts, each one storey tall and four
bays wide, wrapping across the picture's width so a wall repeats them along u; then the signs; then
cells of gravel roof, shop door, roller door and plain white (for surfaces coloured by their piece
alone). Walls are drawn near white and take the building's colour from the piece; glass and
fittings are dark enough that the tint hardly shows on them.
"""
import random

import png_image

WIDTH, HEIGHT = 512, 1024
ROW = 128
STRIPS = {"glass": 0, "office": 1, "brick": 2, "plaster": 3, "warehouse": 4, "shopfront": 5}
SIGN_ROW, CELL_ROW = 6, 7
CELLS = {"gravel": 0, "door": 1, "roller": 2, "white": 3}
SIGN_WORDS = ["CAFE", "BAKERY", "PHARMACY", "BOOKS", "DELI", "HOTEL", "FISH", "FRUIT", "BAR", "TOOLS",
              "HOT DOGS", "MARKET"]
SIGN_SCHEMES = [((0.62, 0.1, 0.08), (1, 0.93, 0.7)), ((0.08, 0.2, 0.38), (1, 1, 1))]
SIGN_W, SIGN_H = 128, 21
BAY_PIXELS = 128


def strip_v(name):
    """The v range of a strip (top, bottom), inside its first and last pixel row."""
    row = STRIPS[name]
    return ((row * ROW + 1) / HEIGHT, ((row + 1) * ROW - 1) / HEIGHT)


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


def window(c, x0, y0, w, h, rng, frame=(0.93, 0.93, 0.9), lit=0.0):
    """A framed window with glass that darkens towards its foot, a glazing bar, and maybe a blind."""
    c.rect(x0 - 3, y0 - 3, x0 + w + 3, y0 + h + 3, frame)
    top = mix((0.42, 0.5, 0.58), (0.62, 0.58, 0.42), lit)
    foot = mix((0.12, 0.15, 0.2), (0.55, 0.45, 0.25), lit)
    blind = rng.random() < 0.3
    drop = rng.randint(h // 4, h // 2)
    c.shade(x0, y0, x0 + w, y0 + h,
            lambda x, y: (0.8, 0.78, 0.7) if blind and y < drop else mix(top, foot, y / h))
    c.rect(x0 + w // 2 - 1, y0, x0 + w // 2 + 1, y0 + h, frame)


def facade_glass(c, y0, rng):
    for bay in range(4):
        for panel in range(2):
            x = bay * 128 + panel * 64
            tone = rng.uniform(-0.05, 0.08)
            c.shade(x, y0, x + 64, y0 + 100,
                    lambda px, py, t=tone: mix((0.5 + t, 0.6 + t, 0.68 + t), (0.16, 0.22, 0.3), py / 100 * 0.8))
            c.rect(x, y0, x + 3, y0 + 128, (0.7, 0.72, 0.74))
        c.rect(bay * 128, y0 + 100, bay * 128 + 128, y0 + 128, grey(0.82))
        c.rect(bay * 128, y0 + 100, bay * 128 + 128, y0 + 103, grey(0.6))


def facade_office(c, y0, rng):
    c.shade(0, y0, WIDTH, y0 + ROW, lambda x, y: grey(0.9 + rng.uniform(-0.02, 0.02)))
    for bay in range(4):
        for k in range(2):
            window(c, bay * 128 + 14 + k * 56, y0 + 26, 44, 72, rng, frame=grey(0.75), lit=rng.random() * 0.2)
    c.rect(0, y0 + 118, WIDTH, y0 + 122, grey(0.78))


def facade_brick(c, y0, rng):
    def brick(x, y):
        course = y // 8
        joint = y % 8 == 0 or (x + (12 if course % 2 else 0)) % 24 == 0
        return grey(0.97) if joint else grey(0.78 + ((x // 24 * 7 + course * 13) % 5) * 0.03)
    c.shade(0, y0, WIDTH, y0 + ROW, brick)
    for bay in range(4):
        x = bay * 128 + 39
        c.rect(x - 6, y0 + 18, x + 56, y0 + 26, grey(0.95))  # lintel
        window(c, x, y0 + 29, 50, 72, rng, lit=rng.random() * 0.3)
        c.rect(x - 6, y0 + 103, x + 56, y0 + 109, grey(0.97))  # sill


def facade_plaster(c, y0, rng):
    c.shade(0, y0, WIDTH, y0 + ROW, lambda x, y: grey(0.9 + rng.uniform(-0.03, 0.03)))
    shutter = (0.3, 0.5, 0.42)
    for bay in range(4):
        x = bay * 128 + 44
        window(c, x, y0 + 22, 40, 82, rng, lit=rng.random() * 0.3)
        if bay % 2 == 0:
            c.shade(x - 24, y0 + 19, x - 4, y0 + 107, lambda px, py: grey(0.2) if py % 6 == 0 else shutter)
            c.shade(x + 44, y0 + 19, x + 64, y0 + 107, lambda px, py: grey(0.2) if py % 6 == 0 else shutter)
        else:
            c.rect(x - 10, y0 + 86, x + 50, y0 + 89, grey(0.25))  # a balcony rail
            for k in range(7):
                c.rect(x - 10 + k * 10, y0 + 89, x - 8 + k * 10, y0 + 106, grey(0.25))
            c.rect(x - 12, y0 + 106, x + 52, y0 + 110, grey(0.7))
    c.rect(0, y0 + 122, WIDTH, y0 + 126, grey(0.8))


def facade_warehouse(c, y0, rng):
    c.shade(0, y0, WIDTH, y0 + ROW, lambda x, y: grey(0.86 if x % 10 < 5 else 0.72))
    for bay in range(4):
        x = bay * 128 + 24
        c.rect(x - 2, y0 + 12, x + 82, y0 + 36, grey(0.55))
        c.shade(x, y0 + 14, x + 80, y0 + 34, lambda px, py: (0.35, 0.42, 0.46) if px % 20 > 1 else grey(0.55))
    c.rect(0, y0 + 124, WIDTH, y0 + 128, grey(0.5))


def facade_shopfront(c, y0, rng):
    c.rect(0, y0, WIDTH, y0 + ROW, grey(0.88))
    c.rect(0, y0 + 6, WIDTH, y0 + 30, grey(0.35))  # the sign band
    for bay in range(4):
        x = bay * 128
        c.rect(x + 6, y0 + 36, x + 122, y0 + 114, (0.2, 0.2, 0.2))
        c.shade(x + 10, y0 + 40, x + 118, y0 + 110,
                lambda px, py: mix((0.6, 0.66, 0.7), (0.18, 0.2, 0.22), py / 70) if (px + py) % 37 > 3
                else (0.75, 0.8, 0.82))
        # goods on the shelves behind the glass
        for k in range(6):
            tint = rng.choice([(0.7, 0.3, 0.2), (0.8, 0.7, 0.3), (0.3, 0.5, 0.3), (0.4, 0.4, 0.6)])
            c.rect(x + 16 + k * 16, y0 + 90, x + 26 + k * 16, y0 + 104, tint)
        c.rect(x + 6, y0 + 114, x + 122, y0 + 126, grey(0.5))


def signs(c):
    from stage_scenery import font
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


def cells(c, rng):
    y0 = CELL_ROW * ROW
    c.shade(0, y0, 128, y0 + ROW, lambda x, y: grey(0.5 + rng.uniform(-0.12, 0.12)))
    # a shop door: a dark frame round glass, a push bar and a kick plate
    c.rect(128, y0, 256, y0 + ROW, (0.22, 0.2, 0.18))
    c.shade(140, y0 + 10, 244, y0 + 104, lambda x, y: mix((0.55, 0.6, 0.62), (0.15, 0.17, 0.2), y / 94))
    c.rect(140, y0 + 60, 244, y0 + 64, grey(0.75))
    c.rect(140, y0 + 106, 244, y0 + 124, grey(0.35))
    c.shade(256, y0, 384, y0 + ROW, lambda x, y: grey(0.62 if y % 8 < 6 else 0.42))
    c.rect(384, y0, 512, y0 + ROW, grey(1.0))


def write(path, seed=4242):
    rng = random.Random(seed)
    c = Canvas(WIDTH, HEIGHT)
    for name, draw in (("glass", facade_glass), ("office", facade_office), ("brick", facade_brick),
                       ("plaster", facade_plaster), ("warehouse", facade_warehouse),
                       ("shopfront", facade_shopfront)):
        draw(c, STRIPS[name] * ROW, rng)
    signs(c)
    cells(c, rng)
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_bytes(png_image.encode(WIDTH, HEIGHT, c.rows()))
    print(f"wrote {path}")
