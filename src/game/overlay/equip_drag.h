#pragma once

#include <cstdint>

// Drag and drop on the overlay's equipment page: a tap puts the held-item cursor on a cell and
// describes the item; dragging moves, stacks or swaps items between bag cells, fits a bag, wears or
// takes off an item, or applies an enhancement item to the item it is dropped on.

/// Where a drag comes from.
namespace DragSource {
enum Id : int { None = 0, Bags = 1, BagFour = 2, Equipment = 3 };
}

/// The cursor word of the item a drag would carry; -1 none.
extern int Equip_Select_Cursor;
extern int Equip_Select_Type;
/// 1 once the finger has moved with an item set up.
extern uint8_t EquipDragMode;
extern int Equip_Select_Posx;
extern int Equip_Select_Posy;

/// Stacks of one kind merge while together they stay below this.
inline constexpr int kMergeLimit = 51;

void __keyPressedTouchEquit(int x, int y);
void __keyPressedMoveEquit(int x, int y);
void __keyPressedReleseEquit(int x, int y);
/// Clears the drag.
void InitDragUIViewEquip();
/// True for the items that enhance the item they are dropped on.
bool IsEnhancementItem(int dataId);

void EquipDrag_Reset();
