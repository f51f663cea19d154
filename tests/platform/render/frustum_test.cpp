/*
 * Checks view culling by building boxes from a centre and a half size and asking two frustums of
 * the same camera, one whole and one narrowed, whether each box is seen.
 */
#include "platform/render/frustum.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

namespace platform::render {
namespace {

Bounds Box(Vec3 centre, float half = 0.5f) {
    Bounds box;
    box.Add(centre - Vec3(half));
    box.Add(centre + Vec3(half));
    return box;
}

TEST(FrustumTest, SeesWhatLiesInsideOrAcrossThePlanesAndNothingWhollyOutside) {
    // A camera at the origin looking down -z with a 90-degree view, square, from 0.5 to 100.
    const Mat4 viewProjection = glm::perspective(glm::radians(90.0f), 1.0f, 0.5f, 100.0f);
    const Frustum whole(viewProjection);
    // The rectangle is in normalised device coordinates, as min x, min y, max x, max y, so x stops
    // at 0.
    const Frustum leftHalf(viewProjection, Vec4(-1, -1, 0, 1));  // only the left half of the view drawn
    struct Case {
        const char* what;
        Bounds box;
        bool seen;
        bool seenInTheLeftHalf;
    };
    // The view is as wide to each side as it is deep: 10.5 at the far face of a box centred at
    // depth 10, while the box at x -12 comes no nearer than -11.5.
    for (const Case& c : {
             Case{"ahead", Box({0, 0, -10}), true, true},
             Case{"left ahead", Box({-5, 0, -10}), true, true},
             Case{"right ahead", Box({5, 0, -10}), true, false},
             Case{"behind", Box({0, 0, 10}), false, false},
             Case{"beside, past the edge", Box({-12, 0, -10}), false, false},
             Case{"beyond the far plane", Box({0, 0, -150}), false, false},
             Case{"round the eye", Box({0, 0, 0}, 2), true, true},
             Case{"empty", Bounds{}, false, false},
         }) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(whole.Sees(c.box), c.seen);
        EXPECT_EQ(leftHalf.Sees(c.box), c.seenInTheLeftHalf);
    }
}

}  // namespace
}  // namespace platform::render
