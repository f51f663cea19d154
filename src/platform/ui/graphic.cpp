/*
 * Turns an element's rectangle into a screen quad and appends it to the draw list, a plain graphic
 * with its colour alone.
 */
#include "platform/ui/graphic.h"

namespace platform::ui {

void DrawContext::AddQuad(const LaidOutElement& element, const Rect& rect, Color color,
                          const std::shared_ptr<const render::Image2D>& image, const Rect& uv) {
    if (color.a <= 0) {
        return;
    }
    render::Quad2D quad;
    // Corners run bottom-left, bottom-right, top-right, top-left; the uv below must follow the
    // same order.
    quad.corners[0] = element.ToScreen(rect.min);
    quad.corners[1] = element.ToScreen({rect.max.x, rect.min.y});
    quad.corners[2] = element.ToScreen(rect.max);
    quad.corners[3] = element.ToScreen({rect.min.x, rect.max.y});
    // uv runs from the image's top-left; rectangles run from the bottom-left.
    quad.uv[0] = {uv.min.x, uv.max.y};
    quad.uv[1] = {uv.max.x, uv.max.y};
    quad.uv[2] = {uv.max.x, uv.min.y};
    quad.uv[3] = {uv.min.x, uv.min.y};
    quad.color = color;
    if (image) {
        quad.image = image.get();
        // Only a repeat of the last image is skipped: A, A, B, A keeps A, B, A, which needs no
        // search.
        if (keepAlive.empty() || keepAlive.back() != image) {
            keepAlive.push_back(image);
        }
    }
    list.quads.push_back(quad);
}

void Graphic::Populate(const LaidOutElement& element, DrawContext& context) {
    context.AddQuad(element, element.rect, drawColor());
}

}  // namespace platform::ui
