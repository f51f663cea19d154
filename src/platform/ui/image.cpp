/*
 * Chooses between a named sprite, one set by code and a plain fill, then draws the choice as one
 * quad.
 */
#include "platform/ui/image.h"

namespace platform::ui {

void Image::SetSprite(std::shared_ptr<const Sprite> sprite) {
    loaded_ = std::move(sprite);
    // Matching names stop currentSprite from replacing this sprite until the name field changes.
    loadedName_ = this->sprite;
}

const std::shared_ptr<const Sprite>& Image::currentSprite() {
    if (loadedName_ != sprite) {
        // Noted before loading, so whatever the load gives is kept and not asked for again on each
        // draw.
        loadedName_ = sprite;
        loaded_ = sprite.empty() ? nullptr : LoadSpriteResource(sprite);
    }
    return loaded_;
}

void Image::Populate(const LaidOutElement& element, DrawContext& context) {
    const std::shared_ptr<const Sprite>& shown = currentSprite();
    if (!shown) {
        Graphic::Populate(element, context);
        return;
    }
    Rect rect = element.rect;
    if (preserveAspect && shown->pixelSize.x > 0 && shown->pixelSize.y > 0) {
        const Vec2 size = rect.size();
        // The smaller ratio fits both ways: a 50 by 50 sprite in 200 by 100 scales by 2 to 100 by
        // 100.
        const float scale = std::min(size.x / shown->pixelSize.x, size.y / shown->pixelSize.y);
        const Vec2 fitted = shown->pixelSize * scale;
        const Vec2 centre = (rect.min + rect.max) * 0.5f;
        rect = {centre - fitted * 0.5f, centre + fitted * 0.5f};
    }
    context.AddQuad(element, rect, drawColor(), shown->texture, shown->uv);
}

}  // namespace platform::ui
