#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/scene/fields.h"

namespace platform::render {

// The colours of a palette image: its first row of pixels, left to right, one per swatch. Mesh
// pieces pick a swatch by number, and the batch colours their vertices with it, so figures in
// different palettes still share one draw.
class Palette {
  public:
    // The palette of a resource path ("Textures/People/Police_2.png"), read once; none when the file
    // is missing or cannot be decoded, which is logged once with its path.
    static const Palette* Load(const std::string& path);

    // The colour of a swatch; none, logged once for this palette, when the image is narrower.
    std::optional<Color> Swatch(int index) const;

  private:
    Palette(std::string file, std::vector<Color> swatches);

    std::string file_;
    std::vector<Color> swatches_;
    mutable bool reportedNarrow_ = false;
};

}  // namespace platform::render
