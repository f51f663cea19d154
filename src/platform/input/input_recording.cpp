/*
 * Turns the per-frame input state into JSON lines and back. The recorder's hook reads the touch
 * and desktop state and appends one line for each frame; the replay parses the whole file when
 * opened, then its hook writes one stored frame into that same state. Game code therefore reads
 * replayed input through the usual functions. In a replay, the frame's length has to be asked for
 * before the input phase, because the hook moves on to the next frame.
 */
#include "platform/input/input_recording.h"

#include <nlohmann/json.hpp>

#include "platform/frame/runtime.h"
#include "platform/render/screen.h"

namespace platform::input {
namespace {

constexpr int kFormat = 1;

RecordedFrame ParseFrame(const nlohmann::json& line) {
    RecordedFrame frame;
    frame.seconds = line.at("dt").get<float>();
    for (const nlohmann::json& touch : line.at("touches")) {
        frame.touches.push_back(
            {touch.at(0).get<int>(), {touch.at(1).get<float>(), touch.at(2).get<float>()}});
    }
    const nlohmann::json& pointer = line.at("pointer");
    frame.pointer = {pointer.at(0).get<float>(), pointer.at(1).get<float>()};
    const nlohmann::json& screen = line.at("screen");
    frame.width = screen.at(0).get<int>();
    frame.height = screen.at(1).get<int>();
    // The recorder leaves out keys, clicks and wheel when there are none, so a missing field means
    // an empty list or zero and not damage.
    for (const nlohmann::json& key : line.value("keys", nlohmann::json::array())) {
        const int number = key.at(0).get<int>();
        // Checked before the cast, so that no value outside the enum gets in. Key::Right, number
        // 7, must stay the last enumerator: 7 passes and 8 is refused. Reordering Key would change
        // what existing recordings mean.
        if (number < 0 || number > static_cast<int>(Key::Right)) {
            throw std::invalid_argument("an unknown key " + std::to_string(number));
        }
        frame.keys.push_back({static_cast<Key>(number), key.at(1).get<bool>()});
    }
    frame.rightClicks = line.value("right", 0);
    frame.wheelSteps = line.value("wheel", 0);
    // The negated comparison also refuses NaN, which `seconds < 0` would let through. A length of
    // zero is allowed.
    if (!(frame.seconds >= 0) || frame.width <= 0 || frame.height <= 0) {
        throw std::invalid_argument("a frame length below zero or an empty screen");
    }
    return frame;
}

}  // namespace

std::unique_ptr<InputRecorder> InputRecorder::Open(const std::filesystem::path& file,
                                                   const RecordingHeader& header, std::string& error) {
    auto recorder = std::make_unique<InputRecorder>();
    // An existing recording at this path is emptied. Binary mode keeps the line ends the same on
    // every platform.
    recorder->out_.open(file, std::ios::binary | std::ios::trunc);
    if (!recorder->out_) {
        error = "cannot write the recording " + file.string();
        return nullptr;
    }
    recorder->out_ << nlohmann::json{{"recording", kFormat},
                                     {"seed", header.seed},
                                     {"width", header.width},
                                     {"height", header.height}}
                          .dump()
                   << '\n';
    return recorder;
}

// The hook keeps `this`, so the recorder must outlive the frames that the runtime runs. Systems of
// the input phase that run after this one can change the input without the recording showing it.
void InputRecorder::Attach(Runtime& runtime) {
    runtime.AddSystem(FramePhase::Input, [this](float seconds) {
        nlohmann::json touchList = nlohmann::json::array();
        for (const TouchPoint& t : touches()) {
            touchList.push_back({t.fingerId, t.position.x, t.position.y});
        }
        const Vec2 pointer = pointerPosition();
        nlohmann::json line{{"dt", seconds},
                            {"touches", std::move(touchList)},
                            {"pointer", {pointer.x, pointer.y}},
                            {"screen", {Screen::width(), Screen::height()}}};
        if (!keyPresses().empty()) {
            nlohmann::json keys = nlohmann::json::array();
            for (const KeyPress& press : keyPresses()) {
                keys.push_back({static_cast<int>(press.key), press.shift});
            }
            line["keys"] = std::move(keys);
        }
        if (rightClicks() != 0) {
            line["right"] = rightClicks();
        }
        if (wheelSteps() != 0) {
            line["wheel"] = wheelSteps();
        }
        out_ << line.dump() << '\n';
    });
}

std::unique_ptr<InputReplay> InputReplay::Open(const std::filesystem::path& file, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot read the recording " + file.string();
        return nullptr;
    }
    auto replay = std::make_unique<InputReplay>();
    std::string text;
    int lineNo = 0;
    try {
        // A blank line is not valid JSON and fails like any other damage, but the newline that
        // ends the last frame does not produce an extra line here.
        while (std::getline(in, text)) {
            ++lineNo;
            const nlohmann::json line = nlohmann::json::parse(text);
            if (lineNo == 1) {
                if (line.at("recording").get<int>() != kFormat) {
                    throw std::invalid_argument("not a recording of this format");
                }
                replay->header_ = {line.at("seed").get<uint64_t>(), line.at("width").get<int>(),
                                   line.at("height").get<int>()};
            } else {
                replay->frames_.push_back(ParseFrame(line));
            }
        }
    } catch (const std::exception& e) {
        error = file.string() + ", line " + std::to_string(lineNo) + ": " + e.what();
        return nullptr;
    }
    // With no lines the loop never runs and nothing throws, so this case needs its own check. A
    // header without frames is accepted and is finished from the start.
    if (lineNo == 0) {
        error = file.string() + " is empty";
        return nullptr;
    }
    return replay;
}

void InputReplay::Attach(Runtime& runtime) {
    runtime.AddSystem(FramePhase::Input, [this](float) {
        // Past the end nothing is written, so later frames keep the input that other systems
        // supplied.
        if (finished()) {
            return;
        }
        const RecordedFrame& frame = frames_[next_++];
        Screen::SetSize(frame.width, frame.height);
        // The pointer must follow the touches: SetTouches moves the pointer to the first touch,
        // and the recorded position has to win.
        SetTouches(frame.touches);
        SetPointerPosition(frame.pointer);
        // Drops the keys, clicks and notches already reported for this frame; otherwise the calls
        // below would add to them.
        ClearDesktopInput();
        for (const KeyPress& press : frame.keys) {
            PressKey(press.key, press.shift);
        }
        if (frame.rightClicks != 0) {
            ClickRight(frame.rightClicks);
        }
        if (frame.wheelSteps != 0) {
            TurnWheel(frame.wheelSteps);
        }
    });
}

}  // namespace platform::input
