#pragma once

#include <memory>
#include <string>

#include "platform/ui/graphic.h"
#include "platform/ui/sprite.h"

namespace platform::ui {

// A graphic showing a sprite tinted by its colour; without a sprite it fills its rectangle.
// `sprite` names a PNG or JPEG file under the resource folder; code may set a sprite instead.
class Image : public Graphic {
  public:
    std::string sprite;
    bool preserveAspect = false;  // fit the sprite inside the rectangle instead of stretching it

    void SetSprite(std::shared_ptr<const Sprite> sprite);
    const std::shared_ptr<const Sprite>& currentSprite();

    void Populate(const LaidOutElement& element, DrawContext& context) override;

    static void Fields(FieldTable<Image>& t) {
        AddGraphicFields(t);
        t.Add("sprite", &Image::sprite).Add("preserveAspect", &Image::preserveAspect);
    }

  protected:
    void OnCreated() override { currentSprite(); }

  private:
    std::shared_ptr<const Sprite> loaded_;
    std::string loadedName_;
};

}  // namespace platform::ui
