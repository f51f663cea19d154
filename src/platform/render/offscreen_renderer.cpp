/*
 * Ties a context, a scene renderer and a target into one object that draws frames of a fixed size.
 * Creation stops at the first part that fails and hands back that part's reason.
 */
#include "platform/render/offscreen_renderer.h"

namespace platform::render {

std::unique_ptr<OffscreenRenderer> OffscreenRenderer::Create(int width, int height, std::string& error) {
    if (width <= 0 || height <= 0) {
        error = "the offscreen size must be positive";
        return nullptr;
    }
    std::unique_ptr<OffscreenRenderer> made(new OffscreenRenderer());
    made->context_ = OffscreenContext::Create(error);
    if (!made->context_) {
        return nullptr;
    }
    made->scene_ = SceneRenderer::Create(error);
    if (!made->scene_) {
        return nullptr;
    }
    made->target_ = std::make_unique<OffscreenTarget>(width, height);
    return made;
}

OffscreenRenderer::~OffscreenRenderer() {
    // Null when Create gave up before a context existed; scene_ and target_ are then null too.
    if (context_) {
        context_->MakeCurrent();
    }
    // GL objects go before the context that owns them.
    scene_.reset();
    target_.reset();
}

Pixels OffscreenRenderer::Draw(bool readBack) {
    context_->MakeCurrent();
    scene_->Draw(target_->framebuffer(), target_->width(), target_->height());
    if (!readBack) {
        // With no pixels to read, nothing else would wait for the GPU, so the call blocks here
        // until the frame is done.
        glFinish();
        return {};
    }
    return ReadPixels(target_->framebuffer(), target_->width(), target_->height());
}

}  // namespace platform::render
