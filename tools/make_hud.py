#!/usr/bin/env python3
"""Writes the in-game screen: its layout (Prefabs/UI/InGame.json), its pictures (Textures/UI/) and
the timer's low-time warning clip (Animation/UI/TimeWarning.json).

The layout is in canvas units of the 1280 x 720 reference screen: the portrait row of the targets
at the top left, the timer at the top centre, the crosshair at the centre, the scope's round view
with its reticle over the whole screen while zoomed, the zoom-in and zoom-out buttons at the bottom
right (zoom-out above zoom-in), and the two edge areas that pan the rifle while a finger rests on them. Overlays take no
hits (`raycastTarget` false), so a touch on them reaches the rifle; the zoom-in button lets the
touch that presses it go on as an aiming drag (`Ignore`).

Each portrait shows a figure of make_figure.py, standing in a row far below the stage, drawn by its
own camera into the portrait's frame (over the frame's pane, under the kill marker); the game
dresses the figures like the targets.
"""
import math

import content_json
import make_figure
import png_image
from ui_layout import TEXTURES, image, node, rect, text

RESOURCES = content_json.ASSETS / "resources"
SLOTS = 3  # portraits: the most targets a stage has


def smooth(edge, value, width):
    """0 below edge - width, 1 above edge + width, smooth between."""
    t = max(0.0, min(1.0, (value - edge + width) / (2 * width)))
    return t * t * (3 - 2 * t)


def crosshair(x, y):
    """Four bars round a gap and a centre dot, white with a dark rim."""
    dx, dy = abs(x - 0.5), abs(y - 0.5)
    bar = (dx < 0.025 and 0.12 < dy < 0.45) or (dy < 0.025 and 0.12 < dx < 0.45)
    dot = math.hypot(dx, dy) < 0.03
    rim = (dx < 0.05 and 0.1 < dy < 0.47) or (dy < 0.05 and 0.1 < dx < 0.47) or math.hypot(dx, dy) < 0.05
    if bar or dot:
        return (1, 1, 1, 1)
    return (0, 0, 0, 0.55) if rim else (0, 0, 0, 0)


SCOPE_COLOR = "#050505"


# The scope's rim as keys of (radius, alpha), radii in shares of the screen's shorter side: clear
# inside, darkening softly to half towards the rim, then a sharp edge to black; the game runs the alpha
# straight between keys. The soft band is narrow (about 17 pixels at 720 high): each of its pixels is
# blended over the world, and the software rasteriser pays for each, as for each of its quads.
SCOPE_RIM = [[0.46, 0], [0.4835, 0.5], [0.489, 1]]


def scope_view():
    """The scope's page, drawn by the game as geometry: the round view with its rim, black beyond it
    to the screen's edges, and the reticle: hairs, thick outer posts and mil dots along both hairs."""
    return {"type": "ScopeView", "raycastTarget": False, "color": SCOPE_COLOR, "rim": SCOPE_RIM,
            "reticleColor": SCOPE_COLOR + "e6", "hairWidth": 0.003, "postWidth": 0.012, "postStart": 0.3,
            "dotRadius": 0.005, "dotSpacing": 0.05, "dotsPerArm": 5}


def round_button(icon):
    def shade(x, y):
        dx, dy = x - 0.5, y - 0.5
        r = math.hypot(dx, dy)
        if icon(dx, dy):
            return (1, 1, 1, smooth(0.48, 1 - r, 0.01) * 1.0)
        ring = 0.42 < r < 0.48
        fill = r < 0.48
        if ring:
            return (1, 1, 1, 0.85)
        return (0.08, 0.1, 0.12, 0.55) if fill else (0, 0, 0, 0)
    return shade


def scope_icon(dx, dy):
    r = math.hypot(dx, dy)
    return (0.2 < r < 0.25) or (abs(dx) < 0.015 and abs(dy) < 0.3) or (abs(dy) < 0.015 and abs(dx) < 0.3)


def minus_icon(dx, dy):
    return abs(dy) < 0.03 and abs(dx) < 0.22


def drag_icon(dx, dy):
    """Four arrow heads round a dot: drag to aim."""
    r = math.hypot(dx, dy)
    if r < 0.05:
        return True
    for ax, ay in ((1, 0), (-1, 0), (0, 1), (0, -1)):
        along = dx * ax + dy * ay
        across = abs(dx * ay - dy * ax)
        if 0.16 < along < 0.3 and across < (0.3 - along) * 0.9:
            return True
    return False


def chevron(facing):
    """An arrow head pointing left (facing -1) or right (+1) on a soft dark band."""
    def shade(x, y):
        u = (x - 0.5) * facing
        v = abs(y - 0.5)
        on = abs(u + v * 0.8 - 0.05) < 0.07 and v < 0.25
        return (1, 1, 1, 0.95) if on else (0, 0, 0, 0.25 * (1 - abs(x - 0.5) * 2) * (1 - v * 2))
    return shade


def frame(x, y):
    """A portrait's frame: a dark pane with a light rim and rounded corners."""
    cx, cy = min(x, 1 - x), min(y, 1 - y)
    corner = 0.08
    if cx < corner and cy < corner and math.hypot(corner - cx, corner - cy) > corner:
        return (0, 0, 0, 0)
    rim = min(cx, cy) < 0.03
    return (0.85, 0.85, 0.85, 0.9) if rim else (0.05, 0.07, 0.09, 0.6)


