// A long headless run of every stage with its people: where they stand, whether anybody gets stuck,
// and the share of time spent at each activity. Each stage idles in its lobby for a while, then plays
// its mission until the clock runs out (nobody shoots), so that its shop and queue do their work.
// Usage: people_soak [lobby minutes per stage] [seeds] (default 10 minutes, seeds 1 to 3).
#include <cstdio>
#include <cstdlib>
#include <map>

#include "core/GameManager.h"
#include "data/DataManager.h"
#include "e2e/harness.h"
#include "e2e/street_watch.h"
#include "platform/net/reachability.h"

namespace {

using longshot::GameManager;
using longshot::NPCState;
using longshot::testing_support::Harness;
using longshot::testing_support::StreetWatch;

const char* StateName(NPCState state) {
    switch (state) {
        case NPCState::Idle:
            return "Idle";
        case NPCState::Walk:
            return "Walk";
        case NPCState::Smoking:
            return "Smoking";
        case NPCState::SexyDance:
            return "SexyDance";
        case NPCState::LeaningAgaintWall:
            return "LeaningAgaintWall";
        case NPCState::CrossedArms:
            return "CrossedArms";
        case NPCState::SittingOnGround:
            return "SittingOnGround";
        case NPCState::Run:
            return "Run";
        case NPCState::Die:
            return "Die";
        default:
            return "Dance_Static";
    }
}

bool InLobbyOf(int stageNo) {
    GameManager* gm = GameManager::instance();
    return gm->CurrentStage() != nullptr && gm->currentGameStep == longshot::GameStep::Lobby &&
           gm->CurrentStageNo() == stageNo;
}

}  // namespace

int main(int argc, char** argv) {
    const double minutes = argc > 1 ? std::atof(argv[1]) : 10;
    const int seeds = argc > 2 ? std::atoi(argv[2]) : 3;
    platform::net::OverrideReachable(true);
    std::map<std::string, double> shares;
    double total = 0;
    int problems = 0;
    for (int seed = 1; seed <= seeds; ++seed) {
        Harness::Options options;
        options.seed = static_cast<uint64_t>(seed);
        Harness game(options);
        if (!game.booted()) {
            return 2;
        }
        // The table is read during start-up: the number of stages is known once the first is in.
        for (int stageNo = 1; stageNo == 1 || stageNo <= longshot::DataManager::instance()->MaxStageCount();
             ++stageNo) {
            if (!game.StepUntil([&] { return InLobbyOf(stageNo); }, 60 * 30)) {
                std::printf("seed %d: stage %d never reached its lobby\n", seed, stageNo);
                return 1;
            }
            GameManager* gm = GameManager::instance();
            StreetWatch watch(*gm->CurrentStage());
            const auto watchUntil = [&](const auto& done) {
                while (!done()) {
                    game.StepFrames(1);
                    watch.Sample(game.runtime().time().deltaTime, game.runtime().time().time);
                }
            };
            const double end = game.runtime().time().time + minutes * 60;
            watchUntil([&] { return game.runtime().time().time >= end; });
            const int itemsBefore = watch.ItemsCarried();
            gm->InGame();
            watchUntil([&] { return gm->currentGameStep == longshot::GameStep::Result; });
            std::printf(
                "seed %d, stage %d: %d went into the shop, %d came out, %d items handed out in play\n", seed,
                stageNo, watch.wentInside(), watch.cameOut(), watch.ItemsCarried() - itemsBefore);
            for (const StreetWatch::Problem& p : watch.problems()) {
                std::printf("seed %d, stage %d, %.0f s: %s %s\n", seed, stageNo, p.time, p.person.c_str(),
                            p.what.c_str());
            }
            problems += static_cast<int>(watch.problems().size());
            for (const auto& [state, seconds] : watch.timeIn()) {
                shares[StateName(state)] += seconds;
                total += seconds;
            }
            GameManager::instance()->NextStage();
        }
    }
    std::printf("%d problems; share of person-time by activity:\n", problems);
    for (const auto& [name, seconds] : shares) {
        std::printf("  %-18s %5.1f %%\n", name.c_str(), 100 * seconds / total);
    }
    return problems == 0 ? 0 : 1;
}
