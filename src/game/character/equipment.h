#pragma once

// Wearing and taking off equipment. Slots are the items' wear slots; 6 is the main hand, 7 the off
// hand, and a hero of the dual-wielding class may hold a one-handed weapon in each.

/// The hero class may wear the item at the character's level.
bool Char_CheckItemWearable(int row, int item);
/// The item counts while it is in that slot.
bool Char_CheckWearState(int row, int item, int slot);
/// Puts on an item at creation time, into a free slot only. `useHeroIndex` picks the avatar part
/// by the hero's image rather than its class.
bool Char_WearItem(int row, int item, bool useHeroIndex);
/// Wears the item of an inventory cell; what it replaces goes back to the inventory.
bool Char_WearFromInven(int row, int bag, int slot);
/// Takes off an equipment slot into the given cell, any free cell, or onto the ground.
void Char_UnwearToInven(int row, int equipSlot, int bag, int slot);
