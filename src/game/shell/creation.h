#pragma once

#include "game/data/cell.h"
#include "platform/graphics.h"
#include "runtime/pool.h"

// Character creation, in-game state 0: the player picks one of the six classes (each shown by its
// own hero standing on a small stage), rolls the starting stats, names the hero and confirms; the
// confirmation starts a new game with the opening event.

/// Pages of the creation screen (`nGameSubState`); there is no page 1.
namespace CreatePage {
enum Id : int { ClassChoice = 0, Stats = 2, Name = 3, Confirm = 4 };
}

/// The class names, drawn with the image font.
extern const Pool<const char*, 6> gClassName;
/// The part of each class's illustration "c_0N.png" that is shown.
extern const Pool<Cell, 6> CharIllustPos;

/// The stage the class heroes stand on, and the tile they stand on.
inline constexpr int kCreationMap = 238;
inline constexpr int kCreationTileX = 3;
inline constexpr int kCreationTileY = 6;
/// The stat sum that a roll must reach.
inline constexpr int kMinRolledStatSum = 54;

/// With a value other than 0 sets every creation stat to it; with 0 rolls them for Create_nClass:
/// two draws of 5-9 for the class's two main stats and of 1-9 for the others, again until the sum
/// reaches kMinRolledStatSum.
void Init_ResetStatus(int value);

/// The entry action of in-game state 0.
void Create_Init();
void Create_SetState(int page);
/// The frame update of state 0.
void Create_Process();
void Create_Draw();
void Create_PressKey(int key);
/// A press on the creation screen that nothing above it took.
void Create_TouchPress(int x, int y);

/// The screen's links back to their values at launch.
void Creation_Reset();
