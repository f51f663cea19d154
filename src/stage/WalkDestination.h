#pragma once

#include "platform/scene/component.h"
#include "platform/scene/fields.h"

namespace longshot {

// One rectangular patch of walkable ground, in the horizontal plane at its object's height.
// People pick random goals inside patches, weighted by each patch's share of the total area.
class WalkDestination : public platform::Component {
  public:
    // A uniform point inside the patch (x drawn first, then z; both ends possible).
    platform::Vec3 GetRandomDestination() const;
    float CalculateExtent() const;
    // Stage authoring: this patch's share of `allExtent` (the sum of all patches' extents), in percent.
    void CalculateExtentRatio(float allExtent);
    float ExtentRatio() const { return extentRatio; }

    platform::Vec3 edge01{0};
    platform::Vec3 edge02{0};
    float extentRatio = 0;

    static void Fields(platform::FieldTable<WalkDestination>& t) {
        t.Add("edge01", &WalkDestination::edge01)
            .Add("edge02", &WalkDestination::edge02)
            .Add("extentRatio", &WalkDestination::extentRatio);
    }
};

}  // namespace longshot
