"""The looks of people: body meshes, palettes, carried items and preview scenes."""
