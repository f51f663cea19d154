#pragma once

#include <vector>

#include "core/ServiceSingleton.h"
#include "shooting/Bullet.h"

namespace longshot {

// The pool of bullets: made at start-up, handed out first in first out, grown by one whenever none
// is idle, never shrunk. Idle bullets are inactive children of the service's object.
class BulletManager : public ServiceSingleton<BulletManager> {
  public:
    // Makes `generateCount` bullets, then completes.
    void Load(std::function<void()> complete) override;
    void CreateBullet();
    // The first idle bullet (a new one when none is idle), still inactive.
    Bullet* GenerateBullet();
    void ReturnBullet(Bullet* bullet);
    // Every bullet handed out and not yet back returns to the pool, its routines ended.
    void ReturnFlyingBullets();

    int generateCount = 5;
    platform::ResourcePath bulletObject;
    std::vector<platform::Ref<platform::SceneObject>> bulletList;

    static void Fields(platform::FieldTable<BulletManager>& t) {
        t.Add("generateCount", &BulletManager::generateCount)
            .Add("bulletObject", &BulletManager::bulletObject);
    }

  private:
    std::vector<platform::Ref<platform::SceneObject>> handedOut_;
};

}  // namespace longshot
