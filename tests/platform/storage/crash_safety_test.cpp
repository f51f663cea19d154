#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <optional>
#include <random>
#include <string>

#include "platform/log/log.h"
#include "platform/storage/preference_store.h"
#include "platform/storage/temp_folder.h"

// A child process saves a growing stage number in a loop and is killed with SIGKILL at a random
// moment, again and again. After every kill the store must open cleanly and hold either the last
// number the child acknowledged or the one it was saving then: never an older one.
namespace platform::storage {
namespace {

using testing_support::TempFolder;

// A way of keeping one number in a file, as seen by the child that writes and the parent that reads.
struct NumberKeeper {
    virtual ~NumberKeeper() = default;
    // Writes `from`, `from`+1, ... forever, reporting each finished write through `acknowledge`.
    [[noreturn]] virtual void SaveForever(const std::filesystem::path& file, int from,
                                          int acknowledge) const = 0;
    // The number in the file after a kill (0: none yet), or none when the file does not open cleanly.
    virtual std::optional<int> Read(const std::filesystem::path& file) const = 0;
};

void Acknowledge(int fd, int number) {
    if (::write(fd, &number, sizeof number) != sizeof number) {
        ::_exit(3);
    }
}

struct PreferenceStoreKeeper : NumberKeeper {
    [[noreturn]] void SaveForever(const std::filesystem::path& file, int from,
                                  int acknowledge) const override {
        std::unique_ptr<PreferenceStore> store = PreferenceStore::Open(file);
        for (int n = from;; ++n) {
            if (!store->SetInt("stage", n)) {
                ::_exit(2);
            }
            Acknowledge(acknowledge, n);
        }
    }
    std::optional<int> Read(const std::filesystem::path& file) const override {
        log::Capture capture;
        const int stage = PreferenceStore::Open(file)->GetInt("stage", 0);
        if (!capture.lines().empty()) {
            return std::nullopt;
        }
        return stage;
    }
};

// The control: truncates a plain file and writes the number again, which a kill can interrupt.
struct TruncatingKeeper : NumberKeeper {
    [[noreturn]] void SaveForever(const std::filesystem::path& file, int from,
                                  int acknowledge) const override {
        const int fd = ::open(file.c_str(), O_RDWR | O_CREAT, 0644);
        for (int n = from;; ++n) {
            const std::string text = std::to_string(n);
            if (::ftruncate(fd, 0) != 0 ||
                ::pwrite(fd, text.data(), text.size(), 0) != ssize_t(text.size())) {
                ::_exit(2);
            }
            Acknowledge(acknowledge, n);
        }
    }
    std::optional<int> Read(const std::filesystem::path& file) const override {
        const std::string text = testing_support::ReadFile(file);
        return text.empty() ? 0 : std::stoi(text);
    }
};

struct KillReport {
    int kills = 0;
    int killsWhileSaving = 0;  // kills that came after the child had saved at least once
    int faults = 0;
    std::string firstFault;
};

KillReport KillRepeatedly(const NumberKeeper& keeper, const std::filesystem::path& file, int kills,
                          bool stopAtFirstFault) {
    std::mt19937 random(20240501);
    std::uniform_int_distribution<int> delayMicroseconds(0, 2000);
    std::bernoulli_distribution duringStartUp(0.25);
    KillReport report;
    int stored = 0;  // the number the file held after the previous kill
    for (int k = 0; k < kills; ++k) {
        int acknowledgements[2];
        if (::pipe(acknowledgements) != 0) {
            ADD_FAILURE() << "pipe failed";
            break;
        }
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(acknowledgements[0]);
            keeper.SaveForever(file, stored + 1, acknowledgements[1]);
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
        const std::optional<int> now = keeper.Read(file);
        if (!now || *now < acknowledged || *now > acknowledged + 1 || !WIFSIGNALED(status)) {
            if (report.faults++ == 0) {
                report.firstFault = "kill " + std::to_string(k) + ": acknowledged " +
                                    std::to_string(acknowledged) + ", found " +
                                    (now ? std::to_string(*now) : std::string("a damaged store"));
            }
            if (stopAtFirstFault) {
                break;
            }
        }
        stored = now.value_or(acknowledged);
    }
    return report;
}

TEST(CrashSafety, AKilledWriterNeverLeavesTheStoreDamagedOrOlderThanAcknowledged) {
    TempFolder folder;
    const KillReport report = KillRepeatedly(PreferenceStoreKeeper(), folder / "prefs.sqlite3", 220, false);
    EXPECT_EQ(report.kills, 220);
    EXPECT_EQ(report.faults, 0) << report.firstFault;
    // Most kills must come while the child is saving, or the test would prove little.
    EXPECT_GT(report.killsWhileSaving, report.kills / 2);
}

TEST(CrashSafety, TheSameTestCatchesAWriterThatTruncatesAndRewrites) {
    TempFolder folder;
    const KillReport report = KillRepeatedly(TruncatingKeeper(), folder / "number.txt", 220, true);
    EXPECT_EQ(report.faults, 1) << "the control writer survived " << report.kills << " kills";
}

}  // namespace
}  // namespace platform::storage
