#!/usr/bin/env python3
"""Writes the fuzz targets' seed corpora into fuzz/corpus/<target>/: small valid files taken from
assets/, and near-misses of them (cut short, a wrong type, a value out of range) that lead the
fuzzer to the readers' refusals. Run from anywhere; a rerun writes the same files. The JPEG seeds
of banner_image are not written here (they come from the ffmpeg command, see the README)."""

import json
import pathlib
import struct
import zlib

ROOT = pathlib.Path(__file__).resolve().parent.parent
ASSETS = ROOT / "assets"
CORPUS = ROOT / "fuzz" / "corpus"


def write(target, name, data):
    folder = CORPUS / target
    folder.mkdir(parents=True, exist_ok=True)
    (folder / name).write_bytes(data if isinstance(data, bytes) else data.encode("utf-8"))


def asset(path):
    return (ASSETS / path).read_bytes()


def csv_seeds():
    for name in ("Table_Stage", "Table_NPC"):
        write("csv_table", name + ".csv", asset("data/Table/" + name + ".csv"))
    stage = asset("data/Table/Table_Stage.csv")
    write("csv_table", "utf8_bom.csv", b"\xef\xbb\xbf" + stage + "7,City,\"도시, 밤\",90\n".encode())
    write("csv_table", "euc_kr.csv", stage + "7,City,".encode() + "도시".encode("euc-kr") + b",90\n")
    write("csv_table", "euc_kr_cut.csv", stage + b"7,City,\xb5\xb5\xbd,90\r\n\xb5")
    write("csv_table", "quotes.csv", b'No,Name,Note\r\n1,"a, b",\\"x\\n\\y"\n\r2,"""",1e39\r3,+4,-2147483649\n')
    write("csv_table", "utf16_bom.csv", b"\xff\xfeN\x00o\x00\n\x001\x00")
    write("csv_table", "bom_only.csv", b"\xef\xbb\xbf")
    write("csv_table", "empty_first.csv", b"No,Time\n,5\n1,2\n")


def save_seeds():
    for n, record in enumerate(('{"currentStageNo":5}', '{"currentStageNo":"5"}', '{"currentStageNo":2147483648}',
                                '{"currentStageNo":-1,"other":[1,2]}', '{}', '[]', '{"currentStageNo":',
                                '{"currentStageNo":1e999}', '{"currentStageNo":5}\xff')):
        write("save_record", f"plain_{n}", b"P" + record.encode("utf-8", "surrogateescape"))
    # {"currentStageNo":3} under the shipped save key, as the store holds it.
    write("save_record", "stored", "HVUJ+ulZDoFrjdZbzvqqHqU6QqDSaGK9pt917/MD4yk=")
    write("save_record", "not_base64", "HVUJ+ulZDoFrjdZbzvqqHqU6QqDSaGK9pt917/MD4yk")
    write("save_record", "one_block", "AAAAAAAAAAAAAAAAAAAAAA==")
    write("save_record", "padding_inside", "AA=A")


TEMPLATES = ("Prefabs/Bullet/Bullet", "Prefabs/Effect/OnHit", "Prefabs/Item/Hotdog", "Prefabs/Item/ItemManager",
             "Prefabs/Ads/Banner", "Prefabs/UI/ActionCamera", "Prefabs/NPC/NPCManager", "Scenes/Main",
             "Prefabs/Preview/Stage_01")


def template_seeds():
    texts = {}
    for path in TEMPLATES:
        texts[path.split("/")[-1]] = asset("resources/" + path + ".json")
    texts["cut"] = texts["Bullet"][:120]
    texts["unknown_field"] = b'{"name": "A", "components": [{"type": "Bullet", "sped": 1}]}'
    texts["wrong_types"] = (b'{"name": 1, "position": [0, "1", 2], "components": {"type": "Bullet"}, '
                            b'"children": [[], {"template": 5}]}')
    texts["instance"] = (b'{"children": [{"template": "Prefabs/NPC/Person", "name": "P", '
                         b'"components": [{"type": "NPCController", "targetNo": 1}]}]}')
    texts["references"] = (b'{"name": "R", "children": [{"name": "C"}], '
                           b'"components": [{"type": "CameraFollow", "target": "C/Nowhere"}]}')
    texts["number_overflow"] = b'{"name": "Far", "position": [1e999, 0, 0]}'
    for name, text in texts.items():
        write("template_text", name + ".json", text)
        if name not in ("cut", "number_overflow"):
            write("template_tree", name + ".cbor", cbor(json.loads(text)))
    write("template_tree", "huge_number.cbor", cbor({"name": "Far", "children": [{"scale": [1.5e300, 1, 1]}]}))


