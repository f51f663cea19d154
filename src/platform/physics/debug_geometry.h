#pragma once

#include <vector>

#include "platform/math/math.h"

namespace platform {

// Lines and triangles in world space for a debug overlay; colours are RGBA in [0, 1].
struct DebugGeometry {
    struct Line {
        Vec3 from{0};
        Vec3 to{0};
        Vec4 color{1};
    };
    struct Triangle {
        Vec3 a{0};
        Vec3 b{0};
        Vec3 c{0};
        Vec4 color{1};
    };
    std::vector<Line> lines;
    std::vector<Triangle> triangles;
};

}  // namespace platform
