"""The people of a stage: the target roster and every person, dressed and given something to do.

A person is an instance of the person template (make_person_template.py) that overrides only what
differs: name, pose, target number, activity list, walking speed, material and mesh. The looks come
from the people's manager template (make_person_looks.py writes it: three materials per kind and the
body meshes) and the mesh flags of the NPC table, so a person's clothes always match its kind and a
target looks exactly like its roster entry. No civilian shares a target's look.
"""
import csv
import json
import math

import content_json

PERSON_TEMPLATE = "Prefabs/NPC/Person"
NPC_MANAGER = content_json.ASSETS / "resources" / "Prefabs" / "NPC" / "NPCManager.json"
NPC_TABLE = content_json.ASSETS / "data" / "Table" / "Table_NPC.csv"

KINDS = ["BeachBabe", "BusinessMan", "Doctor", "FireFighter", "Hobo", "HouseWife", "Pimp", "Police",
         "Prostitute", "Punk", "RiotCop", "RoadWorker", "Robber", "Sherriff", "StreetMan", "Trucker", "Waitress"]

IDLE, WALK, SMOKING, SEXY_DANCE, LEANING, CROSSED_ARMS, SITTING = 0, 1, 2, 3, 4, 5, 6
SEXY_DANCE_STATIC = 50
DANCES = [51, 52, 53, 54, 55, 56]

# What each kind may do when it stands about (besides walking); a person draws a few of these.
PASTIMES = {
    "BeachBabe": [SEXY_DANCE, SEXY_DANCE_STATIC, *DANCES[:3], CROSSED_ARMS],
    "BusinessMan": [SMOKING, CROSSED_ARMS, IDLE],
    "Doctor": [CROSSED_ARMS, SMOKING, IDLE],
    "FireFighter": [CROSSED_ARMS, SMOKING, IDLE],
    "Hobo": [SITTING, SMOKING, IDLE],
    "HouseWife": [CROSSED_ARMS, IDLE, DANCES[0]],
    "Pimp": [SMOKING, CROSSED_ARMS, DANCES[4]],
    "Police": [CROSSED_ARMS, IDLE],
    "Prostitute": [SEXY_DANCE, SEXY_DANCE_STATIC, SMOKING],
    "Punk": [*DANCES[2:], SMOKING, SITTING],
    "RiotCop": [CROSSED_ARMS, IDLE],
    "RoadWorker": [SMOKING, SITTING, CROSSED_ARMS],
    "Robber": [SMOKING, CROSSED_ARMS, IDLE],
    "Sherriff": [CROSSED_ARMS, SMOKING, IDLE],
    "StreetMan": [SMOKING, SITTING, DANCES[1], IDLE],
    "Trucker": [SMOKING, CROSSED_ARMS, SITTING],
    "Waitress": [SMOKING, CROSSED_ARMS, IDLE],
}
# Kinds that lean on a wall now and then, when they stand by one.
LEANERS = {"Hobo", "Pimp", "Prostitute", "Punk", "Robber", "StreetMan", "Trucker", "RoadWorker", "BusinessMan"}

PERSON_SPACING = 1.2  # metres between people where they start
OBSTACLE_MARGIN = 0.7  # metres kept clear round props


def load_looks():
    """The materials (three per kind), the mesh names and, per kind, the meshes that suit it."""
    manager = json.loads(NPC_MANAGER.read_text())
    fields = next(c for c in manager["components"] if c["type"] == "NPCManager")
    with NPC_TABLE.open(newline="") as table:
        rows = list(csv.DictReader(table))
    meshes_of = {int(row["Type"]): [j for j in range(13) if row[f"Mesh_{j:02d}"].strip() == "1"] for row in rows}
    return fields["npcBaseMaterials"], fields["npcMeshs"], meshes_of


