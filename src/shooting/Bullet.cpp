#include "shooting/Bullet.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "core/GameManager.h"
#include "core/SoundManager.h"
#include "shooting/BulletManager.h"
#include "shooting/EffectManager.h"
#include "stage/StageController.h"
#include "ui/UIManager.h"

namespace longshot {
namespace {

constexpr float kMaxStep = 10;           // units a frame, at most
constexpr float kPredictionRange = 100;  // units
constexpr float kFiringCone = 0.5f;      // cosine of 60 degrees
constexpr float kSlowMotionTail = 0.1f;  // seconds of game time before normal speed returns
constexpr const char* kPersonTag = "Player";

NPCController* PersonOf(const platform::Collider& collider) {
    return collider.GetComponentInParent<NPCController>();
}

platform::Rigidbody* BodyOf(const platform::Collider& collider) {
    if (platform::Rigidbody* body = collider.attachedRigidbody()) {
        return body;
    }
    return collider.GetComponentInParent<platform::Rigidbody>();
}

}  // namespace

void Bullet::Initialize(const platform::Vec3& position, const platform::Vec3& direction) {
    initDirection = direction;
    initPosition = position;
    prevPosition = position;
    testedUntil_ = 0;
    // It flies at the top of the scene, so that moving it involves no parent (the pool takes it
    // back under its own object when it returns).
    sceneObject().SetParent(nullptr, false);
    transform().SetPosition(position);
    transform().LookAt(position + direction);
    sceneObject().SetActive(true);
    StartRoutine(GameManager::Delay(lifeTime, [this] { Expire(); }));
    StartRoutine(UpdateRoutine());
}

platform::Routine Bullet::UpdateRoutine() {
    co_await platform::WaitFrame();  // in the launch frame the bullet stays at the muzzle
    while (true) {
        FlyStep(platform::GameTime().deltaTime);
        co_await platform::WaitFrame();
    }
}

void Bullet::FlyStep(float seconds) {
    const platform::Vec3 at = prevPosition + initDirection * std::min(seconds * bulletSpeed, kMaxStep);
    transform().SetPosition(at);
    CheckHit(at);
    prevPosition = at;
}

bool Bullet::CheckHit(const platform::Collider* hitCollider) const {
    return hitCollider != nullptr && &hitCollider->sceneObject() != &sceneObject();
}

bool Bullet::InFiringCone(const platform::RaycastHit& hit) const {
    const platform::Vec3 toHit = hit.point - initPosition;
    return glm::length(toHit) > 0 && glm::dot(initDirection, glm::normalize(toHit)) > kFiringCone;
}

void Bullet::CheckHit(const platform::Vec3& at) {
    const platform::Vec3 step = at - prevPosition;
    const float range = glm::length(step);
    // The look-ahead reaches one step past the bullet; test what no earlier frame has.
    const float reach = glm::dot(at - initPosition, initDirection) + range;
    if (range <= 0 || reach <= testedUntil_) {
        return;
    }
    const platform::Vec3 from = initPosition + initDirection * testedUntil_;
    const float length = reach - testedUntil_;
    testedUntil_ = reach;
    const std::vector<platform::RaycastHit> hits = platform::RaycastAll(from, initDirection, length);

    std::vector<const platform::RaycastHit*> people;
    const platform::RaycastHit* obstacle = nullptr;
    float nearest = std::numeric_limits<float>::max();
    for (const platform::RaycastHit& hit : hits) {
        if (!CheckHit(hit.collider) || !InFiringCone(hit)) {
            continue;
        }
        if (hit.collider->CompareTag(kPersonTag)) {
            people.push_back(&hit);
        } else if (hit.distance < nearest) {
            nearest = hit.distance;
            obstacle = &hit;
        }
    }
    for (const platform::RaycastHit* hit : people) {
        if (hit->distance < nearest) {
            StrikePerson(*hit, step);
        }
    }
    if (obstacle != nullptr) {
        StrikeObstacle(*obstacle);
    }
}

void Bullet::StrikePerson(const platform::RaycastHit& hit, const platform::Vec3& step) {
    NPCController* person = PersonOf(*hit.collider);
    if (person == nullptr) {
        return;
    }
    platform::Rigidbody* body = BodyOf(*hit.collider);
    GameManager& game = *GameManager::instance();
    if (actionBullet_ && person->TargetNo() != -1 && !person->IsDead()) {
        person->RagdollController()->InitVelocity();
        game.SetActionCameraTarget(nullptr);
        game.DelaySelf(kSlowMotionTail, [] { GameManager::instance()->SetTimeScale(false); });
        actionBullet_ = false;
    }
    person->OnHitBullet(body, step);
    SoundManager::instance()->PlayStrike(true);
    if (Effect* effect = EffectManager::instance()->GenerateEffect(EffectType::OnHit)) {
        effect->Initialize(&BulletManager::instance()->transform(), hit.point, hit.transform->rotation(),
                           hit.normal);
    }
    if (StageController* stage = game.CurrentStage()) {
        stage->Escape();
    }
}

void Bullet::StrikeObstacle(const platform::RaycastHit& hit) {
    BulletManager::instance()->ReturnBullet(this);
    SoundManager::instance()->PlayStrike(false);
    if (Effect* effect = EffectManager::instance()->GenerateEffect(EffectType::BulletHitGround)) {
        effect->Initialize(&hit.collider->transform(), hit.point, hit.transform->rotation(), hit.normal);
    }
    if (StageController* stage = GameManager::instance()->CurrentStage()) {
        stage->Escape();
    }
    if (actionBullet_) {
        EndActionShot();
    }
}

void Bullet::EndActionShot() {
    GameManager& game = *GameManager::instance();
    game.SetActionCameraActive(false);
    game.SetTimeScale(false);
    UIManager::instance()->SetUI(GameStep::InGame);
    actionBullet_ = false;
}

void Bullet::Expire() {
    // A bullet camera's shot that flew past everything ends as a strike on an obstacle would.
    if (actionBullet_) {
        EndActionShot();
    }
    BulletManager::instance()->ReturnBullet(this);
}

NPCController* Bullet::CheckHitTarget() const {
    for (const platform::RaycastHit& hit :
         platform::RaycastAll(initPosition, initDirection, kPredictionRange)) {
        if (!CheckHit(hit.collider) || !InFiringCone(hit) || !hit.collider->CompareTag(kPersonTag)) {
            continue;
        }
        NPCController* person = PersonOf(*hit.collider);
        if (person != nullptr && person->TargetNo() != -1 && !person->IsDead()) {
            return person;
        }
    }
    return nullptr;
}

}  // namespace longshot
