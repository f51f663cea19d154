#include "app/game_app.h"
#include "data/CSVReader.h"
#include "data/DataManager.h"
#include "data/UserDataManager.h"
#include "platform/scene/template.h"

namespace longshot {

void RegisterComponentTypes() {
    platform::ComponentRegistry& registry = platform::ComponentRegistry::Get();
    registry.Add<CSVReader>("CSVReader");
    registry.Add<DataManager>("DataManager");
    registry.Add<UserDataManager>("UserDataManager");
}

}  // namespace longshot
