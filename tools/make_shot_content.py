#!/usr/bin/env python3
"""Writes what a shot looks like: the bullet template (a round with a tracer streak behind it) and
the two strike effect templates, made of particle bursts.

  Prefabs/Bullet/Bullet             the pooled bullet (Bullet component, its look)
  Meshes/Shot/Bullet                its mesh
  Prefabs/Effect/OnHit              a red spray with a few dark drops where a person is struck
  Prefabs/Effect/BulletHitGround    a puff of dust with sparks and chips where a bullet stops at an
                                    obstacle
  Prefabs/Preview/Strikes           both effects on a person, a wall and the ground, to look at:
      longshot --headless --scene Prefabs/Preview/Strikes --seconds 0.2 --screenshot strikes.png

A bullet flies along its forward axis (+z); an effect stands with its up axis along the struck
surface's normal, and its particles leave along that axis. Neither has a collider: a bullet never
strikes itself or its effects. Particle lifetimes stay within the effect's, so that nothing is cut
short when the pool takes an effect back.
"""
import math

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


def particles(name, seed, **fields):
    """A child object with one particle system; its burst leaves along the effect's up axis."""
    return {"name": name, "components": [{"type": "ParticleSystem", "seed": seed, **fields}]}


def on_hit():
    """Where a person is struck: a red spray out of the wound, a fine mist that hangs and spreads, and
    a few dark drops thrown further that fall before they fade."""
    return [
        particles("Spray", 11, burstCount=40, lifetime=[0.25, 0.55], speed=[1.5, 4.5], coneAngle=35,
                  spawnRadius=0.03, gravity=0.6, drag=3.5, startSize=[0.04, 0.08], endSizeScale=0.7,
                  startColor=[0.7, 0.02, 0.02, 1], endColor=[0.5, 0.01, 0.01, 1], fadeFrom=0.55,
                  stretch=0.03, softness=0.3),
        particles("Mist", 12, burstCount=10, lifetime=[0.6, 1.0], speed=[0.3, 1.0], coneAngle=60,
                  spawnRadius=0.05, gravity=0.05, drag=2.5, startSize=[0.14, 0.24], endSizeScale=2.8,
                  startColor=[0.62, 0.05, 0.05, 0.5], endColor=[0.45, 0.03, 0.03, 0.3], fadeFrom=0.2,
                  softness=1),
        particles("Drops", 13, burstCount=7, lifetime=[0.55, 0.8], speed=[2.0, 3.5], coneAngle=45,
                  gravity=1, drag=0.3, startSize=[0.04, 0.06], endSizeScale=0.9,
                  startColor=[0.3, 0.0, 0.0, 1], endColor=[0.22, 0.0, 0.0, 1], fadeFrom=0.75,
                  stretch=0.015, softness=0.1),
    ]


def bullet_hit_ground():
    """Where a bullet stops at a wall or the ground: a puff of dust that slows, swells and thins, a
    few bright sparks that streak out and die at once, and chips of the surface that fall back."""
    return [
        particles("Dust", 21, burstCount=18, lifetime=[0.9, 1.45], speed=[0.8, 2.6], coneAngle=40,
                  spawnRadius=0.05, gravity=0.03, drag=3.0, startSize=[0.14, 0.24], endSizeScale=3.5,
                  startColor=[0.72, 0.67, 0.58, 0.7], endColor=[0.64, 0.6, 0.54, 0.35], fadeFrom=0.3,
                  softness=1),
        particles("Sparks", 22, burstCount=12, lifetime=[0.12, 0.3], speed=[5.0, 10.0], coneAngle=70,
                  gravity=0.8, drag=1.5, startSize=[0.02, 0.035], endSizeScale=0.5,
                  startColor=[1, 0.92, 0.6, 1], endColor=[1, 0.5, 0.15, 1], fadeFrom=0.5, stretch=0.025,
                  softness=0.3, lit=False, additive=True),
        particles("Chips", 23, burstCount=8, lifetime=[0.6, 1.1], speed=[2.0, 4.5], coneAngle=50,
                  gravity=1, drag=0.5, startSize=[0.03, 0.05], startColor=[0.35, 0.32, 0.28, 1],
                  endColor=[0.35, 0.32, 0.28, 1], fadeFrom=0.8, softness=0.05),
    ]


def effect(name, effect_type, life, children):
    """An effect template: its particles burst each time the pool hands it out (activates it)."""
    return {"name": name, "components": [{"type": "Effect", "effectType": effect_type, "lifeTime": life}],
            "children": children}


def strikes_preview():
    """A person before a wall, seen from 6 m: a strike on the person's chest and one on the wall, both
    facing the camera as a shot from it would leave them, and one on the ground in front."""
    facing_camera = [-90, 0, 0]  # turns the up axis onto -z, towards the camera
    return {"name": "Strikes", "components": [{"type": "RenderSettings", "ambientLight": [0.45, 0.47, 0.52, 1]}],
            "children": [
        {"name": "Camera", "tag": "MainCamera", "position": [0, 1.4, -6], "rotation": [4, 0, 0],
         "components": [{"type": "Camera", "fieldOfView": 40, "backgroundColor": [0.62, 0.72, 0.82, 1]}]},
        {"name": "Sun", "rotation": [50, 30, 0],
         "components": [{"type": "Light", "intensity": 1.0, "shadows": True, "shadowStrength": 0.6}]},
        {"name": "Ground", "scale": [2, 1, 2], "components": [
            {"type": "MeshRenderer", "mesh": "Plane", "material": {"color": [0.5, 0.52, 0.48, 1]}, "isStatic": True}]},
        {"name": "Wall", "position": [1.4, 1.5, 2], "scale": [3, 3, 0.3], "components": [
            {"type": "MeshRenderer", "mesh": "Box", "material": {"color": [0.7, 0.62, 0.52, 1]}, "isStatic": True}]},
        {"name": "Person", "template": "Prefabs/NPC/Person", "position": [-1.2, 0, 1], "rotation": [0, 180, 0]},
        {"name": "OnPerson", "template": "Prefabs/Effect/OnHit", "position": [-1.2, 1.3, 0.82],
         "rotation": facing_camera},
        {"name": "OnWall", "template": "Prefabs/Effect/BulletHitGround", "position": [1.0, 1.3, 1.84],
         "rotation": facing_camera},
        {"name": "OnGround", "template": "Prefabs/Effect/BulletHitGround", "position": [0.3, 0, -1.5]},
    ]}


def main():
    content_json.write(RESOURCES / "Meshes/Shot/Bullet.json", bullet_mesh())
    content_json.write(RESOURCES / "Prefabs/Bullet/Bullet.json", {
        "name": "Bullet",
        "components": [
            {"type": "Bullet", "bulletSpeed": BULLET_SPEED, "lifeTime": BULLET_LIFE},
            {"type": "MeshRenderer", "mesh": "Meshes/Shot/Bullet", "castShadows": False},
        ],
    })
    content_json.write(RESOURCES / "Prefabs/Effect/OnHit.json", effect("OnHit", 1, 1.0, on_hit()))
    content_json.write(RESOURCES / "Prefabs/Effect/BulletHitGround.json",
                       effect("BulletHitGround", 0, 1.5, bullet_hit_ground()))
    content_json.write(RESOURCES / "Prefabs/Preview/Strikes.json", strikes_preview())


if __name__ == "__main__":
    main()
