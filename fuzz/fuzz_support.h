#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/scene/template.h"

// What every fuzz target shares: the input as text, and the one run of the game that the
// template and animation readers need (their resource folder is the game's own, so inputs may
// instance the shipped templates and clips).
namespace fuzzing {

inline std::string_view AsText(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// Makes the run on first use: resource folder set, every component type the game knows registered.
void EnsureGameRun();

// Makes the run on first use and parses `text` as the game parses a resource file: the JSON, or none
// when it does not parse (which must say why).
std::shared_ptr<const platform::Json> ParseInput(std::string_view text);

// Reads `text` as the game reads a template file (parse, then build the tree outside the scene);
// a refusal must say why.
void ReadTemplateText(std::string_view text);

// Stops the process loudly: a property the target checks does not hold.
[[noreturn]] void Fault(std::string_view what);

}  // namespace fuzzing
