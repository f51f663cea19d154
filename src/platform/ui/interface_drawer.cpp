#include "platform/ui/interface_drawer.h"

#include <cfloat>
#include <memory>
#include <optional>
#include <vector>

#include "platform/frame/run_local.h"
#include "platform/render/draw2d.h"
#include "platform/ui/canvas.h"
#include "platform/ui/glyph_atlas.h"
#include "platform/ui/graphic.h"

namespace platform::ui {
namespace {

// The drawer of one run.
struct DrawerState : RunLocal<DrawerState> {
    bool installed = false;
    std::optional<uint64_t> builtFrame;
    bool hidden = false;
    std::vector<LaidOutElement> elements;
    std::vector<std::shared_ptr<const render::Image2D>> keepAlive;
};

// Where an element landed on the screen, for cameras that draw into it.
render::DrawnElement Drawn(const LaidOutElement& element, size_t quadsEnd) {
    render::DrawnElement drawn{&element.graphic->sceneObject(), Vec2(FLT_MAX), Vec2(-FLT_MAX), quadsEnd};
    const Rect& r = element.rect;
    for (const Vec2 corner : {r.min, Vec2(r.max.x, r.min.y), r.max, Vec2(r.min.x, r.max.y)}) {
        drawn.min = glm::min(drawn.min, element.ToScreen(corner));
        drawn.max = glm::max(drawn.max, element.ToScreen(corner));
    }
    return drawn;
}

}  // namespace

void BuildInterfaceDrawList() {
    DrawerState& state = DrawerState::Get();
    const uint64_t frame = Runtime::Get().time().frameCount;
    if (state.builtFrame == frame) {
        return;
    }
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
        for (const LaidOutElement& element : state.elements) {
            element.graphic->Populate(element, context);
            list.elements.push_back(Drawn(element, list.quads.size()));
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
