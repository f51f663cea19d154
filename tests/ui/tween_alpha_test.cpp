/*
 * Checks how a graphic's alpha fades between two bounds, stepping the runtime by hand at 1/60
 * second a frame. The fixture leaves the fade switched off at its lower bound, a test starts it
 * with one of the SetMove calls, and the fade disables itself when it is done, so enabled() tells
 * whether it is still running.
 */
#include <gtest/gtest.h>

#include "platform/frame/runtime.h"
#include "ui/UI_TweenAlpha.h"

namespace longshot {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

class TweenAlphaTest : public ::testing::Test {
  protected:
    TweenAlphaTest() {
        platform::SceneObject* o = runtime.scene().CreateObject("Edge");
        graphic = o->AddComponent<platform::ui::Graphic>();
        graphic->color = {0.5f, 0.6f, 0.7f, 0.2f};
        fade = o->AddComponent<UI_TweenAlpha>();
        fade->target = graphic;
        fade->minAlpha = 0.2f;
        fade->maxAlpha = 1;
        fade->speed = 2;
        fade->SetEnabled(false);
    }
    float Alpha() const { return graphic->color.a; }
    platform::Runtime runtime;
    platform::ui::Graphic* graphic = nullptr;
    UI_TweenAlpha* fade = nullptr;
};

TEST_F(TweenAlphaTest, AFadeUpStopsOnTheFirstFrameAtOrPastItsBoundAndKeepsThatValue) {
    fade->SetMoveMaxAlpha();
    int frames = 0;
    float before = Alpha();
    // A speed of 2 adds 1/30 a frame, so the way from 0.2 to 1 takes about 24 frames. The limit of
    // 100 keeps a fade that never stops from hanging the test.
    while (fade->enabled() && frames < 100) {
        before = Alpha();
        runtime.Frame(kFrame);
        ++frames;
        if (fade->enabled()) {
            EXPECT_NEAR(Alpha() - before, 2 * kFrame, 1e-5);
            EXPECT_LT(Alpha(), 1);
        }
    }
    EXPECT_FALSE(fade->enabled());
    EXPECT_LT(before, 1);
    EXPECT_GE(Alpha(), 1);
    EXPECT_LT(Alpha(), 1 + 2 * kFrame);
    EXPECT_EQ(graphic->color.r, 0.5f);  // only the alpha changes
    runtime.Frame(kFrame);
    EXPECT_GE(Alpha(), 1);  // not clamped, not moved

    fade->SetMoveMinAlpha();
    // Sixty frames could move the alpha by 2, far more than the 0.8 needed, so the fade has
    // stopped well before the end.
    for (int i = 0; i < 60; ++i) {
        runtime.Frame(kFrame);
    }
    EXPECT_FALSE(fade->enabled());
    EXPECT_LE(Alpha(), 0.2f);
    EXPECT_GT(Alpha(), 0.2f - 2 * kFrame);
}

TEST_F(TweenAlphaTest, SettingABoundJumpsThereAndLeavesARunningFadeRunning) {
    fade->SetMoveMaxAlpha();
    runtime.Frame(kFrame);
    fade->SetMinAlpha();
    EXPECT_FLOAT_EQ(Alpha(), 0.2f);
    EXPECT_TRUE(fade->enabled());
    runtime.Frame(kFrame);
    EXPECT_NEAR(Alpha(), 0.2f + 2 * kFrame, 1e-5);

    fade->SetEnabled(false);
    fade->SetMaxAlpha();
    EXPECT_FLOAT_EQ(Alpha(), 1);
    EXPECT_FALSE(fade->enabled());
}

TEST_F(TweenAlphaTest, AFadeRunsOnGameTime) {
    runtime.time().timeScale = 0.05f;  // the bullet camera's slow motion
    fade->SetMoveMaxAlpha();
    for (int frame = 0; frame < 6; ++frame) {
        runtime.Frame(kFrame);
    }
    // Six frames at a twentieth of the speed add 0.01, giving 0.21.
    EXPECT_NEAR(Alpha(), 0.2f + 6 * 2 * kFrame * 0.05f, 1e-5);
    EXPECT_TRUE(fade->enabled());
}

}  // namespace
}  // namespace longshot
