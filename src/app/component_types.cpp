#include "app/game_app.h"

namespace longshot {

void RegisterComponentTypes() {}

}  // namespace longshot
