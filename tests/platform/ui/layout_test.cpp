/*
 * Checks how a canvas turns anchors, pivots, sizes and transforms into rectangles on the screen.
 * Each test builds elements under the fixture's canvas and calls the canvas directly, so no frame
 * has to run in between. Layout fills a list passed in by the caller, and each entry converts
 * points of its own rectangle with ToScreen. The fixture's 1280 x 720 reference size is the base
 * of the expected numbers.
 */
#include <gtest/gtest.h>

#include "platform/ui/graphic.h"
#include "ui_fixture.h"

namespace platform::ui {
namespace {

using testing_support::UiFixture;
using LayoutTest = UiFixture;

TEST_F(LayoutTest, CanvasScalesFromItsReferenceResolution) {
    struct Case {
        int width, height;
        float match;
        float scale;
    };
    // The width and height ratios to 1280 x 720 are blended as powers, not averaged. At 1280 x
    // 1440 they are 1 and 2: match 0 gives 1, match 1 gives 2, and match 0.5 gives the square root
    // of 2 rather than 1.5. When both ratios agree, as at 640 x 360, match has no effect.
    for (const Case& c : {Case{2560, 1440, 0.5f, 2}, Case{1280, 1440, 0, 1}, Case{1280, 1440, 1, 2},
                          Case{1280, 1440, 0.5f, std::sqrt(2.0f)}, Case{640, 360, 0.3f, 0.5f}}) {
        Screen::SetSize(c.width, c.height);
        canvas->matchWidthOrHeight = c.match;
        EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-5f)
            << c.width << "x" << c.height << " match " << c.match;
        EXPECT_NEAR(canvas->size().x * canvas->scaleFactor(), static_cast<float>(c.width), 1e-3f);
    }
}

// The screen corners of the one graphic laid out, for a canvas on a 2560 x 1440 screen (scale 2).
struct Corners {
    Vec2 min, max;
};
// Needs a graphic under the canvas, since the last entry is read whatever the count check finds.
Corners LaidOut(const Canvas& canvas) {
    std::vector<LaidOutElement> elements;
    canvas.Layout(elements);
    EXPECT_EQ(elements.size(), 1u);
    const LaidOutElement& e = elements.back();
    const Vec2 a = e.ToScreen(e.rect.min);
    const Vec2 b = e.ToScreen(e.rect.max);
    return {glm::min(a, b), glm::max(a, b)};
}

TEST_F(LayoutTest, AnchorsPivotSizeAndPoseGiveTheScreenRectangle) {
    struct Case {
        const char* what;
        Vec2 anchorMin, anchorMax, pivot, position, size;
        Vec3 localPosition, localScale;
        Vec2 screenMin, screenMax;
    };
    // Canvas units here are 1280 x 720 and double on the screen. For the corner case the pivot
    // lands at (1280 - 10, 720 - 10) = (1270, 710); a 100 x 50 box hanging from it starts at
    // (1170, 660), which gives (2340, 1320) to (2540, 1420).
    const Case cases[] = {
        {"stretched with margins",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {0, 0},
         {-20, -40},
         {0, 0, 0},
         {1, 1, 1},
         {20, 40},
         {2540, 1400}},
        {"top-right corner, pivot there",
         {1, 1},
         {1, 1},
         {1, 1},
         {-10, -10},
         {100, 50},
         {0, 0, 0},
         {1, 1, 1},
         {2340, 1320},
         {2540, 1420}},
        {"centred, moved by its transform",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {100, 100},
         {10, 0, 0},
         {1, 1, 1},
         {1200, 620},
         {1400, 820}},
        {"bottom strip, scaled about its pivot",
         {0, 0},
         {1, 0},
         {0.5f, 0},
         {0, 0},
         {0, 100},
         {0, 0, 0},
         {0.5f, 2, 1},
         {640, 0},
         {1920, 400}},
    };
    Screen::SetSize(2560, 1440);
    for (const Case& c : cases) {
        SceneObject* o = runtime.scene().CreateObject(c.what, canvasObject);
        auto* rect = o->AddComponent<RectTransform>();
        rect->anchorMin = c.anchorMin;
        rect->anchorMax = c.anchorMax;
        rect->pivot = c.pivot;
        rect->anchoredPosition = c.position;
        rect->sizeDelta = c.size;
        o->transform().SetLocalPosition(c.localPosition);
        o->transform().SetLocalScale(c.localScale);
        o->AddComponent<Graphic>();
        const Corners corners = LaidOut(*canvas);
        EXPECT_NEAR(corners.min.x, c.screenMin.x, 1e-3f) << c.what;
        EXPECT_NEAR(corners.min.y, c.screenMin.y, 1e-3f) << c.what;
        EXPECT_NEAR(corners.max.x, c.screenMax.x, 1e-3f) << c.what;
        EXPECT_NEAR(corners.max.y, c.screenMax.y, 1e-3f) << c.what;
        // Removed at once, so that the next case is again the only graphic LaidOut finds.
        runtime.scene().DestroyImmediate(o);
    }
}

TEST_F(LayoutTest, ChildrenFollowTheirParentAndHiddenBranchesAreLeftOut) {
    SceneObject* panel = Box("panel", {200, 200}, {200, 200});
    SceneObject* child = Box("child", {0, 0}, {20, 20}, panel);  // at the panel's lower-left corner
    std::vector<LaidOutElement> elements;
    canvas->Layout(elements);
    ASSERT_EQ(elements.size(), 2u);
    EXPECT_EQ(elements[0].graphic->sceneObject().name(), "panel");  // parents draw first
    // The child's local origin is its centre, which sits on the panel's left edge: 200 - 200 / 2 =
    // 100, at scale 1.
    EXPECT_NEAR(elements[1].ToScreen({0, 0}).x, 100.0f, 1e-3f);

    panel->transform().SetLocalScale(Vec3(0));  // how a screen hides a row while keeping it active
    elements.clear();
    canvas->Layout(elements);
    EXPECT_TRUE(elements.empty());

    panel->transform().SetLocalScale(Vec3(1));
    // The scale is back to 1, so the empty list now comes from two other switches: an inactive
    // object, and a disabled image on an object that stays active.
    child->SetActive(false);
    panel->GetComponent<Image>()->SetEnabled(false);
    elements.clear();
    canvas->Layout(elements);
    EXPECT_TRUE(elements.empty());
}

}  // namespace
}  // namespace platform::ui
