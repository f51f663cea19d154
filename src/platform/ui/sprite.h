#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "platform/render/draw2d.h"
#include "platform/ui/rect_transform.h"

namespace platform::ui {

// A new blank image. Every image made or changed through these functions gets a version that no
// other image has had, so a renderer that caches uploads by image and version never mistakes a
// new image at a reused address for an old one.
std::shared_ptr<render::Image2D> NewImage(int width, int height);
void MarkChanged(render::Image2D& image);

// Decodes PNG or JPEG bytes into an image; none with `error` set when they do not decode.
std::shared_ptr<render::Image2D> DecodeTexture(std::span<const uint8_t> bytes, std::string& error);

// A picture for interface images: a part of a texture.
struct Sprite {
    std::shared_ptr<const render::Image2D> texture;
    Rect uv{Vec2(0), Vec2(1)};  // the part, in texture uv from its top-left corner
    Vec2 pixelSize{0};          // the part's size in texture pixels
    Vec2 pivot{0.5f};
    float pixelsPerUnit = 100;
};

// A sprite covering `pixelRect` (x, y from the texture's top-left; width, height) of `texture`.
std::shared_ptr<const Sprite> CreateSprite(std::shared_ptr<const render::Image2D> texture, Vec4 pixelRect,
                                           Vec2 pivot = Vec2(0.5f), float pixelsPerUnit = 100);
// A sprite of a whole PNG or JPEG file under the resource folder ("Sprites/Crosshair.png"), read
// once and then shared; none (the error logged once) when the file is missing or does not decode.
std::shared_ptr<const Sprite> LoadSpriteResource(const std::string& file);

}  // namespace platform::ui
