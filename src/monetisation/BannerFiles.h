#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

// What a cross-promotion banner may take from a list that came from a server: the names its
// files are saved under, the kind of banner a name makes, whether downloaded bytes are such a
// file, and the store page a tap opens.
namespace longshot::banner_files {

inline constexpr size_t kMaxFileNameLength = 64;

// The name a banner file is saved under: the part of `url` after its last "/" when that is a
// plain file name (letters, digits, ".", "-", "_"; no leading dot; at most kMaxFileNameLength
// characters); else none, and the entry gets no file.
std::optional<std::string> FileNameOf(std::string_view url);

enum class Kind { None, Image, Video };
// By the name, tested in this order: ".jpg" or ".png" anywhere in it is an image, else ".mp4" or
// ".avi" a video, else nothing that is shown.
Kind KindOf(std::string_view fileName);

// Whether `bytes` are a complete file of that kind: a picture that decodes within the size limit,
// or a video whose container is the one its name says. `error` says why not.
bool IsUsableFile(std::string_view fileName, std::span<const uint8_t> bytes, std::string& error);

// The store's product page of `productId` under `host`: "<host>store/apps/details?id=<id>", the id
// percent-encoded; none unless the id has the package-name form (segments of letters, digits and
// "_" joined by ".").
std::optional<std::string> ProductPageUrl(std::string_view host, std::string_view productId);

}  // namespace longshot::banner_files
