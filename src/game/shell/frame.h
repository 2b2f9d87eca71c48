#pragma once

#include <cstdint>

#include "runtime/pool.h"

// The outer loop of the game: the frame, the top-level state and the entry points through which keys
// and results of the platform reach the current state.

/// Values of `nState`.
namespace ShellState {
enum Id : int {
    StartUp = 0,
    Title = 2,
    MainMenu = 3,
    Options = 4,
    Help = 5,
    Score = 6,
    Recommend = 7,
    Game = 8,
    Exit = 10,
};
}  // namespace ShellState

/// The in-game state stored while no game runs.
inline constexpr int kNoGameState = 27;
/// The frame period; a frame runs at most every 48 ms because of the cap in EVENT_TIMEOUT.
inline constexpr int kFrameGapMs = 20;
/// Keys that nobody touches for this long open the game menu by themselves.
inline constexpr int kAutoHuntMs = 180000;

/// Pages of the main menu (`nGameSubState` in state 3).
namespace MainMenuPage {
enum Id : int { First = 0, Start = 1, SlotList = 2 };
}
/// Pages of the score screen (`nGameSubState` in state 6).
namespace ScorePage {
enum Id : int { Local = 0, Ranking = 1, Detail = 2 };
}
/// Entries of the main menu's first page (`nMenuIndex` word 0).
namespace MainMenuEntry {
enum Id : int { Play = 0, Online = 1, Score = 2, Options = 3, Help = 4, Recommend = 5, Count = 6 };
}
/// Words of `nMenuIndex`.
namespace MenuCursor {
enum Id : int { Main = 0, Options = 1, Help = 2, Score = 3 };
}

/// The event word of the callback in progress: the game key, the timer's parameter or a result.
extern int swData;

extern int nState;
extern int nGameSubState;
extern Pool<int, 4> nMenuIndex;
extern int g_nCurrentTime;
extern int g_nCurrentFrame;
extern int nTimerGap;

// The frame clock, shared with the loading pages.
extern int64_t g_nowTick;
extern int64_t g_preTick;
extern int g_runTerm;
extern int g_fps;

/// Set while a native screen lies over the game; no frame runs then.
extern uint8_t g_SleepFlush;
extern int Key_nAutoHunt;

// The key waiting for the next game frame.
extern int bKeyPressed;
extern int nKeyCode;
extern int bKeyReleased;

extern int SCREEN_WIDTH;
extern int SCREEN_HEIGHT;
extern int SCREEN_LEFT;
extern int SCREEN_RIGHT;
extern int SCREEN_TOP;
extern int SCREEN_BOTTOM;
extern int SCREEN_HALF_WIDTH;
extern int SCREEN_HALF_HEIGHT;

extern int Pos_nActBarGap;
extern int Pos_nActBarCGap;
extern int Pos_nActBarX;
extern int Pos_nActBarY;

/// Hours, minutes, seconds and milliseconds of the time of day at start-up.
extern Pool<int, 4> nTime1;

/// The game's own initialisation, run by the loading steps.
void weaverMod_main();
void AppStart();
void InitApp();

/// One frame; the frame timer calls it with `swData` 0.
void EVENT_TIMEOUT();
/// One key, read from `swData`.
void EVENT_KEYPRESS();
void EVENT_KEYRELEASE();
/// One result of the platform, whose code is in `swData`.
void EVENT_RESULT();

/// Results that EVENT_RESULT handles.
namespace ShellResult {
enum Id : int { ConnectError = 0, TextEntryClosed = 2, Disconnected = 9 };
}

/// Changes the top-level state and arms the frame timer. For state 8 `gameState` goes to
/// ChangeGameState; for the others it is stored in nGameState (callers pass kNoGameState).
void SetCurrentState(int state, int gameState);

void OnTimeOutTitle();
void OnTimeOutMainMenu();
void OnKeyPressTitle();
void OnKeyPressMainMenu();
void OnKeyPressOption();
void OnKeyPressHelp();
void OnKeyPressScore();
void OnKeyPressGame();

/// The score screen's touch buttons 0 to 9.
void OnKeyPressScore_OffLine(int button);
void OnKeyPressScore_OnLine(int button);
void OnKeyPressScore_OnLineInfo(int button);

/// Puts every global of this file back to its value at launch.
void Frame_Reset();
