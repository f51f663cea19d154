#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform::storage {

// A short piece of `text` to quote in a message about bad input: at most `maxCharacters` characters
// (code points, never cut inside one), on one line (line feeds, tabs and other control characters
// are written as escapes), and when cut, an ellipsis and the whole length in bytes. So a damaged
// cell of a few megabytes still makes a log line, and a screen, of a few dozen characters.
std::string Excerpt(std::string_view text, size_t maxCharacters = 40);

}  // namespace platform::storage
