"""Writes content files as the game reads them: indented JSON with short lists of numbers on one line."""
import json
import re
from pathlib import Path

ASSETS = Path(__file__).resolve().parent.parent / "assets"


def write(path, value):
    """Writes `value` to `path` (made with its folders) and says so."""
    path = Path(path)
    path.parent.mkdir(parents=True, exist_ok=True)
    text = json.dumps(value, indent=1)
    text = re.sub(r"\[\s+([-\d.,\s]+?)\s+\]", lambda m: "[" + re.sub(r"\s+", " ", m.group(1)) + "]", text)
    path.write_text(text + "\n")
    print(f"wrote {path.relative_to(ASSETS.parent)}")