def edge(name, side):
    """A strip along one side: its arrow brightens while a finger rests on it."""
    anchors = ((0, 0), (0, 1)) if side < 0 else ((1, 0), (1, 1))
    return node(name, rect(*anchors, (side * -60, 0), (120, -200)), image(color="#ffffff00", hits=True),
                {"type": "UI_PointerEventHandler"},
                children=[node("Arrow", rect((0.5, 0.5), (0.5, 0.5), (0, 0), (64, 128)),
                               image(f"Edge{'Left' if side < 0 else 'Right'}.png", "#ffffff59"),
                               {"type": "UI_TweenAlpha", "target": f"{name}/Arrow", "minAlpha": 0.35,
                                "maxAlpha": 1, "speed": 4})])


def portrait(i):
    return node(f"Slot{i}", rect((0, 1), (0, 1), (20 + 60 + i * 130, -20 - 75), (120, 150)), image("Frame.png"),
                children=[node("Killed", rect((0, 0), (1, 1)), text("KILLED", 28, "#ff3b3b"), active=False)])


FIGURE_SPACING = 10  # metres between the portraits' figures, so that each camera sees its own alone
FIGURE_VIEW_HEIGHT = 2.3  # metres of a portrait's height that its camera takes in


def figures():
    """The portraits' figures and their cameras, one for each slot."""
    nodes = []
    for i in range(SLOTS):
        nodes += make_figure.figure_with_camera(f"Figure{i}", make_figure.FIGURE_LAYERS[i], i * FIGURE_SPACING,
                                                f"Portraits/Slot{i}", FIGURE_VIEW_HEIGHT)
    return {"name": "Figures", "children": nodes}


def layout():
    portraits = [portrait(i) for i in range(SLOTS)]
    steps = {
        "type": "UIStep_InGame",
        "chararcterObject": "Portraits",
        "characters": [f"Figures/Figure{i}" for i in range(SLOTS)],
        "meshRenderers": [f"Figures/Figure{i}" for i in range(SLOTS)],
        "killTexts": [f"Portraits/Slot{i}/Killed" for i in range(SLOTS)],
        "timeText": "Timer",
        "crosshairPage": "Crosshair", "scopePage": "Scope",
        "moveImage": "Controls/Move", "zoomOutButton": "Controls/ZoomOut", "zoomIn": "Controls/ZoomIn",
        "leftEdge": "LeftEdge", "rightEdge": "RightEdge",
        "leftEdgeAlpha": ["LeftEdge/Arrow"], "rightEdgeAlpha": ["RightEdge/Arrow"],
    }
    return node("InGame", rect((0, 0), (1, 1)), steps, children=[
        node("Scope", rect((0, 0), (1, 1)), scope_view(), active=False),
        node("Crosshair", rect((0.5, 0.5), (0.5, 0.5), (0, 0), (72, 72)), image("Crosshair.png")),
        node("Portraits", rect((0, 0), (1, 1)), children=portraits),
        figures(),
        node("Timer", rect((0.5, 1), (0.5, 1), (0, -50), (360, 80)), text("0:00:00", 56),
             {"type": "Animation", "clip": "Animation/UI/TimeWarning"}),
        edge("LeftEdge", -1),
        edge("RightEdge", 1),
        node("Controls", rect((1, 0), (1, 0), (-130, 130), (180, 180)), children=[
            node("ZoomIn", rect((0, 0), (1, 1)), image("ZoomIn.png", hits=True),
                 {"type": "UI_PointerEventHandler", "Ignore": True}),
            node("Move", rect((0, 0), (1, 1)), image("Move.png"), active=False),
            node("ZoomOut", rect((0.5, 1), (0.5, 1), (0, 20), (130, 130), pivot=(0.5, 0)), image("ZoomOut.png", hits=True),
                 # The pointer's zoom; the keyboard's focus stays off play's controls.
                 {"type": "Button", "navigable": False}, active=False),
        ]),
    ])


def warning_clip():
    """The timer pulses red and large once a second."""
    def curve(values):
        return {"keys": [{"time": t, "value": v} for t, v in values]}
    pulse = curve([(0, 1), (0.15, 1.25), (0.5, 1), (1, 1)])
    return {
        "name": "TimeWarning", "length": 1, "loop": True,
        "tracks": [
            {"path": "", "property": "scale", "x": pulse, "y": pulse},
            {"path": "", "property": "color", "r": curve([(0, 1), (1, 1)]),
             "g": curve([(0, 0.25), (0.5, 0.6), (1, 0.25)]), "b": curve([(0, 0.25), (0.5, 0.6), (1, 0.25)])},
        ],
    }


def main():
    textures = RESOURCES / TEXTURES
    png_image.write(textures / "Crosshair.png", 96, 96, crosshair)
    png_image.write(textures / "ZoomIn.png", 160, 160, round_button(scope_icon))
    png_image.write(textures / "ZoomOut.png", 160, 160, round_button(minus_icon))
    png_image.write(textures / "Move.png", 160, 160, round_button(drag_icon))
    png_image.write(textures / "EdgeLeft.png", 64, 128, chevron(-1))
    png_image.write(textures / "EdgeRight.png", 64, 128, chevron(1))
    png_image.write(textures / "Frame.png", 120, 150, frame)
    content_json.write(RESOURCES / "Animation/UI/TimeWarning.json", warning_clip())
    content_json.write(RESOURCES / "Prefabs/UI/InGame.json", layout())


if __name__ == "__main__":
    main()
