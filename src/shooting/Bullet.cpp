#include "shooting/Bullet.h"

#include <algorithm>
#include <limits>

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

// The body the hit's collider belongs to, as the ray found it; else the nearest one above it.
platform::Rigidbody* BodyOf(const platform::RaycastHit& hit) {
    return hit.rigidbody != nullptr ? hit.rigidbody : hit.collider->attachedRigidbody();
}

}  // namespace

void Bullet::Initialize(const platform::Vec3& position, const platform::Vec3& direction) {
    initDirection = direction;
    initPosition = position;
    prevPosition = position;
    testedUntil_ = 0;
    physics_ = &platform::PhysicsWorld::Get();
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
    const float range = std::min(seconds * bulletSpeed, kMaxStep);
    const platform::Vec3 at = prevPosition + initDirection * range;
    transform().SetPosition(at);
    CheckHit(at, range);
    prevPosition = at;
}

bool Bullet::CheckHit(const platform::Collider* hitCollider) const {
    return hitCollider != nullptr && &hitCollider->sceneObject() != &sceneObject();
}

bool Bullet::InFiringCone(const platform::RaycastHit& hit) const {
    // cos(angle) > kFiringCone, without the square root: along / |toHit| > c for along > 0.
    const platform::Vec3 toHit = hit.point - initPosition;
    const float along = glm::dot(initDirection, toHit);
    return along > 0 && along * along > kFiringCone * kFiringCone * glm::dot(toHit, toHit);
}

Bullet::Struck Bullet::Classify(const platform::RaycastHit& hit) const {
    if (!CheckHit(hit.collider) || !InFiringCone(hit)) {
        return Struck::Nothing;
    }
    return hit.collider->CompareTag(kPersonTag) ? Struck::Person : Struck::Obstacle;
}

void Bullet::CheckHit(const platform::Vec3& at, float range) {
    const platform::Vec3 step = at - prevPosition;
    // The look-ahead reaches one step past the bullet; test what no earlier frame has.
    const float reach = glm::dot(at - initPosition, initDirection) + range;
    if (range <= 0 || reach <= testedUntil_) {
        return;
    }
    const platform::Vec3 from = initPosition + initDirection * testedUntil_;
    const float length = reach - testedUntil_;
    testedUntil_ = reach;
    physics_->RaycastAll(from, initDirection, hits_, length);

    // The nearest obstacle first (of equal distances the first met), then every person nearer than
    // it, in the order the ray met them.
    const platform::RaycastHit* obstacle = nullptr;
    for (const platform::RaycastHit& hit : hits_) {
        if ((obstacle == nullptr || hit.distance < obstacle->distance) && Classify(hit) == Struck::Obstacle) {
            obstacle = &hit;
        }
    }
    const float nearest = obstacle != nullptr ? obstacle->distance : std::numeric_limits<float>::max();
    for (const platform::RaycastHit& hit : hits_) {
        if (hit.distance < nearest && Classify(hit) == Struck::Person) {
            StrikePerson(hit, step);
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
    platform::Rigidbody* body = BodyOf(hit);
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
