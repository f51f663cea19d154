#pragma once

#include <optional>
#include <string>
#include <string_view>

// Standard Base64 (RFC 4648 alphabet, "=" padding, no line breaks).
namespace platform::storage {

std::string Base64Encode(std::string_view bytes);
// The bytes `text` encodes; none unless it is strict Base64 (length a multiple of four,
// only the alphabet, padding only at the end).
std::optional<std::string> Base64Decode(std::string_view text);

}  // namespace platform::storage
