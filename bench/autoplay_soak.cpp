// The marksman clears stage after stage headless in one run (stage numbers wrap over the table),
// drawing offscreen every 60 frames, and the run's resources are counted on each stage's result:
// memory, open files, GL objects, scene objects and components, bullets and strike effects. Prints
// a line for every stage on the table's tenth row (10, 20, ...: the same stage played again), then
// the figures at stages 10, 100 and the last of that row beside each other; after the first round
// of ten stages every figure should stay where it was. A stage the marksman fails is played again,
// so the run may end short of its last stage number.
// Usage: autoplay_soak [stages] [frames between draws] (default 500 stages, a draw every 60 frames).
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "e2e/soak.h"

namespace {

using longshot::testing_support::CensusFigures;
using longshot::testing_support::SoakSample;

void PrintHeader() {
    std::printf("%6s %6s", "played", "stage");
    for (const auto& figure : CensusFigures()) {
        std::printf(" %12s", figure.name);
    }
    std::printf("\n");
}

void PrintSample(const SoakSample& sample) {
    std::printf("%6d %6d", sample.played, sample.stage);
    for (const auto& figure : CensusFigures()) {
        std::printf(" %12lld", static_cast<long long>(sample.census.*figure.value));
    }
    std::printf("%s\n", sample.cleared ? "" : "  (failed)");
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    longshot::testing_support::SoakOptions options;
    options.stages = argc > 1 ? std::atoi(argv[1]) : 500;
    if (argc > 2) {
        options.drawEveryFrames = std::atoi(argv[2]);
    }
    std::vector<SoakSample> samples;
    int failed = 0;
    PrintHeader();
    std::string error;
    const bool ok = longshot::testing_support::RunSoak(
        options,
        [&](const SoakSample& sample) {
            samples.push_back(sample);
            failed += sample.cleared ? 0 : 1;
            if (sample.played == 1 || sample.stage % 10 == 0 || !sample.cleared) {
                PrintSample(sample);
            }
        },
        error);
    if (!ok) {
        std::fprintf(stderr, "autoplay_soak: %s\n", error.c_str());
    }
    std::printf("\n%d stages played, %d failed\n\n", static_cast<int>(samples.size()), failed);
    const SoakSample* ten = longshot::testing_support::LastOfTenthRow(samples, 10);
    const SoakSample* hundred = longshot::testing_support::LastOfTenthRow(samples, 100);
    const SoakSample* last = longshot::testing_support::LastOfTenthRow(samples, options.stages);
    if (ten == nullptr) {
        return 1;
    }
    std::printf("%-14s %12s %12s %12s %12s\n", "figure", "stage 10",
                ("stage " + std::to_string(hundred->stage)).c_str(),
                ("stage " + std::to_string(last->stage)).c_str(), "last - 10");
    for (const auto& figure : CensusFigures()) {
        std::printf("%-14s %12lld %12lld %12lld %+12lld\n", figure.name,
                    static_cast<long long>(ten->census.*figure.value),
                    static_cast<long long>(hundred->census.*figure.value),
                    static_cast<long long>(last->census.*figure.value),
                    static_cast<long long>(last->census.*figure.value - ten->census.*figure.value));
    }
    return ok ? 0 : 1;
}
