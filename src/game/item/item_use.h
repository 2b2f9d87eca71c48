#pragma once

#include <cstdint>

#include "game/item/item_creation.h"
#include "runtime/bit_field.h"
#include "runtime/pool.h"

// Using items, and the short sparkle over an item's cell at whose middle an enchant, a box or a
// package takes effect.

/// What the item-use effect performs.
namespace ItemEffectKind {
enum Id : int { Enchant = 0, LuckBox = 1, HeroBadgeBox = 2, Package = 3 };
}

/// The item-use effect word; -1 while no effect runs.
namespace ItemEffWord {
using Kind = BitField<7, 0>;
using Frame = BitField<23, 16>;
inline constexpr int kNone = -1;
}  // namespace ItemEffWord

/// The running effect: its word, the pop-up command that opened the box (kept because the pop-up
/// has closed when the effect acts), and whether it has acted yet.
namespace ItemEffSlot {
enum Id : int { Word = 0, Opening = 1, Done = 2 };
}
extern Pool<int, 4> ItemEff_nInfo;
/// The hidden skill that the hidden-skill item offers; its question reads it when confirmed.
extern int g_hiddenSkillIndex;

/// The sparkle frames in the item icon sheet.
struct SparkleFrame {
    int x, y, width, height;
};
extern const SparkleFrame itemEffect_Info[4];

/// Starts the effect for the item at the cursor.
void ItemEff_Set(int kind, int opening = LuckBoxOpening::Plain);
/// Draws one frame at a 38-pixel cell whose corner is (x, y); acts once, at the middle.
void ItemEff_Draw(int x, int y);
/// Uses an item; 1.
int Item_Use(int item);
