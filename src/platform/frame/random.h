#pragma once

#include <cstdint>

// The game's one random generator. Seeded runs replay exactly.
namespace platform::Random {

void Seed(uint64_t seed);
// A uniform float in [min, max]: both ends can come up.
float Range(float min, float max);
// A uniform int in [min, max): the upper bound is excluded. Returns min when max <= min.
int Range(int min, int max);

}  // namespace platform::Random
