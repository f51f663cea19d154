/*
 * Runs whole frames of the interface and checks the draw list they leave for the renderer. Tests
 * set up boxes, images and texts on a canvas, step a frame, and read the quads back in drawing
 * order, with corners in screen pixels. Images in the list have to stay alive until it is built
 * again, even if the interface lets them go. The last test follows one runtime with another to
 * check that interface state does not carry over.
 */
#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <filesystem>
#include <fstream>

#include "platform/log/log.h"
#include "platform/render/draw2d.h"
#include "platform/scene/template.h"
#include "platform/ui/interface_drawer.h"
#include "platform/ui/text.h"
#include "ui_fixture.h"

namespace platform::ui {
namespace {

using testing_support::UiFixture;

class DrawerTest : public UiFixture {
  protected:
    // The step comes first, because the list reflects the last frame that ran, not later changes.
    const render::DrawList2D& Drawn() {
        Step();
        return render::InterfaceDrawList();
    }
};

TEST_F(DrawerTest, ImagesAndTextsFillTheDrawListInDrawingOrder) {
    Screen::SetSize(2560, 1440);
    SceneObject* panel = Box("panel", {100, 100}, {100, 50});
    panel->GetComponent<Image>()->color = {1, 0, 0, 0.5f};
    SceneObject* label = runtime.scene().CreateObject("label", panel);
    label->AddComponent<Text>()->text = "Hi";

    const render::DrawList2D& list = Drawn();
    ASSERT_EQ(list.quads.size(), 3u);  // the panel, then one quad per letter
    const render::Quad2D& back = list.quads[0];
    EXPECT_EQ(back.image, nullptr);
    EXPECT_EQ(back.color, (Color{1, 0, 0, 0.5f}));
    // Centre (100, 100) and size (100, 50) span x 50 to 150 and y 75 to 125; at this screen size
    // one unit is two pixels, giving (100, 150) to (300, 250).
    EXPECT_EQ(back.corners[0], Vec2(100, 150));  // canvas units doubled
    EXPECT_EQ(back.corners[2], Vec2(300, 250));
    for (size_t i = 1; i < list.quads.size(); ++i) {
        ASSERT_NE(list.quads[i].image, nullptr);
        EXPECT_GT(list.quads[i].image->version, 0u);
        // Glyphs sit inside the panel they are laid out in.
        EXPECT_GE(list.quads[i].corners[0].x, 100.0f);
        EXPECT_LE(list.quads[i].corners[2].x, 300.0f);
    }
    EXPECT_LT(list.quads[1].corners[0].x, list.quads[2].corners[0].x);

    // Transparent graphics and canvases that are switched off draw nothing.
    panel->GetComponent<Image>()->color.a = 0;
    label->GetComponent<Text>()->color.a = 0;
    EXPECT_TRUE(Drawn().quads.empty());
}

TEST_F(DrawerTest, EachDrawnElementKeepsItsScreenBoxAndWhereItsOwnQuadsEnd) {
    SceneObject* frame = Box("frame", {100, 100}, {40, 20});
    SceneObject* clear = Box("clear", {20, 10}, {10, 10}, frame);  // draws no quad, but is drawn
    clear->GetComponent<Image>()->color.a = 0;
    Box("mark", {5, 5}, {2, 2}, frame);
    frame->transform().SetLocalEulerAngles({0, 0, 90});  // a quarter turn about its centre
    SceneObject* hidden = Box("hidden", {300, 300}, {10, 10});
    // A scale of zero leaves no area; unlike the transparent box, this one gets no entry in the
    // list.
    hidden->transform().SetLocalScale(Vec3(0));

    const render::DrawList2D& list = Drawn();
    ASSERT_EQ(list.quads.size(), 2u);
    const render::DrawnElement* framed = list.Find(frame);
    ASSERT_NE(framed, nullptr);
    EXPECT_EQ(framed->quadsEnd, 1u);        // after its own quad, before its children's
    // The 40 by 20 box turned by 90 degrees is 20 wide and 40 tall round (100, 100): x 90 to 110,
    // y 80 to 120.
    EXPECT_NEAR(framed->min.x, 90, 1e-3f);  // the box round its turned corners
    EXPECT_NEAR(framed->min.y, 80, 1e-3f);
    EXPECT_NEAR(framed->max.x, 110, 1e-3f);
    EXPECT_NEAR(framed->max.y, 120, 1e-3f);
    ASSERT_NE(list.Find(clear), nullptr);
    // The frame's quad has index 0 and clear adds none, so its end is still 1; mark's quad comes
    // after.
    EXPECT_EQ(list.Find(clear)->quadsEnd, 1u);
    EXPECT_EQ(list.Find(hidden), nullptr);
}

TEST_F(DrawerTest, CanvasesDrawBySortOrder) {
    Box("lower", {100, 100}, {10, 10})->GetComponent<Image>()->color = {0, 0, 1, 1};
    SceneObject* other = runtime.scene().CreateObject("Overlay");
    // This canvas is created later, yet -1 puts it ahead, so the green quad is drawn first and the
    // blue one covers it.
    other->AddComponent<Canvas>()->sortOrder = -1;
    Box("upper", {100, 100}, {10, 10}, other)->GetComponent<Image>()->color = {0, 1, 0, 1};
    const render::DrawList2D& list = Drawn();
    ASSERT_EQ(list.quads.size(), 2u);
    EXPECT_EQ(list.quads[0].color, (Color{0, 1, 0, 1}));  // the lower sort order comes first
    EXPECT_EQ(list.quads[1].color, (Color{0, 0, 1, 1}));
}

TEST_F(DrawerTest, AHiddenInterfaceDrawsNothingUntilShownAgain) {
    Box("panel", {100, 100}, {10, 10});
    SetInterfaceHidden(true);
    EXPECT_TRUE(Drawn().quads.empty());
    SetInterfaceHidden(false);
    EXPECT_EQ(Drawn().quads.size(), 1u);
}

TEST_F(DrawerTest, ImagesInTheListOutliveTheirSpriteUntilTheListIsBuiltAgain) {
    auto* image = Box("banner", {100, 100}, {100, 50})->GetComponent<Image>();
    std::shared_ptr<render::Image2D> texture = NewImage(4, 4);
    texture->rgba.assign(texture->rgba.size(), 200);
    image->SetSprite(CreateSprite(texture, {0, 0, 4, 4}));
    const uint64_t version = texture->version;
    // Builds the list that the checks below read; no step may come between, as it would build a
    // new one.
    Drawn();
    // The banner is replaced and its texture let go between the interface and the renderer.
    image->SetSprite(nullptr);
    // The test's own reference and the sprite are gone, so the pixels survive only if the list
    // holds on to them.
    texture.reset();
    const render::Quad2D& quad = render::InterfaceDrawList().quads.at(0);
    ASSERT_NE(quad.image, nullptr);
    EXPECT_EQ(quad.image->rgba[0], 200);
    EXPECT_EQ(quad.image->version, version);
    EXPECT_NE(NewImage(4, 4)->version, version);  // a new image never takes an old version
    // The next build sees no sprite and draws the box without an image.
    EXPECT_EQ(Drawn().quads.at(0).image, nullptr);
}

TEST_F(DrawerTest, SpritesComeFromPictureFilesAndBrokenOnesAreReportedOnce) {
    const auto root =
        std::filesystem::temp_directory_path() / ("longshot-sprites-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "Sprites");
    // One red and one blue pixel, four bytes each; the 8 in the call below is the length of a row.
    const uint8_t pixels[2 * 1 * 4] = {255, 0, 0, 255, 0, 0, 255, 255};
    ASSERT_TRUE(stbi_write_png((root / "Sprites/TwoPixels.png").c_str(), 2, 1, 4, pixels, 8));
    std::ofstream(root / "Sprites/Broken.png") << "not a picture";
    resources::SetRoot(root);

    auto* image = Box("picture", {100, 100}, {100, 50})->GetComponent<Image>();
    image->sprite = "Sprites/TwoPixels.png";
    image->preserveAspect = true;
    const render::DrawList2D& list = Drawn();
    ASSERT_EQ(list.quads.size(), 1u);
    ASSERT_NE(list.quads[0].image, nullptr);
    EXPECT_EQ(list.quads[0].image->width, 2);
    // Byte 4 starts the second pixel, and 2 more reach its blue channel.
    EXPECT_EQ(list.quads[0].image->rgba[4 + 2], 255);   // the second pixel is blue
    EXPECT_EQ(list.quads[0].corners[0], Vec2(50, 75));  // 2:1 fitted into 100 x 50
    EXPECT_EQ(list.quads[0].corners[2], Vec2(150, 125));

    log::Capture capture;
    image->sprite = "Sprites/Broken.png";
    EXPECT_EQ(Drawn().quads.at(0).image, nullptr);  // a plain rectangle in its place
    Drawn();
    // Two frames drew the broken sprite, but the failure is logged once rather than per frame.
    EXPECT_EQ(capture.Count(log::Level::Error), 1);
    EXPECT_TRUE(capture.Contains("Sprites/Broken.png"));
    std::filesystem::remove_all(root);
}

// Canvases, event systems, the drawer and its hidden flag all belong to one run.
TEST(InterfaceRuns, ANewRunKeepsNothingOfTheLastAndDrawsItsOwnInterfaceShown) {
    {
        Runtime run;
        run.scene().CreateObject("Canvas")->AddComponent<Canvas>();
        run.scene().CreateObject("EventSystem")->AddComponent<EventSystem>();
        SetInterfaceHidden(true);
        run.Frame(1.0f / 60.0f);
    }
    Runtime next;
    EXPECT_TRUE(Canvas::Roots().empty());
    EXPECT_EQ(EventSystem::current(), nullptr);
    EXPECT_FALSE(InterfaceHidden());
    SceneObject* canvas = next.scene().CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    next.scene().CreateObject("Panel", canvas)->AddComponent<Image>();
    next.Frame(1.0f / 60.0f);
    // The earlier run ended hidden, so one quad shows that the flag did not carry over.
    EXPECT_EQ(render::InterfaceDrawList().quads.size(), 1u);
}

}  // namespace
}  // namespace platform::ui
