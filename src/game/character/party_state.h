#pragma once

#include <cstdint>

#include "runtime/bit_field.h"
#include "runtime/key_layout.h"
#include "runtime/pool.h"

// The party-wide words a save keeps, the selected hero, and the shortcut and info words of each
// player row.

/// Where the party is: its map, the tile it entered by (the return tile) and its current tile.
struct PartyLoc {
    using Map = BitField<31, 24>;
    using EntryX = BitField<23, 18>;
    using EntryY = BitField<17, 12>;
    using CurrentX = BitField<11, 6>;
    using CurrentY = BitField<5, 0>;
};

/// Map id of "no map" in the location word.
inline constexpr int kNoPartyMap = 255;

/// Fields of `Party_nInfo`.
struct PartyInfo {
    using WorldMapPlace = BitField<31, 24>;
    using Counter = BitField<23, 16>;
};

extern uint32_t Party_nLoc;
extern uint32_t Party_nInfo;
extern Pool<uint32_t, 2> Party_nRecipeBook;
/// The selected hero's character row, or -1.
extern int nSelectedCharacter;
/// The party place (0-2) of the selected hero, or -1.
extern int nSelectedCharIndex;

/// A shortcut slot: an action record or an item, with its ready state; -1 for an empty slot.
struct SCKeyWord {
    using Kind = BitField<31, 30>;
    using Id = BitField<29, 21>;
    using State = BitField<20, 17>;
    static constexpr uint32_t kEmpty = 0xFFFFFFFFu;
};

namespace SCKeyKind {
enum Id : int { Action = 0, Item = 1 };
}
inline constexpr int kShortcutReady = 3;

struct PlayerRecord {
    Pool<uint32_t, kShortcutSlots> shortcuts = Pool<uint32_t, kShortcutSlots>::filled(SCKeyWord::kEmpty);
    /// Follower mode, assist switch, hate level, named flag and open skills.
    uint32_t info = 0;
};

extern Pool<PlayerRecord, 6> playerData;

/// Stores the selected hero's tile as the party's current tile.
void Party_SetCurrentLoc(int x, int y);
/// Fills a shortcut slot (ready); id -1 does nothing.
void Player_PutSCKey(int row, int slot, int kind, int id);
/// Clears the words above as a new game has them.
void PartyState_Reset();
