#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>

#include "platform/render/draw2d.h"
#include "platform/render/gl_objects.h"
#include "platform/render/picture_tiles.h"

namespace platform::render {

// The GL textures of materials (image files under the resources folder, read once) and of the
// interface's pictures (uploaded on first use and again when their version changes).
class TextureCache {
  public:
    TextureCache();

    // A plain white texture: what untextured surfaces and missing files sample.
    GLuint white() const { return white_.get(); }
    // The texture of a material's file; a file that cannot be read is logged once and is white.
    GLuint ForFile(const std::string& path);
    GLuint ForImage(const Image2D& image);
    // The clear tiles of a picture, found once for each version of it that is uploaded.
    const PictureTiles& TilesOf(const Image2D& image);
    // Frees the uploads of pictures that have not been drawn for a while (their images may be gone).
    void EndFrame();

  private:
    struct Upload {
        gl::Texture texture;
        const uint8_t* pixels = nullptr;
        size_t size = 0;
        int width = 0;
        int height = 0;
        uint64_t version = 0;
        uint64_t lastUsed = 0;
        std::optional<PictureTiles> tiles;
    };

    gl::Texture white_;
    std::unordered_map<std::string, gl::Texture> files_;
    std::unordered_map<const Image2D*, Upload> images_;
    uint64_t frame_ = 0;
};

}  // namespace platform::render
