#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "platform/frame/process_wide.h"
#include "platform/render/draw2d.h"
#include "platform/ui/rect_transform.h"

namespace platform::ui {

// A glyph as it sits in the atlas: its part of the atlas image and where its bitmap lies relative
// to the pen on the baseline (pixels, y up). Blank glyphs (spaces) have no area.
struct AtlasGlyph {
    Rect uv;         // in atlas uv, from the top-left corner
    Vec2 offset{0};  // the bitmap's top-left corner from the pen
    Vec2 size{0};    // pixels
    bool blank = true;
};

// The interface's glyph cache: one white image whose alpha is each glyph's coverage, filled on
// demand. When it is full it grows once, then starts afresh; either way its generation changes, and
// quads made from earlier look-ups must be made again. The process's, like the fonts it draws.
class GlyphAtlas : public ProcessWide<GlyphAtlas> {
  public:
    const AtlasGlyph& Find(int face, uint32_t glyph, int pixelSize);
    const std::shared_ptr<render::Image2D>& image() const { return image_; }
    uint64_t generation() const { return generation_; }
    // Gives the image a new version if glyphs were added since the last call.
    void Publish();

  private:
    friend class ProcessWide<GlyphAtlas>;
    GlyphAtlas();
    bool Place(int width, int height, int& x, int& y);
    void Restart(int size);

    static constexpr int kStartSize = 1024;
    static constexpr int kMaxSize = 2048;
    std::shared_ptr<render::Image2D> image_;
    std::unordered_map<uint64_t, AtlasGlyph> glyphs_;
    int shelfX_ = 0;
    int shelfY_ = 0;
    int shelfHeight_ = 0;
    uint64_t generation_ = 0;
    bool dirty_ = false;
};

}  // namespace platform::ui
