/*
 * Evaluates a curve by finding the two keys around a time and blending their values and slopes
 * with cubic Hermite weights; the two factories build two-key curves for it. The search relies on
 * the keys being in time order.
 */
#include "platform/anim/animation_curve.h"

#include <algorithm>

namespace platform::anim {

float AnimationCurve::Evaluate(float time) const {
    if (keys.empty()) {
        return 0;
    }
    if (time <= keys.front().time) {
        return keys.front().value;
    }
    if (time >= keys.back().time) {
        return keys.back().value;
    }
    // The returns above leave a time strictly between the first and last key, so `next` is neither
    // the first key nor the end, and next - 1 is valid.
    const auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                       [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& a = *(next - 1);
    const Keyframe& b = *next;
    const float span = b.time - a.time;
    if (span <= 0) {
        return b.value;
    }
    const float s = (time - a.time) / span;
    const float s2 = s * s;
    const float s3 = s2 * s;
    // The slopes are per time unit while s runs from 0 to 1, hence the factor span. With zero
    // slopes, from 0 to 10 at s = 0.25, h01 is 0.15625 and the result 1.5625.
    const float h00 = 2 * s3 - 3 * s2 + 1;
    const float h10 = s3 - 2 * s2 + s;
    const float h01 = -2 * s3 + 3 * s2;
    const float h11 = s3 - s2;
    return h00 * a.value + h10 * span * a.outTangent + h01 * b.value + h11 * span * b.inTangent;
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    const float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0;
    AnimationCurve curve;
    curve.keys = {{t0, v0, slope, slope}, {t1, v1, slope, slope}};
    return curve;
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
    AnimationCurve curve;
    curve.keys = {{t0, v0, 0, 0}, {t1, v1, 0, 0}};
    return curve;
}

}  // namespace platform::anim
