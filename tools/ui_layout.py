"""The game's one visual language and the interface elements as the templates hold them: rectangles in
canvas units of the 1280 x 720 reference screen, images, texts, panels and buttons, shared by the
tools that write the screens (make_screens.py, make_hud.py, make_lobby.py).

The language: flat dark panels with a thin light rim and a coloured strip along their top edge,
white text in the sans-serif family (bold from heading size up), one accent colour per meaning
(cyan for information, gold for success, red for danger, orange for the main action), and buttons
that light up under the pointer and dim while pressed (the toolkit's button tints).

The canvas matches width and height halfway, so its size in units changes with the window's shape:
1280 x 720 at 16:9, about 1108 x 831 at 4:3 and 1478 x 623 at 21:9. Everything that must stay on
screen is anchored to the centre or to an edge and fits SAFE_WIDTH x SAFE_HEIGHT.
"""

TEXTURES = "Textures/UI"

SAFE_WIDTH = 1100   # the narrowest canvas, at 4:3
SAFE_HEIGHT = 620   # the lowest, at 21:9

# Colours.
BACKDROP = "#0b1015"       # behind the loading screen
SCRIM = "#05080ba6"        # darkens the 3D view behind a panel
PANEL = "#141b22"
PANEL_RIM = "#3a4a58"
INSET = "#0d1217"          # wells inside a panel (the progress track)
TEXT = "#f1f5f9"
MUTED = "#8fa3b3"
ACCENT = "#4fd1ff"         # information
SUCCESS = "#ffd23f"
DANGER = "#ff4d4d"
ACTION = "#e8590c"         # the main action button
SECONDARY = "#2f3e4b"      # other buttons

# Type: the family, and sizes in canvas units. A line takes about 1.4 times its size in height.
FONT = "sans-serif"
FONT_BOLD = "sans-serif:bold"
TITLE = 64
HEADING = 44
BODY = 30
CAPTION = 24
BUTTON = 40

RIM = 2       # a panel's rim
STRIP = 8     # the coloured strip along a panel's top
PADDING = 32  # from a panel's edge to what it holds

# Where a text sits in its rectangle (the toolkit's numbering).
UPPER_LEFT, UPPER_CENTER, MIDDLE_LEFT, MIDDLE_CENTER = 0, 1, 3, 4


def rect(anchor_min, anchor_max, position=(0, 0), size=(0, 0), pivot=None):
    r = {"type": "RectTransform", "anchorMin": list(anchor_min), "anchorMax": list(anchor_max),
         "anchoredPosition": list(position), "sizeDelta": list(size)}
    if pivot is not None:
        r["pivot"] = list(pivot)
    return r


def fill():
    """A rectangle that fills its parent."""
    return rect((0, 0), (1, 1))


def centred(size, position=(0, 0)):
    """A rectangle of fixed size at the parent's centre."""
    return rect((0.5, 0.5), (0.5, 0.5), position, size)


def image(sprite=None, color=None, hits=False):
    i = {"type": "Image", "raycastTarget": hits}
    if sprite:
        i["sprite"] = f"{TEXTURES}/{sprite}"
    if color:
        i["color"] = color
    return i


def text(value, size, color=TEXT, anchor=MIDDLE_CENTER, bold=None, wrap=True, language="en"):
    """A label; headings (HEADING and up) are bold unless told otherwise. The interface speaks
    English but for the loading label, so its texts keep the same fonts whatever the system's
    language (which would otherwise pick the family's faces for that language)."""
    t = {"type": "Text", "text": value, "fontSize": size, "color": color, "alignment": anchor,
         "font": FONT_BOLD if (size >= HEADING if bold is None else bold) else FONT, "language": language,
         "raycastTarget": False}
    if not wrap:
        t["wrap"] = False
    return t


def node(name, *components, children=None, active=True):
    n = {"name": name, "components": list(components)}
    if not active:
        n["active"] = False
    if children:
        n["children"] = children
    return n


def label(name, value, rectangle, size, color=TEXT, anchor=MIDDLE_CENTER, active=True):
    return node(name, rectangle, text(value, size, color, anchor), active=active)


def strip(color):
    """The coloured strip along the top edge of a panel."""
    return node("Strip", rect((0, 1), (1, 1), (0, -STRIP / 2), (0, STRIP)), image(color=color))


def panel(name, rectangle, accent=ACCENT, children=(), active=True, hits=True):
    """A panel: its rim, the fill inside it, and the strip of its accent colour (none: the pages it
    holds bring their own). What it holds goes in
    the fill, whose rectangle is the panel's less the rim. A panel takes hits, so touches on it stay
    off the 3D view."""
    body = node("Fill", rect((0, 0), (1, 1), (0, 0), (-2 * RIM, -2 * RIM)), image(color=PANEL),
                children=[*([strip(accent)] if accent else []), *children])
    return node(name, rectangle, image(color=PANEL_RIM, hits=hits), children=[body], active=active)


def button(name, caption, rectangle, color=SECONDARY, size=BUTTON, active=True, default=False):
    """A filled button with its caption; the toolkit lights it under the pointer and dims it pressed.
    The keyboard's focus is on the screen's `default` button when the screen comes up."""
    behaviour = {"type": "Button", "highlightedTint": [1.18, 1.18, 1.18, 1], "pressedTint": [0.7, 0.7, 0.7, 1]}
    if default:
        behaviour["isDefault"] = True
    return node(name, rectangle, image(color=color, hits=True), behaviour,
                children=[label("Label", caption, rect((0, 0), (1, 1), (0, 0), (-24, -8)), size)],
                active=active)


def scrim(name, *components, children=None, active=True):
    """A full-screen layer that darkens what lies behind it."""
    return node(name, fill(), image(color=SCRIM), *components, children=children, active=active)
