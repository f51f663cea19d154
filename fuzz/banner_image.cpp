// A downloaded banner picture, as NRBannerAds checks it before keeping the file and decodes it
// when the banner is shown.
#include "fuzz_support.h"
#include "monetisation/BannerFiles.h"
#include "platform/media/image_decoding.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> bytes(data, size);
    std::string error;
    // The name is the same for every input, so only the bytes decide the outcome.
    if (!longshot::banner_files::IsUsableFile("banner.png", bytes, error)) {
        if (error.empty()) {
            fuzzing::Fault("a picture refused without a reason");
        }
        return 0;
    }
    // The same bytes go through both steps, so whatever the check accepts has to decode here too.
    const std::shared_ptr<const platform::ui::Sprite> sprite = platform::media::DecodeSprite(bytes, error);
    if (!sprite) {
        fuzzing::Fault("a picture kept as usable that does not decode when shown");
    }
    const platform::render::Image2D& image = *sprite->texture;
    // Both sides are widened to size_t before multiplying. At four bytes a pixel, a 2 by 3 picture
    // must hold exactly 2 * 3 * 4 = 24 bytes.
    if (image.width > platform::media::kMaxImageSide || image.height > platform::media::kMaxImageSide ||
        image.rgba.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4) {
        fuzzing::Fault("a decoded picture larger than the limit or of the wrong size");
    }
    return 0;
}
