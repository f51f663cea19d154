#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/scene/scene.h"

namespace longshot::testing_support {

// What a run holds at one moment: the process's memory, open files and GL objects, and the scene's
// objects and components, bullets and strike effects (the pools' idle ones and all there are; the
// objects and components of the effects are not counted among the others').
struct ResourceCensus {
    int64_t residentKiB = 0;  // the process's resident memory
    // What the allocator's main arena (the game's thread) and its mapped blocks have handed out and
    // not had back; the GL driver's rasteriser threads allocate elsewhere.
    int64_t heapKiB = 0;
    int64_t openFiles = 0;
    int64_t glObjects = 0;
    int64_t sceneObjects = 0;
    int64_t components = 0;
    int64_t bullets = 0;
    int64_t idleBullets = 0;
    int64_t effects = 0;
    int64_t idleEffects = 0;
};

ResourceCensus TakeCensus(const platform::Scene& scene);

// One figure of the census by name, for reports and comparisons; `CensusFigures()` lists them in order.
struct CensusFigure {
    const char* name;
    int64_t ResourceCensus::*value;
};
const std::vector<CensusFigure>& CensusFigures();

struct SoakOptions {
    int stages = 30;
    uint64_t seed = 1;
    // Frames between two offscreen draws, so the renderer's GL objects are made and counted; 0: none.
    int drawEveryFrames = 60;
};

// The census taken on the result screen of each stage played.
struct SoakSample {
    int played = 0;  // stages played so far, this one included
    int stage = 0;   // its stage number
    bool cleared = false;
    ResourceCensus census;
};

// The last sample of a cleared stage on the table's tenth row (stage 10, 20, ...) up to stage
// `upTo`, or none. Stages of one row are the same stage played again: their figures compare.
const SoakSample* LastOfTenthRow(const std::vector<SoakSample>& samples, int upTo);

// Boots the game headless from a fresh save in one run and lets the marksman clear stage after
// stage (numbers past the table wrap onto it) until it has played `stages`, drawing offscreen now
// and then; calls `each` with the census of every stage's result. False with `error` set when the
// game or the offscreen renderer does not start, or a stage takes far longer than its clock allows.
bool RunSoak(const SoakOptions& options, const std::function<void(const SoakSample&)>& each,
             std::string& error);

}  // namespace longshot::testing_support
