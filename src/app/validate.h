#pragma once

#include <ostream>

#include "app/game_app.h"

namespace longshot {

// Checks the game's tables and templates against what the game relies on: every stage row names a
// stage template that loads and keeps the stage rules, both strike effects and the bullet template
// are what the shot needs. Prints each problem as "<file>: <JSON pointer>: <rule>" (an empty
// pointer is the whole file) and returns how many it found. Boots the game headless to read them.
int ValidateGameData(AppOptions options, std::ostream& out);

}  // namespace longshot
