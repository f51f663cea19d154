#include "platform/media/image_decoding.h"

#include <spdlog/fmt/fmt.h>
#include <stb_image.h>

#include <algorithm>
#include <limits>

namespace platform::media {
namespace {

bool StartsWith(std::span<const uint8_t> bytes, std::span<const uint8_t> signature) {
    return bytes.size() >= signature.size() && std::equal(signature.begin(), signature.end(), bytes.begin());
}

constexpr uint8_t kPngSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr uint8_t kJpegSignature[] = {0xFF, 0xD8, 0xFF};

// Whether every chunk of a PNG fits in the file: the decoder grows its buffer to a data chunk's
// stated length before it reads the chunk, so a few bytes could make it ask for gigabytes.
bool PngChunksFit(std::span<const uint8_t> bytes) {
    size_t at = sizeof kPngSignature;
    while (at + 8 <= bytes.size()) {
        const size_t length = size_t{bytes[at]} << 24 | size_t{bytes[at + 1]} << 16 |
                              size_t{bytes[at + 2]} << 8 | size_t{bytes[at + 3]};
        if (length > bytes.size() - at - 8) {
            return false;
        }
        if (std::equal(bytes.begin() + static_cast<std::ptrdiff_t>(at + 4),
                       bytes.begin() + static_cast<std::ptrdiff_t>(at + 8), "IEND")) {
            return true;
        }
        at += 12 + length;  // length, type, data, check sum
    }
    return true;
}

// Whether every Huffman table that the decoder could read from a JPEG holds at most 256 codes,
// the size of its tables: the system's decoder trusts the counts and writes past them otherwise.
// Every "FF C4" pair of bytes is read as the table segment it may start, wherever it lies, so no
// way the decoder walks the file reaches a table that was not checked; bytes past the end read as
// 0, as they do in the decoder.
bool JpegTablesFit(std::span<const uint8_t> bytes) {
    const auto byte = [&](size_t at) -> size_t { return at < bytes.size() ? bytes[at] : 0; };
    for (size_t marker = 0; marker + 1 < bytes.size(); ++marker) {
        if (bytes[marker] != 0xFF || bytes[marker + 1] != 0xC4) {
            continue;
        }
        size_t at = marker + 2;
        // The segment's length, less its own two bytes (as a signed count, as the decoder keeps it).
        long left = static_cast<long>(byte(at) << 8 | byte(at + 1)) - 2;
        at += 2;
        while (left > 0 && at < bytes.size()) {
            size_t codes = 0;
            for (size_t i = 1; i <= 16; ++i) {
                codes += byte(at + i);
            }
            if (codes > 256) {
                return false;
            }
            at += 17 + codes;
            left -= static_cast<long>(17 + codes);
        }
    }
    return true;
}

// Whether every scan of a JPEG uses Huffman tables defined before it: the system's decoder leaves
// an undefined table as it found it in memory, and its result then depends on what was there.
// Walks the marker segments in order, and the coded data after each scan to the next marker. A
// scan whose first coefficient is 0 uses its DC table, one whose last is above 0 its AC table.
bool JpegScansHaveTheirTables(std::span<const uint8_t> bytes) {
    const auto byte = [&](size_t at) -> unsigned { return at < bytes.size() ? bytes[at] : 0; };
    bool defined[2][4] = {};  // [DC or AC][table id]
    size_t at = 2;            // past the start-of-image marker
    while (at + 1 < bytes.size()) {
        if (bytes[at] != 0xFF) {
            ++at;  // the decoder skips what is not a marker
            continue;
        }
        const unsigned marker = bytes[at + 1];
        if (marker == 0xFF || marker == 0x00 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) {
            ++at;  // fill bytes, stuffed zeros and the markers without a segment
            continue;
        }
        if (marker == 0xD9) {
            return true;
        }
        const size_t start = at + 4;
        const size_t end = at + 2 + (byte(at + 2) << 8 | byte(at + 3));
        if (marker == 0xC4) {
            for (size_t table = start; table < end && table < bytes.size();) {
                const unsigned kind = byte(table) >> 4;
                const unsigned id = byte(table) & 15;
                if (kind < 2 && id < 4) {
                    defined[kind][id] = true;
                }
                size_t codes = 0;
                for (size_t i = 1; i <= 16; ++i) {
                    codes += byte(table + i);
                }
                table += 17 + codes;
            }
        } else if (marker == 0xDA) {
            const unsigned components = byte(start);
            const size_t spectrum = start + 1 + 2 * components;
            for (unsigned i = 0; i < components; ++i) {
                const unsigned tables = byte(start + 2 + 2 * i);
                if ((byte(spectrum) == 0 && !defined[0][(tables >> 4) & 3]) ||
                    (byte(spectrum + 1) > 0 && !defined[1][tables & 3])) {
                    return false;
                }
            }
        }
        at = std::max(end, at + 2);
    }
    return true;
}

}  // namespace

std::shared_ptr<render::Image2D> DecodeImage(std::span<const uint8_t> bytes, std::string& error,
                                             int maxSide) {
    if (bytes.size() > static_cast<size_t>(std::numeric_limits<int>::max())) {
        error = "too many bytes";
        return nullptr;
    }
    int width = 0;
    int height = 0;
    int channels = 0;
    // Only these two formats, by their signatures: the decoder knows others (GIF, PSD, HDR, ...)
    // that a file from a server has no business reaching.
    const bool jpeg = StartsWith(bytes, kJpegSignature);
    if (!jpeg && !StartsWith(bytes, kPngSignature)) {
        error = "not a PNG or JPEG picture";
        return nullptr;
    }
    // Before the decoder reads even the header.
    if (!jpeg && !PngChunksFit(bytes)) {
        error = "a PNG chunk runs past the end of the file";
        return nullptr;
    }
    if (jpeg && !JpegTablesFit(bytes)) {
        error = "a JPEG Huffman table holds more than 256 codes";
        return nullptr;
    }
    if (jpeg && !JpegScansHaveTheirTables(bytes)) {
        error = "a JPEG scan uses a Huffman table that is not defined";
        return nullptr;
    }
    if (stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width, &height, &channels) ==
        0) {
        error = "not a PNG or JPEG picture";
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
