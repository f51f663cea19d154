#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/anim/animation_clip.h"

namespace platform::anim {

struct AnimatorState {
    std::string name;
    std::shared_ptr<const AnimationClip> clip;  // none: the state holds the pose
    float speed = 1;
    // Above 0: the ground speed (metres per second, horizontal) at which the clip plays at `speed`;
    // playback then follows the animated object's measured speed, so that feet keep to the ground.
    float speedReference = 0;
};

// A way from one state (or from any state) to another. It is taken when all its conditions hold:
// the integer parameters listed in `when` have those values, `trigger` (if any) is set, and (if
// given) the source state has played `exitTime` of its clip (1 = the whole clip once). It never
// leads from a state to itself unless `restart` says so; then the state starts again from its
// beginning. It cross-fades over `duration` seconds.
struct AnimatorTransition {
    std::vector<int> from;  // empty: from any state
    int to = 0;
    std::map<std::string, int> when;
    std::string trigger;
    std::optional<float> exitTime;
    float duration = 0.25f;
    bool restart = false;
};

// An animator's states and transitions, read from a JSON resource:
//   { "parameters": { "State": 0 }, "defaultState": "Idle",
//     "states": [ { "name": "Idle", "clip": "Animation/NPC/Idle", "speed": 1 },
//                 { "name": "Walk", "clip": "Animation/NPC/Walk", "speedReference": 1.3 } ],
//     "transitions": [ { "from": ["Idle", "Walk"], "to": "Walk", "when": { "State": 1 }, "duration": 0.2 },
//                      { "from": "*", "to": "Run", "trigger": "Run" },
//                      { "from": "Smoke", "to": "Idle", "exitTime": 1 },
//                      { "from": "Wave", "to": "Wave", "trigger": "Wave", "restart": true } ] }
// "from" is a state, a list of states or "*" (any state); a list may hold the target, which is then
// left out unless "restart" is true (so the first transition keeps Walk playing while State is 1).
// One transition is taken per update: first the first listed of those that need a trigger which is
// set, else the first listed of the others (a trigger is never lost to a transition that needs
// none). A state with "speedReference" plays at its speed times the animated object's measured
// horizontal speed divided by the reference (see Animator).
struct AnimatorController {
    std::map<std::string, int> parameters;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;
    int defaultState = 0;

    int StateIndex(const std::string& name) const;
};

// Read once and then shared; none (the error logged with the file and place) when it cannot be read.
std::shared_ptr<const AnimatorController> LoadController(const std::string& resourcePath);
std::shared_ptr<const AnimatorController> ReadController(const Json& json, ReadContext& context);

}  // namespace platform::anim
