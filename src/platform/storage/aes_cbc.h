#pragma once

#include <optional>
#include <string>
#include <string_view>

// AES-256 in CBC mode with PKCS#7 padding.
namespace platform::storage {

inline constexpr size_t kAes256KeyBytes = 32;
inline constexpr size_t kAesBlockBytes = 16;

// `key` must be 32 bytes and `iv` 16; otherwise, or if the cipher fails, none with `error` set.
std::optional<std::string> Aes256CbcEncrypt(std::string_view plain, std::string_view key, std::string_view iv,
                                            std::string& error);
// None with `error` set as well when the padding is wrong (another key, or damaged bytes).
std::optional<std::string> Aes256CbcDecrypt(std::string_view encrypted, std::string_view key,
                                            std::string_view iv, std::string& error);

}  // namespace platform::storage
