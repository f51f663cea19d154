#include "platform/render/palette.h"

#include <stb_image.h>

#include <memory>
#include <unordered_map>

#include "platform/frame/process_wide.h"
#include "platform/log/log.h"
#include "platform/scene/template.h"

namespace platform::render {
namespace {

// The process's palettes, read once per file (none for a file that could not be read).
struct PaletteFiles : ProcessWide<PaletteFiles> {
    std::unordered_map<std::string, std::unique_ptr<Palette>> byFile;
};

}  // namespace

Palette::Palette(std::string file, std::vector<Color> swatches)
    : file_(std::move(file)), swatches_(std::move(swatches)) {}

const Palette* Palette::Load(const std::string& path) {
    if (path.empty()) {
        return nullptr;
    }
    // Cached by file, so a new resources folder reads its palettes afresh; a file that failed stays
    // failed (none) and is not reported again.
    auto& cache = PaletteFiles::Get().byFile;
    const std::string file = (resources::Root() / path).string();
    if (auto it = cache.find(file); it != cache.end()) {
        return it->second.get();
    }
    int width = 0;
    int height = 0;
    int channels = 0;
    stbi_uc* pixels = stbi_load(file.c_str(), &width, &height, &channels, 4);
    std::unique_ptr<Palette>& entry = cache[file];
    if (pixels == nullptr) {
        log::Error("The palette '{}' cannot be read: {}", file, stbi_failure_reason());
        return nullptr;
    }
    std::vector<Color> swatches(static_cast<size_t>(width));
    for (size_t i = 0; i < swatches.size(); ++i) {
        const stbi_uc* p = pixels + 4 * i;
        swatches[i] = {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
    }
    stbi_image_free(pixels);
    entry.reset(new Palette(file, std::move(swatches)));
    return entry.get();
}

std::optional<Color> Palette::Swatch(int index) const {
    if (index >= 0 && static_cast<size_t>(index) < swatches_.size()) {
        return swatches_[static_cast<size_t>(index)];
    }
    if (!reportedNarrow_) {
        reportedNarrow_ = true;
        log::Error("The palette '{}' has {} swatches; a mesh asks for swatch {}", file_, swatches_.size(),
                   index);
    }
    return std::nullopt;
}

}  // namespace platform::render
