#pragma once

#include <optional>

#include "ui/LanguageType.h"

namespace longshot {

// The language the interface speaks: the player's choice, else the system's (the run's).
LanguageType InterfaceLanguage();
// None: follow the system's language.
void SetInterfaceLanguage(std::optional<LanguageType> choice);
// How many times the choice has changed in this run, so that labels know when to translate again.
int InterfaceLanguageChanges();

}  // namespace longshot
