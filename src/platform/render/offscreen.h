#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/gl_objects.h"

namespace platform::render {

// A GL 3.3 core context without any display, through EGL on Mesa's surfaceless platform.
class OffscreenContext {
  public:
    // None with the reason in `error`.
    static std::unique_ptr<OffscreenContext> Create(std::string& error);
    ~OffscreenContext();
    OffscreenContext(const OffscreenContext&) = delete;
    OffscreenContext& operator=(const OffscreenContext&) = delete;

    void MakeCurrent();

  private:
    OffscreenContext() = default;
    void* display_ = nullptr;
    void* context_ = nullptr;
};

// An RGBA picture read back from GL, rows from the top.
struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;

    // The pixel at (x, y) counted from the bottom-left corner, as the screen counts.
    const uint8_t* At(int x, int y) const {
        return &rgba[(static_cast<size_t>(height - 1 - y) * static_cast<size_t>(width) +
                      static_cast<size_t>(x)) *
                     4];
    }
};

// A colour and depth framebuffer to draw frames into without a window.
class OffscreenTarget {
  public:
    OffscreenTarget(int width, int height);
    ~OffscreenTarget();
    OffscreenTarget(const OffscreenTarget&) = delete;
    OffscreenTarget& operator=(const OffscreenTarget&) = delete;

    GLuint framebuffer() const { return framebuffer_.get(); }
    int width() const { return width_; }
    int height() const { return height_; }

  private:
    int width_;
    int height_;
    gl::Framebuffer framebuffer_;
    GLuint color_ = 0;
    GLuint depth_ = 0;
};

// Reads the colour of a framebuffer (0: the window's back buffer).
Pixels ReadPixels(GLuint framebuffer, int width, int height);
// Writes a PNG file; false with the reason in `error`.
bool WritePng(const Pixels& pixels, const std::filesystem::path& file, std::string& error);

}  // namespace platform::render
