#pragma once

#include <cstdint>

#include "runtime/bit_field.h"
#include "runtime/pool.h"

// The story's progress that a save keeps: quest words, event and dialogue flags, NPC places and the
// collection scrolls. The quest, event and dialogue engines read and change these words.

inline constexpr int kQuestCount = 195;
inline constexpr int kNpcLocCount = 110;

/// One quest's word: its state and three progress counters.
struct QuestStateWord {
    using State = BitField<31, 24>;
    using Counter2 = BitField<23, 16>;
    using Counter1 = BitField<15, 8>;
    using Counter0 = BitField<7, 0>;
};
using QuestWord = QuestStateWord;

/// One entry of the moved-NPC table: an NPC placed on a map, or a map's NPC (or all of them) gone.
struct NPCLocWord {
    using Npc = BitField<31, 23>;
    using Map = BitField<22, 14>;
    using X = BitField<13, 8>;
    using Y = BitField<7, 2>;
    using Kind = BitField<1, 0>;

    static int make(int npc, int map, int x, int y, int kind) {
        uint32_t word = 0;
        Npc::set(word, npc);
        Map::set(word, map);
        X::set(word, x);
        Y::set(word, y);
        Kind::set(word, kind);
        return static_cast<int>(word);
    }
};

namespace QuestState {
enum Id : int { NotStarted = 0, Running = 1, GoalReached = 2, Finished = 3 };
}

extern Pool<uint32_t, kQuestCount> Quest_nData;
extern Pool<uint32_t, 3> Evt_nState;
extern Pool<uint32_t, 2> DlgProc_nState;
/// Moved NPCs; -1 for an unused entry.
extern Pool<int, kNpcLocCount> NPCLoc_nData;
extern Pool<uint32_t, 2> NScroll_nInfo;

/// Clears every quest, flag and scroll word and empties the NPC places, as a new game has them.
void QuestState_Reset();
