#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "platform/render/draw2d.h"
#include "platform/ui/sprite.h"

// Pictures from bytes that came from outside the game (downloads): the size is read from the
// header first, so a file that claims absurd dimensions is refused before any pixel is allocated.
namespace platform::media {

inline constexpr int kMaxImageSide = 4096;

// Decodes PNG or JPEG bytes into a texture; none with `error` set when they do not decode or a
// side is larger than `maxSide` pixels.
std::shared_ptr<render::Image2D> DecodeImage(std::span<const uint8_t> bytes, std::string& error,
                                             int maxSide = kMaxImageSide);

// A sprite covering the whole decoded picture, pivot at its centre, 100 pixels a unit.
std::shared_ptr<const ui::Sprite> DecodeSprite(std::span<const uint8_t> bytes, std::string& error,
                                               int maxSide = kMaxImageSide);

}  // namespace platform::media
