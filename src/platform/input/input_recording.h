#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/input/desktop_input.h"
#include "platform/input/touch_input.h"

namespace platform {
class Runtime;
}

// Recording and replay of a run's input: the seed, and every frame's length, touches, pointer,
// screen size and desktop input (keys, right clicks, wheel), as the game read them. Replayed with
// the same build and data, a recording gives the same run. The file is JSON lines: a header
// {"recording": 1, "seed": ..., "width": ..., "height": ...}, then one line per frame {"dt": seconds,
// "touches": [[finger, x, y], ...], "pointer": [x, y], "screen": [w, h]}, with "keys": [[key, shift],
// ...] (the key's number in input::Key), "right": clicks and "wheel": notches on the frames that
// have them. The window's focus is not recorded: a run paused by losing it replays unpaused.
namespace platform::input {

struct RecordingHeader {
    uint64_t seed = 0;
    int width = 0;
    int height = 0;
};

struct RecordedFrame {
    float seconds = 0;  // the frame's real length, before the time scale
    std::vector<TouchPoint> touches;
    Vec2 pointer{0};
    int width = 0;
    int height = 0;
    std::vector<KeyPress> keys;
    int rightClicks = 0;
    int wheelSteps = 0;
};

// Writes the input of each frame at the end of the frame's input phase, after everything that
// fills the touch state has run (attach it last).
class InputRecorder {
  public:
    static std::unique_ptr<InputRecorder> Open(const std::filesystem::path& file,
                                               const RecordingHeader& header, std::string& error);
    void Attach(Runtime& runtime);

  private:
    std::ofstream out_;
};

// Plays a recording back: gives each frame its recorded length and, in the input phase (attached
// after the window's), puts the recorded touches, pointer, screen size and desktop input in place.
class InputReplay {
  public:
    // Reads the whole recording; a damaged line is an error naming it.
    static std::unique_ptr<InputReplay> Open(const std::filesystem::path& file, std::string& error);
    void Attach(Runtime& runtime);

    const RecordingHeader& header() const { return header_; }
    bool finished() const { return next_ >= frames_.size(); }
    // The length of the frame about to run.
    float nextFrameSeconds() const { return finished() ? 0 : frames_[next_].seconds; }

  private:
    RecordingHeader header_;
    std::vector<RecordedFrame> frames_;
    size_t next_ = 0;
};

}  // namespace platform::input
