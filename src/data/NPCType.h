#pragma once

namespace longshot {

// The kinds of people in the streets; the value is the "Type" of the NPC table.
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

}  // namespace longshot