def cbor(value):
    """The CBOR form of a JSON value (the subset nlohmann's reader takes)."""
    def head(major, n):
        if n < 24:
            return bytes([major << 5 | n])
        for size, code in ((1, 24), (2, 25), (4, 26), (8, 27)):
            if n < 1 << (8 * size):
                return bytes([major << 5 | code]) + n.to_bytes(size, "big")
        raise ValueError(n)
    if value is None:
        return b"\xf6"
    if value is True or value is False:
        return b"\xf5" if value else b"\xf4"
    if isinstance(value, int):
        return head(0, value) if value >= 0 else head(1, -1 - value)
    if isinstance(value, float):
        return b"\xfb" + struct.pack(">d", value)
    if isinstance(value, str):
        data = value.encode("utf-8")
        return head(3, len(data)) + data
    if isinstance(value, list):
        return head(4, len(value)) + b"".join(cbor(v) for v in value)
    return head(5, len(value)) + b"".join(cbor(k) + cbor(v) for k, v in value.items())


def animation_seeds():
    write("animator_controller", "NPC.json", asset("resources/Animation/NPC/NPC.json"))
    small = {"parameters": {"State": 0}, "defaultState": "Idle",
             "states": [{"name": "Idle", "clip": "Animation/NPC/Preview/Idle"}, {"name": "Walk", "speedReference": 1.3}],
             "transitions": [{"from": ["Idle", "Walk"], "to": "Walk", "when": {"State": 1}, "duration": 0.2},
                             {"from": "*", "to": "Idle", "trigger": "Stop", "restart": True},
                             {"from": "Walk", "to": "Idle", "exitTime": 1}]}
    write("animator_controller", "small.json", json.dumps(small))
    write("animator_controller", "no_state.json", '{"states": [], "transitions": 3}')
    write("animator_controller", "bad_refs.json",
          '{"states": [{"name": "A", "clip": "Animation/Missing"}], "defaultState": "B", '
          '"transitions": [{"from": ["A", 2], "to": "C", "when": {"Nope": 1.5}}]}')
    for path in ("Animation/UI/TimeWarning", "Animation/UI/UI_Table_Appear_01", "Animation/NPC/Preview/Idle",
                 "Animation/NPC/Preview/Walk"):
        write("animation_clip", path.split("/")[-1] + ".json", asset("resources/" + path + ".json"))
    write("animation_clip", "out_of_order.json",
          '{"length": -1, "tracks": [{"path": "A", "property": "scale", "x": {"keys": '
          '[{"time": 1, "value": 0}, {"time": 0, "value": 1}]}}], "events": [{"time": 2}, {"time": 1, "name": "E"}]}')
    write("animation_clip", "unknown.json", '{"tracks": [{"property": "colour"}], "events": 4, "speed": 1}')


def banner_list_seeds():
    write("banner_list", "two.txt", "1\n1\nhttps://example.com/a/banner.png\ncom.example.game\n"
                                    "2\nhttps://example.com/b/clip.mp4\ncom.example.other\n")
    write("banner_list", "crlf.txt", "1\r\n1\r\nhttp://example.com/x.jpg\r\ncom.example.x\r\n\r\n")
    write("banner_list", "gaps.txt", "1\n\n1\nhttp://h/y.png\n\n3\nhttp://h/z.avi\n")
    write("banner_list", "bad_type.txt", "1\n1\nhttp://h/a.png\nid\nx\nhttp://h/b.png\nid2\n")
    write("banner_list", "no_marker.txt", "2\n1\nhttp://h/a.png\nid\n")
    write("banner_list", "names.txt", "+1 \n-1\nhttp://h/.hidden.png\na..b\n99999999999\nhttp://h/\n_.x\n")


def png(width, height, rows=None):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    if rows is None:
        rows = b"".join(b"\x00" + bytes(range(width * 3 % 256 or 1))[:width * 3].ljust(width * 3, b"\x40")
                        for _ in range(height))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))


def banner_image_seeds():
    write("banner_image", "Police_0.png", asset("resources/Textures/People/Police_0.png"))
    write("banner_image", "Facades.png", asset("resources/Textures/Scenery/Facades.png"))
    write("banner_image", "small.png", png(8, 4))
    write("banner_image", "too_wide.png", png(5000, 1, b"\x00" + b"\x00" * 15000))
    write("banner_image", "cut.png", png(8, 4)[:40])
    write("banner_image", "gif.png", b"GIF89a\x01\x00\x01\x00\x80\x00\x00\x00\x00\x00\xff\xff\xff!\xf9\x04"
                                     b"\x01\x00\x00\x00\x00,\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02D\x01\x00;")


if __name__ == "__main__":
    csv_seeds()
    save_seeds()
    template_seeds()
    animation_seeds()
    banner_list_seeds()
    banner_image_seeds()
