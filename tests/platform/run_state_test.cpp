/*
 * Checks how long state lives: a RunLocal object as long as its Runtime, a ProcessWide one across
 * runtimes, and settings such as the screen size until the next Runtime starts from the defaults.
 * The tests end one Runtime by closing its scope before making the next, then look at what is
 * left.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/frame/process_wide.h"
#include "platform/frame/run_local.h"
#include "platform/input/touch_input.h"
#include "platform/render/draw2d.h"
#include "platform/render/screen.h"
#include "platform/scene/template.h"
#include "platform/storage/user_dirs.h"

namespace platform {
namespace {

// Filled by the destructors below. It lies outside the objects so that it can be read once they
// are gone.
std::vector<std::string> ended;

struct Tally : RunLocal<Tally> {
    int count = 0;
    ~Tally() { ended.push_back("tally"); }
};

// Made from its runtime, after the tally, so it ends first.
struct Clock : RunLocal<Clock> {
    explicit Clock(Runtime& runtime) : owner(&runtime) {}
    ~Clock() { ended.push_back("clock"); }
    Runtime* owner;
};

struct Shared : ProcessWide<Shared> {
    int count = 0;
};

TEST(RunLocal, IsMadeOnFirstUseOncePerRunAndEndsWithItsRuntimeNewestFirst) {
    ended.clear();
    {
        Runtime run;
        // Find only looks and gives null before the first use; Get is what makes the object.
        EXPECT_EQ(Tally::Find(run), nullptr);
        Tally& tally = Tally::Get();
        EXPECT_EQ(&Tally::Get(), &tally);
        EXPECT_EQ(Tally::Find(run), &tally);
        tally.count = 3;
        EXPECT_EQ(Clock::Get().owner, &run);
        EXPECT_TRUE(ended.empty());
    }
    // The tally was made first and the clock second, so they end in the reverse order.
    EXPECT_EQ(ended, (std::vector<std::string>{"clock", "tally"}));

    Runtime next;
    EXPECT_EQ(Tally::Find(next), nullptr);
    // A new object, not the old one with its count of 3.
    EXPECT_EQ(Tally::Get().count, 0);
}

TEST(ProcessWide, IsSharedByEveryRun) {
    {
        Runtime run;
        Shared::Get().count = 5;
    }
    Runtime next;
    EXPECT_EQ(Shared::Get().count, 5);
}

// What one run leaves behind, the next never sees.
TEST(RunState, EveryRunStartsAfreshWhateverTheLastOneLeft) {
    struct Piece {
        const char* name;
        // Takes no runtime: the change reaches the current run through the same free functions the
        // program calls.
        std::function<void()> change;
        std::function<bool()> fresh;
    };
    const Piece pieces[] = {
        {"screen size", [] { Screen::SetSize(320, 200); },
         [] { return Screen::width() == 1280 && Screen::height() == 720; }},
        {"touches",
         [] {
             input::SetTouches({{1, {5, 6}}});
         },
         [] { return input::touchCount() == 0 && input::pointerPosition() == Vec2(0); }},
        {"interface draw list", [] { render::InterfaceDrawList().quads.emplace_back(); },
         [] { return render::InterfaceDrawList().quads.empty(); }},
        {"user folders", [] { SetCurrentUserDirs(UserDirs::Under("/elsewhere")); },
         [] { return CurrentUserDirs().data == UserDirs::FromEnvironment().data; }},
        {"resource folder", [] { resources::SetRoot("/elsewhere"); },
         [] { return resources::Root().empty(); }},
    };
    for (const Piece& piece : pieces) {
        SCOPED_TRACE(piece.name);
        {
            Runtime run;
            piece.change();
            // Proves that the change is visible to the check. Without this, a change that did
            // nothing would let the piece pass.
            ASSERT_FALSE(piece.fresh());
        }
        Runtime next;
        EXPECT_TRUE(piece.fresh());
    }
}

}  // namespace
}  // namespace platform
