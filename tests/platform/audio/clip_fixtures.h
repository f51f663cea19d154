#pragma once

#include <memory>
#include <vector>

#include "platform/audio/audio_clip.h"

namespace testing_support {

// A clip holding `value` for `length` samples: its level in a mix reads straight back.
inline std::shared_ptr<const platform::audio::AudioClip> SteadyClip(float value, size_t length) {
    auto clip = std::make_shared<platform::audio::AudioClip>();
    clip->samples.assign(length, value);
    return clip;
}

}  // namespace testing_support
