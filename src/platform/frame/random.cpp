#include "platform/frame/random.h"

#include <random>

namespace platform::Random {
namespace {
std::mt19937_64& Generator() {
    static std::mt19937_64 generator(0x5eedULL);
    return generator;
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
