#!/usr/bin/env python3
"""Writes what a shot looks like: the bullet template (a round with a tracer streak behind it) and
the two strike effect templates, with their meshes.

  Prefabs/Bullet/Bullet             the pooled bullet (Bullet component, its look)
  Prefabs/Effect/OnHit              a red spray where a person is struck
  Prefabs/Effect/BulletHitGround    dust and chips where a bullet stops at an obstacle
  Meshes/Shot/*                     their meshes

A bullet flies along its forward axis (+z); an effect stands with its up axis along the struck
surface's normal. Neither has a collider: a bullet never strikes itself or its effects.
"""
import math
import random

import content_json

RESOURCES = content_json.ASSETS / "resources"

BULLET_SPEED = 600  # m/s: at 60 frames a second, the 10 m a frame a bullet may fly at most
BULLET_LIFE = 1.5   # seconds of game time: far past the end of any street


def piece(shape, position, scale, color, rotation=(0, 0, 0)):
    return {"shape": shape, "position": [round(v, 3) for v in position], "rotation": list(rotation),
            "scale": [round(v, 3) for v in scale], "color": color}


def bullet_mesh():
    return {"pieces": [
        piece("Capsule", (0, 0, 0), (0.02, 0.03, 0.02), "#d4a017", rotation=(90, 0, 0)),  # the round
        piece("Box", (0, 0, -1.3), (0.012, 0.012, 2.5), "#fff3b0"),                       # the tracer
    ]}


def burst_mesh(rng, colors, count, spread, size):
    """Blobs thrown up and out from the struck point, along +y (the surface's normal)."""
    pieces = []
    for _ in range(count):
        angle = rng.uniform(0, 2 * math.pi)
        out = rng.uniform(0.2, 1) * spread
        up = rng.uniform(0.1, 1) * spread
        s = rng.uniform(0.5, 1) * size
        pieces.append(piece("Sphere", (math.cos(angle) * out, up, math.sin(angle) * out), (s, s, s), rng.choice(colors)))
    return {"pieces": pieces}


def effect(name, effect_type, life, mesh):
    return {"name": name, "components": [
        {"type": "Effect", "effectType": effect_type, "lifeTime": life},
        {"type": "MeshRenderer", "mesh": mesh, "castShadows": False},
    ]}


def main():
    rng = random.Random(4451)
    content_json.write(RESOURCES / "Meshes/Shot/Bullet.json", bullet_mesh())
    content_json.write(RESOURCES / "Meshes/Shot/Spray.json",
                       burst_mesh(rng, ["#8b0000", "#a40000", "#c21010"], 14, 0.25, 0.05))
    content_json.write(RESOURCES / "Meshes/Shot/Dust.json",
                       burst_mesh(rng, ["#9a8f80", "#b5aa99", "#7d7366", "#ffd27a"], 16, 0.3, 0.06))
    content_json.write(RESOURCES / "Prefabs/Bullet/Bullet.json", {
        "name": "Bullet",
        "components": [
            {"type": "Bullet", "bulletSpeed": BULLET_SPEED, "lifeTime": BULLET_LIFE},
            {"type": "MeshRenderer", "mesh": "Meshes/Shot/Bullet", "castShadows": False},
        ],
    })
    content_json.write(RESOURCES / "Prefabs/Effect/OnHit.json", effect("OnHit", 1, 1.0, "Meshes/Shot/Spray"))
    content_json.write(RESOURCES / "Prefabs/Effect/BulletHitGround.json",
                       effect("BulletHitGround", 0, 1.5, "Meshes/Shot/Dust"))


if __name__ == "__main__":
    main()
