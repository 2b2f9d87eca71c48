#pragma once

#include "game/data/cell.h"
#include "runtime/pool.h"

// The game screen of every in-game state. Field play draws the field live, with a short shake after
// heavy hits. Other states show the field frozen (drawn once, saved, then copied) or a backdrop of
// their own behind the window of the state, and then the info messages, the message box and the
// pop-up menu over everything.

/// 1 while the back buffer holds the frozen field of the current state; a state change clears it.
extern int g_SaveLCD;
/// 2 once field play has been drawn; 0 when an event starts a new game with no field behind it.
extern int nPrevGameState;
/// The frame of the screen shake, 0-5, or -1 while still.
extern int nScreenWave;
inline constexpr int kScreenWaveFrames = 6;
/// How far the screen is shaken on each frame.
struct ScreenShift {
    int dx, dy;
};
extern const Pool<ScreenShift, kScreenWaveFrames> wavePos;
/// The kind of hit that shakes the screen.
inline constexpr int kHeavyHit = 4;

/// Face cells of a hero's portrait sheet; the HUD uses the last two.
extern const Pool<Cell, 7> CharFacePos;
inline constexpr int kFaceInPlay = 5;
inline constexpr int kFaceOutOfPlay = 6;
/// When the skill-point mark last went dark; it blinks every 600 ms.
extern int g_prevSkilTime;

/// The screen's own state as before the first frame.
void GameScreen_Reset();

/// Draws the game screen of the current in-game state.
void DrawGamePlay();
/// The field as a backdrop: ground, upper layer and figures, action objects, the party HUD, the
/// mini map and the virtual pad.
void DrawGameBack();
/// The target frame and the party's HUD.
void DrawGameUI();
/// The info messages.
void DrawGameMsg();
