#pragma once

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
extern const Pool<int, kScreenWaveFrames> wavePosX;
extern const Pool<int, kScreenWaveFrames> wavePosY;
/// The kind of hit that shakes the screen.
inline constexpr int kHeavyHit = 4;

/// Draws the window of an in-game state over its backdrop.
using StateWindowDraw = void (*)();

/// What the game screen draws besides the map, filled by its owners at start-up; a part left empty
/// draws nothing.
struct GameScreenParts {
    /// The kind of the last hit (Effect_nHitType).
    int (*lastHitKind)();
    void (*actionObjects)();  // ActObjMan_Draw
    void (*miniMap)();        // MiniMap_Draw
    void (*partyHud)();       // DrawGameUI
    void (*infoMessages)();   // DrawGameMsg
    void (*popupMenu)();      // PMenu_Draw, when the menu is open
    void (*menuOverlay)();    // DrawUIView
    /// The window of each in-game state (NPC_DrawTell, NPC_DrawFunc, GameOver_Draw, Evt_Draw, ...).
    Pool<StateWindowDraw, 26> window;
};
extern GameScreenParts g_gameScreen;
/// Empties every part and the screen's own state.
void GameScreen_Reset();

/// Draws the game screen of the current in-game state.
void DrawGamePlay();
/// The field as a backdrop: ground, upper layer and figures, action objects, the party HUD, the
/// mini map and the virtual pad.
void DrawGameBack();
