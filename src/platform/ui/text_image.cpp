/*
 * Draws shaped text into images on the CPU, stacks images and saves them as PNG. RenderTextImage
 * sizes a picture to the text plus its margin and writes each glyph's coverage into the alpha
 * channel under one flat colour. StackImages lays images from top to bottom over an opaque
 * background, blending by that alpha. Pixel rows count downwards here, while the shaper's pen
 * offsets count upwards.
 */
#include "platform/ui/text_image.h"

#include <stb_image_write.h>

#include <algorithm>
#include <cmath>

#include "platform/ui/font_library.h"
#include "platform/ui/sprite.h"

namespace platform::ui {

std::shared_ptr<render::Image2D> RenderTextImage(std::string_view text, const TextStyle& style, Color color,
                                                 int margin) {
    const std::shared_ptr<const ShapedText> shaped = ShapeText(text, style);
    // Rounded up so that a partial pixel still fits: a width of 100.2 with a margin of 4 gives
    // 109.
    const int width = static_cast<int>(std::ceil(shaped->width())) + 2 * margin;
    const int height = static_cast<int>(std::ceil(shaped->height())) + 2 * margin;
    std::shared_ptr<render::Image2D> image = NewImage(std::max(width, 1), std::max(height, 1));
    // Clamped before the cast, since a value above 255 would not fit a byte; 0.5 becomes 128.
    const uint8_t rgb[3] = {static_cast<uint8_t>(std::lround(std::clamp(color.r, 0.0f, 1.0f) * 255)),
                            static_cast<uint8_t>(std::lround(std::clamp(color.g, 0.0f, 1.0f) * 255)),
                            static_cast<uint8_t>(std::lround(std::clamp(color.b, 0.0f, 1.0f) * 255))};
    for (size_t l = 0; l < shaped->lines.size(); ++l) {
        // Measured down from the image's top: margin 4, ascent 20 and line height 30 put the
        // second line's baseline at 54.
        const float baseline =
            static_cast<float>(margin) + shaped->ascent + shaped->lineHeight * static_cast<float>(l);
        for (const ShapedGlyph& g : shaped->lines[l].glyphs) {
            const GlyphBitmap bitmap = FontLibrary::Get().Rasterise(g.face, g.glyph, style.pixelSize);
            const int x0 = margin + static_cast<int>(std::lround(g.pen.x)) + bitmap.left;
            // The pen's y and the bitmap's top both point up, so they are subtracted: baseline 54,
            // pen 0 and top 18 start at row 36.
            const int y0 = static_cast<int>(std::lround(baseline - g.pen.y)) - bitmap.top;
            for (int row = 0; row < bitmap.height; ++row) {
                for (int col = 0; col < bitmap.width; ++col) {
                    const int x = x0 + col;
                    const int y = y0 + row;
                    // A glyph's bitmap can reach past the measured text, above all with a small
                    // margin; those pixels are dropped, as writing them would land in another row
                    // or outside the buffer.
                    if (x < 0 || y < 0 || x >= image->width || y >= image->height) {
                        continue;
                    }
                    uint8_t* pixel =
                        &image->rgba[(static_cast<size_t>(y) * static_cast<size_t>(image->width) +
                                      static_cast<size_t>(x)) *
                                     4];
                    const uint8_t coverage = bitmap.coverage[static_cast<size_t>(row * bitmap.width + col)];
                    // The colour is stored without multiplying it by alpha, as the blend in
                    // StackImages expects.
                    std::copy(rgb, rgb + 3, pixel);
                    // Bitmaps of neighbouring glyphs can overlap, and the larger alpha wins, so an
                    // empty edge does not erase ink already drawn. Coverage 200 at colour alpha
                    // 0.5 gives 100.
                    pixel[3] = std::max(pixel[3], static_cast<uint8_t>(std::lround(coverage * color.a)));
                }
            }
        }
    }
    return image;
}

std::shared_ptr<render::Image2D> StackImages(const std::vector<std::shared_ptr<render::Image2D>>& images,
                                             Color background) {
    // With no images the result is a single background pixel, because the height is raised to 1
    // below.
    int width = 1;
    int height = 0;
    for (const auto& image : images) {
        width = std::max(width, image->width);
        height += image->height;
    }
    std::shared_ptr<render::Image2D> out = NewImage(width, std::max(height, 1));
    const float bg[3] = {background.r, background.g, background.b};
    int top = 0;
    for (int y = 0; y < out->height; ++y) {
        for (int x = 0; x < out->width; ++x) {
            uint8_t* pixel =
                &out->rgba[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) *
                           4];
            for (int c = 0; c < 3; ++c) {
                pixel[c] = static_cast<uint8_t>(std::lround(bg[c] * 255));
            }
            pixel[3] = 255;
        }
    }
    // Images sit at the left edge, and the background stays visible to the right of narrower ones.
    for (const auto& image : images) {
        for (int y = 0; y < image->height; ++y) {
            for (int x = 0; x < image->width; ++x) {
                const uint8_t* src =
                    &image->rgba[(static_cast<size_t>(y) * static_cast<size_t>(image->width) +
                                  static_cast<size_t>(x)) *
                                 4];
                uint8_t* dst = &out->rgba[(static_cast<size_t>(top + y) * static_cast<size_t>(width) +
                                           static_cast<size_t>(x)) *
                                          4];
                const float a = static_cast<float>(src[3]) / 255.0f;
                for (int c = 0; c < 3; ++c) {
                    // A source of 200 with alpha 51 over a background of 100 gives 200 * 0.2 + 100
                    // * 0.8 = 120. The output's alpha is left at 255.
                    dst[c] = static_cast<uint8_t>(std::lround(src[c] * a + dst[c] * (1 - a)));
                }
            }
        }
        top += image->height;
    }
    return out;
}

bool WritePng(const render::Image2D& image, const std::filesystem::path& file) {
    // The last argument is the length of a row in bytes; rows follow each other without padding.
    // The writer returns 0 on failure.
    return stbi_write_png(file.c_str(), image.width, image.height, 4, image.rgba.data(), image.width * 4) !=
           0;
}

}  // namespace platform::ui
