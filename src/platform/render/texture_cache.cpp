/*
 * Turns image files and in-memory pictures into GL textures on demand, with one white pixel
 * standing in for whatever cannot be used. File textures stay for the cache's lifetime, while
 * picture textures are keyed by the image's address and dropped once unused. The tile lookup goes
 * through the picture upload, so both share one entry and one check for changes. Calls need a
 * current GL context.
 */
#include "platform/render/texture_cache.h"

#include <stb_image.h>

#include "platform/log/log.h"
#include "platform/scene/template.h"

namespace platform::render {
namespace {

constexpr uint64_t kUnusedFramesBeforeFree = 120;

void UploadPixels(GLuint texture, int width, int height, const uint8_t* rgba, bool repeat) {
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    const GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Without mipmaps the minifying filter must be set too: GL's default one expects them, and the
    // texture would count as incomplete.
    if (repeat) {
        glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    } else {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    }
}

}  // namespace

TextureCache::TextureCache() : white_(gl::MakeTexture()) {
    const uint8_t pixel[4] = {255, 255, 255, 255};
    UploadPixels(white_.get(), 1, 1, pixel, false);
}

GLuint TextureCache::ForFile(const std::string& path) {
    if (path.empty()) {
        return white();
    }
    // An empty texture in the table marks a file that failed before, so it is neither read nor
    // logged again.
    if (auto it = files_.find(path); it != files_.end()) {
        return it->second ? it->second.get() : white();
    }
    const std::string file = (resources::Root() / path).string();
    int width = 0;
    int height = 0;
    int channels = 0;
    // The last argument asks for four channels whatever the file holds, to match the RGBA upload.
    stbi_uc* pixels = stbi_load(file.c_str(), &width, &height, &channels, 4);
    if (pixels == nullptr) {
        log::Error("The texture '{}' cannot be read: {}", file, stbi_failure_reason());
        files_.emplace(path, gl::Texture{});
        return white();
    }
    gl::Texture texture = gl::MakeTexture();
    UploadPixels(texture.get(), width, height, pixels, true);
    stbi_image_free(pixels);
    return files_.emplace(path, std::move(texture)).first->second.get();
}

GLuint TextureCache::ForImage(const Image2D& image) {
    // The buffer must hold four bytes for each pixel, or GL would read past its end: 64 by 32
    // needs 8192.
    if (image.width <= 0 || image.height <= 0 ||
        image.rgba.size() < static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4) {
        return white();
    }
    Upload& upload = images_[&image];
    upload.lastUsed = frame_;
    // A picture at the address of a freed one differs in its pixel buffer, size or version.
    const bool current = upload.texture && upload.pixels == image.rgba.data() &&
                         upload.size == image.rgba.size() && upload.width == image.width &&
                         upload.height == image.height && upload.version == image.version;
    if (!current) {
        if (!upload.texture) {
            upload.texture = gl::MakeTexture();
        }
        UploadPixels(upload.texture.get(), image.width, image.height, image.rgba.data(), false);
        upload.pixels = image.rgba.data();
        upload.size = image.rgba.size();
        upload.width = image.width;
        upload.height = image.height;
        upload.version = image.version;
        // Tiles belong to the old pixels, so the next TilesOf finds them again.
        upload.tiles.reset();
    }
    return upload.texture.get();
}

const PictureTiles& TextureCache::TilesOf(const Image2D& image) {
    static const PictureTiles kNone;
    // This call comes first because it refreshes the entry and clears outdated tiles; white means
    // the picture was rejected.
    if (ForImage(image) == white()) {
        return kNone;
    }
    Upload& upload = images_[&image];
    if (!upload.tiles) {
        upload.tiles = FindPictureTiles(image);
    }
    return *upload.tiles;
}

// A picture last used at frame 10 is kept while the count is at most 130 and freed when it reaches
// 131.
void TextureCache::EndFrame() {
    ++frame_;
    std::erase_if(
        images_, [&](const auto& entry) { return frame_ - entry.second.lastUsed > kUnusedFramesBeforeFree; });
}

}  // namespace platform::render
