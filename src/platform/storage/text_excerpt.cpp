/*
 * Walks a text one UTF-8 sequence at a time to build a bounded quotation: single bytes pass
 * through an escaping step, longer sequences are copied whole, and text left over adds a size
 * note.
 */
#include "platform/storage/text_excerpt.h"

#include <spdlog/fmt/fmt.h>

namespace platform::storage {
namespace {

// The length of the UTF-8 sequence that starts with `lead`; a stray continuation byte counts alone.
size_t SequenceLength(unsigned char lead) {
    if (lead >= 0xF0) {
        return 4;
    }
    if (lead >= 0xE0) {
        return 3;
    }
    if (lead >= 0xC0) {
        return 2;
    }
    return 1;
}

void AppendVisible(std::string& out, unsigned char c) {
    switch (c) {
        case '\n':
            out += "\\n";
            return;
        case '\r':
            out += "\\r";
            return;
        case '\t':
            out += "\\t";
            return;
        default:
            break;
    }
    if (c < 0x20 || c == 0x7F) {
        out += fmt::format("\\x{:02x}", c);
    } else {
        out += static_cast<char>(c);
    }
}

}  // namespace

std::string Excerpt(std::string_view text, size_t maxCharacters) {
    std::string out;
    size_t at = 0;
    // The limit counts source characters, not output: a tab is one although its escape takes two.
    // "a\tb" with a limit of 2 gives a, the escape, then the ellipsis with 3 bytes.
    for (size_t characters = 0; at < text.size() && characters < maxCharacters; ++characters) {
        const auto lead = static_cast<unsigned char>(text[at]);
        const size_t length = SequenceLength(lead);
        if (length == 1) {
            AppendVisible(out, lead);
        } else {
            out.append(text.substr(at, length));
        }
        // A lead byte near the end may promise more bytes than remain, so the position is clamped
        // to the size.
        at = std::min(text.size(), at + length);
    }
    if (at < text.size()) {
        out += fmt::format("\u2026 ({} bytes in all)", text.size());
    }
    return out;
}

}  // namespace platform::storage
