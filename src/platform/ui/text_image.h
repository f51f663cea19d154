#pragma once

#include <filesystem>
#include <memory>
#include <string_view>

#include "platform/render/draw2d.h"
#include "platform/ui/text_shaper.h"

namespace platform::ui {

// Draws a text straight into a picture of its own size plus `margin` pixels on each side, in
// `color` on transparent black: for checking fonts and shaping without a renderer, and for tools.
std::shared_ptr<render::Image2D> RenderTextImage(std::string_view text, const TextStyle& style, Color color,
                                                 int margin = 4);
// Stacks pictures top to bottom on an opaque background.
std::shared_ptr<render::Image2D> StackImages(const std::vector<std::shared_ptr<render::Image2D>>& images,
                                             Color background);
bool WritePng(const render::Image2D& image, const std::filesystem::path& file);

}  // namespace platform::ui
