#include "autoplay/Marksman.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/GameManager.h"
#include "platform/frame/runtime.h"
#include "platform/log/log.h"
#include "platform/physics/collider.h"
#include "platform/physics/world_pose.h"
#include "platform/render/screen.h"
#include "platform/ui/canvas.h"
#include "shooting/PlayerController.h"
#include "stage/NPCController.h"
#include "stage/RagdollController.h"
#include "stage/Scenario_EnterShop.h"
#include "stage/StageController.h"
#include "ui/UIManager.h"
#include "ui/UIStep_InGame.h"
#include "ui/UIStep_Lobby.h"
#include "ui/UIStep_Result.h"

namespace longshot {
namespace {

constexpr float kBulletSpeed = 600;          // units per second: the bullet template's
constexpr float kFireDelay = 0.07f;          // game time from the tap's press to the bullet's first step
constexpr float kStrokeHold = 0.34f;         // a short drag held this long is never taken for a tap
constexpr float kShortStroke = 60;           // pixels: a drag shorter than this could be a tap
constexpr float kSettleSeconds = 0.2f;       // the rifle's turn after a stroke
constexpr float kCoarseTurn = 3;             // degrees: nearer than this, the scope takes over
constexpr float kChestTolerance = 0.08f;     // units the bullet's line may pass from the chest
constexpr float kBystanderClearance = 0.9f;  // units a civilian's chest must keep from the path
constexpr float kStill = 0.01f;              // degrees a frame: the rifle has stopped turning
constexpr float kLongestTurn = 0.5f;         // seconds: a turn still going on after this is over
constexpr float kZoomArrived = 0.01f;        // degrees from the scope's field of view
constexpr float kBlockedGiveUp = 4;          // seconds covered before another target is tried
constexpr float kLobbyRead = 1.2f;           // seconds spent reading the briefing
constexpr float kResultRead = 1.5f;
constexpr float kNearDoor = 2.5f;  // units from a shop door where a person may vanish inside
constexpr const char* kPersonTag = "Player";

float Wrap180(float degrees) {
    degrees = std::fmod(degrees + 180.0f, 360.0f);
    return (degrees < 0 ? degrees + 360.0f : degrees) - 180.0f;
}

float AngleBetween(const platform::Quat& a, const platform::Quat& b) {
    const float d = std::min(1.0f, std::abs(glm::dot(a, b)));
    return glm::degrees(2.0f * std::acos(d));
}

platform::Vec2 ViewCentre() {
    return {platform::Screen::width() * 0.5f, platform::Screen::height() * 0.5f};
}

platform::Vec3 Chest(const NPCController& person) {
    const RagdollController* ragdoll = person.RagdollController();
    const platform::Rigidbody* spine = ragdoll ? ragdoll->GetRagdollRigidbody(BodyPart::Spine) : nullptr;
    const platform::Vec3 base = spine ? spine->transform().position() : person.transform().position();
    return base + platform::Vec3(0, 0.2f, 0);
}

platform::Vec3 VelocityOf(const NPCController& person) {
    if (person.IsDead() || !person.pathAgent || !person.pathAgent->enabled()) {
        return platform::Vec3(0);
    }
    return person.pathAgent->velocity();
}

// How far `point` lies from the line through `origin` along unit `direction`, and how far along.
std::pair<float, float> FromLine(const platform::Vec3& origin, const platform::Vec3& direction,
                                 const platform::Vec3& point) {
    const platform::Vec3 offset = point - origin;
    const float along = glm::dot(offset, direction);
    return {glm::length(offset - direction * along), along};
}

bool Shown(const platform::Component* component) {
    return component != nullptr && component->sceneObject().activeInHierarchy();
}

}  // namespace

std::optional<AutoplayMode> ParseAutoplayMode(const std::string& text) {
    if (text == "clear") {
        return AutoplayMode::Clear;
    }
    if (text == "civilian") {
        return AutoplayMode::Civilian;
    }
    if (text == "idle") {
        return AutoplayMode::Idle;
    }
    return std::nullopt;
}

Marksman::Marksman(AutoplayOptions options) : options_(std::move(options)) {}

void Marksman::Attach(platform::Runtime& runtime) {
    runtime_ = &runtime;
    runtime.AddSystem(platform::FramePhase::Input, [this](float) { Frame(); });
}

void Marksman::Frame() {
    const float dt = runtime_->time().deltaTime;
    GameManager* game = GameManager::instance();
    if (game != nullptr && game->CurrentStage() != nullptr) {
        const int step = static_cast<int>(game->currentGameStep);
        if (step != lastStep_) {
            lastStep_ = step;
            stepSeconds_ = 0;
            if (game->currentGameStep == GameStep::Lobby) {
                shots_ = 0;
                resultRecorded_ = false;
                quarry_ = nullptr;
            }
        } else {
            stepSeconds_ += dt;
        }
        waitSeconds_ -= dt;
        if (finger_.Idle() && waitSeconds_ <= 0) {
            switch (game->currentGameStep) {
                case GameStep::Lobby:
                    InLobby();
                    break;
                case GameStep::InGame:
                    InPlay();
                    break;
                case GameStep::Result:
                    AtResult();
                    break;
                default:
                    break;
            }
        }
    }
    finger_.Publish(dt);
}

void Marksman::InLobby() {
    const auto* lobby = UIManager::instance()->GetUIStep<UIStep_Lobby>(GameStep::Lobby);
    if (lobby == nullptr || stepSeconds_ < kLobbyRead || lobby->MissionStarted() ||
        !Shown(lobby->startButton.get())) {
        return;
    }
    if (const auto centre = platform::ui::Canvas::ScreenCentreOf(lobby->startButton->sceneObject())) {
        finger_.Tap(*centre);
        Wait(0.5f);
    }
}

void Marksman::InPlay() {
    GameManager& game = *GameManager::instance();
    PlayerController* rifle = game.CurrentStage()->PlayerController();
    if (options_.mode == AutoplayMode::Idle || rifle == nullptr || rifle->PlayerCamera() == nullptr ||
        runtime_->time().timeScale != 1.0f) {
        return;  // the bullet camera plays in slow motion: nothing to do until it ends
    }
    // Decide only once the rifle has stopped turning and its kick has worn off.
    const platform::Quat now = rifle->transform().localRotation();
    // (Pressed against the end of its reach it never quite stops: then it has turned long enough.)
    const bool still = AngleBetween(now, lastRifleRotation_) < kStill && rifle->curKickPower <= 0;
    lastRifleRotation_ = now;
    turningSeconds_ = still ? 0 : turningSeconds_ + runtime_->time().deltaTime;
    if (!still && turningSeconds_ < kLongestTurn) {
        return;
    }
    NPCController* quarry = ChooseQuarry(*rifle);
    if (quarry != quarry_) {
        quarry_ = quarry;
        blockedSeconds_ = 0;
    }
    if (quarry == nullptr) {
        Wait(0.25f);
        return;
    }
    const bool scope = game.SniperState() == SniperState::Scope;
    if (!scope) {
        const platform::Vec2 turn = TurnTowards(*rifle, AimPoint(*quarry, *rifle, kSettleSeconds));
        if (glm::length(turn) > kCoarseTurn) {
            Turn(*rifle, turn, false);
            return;
        }
        auto* hud = UIManager::instance()->GetUIStep<UIStep_InGame>(GameStep::InGame);
        if (const auto centre = hud && hud->zoomIn
                                    ? platform::ui::Canvas::ScreenCentreOf(hud->zoomIn->sceneObject())
                                    : std::nullopt) {
            finger_.Tap(*centre);
        }
        return;
    }
    if (std::abs(rifle->PlayerCamera()->fieldOfView - rifle->zoomFovValue) > kZoomArrived) {
        return;  // the scope's zoom is still arriving: the rifle takes no tap until it has
    }
    const platform::Transform& eye = rifle->PlayerCamera()->transform();
    const platform::Vec3 aim = AimPoint(*quarry, *rifle, 0);
    if (FromLine(eye.position(), eye.forward(), aim).first > kChestTolerance) {
        // Aim where the quarry will be once the stroke, the settling and the shot are over.
        const float hold = kStrokeHold + kSettleSeconds;
        Turn(*rifle, TurnTowards(*rifle, AimPoint(*quarry, *rifle, hold)), true);
        return;
    }
    if (!rifle->ShootEnable()) {
        return;
    }
    // Every shot stops the scenarios, and a target inside a shop then stays inside for good: no
    // shot while one is inside, nor at one about to step in before the bullet arrives.
    const bool shopRisk = options_.mode == AutoplayMode::Clear && (TargetOutOfSight() || AtShopDoor(*quarry));
    if (shopRisk || !ClearShot(*rifle, *quarry, aim)) {
        blockedSeconds_ += std::max(runtime_->time().deltaTime, 0.1f);
        Wait(0.1f);
        return;
    }
    finger_.Tap(ViewCentre());
    ++shots_;
    Wait(0.2f);
}

void Marksman::AtResult() {
    const auto* result = UIManager::instance()->GetUIStep<UIStep_Result>(GameStep::Result);
    if (result == nullptr || stepSeconds_ < kResultRead) {
        return;
    }
    if (!resultRecorded_) {
        RecordResult();
        resultRecorded_ = true;
        if (options_.stages > 0 && static_cast<int>(records_.size()) >= options_.stages) {
            runtime_->RequestQuit();
            return;
        }
    }
    // NEXT after a clear, RETRY after a failure; whichever the screen offers otherwise.
    const platform::ui::Button* wanted =
        records_.back().cleared ? result->nextButton.get() : result->regameButton.get();
    const platform::ui::Button* other =
        records_.back().cleared ? result->regameButton.get() : result->nextButton.get();
    const platform::ui::Button* button = Shown(wanted) ? wanted : Shown(other) ? other : nullptr;
    if (const auto centre =
            button ? platform::ui::Canvas::ScreenCentreOf(button->sceneObject()) : std::nullopt) {
        finger_.Tap(*centre);
        Wait(1.0f);
    }
}

void Marksman::RecordResult() {
    const GameManager& game = *GameManager::instance();
    const auto* result = UIManager::instance()->GetUIStep<UIStep_Result>(GameStep::Result);
    StageRecord record;
    record.stage = game.CurrentStageNo();
    record.cleared = game.gameResult;
    if (!record.cleared && result != nullptr && result->failedReasonText) {
        record.reason = result->failedReasonText->text;
    }
    record.shots = shots_;
    record.timeLeft = game.CurrentTime();
    record.seed = options_.seed;
    records_.push_back(record);
    platform::log::Info("Autoplay: stage {} {}{}, {} shots, {:.2f} s left", record.stage,
                        record.cleared ? "cleared" : "failed",
                        record.reason ? " (" + *record.reason + ")" : "", record.shots, record.timeLeft);
    if (!options_.report.empty()) {
        std::string error;
        if (!WriteAutoplayReport(options_.report, records_, error)) {
            platform::log::Error("Autoplay report: {}", error);
        }
    }
}

bool Marksman::TargetOutOfSight() {
    const auto& people = GameManager::instance()->CurrentStage()->npcControllers;
    return std::any_of(people.begin(), people.end(), [](const auto& person) {
        return person && person->TargetNo() >= 0 && !person->IsDead() && !person->sceneObject().activeSelf();
    });
}

bool Marksman::AtShopDoor(const NPCController& person) {
    for (const auto& scenario : GameManager::instance()->CurrentStage()->scenarios) {
        const auto* shop = dynamic_cast<const Scenario_EnterShop*>(scenario.get());
        if (shop == nullptr || !shop->enabled() || shop->linePoints.empty()) {
            continue;
        }
        const platform::Vec3 door = shop->transform().position() + shop->linePoints[0];
        const platform::Vec3 offset = person.transform().position() - door;
        if (glm::length(platform::Vec2(offset.x, offset.z)) < kNearDoor) {
            return true;
        }
    }
    return false;
}

NPCController* Marksman::ChooseQuarry(const PlayerController& rifle) const {
    const bool wantTarget = options_.mode == AutoplayMode::Clear;
    NPCController* best = nullptr;
    float bestTurn = std::numeric_limits<float>::max();
    for (const auto& person : GameManager::instance()->CurrentStage()->npcControllers) {
        if (!person || person->IsDead() || !person->sceneObject().activeInHierarchy() ||
            (person->TargetNo() >= 0) != wantTarget) {
            continue;
        }
        const platform::Vec2 turn = TurnTowards(rifle, Chest(*person));
        const platform::Vec3 reach = rifle.transform().localEulerAngles();
        const float pitch = Wrap180(reach.x + turn.x);
        const float yaw = Wrap180(reach.y + turn.y);
        if (std::abs(pitch) > rifle.bounds.x - 1 || std::abs(yaw) > rifle.bounds.y - 1) {
            continue;  // beyond the rifle's reach from its post
        }
        // A quarry that has stayed covered gives way to any other.
        const float penalty = person.get() == quarry_ && blockedSeconds_ > kBlockedGiveUp ? 360.0f : 0.0f;
        const float cost = glm::length(turn) + penalty;
        if (cost < bestTurn) {
            bestTurn = cost;
            best = person.get();
        }
    }
    return best;
}

platform::Vec3 Marksman::AimPoint(const NPCController& person, const PlayerController& rifle,
                                  float extraSeconds) const {
    const platform::Vec3 chest = Chest(person);
    const float flight = glm::distance(rifle.PlayerCamera()->transform().position(), chest) / kBulletSpeed;
    return chest + VelocityOf(person) * (extraSeconds + kFireDelay + flight);
}

platform::Vec2 Marksman::TurnTowards(const PlayerController& rifle, const platform::Vec3& point) const {
    const platform::Vec3 wanted = rifle.LocalAnglesTowards(point);
    const platform::Vec3 current = rifle.transform().localEulerAngles();
    return {Wrap180(wanted.x - current.x), Wrap180(wanted.y - current.y)};
}

bool Marksman::ClearShot(const PlayerController& rifle, const NPCController& quarry,
                         const platform::Vec3& aim) {
    const platform::Transform& eye = rifle.PlayerCamera()->transform();
    const platform::Vec3 origin = eye.position();
    const platform::Vec3 direction = eye.forward();
    const float quarryAlong = FromLine(origin, direction, aim).second;
    // The bullet flies on through people to the first obstacle, which must lie beyond the quarry.
    const float obstacle = ObstacleDistance(origin, direction);
    if (obstacle < quarryAlong - 0.3f) {
        return false;
    }
    // No civilian, living or dead, anywhere near the path as the bullet passes.
    for (const auto& person : GameManager::instance()->CurrentStage()->npcControllers) {
        if (!person || person.get() == &quarry || person->TargetNo() >= 0 ||
            !person->sceneObject().activeInHierarchy()) {
            continue;
        }
        const platform::Vec3 chest = Chest(*person);
        const auto [offLine, along] = FromLine(origin, direction, chest);
        const platform::Vec3 then = chest + VelocityOf(*person) * (kFireDelay + along / kBulletSpeed);
        const auto [offLineThen, alongThen] = FromLine(origin, direction, then);
        if (alongThen > 0 && alongThen < obstacle + 0.5f &&
            std::min(offLine, offLineThen) < kBystanderClearance) {
            return false;
        }
    }
    return true;
}

// The nearest of the stage's solid boxes along the ray, by a ray test of the marksman's own: the
// physics world's queries would bring its poses and bounds up to date out of turn, and a run that
// the marksman watched would then not replay exactly without it.
float Marksman::ObstacleDistance(const platform::Vec3& origin, const platform::Vec3& direction) {
    const StageController* stage = GameManager::instance()->CurrentStage();
    if (stage != boxesOf_) {
        boxesOf_ = stage;
        boxes_.clear();
        CollectBoxes(stage->sceneObject());
    }
    float nearest = std::numeric_limits<float>::max();
    for (const platform::BoxCollider* box : boxes_) {
        const platform::WorldPose pose = platform::WorldPose::Of(box->transform());
        const platform::Quat toLocal = glm::inverse(pose.rotation);
        const platform::Vec3 from = toLocal * (origin - pose.TransformPoint(box->center()));
        const platform::Vec3 along = toLocal * direction;
        const platform::Vec3 half = 0.5f * box->size() * glm::abs(pose.scale);
        float enter = 0;
        float leave = nearest;
        for (int axis = 0; axis < 3 && enter <= leave; ++axis) {
            if (std::abs(along[axis]) < 1e-8f) {
                if (std::abs(from[axis]) > half[axis]) {
                    leave = -1;  // parallel to this pair of faces and outside them
                }
                continue;
            }
            const float a = (-half[axis] - from[axis]) / along[axis];
            const float b = (half[axis] - from[axis]) / along[axis];
            enter = std::max(enter, std::min(a, b));
            leave = std::min(leave, std::max(a, b));
        }
        if (enter <= leave) {
            nearest = enter;
        }
    }
    return nearest;
}

void Marksman::CollectBoxes(const platform::SceneObject& object) {
    if (!object.activeSelf()) {
        return;
    }
    const auto* box = object.GetComponent<platform::BoxCollider>();
    if (box != nullptr && box->enabled() && !box->CompareTag(kPersonTag)) {
        boxes_.push_back(box);
    }
    for (int i = 0; i < object.childCount(); ++i) {
        CollectBoxes(*object.child(i));
    }
}

void Marksman::Turn(const PlayerController& rifle, platform::Vec2 turn, bool scope) {
    const platform::Vec2 perPixel = rifle.DragDegreesPerPixel(scope);
    platform::Vec2 stroke{turn.y / perPixel.x, -turn.x / perPixel.y};
    const float longest =
        0.3f * static_cast<float>(std::min(platform::Screen::width(), platform::Screen::height()));
    const float length = glm::length(stroke);
    if (length > longest) {
        stroke *= longest / length;
    }
    const platform::Vec2 centre = ViewCentre();
    finger_.Drag(centre - stroke * 0.5f, centre + stroke * 0.5f,
                 glm::length(stroke) < kShortStroke ? kStrokeHold : 0);
    Wait(kSettleSeconds * 0.5f);
}

}  // namespace longshot
