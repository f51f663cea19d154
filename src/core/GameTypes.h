#pragma once

// Enumerations shared across the game's subsystems.
namespace longshot {

// The game step; also the index of each screen step in UIManager's array.
enum class GameStep { Lobby = 0, InGame = 1, Result = 2, ActionCamera = 3, Loading = 4 };

enum class SniperState { Crosshair = 0, Scope = 1 };

enum class NPCType {
    BeachBabe = 0,
    BusinessMan = 1,
    Doctor = 2,
    FireFighter = 3,
    Hobo = 4,
    HouseWife = 5,
    Pimp = 6,
    Police = 7,
    Prostitute = 8,
    Punk = 9,
    RiotCop = 10,
    RoadWorker = 11,
    Robber = 12,
    Sherriff = 13,
    StreetMan = 14,
    Trucker = 15,
    Waitress = 16,
};
inline constexpr int kNPCTypeCount = 17;

// The body parts of a person; also the index of each ragdoll body.
enum class BodyPart {
    Hip = 0,
    Spine = 1,
    Head = 2,
    LeftArm = 3,
    LeftForeArm = 4,
    RightArm = 5,
    RightForeArm = 6,
    LeftUpperLeg = 7,
    LeftLowerLeg = 8,
    RightUpperLeg = 9,
    RightLowerLeg = 10,
};
inline constexpr int kBodyPartCount = 11;

enum class ItemType { None = 0, Hotdog = 1, BusinessBag = 2 };

enum class EffectType { BulletHitGround = 0, OnHit = 1 };

enum class Touch { Up = 0, Down = 1, Press = 2 };

// The names the game reports and shows for its steps ("Lobby", "InGame", "Result", ...).
const char* ToString(GameStep step);

}  // namespace longshot
