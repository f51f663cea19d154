#include "platform/frame/random.h"

#include <random>

#include "platform/frame/run_local.h"

namespace platform::Random {
namespace {
struct RunGenerator : RunLocal<RunGenerator> {
    std::mt19937_64 engine{0x5eedULL};
};

std::mt19937_64& Generator() {
    return RunGenerator::Get().engine;
}
}  // namespace

void Seed(uint64_t seed) {
    Generator().seed(seed);
}

float Range(float min, float max) {
    // 2^24 + 1 equally likely steps from 0 to 1 inclusive: every float step a 24-bit mantissa can hold.
    constexpr uint64_t kSteps = 1u << 24;
    const uint64_t step = std::uniform_int_distribution<uint64_t>(0, kSteps)(Generator());
    const float unit = static_cast<float>(step) / static_cast<float>(kSteps);
    return min + (max - min) * unit;
}

int Range(int min, int max) {
    if (max <= min) {
        return min;
    }
    return std::uniform_int_distribution<int>(min, max - 1)(Generator());
}

}  // namespace platform::Random
