#pragma once

#include <cstdint>

#include "runtime/bit_field.h"
#include "runtime/pool.h"

// Where monsters come from: the spawn points of the current map (placed by the map, added by
// running quests, and the opponents of the two online combat maps), counted down by a spawner tick
// every five seconds of field play. Beside them the drop events: outcomes bound to a monster or an
// NPC (items, ambushes, healing, blessings, traps, a status point), rolled when such a monster dies
// or such an NPC is opened, and the miscellaneous drop of item generation.

inline constexpr int kSpawnPoints = 60;
/// Milliseconds of field play between two spawner ticks.
inline constexpr int kSpawnTickMs = 5000;
/// Ticks a point waits after a try that brought nothing.
inline constexpr int kSpawnRetryTicks = 60;
/// Respawn ticks of the points a map places.
inline constexpr int kMonsterRespawnTicks = 20;
inline constexpr int kOpponentRespawnTicks = 3;

/// What a spawn point brings.
namespace SpawnKind {
inline constexpr int kMonster = 0;
inline constexpr int kQuest = 1;     // a row of the quest spawn table
inline constexpr int kOpponent = 2;  // a character received from the game server
}  // namespace SpawnKind

/// One spawn point.
struct GenDataWord {
    using Kind = BitField<31, 30>;
    using X = BitField<29, 24>;
    using Y = BitField<23, 18>;
    using Respawn = BitField<17, 9>;  // ticks after its thing is gone; 0 never again
    using Id = BitField<8, 0>;        // monster id, or quest spawn row
};
/// The timer of one spawn point.
struct GenTimerWord {
    using Active = BitFlag<31>;  // clear once finished for this map visit
    using Alive = BitFlag<30>;   // what it brought is out on the map
    using Spawned = BitField<15, 8>;
    using Countdown = BitField<7, 0>;
};

extern Pool<uint32_t, kSpawnPoints> GenData_nData;
extern int GenData_nCount;
extern Pool<uint32_t, kSpawnPoints> Gen_nData;
/// Game-clock time of the next spawner tick.
extern int Gen_nCheckTime;

/// Every point tries at once, on the first field frame.
void Gen_Init();
/// Appends a spawn point; past the 60th nothing is added.
void GenData_Add(int kind, int x, int y, int respawn, int id);
/// Forgets every spawn point, as a map load does before adding the new map's.
void GenData_Clear();
/// One spawner tick.
void Gen_Process();
/// What a spawn point brought is gone: mode 0 a monster's character row, 1 an item picked up.
void Gen_Remove(int mode, int handle);

/// Whom a drop event belongs to.
namespace DropObject {
inline constexpr int kMonster = 0;
inline constexpr int kNpc = 1;
}  // namespace DropObject

/// Outcomes of a drop-event row.
namespace DropOutcome {
enum Id : int {
    Item = 0,
    ExtraItem = 1,  // rolls by itself
    Equipment = 2,
    ExtraEquipment = 3,  // rolls by itself
    Miscellaneous = 4,
    Ambush = 5,
    Nothing = 6,
    HealHp = 7,
    HealMp = 8,
    Blessing = 9,
    Trap = 10,
    TrapRandom = 11,
    TrapAmbush = 12,
    StatusPoint = 13,
};
}  // namespace DropOutcome

/// Rolls the drop events of a monster or an NPC of that level on (x, y).
void DropEvt_OnEvent(int objectType, int objectId, int level, int x, int y);
/// Carries out one drop-event row.
void DropEvt_Drop(int objectType, int objectId, int level, int x, int y, int row);
/// Ordinary monsters of about that level ambush the party near (x, y).
void Monster_RegenSudden(int level, int count, int x, int y);
/// One miscellaneous item of that level, or -1.
int Drop_GetItemEtc(int level);

/// No spawn point, no timer.
void Spawner_Reset();

/// Words of Net_nDataInfo that an online combat map keeps about its opponents.
namespace MatchWord {
inline constexpr int kReceived = 4;    // character records received
inline constexpr int kSentIn = 5;      // opponents brought onto the map so far
inline constexpr int kNextRecord = 6;  // the record to read next
inline constexpr int kStage = 7;       // the siege's stage
inline constexpr int kOpponent = 8;    // the arena opponent's character row
inline constexpr int kReadOffset = 9;  // where the next record starts in Save_pData
}  // namespace MatchWord
