"""The people's animator controller, Animation/NPC/NPC.json, and the preview controllers that play
one state each.

Its integer parameter "State" holds the person's NPCState value and its states are named after
NPCState:
  - State picks the state, from any state but Run and Die: Idle 0, Smoking 2, SexyDance 3,
    LeaningAgaintWall 4, CrossedArms 5, SittingOnGround 6, SexyDance_Static 50 ... Dance_06_Static 56,
    Die 101 (no motion: the game switches the animator off and the ragdoll takes over).
  - Walk needs State 1 and the trigger "Walk" together; from Walk a new walk goes on walking.
  - The trigger "Run" leads to Run from every state, whatever State says, and nothing leaves Run.
Cross-fades take 0.25 s (0.2 s into Run). Walk and Run play in place, their playback scaled with the
person's measured ground speed (speedReference = the speed their clip is made for), so the planted
foot stays where it touched down while the agent moves the root.

Events reach only the components on the animator's own object, the person's root (where the
NPCController lives), never its body parts; and a state being faded out raises none, so an event
must not sit where a cross-fade could swallow it. Idle raises IdleEnd at the end of every loop; the
activities that end by themselves (Smoking, SittingOnGround, the seven _Static dances) raise
StateEnd once, at their last frame; SexyDance, LeaningAgaintWall and CrossedArms loop until the
game sets State 0."""
import person_rig as rig

CLIP_FOLDER = "Animation/NPC"

# NPCState names and values; the states of the controller, in this order.
STATES = [("Idle", 0), ("Walk", 1), ("Smoking", 2), ("SexyDance", 3), ("LeaningAgaintWall", 4), ("CrossedArms", 5),
          ("SittingOnGround", 6), ("SexyDance_Static", 50)] + [(f"Dance_0{i}_Static", 50 + i) for i in range(1, 7)] + [
          ("Run", 100), ("Die", 101)]
# States whose playback follows the person's ground speed, and the speed their clip is made for.
SPEED_REFERENCE = {"Walk": rig.WALK_SPEED, "Run": rig.RUN_SPEED}
FADE = 0.25
FADE_INTO_RUN = 0.2


def state_entry(name):
    entry = {"name": name}
    if name != "Die":
        entry["clip"] = f"{CLIP_FOLDER}/{name}"
    if name in SPEED_REFERENCE:
        entry["speedReference"] = SPEED_REFERENCE[name]
    return entry


def person_controller():
    names = [name for name, _ in STATES]
    free = [name for name in names if name not in ("Run", "Die")]  # where State and "Walk" still lead
    transitions = [{"from": "*", "to": "Run", "trigger": "Run", "duration": FADE_INTO_RUN},
                   {"from": free, "to": "Walk", "when": {"State": 1}, "trigger": "Walk", "duration": FADE}]
    for name, value in STATES:
        if name in ("Walk", "Run"):
            continue
        transitions.append({"from": free, "to": name, "when": {"State": value},
                            "duration": 0 if name == "Die" else FADE})
    return {"parameters": {"State": 0}, "defaultState": "Idle", "states": [state_entry(n) for n in names],
            "transitions": transitions}


def preview_controller(clip, follow_speed=True):
    """A controller that plays one state; a clip that ends starts again after a second's rest.
    Without `follow_speed` a walk or run plays at its own pace, in place."""
    state = state_entry(clip.name)
    if not follow_speed:
        state.pop("speedReference")
    controller = {"defaultState": clip.name, "states": [state]}
    if not clip.loop:
        controller["transitions"] = [{"from": clip.name, "to": clip.name, "exitTime": round(1 + 1 / clip.length, 4),
                                      "restart": True, "duration": FADE}]
    return controller
