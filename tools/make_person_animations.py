#!/usr/bin/env python3
"""Writes the people's motion from the shared skeleton of person_rig.py (see person_motion/):
  - Animation/NPC/NPC.json, the controller every person's animator plays, and a clip per state;
  - Animation/NPC/Preview/: a controller per state whose default state is that state (a clip that
    ends starts again after a second's rest), WalkInPlace and RunInPlace (played at their own
    pace) and the clips that carry the gait preview's walkers along;
  - Meshes/Preview/Mannequin.json, the figure Prefabs/Preview/MotionFigure.json and the preview
    scenes Motion (the everyday states), MotionDance and MotionGait;
  - tests/platform/anim/fixtures/PersonRig.json, the skeleton, joint limits, soles and pelvis that
    the motion test measures against.
The tool checks every sampled pose against the rig's joint limits and the ground, and refuses to
write a clip that leaves them. Nothing here is random, so a rerun writes the same files.
Run from anywhere: python3 tools/make_person_animations.py
"""
import sys
from pathlib import Path

sys.dont_write_bytecode = True  # keep the tools folder free of caches
sys.path.insert(0, str(Path(__file__).resolve().parent))

from person_motion import dances, everyday, walking  # noqa: E402
from person_motion.controller import CLIP_FOLDER, SPEED_REFERENCE, person_controller, preview_controller  # noqa: E402
from person_motion.json_layout import write_json  # noqa: E402
from person_motion.previews import (DANCES, EVERYDAY, FIGURE, MANNEQUIN, figure_template, gait_scene,  # noqa: E402
                                    lane_clip, mannequin, row_scene)
from person_motion.skeleton import rig_fixture  # noqa: E402

REPO = Path(__file__).resolve().parent.parent
RESOURCES = REPO / "assets" / "resources"
RIG_FIXTURE = REPO / "tests" / "platform" / "anim" / "fixtures" / "PersonRig.json"

# The clips, in the order they are made and listed.
CLIPS = [everyday.idle_clip, walking.walk_clip, walking.run_clip, everyday.smoking_clip, everyday.crossed_arms_clip,
         everyday.leaning_clip, everyday.sitting_clip, dances.sexy_dance_clip, dances.sexy_static_clip,
         dances.bounce_and_clap_clip, dances.disco_clip, dances.step_touch_clip, dances.arm_wave_clip,
         dances.twist_clip, dances.raise_the_roof_clip]


def main():
    folder = RESOURCES / CLIP_FOLDER
    written = []
    for make in CLIPS:
        clip = make()
        write_json(folder / f"{clip.name}.json", clip.to_json())
        write_json(folder / "Preview" / f"{clip.name}.json", preview_controller(clip))
        if clip.name in SPEED_REFERENCE:
            write_json(folder / "Preview" / f"{clip.name}InPlace.json", preview_controller(clip, follow_speed=False))
        written.append(clip.name)
    write_json(folder / "NPC.json", person_controller())
    for state, speed in SPEED_REFERENCE.items():
        write_json(folder / "Preview" / f"Lane_{state}.json", lane_clip(state, speed))
    write_json(RESOURCES / f"{MANNEQUIN}.json", mannequin())
    write_json(RESOURCES / f"{FIGURE}.json", figure_template())
    write_json(RESOURCES / "Prefabs/Preview/MotionGait.json", gait_scene())
    write_json(RESOURCES / "Prefabs/Preview/Motion.json", row_scene("Motion", EVERYDAY))
    write_json(RESOURCES / "Prefabs/Preview/MotionDance.json", row_scene("MotionDance", DANCES))
    write_json(RIG_FIXTURE, rig_fixture())
    print("wrote", ", ".join(written))


if __name__ == "__main__":
    main()
