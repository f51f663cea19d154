#pragma once

#include <memory>
#include <vector>

#include "platform/render/draw2d.h"
#include "platform/scene/component.h"
#include "platform/scene/fields.h"
#include "platform/ui/canvas.h"

namespace platform::ui {

// Where graphics put their quads while the interface draw list is built. Images referenced by the
// list are kept alive until the list is built again, so the renderer never sees a freed image.
struct DrawContext {
    render::DrawList2D& list;
    std::vector<std::shared_ptr<const render::Image2D>>& keepAlive;

    // A quad covering `rect` (element space) of `element`, showing `uv` of `image` (none: filled).
    void AddQuad(const LaidOutElement& element, const Rect& rect, Color color,
                 const std::shared_ptr<const render::Image2D>& image = nullptr,
                 const Rect& uv = Rect{Vec2(0), Vec2(1)});
};

// An interface element drawn with a colour. A plain graphic fills its rectangle. Graphics that
// take part in hit testing (`raycastTarget`) receive pointer events and block what lies beneath.
class Graphic : public Component {
  public:
    Color color;
    bool raycastTarget = true;

    void SetColor(Color c) { color = c; }
    // A multiplier of the colour for drawing only (a pressed or disabled button dims it).
    void SetTint(Color tint) { tint_ = tint; }
    Color drawColor() const {
        return {color.r * tint_.r, color.g * tint_.g, color.b * tint_.b, color.a * tint_.a};
    }

    virtual void Populate(const LaidOutElement& element, DrawContext& context);

    template <class T>
    static void AddGraphicFields(FieldTable<T>& t) {
        t.template Add<Color>("color", &Graphic::color)
            .template Add<bool>("raycastTarget", &Graphic::raycastTarget);
    }
    static void Fields(FieldTable<Graphic>& t) { AddGraphicFields(t); }

  private:
    Color tint_;
};

}  // namespace platform::ui
