#include "platform/media/image_decoding.h"

#include <spdlog/fmt/fmt.h>
#include <stb_image.h>

#include <limits>

namespace platform::media {

std::shared_ptr<render::Image2D> DecodeImage(std::span<const uint8_t> bytes, std::string& error,
                                             int maxSide) {
    if (bytes.size() > static_cast<size_t>(std::numeric_limits<int>::max())) {
        error = "too many bytes";
        return nullptr;
    }
    int width = 0;
    int height = 0;
    int channels = 0;
    if (stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width, &height, &channels) ==
        0) {
        error = stbi_failure_reason() != nullptr ? stbi_failure_reason() : "not a PNG or JPEG picture";
        return nullptr;
    }
    if (width <= 0 || height <= 0 || width > maxSide || height > maxSide) {
        error = fmt::format("{} x {} pixels is larger than {} a side", width, height, maxSide);
        return nullptr;
    }
    return ui::DecodeTexture(bytes, error);
}

std::shared_ptr<const ui::Sprite> DecodeSprite(std::span<const uint8_t> bytes, std::string& error,
                                               int maxSide) {
    std::shared_ptr<render::Image2D> texture = DecodeImage(bytes, error, maxSide);
    if (!texture) {
        return nullptr;
    }
    const Vec4 whole(0, 0, static_cast<float>(texture->width), static_cast<float>(texture->height));
    return ui::CreateSprite(std::move(texture), whole, Vec2(0.5f), 100);
}

}  // namespace platform::media
