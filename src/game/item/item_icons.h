#pragma once

#include "platform/graphics.h"

// Item icons: 28 x 28 pictures inside the 32 x 32 cells of the icon sheet, 16 cells a row.

inline constexpr int kItemIconCell = 32;
inline constexpr int kItemIconSize = 28;
/// The bomb's icon, which blinks.
inline constexpr int kBombIcon = 63;

/// Where icon n lies in the sheet.
void Item_IconSource(int icon, int& sx, int& sy);
/// Draws an item's icon with its stack count (mode 0) or without (other modes).
void Item_Draw(int index, int x, int y, int mode);
/// Draws the icon of a kind; the fallen-hero token shows its hero instead.
void ItemData_Draw(int id, int x, int y, int mode, int count, int value);
/// Draws icon n straight into the screen frame buffer.
void ItemData_DrawEx(int icon, int x, int y, GrpContext* context);
/// Draws icon n without the bomb's blinking.
void Item_ImageDrawEx(int x, int y, int icon, GrpContext* context);
void Item_ImageDraw(int x, int y, int icon);
