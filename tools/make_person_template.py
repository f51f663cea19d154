#!/usr/bin/env python3
"""Writes the person template (assets/resources/Prefabs/NPC/Person.json).

Every person of every stage is an instance of this template; a stage overrides only what differs
(name, pose, target number, activity list, material and mesh). The body is the rig of
person_rig.py: 11 part objects, each with a kinematic rigid body, a collider tagged "Player" on the
part's own object and a joint to its parent part. The root stands on the ground and carries the
navigation agent, the animator, the skinned mesh renderer, the ragdoll controller and the person's
controller; animation events reach the controller because it sits on the animator's object.
"""
import content_json
import person_rig as rig

TEMPLATE = "Prefabs/NPC/Person"
CONTROLLER = "Animation/NPC/NPC"
DEFAULT_MESH = "Meshes/People/Mesh_00"
DEFAULT_PALETTE = "Textures/People/StreetMan_0.png"


def part_object(part):
    """The part's object with its body, collider and joint, and the parts below it."""
    components = [
        {"type": "Rigidbody", "mass": rig.MASSES[part], "isKinematic": True, "drag": 0.05, "angularDrag": 0.5,
         "continuousCollision": True},
        dict(rig.COLLIDERS[part]),
    ]
    parent = rig.SKELETON[part][0]
    if parent is not None:
        joint = dict(rig.JOINTS[part])
        joint["connectedBody"] = rig.path(parent)
        joint["anchor"] = [0, 0, 0]
        components.append(joint)
    children = [part_object(child) for child in rig.BODY_PARTS if rig.SKELETON[child][0] == part]
    node = {"name": part, "tag": "Player", "position": list(rig.SKELETON[part][1]), "components": components}
    if children:
        node["children"] = children
    return node


def person_template():
    bones = [rig.path(part) for part in rig.BODY_PARTS]
    return {
        "name": "Person",
        "components": [
            {"type": "NavMeshAgent", "speed": rig.WALK_SPEED, "acceleration": 4, "angularSpeed": 300,
             "stoppingDistance": 0.2, "radius": 0.3, "height": 1.8},
            {"type": "Animator", "controller": CONTROLLER},
            {"type": "SkinnedMeshRenderer", "sharedMesh": DEFAULT_MESH, "material": {"palette": DEFAULT_PALETTE},
             "bones": bones},
            {"type": "RagdollController", "ragdollRigidbodys": bones},
            {"type": "NPCController", "targetNo": -1, "npcStates": [0], "meshRenderer": ".", "pathAgent": ".",
             "animator": ".", "ragdollController": "."},
        ],
        "children": [part_object("Hip")],
    }


def main():
    content_json.write(content_json.ASSETS / "resources" / (TEMPLATE + ".json"), person_template())


if __name__ == "__main__":
    main()
