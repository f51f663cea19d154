#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "platform/frame/runtime.h"
#include "platform/render/interface_cover.h"
#include "ui/ScopeView.h"

namespace longshot {
namespace {

using platform::Vec2;
using platform::render::DrawList2D;
using platform::render::PixelArea;
using platform::render::Quad2D;

// The alpha a quad gives to a point inside it (either of its two triangles), or none outside.
std::optional<float> AlphaAt(const Quad2D& quad, Vec2 p) {
    for (const auto& [a, b, c] : {std::array{0, 1, 2}, std::array{0, 2, 3}}) {
        const Vec2 A = quad.corners[a], B = quad.corners[b], C = quad.corners[c];
        const float area = (B.x - A.x) * (C.y - A.y) - (C.x - A.x) * (B.y - A.y);
        if (std::abs(area) < 1e-6f) {
            continue;
        }
        const float u = ((B.x - p.x) * (C.y - p.y) - (C.x - p.x) * (B.y - p.y)) / area;
        const float v = ((C.x - p.x) * (A.y - p.y) - (A.x - p.x) * (C.y - p.y)) / area;
        const float w = 1 - u - v;
        if (u >= -1e-4f && v >= -1e-4f && w >= -1e-4f) {
            return quad.color.a *
                   (u * quad.cornerAlpha[a] + v * quad.cornerAlpha[b] + w * quad.cornerAlpha[c]);
        }
    }
    return std::nullopt;
}

// The highest alpha of the quads over a point, or none when no quad covers it.
std::optional<float> CoverAt(const DrawList2D& list, Vec2 p) {
    std::optional<float> most;
    for (const Quad2D& quad : list.quads) {
        if (const std::optional<float> alpha = AlphaAt(quad, p); alpha && (!most || *alpha > *most)) {
            most = alpha;
        }
    }
    return most;
}

struct Screen {
    int width, height;
    float pixelScale;  // screen pixels per canvas unit, the canvas matching width and height halfway
};

// Draws the page into a list over a whole screen, as the canvas lays it out.
DrawList2D Draw(ScopeView& view, const Screen& screen) {
    platform::ui::LaidOutElement element;
    element.graphic = &view;
    element.pixelScale = screen.pixelScale;
    const Vec2 half = Vec2(screen.width, screen.height) / 2.0f;
    element.rect = {-half / screen.pixelScale, half / screen.pixelScale};
    element.toScreen = platform::ui::Affine2D(1);
    element.toScreen[0][0] = element.toScreen[1][1] = screen.pixelScale;
    element.toScreen[2] = glm::vec3(half, 1);
    DrawList2D list;
    std::vector<std::shared_ptr<const platform::render::Image2D>> keepAlive;
    platform::ui::DrawContext context{list, keepAlive};
    view.Populate(element, context);
    return list;
}

// On screens of three shapes the view is round in the middle at the size of the shorter side: clear
// inside the rim, the rim's alpha following its keys all the way round with no gap, opaque beyond it
// to every edge; the bars beside and above the view span the screen from its edges, so the world is
// drawn only in the view's square, and the round view is declared for it to leave out more.
TEST(ScopeViewTest, TheRimFollowsItsKeysWithNoGapAndTheSurroundCoversTheRest) {
    platform::Runtime runtime;
    auto* view = runtime.scene().CreateObject("Scope")->AddComponent<ScopeView>();
    view->color = {0.02f, 0.02f, 0.02f, 1};
    view->rim = {{0.4f, 0}, {0.45f, 0.5f}, {0.48f, 1}};
    view->hairWidth = view->postWidth = 0;
    view->dotsPerArm = 0;
    const auto expected = [&](float share) {
        if (share < 0.45f) {
            return std::max(share - 0.4f, 0.0f) / 0.05f * 0.5f;
        }
        return std::min(0.5f + (share - 0.45f) / 0.03f * 0.5f, 1.0f);
    };
    for (const Screen& screen :
         {Screen{1280, 720, 1}, Screen{1024, 768, 0.924f}, Screen{2560, 1080, 1.733f}}) {
        SCOPED_TRACE(std::to_string(screen.width) + "x" + std::to_string(screen.height));
        const DrawList2D list = Draw(*view, screen);
        const Vec2 centre = Vec2(screen.width, screen.height) / 2.0f;
        const float side = static_cast<float>(std::min(screen.width, screen.height));
        int inRim = 0;
        // Points off the pixel grid, so that none lies on the edge between two quads by design.
        for (float y = 0.37f; y < static_cast<float>(screen.height); y += 3.1f) {
            for (float x = 0.23f; x < static_cast<float>(screen.width); x += 3.1f) {
                const float share = glm::length(Vec2(x, y) - centre) / side;
                const std::optional<float> cover = CoverAt(list, {x, y});
                if (share < 0.399f) {
                    ASSERT_FALSE(cover) << x << ", " << y;
                } else if (share > 0.401f) {
                    ASSERT_TRUE(cover) << x << ", " << y;
                    ASSERT_NEAR(*cover, expected(share), 0.03f) << x << ", " << y;
                    inRim += share < 0.48f ? 1 : 0;
                }
            }
        }
        EXPECT_GT(inRim, 1000);
        const float radius = 0.48f * side;
        const PixelArea square{
            static_cast<int>(std::floor(centre.x - radius)), static_cast<int>(std::floor(centre.y - radius)),
            static_cast<int>(std::ceil(centre.x + radius)), static_cast<int>(std::ceil(centre.y + radius))};
        EXPECT_EQ(platform::render::UncoveredByInterface(list, screen.width, screen.height), square);
        ASSERT_TRUE(list.roundView);
        EXPECT_NEAR(list.roundView->centre.x, centre.x, 1e-3f);
        EXPECT_NEAR(list.roundView->centre.y, centre.y, 1e-3f);
        EXPECT_NEAR(list.roundView->radius, radius, 1e-3f);
    }
    // A page fading in lets the world show through its surround: it declares no round view.
    view->color.a = 0.5f;
    EXPECT_FALSE(Draw(*view, Screen{1280, 720, 1}).roundView);
}

// The reticle: hairs through the centre up to the posts, the posts out to the rim, dots along the
// hairs, and clear between.
TEST(ScopeViewTest, TheReticleCrossesTheViewWithDotsAlongItsHairs) {
    platform::Runtime runtime;
    auto* view = runtime.scene().CreateObject("Scope")->AddComponent<ScopeView>();
    view->rim = {{0.45f, 0}, {0.48f, 1}};
    view->reticleColor = {0, 0, 0, 0.9f};
    const DrawList2D list = Draw(*view, {1280, 720, 1});
    const Vec2 centre{640, 360};
    const auto alpha = [&](Vec2 offset) { return CoverAt(list, centre + offset).value_or(0); };
    EXPECT_NEAR(alpha({0.3f, 100}), 0.9f, 1e-4f);               // the vertical hair
    EXPECT_NEAR(alpha({-150, -0.3f}), 0.9f, 1e-4f);             // the horizontal hair
    EXPECT_NEAR(alpha({3.5f, 250}), 0.9f, 1e-4f);               // a post, thicker than a hair
    EXPECT_EQ(alpha({3.5f, 150}), 0);                           // beside the hair, short of the post
    EXPECT_NEAR(alpha({0.05f * 720 * 3 + 2, 2}), 0.9f, 1e-4f);  // the third dot to the right
    EXPECT_EQ(alpha({40, 40}), 0);
}

}  // namespace
}  // namespace longshot
