/*
 * Boots the game app headless on a user folder and moves it on frame by frame for the tests. The
 * constructor passes the options on and boots; the Step methods then run frames, and touches set
 * between them stay until changed or released.
 */
#include "e2e/harness.h"

#include <unistd.h>

#include <atomic>

namespace longshot::testing_support {
namespace {
// The process id and a counter keep folders apart, both between test processes and between
// harnesses in one process.
std::filesystem::path FreshUserDir() {
    static std::atomic<int> counter = 0;
    auto dir = std::filesystem::temp_directory_path() /
               ("longshot-e2e-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}
}  // namespace

Harness::Harness(Options options) {
    ownsUserDir_ = options.userDir.empty();
    userDir_ = ownsUserDir_ ? FreshUserDir() : options.userDir;
    AppOptions app;
    app.headless = true;
    app.seed = options.seed;
    app.fixedDelta = options.fixedDelta;
    app.userDir = userDir_;
    app.dataDir = options.dataDir;
    app.resourcesDir = options.resourcesDir;
    app.autoplay = options.autoplay;
    app.record = options.record;
    app.replay = options.replay;
    app_ = std::make_unique<GameApp>(app);
    // A failed boot does not throw; callers have to check booted().
    booted_ = app_->Boot();
}

Harness::~Harness() {
    // The app goes first, since it keeps files in the folder removed next.
    app_.reset();
    if (ownsUserDir_) {
        std::error_code ec;
        std::filesystem::remove_all(userDir_, ec);
    }
}

void Harness::StepFrames(int frames) {
    for (int i = 0; i < frames; ++i) {
        app_->StepFrame();
    }
}

void Harness::StepSeconds(double seconds) {
    const double end = runtime().time().time + seconds;
    // The tolerance absorbs rounding in summed frame times, so 1 s takes 60 frames, not 61.
    while (runtime().time().time + 1e-9 < end) {
        app_->StepFrame();
    }
}

bool Harness::StepUntil(const std::function<bool()>& condition, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (condition()) {
            return true;
        }
        app_->StepFrame();
    }
    // Covers the last frame's effect.
    return condition();
}

void Harness::Touch(platform::Vec2 position, int fingerId) {
    // Edits a copy of the current touches, so other fingers stay down.
    std::vector<platform::input::TouchPoint> touches = platform::input::touches();
    auto it =
        std::find_if(touches.begin(), touches.end(), [&](const auto& t) { return t.fingerId == fingerId; });
    if (it != touches.end()) {
        it->position = position;
    } else {
        touches.push_back({fingerId, position});
    }
    platform::input::SetTouches(std::move(touches));
}

void Harness::Release() {
    platform::input::SetTouches({});
}

}  // namespace longshot::testing_support
