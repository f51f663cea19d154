/*
 * Gives each game step the fixed name that is reported and shown for it, and "Unknown" for a value
 * outside the enumeration.
 */
#include "core/GameTypes.h"

namespace longshot {

const char* ToString(GameStep step) {
    switch (step) {
        case GameStep::Lobby:
            return "Lobby";
        case GameStep::InGame:
            return "InGame";
        case GameStep::Result:
            return "Result";
        case GameStep::ActionCamera:
            return "ActionCamera";
        case GameStep::Loading:
            return "Loading";
    }
    return "Unknown";
}

}  // namespace longshot
