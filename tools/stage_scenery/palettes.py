"""The three settings' looks and each stage's light: what the buildings are made of and how tall
(the storeys' range and the four wall colours of each setting are drawn as the layouts always drew
them, so that every stage's layout stays as it was),
the colours of the street, and the time of day (the sun's height and colour, the sky and the
ambient light from above and below)."""

SETTINGS = {
    "Downtown": {
        "styles": ["glass", "office", "office", "brick"], "storeys": (4, 9), "beyond_storeys": (8, 20),
        "walls": ["#b9c0c7", "#d8d2c4", "#9aa7b3", "#c9c1b0"],
        "shop_share": 0.5, "roof": "plant",
        "ground": "#4a4d50", "pavement": "#8d8b86", "kerb": "#a9a7a1", "plaza": "#9a8f84", "land": "#6f7174",
    },
    "Market": {
        "styles": ["brick", "plaster", "plaster"], "storeys": (2, 4), "beyond_storeys": (2, 5),
        "walls": ["#e3c29b", "#d49a78", "#ecd9b8", "#c9a27a"],
        "shop_share": 1.0, "roof": "chimneys",
        "ground": "#5a554f", "pavement": "#9c8d78", "kerb": "#b3a893", "plaza": "#a8916f", "land": "#857a6b",
    },
    "Harbor": {
        "styles": ["warehouse", "warehouse", "brick"], "storeys": (2, 5), "beyond_storeys": (2, 4),
        "walls": ["#9b7f6a", "#7f8f9c", "#b0a796", "#6f7d86"],
        "shop_share": 0.25, "roof": "skylights",
        "ground": "#55585a", "pavement": "#84827d", "kerb": "#a09d96", "plaza": "#8f897f", "land": "#6d7073",
        "water": "#2f5566",
    },
}

# Each stage's time of day: the sun's (elevation, heading) in degrees, its colour and strength, the
# sky overhead and at the horizon (the fog's colour too), the ambient light from above and below,
# and the fog's start and end.
LIGHT = {
    1: {"sun": (52, -125), "sun_colour": "#fff6e8", "intensity": 0.85, "sky": "#4a7fc4", "horizon": "#bcd3e6",
        "ambient": "#8a98ad", "ambient_ground": "#5a5650", "fog": (70, 300)},
    2: {"sun": (24, -150), "sun_colour": "#ffd9a8", "intensity": 0.89, "sky": "#5b86bf", "horizon": "#f0d2b0",
        "ambient": "#8d8fa3", "ambient_ground": "#62554a", "fog": (60, 260)},
    3: {"sun": (38, -100), "sun_colour": "#e6e6e6", "intensity": 0.59, "sky": "#8c98a6", "horizon": "#c3c8cc",
        "ambient": "#a1a7b0", "ambient_ground": "#6a6a68", "fog": (45, 220)},
    4: {"sun": (60, -135), "sun_colour": "#fff3dc", "intensity": 0.89, "sky": "#3f7cc8", "horizon": "#c6dcec",
        "ambient": "#8c98aa", "ambient_ground": "#6b5d4c", "fog": (70, 300)},
    5: {"sun": (20, -110), "sun_colour": "#ffc58a", "intensity": 0.85, "sky": "#5d79b0", "horizon": "#f2c49a",
        "ambient": "#8f8a98", "ambient_ground": "#6a5443", "fog": (60, 260)},
    6: {"sun": (34, -160), "sun_colour": "#fbefdd", "intensity": 0.81, "sky": "#6f9bd0", "horizon": "#d5e2ea",
        "ambient": "#909eb0", "ambient_ground": "#625a50", "fog": (60, 280)},
    7: {"sun": (28, -140), "sun_colour": "#f5e6cf", "intensity": 0.72, "sky": "#7e9bb8", "horizon": "#d0d8dc",
        "ambient": "#96a2ae", "ambient_ground": "#5c5d5c", "fog": (40, 200)},
    8: {"sun": (55, -120), "sun_colour": "#fff8ec", "intensity": 0.85, "sky": "#3d78bd", "horizon": "#b8d0e2",
        "ambient": "#8797ab", "ambient_ground": "#545654", "fog": (70, 300)},
    9: {"sun": (40, -105), "sun_colour": "#dcdcdc", "intensity": 0.55, "sky": "#7d8791", "horizon": "#b4b9bc",
        "ambient": "#9da3a9", "ambient_ground": "#626463", "fog": (40, 200)},
    10: {"sun": (11, -82), "sun_colour": "#ffb070", "intensity": 0.85, "sky": "#4b5d8f", "horizon": "#f0a878",
         "ambient": "#8a7f92", "ambient_ground": "#5a4a44", "fog": (60, 250)},
}


def rgba(hex_colour):
    """A colour as the game's [r, g, b, a] list."""
    return [round(int(hex_colour[i:i + 2], 16) / 255, 3) for i in (1, 3, 5)] + [1]
