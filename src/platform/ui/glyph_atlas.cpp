/*
 * Packs glyph bitmaps into one square image and hands out where each lies. A look-up that misses
 * rasterises the glyph, finds room on the current shelf (a row of glyphs side by side), copies the
 * coverage into the alpha channel and marks the image dirty; Publish then passes the change on.
 * When no room is left the image is replaced, and earlier entries are either rescaled or dropped,
 * so callers must compare generations before reusing quads.
 */
#include "platform/ui/glyph_atlas.h"

#include "platform/ui/font_library.h"
#include "platform/ui/sprite.h"

namespace platform::ui {
namespace {
constexpr int kPadding = 1;  // keeps neighbours out of a glyph's filtered edge
}  // namespace

GlyphAtlas::GlyphAtlas() {
    Restart(kStartSize);
}

void GlyphAtlas::Restart(int size) {
    image_ = NewImage(size, size);
    // Colour stays white from here on; Find writes only alpha.
    for (size_t i = 0; i < image_->rgba.size(); i += 4) {
        image_->rgba[i] = image_->rgba[i + 1] = image_->rgba[i + 2] = 255;
    }
    glyphs_.clear();
    shelfX_ = shelfY_ = shelfHeight_ = 0;
    ++generation_;
}

// Leaves x and y alone when it fails. At size 1024 with shelfX_ at 1000, a width of 30 needs 1031,
// so a new shelf starts below the tallest glyph of the last.
bool GlyphAtlas::Place(int width, int height, int& x, int& y) {
    const int size = image_->width;
    if (width + kPadding > size || height + kPadding > size) {
        return false;
    }
    if (shelfX_ + width + kPadding > size) {
        shelfY_ += shelfHeight_;
        shelfX_ = 0;
        shelfHeight_ = 0;
    }
    if (shelfY_ + height + kPadding > size) {
        return false;
    }
    x = shelfX_;
    y = shelfY_;
    shelfX_ += width + kPadding;
    shelfHeight_ = std::max(shelfHeight_, height + kPadding);
    return true;
}

const AtlasGlyph& GlyphAtlas::Find(int face, uint32_t glyph, int pixelSize) {
    // Face, size and glyph share one key: face 2, size 32, glyph 5 make 0x0002002000000005.
    const uint64_t key = (static_cast<uint64_t>(face & 0xffff) << 48) |
                         (static_cast<uint64_t>(pixelSize & 0xffff) << 32) | glyph;
    if (auto it = glyphs_.find(key); it != glyphs_.end()) {
        return it->second;
    }
    const GlyphBitmap bitmap = FontLibrary::Get().Rasterise(face, glyph, pixelSize);
    AtlasGlyph entry;
    if (bitmap.width > 0 && bitmap.height > 0) {
        int x = 0;
        int y = 0;
        if (!Place(bitmap.width, bitmap.height, x, y)) {
            // Grow once; past the largest size start again with only what is asked for from now on.
            const std::shared_ptr<render::Image2D> old = image_;
            // Copied because Restart clears the map.
            const auto kept = glyphs_;
            Restart(old->width < kMaxSize ? old->width * 2 : old->width);
            if (old->width < kMaxSize) {
                for (int row = 0; row < old->height; ++row) {
                    std::copy_n(old->rgba.begin() + static_cast<ptrdiff_t>(row) * old->width * 4,
                                old->width * 4,
                                image_->rgba.begin() + static_cast<ptrdiff_t>(row) * image_->width * 4);
                }
                // New shelves begin below the copied square, so nothing overwrites it.
                shelfY_ = old->height;
                const float shrink = static_cast<float>(old->width) / static_cast<float>(image_->width);
                // Pixels keep their place but the image doubles, so uv halves: texel 512 was at
                // 0.5 of 1024 and is at 0.25 of 2048.
                for (auto [k, g] : kept) {
                    g.uv.min *= shrink;
                    g.uv.max *= shrink;
                    glyphs_.emplace(k, g);
                }
            }
            if (!Place(bitmap.width, bitmap.height, x, y)) {
                return glyphs_[key];  // larger than the whole atlas: drawn blank
            }
        }
        for (int row = 0; row < bitmap.height; ++row) {
            for (int col = 0; col < bitmap.width; ++col) {
                const size_t at = (static_cast<size_t>(y + row) * static_cast<size_t>(image_->width) +
                                   static_cast<size_t>(x + col)) *
                                      4 +
                                  3;
                image_->rgba[at] = bitmap.coverage[static_cast<size_t>(row * bitmap.width + col)];
            }
        }
        const Vec2 atlasSize(static_cast<float>(image_->width), static_cast<float>(image_->height));
        entry.uv = {
            Vec2(static_cast<float>(x), static_cast<float>(y)) / atlasSize,
            Vec2(static_cast<float>(x + bitmap.width), static_cast<float>(y + bitmap.height)) / atlasSize};
        entry.offset = {static_cast<float>(bitmap.left), static_cast<float>(bitmap.top)};
        entry.size = {static_cast<float>(bitmap.width), static_cast<float>(bitmap.height)};
        entry.blank = false;
        dirty_ = true;
    }
    // Blank glyphs are stored too, so a space is not rasterised at each look-up. The reference
    // lasts until the next Restart.
    return glyphs_[key] = entry;
}

void GlyphAtlas::Publish() {
    if (dirty_) {
        MarkChanged(*image_);
        dirty_ = false;
    }
}

}  // namespace platform::ui
