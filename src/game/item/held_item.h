#pragma once

#include <cstdint>

#include "runtime/bit_field.h"

// The held-item cursor that every item screen moves items with: it points at a bag slot, a worn
// item, a bag tab or a list entry, and runs one operation at a time (its mode).

namespace CursorMode {
enum Id : int {
    Point = 0,
    /// Choosing the item a scroll or ether stone in Cursor_nMoveItem is applied to.
    Apply = 1,
    /// Carrying Cursor_nMoveItem, which is in no slot meanwhile.
    Carry = 2,
    ChooseCarryCount = 3,
    ChooseDropCount = 4,
    /// Choosing a count that the trading and storage screens act on themselves.
    ChooseTradeCount = 5,
};
}
namespace CursorSource {
/// List: the goods or crafting cells of the trading screen.
enum Id : int { Bag = 0, Equipment = 1, List = 2, BagTab = 4, BagSwitch = 5 };
}  // namespace CursorSource

/// Fields of the cursor word.
namespace CursorWord {
using Mode = BitField<31, 28>;
using Source = BitField<27, 24>;
using Bag = BitField<15, 9>;
using Slot = BitField<7, 0>;
int make(int mode, int source, int bag, int slot);
inline int mode(int word) {
    return Mode::get(static_cast<uint32_t>(word));
}
inline int source(int word) {
    return Source::get(static_cast<uint32_t>(word));
}
inline int bag(int word) {
    return Bag::get(static_cast<uint32_t>(word));
}
inline int slot(int word) {
    return Slot::get(static_cast<uint32_t>(word));
}
}  // namespace CursorWord

extern int Cursor_nInfo;
/// Pieces chosen for a split.
extern int Cursor_nCount;
/// The carried item (carry), or the scroll or stone being applied.
extern int Cursor_nMoveItem;
/// The cursor word of the slot the carried item came from.
extern int Cursor_nSaveInfo;
/// The cursor word kept while a market purchase waits for the server.
extern int Cursor_nInfo_Net;
/// Working value of the cursor steps.
extern int Cursor_nPdata;

/// Clears the cursor without touching any item; for a new game, whose pool is emptied as well.
void Cursor_Init();
int Cursor_GetMode();
/// The item at the place a cursor word names, or kNone.
int Cursor_GItem(int word);
/// Enters a mode; -1 when the split for carrying fails. Leaving a carry this way stores the carried
/// item as Cursor_EndOperation does.
int Cursor_SetType(int mode);
/// Resets the cursor to pointing, as an item screen does when it opens.
int Cursor_SetType();
/// Ends whatever operation runs. A carried item is stored, or dropped at the selected hero when the
/// bags are full, so that nothing is lost when a screen closes in the middle of a move.
void Cursor_EndOperation();
/// Handles one game key; 1 when the key was used.
int Cursor_PressKey(int key);
/// Drops the item at the cursor on the map; -1 when there is none.
int Char_DropByCursor(int row);
