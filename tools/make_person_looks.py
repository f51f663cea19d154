#!/usr/bin/env python3
"""Writes the looks of people: the 13 body meshes (each with the coarse version the game draws while
a person looks small, which names the distant version drawn while smaller still), the 51 body
palettes, the NPCManager template that lists them, the mesh columns of the NPC table, the carried
items (meshes, templates and the ItemManager template) and the preview scenes of the whole crowd.

Everything is built from fixed numbers (the line-up from a seeded generator), so a rerun writes the
same files. Run from anywhere: python3 tools/make_person_looks.py
"""

import csv
import io
import json
import os
import sys

sys.dont_write_bytecode = True  # keep the tools folder free of caches
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from person_looks import body, geometry, items, lineup, meshes, palettes  # noqa: E402

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
RESOURCES = os.path.join(ROOT, "assets", "resources")
NPC_TABLE = os.path.join(ROOT, "assets", "data", "Table", "Table_NPC.csv")
MESH_COUNT = 13


def write(path, text_or_bytes):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    mode = "wb" if isinstance(text_or_bytes, bytes) else "w"
    with open(path, mode) as f:
        f.write(text_or_bytes)


def mesh_json(pieces, coarse=None, below_pixels=None):
    """A composite mesh, one piece a line, naming its coarse version (a resource path) and the size
    on screen below which it is drawn, if given."""
    lines = [json.dumps(p.to_json(), separators=(",", ":")) for p in pieces]
    head = ""
    if coarse is not None:
        head = json.dumps({"mesh": coarse, "belowPixels": below_pixels})
        head = f'"coarse": {head},\n'
    return "{" + head + '"pieces": [\n' + ",\n".join(lines) + "\n]}\n"


def template_json(tree):
    """A template laid out one key a line, short lists of numbers kept on one line."""
    return _layout(tree, "") + "\n"


def _layout(value, indent):
    inner = indent + "  "
    if isinstance(value, dict):
        items = [f"{inner}{json.dumps(k)}: {_layout(v, inner)}" for k, v in value.items()]
        return "{\n" + ",\n".join(items) + "\n" + indent + "}" if items else "{}"
    if isinstance(value, list) and any(isinstance(v, (dict, list)) for v in value):
        return "[\n" + ",\n".join(inner + _layout(v, inner) for v in value) + "\n" + indent + "]"
    return json.dumps(value)


def write_meshes():
    """Every body at each level of detail, each level naming the next (meshes.LEVELS)."""
    counts = []
    for index, build in enumerate(meshes.MESHES):
        name = f"Mesh_{index:02d}"
        made = [build(detail) for _, detail, _, _ in meshes.LEVELS]
        for level, (body_made, (_, _, folder, below_pixels)) in enumerate(zip(made, meshes.LEVELS)):
            for piece in body_made.pieces:
                if isinstance(piece, geometry.Piece):
                    geometry.check_winding(piece, body_made.name)
            coarser = f"{meshes.LEVELS[level + 1][2]}/{name}" if below_pixels is not None else None
            write(os.path.join(RESOURCES, *folder.split("/"), f"{name}.json"),
                  mesh_json(body_made.pieces, coarser, below_pixels))
        counts.append((name, made[0].name, *(sum(p.triangle_count() for p in m.pieces) for m in made)))
    return counts


def write_palettes():
    materials = []
    for kind in palettes.NPC_TYPES:
        for colourway, colours in enumerate(palettes.KINDS[kind][1]):
            path = f"Textures/People/{kind}_{colourway}.png"
            write(os.path.join(RESOURCES, path), palettes.png_row(palettes.swatches(colours)))
            materials.append({"palette": path})
    manager = {"name": "NPCManager", "components": [{
        "type": "NPCManager", "npcBaseMaterials": materials,
        "npcMeshs": [f"Meshes/People/Mesh_{i:02d}" for i in range(MESH_COUNT)]}]}
    write(os.path.join(RESOURCES, "Prefabs", "NPC", "NPCManager.json"), template_json(manager))


def write_npc_table():
    """Rewrites the mesh columns of the NPC table, keeping its header and its rows' order."""
    with open(NPC_TABLE, newline="") as f:
        rows = list(csv.reader(f))
    header = ["Type"] + [f"Mesh_{i:02d}" for i in range(MESH_COUNT)]
    if rows[0] != header:
        raise SystemExit(f"{NPC_TABLE}: unexpected header {rows[0]}")
    used = set()
    for row in rows[1:]:
        kind = palettes.NPC_TYPES[int(row[0])]
        allowed = palettes.KINDS[kind][0]
        used.update(allowed)
        row[1:] = ["1" if i in allowed else "0" for i in range(MESH_COUNT)]
    if used != set(range(MESH_COUNT)):
        raise SystemExit(f"meshes worn by no kind: {sorted(set(range(MESH_COUNT)) - used)}")
    out = io.StringIO()
    csv.writer(out, lineterminator="\n").writerows(rows)
    write(NPC_TABLE, out.getvalue())


def write_items():
    datas = []
    for item_type, name, build, placements in items.ITEMS:
        write(os.path.join(RESOURCES, "Meshes", "Items", f"{name}.json"), mesh_json(build()))
        write(os.path.join(RESOURCES, "Prefabs", "Item", f"{name}.json"), template_json({
            "name": name, "components": [{"type": "MeshRenderer", "mesh": f"Meshes/Items/{name}", "castShadows": True}]}))
        datas.append({"ItemType": item_type, "ItemObject": f"Prefabs/Item/{name}", "ItemPosition": [
            {"BodyPart": part, "Position": at, "Rotation": turn} for part, at, turn in placements]})
    write(os.path.join(RESOURCES, "Prefabs", "Item", "ItemManager.json"), template_json(
        {"name": "ItemManager", "components": [{"type": "ItemManager", "itemDatas": datas}]}))


def write_previews():
    switches = [lineup.switch_lineup(name, nearer, farther) for name, nearer, farther
                in zip(("LineupSwitch", "LineupSwitchDistant"), meshes.LEVELS, meshes.LEVELS[1:])]
    for scene in [lineup.close_lineup(), lineup.far_lineup(), lineup.stride_lineup()] + switches:
        write(os.path.join(RESOURCES, "Prefabs", "Preview", f"{scene['name']}.json"), template_json(scene))


def main():
    counts = write_meshes()
    write_palettes()
    write_npc_table()
    write_items()
    write_previews()
    for name, what, full, coarse, distant in counts:
        print(f"{name} {full:4d} triangles, coarse {coarse:4d}, distant {distant:4d}  {what}")


if __name__ == "__main__":
    main()
