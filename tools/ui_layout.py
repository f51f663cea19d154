"""Interface elements as the templates hold them: rectangles in canvas units of the 1280 x 720
reference screen, images, texts and objects, shared by the tools that write the screens."""

TEXTURES = "Textures/UI"


def rect(anchor_min, anchor_max, position=(0, 0), size=(0, 0), pivot=None):
    r = {"type": "RectTransform", "anchorMin": list(anchor_min), "anchorMax": list(anchor_max),
         "anchoredPosition": list(position), "sizeDelta": list(size)}
    if pivot is not None:
        r["pivot"] = list(pivot)
    return r


def image(sprite=None, color=None, hits=False):
    i = {"type": "Image", "raycastTarget": hits}
    if sprite:
        i["sprite"] = f"{TEXTURES}/{sprite}"
    if color:
        i["color"] = color
    return i


def text(value, size, color="#ffffff", anchor=4):
    return {"type": "Text", "text": value, "fontSize": size, "color": color, "alignment": anchor, "raycastTarget": False}


def node(name, *components, children=None, active=True):
    n = {"name": name, "components": list(components)}
    if not active:
        n["active"] = False
    if children:
        n["children"] = children
    return n
