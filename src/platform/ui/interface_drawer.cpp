/*
 * Rebuilds the interface's 2D draw list at most once per frame. The canvases lay out their
 * elements, then each element's graphic adds its quads, followed by a record of the element's
 * screen bounds and of where its quads end. The run's state remembers the last frame built, so the
 * drawing system and an earlier direct call share one build. The glyph atlas is published after
 * the last pass, when the lookups for text are done.
 */
#include "platform/ui/interface_drawer.h"

#include <cfloat>
#include <memory>
#include <optional>
#include <vector>

#include "platform/frame/run_local.h"
#include "platform/render/draw2d.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/glyph_atlas.h"
#include "platform/ui/graphic.h"

namespace platform::ui {
namespace {

// The drawer of one run.
struct DrawerState : RunLocal<DrawerState> {
    bool installed = false;
    // Empty until the first build, so even frame 0 differs from it and gets built.
    std::optional<uint64_t> builtFrame;
    bool hidden = false;
    std::vector<LaidOutElement> elements;
    // Handed to the graphics along with the draw list and cleared whenever the list is, so both
    // belong to the same build.
    std::vector<std::shared_ptr<const render::Image2D>> keepAlive;
};

// Where an element landed on the screen, for cameras that draw into it.
render::DrawnElement Drawn(const LaidOutElement& element, size_t quadsEnd) {
    render::DrawnElement drawn{&element.graphic->sceneObject(), Vec2(FLT_MAX), Vec2(-FLT_MAX), quadsEnd};
    const Rect& r = element.rect;
    // A turned element can reach furthest at any corner. A square from -1 to 1 turned by 45
    // degrees spans about -1.41 to 1.41 in x, while its min and max corners alone would both give
    // x = 0.
    for (const Vec2 corner : {r.min, Vec2(r.max.x, r.min.y), r.max, Vec2(r.min.x, r.max.y)}) {
        drawn.min = glm::min(drawn.min, element.ToScreen(corner));
        drawn.max = glm::max(drawn.max, element.ToScreen(corner));
    }
    return drawn;
}

// The ring round the button that has the keyboard focus: canvas units, scaled with the element.
constexpr float kRingGap = 4;
constexpr float kRingWidth = 3;
constexpr Color kRingColor{0.945f, 0.961f, 0.976f, 1};

// Draws the ring as four bars around the element's upright screen bounds. At a pixel scale of 2 it
// starts 8 pixels outside the bounds and ends 14 outside. The bottom and top bars take the full
// outer width and the side bars only the height between them, so no corner is covered twice.
void AddFocusRing(render::DrawList2D& list, const render::DrawnElement& drawn, float pixelScale) {
    const float gap = kRingGap * pixelScale;
    const float width = kRingWidth * pixelScale;
    const Vec2 in0 = drawn.min - gap;
    const Vec2 in1 = drawn.max + gap;
    const Vec2 out0 = in0 - width;
    const Vec2 out1 = in1 + width;
    const auto bar = [&](Vec2 a, Vec2 b) {
        render::Quad2D quad;
        quad.corners[0] = a;
        quad.corners[1] = {b.x, a.y};
        quad.corners[2] = b;
        quad.corners[3] = {a.x, b.y};
        quad.color = kRingColor;
        list.quads.push_back(quad);
    };
    bar(out0, {out1.x, in0.y});            // bottom
    bar({out0.x, in1.y}, out1);            // top
    bar({out0.x, in0.y}, {in0.x, in1.y});  // left
    bar({in1.x, in0.y}, {out1.x, in1.y});  // right
}

}  // namespace

void BuildInterfaceDrawList() {
    DrawerState& state = DrawerState::Get();
    const uint64_t frame = Runtime::Get().time().frameCount;
    if (state.builtFrame == frame) {
        return;
    }
    // Set before the hidden check, so a hidden frame counts as built too: showing the interface
    // later in that frame takes effect with the next one.
    state.builtFrame = frame;

    render::DrawList2D& list = render::InterfaceDrawList();
    if (state.hidden) {
        list.Clear();
        state.keepAlive.clear();
        return;
    }
    state.elements.clear();
    Canvas::LayoutAll(state.elements);
    GlyphAtlas& atlas = GlyphAtlas::Get();
    // A glyph atlas that had to grow or start afresh invalidates the quads made before: once more.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const uint64_t generation = atlas.generation();
        list.Clear();
        state.keepAlive.clear();
        DrawContext context{list, state.keepAlive};
        const EventSystem* events = EventSystem::current();
        const Button* focused = events != nullptr ? events->focusedButton() : nullptr;
        for (const LaidOutElement& element : state.elements) {
            element.graphic->Populate(element, context);
            // The count is taken after Populate and before the ring, so the element's end mark
            // covers its own quads but not the ring's.
            list.elements.push_back(Drawn(element, list.quads.size()));
            // The button and the graphic are different components, so they are matched by the
            // scene object they share.
            if (focused != nullptr && &element.graphic->sceneObject() == &focused->sceneObject()) {
                AddFocusRing(list, list.elements.back(), element.pixelScale);
            }
        }
        if (atlas.generation() == generation) {
            break;
        }
    }
    atlas.Publish();
}

void SetInterfaceHidden(bool hidden) {
    DrawerState::Get().hidden = hidden;
}

bool InterfaceHidden() {
    return DrawerState::Get().hidden;
}

void InstallInterfaceDrawer() {
    DrawerState& state = DrawerState::Get();
    if (!state.installed) {
        state.installed = true;
        Runtime::Get().AddSystem(FramePhase::Draw, [](float) { BuildInterfaceDrawList(); });
    }
}

}  // namespace platform::ui
