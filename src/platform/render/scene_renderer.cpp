/*
 * Gather keeps pointers to the collected frame and the interface list, not copies, so both must
 * stay alive and unchanged until Render has read them.
 */
#include "platform/render/scene_renderer.h"

#include "platform/render/draw2d.h"

namespace platform::render {

std::unique_ptr<SceneRenderer> SceneRenderer::Create(std::string& error) {
    std::unique_ptr<Renderer> renderer = Renderer::Create(error);
    if (!renderer) {
        return nullptr;
    }
    // The constructor is private, out of std::make_unique's reach.
    return std::unique_ptr<SceneRenderer>(new SceneRenderer(std::move(renderer)));
}

void SceneRenderer::Gather(int width, int height) {
    // Set first, since collecting the scene reads the list too.
    interface_ = &InterfaceDrawList();
    frame_ = &collector_.Collect(width, height, *interface_);
    CollectParticles(particles_);
    width_ = width;
    height_ = height;
}

void SceneRenderer::Render(GLuint framebuffer) {
    if (frame_ != nullptr) {
        renderer_->Render(*frame_, collector_.staticBatch(), particles_, *interface_, framebuffer, width_,
                          height_);
    }
}

}  // namespace platform::render
