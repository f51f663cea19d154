/*
 * Blends linearly between two local positions, holding curve overshoot to the end poses.
 */
#include "ui/TweenPosition.h"

#include <algorithm>

namespace longshot {

void TweenPosition::Process(float value) {
    targetTransform().SetLocalPosition(glm::mix(startPosition, endPosition, std::clamp(value, 0.0f, 1.0f)));
}

}  // namespace longshot
