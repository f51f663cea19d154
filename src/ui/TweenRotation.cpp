/*
 * Blends each Euler angle separately, holding curve overshoot to the end angles.
 */
#include "ui/TweenRotation.h"

#include <algorithm>

namespace longshot {

void TweenRotation::Process(float value) {
    targetTransform().SetLocalEulerAngles(
        glm::mix(startEulerAngle, endEulerAngle, std::clamp(value, 0.0f, 1.0f)));
}

}  // namespace longshot
