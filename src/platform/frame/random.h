#pragma once

#include <cstdint>

// The running game's random generator. The run's: each run starts from the same fixed seed until
// its boot seeds it, so seeded runs replay exactly whatever ran before them in the process.
namespace platform::Random {

void Seed(uint64_t seed);
// A uniform float in [min, max]: both ends can come up.
float Range(float min, float max);
// A uniform int in [min, max): the upper bound is excluded. Returns min when max <= min.
int Range(int min, int max);

}  // namespace platform::Random
