/*
 * Makes images and sprites for the interface: blank images, pictures decoded from memory and
 * sprites read from resource files. Decoded pixels are copied into an image from NewImage, which
 * stamps its version, and a sprite then holds that texture with its part as uv fractions. Files
 * pass through a process-wide cache keyed by path, in which an empty entry stands for a failed
 * load.
 */
#include "platform/ui/sprite.h"

#include <stb_image.h>

#include <fstream>
#include <iterator>
#include <unordered_map>
#include <vector>

#include "platform/frame/process_wide.h"
#include "platform/log/log.h"
#include "platform/scene/template.h"

namespace platform::ui {
namespace {
// Versions count up for the whole process, so no two images of any run ever share one.
struct ImageVersions : ProcessWide<ImageVersions> {
    // Counting starts at 1, so the first image made does not get 0.
    uint64_t next = 1;
};

// The decoder's reason for its last failure. Some reasons quote bytes of the file (an unknown PNG
// chunk's type, or nothing when the file ends there), so only printable characters are kept.
std::string DecodeFailure() {
    std::string reason;
    for (const char* c = stbi_failure_reason(); c != nullptr && *c != '\0'; ++c) {
        if (*c >= ' ' && *c <= '~') {
            reason += *c;
        }
    }
    return reason.empty() ? "the picture does not decode" : "the picture does not decode (" + reason + ")";
}
// The process's sprite files, decoded once, by full path (a failure too, so it is reported once).
struct SpriteFiles : ProcessWide<SpriteFiles> {
    std::unordered_map<std::string, std::shared_ptr<const Sprite>> byFile;
};
}  // namespace

std::shared_ptr<render::Image2D> NewImage(int width, int height) {
    auto image = std::make_shared<render::Image2D>();
    image->width = width;
    image->height = height;
    // Four bytes per pixel, all zero and so transparent: 3 by 2 pixels take 24 bytes. The factors
    // are widened before multiplying, which keeps the product out of int.
    image->rgba.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
    MarkChanged(*image);
    return image;
}

void MarkChanged(render::Image2D& image) {
    image.version = ImageVersions::Get().next++;
}

std::shared_ptr<render::Image2D> DecodeTexture(std::span<const uint8_t> bytes, std::string& error) {
    int width = 0;
    int height = 0;
    int channels = 0;
    // The last argument asks for four channels whatever the file holds, which matches the layout
    // of `rgba`; `channels` receives the file's own count and is not used further.
    stbi_uc* pixels =
        stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width, &height, &channels, 4);
    if (pixels == nullptr) {
        error = DecodeFailure();
        return nullptr;
    }
    auto image = NewImage(width, height);
    std::copy(pixels, pixels + image->rgba.size(), image->rgba.begin());
    // The pixels were copied into the image, so the decoder's buffer has to be released here.
    stbi_image_free(pixels);
    return image;
}

std::shared_ptr<const Sprite> CreateSprite(std::shared_ptr<const render::Image2D> texture, Vec4 pixelRect,
                                           Vec2 pivot, float pixelsPerUnit) {
    if (!texture || texture->width <= 0 || texture->height <= 0) {
        return nullptr;
    }
    const Vec2 textureSize(static_cast<float>(texture->width), static_cast<float>(texture->height));
    auto sprite = std::make_shared<Sprite>();
    // In a 200 by 100 texture the rectangle (50, 25, 100, 50) gives uv from (0.25, 0.25) to (0.75,
    // 0.75).
    sprite->uv = {Vec2(pixelRect.x, pixelRect.y) / textureSize,
                  Vec2(pixelRect.x + pixelRect.z, pixelRect.y + pixelRect.w) / textureSize};
    sprite->pixelSize = {pixelRect.z, pixelRect.w};
    sprite->pivot = pivot;
    sprite->pixelsPerUnit = pixelsPerUnit;
    // Moved from last, because the size is read through `texture` above.
    sprite->texture = std::move(texture);
    return sprite;
}

std::shared_ptr<const Sprite> LoadSpriteResource(const std::string& file) {
    auto& cache = SpriteFiles::Get().byFile;
    const std::filesystem::path path = resources::Root() / file;
    if (auto it = cache.find(path.string()); it != cache.end()) {
        return it->second;
    }
    // The entry is made before the file is read. Both failure returns leave it null, so the next
    // request finds it and returns null without reading or logging again.
    std::shared_ptr<const Sprite>& slot = cache[path.string()];
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        log::Error("No sprite file '{}' in the resources", file);
        return nullptr;
    }
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string error;
    std::shared_ptr<render::Image2D> texture = DecodeTexture(bytes, error);
    if (!texture) {
        log::Error("The sprite file '{}' does not decode: {}", file, error);
        return nullptr;
    }
    const Vec4 whole(0, 0, static_cast<float>(texture->width), static_cast<float>(texture->height));
    slot = CreateSprite(std::move(texture), whole);
    return slot;
}

}  // namespace platform::ui
