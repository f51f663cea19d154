#!/usr/bin/env python3
"""Writes the game's icon (packaging/icons/hicolor/<size>x<size>/apps/example.longshot.game.png, laid
out as the icon theme installs it) at the sizes desktops ask for: the view through the rifle's scope at dusk, a figure on the street in the
crosshair, against a skyline.

The scope is a dark ring with a light rim, so it stands out on light and dark panels alike; inside it,
a sky fading from night blue to the orange of the main action, the city's blocks, the figure in the
interface's muted grey-blue, the reticle and the red centre dot. The reticle's hairs keep at least
one pixel's width at the small sizes. Nothing is random: a rerun writes the same files.
"""
import math
import pathlib

import png_image

ICON_ID = "example.longshot.game"
SIZES = [48, 64, 128, 256]
OUT = pathlib.Path(__file__).resolve().parent.parent / "packaging" / "icons" / "hicolor"

RING_OUTER = 0.47
RING_INNER = 0.40
RIM = 0.012
HORIZON = 0.76  # the street's far edge, where the blocks stand


def colour(hex_code, alpha=1.0):
    return tuple(int(hex_code[i:i + 2], 16) / 255 for i in (1, 3, 5)) + (alpha,)


RING = colour("#232a31")
RING_RIM = colour("#8fa3b3")
SKY_TOP = colour("#0e2236")
SKY_LOW = colour("#f08c3a")
BLOCKS = colour("#0b1015")
WINDOW = colour("#ffd23f")
STREET = colour("#1b242d")
FIGURE = colour("#8fa3b3")
HAIR = colour("#05080b")
DOT = colour("#ff4d4d")
CLEAR = (0, 0, 0, 0)

# The city's blocks as (left, right, top), in icon units, left to right.
BLOCK_ROWS = [(0.05, 0.18, 0.52), (0.18, 0.27, 0.61), (0.27, 0.36, 0.44), (0.36, 0.45, 0.64),
              (0.58, 0.66, 0.57), (0.66, 0.78, 0.40), (0.78, 0.86, 0.58), (0.86, 0.97, 0.49)]


def mix(a, b, t):
    return tuple(x + (y - x) * t for x, y in zip(a, b))


def block_at(x, y):
    """The block covering (x, y), with its lit windows, or None."""
    for left, right, top in BLOCK_ROWS:
        if left <= x < right and top <= y < HORIZON:
            # Windows: a grid of small panes, some lit, chosen by the pane's place (no randomness).
            u, v = (x - left) / 0.03, (y - top) / 0.04
            column, row = int(u), int(v)
            inside = 0.3 < u - column < 0.8 and 0.35 < v - row < 0.8 and row >= 1
            lit = (column * 7 + row * 3 + int(left * 100)) % 5 == 0
            return WINDOW if inside and lit else BLOCKS
    return None


def figure_at(x, y):
    """The figure standing on the street under the crosshair: a head over rounded shoulders."""
    head = math.hypot(x - 0.5, y - 0.55) < 0.042
    # The body is a round-topped column, cut off by the street's near edge.
    body = y < HORIZON + 0.02 and math.hypot(x - 0.5, max(0.0, 0.68 - y)) < 0.075
    return head or body


def reticle_at(x, y, pixel):
    """The hairs (thin near the centre, thick posts outward, a gap at the very centre)."""
    dx, dy = abs(x - 0.5), abs(y - 0.5)
    r = max(dx, dy)
    thin = max(0.006, 0.55 * pixel)
    thick = max(0.02, 1.5 * pixel)
    if min(dx, dy) < thin and 0.07 < r:
        return True
    return min(dx, dy) < thick and r > 0.26


def shade_for(size):
    pixel = 1.0 / size

    def shade(x, y):
        r = math.hypot(x - 0.5, y - 0.5)
        if r >= RING_OUTER:
            return CLEAR
        if r >= RING_OUTER - RIM or (RING_INNER - RIM * 0.6 <= r < RING_INNER):
            return RING_RIM
        if r >= RING_INNER:
            return RING
        if math.hypot(x - 0.5, y - 0.5) < 0.022:
            return DOT
        if reticle_at(x, y, pixel):
            return HAIR
        if figure_at(x, y):
            base = FIGURE
        elif y >= HORIZON:
            base = STREET
        else:
            base = block_at(x, y) or mix(SKY_TOP, SKY_LOW, max(0.0, min(1.0, (y - 0.1) / (HORIZON - 0.1))) ** 1.6)
        # The lens darkens towards its edge.
        darken = max(0.0, (r - 0.28) / (RING_INNER - 0.28)) ** 2 * 0.55
        return mix(base, (0, 0, 0, 1), darken)

    return shade


def main():
    for size in SIZES:
        path = OUT / f"{size}x{size}" / "apps" / f"{ICON_ID}.png"
        png_image.write(path, size, size, shade_for(size), samples=4)
        print(f"{path.relative_to(OUT.parents[2])}: {size} x {size}")


if __name__ == "__main__":
    main()
