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


def activities(rng, kind, role):
    """A person's activity list: walkers mostly walk; the others stand about at their pastimes.

    People waiting in a queue never walk off on their own (serving them adds the walk), and
    shopkeepers stay behind their counters.
    """
    pastimes = list(PASTIMES[KINDS[kind]])
    if role == "leaner":
        return [LEANING] + rng.sample(pastimes, min(2, len(pastimes)))
    if role == "keeper":
        return [IDLE, CROSSED_ARMS]
    if role == "queue":
        return [IDLE, rng.choice([SMOKING, CROSSED_ARMS, IDLE])]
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
            {"type": "NPCController", "targetNo": target_no, "npcStates": sorted(set(states))},
            {"type": "NavMeshAgent", "speed": round(speed, 2)},
            {"type": "SkinnedMeshRenderer", "sharedMesh": mesh, "material": material},
        ],
    }


def civilian_looks(rng, count, roster, meshes_of):
    """Looks for `count` civilians: as many kinds as there is room for, none dressed like a target."""
    target_looks = {(t["NPCType"], t["NPCMaterialType"], t["NPCMeshType"]) for t in roster}
    kinds = rng.sample(range(len(KINDS)), len(KINDS))
    looks = []
    while len(looks) < count:
        kind = kinds[len(looks) % len(kinds)]
        look = (kind, rng.randrange(3), rng.choice(meshes_of[kind]))
        if look not in target_looks:
            looks.append(look)
    return looks


def stage_people(rng, count, targets, areas, obstacles, wall_spots, sites):
    """The roster, the people and the scenarios of one stage: `count` people, `targets` of them
    targets.

    `wall_spots` are places just in front of building walls, with the yaw that faces away from the
    wall; people there lean on the wall and do not walk off. `sites` places the scenarios: "door",
    the shop's door (x, z); "stand", a counter with its shopkeeper's spot "keeper" (x, z, yaw) and
    the places of its queue "line" (x, z), head first, facing "facing".
    """
    materials, meshes, meshes_of = load_looks()
    roster = make_roster(rng, targets, meshes_of)
    spots = Spots(rng, areas, obstacles)
    for point in sites["stand"]["line"]:
        spots.take(*point)

    # Some targets queue at the stand (and leave with a hot dog), some go into the shop (and come
    # out with a bag): what the roster shows them carrying is what they get there.
    role_of_target = [rng.choice(["queue", "shop", "free"]) for _ in range(targets)]
    for t, role in enumerate(role_of_target):
        if role == "queue":
            roster[t]["NPCItemList"] = [dict(HOTDOG_IN_HAND, TargetNo=t)]
        elif role == "shop":
            roster[t]["NPCItemList"] = [dict(BAG_IN_HAND, TargetNo=t)]
    civilians = count - targets
    queue_civilians = rng.randint(3, 4)
    leaners = rng.sample(wall_spots, min(len(wall_spots), max(2, count // 6)))
    roles = list(role_of_target) + ["keeper"] + ["queue"] * queue_civilians
    roles += ["leaner"] * min(len(leaners), civilians - len(roles) + targets)
    roles += ["free"] * (count - len(roles))
    looks = [(t["NPCType"], t["NPCMaterialType"], t["NPCMeshType"]) for t in roster]
    looks += civilian_looks(rng, civilians, roster, meshes_of)

    people, queue, visitors, walkers = [], [], [], []
    keeper_name = None
    for i, ((kind, colourway, mesh), role) in enumerate(zip(looks, roles)):
        name = f"Npc_{i + 1:02d}"
        target_no = i if i < targets else -1
        if role == "keeper":
            x, z, yaw = sites["stand"]["keeper"]
            spots.take(x, z)
            keeper_name = name
        elif role == "leaner":
            wx, wz, yaw = leaners.pop()
            x, z = spots.near(wx, wz)
        else:
            (x, z), yaw = spots.anywhere(), rng.uniform(0, 360)
        states = activities(rng, kind, role)
        if role == "queue":
            queue.append(name)
        elif role == "shop":
            visitors.append(name)
        elif role == "free" and WALK in states and target_no < 0:
            walkers.append(name)
        people.append(person(name, x, z, yaw, target_no, states, rng.uniform(1.15, 1.45),
                             materials[kind * 3 + colourway], meshes[mesh]))

    # The queue forms at load: its first two stand in their places, facing the counter.
    rng.shuffle(queue)
    by_name = {p["name"]: p for p in people}
    for index, name in enumerate(queue[:STARTING_QUEUE]):
        x, z = sites["stand"]["line"][index]
        by_name[name]["position"] = [round(x, 2), 0, round(z, 2)]
        by_name[name]["rotation"] = [0, sites["stand"]["facing"], 0]
    # Three to five shoppers: the shop's targets and passers-by.
    visitors += rng.sample(walkers, min(len(walkers), max(0, rng.randint(3, 5) - len(visitors))))
    rng.shuffle(visitors)
    targets_in = {p: [e for t in roster for e in t["NPCItemList"] if e["TargetNo"] == by_name[p]["components"][0]["targetNo"]]
                  for p in queue + visitors}
    scenarios = [
        shop_scenario(sites["door"], visitors, targets_in, rng.random() < 0.5),
        queue_scenario(sites["stand"], queue, keeper_name, targets_in),
    ]
    return roster, people, scenarios


# Items as the roster and the scenarios name them (ItemType, BodyPart).
HOTDOG_IN_HAND = {"TargetNo": -1, "ItemType": 1, "BodyPart": 6}
BAG_IN_HAND = {"TargetNo": -1, "ItemType": 2, "BodyPart": 4}
STARTING_QUEUE = 2


def shop_scenario(door, visitors, targets_in, civilians_get_bags):
    items = [e for name in visitors for e in targets_in[name]]
    if civilians_get_bags:
        items.append(dict(BAG_IN_HAND))
    return {
        "name": "Shop",
        "position": [round(door[0], 2), 0, round(door[1], 2)],
        "components": [{"type": "Scenario_EnterShop", "peoples": [f"People/{n}" for n in visitors],
                        "linePoints": [[0, 0, 0]], "scenarioItems": items}],
    }


def queue_scenario(stand, queue, keeper, targets_in):
    head = stand["line"][0]
    items = [e for name in queue for e in targets_in[name]] + [dict(HOTDOG_IN_HAND)]
    return {
        "name": "Queue",
        "position": [round(head[0], 2), 0, round(head[1], 2)],
        "components": [{"type": "Scenario_LineOfPeople", "peoples": [f"People/{n}" for n in queue],
                        "linePoints": [[round(x - head[0], 2), 0, round(z - head[1], 2)] for x, z in stand["line"]],
                        "peopleCallNo": min(STARTING_QUEUE, len(queue)), "shopKeeper": f"People/{keeper}",
                        "scenarioItems": items}],
    }
