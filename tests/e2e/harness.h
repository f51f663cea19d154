#pragma once

#include <filesystem>
#include <memory>

#include "app/game_app.h"
#include "platform/input/touch_input.h"

namespace longshot::testing_support {

// Runs the real game headless: the real main scene, a fixed frame time, a seeded random generator
// and a temporary user folder that is removed afterwards. Steps frames, injects touches.
class Harness {
  public:
    struct Options {
        uint64_t seed = 1;
        float fixedDelta = 1.0f / 60.0f;
        std::filesystem::path dataDir;       // empty: the shipped data
        std::filesystem::path resourcesDir;  // empty: the shipped resources
        // Keep this user folder (for runs that restart the game on the same files).
        std::filesystem::path userDir;
        std::optional<AutoplayOptions> autoplay;
        std::filesystem::path record;
        std::filesystem::path replay;
    };

    Harness() : Harness(Options{}) {}
    explicit Harness(Options options);
    ~Harness();

    bool booted() const { return booted_; }
    GameApp& app() { return *app_; }
    platform::Runtime& runtime() { return app_->runtime(); }
    const std::filesystem::path& userDir() const { return userDir_; }

    void StepFrames(int frames);
    // Steps frames until `seconds` of game time have passed.
    void StepSeconds(double seconds);
    // Steps frames until `condition` holds or `maxFrames` have run; returns whether it held.
    bool StepUntil(const std::function<bool()>& condition, int maxFrames = 60 * 60);

    // Finger 0 down (or moved) at a pixel position, origin bottom-left; Release lifts every finger.
    void Touch(platform::Vec2 position, int fingerId = 0);
    void Release();

  private:
    std::filesystem::path userDir_;
    bool ownsUserDir_ = false;
    std::unique_ptr<GameApp> app_;
    bool booted_ = false;
};

}  // namespace longshot::testing_support
