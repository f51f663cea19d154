/*
 * Picks points inside a rectangle and measures its area, with the two corners held as offsets from
 * the object's position.
 */
#include "stage/WalkDestination.h"

#include "platform/frame/random.h"
#include "platform/scene/transform.h"

namespace longshot {

platform::Vec3 WalkDestination::GetRandomDestination() const {
    const float x = platform::Random::Range(edge01.x, edge02.x);
    const float z = platform::Random::Range(edge01.z, edge02.z);
    return transform().position() + platform::Vec3(x, 0, z);
}

float WalkDestination::CalculateExtent() const {
    return (edge02.x - edge01.x) * (edge02.z - edge01.z);
}

void WalkDestination::CalculateExtentRatio(float allExtent) {
    // With patches of 20 and 60, allExtent is 80 and the ratios are 25 and 75.
    extentRatio = CalculateExtent() / allExtent * 100.0f;
}

}  // namespace longshot
