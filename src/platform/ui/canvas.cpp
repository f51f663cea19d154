/*
 * Turns the scene objects under the root canvases into a flat list of graphics with their screen
 * transforms, which serves both drawing order and hit tests. Each canvas sets the scale from the
 * screen size, then a recursive walk combines every child's transform with its parent's. Canvases
 * enter a run-wide list when created and leave it when destroyed. Results are computed on each
 * call and hold plain graphic pointers, so they should not outlive the graphics or a change of
 * pose.
 */
#include "platform/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/frame/run_local.h"
#include "platform/render/screen.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/graphic.h"
#include "platform/ui/interface_drawer.h"

namespace platform::ui {
namespace {

// The running game's canvases, in the order they were created.
struct Canvases : RunLocal<Canvases> {
    std::vector<Ref<Canvas>> list;
};

std::vector<Ref<Canvas>>& Registered() {
    return Canvases::Get().list;
}

float Determinant2(const Affine2D& m) {
    // Only the 2x2 part counts, as translation does not change area. Zero means the map flattens
    // everything to a line or a point.
    return m[0][0] * m[1][1] - m[1][0] * m[0][1];
}

// The object's transform as a 2D map in its parent's element space: translated to its pivot (plus
// its local position), turned and scaled by the projection of its rotated, scaled axes.
Affine2D LocalMap(const SceneObject& object, Vec2 pivotInParent) {
    const Transform& t = object.transform();
    const Vec3 x = t.localRotation() * axis::Right * t.localScale().x;
    const Vec3 y = t.localRotation() * axis::Up * t.localScale().y;
    const Vec2 origin = pivotInParent + Vec2(t.localPosition());
    // Dropping z gives a flat projection without perspective: a turn of 60 degrees about the
    // vertical axis halves the width.
    return Affine2D(glm::vec3(x.x, x.y, 0), glm::vec3(y.x, y.y, 0), glm::vec3(origin, 1));
}

void LayoutChildren(const SceneObject& parent, const Rect& parentRect, const Affine2D& parentToScreen,
                    std::vector<LaidOutElement>& out) {
    for (int i = 0; i < parent.childCount(); ++i) {
        const SceneObject& child = *parent.child(i);
        // Skipping here leaves out the whole subtree, while a missing or disabled graphic further
        // down hides only itself and its children are still laid out.
        if (!child.activeInHierarchy()) {
            continue;
        }
        // An object without a RectTransform passes its parent's rectangle on, with its origin at
        // the parent's origin plus its local position.
        Rect rect = parentRect;
        Vec2 pivot{0};
        if (const auto* rt = child.GetComponent<RectTransform>()) {
            rect = rt->LocalRect(parentRect);
            pivot = rt->PivotInParent(parentRect);
        }
        const Affine2D toScreen = parentToScreen * LocalMap(child, pivot);
        const float det = Determinant2(toScreen);
        if (det == 0 || !std::isfinite(det)) {
            continue;  // scaled to nothing: neither drawn nor hit, and neither are its children
        }
        if (auto* graphic = child.GetComponent<Graphic>(); graphic != nullptr && graphic->enabled()) {
            // The determinant is the area scale, so its root is the mean length scale: 2 across
            // and 8 up gives 4. The absolute value allows for mirrored elements. Adding the
            // graphic before the recursion puts parents ahead of their children.
            out.push_back({graphic, toScreen, rect, std::sqrt(std::abs(det))});
        }
        LayoutChildren(child, rect, toScreen, out);
    }
}

}  // namespace

bool LaidOutElement::Contains(Vec2 screenPoint) const {
    // The inverse exists for laid-out elements because the layout drops those with a zero
    // determinant.
    const Vec2 local = Vec2(glm::inverse(toScreen) * glm::vec3(screenPoint, 1));
    return rect.Contains(local);
}

float Canvas::scaleFactor() const {
    const float sw = static_cast<float>(Screen::width());
    const float sh = static_cast<float>(Screen::height());
    // A screen or reference without area would bring log2 of zero or a division by zero, here and
    // in size().
    if (sw <= 0 || sh <= 0 || referenceResolution.x <= 0 || referenceResolution.y <= 0) {
        return 1;
    }
    const float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    const float logWidth = std::log2(sw / referenceResolution.x);
    const float logHeight = std::log2(sh / referenceResolution.y);
    // Blending logarithms treats doubling and halving as equal opposites: 2560x360 against
    // 1280x720 gives 1 and -1, which at 0.5 blend to 0 and a scale of 1, where a plain average
    // would give 1.25.
    return std::exp2(logWidth + (logHeight - logWidth) * m);
}

Vec2 Canvas::size() const {
    return Vec2(static_cast<float>(Screen::width()), static_cast<float>(Screen::height())) / scaleFactor();
}

void Canvas::Layout(std::vector<LaidOutElement>& out) const {
    const float scale = scaleFactor();
    const Affine2D canvasToScreen(glm::vec3(scale, 0, 0), glm::vec3(0, scale, 0), glm::vec3(0, 0, 1));
    // The walk starts at the canvas's children, so the canvas object's own transform and graphic
    // take no part.
    LayoutChildren(sceneObject(), Rect{Vec2(0), size()}, canvasToScreen, out);
}

std::vector<Canvas*> Canvas::Roots() {
    std::vector<Canvas*> roots;
    for (const Ref<Canvas>& ref : Registered()) {
        Canvas* c = ref.get();
        const SceneObject* parent = c != nullptr ? c->sceneObject().parent() : nullptr;
        // A canvas below another is left out because the outer one's walk already reaches its
        // children; listing it too would lay them out twice.
        if (c != nullptr && c->isActiveAndEnabled() &&
            (parent == nullptr || parent->GetComponentInParent<Canvas>() == nullptr)) {
            roots.push_back(c);
        }
    }
    // Stability keeps canvases of equal sortOrder in creation order.
    std::stable_sort(roots.begin(), roots.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
    return roots;
}

void Canvas::LayoutAll(std::vector<LaidOutElement>& out) {
    for (const Canvas* canvas : Roots()) {
        canvas->Layout(out);
    }
}

std::optional<LaidOutElement> Canvas::LayoutOf(const SceneObject& element) {
    // Every root canvas is laid out for this one lookup, so callers with many elements do better
    // with a single LayoutAll.
    std::vector<LaidOutElement> laidOut;
    LayoutAll(laidOut);
    for (const LaidOutElement& e : laidOut) {
        if (&e.graphic->sceneObject() == &element) {
            return e;
        }
    }
    return std::nullopt;
}

std::optional<Vec2> Canvas::ScreenCentreOf(const SceneObject& element) {
    const std::optional<LaidOutElement> e = LayoutOf(element);
    if (!e) {
        return std::nullopt;
    }
    return e->ToScreen((e->rect.min + e->rect.max) / 2.0f);
}

void Canvas::OnCreated() {
    std::erase_if(Registered(), [](const Ref<Canvas>& c) { return !c; });
    Registered().emplace_back(this);
    InstallInterfaceDrawer();
}

void Canvas::OnDestroyed() {
    std::erase_if(Registered(), [this](const Ref<Canvas>& c) { return !c || c.get() == this; });
}

}  // namespace platform::ui
