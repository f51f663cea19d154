#pragma once

namespace longshot {

// A person's activity. The value is also the animator's integer parameter "State", so the people's
// animator controller keys its states by these numbers.
enum class NPCState {
    Idle = 0,
    Walk = 1,
    Smoking = 2,
    SexyDance = 3,
    LeaningAgaintWall = 4,
    CrossedArms = 5,
    SittingOnGround = 6,
    SexyDance_Static = 50,
    Dance_01_Static = 51,
    Dance_02_Static = 52,
    Dance_03_Static = 53,
    Dance_04_Static = 54,
    Dance_05_Static = 55,
    Dance_06_Static = 56,
    Run = 100,
    Die = 101,
};

}  // namespace longshot
