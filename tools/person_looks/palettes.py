"""The 51 body palettes: three colourways of every kind of person, one colour per swatch, and the
meshes each kind may wear. A palette is an 8 x 1 PNG, pixels in swatch order."""

import struct
import zlib

import person_rig

# The kinds of people, in their numeric order (the game's NPCType values 0 to 16).
NPC_TYPES = ["BeachBabe", "BusinessMan", "Doctor", "FireFighter", "Hobo", "HouseWife", "Pimp", "Police",
             "Prostitute", "Punk", "RiotCop", "RoadWorker", "Robber", "Sherriff", "StreetMan", "Trucker",
             "Waitress"]

# Skin tones from light to dark, spread over the crowd.
SKIN = ["#f2d2bc", "#e6b592", "#cf9870", "#a86e4b", "#7a4a2f", "#4f2f1f"]
BLACK_HAIR, DARK_BROWN, BROWN, AUBURN = "#1c1714", "#3b2618", "#6a4226", "#8a3b1c"
BLONDE, PLATINUM, GREY, GINGER = "#d6b064", "#e9dcb2", "#8f8c88", "#a8582a"

# Per kind, the meshes it may wear (numbers into the 13 body meshes) and three colourways, each a
# dict of the swatches it sets. What a mesh draws in each swatch is in meshes.py.
KINDS = {
    "BeachBabe": ([0], [
        dict(skin=SKIN[1], hair=BLONDE, top="#ff4f9a", bottoms="#ff4f9a"),
        dict(skin=SKIN[3], hair=BLACK_HAIR, top="#18c3cc", bottoms="#18c3cc"),
        dict(skin=SKIN[4], hair=DARK_BROWN, top="#ffd43a", bottoms="#ff9a1e"),
    ]),
    "BusinessMan": ([1], [
        dict(skin=SKIN[1], hair=DARK_BROWN, top="#2e3238", bottoms="#2e3238", detail="#f2f2ee",
             accent="#b3202a", shoes="#1a1614"),
        dict(skin=SKIN[4], hair=BLACK_HAIR, top="#1f2a44", bottoms="#1f2a44", detail="#cfe0f2",
             accent="#d9a520", shoes="#1a1614"),
        dict(skin=SKIN[2], hair=GREY, top="#696c72", bottoms="#696c72", detail="#f4f4f0", accent="#2747a8",
             shoes="#4a2e1c"),
    ]),
    "Doctor": ([2], [
        dict(skin=SKIN[1], hair=BROWN, top="#f4f6f7", bottoms="#3a4150", detail="#9fc4e6", accent="#2e5aa8",
             shoes="#1a1614"),
        dict(skin=SKIN[3], hair=BLACK_HAIR, top="#f0f2f2", bottoms="#2a7270", detail="#2a8a86", accent="#2a8a86",
             shoes="#e8e8e8"),
        dict(skin=SKIN[5], hair=GREY, top="#f7f7f5", bottoms="#59606b", detail="#f4f4f0", accent="#8a1f3c",
             shoes="#1a1614"),
    ]),
    "FireFighter": ([3], [
        dict(skin=SKIN[1], hair=BROWN, top="#b89a5e", bottoms="#b89a5e", accent="#e6f23a", detail="#c8ccd0",
             headwear="#f2c21a", shoes="#1a1a1a"),
        dict(skin=SKIN[4], hair=BLACK_HAIR, top="#23283a", bottoms="#23283a", accent="#f2ee6a", detail="#e0b020",
             headwear="#c4221c", shoes="#1a1a1a"),
        dict(skin=SKIN[2], hair=AUBURN, top="#2c2a28", bottoms="#2c2a28", accent="#e8ece8", detail="#c4221c",
             headwear="#f0f0ea", shoes="#1a1a1a"),
    ]),
    "Hobo": ([4], [
        dict(skin=SKIN[1], hair=GREY, top="#5a4631", bottoms="#4e5034", accent="#7a3a2e", detail="#8a7650",
             headwear="#3f4a3a", shoes="#3a2a1e"),
        dict(skin=SKIN[4], hair="#4a4440", top="#55573a", bottoms="#5c5048", accent="#9a7a2a", detail="#6b5a44",
             headwear="#6a3e2a", shoes="#2e241c"),
        dict(skin=SKIN[2], hair=GINGER, top="#5e5e5a", bottoms="#3e3a36", accent="#4a5a6a", detail="#8a7a5a",
             headwear="#7a2e26", shoes="#3a2a1e"),
    ]),
    "HouseWife": ([5], [
        dict(skin=SKIN[1], hair=AUBURN, headwear=AUBURN, top="#f2e2a0", bottoms="#4f79b8", accent="#f4b2c4",
             shoes="#6a3e22"),
        dict(skin=SKIN[3], hair=BLACK_HAIR, headwear=BLACK_HAIR, top="#f0c0c8", bottoms="#5f9a5a",
             accent="#f0d050", shoes="#3a2a22"),
        dict(skin=SKIN[0], hair=BLONDE, headwear=BLONDE, top="#c8b8e0", bottoms="#b8454a", accent="#f2ecd8",
             shoes="#7a4a2a"),
    ]),
    "Pimp": ([6], [
        dict(skin=SKIN[4], hair=BLACK_HAIR, top="#6e2a9a", bottoms="#6e2a9a", accent="#f2efe8", detail="#e0409a",
             headwear="#6e2a9a", shoes="#f0f0f0"),
        dict(skin=SKIN[1], hair=DARK_BROWN, top="#efefea", bottoms="#efefea", accent="#d89a38", detail="#15151a",
             headwear="#efefea", shoes="#d8a838"),
        dict(skin=SKIN[3], hair=BLACK_HAIR, top="#b01830", bottoms="#1a1a1e", accent="#1a1a1e", detail="#e0b030",
             headwear="#b01830", shoes="#1a1a1e"),
    ]),
    "Police": ([7], [
        dict(skin=SKIN[1], hair=BROWN, top="#9cc0e4", bottoms="#1c2640", accent="#141416", detail="#e8c050",
             headwear="#1c2640", shoes="#141416"),
        dict(skin=SKIN[4], hair=BLACK_HAIR, top="#2a3a62", bottoms="#1c2640", accent="#141416", detail="#d8dce2",
             headwear="#1c2640", shoes="#141416"),
        dict(skin=SKIN[2], hair=DARK_BROWN, top="#f0f2f4", bottoms="#1a1c22", accent="#141416", detail="#e8c050",
             headwear="#f0f2f4", shoes="#141416"),
    ]),
    "Prostitute": ([0], [
        dict(skin=SKIN[0], hair=PLATINUM, top="#d81e2c", accent="#d81e2c", bottoms="#d81e2c", detail="#d81e2c",
             shoes="#15121a"),
        dict(skin=SKIN[2], hair=BLACK_HAIR, top="#8b2fc9", accent="#8b2fc9", bottoms="#8b2fc9", detail="#8b2fc9",
             shoes="#f0eef2"),
        dict(skin=SKIN[5], hair=AUBURN, top="#ff2f8a", accent="#ff2f8a", bottoms="#ff2f8a", detail="#ff2f8a",
             shoes="#1a1016"),
    ]),
    "Punk": ([9], [
        dict(skin=SKIN[1], hair="#3fe03a", top="#18181c", bottoms="#4a6a9a", detail="#eeeeee", accent="#c01a2a",
             shoes="#141414"),
        dict(skin=SKIN[4], hair="#ff2fa0", top="#a01c24", bottoms="#1c1c20", detail="#1a1a1a", accent="#c0c4c8",
             shoes="#141414"),
        dict(skin=SKIN[2], hair="#2a6aff", top="#2a2a2e", bottoms="#7a1c1c", detail="#f0e040", accent="#f0e040",
             shoes="#3a1414"),
    ]),
    "RiotCop": ([10], [
        dict(skin=SKIN[1], hair=BROWN, top="#1e2024", bottoms="#1e2024", accent="#3a3e44", detail="#e8e8e8",
             headwear="#16181c", shoes="#121214"),
        dict(skin=SKIN[4], hair=BLACK_HAIR, top="#1c2436", bottoms="#1c2436", accent="#2e3a50", detail="#e8e8e8",
             headwear="#1a2234", shoes="#121214"),
        dict(skin=SKIN[2], hair=DARK_BROWN, top="#2a3038", bottoms="#2a3038", accent="#16181c", detail="#e0c030",
             headwear="#20304a", shoes="#121214"),
    ]),
    "RoadWorker": ([11], [
        dict(skin=SKIN[2], hair=BROWN, top="#2a3a5a", bottoms="#27324a", accent="#ff6a10", detail="#dfe3e6",
             headwear="#ffd21a", shoes="#5a3a1e"),
        dict(skin=SKIN[4], hair=BLACK_HAIR, top="#6a6e72", bottoms="#7a6a48", accent="#d8f01a", detail="#dfe3e6",
             headwear="#f4f4f0", shoes="#1e1a18"),
        dict(skin=SKIN[0], hair=GINGER, top="#eceae4", bottoms="#3a3a3e", accent="#ff5018", detail="#dfe3e6",
             headwear="#ff7a10", shoes="#5a3a1e"),
    ]),
    "Robber": ([4], [
        dict(skin=SKIN[1], hair="#141214", top="#1b1b1e", bottoms="#222226", accent="#1e1e22", detail="#2a2a2e",
             headwear="#121214", shoes="#121214"),
        dict(skin=SKIN[4], hair="#0f1118", top="#1c2233", bottoms="#1a1c24", accent="#2a2e3a", detail="#262a36",
             headwear="#0f1118", shoes="#121214"),
        dict(skin=SKIN[2], hair="#141214", top="#2f3033", bottoms="#1e1e20", accent="#3a3a3a", detail="#404040",
             headwear="#141214", shoes="#121214"),
    ]),
    "Sherriff": ([8], [
        dict(skin=SKIN[1], hair=GREY, top="#c8b07a", bottoms="#5a4028", accent="#3a2616", detail="#f0c040",
             headwear="#b08850", shoes="#6a3e20"),
        dict(skin=SKIN[3], hair=BLACK_HAIR, top="#8a6a44", bottoms="#3e4a34", accent="#2a1c10", detail="#f0c040",
             headwear="#4a3020", shoes="#1e1612"),
        dict(skin=SKIN[0], hair=GINGER, top="#d8c8a0", bottoms="#3a5a8a", accent="#5a3a1e", detail="#f0c040",
             headwear="#ece6d8", shoes="#9a6a3a"),
    ]),
    "StreetMan": ([12], [
        dict(skin=SKIN[3], hair=BLACK_HAIR, top="#3a8a4a", accent="#f0f0f0", detail="#2e7a3e", headwear="#c42a2a",
             bottoms="#3a5a8a", shoes="#f0f0f0"),
        dict(skin=SKIN[1], hair=BROWN, top="#22305a", accent="#f0f0f0", detail="#1a264a", headwear="#8a8a8a",
             bottoms="#6a8ab0", shoes="#2a2a2a"),
        dict(skin=SKIN[5], hair=BLACK_HAIR, top="#8a8e94", accent="#e0a020", detail="#7a7e84", headwear="#2a5ad8",
             bottoms="#202024", shoes="#f0f0f0"),
    ]),
    "Trucker": ([12], [
        dict(skin=SKIN[1], hair=BROWN, top="#b52a2a", accent="#2a1010", detail="#2a1010", headwear="#eeeeee",
             bottoms="#3a5a8a", shoes="#5a3a1e"),
        dict(skin=SKIN[3], hair=BLACK_HAIR, top="#2a4a9a", accent="#10182e", detail="#10182e", headwear="#d02a2a",
             bottoms="#2e3e5e", shoes="#5a3a1e"),
        dict(skin=SKIN[2], hair=GREY, top="#2e6a3a", accent="#10241a", detail="#10241a", headwear="#e07a20",
             bottoms="#3a4a6a", shoes="#4a2e1a"),
    ]),
    "Waitress": ([5], [
        dict(skin=SKIN[2], hair=BROWN, top="#f08aa8", bottoms="#f08aa8", accent="#f8f8f6", headwear="#f8f8f6",
             shoes="#f0f0f0"),
        dict(skin=SKIN[4], hair=BLACK_HAIR, top="#8fc4e8", bottoms="#8fc4e8", accent="#f8f8f6", headwear="#f8f8f6",
             shoes="#1a1a1a"),
        dict(skin=SKIN[1], hair=BLONDE, top="#24242a", bottoms="#24242a", accent="#f8f8f6", headwear="#f8f8f6",
             shoes="#1a1a1a"),
    ]),
}
assert list(KINDS) == NPC_TYPES


def swatches(colourway):
    """The palette's colours in swatch order; unset swatches take the skin colour, so that a piece
    in a swatch the kind does not dress shows as bare skin."""
    return [colourway.get(name, colourway["skin"]) for name in person_rig.SWATCHES]


def _rgb(hex_colour):
    return bytes(int(hex_colour[i:i + 2], 16) for i in (1, 3, 5))


def png_row(colours):
    """A PNG of one row of opaque pixels."""
    raw = b"\0" + b"".join(_rgb(c) for c in colours)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xffffffff)

    header = struct.pack(">IIBBBBB", len(colours), 1, 8, 2, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
