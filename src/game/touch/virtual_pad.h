#pragma once

// The virtual pad. Until it is built it takes no touch of its own: while start-up runs it hands
// every touch to the loading pages, as the pad does, and afterwards it lets every touch through.

void VP_InitVirtualPad();
void VP_FreeVirtualPad();
/// Answer 1 when the pad took the touch, so that it goes no further.
int VP_touchesProcessTouch(int x, int y);
int VP_touchesProcessMove(int x, int y);
int VP_touchesProcessRelese(int x, int y);
/// Enters (1) or leaves (0) the pad's suspended mode; every frame leaves it.
void VP_UIsuspend(int suspended);
/// 1 in pad mode; every stored mode other than 1 plays as touch mode.
int CheckControlPad();
void ScrollObject_Initialize();
