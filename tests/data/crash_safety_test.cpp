#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "data/UserDataManager.h"
#include "platform/frame/runtime.h"
#include "platform/log/log.h"
#include "platform/storage/temp_folder.h"
#include "platform/storage/user_dirs.h"

// A child process saves the player's progress, a growing stage number, in a loop and is killed with
// SIGKILL at a random moment, again and again. After every kill the progress must load cleanly and
// hold either the last stage the child acknowledged or the one it was saving then: never an older
// one, never a damaged record. Several lanes of kills, each on a folder of its own, run side by side.
namespace longshot {
namespace {

using testing_support::TempFolder;

// A way of keeping a stage number in a folder, as seen by the child that writes and the parent that
// reads.
struct StageKeeper {
    virtual ~StageKeeper() = default;
    // Saves `from`, `from`+1, ... forever, reporting each finished save through `acknowledge`.
    [[noreturn]] virtual void SaveForever(const std::filesystem::path& folder, int from,
                                          int acknowledge) const = 0;
    // The stage saved in the folder after a kill, or none when it does not load cleanly.
    virtual std::optional<int> Read(const std::filesystem::path& folder) const = 0;
    // The stage a fresh folder holds.
    virtual int Fresh() const = 0;
};

void Acknowledge(int fd, int number) {
    if (::write(fd, &number, sizeof number) != sizeof number) {
        ::_exit(3);
    }
}

// The game's own save: the encrypted progress record in the preference store, as a run keeps it.
struct ProgressKeeper : StageKeeper {
    [[noreturn]] void SaveForever(const std::filesystem::path& folder, int from,
                                  int acknowledge) const override {
        platform::Runtime runtime;
        platform::SetCurrentUserDirs(platform::UserDirs::Under(folder));
        UserDataManager& progress = *UserDataManager::instance();
        progress.Load([] {});  // restores the record and writes it back, as every start does
        for (int n = from;; ++n) {
            progress.CurrentStageNo(n);
            Acknowledge(acknowledge, n);
        }
    }
    std::optional<int> Read(const std::filesystem::path& folder) const override {
        platform::log::Capture capture;
        platform::Runtime runtime;
        platform::SetCurrentUserDirs(platform::UserDirs::Under(folder));
        UserDataManager& progress = *UserDataManager::instance();
        progress.Load([] {});
        if (!capture.lines().empty()) {
            return std::nullopt;  // a damaged store or an unreadable record
        }
        return progress.CurrentStageNo();
    }
    int Fresh() const override { return 1; }
};

// The control: truncates a plain file and writes the number again, which a kill can interrupt.
struct TruncatingKeeper : StageKeeper {
    [[noreturn]] void SaveForever(const std::filesystem::path& folder, int from,
                                  int acknowledge) const override {
        const int fd = ::open((folder / "stage.txt").c_str(), O_RDWR | O_CREAT, 0644);
        for (int n = from;; ++n) {
            const std::string text = std::to_string(n);
            if (::ftruncate(fd, 0) != 0 ||
                ::pwrite(fd, text.data(), text.size(), 0) != ssize_t(text.size())) {
                ::_exit(2);
            }
            Acknowledge(acknowledge, n);
        }
    }
    std::optional<int> Read(const std::filesystem::path& folder) const override {
        const std::string text = testing_support::ReadFile(folder / "stage.txt");
        return text.empty() ? 0 : std::stoi(text);
    }
    int Fresh() const override { return 0; }
};

struct KillReport {
    int kills = 0;
    int killsWhileSaving = 0;  // kills that came after the child had saved at least once
    int reopens = 0;
    int faults = 0;             // reopens that found a damaged record, or one older than acknowledged
    char firstFault[160] = "";  // a plain array, so that a lane's report crosses a pipe as it is
};

// Kills a saving child `kills` times in `folder`, each time at a random moment.
KillReport KillRepeatedly(const StageKeeper& keeper, const std::filesystem::path& folder, int kills,
                          unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> delayMicroseconds(0, 2000);
    std::bernoulli_distribution duringStartUp(0.25);
    KillReport report;
    int stored = keeper.Fresh();  // the stage the folder held after the previous kill
    for (int k = 0; k < kills; ++k) {
        int acknowledgements[2];
        if (::pipe(acknowledgements) != 0) {
            std::snprintf(report.firstFault, sizeof report.firstFault, "pipe failed");
            ++report.faults;
            break;
        }
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(acknowledgements[0]);
            keeper.SaveForever(folder, stored + 1, acknowledgements[1]);
        }
        ::close(acknowledgements[1]);
        // A quarter of the kills fall anywhere from the start, opening and recovery included; the
        // others come after the first save, at any moment of the next ten or so.
        int acknowledged = stored;
        int number = 0;
        if (!duringStartUp(random) && ::read(acknowledgements[0], &number, sizeof number) == sizeof number) {
            acknowledged = number;
        }
        ::usleep(static_cast<useconds_t>(delayMicroseconds(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ++report.kills;

        while (::read(acknowledgements[0], &number, sizeof number) == sizeof number) {
            acknowledged = number;
        }
        ::close(acknowledgements[0]);
        report.killsWhileSaving += acknowledged > stored ? 1 : 0;

        // The child was saving acknowledged + 1 when it died; that one may or may not be in.
        const std::optional<int> now = keeper.Read(folder);
        ++report.reopens;
        if (!now || *now < acknowledged || *now > acknowledged + 1 || !WIFSIGNALED(status)) {
            if (report.faults++ == 0) {
                std::snprintf(report.firstFault, sizeof report.firstFault,
                              "kill %d: acknowledged %d, found %s", k, acknowledged,
                              now ? std::to_string(*now).c_str() : "a damaged record");
            }
        }
        stored = now.value_or(acknowledged);
    }
    return report;
}

// Runs `kills` kills split over `lanes` processes, each in a folder of its own, and adds up their
// reports.
KillReport KillInLanes(const StageKeeper& keeper, const std::filesystem::path& root, int kills, int lanes) {
    struct Lane {
        pid_t pid;
        int report;
    };
    std::vector<Lane> running;
    for (int lane = 0; lane < lanes; ++lane) {
        const std::filesystem::path folder = root / ("lane" + std::to_string(lane));
        std::filesystem::create_directories(folder);
        int reports[2];
        if (::pipe(reports) != 0) {
            ADD_FAILURE() << "pipe failed";
            break;
        }
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::close(reports[0]);
            const int share = kills / lanes + (lane < kills % lanes ? 1 : 0);
            const KillReport report = KillRepeatedly(keeper, folder, share, 20240501u + unsigned(lane));
            const bool sent = ::write(reports[1], &report, sizeof report) == sizeof report;
            ::_exit(sent ? 0 : 1);
        }
        ::close(reports[1]);
        running.push_back({pid, reports[0]});
    }
    KillReport total;
    for (const Lane& lane : running) {
        KillReport report;
        const bool read = ::read(lane.report, &report, sizeof report) == sizeof report;
        ::close(lane.report);
        int status = 0;
        ::waitpid(lane.pid, &status, 0);
        if (!read) {
            ADD_FAILURE() << "a lane of kills gave no report";
            continue;
        }
        total.kills += report.kills;
        total.killsWhileSaving += report.killsWhileSaving;
        total.reopens += report.reopens;
        if (total.faults == 0 && report.faults > 0) {
            std::snprintf(total.firstFault, sizeof total.firstFault, "%s", report.firstFault);
        }
        total.faults += report.faults;
    }
    return total;
}

constexpr int kKills = 1000;
constexpr int kLanes = 4;

void Print(const char* keeper, const KillReport& report, std::chrono::steady_clock::time_point start) {
    std::printf("%s: %d kills (%d while saving), %d reopens, %d whole records, %d faults, %.1f s\n", keeper,
                report.kills, report.killsWhileSaving, report.reopens, report.reopens - report.faults,
                report.faults,
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
}

TEST(CrashSafety, AKilledSaveNeverLeavesTheProgressDamagedOrOlderThanAcknowledged) {
    TempFolder folder;
    const auto start = std::chrono::steady_clock::now();
    const KillReport report = KillInLanes(ProgressKeeper(), folder.path(), kKills, kLanes);
    Print("progress", report, start);
    EXPECT_EQ(report.kills, kKills);
    EXPECT_EQ(report.reopens, kKills);
    EXPECT_EQ(report.faults, 0) << report.firstFault;
    // Most kills must come while the child is saving, or the test would prove little.
    EXPECT_GT(report.killsWhileSaving, report.kills / 2);
}

TEST(CrashSafety, TheSameKillsCatchAWriterThatTruncatesAndRewrites) {
    TempFolder folder;
    const auto start = std::chrono::steady_clock::now();
    const KillReport report = KillInLanes(TruncatingKeeper(), folder.path(), kKills, kLanes);
    Print("control", report, start);
    EXPECT_EQ(report.kills, kKills);
    EXPECT_GT(report.faults, 0) << "the control writer survived " << report.kills << " kills";
}

}  // namespace
}  // namespace longshot
