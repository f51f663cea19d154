/*
 * Turns text into encrypted Base64 text and back. Encryption runs the bytes through the platform's
 * AES-CBC routine and then Base64; decryption undoes the two steps in reverse order and decodes
 * the result as UTF-8. Both directions must use the same vector and key, and a failure at a cipher
 * or Base64 step comes back as an empty optional.
 */
#include "data/AES256Cipher.h"

#include "platform/storage/aes_cbc.h"
#include "platform/storage/base64.h"
#include "platform/storage/text_encoding.h"

namespace longshot {
namespace {

// The length is passed explicitly because a view built from the literal alone would end at its
// first zero byte and be empty.
constexpr std::string_view kZeroIv("\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0", platform::storage::kAesBlockBytes);

}  // namespace

std::optional<std::string> AES256Cipher::AES_encrypt(std::string_view Input, std::string_view key) {
    std::string error;
    const std::optional<std::string> encrypted =
        platform::storage::Aes256CbcEncrypt(Input, key, kZeroIv, error);
    if (!encrypted) {
        return std::nullopt;
    }
    return platform::storage::Base64Encode(*encrypted);
}

std::optional<std::string> AES256Cipher::AES_decrypt(std::string_view Input, std::string_view key,
                                                     std::string* whyNot) {
    const std::optional<std::string> encrypted = platform::storage::Base64Decode(Input);
    if (!encrypted) {
        if (whyNot != nullptr) {
            *whyNot = "it is not Base64";
        }
        return std::nullopt;
    }
    std::string error;
    const std::optional<std::string> plain =
        platform::storage::Aes256CbcDecrypt(*encrypted, key, kZeroIv, error);
    if (!plain) {
        if (whyNot != nullptr) {
            *whyNot = error;
        }
        return std::nullopt;
    }
    return platform::storage::DecodeText(*plain, platform::storage::TextEncoding::Utf8);
}

}  // namespace longshot
