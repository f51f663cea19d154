"""Writes the motion's files: pretty JSON that keeps short objects and lists on one line."""
import json

WIDTH = 110  # characters a line may take


def write_json(path, data):
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_text(_json_text(data, 0) + "\n")


def _json_text(value, indent):
    flat = json.dumps(value, separators=(", ", ": "))
    if len(flat) + indent <= WIDTH or not isinstance(value, (dict, list)):
        return flat
    pad = " " * (indent + 2)
    if isinstance(value, list) and not any(isinstance(v, (dict, list)) for v in value):
        lines, line = [], ""
        for item in (json.dumps(v) for v in value):
            if line and len(pad) + len(line) + len(item) + 2 > WIDTH:
                lines.append(line + ",")
                line = ""
            line = f"{line}, {item}" if line else item
        return "[\n" + "\n".join(pad + text for text in lines + [line]) + "\n" + " " * indent + "]"
    if isinstance(value, dict):
        items = [f"{pad}{json.dumps(k)}: {_json_text(v, indent + 2)}" for k, v in value.items()]
        return "{\n" + ",\n".join(items) + "\n" + " " * indent + "}"
    items = [pad + _json_text(v, indent + 2) for v in value]
    return "[\n" + ",\n".join(items) + "\n" + " " * indent + "]"
