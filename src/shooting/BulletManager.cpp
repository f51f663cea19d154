/*
 * Bullets move between two lists: bulletList holds the idle ones and handedOut_ those in use.
 * GenerateBullet takes from the front of the first and records the bullet in the second, while
 * ReturnBullet goes the other way and adds at the back. Both drop references that have become
 * empty as they pass.
 */
#include "shooting/BulletManager.h"

#include "platform/scene/template.h"

namespace longshot {

void BulletManager::Load(std::function<void()> complete) {
    for (int i = 0; i < generateCount; ++i) {
        CreateBullet();
    }
    complete();
}

void BulletManager::CreateBullet() {
    platform::SceneObject* bullet = platform::Instantiate(bulletObject.path, &sceneObject());
    if (bullet == nullptr || bullet->GetComponent<Bullet>() == nullptr) {
        platform::log::Error("The bullet template '{}' has no Bullet: no bullet is made", bulletObject.path);
        return;
    }
    bullet->SetActive(false);
    bulletList.emplace_back(bullet);
}

Bullet* BulletManager::GenerateBullet() {
    std::erase_if(bulletList, [](const auto& b) { return !b; });
    if (bulletList.empty()) {
        CreateBullet();
        // CreateBullet adds nothing when the template fails, so the list is tested again before
        // front() is read.
        if (bulletList.empty()) {
            return nullptr;
        }
    }
    platform::SceneObject* bullet = bulletList.front().get();
    bulletList.erase(bulletList.begin());
    handedOut_.emplace_back(bullet);
    return bullet->GetComponent<Bullet>();
}

void BulletManager::ReturnBullet(Bullet* bullet) {
    platform::SceneObject& object = bullet->sceneObject();
    std::erase_if(handedOut_, [&object](const auto& b) { return !b || b.get() == &object; });
    object.SetParent(&sceneObject(), true);
    object.SetActive(false);
    bulletList.emplace_back(&object);
}

void BulletManager::ReturnFlyingBullets() {
    // ReturnBullet erases from handedOut_, which would invalidate the loop's iterators, so the
    // loop walks a copy.
    for (const auto& bullet : std::vector(handedOut_)) {
        if (bullet) {
            ReturnBullet(bullet->GetComponent<Bullet>());
        }
    }
}

}  // namespace longshot
