"""Where the furniture goes on a stage of each setting: lamps and trees in a line along the kerbs,
benches, bins, hydrants and signs between them, cars parked along the kerbs (and, downtown, held
in the traffic lanes), stalls on the market's pavements, containers and a crane on the harbour."""
from stage_scenery.street import GROUND_HALF, KERB


# Where the harbour's warehouses end and the container yards begin (x).
YARD_START = 32


def furniture(setting, rng, plaza_x, crossings):
    """(kind, x, y, z, yaw) of each prop, before the scenarios' places are kept clear."""
    placed = []
    def clear_of_plaza(x, half):
        return x + half < plaza_x - 10.5 or x - half > plaza_x + 10.5
    def clear_of_crossings(x, half):
        return all(abs(x - c) > half + 2.2 for c in crossings)

    # Lamps along both kerbs; trees between them where the setting has them.
    spacing = {"Downtown": 12, "Market": 10, "Harbor": 14}[setting]
    for side in (-1, 1):
        x = -GROUND_HALF + 4 + rng.uniform(0, 3)
        while x < GROUND_HALF - 3:
            if clear_of_crossings(x, 0.5):
                placed.append(("Lamp", x, side * (KERB + 0.55), 0 if side > 0 else 180))
            if setting != "Harbor" and clear_of_crossings(x + spacing / 2, 0.5):
                placed.append((f"Tree_{rng.randint(0, 1)}", x + spacing / 2, side * (KERB + 1.0), 0))
            x += spacing
    # Small furniture on the pavements.
    small = {"Downtown": ["Bench", "Bin", "Hydrant", "Sign_0", "TrafficLight", "Kiosk", "Bench", "Bin"],
             "Market": ["Bench", "Bin", "Planter", "Stall_0", "Stall_1", "Stall_2", "Stall_0", "Planter"],
             "Harbor": ["Bin", "Hydrant", "Sign_1", "Crates", "Crates", "Bench"]}[setting]
    for _ in range(rng.randint(9, 14)):
        kind = rng.choice(small)
        side = rng.choice([-1, 1])
        x = rng.uniform(-42, 42)
        if kind.startswith("Stall") or kind == "Kiosk":
            z = side * rng.uniform(KERB + 2.2, KERB + 3.6)
        elif kind == "TrafficLight":
            x = rng.choice(crossings) + rng.choice([-2.4, 2.4])
            z = side * (KERB + 0.45)
        else:
            z = side * rng.uniform(KERB + 1.6, KERB + 2.4)
        placed.append((kind, x, z, 0 if side > 0 else 180))
    # Parked cars along the kerbs, away from the plaza and the crossings; downtown, more in the lanes.
    cars = {"Downtown": (10, 16), "Market": (4, 7), "Harbor": (3, 6)}[setting]
    lanes = [KERB - 1.1] + ([2.6] if setting == "Downtown" else [])
    for _ in range(rng.randint(*cars)):
        x = rng.uniform(-46, 46)
        z = rng.choice([-1, 1]) * rng.choice(lanes)
        if clear_of_plaza(x, 2.3) and clear_of_crossings(x, 2.3):
            placed.append((f"Car_{rng.randint(0, 5)}", x, z, 0 if z < 0 else 180))
    placed = [(kind, x, 0.0, z, yaw) for kind, x, z, yaw in placed]
    if setting == "Harbor":
        # Containers stacked in the yards past the warehouses, and a crane at the quay's edge.
        for side in (-1, 1):
            for x in (YARD_START + 3.5, YARD_START + 10):
                for row in range(rng.randint(2, 5)):
                    z = side * (KERB + 10 + row * 2.7)
                    for level in range(rng.randint(1, 3)):
                        placed.append((f"Container_{rng.randint(0, 4)}", x, level * 2.6, z, 0))
        placed.append(("Crane", GROUND_HALF + 1, 0.0, rng.choice([-1, 1]) * rng.uniform(4, 9), 0))
    return placed
