#pragma once

#include "core/GameTypes.h"
#include "platform/math/math.h"
#include "platform/scene/component.h"
#include "platform/scene/fields.h"

namespace longshot {

// A short visual effect where a bullet struck: it places itself with its up axis along the struck
// surface's normal, follows the parent it is given, and goes back to its pool after its lifetime.
class Effect : public platform::Component {
  public:
    virtual void Initialize(platform::Transform* parent, const platform::Vec3& position,
                            const platform::Quat& rotation, const platform::Vec3& normal);

    longshot::EffectType effectType = longshot::EffectType::BulletHitGround;
    float lifeTime = 1;  // seconds of game time

    static void Fields(platform::FieldTable<Effect>& t) {
        t.Add("effectType", &Effect::effectType).Add("lifeTime", &Effect::lifeTime);
    }
};

}  // namespace longshot
