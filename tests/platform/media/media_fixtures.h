#pragma once

#include <stb_image_write.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace testing_support {

// A PNG of `width` x `height` pixels in a gradient.
inline std::string PngBytes(int width, int height) {
    std::vector<uint8_t> rgba(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            uint8_t* pixel = &rgba[(static_cast<size_t>(y) * width + x) * 4];
            pixel[0] = static_cast<uint8_t>(255 * x / width);
            pixel[1] = static_cast<uint8_t>(255 * y / height);
            pixel[2] = 200;
            pixel[3] = 255;
        }
    }
    std::string png;
    stbi_write_png_to_func(
        [](void* context, void* data, int size) {
            static_cast<std::string*>(context)->append(static_cast<char*>(data), size);
        },
        &png, width, height, 4, rgba.data(), width * 4);
    return png;
}

inline bool HasFfmpegCommand() {
    return std::system("command -v ffmpeg >/dev/null 2>&1") == 0;
}

// Writes a one-second test-pattern video of 160 x 48 pixels at 25 frames a second with the
// ffmpeg command, in the container of the file's extension (.mp4 or .avi); false when it fails.
inline bool MakeVideo(const std::filesystem::path& file) {
    std::filesystem::create_directories(file.parent_path());
    const std::string command =
        "ffmpeg -v error -y -f lavfi -i testsrc=size=160x48:rate=25 -t 1 "
        "-pix_fmt yuv420p -c:v mpeg4 '" +
        file.string() + "'";
    return std::system(command.c_str()) == 0 && std::filesystem::exists(file);
}

}  // namespace testing_support
