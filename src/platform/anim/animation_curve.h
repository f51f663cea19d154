#pragma once

#include <vector>

#include "platform/scene/fields.h"

namespace platform::anim {

// One key of a curve: its value at a time, and the slopes with which the curve arrives at it
// (`inTangent`) and leaves it (`outTangent`), in value per time unit.
struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;

    static void Fields(FieldTable<Keyframe>& t) {
        t.Add("time", &Keyframe::time)
            .Add("value", &Keyframe::value)
            .Add("inTangent", &Keyframe::inTangent)
            .Add("outTangent", &Keyframe::outTangent);
    }
};

// A keyframed curve, cubic (Hermite) between neighbouring keys. Before the first key it holds the
// first value and after the last key the last value; a curve without keys is 0. Keys are listed in
// time order. In templates: { "keys": [ { "time": 0, "value": 0, "outTangent": 1 }, ... ] }.
class AnimationCurve {
  public:
    std::vector<Keyframe> keys;

    float Evaluate(float time) const;
    bool empty() const { return keys.empty(); }

    // A straight line from (t0, v0) to (t1, v1).
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    // Starts and ends with zero slope.
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);

    static void Fields(FieldTable<AnimationCurve>& t) { t.Add("keys", &AnimationCurve::keys); }
};

}  // namespace platform::anim
