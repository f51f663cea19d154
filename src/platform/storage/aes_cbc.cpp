/*
 * Both directions share one routine over OpenSSL's EVP interface, which differs only in a flag and
 * an error text. It checks the sizes, sets up a context, feeds the whole input in one update, then
 * finalises and trims the output. Failure at any step returns none with `error` set, and the
 * context is freed on each path.
 */
#include "platform/storage/aes_cbc.h"

#include <openssl/evp.h>

#include <memory>

namespace platform::storage {
namespace {

struct ContextFree {
    void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};

std::optional<std::string> Run(bool encrypt, std::string_view input, std::string_view key,
                               std::string_view iv, std::string& error) {
    // OpenSSL takes bare pointers and reads 32 and 16 bytes from them, so shorter input would be
    // read past its end.
    if (key.size() != kAes256KeyBytes || iv.size() != kAesBlockBytes) {
        error = "the key must be 32 bytes and the initialisation vector 16";
        return std::nullopt;
    }
    const std::unique_ptr<EVP_CIPHER_CTX, ContextFree> context(EVP_CIPHER_CTX_new());
    const auto* keyBytes = reinterpret_cast<const unsigned char*>(key.data());
    const auto* ivBytes = reinterpret_cast<const unsigned char*>(iv.data());
    if (!context || EVP_CipherInit_ex(context.get(), EVP_aes_256_cbc(), nullptr, keyBytes, ivBytes,
                                      encrypt ? 1 : 0) != 1) {
        error = "the cipher could not be set up";
        return std::nullopt;
    }
    // Padding adds 1 to 16 bytes, so one extra block is enough: 20 bytes encrypt to 32 within a
    // buffer of 36, and 16 bytes also become 32.
    std::string output(input.size() + kAesBlockBytes, '\0');
    auto* out = reinterpret_cast<unsigned char*>(output.data());
    int length = 0;
    int finalLength = 0;
    if (EVP_CipherUpdate(context.get(), out, &length, reinterpret_cast<const unsigned char*>(input.data()),
                         static_cast<int>(input.size())) != 1 ||
        EVP_CipherFinal_ex(context.get(), out + length, &finalLength) != 1) {
        error = encrypt ? "encryption failed" : "the text does not decrypt under this key (bad padding)";
        return std::nullopt;
    }
    // The final step writes straight after the update's bytes, so the sum of both lengths is the
    // true size; the rest is unused buffer.
    output.resize(static_cast<size_t>(length + finalLength));
    return output;
}

}  // namespace

std::optional<std::string> Aes256CbcEncrypt(std::string_view plain, std::string_view key, std::string_view iv,
                                            std::string& error) {
    return Run(true, plain, key, iv, error);
}

std::optional<std::string> Aes256CbcDecrypt(std::string_view encrypted, std::string_view key,
                                            std::string_view iv, std::string& error) {
    return Run(false, encrypted, key, iv, error);
}

}  // namespace platform::storage
