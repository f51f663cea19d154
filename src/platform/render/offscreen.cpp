/*
 * Sets up OpenGL drawing with no window and brings the result back as pixels or a PNG file. A
 * context has to exist and be current before a target is built, drawn into, read or destroyed,
 * since those steps are plain GL calls on whatever context is current. ReadPixels turns GL's
 * bottom-up rows into the top-down order that WritePng passes on unchanged.
 */
#include "platform/render/offscreen.h"

#include <epoxy/egl.h>
#include <stb_image_write.h>

#include <algorithm>

namespace platform::render {

std::unique_ptr<OffscreenContext> OffscreenContext::Create(std::string& error) {
    // Asked of EGL_NO_DISPLAY because platform support is a client extension, which can be queried
    // before any display exists.
    if (!epoxy_has_egl_extension(EGL_NO_DISPLAY, "EGL_MESA_platform_surfaceless")) {
        error = "EGL offers no surfaceless platform (Mesa's EGL is needed)";
        return nullptr;
    }
    EGLDisplay display =
        eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    EGLint major = 0;
    EGLint minor = 0;
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, &major, &minor)) {
        error = "EGL could not be initialised (error " + std::to_string(eglGetError()) + ")";
        return nullptr;
    }
    const EGLint configAttributes[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT,
                                       EGL_NONE};
    EGLConfig config = nullptr;
    EGLint configs = 0;
    // A display may offer no matching config; the count then stays 0 and the context is created
    // with EGL_NO_CONFIG_KHR instead. No EGL surface is ever made from the config.
    eglChooseConfig(display, configAttributes, &config, 1, &configs);
    const EGLint contextAttributes[] = {EGL_CONTEXT_MAJOR_VERSION,
                                        3,
                                        EGL_CONTEXT_MINOR_VERSION,
                                        3,
                                        EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                        EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                                        EGL_NONE};
    EGLContext context = EGL_NO_CONTEXT;
    // eglCreateContext makes a context for the bound API, which is OpenGL ES by default, so
    // desktop OpenGL has to be bound first.
    if (eglBindAPI(EGL_OPENGL_API)) {
        context = eglCreateContext(display, configs > 0 ? config : EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT,
                                   contextAttributes);
    }
    if (context == EGL_NO_CONTEXT) {
        error = "EGL could not make an OpenGL 3.3 core context (error " + std::to_string(eglGetError()) + ")";
        eglTerminate(display);
        return nullptr;
    }
    std::unique_ptr<OffscreenContext> made(new OffscreenContext());
    made->display_ = display;
    made->context_ = context;
    made->MakeCurrent();
    return made;
}

OffscreenContext::~OffscreenContext() {
    // A context that is still current is only marked for deletion by eglDestroyContext, so it is
    // released first.
    eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(display_, context_);
    eglTerminate(display_);
}

void OffscreenContext::MakeCurrent() {
    // Both surfaces are empty, so there is no default framebuffer to draw into; drawing needs a
    // framebuffer object such as OffscreenTarget's.
    eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_);
}

OffscreenTarget::OffscreenTarget(int width, int height)
    : width_(width), height_(height), framebuffer_(gl::MakeFramebuffer()) {
    glGenRenderbuffers(1, &color_);
    glBindRenderbuffer(GL_RENDERBUFFER, color_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_.get());
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

OffscreenTarget::~OffscreenTarget() {
    // The framebuffer goes first, so that it no longer holds the renderbuffers as attachments when
    // they are deleted.
    framebuffer_.Reset();
    glDeleteRenderbuffers(1, &color_);
    glDeleteRenderbuffers(1, &depth_);
}

Pixels ReadPixels(GLuint framebuffer, int width, int height) {
    Pixels pixels{width, height,
                  std::vector<uint8_t>(static_cast<size_t>(width) * static_cast<size_t>(height) * 4)};
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    if (framebuffer == 0) {
        glReadBuffer(GL_BACK);
    }
    // Rows are packed without padding, to match the width * 4 bytes per row that the buffer size
    // and the copy below assume.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    std::vector<uint8_t> bottomUp(pixels.rgba.size());
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    const size_t row = static_cast<size_t>(width) * 4;
    for (int y = 0; y < height; ++y) {
        // With a height of 3, output row 0 comes from GL row 2, row 1 from row 1 and row 2 from
        // row 0.
        std::copy_n(&bottomUp[static_cast<size_t>(height - 1 - y) * row], row,
                    &pixels.rgba[static_cast<size_t>(y) * row]);
    }
    return pixels;
}

bool WritePng(const Pixels& pixels, const std::filesystem::path& file, std::string& error) {
    if (file.has_parent_path()) {
        std::error_code ec;
        // The error code overload keeps a failure from throwing; a folder that is still missing
        // shows up as a failed write below.
        std::filesystem::create_directories(file.parent_path(), ec);
    }
    if (stbi_write_png(file.string().c_str(), pixels.width, pixels.height, 4, pixels.rgba.data(),
                       pixels.width * 4) == 0) {
        error = "the PNG file " + file.string() + " cannot be written";
        return false;
    }
    return true;
}

}  // namespace platform::render
