/*
 * Checks text and bytes from a downloaded banner list before they are used as file names, media or
 * store links. A URL is cut to a plain name by FileNameOf, the name alone decides the kind in
 * KindOf, and IsUsableFile then tests the bytes against that kind. The functions keep no state and
 * report a refusal through an empty optional or false.
 */
#include "monetisation/BannerFiles.h"

#include <spdlog/fmt/fmt.h>

#include <algorithm>
#include <cctype>

#include "platform/media/image_decoding.h"

namespace longshot::banner_files {
namespace {

// Takes unsigned char because std::isalnum is undefined for negative values, which a plain char
// above 127 can be.
bool IsNameCharacter(unsigned char c) {
    return std::isalnum(c) != 0 || c == '.' || c == '-' || c == '_';
}

bool Contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

bool StartsWithAt(std::span<const uint8_t> bytes, size_t at, std::string_view expected) {
    // The length is tested first, so input that is too short gives false instead of reading past
    // its end.
    return bytes.size() >= at + expected.size() &&
           std::equal(expected.begin(), expected.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
}

// mp4: a box of type "ftyp" first. avi: a RIFF file of form "AVI ".
bool IsVideoContainer(std::string_view fileName, std::span<const uint8_t> bytes) {
    if (Contains(fileName, ".mp4")) {
        // The first four bytes of an mp4 box hold its size, so the type starts at offset 4.
        return StartsWithAt(bytes, 4, "ftyp");
    }
    // A RIFF header is the tag, a four-byte size and then the form, which puts "AVI " at offset 8.
    return StartsWithAt(bytes, 0, "RIFF") && StartsWithAt(bytes, 8, "AVI ");
}

std::string PercentEncode(std::string_view text) {
    std::string encoded;
    for (const unsigned char c : text) {
        if (std::isalnum(c) != 0 || c == '-' || c == '_' || c == '.' || c == '~') {
            encoded += static_cast<char>(c);
        } else {
            // Two upper-case hex digits per byte: a space becomes %20.
            encoded += fmt::format("%{:02X}", c);
        }
    }
    return encoded;
}

bool IsPackageName(std::string_view id) {
    // Rules out empty segments: "com.example.game" passes, while ".game", "game." and "com..game"
    // do not.
    if (id.empty() || id.front() == '.' || id.back() == '.' || Contains(id, "..")) {
        return false;
    }
    return std::all_of(id.begin(), id.end(),
                       [](unsigned char c) { return std::isalnum(c) != 0 || c == '_' || c == '.'; });
}

}  // namespace

std::optional<std::string> FileNameOf(std::string_view url) {
    const size_t slash = url.rfind('/');
    // A query string stays part of the name and so rejects it: "a/b.png" gives "b.png", but
    // "a/b.png?v=2" gives none because of the "?".
    const std::string_view name = slash == std::string_view::npos ? url : url.substr(slash + 1);
    if (name.empty() || name.size() > kMaxFileNameLength || name.front() == '.' ||
        !std::all_of(name.begin(), name.end(), IsNameCharacter)) {
        return std::nullopt;
    }
    return std::string(name);
}

Kind KindOf(std::string_view fileName) {
    if (Contains(fileName, ".jpg") || Contains(fileName, ".png")) {
        return Kind::Image;
    }
    if (Contains(fileName, ".mp4") || Contains(fileName, ".avi")) {
        return Kind::Video;
    }
    return Kind::None;
}

bool IsUsableFile(std::string_view fileName, std::span<const uint8_t> bytes, std::string& error) {
    switch (KindOf(fileName)) {
        case Kind::Image:
            return platform::media::DecodeImage(bytes, error) != nullptr;
        case Kind::Video:
            if (!IsVideoContainer(fileName, bytes)) {
                error = "not the video container its name says";
                return false;
            }
            return true;
        case Kind::None:
            break;
    }
    error = "not a picture or a video by its name";
    return false;
}

std::optional<std::string> ProductPageUrl(std::string_view host, std::string_view productId) {
    if (!IsPackageName(productId)) {
        return std::nullopt;
    }
    // The host is joined without a separator, so it must end in "/" itself.
    return fmt::format("{}store/apps/details?id={}", host, PercentEncode(productId));
}

}  // namespace longshot::banner_files
