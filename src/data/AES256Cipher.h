#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace longshot {

// The save cipher: AES-256-CBC with PKCS#7 padding and a zero initialisation vector, written as
// standard Base64. The fixed vector makes equal texts give equal ciphertexts.
class AES256Cipher {
  public:
    // The Base64 text of the encrypted UTF-8 bytes of `Input`; none unless `key` is 32 bytes.
    static std::optional<std::string> AES_encrypt(std::string_view Input, std::string_view key);
    // The text whose encryption `Input` is; none, with `whyNot` set, when `Input` is not Base64 or
    // does not decrypt under `key`.
    static std::optional<std::string> AES_decrypt(std::string_view Input, std::string_view key,
                                                  std::string* whyNot = nullptr);
};

}  // namespace longshot
