#pragma once

#include <string>
#include <string_view>

// Decoding text files into the game's UTF-8 strings.
namespace platform::storage {

enum class TextEncoding { Utf7, Utf8, Utf16LittleEndian, Utf32LittleEndian, EucKr };

// `bytes` in `encoding` as UTF-8. A byte sequence that is not valid in the encoding becomes
// U+FFFD, as text decoders do, so decoding never fails.
std::string DecodeText(std::string_view bytes, TextEncoding encoding);

}  // namespace platform::storage
