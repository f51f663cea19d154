#include "platform/render/scene_renderer.h"

#include "platform/render/draw2d.h"

namespace platform::render {

std::unique_ptr<SceneRenderer> SceneRenderer::Create(std::string& error) {
    std::unique_ptr<Renderer> renderer = Renderer::Create(error);
    if (!renderer) {
        return nullptr;
    }
    return std::unique_ptr<SceneRenderer>(new SceneRenderer(std::move(renderer)));
}

void SceneRenderer::Draw(GLuint framebuffer, int width, int height) {
    const DrawList2D& interface = InterfaceDrawList();
    const FrameScene& frame = collector_.Collect(width, height, interface);
    CollectParticles(particles_);
    renderer_->Render(frame, collector_.staticBatch(), particles_, interface, framebuffer, width, height);
}

}  // namespace platform::render
