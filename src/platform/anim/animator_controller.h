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
};

// A way from one state (or from any other state) to another. It is taken when all its conditions
// hold: the integer parameters listed in `when` have those values, `trigger` (if any) is set, and
// (if given) the source state has played `exitTime` of its clip (1 = the whole clip once). It
// cross-fades over `duration` seconds.
struct AnimatorTransition {
    std::vector<int> from;  // empty: from any state but the target itself
    int to = 0;
    std::map<std::string, int> when;
    std::string trigger;
    std::optional<float> exitTime;
    float duration = 0.25f;
};

// An animator's states and transitions, read from a JSON resource:
//   { "parameters": { "State": 0 }, "defaultState": "Idle",
//     "states": [ { "name": "Idle", "clip": "Animation/NPC/Idle", "speed": 1 } ],
//     "transitions": [ { "from": ["Idle", "Walk"], "to": "Walk", "when": { "State": 1 }, "duration": 0.2 },
//                      { "from": "*", "to": "Run", "trigger": "Run" },
//                      { "from": "Smoke", "to": "Idle", "exitTime": 1 } ] }
// "from" is a state, a list of states or "*" (any state). Transitions are tried in the order listed.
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
