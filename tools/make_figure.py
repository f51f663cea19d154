#!/usr/bin/env python3
"""Writes the figure that the interface shows a target by (Prefabs/UI/Figure.json): a person's rig
turning slowly on the spot in the people's idle, drawn only by the cameras of the interface.

The figure is the people's skeleton of person_rig.py with a skinned renderer on the figures' layer
(which casts no shadows), an animator playing the people's controller (State 0 is the idle), the
ragdoll controller whose bodies carry the items, kinematic bodies without colliders or joints (it
never falls and no shot reaches it), no navigation agent and no person's controller, and a
TweenRotation that turns it about its height. The screens' tools place figures far below the stage,
each with a camera that draws into an interface element (`figure_with_camera`), and dress them
from the game.
"""
import math

import content_json
import person_rig as rig

TEMPLATE = "Prefabs/UI/Figure"
CONTROLLER = "Animation/NPC/NPC"
DEFAULT_MESH = "Meshes/People/Mesh_00"
DEFAULT_PALETTE = "Textures/People/StreetMan_0.png"

# Each figure has a layer of its own, so that its camera draws it alone rather than clipping away the
# others' triangles: the HUD's portraits take the first three, the lobby's preview the fourth.
FIGURE_LAYERS = [8, 9, 10, 11]
FIGURE_LAYER = FIGURE_LAYERS[0]  # the template's own
WORLD_MASK = 0xFFFFFFFF & ~sum(1 << layer for layer in FIGURE_LAYERS)  # every layer but the figures'
BELOW_STAGE = -1000  # how far below the stage the figures stand, out of every stage camera's reach
TURN_SECONDS = 10  # one full turn
CENTRE_HEIGHT = 0.9  # the middle of a standing figure, where its camera looks


def part_object(part):
    """The part's object with its kinematic body, and the parts below it."""
    children = [part_object(child) for child in rig.BODY_PARTS if rig.SKELETON[child][0] == part]
    node = {"name": part, "position": list(rig.SKELETON[part][1]),
            "components": [{"type": "Rigidbody", "mass": rig.MASSES[part], "isKinematic": True}]}
    if children:
        node["children"] = children
    return node


def figure_template():
    bones = [rig.path(part) for part in rig.BODY_PARTS]
    return {
        "name": "Figure",
        "components": [
            {"type": "Animator", "controller": CONTROLLER},
            {"type": "SkinnedMeshRenderer", "sharedMesh": DEFAULT_MESH, "material": {"palette": DEFAULT_PALETTE},
             "bones": bones, "castShadows": False, "layer": FIGURE_LAYER},
            {"type": "RagdollController", "ragdollRigidbodys": bones},
            {"type": "TweenRotation", "playAwake": True, "tweenPlayType": 2, "playTime": TURN_SECONDS,
             "startEulerAngle": [0, 0, 0], "endEulerAngle": [0, 360, 0]},
        ],
        "children": [part_object("Hip")],
    }


def figure_with_camera(name, layer, x, target, height, turn_seconds=TURN_SECONDS, play_awake=True):
    """A figure `name` on `layer` standing `x` along the row below the stage, and its camera
    `name`Camera, which draws it into the interface element `target` (a path from the screen's root)
    filling `height` metres of the element's height. The camera keeps the element's own picture
    behind the figure (it clears only the depth there) and sees the figure's layer alone."""
    fov = 30
    distance = height / 2 / math.tan(math.radians(fov / 2))
    figure = {"template": TEMPLATE, "name": name, "position": [x, BELOW_STAGE, 0], "rotation": [0, 0, 0],
              "components": [{"type": "SkinnedMeshRenderer", "layer": layer},
                             {"type": "TweenRotation", "playTime": turn_seconds, "playAwake": play_awake}]}
    camera = {"name": f"{name}Camera", "position": [x, BELOW_STAGE + CENTRE_HEIGHT, round(distance, 3)],
              "rotation": [0, 180, 0],
              "components": [{"type": "Camera", "fieldOfView": fov, "nearClipPlane": 0.3,
                              "farClipPlane": round(distance + 3, 3), "clearFlags": 1, "cullingMask": 1 << layer,
                              "targetRect": target}]}
    return [figure, camera]


def main():
    content_json.write(content_json.ASSETS / "resources" / (TEMPLATE + ".json"), figure_template())


if __name__ == "__main__":
    main()
