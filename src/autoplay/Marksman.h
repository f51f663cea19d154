#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "autoplay/AutoplayReport.h"
#include "autoplay/Finger.h"
#include "platform/math/math.h"

namespace platform {
class Runtime;
class SceneObject;
}  // namespace platform

namespace longshot {

class NPCController;
class PlayerController;

enum class AutoplayMode {
    Clear,     // clears every stage
    Civilian,  // shoots a civilian on purpose: the stage fails
    Idle,      // never fires: the stage runs out of time
};

// Reads "clear", "civilian" or "idle".
std::optional<AutoplayMode> ParseAutoplayMode(const std::string& text);

struct AutoplayOptions {
    AutoplayMode mode = AutoplayMode::Clear;
    int stages = 0;                // stages to play before quitting; 0: no limit
    std::filesystem::path report;  // empty: no report file
    uint64_t seed = 0;             // the run's seed, for the report
};

// An automated player. It acts only as a player does, through the touch state: it presses the
// lobby's start button, zooms in, drags to aim, taps to fire and presses the result's buttons. To
// decide, it reads the scene: the targets, where people are and how they move. It leads a moving
// quarry by the bullet's flight, holds fire while someone else stands on the bullet's path or a
// wall stands before the quarry, and waits out the rifle's cooldown and recoil.
class Marksman {
  public:
    explicit Marksman(AutoplayOptions options);

    // Joins the frame's input phase after the window's, so the finger's touches are the ones the
    // game reads.
    void Attach(platform::Runtime& runtime);

    const std::vector<StageRecord>& records() const { return records_; }

  private:
    void Frame();
    void InLobby();
    void InPlay();
    void AtResult();

    // The person to shoot next, or none.
    NPCController* ChooseQuarry(const PlayerController& rifle) const;
    // Where the bullet must go to meet `person`'s chest if it is fired `extraSeconds` from now,
    // leading the person's motion by that and by the bullet's flight.
    platform::Vec3 AimPoint(const NPCController& person, const PlayerController& rifle,
                            float extraSeconds) const;
    // The pitch and yaw (degrees) the rifle must turn by to look at `point`.
    platform::Vec2 TurnTowards(const PlayerController& rifle, const platform::Vec3& point) const;
    // Whether a living target is out of sight (inside a shop).
    static bool TargetOutOfSight();
    // Whether `person` stands by a shop door, where it may step inside before a bullet arrives.
    static bool AtShopDoor(const NPCController& person);
    // Whether the rifle, as it points now, would strike `quarry` and no one else.
    bool ClearShot(const PlayerController& rifle, const NPCController& quarry,
                   const platform::Vec3& aim) const;
    // A drag across the middle of the view that turns the rifle by `turn` degrees.
    void Turn(const PlayerController& rifle, platform::Vec2 turn, bool scope);
    void Wait(float seconds) { waitSeconds_ = seconds; }
    void RecordResult();

    AutoplayOptions options_;
    platform::Runtime* runtime_ = nullptr;
    Finger finger_;
    std::vector<StageRecord> records_;
    float waitSeconds_ = 0;  // game time before the next decision
    float stepSeconds_ = 0;  // game time since the game step last changed
    int lastStep_ = -1;
    int shots_ = 0;
    bool resultRecorded_ = false;
    const NPCController* quarry_ = nullptr;
    platform::Quat lastRifleRotation_{1, 0, 0, 0};
    float turningSeconds_ = 0;
    float blockedSeconds_ = 0;  // how long the current quarry has been covered
};

}  // namespace longshot
