#pragma once

// The inventory grid that the equipment page, the NPC shops and the online storage share: the shown
// bag's slots, the money line under them and the column of fitted bags beside them.

/// Draws the shown bag at (x, y) with the given gaps between columns and rows; the money line sits
/// `moneyGap` pixels lower than the grid's foot.
void Inven_Draw(int x, int y, int columnGap, int rowGap, int moneyGap);
