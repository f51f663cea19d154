/*
 * Blends linearly between two local scales, holding curve overshoot to the ends.
 */
#include "ui/TweenScale.h"

#include <algorithm>

namespace longshot {

void TweenScale::Process(float value) {
    targetTransform().SetLocalScale(glm::mix(startScale, endScale, std::clamp(value, 0.0f, 1.0f)));
}

}  // namespace longshot
