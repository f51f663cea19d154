/*
 * Lets tests check the order in which component hooks run: each Recorder appends its label and the
 * hook's name to one list shared by all of them.
 */
#pragma once

#include <string>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/scene_object.h"

namespace testing_support {

// A shared record of hook calls, in the order they happened.
inline std::vector<std::string>& Calls() {
    // The list lives until the program ends and nothing here empties it, so entries from earlier
    // tests stay until a test clears them.
    static std::vector<std::string> calls;
    return calls;
}

// Records every hook under "<label>.<hook>".
class Recorder : public platform::Component {
  public:
    std::string label = "r";

  protected:
    void OnCreated() override { Calls().push_back(label + ".created"); }
    void OnStarted() override { Calls().push_back(label + ".started"); }
    void OnFrame() override { Calls().push_back(label + ".frame"); }
    void OnLateFrame() override { Calls().push_back(label + ".late"); }
    void OnPauseChanged(bool paused) override {
        Calls().push_back(label + (paused ? ".paused" : ".resumed"));
    }
    void OnAppQuit() override { Calls().push_back(label + ".quit"); }
    void OnDestroyed() override { Calls().push_back(label + ".destroyed"); }
};

inline Recorder* AddRecorder(platform::SceneObject& object, std::string label) {
    auto recorder = std::make_unique<Recorder>();
    // Set before attaching, so that hooks run by Attach already record under this label.
    recorder->label = std::move(label);
    return static_cast<Recorder*>(object.Attach(std::move(recorder)));
}

}  // namespace testing_support
