/*
 * Wraps OpenSSL's block encoder and decoder, adding the strict input checks and the padding
 * arithmetic that they leave to the caller.
 */
#include "platform/storage/base64.h"

#include <openssl/evp.h>

#include <algorithm>

namespace platform::storage {
namespace {

bool InAlphabet(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

}  // namespace

std::string Base64Encode(std::string_view bytes) {
    // Four characters for each started group of three bytes: 5 bytes give (5 + 2) / 3 = 2 groups,
    // so 8 characters. The encoder also writes a closing zero, which lands on the string's own
    // terminator.
    std::string text(4 * ((bytes.size() + 2) / 3), '\0');
    const int length =
        EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()),
                        reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
    text.resize(static_cast<size_t>(length));
    return text;
}

std::optional<std::string> Base64Decode(std::string_view text) {
    if (text.size() % 4 != 0) {
        return std::nullopt;
    }
    const size_t padding = text.ends_with("==") ? 2 : text.ends_with('=') ? 1 : 0;
    // "=" is not in the alphabet, so one standing before the final padding is refused here.
    if (!std::all_of(text.begin(), text.end() - static_cast<std::ptrdiff_t>(padding), InAlphabet)) {
        return std::nullopt;
    }
    // Sized for full groups: "QUI=" decodes to 3 bytes, and removing its one padding byte leaves
    // the 2 bytes "AB".
    std::string bytes(text.size() / 4 * 3, '\0');
    const int length =
        EVP_DecodeBlock(reinterpret_cast<unsigned char*>(bytes.data()),
                        reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
    if (length < 0) {
        return std::nullopt;
    }
    // The block decoder counts the padding as zero bytes.
    bytes.resize(static_cast<size_t>(length) - padding);
    return bytes;
}

}  // namespace platform::storage
