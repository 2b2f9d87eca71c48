#pragma once

/// The NPCs that the rules single out. Each row of that id has the same name as its key.
namespace NpcId {
enum Id : int {
    Recluse = 6,         // never talks; lends its face to the online keeper
    Peddler = 9,         // the stall that turns up on monster maps
    LockedChest = 138,   // needs a chest key
    OpenedChest = 139,   // what a locked chest becomes
    Coffer = 140,        // the first of the coffers by level, 140 + level / 10
    OpenedCoffer = 147,  // what every coffer becomes
    SignBoard = 157,     // gives every sign its picture and name
    WaitingHero = 159,   // a hero waiting in the heroes' room
    ArenaHerald = 178,   // speaks the arena heading, and draws no window
    OnlineKeeper = 186,  // the keeper of online play
};
}  // namespace NpcId

/// NPC data ids that a touch passes over: props that stand on the grid and never talk, which the
/// online arena clears from its floor when a round is won.
namespace NpcRange {
inline constexpr int kFirstDecoration = 148, kLastDecoration = 153;
}  // namespace NpcRange