class Spots:
    """Free places to stand: inside the walk areas, clear of props and of each other."""

    def __init__(self, rng, areas, obstacles):
        self.rng = rng
        self.areas = areas  # (centre x, centre z, half x, half z, weight)
        self.obstacles = obstacles  # (centre x, centre z, half x, half z, turned 90 degrees)
        self.taken = []

    def free(self, x, z):
        for ox, oz, hx, hz, turned in self.obstacles:
            if turned:
                hx, hz = hz, hx
            if abs(x - ox) < hx + OBSTACLE_MARGIN and abs(z - oz) < hz + OBSTACLE_MARGIN:
                return False
        return all(math.hypot(x - tx, z - tz) >= PERSON_SPACING for tx, tz in self.taken)

    def take(self, x, z):
        self.taken.append((x, z))
        return x, z

    def anywhere(self):
        for _ in range(500):
            cx, cz, hx, hz, _ = self.rng.choices(self.areas, weights=[a[4] for a in self.areas])[0]
            x, z = cx + self.rng.uniform(-hx, hx), cz + self.rng.uniform(-hz, hz)
            if self.free(x, z):
                return self.take(x, z)
        raise RuntimeError("no free place left in the walk areas")

    def near(self, x, z):
        """A free place as near (x, z) as the others allow."""
        for radius in [0.0, 0.5, 1.0, 1.5, 2.0, 3.0]:
            for _ in range(20):
                px, pz = x + self.rng.uniform(-radius, radius), z + self.rng.uniform(-radius, radius)
                if self.free(px, pz):
                    return self.take(px, pz)
        return self.anywhere()


def make_roster(rng, count, meshes_of):
    """`count` targets of different kinds, each with a colourway and a mesh that suits its kind."""
    kinds = rng.sample(range(len(KINDS)), count)
    return [{
        "NPCType": kind,
        "NPCMaterialType": rng.randrange(3),
        "NPCMeshType": rng.choice(meshes_of[kind]),
        "NPCAge": rng.choice([-1, rng.randint(19, 68), rng.randint(19, 68)]),
        "NPCReward": 500 * rng.randint(2, 40),
        "NPCItemList": [],
    } for kind in kinds]


def activities(rng, kind, by_wall):
    """A person's activity list: walkers mostly walk; the others stand about at their pastimes."""
    pastimes = list(PASTIMES[KINDS[kind]])
    if by_wall:
        return [LEANING] + rng.sample(pastimes, min(2, len(pastimes)))
    if rng.random() < 0.45:
        return [WALK] + rng.sample(pastimes, rng.randint(0, 1))
    return [WALK] + rng.sample(pastimes, min(len(pastimes), rng.randint(1, 3)))


def person(name, x, z, yaw, target_no, states, speed, material, mesh):
    return {
        "template": PERSON_TEMPLATE,
        "name": name,
        "position": [round(x, 2), 0, round(z, 2)],
        "rotation": [0, round(yaw, 1), 0],
        "components": [
            {"type": "NPCController", "targetNo": target_no, "npcStates": states},
            {"type": "NavMeshAgent", "speed": round(speed, 2)},
            {"type": "SkinnedMeshRenderer", "sharedMesh": mesh, "material": material},
        ],
    }


def stage_people(rng, count, targets, areas, obstacles, wall_spots):
    """The roster and the people of one stage: `count` people, `targets` of them targets.

    `wall_spots` are places just in front of building walls, with the yaw that faces away from the
    wall; people there lean on the wall and do not walk off.
    """
    materials, meshes, meshes_of = load_looks()
    roster = make_roster(rng, targets, meshes_of)
    target_looks = {(t["NPCType"], t["NPCMaterialType"], t["NPCMeshType"]) for t in roster}
    spots = Spots(rng, areas, obstacles)
    leaners = rng.sample(wall_spots, min(len(wall_spots), max(2, count // 6)))

    looks = [(t["NPCType"], t["NPCMaterialType"], t["NPCMeshType"]) for t in roster]
    # Civilians of as many kinds as the stage has room for, then any kind.
    kinds = rng.sample(range(len(KINDS)), len(KINDS))
    while len(looks) < count:
        kind = kinds[(len(looks) - targets) % len(kinds)]
        look = (kind, rng.randrange(3), rng.choice(meshes_of[kind]))
        if look not in target_looks:
            looks.append(look)

    people = []
    for i, (kind, colourway, mesh) in enumerate(looks):
        target_no = i if i < targets else -1
        by_wall = KINDS[kind] in LEANERS and bool(leaners) and target_no < 0
        if by_wall:
            wx, wz, yaw = leaners.pop()
            x, z = spots.near(wx, wz)
        else:
            (x, z), yaw = spots.anywhere(), rng.uniform(0, 360)
        people.append(person(f"Npc_{i + 1:02d}", x, z, yaw, target_no, activities(rng, kind, by_wall),
                             rng.uniform(1.15, 1.45), materials[kind * 3 + colourway], meshes[mesh]))
    return roster, people
