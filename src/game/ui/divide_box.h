#pragma once

#include "game/data/cell.h"
#include "runtime/pool.h"

// The divide box: the small window in which the player chooses how many pieces of a stack to drop,
// buy, sell or put in (Cursor_nCount), with arrows, OK and cancel, and the price of the count.

namespace DivideButton {
enum Id : int { Fewer = 0, More = 1, Ok = 2, Cancel = 3, CountField = 4 };
}
namespace DivideCurrency {
enum Id : int { Money = 0, OnlineMoney = 1 };
}
inline constexpr int kDivideButtons = 5;

/// 1 while the box is open.
extern int Divide_bOn;
/// Touch rectangles of the box at its standard place, in screen coordinates.
extern const Pool<Cell, kDivideButtons> divideButtonPool;

/// The button hit at (px, py), -1 none; OK and cancel lie 20 pixels higher outside the shops.
int Divide_HitTest(int px, int py);
/// A touch on the open box: feeds the matching key to the screen.
void DivideKeyPress(int px, int py);
void DivideBoxDraw(int x, int y, int w, int h, int currency);

void DivideBox_Reset();
