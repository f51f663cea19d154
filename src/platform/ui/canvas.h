#pragma once

#include <optional>
#include <vector>

#include "platform/math/math.h"
#include "platform/scene/component.h"
#include "platform/scene/fields.h"
#include "platform/ui/rect_transform.h"

namespace platform::ui {

class Graphic;

// A 2D affine map (column vectors; the third column is the translation).
using Affine2D = glm::mat3;

// One graphic as laid out for the current screen size and poses.
struct LaidOutElement {
    Graphic* graphic = nullptr;
    Affine2D toScreen{1};  // element space (origin at the pivot) to screen pixels
    Rect rect;             // the element's rectangle in element space
    float pixelScale = 1;  // screen pixels per element unit

    Vec2 ToScreen(Vec2 local) const { return Vec2(toScreen * glm::vec3(local, 1)); }
    bool Contains(Vec2 screenPoint) const;
};

// The root of an interface drawn over the whole screen. Its space is measured in reference units:
// the screen is scaled from `referenceResolution`, matching its width (`matchWidthOrHeight` 0),
// its height (1) or a blend of both in between, so screens adapt to any window size and aspect.
// Canvases draw in `sortOrder` (lowest first), then in the order they were created; within one,
// parents draw before their children and earlier siblings before later ones.
class Canvas : public Component {
  public:
    Vec2 referenceResolution{1280, 720};
    float matchWidthOrHeight = 0.5f;
    int sortOrder = 0;

    // Screen pixels per canvas unit.
    float scaleFactor() const;
    // The screen in canvas units.
    Vec2 size() const;
    // Appends every visible graphic under this canvas in drawing order.
    void Layout(std::vector<LaidOutElement>& out) const;

    // The active canvases that are not inside another canvas, in drawing order.
    static std::vector<Canvas*> Roots();
    // Every visible graphic of every root canvas, in drawing order.
    static void LayoutAll(std::vector<LaidOutElement>& out);
    // How `element`'s graphic is laid out on the screen, or none when it is not drawn.
    static std::optional<LaidOutElement> LayoutOf(const SceneObject& element);
    // Where the centre of `element`'s graphic is on the screen (pixels, origin bottom-left), or
    // none when it is not drawn.
    static std::optional<Vec2> ScreenCentreOf(const SceneObject& element);

    static void Fields(FieldTable<Canvas>& t) {
        t.Add("referenceResolution", &Canvas::referenceResolution)
            .Add("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
            .Add("sortOrder", &Canvas::sortOrder);
    }

  protected:
    void OnCreated() override;
    void OnDestroyed() override;
};

}  // namespace platform::ui
