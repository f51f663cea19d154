/*
 * Checks how EventReporter loads its SDK and what reaches the event log, in both a successful and
 * a failed start. Load() only begins the initialisation; a later frame of the runtime finishes it
 * and calls the completion. Events() reads back the lines in events.jsonl, so the tests judge by
 * what was written to disk.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "monetisation/EventReporter.h"
#include "platform/sdk/app_event_sdk.h"
#include "platform/storage/user_dirs.h"

namespace longshot {
namespace {

class EventReporterTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() / ("longshot-events-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        // The user folder is set before the reporter exists, so everything it logs lands in the
        // folder that Events() reads.
        platform::SetCurrentUserDirs(platform::UserDirs::Under(dir));
        reporter = runtime.scene().CreateObject("EventReporter")->AddComponent<EventReporter>();
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    // Returns one JSON value per line, in the order written. If the file was never created the
    // stream fails at once and the result is empty, which the failure test relies on.
    std::vector<platform::Json> Events() {
        std::vector<platform::Json> events;
        std::ifstream in(dir / "events.jsonl");
        for (std::string line; std::getline(in, line);) {
            events.push_back(platform::Json::parse(line));
        }
        return events;
    }

    std::filesystem::path dir;
    platform::Runtime runtime;
    EventReporter* reporter = nullptr;
};

TEST_F(EventReporterTest, LoadCompletesAfterInitialisationAndEventsAreLogged) {
    int completions = 0;
    // The completion adds to a counter, so a call that comes too early or twice shows as clearly
    // as one that is missing.
    reporter->Load([&] { ++completions; });
    reporter->LogEvent("StageRecord", std::nullopt,
                       {{"StageNo", "1"}, {"Step", "Lobby"}});  // before init: lost
    EXPECT_EQ(completions, 0);
    runtime.Frame(1.0f / 60);
    EXPECT_EQ(completions, 1);
    reporter->LogEvent("StageRecord", std::nullopt, {{"StageNo", "1"}, {"Step", "InGame"}});
    const auto events = Events();
    // Three things happened but only two are logged: the activation and the second event. The
    // first was sent before the SDK was up and isn't queued.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0]["name"], "app_activated");
    EXPECT_EQ(events[1]["sink"], "app-event");
    EXPECT_EQ(events[1]["name"], "StageRecord");
    // An event without a value is still written with the key, holding null.
    EXPECT_TRUE(events[1]["value"].is_null());
    EXPECT_EQ(events[1]["params"]["Step"], "InGame");

    // Loading again with the SDK up reports the activation and completes at once.
    reporter->Load([&] { ++completions; });
    // No frame has run since Load(), so the completion was called from inside it.
    EXPECT_EQ(completions, 2);
    EXPECT_EQ(platform::AppEventSdk::Get().activations(), 2);
}

TEST_F(EventReporterTest, AFailedInitialisationStillCompletesAndDropsEvents) {
    // Has to be set before Load(), which starts the initialisation.
    platform::AppEventSdk::Get().SetFailInitialization(true);
    platform::log::Capture capture;
    int completions = 0;
    reporter->Load([&] { ++completions; });
    runtime.Frame(1.0f / 60);
    // A second frame shows that neither the completion nor the log message is repeated.
    runtime.Frame(1.0f / 60);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(capture.lines().size(), 1u);
    EXPECT_TRUE(capture.Contains("failed to initialise"));
    reporter->LogEvent("StageRecord", std::nullopt, platform::Json::object());
    EXPECT_TRUE(Events().empty());
}

}  // namespace
}  // namespace longshot
