#include "platform/ui/interface_drawer.h"

#include <memory>
#include <vector>

#include "platform/frame/runtime.h"
#include "platform/render/draw2d.h"
#include "platform/ui/canvas.h"
#include "platform/ui/glyph_atlas.h"
#include "platform/ui/graphic.h"

namespace platform::ui {
namespace {

struct DrawerState {
    uint64_t installedRun = 0;
    uint64_t builtRun = 0;
    uint64_t builtFrame = 0;
    bool hidden = false;
    std::vector<LaidOutElement> elements;
    std::vector<std::shared_ptr<const render::Image2D>> keepAlive;
};

DrawerState& State() {
    static DrawerState state;
    return state;
}

}  // namespace

void BuildInterfaceDrawList() {
    DrawerState& state = State();
    Runtime& runtime = Runtime::Get();
    const uint64_t frame = runtime.time().frameCount;
    if (state.builtRun == runtime.runId() && state.builtFrame == frame) {
        return;
    }
    state.builtRun = runtime.runId();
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
        }
        if (atlas.generation() == generation) {
            break;
        }
    }
    atlas.Publish();
}

void SetInterfaceHidden(bool hidden) {
    State().hidden = hidden;
}

bool InterfaceHidden() {
    return State().hidden;
}

void InstallInterfaceDrawer() {
    Runtime& runtime = Runtime::Get();
    if (State().installedRun == runtime.runId()) {
        return;
    }
    State().installedRun = runtime.runId();
    runtime.AddSystem(FramePhase::Draw, [](float) { BuildInterfaceDrawList(); });
}

}  // namespace platform::ui
