#pragma once

#include <map>
#include <vector>

#include "core/ServiceSingleton.h"
#include "shooting/Effect.h"

namespace longshot {

// One pool of idle strike effects per type, made from "Prefabs/Effect/<type>" when a pool is empty;
// taken from the front, returned at the back, never shrunk.
class EffectManager : public ServiceSingleton<EffectManager> {
  public:
    // An idle effect of the type, or a new one; none (logged) when its template cannot be made.
    Effect* GenerateEffect(longshot::EffectType effectType);
    Effect* CreateEffect(longshot::EffectType effectType);
    void ReturnEffect(longshot::EffectType effectType, platform::SceneObject* effect);

    std::map<longshot::EffectType, std::vector<platform::Ref<platform::SceneObject>>> effectDictionary;
};

}  // namespace longshot
