/*
 * Places and shows a strike effect, then starts the delay that hands it back to EffectManager
 * under its own type.
 */
#include "shooting/Effect.h"

#include "core/GameManager.h"
#include "shooting/EffectManager.h"

namespace longshot {

void Effect::Initialize(platform::Transform* parent, const platform::Vec3& position,
                        const platform::Quat& rotation, const platform::Vec3& normal) {
    transform().SetPosition(position);
    transform().SetRotation(rotation);
    // Set after the rotation, which would otherwise overwrite the up axis.
    transform().SetUp(normal);
    sceneObject().SetParent(parent != nullptr ? &parent->sceneObject() : nullptr, true);
    sceneObject().SetActive(true);
    StartRoutine(GameManager::Delay(
        lifeTime, [this] { EffectManager::instance()->ReturnEffect(effectType, &sceneObject()); }));
}

}  // namespace longshot
