#pragma once

// The in-game state machine and the game frame. Not built yet: ChangeGameState only records the
// state and the game frame does nothing.

/// What the player sees while the top-level state is the game; 21 and 24 are never entered.
enum GameState : int {
    GAMESTATE_CREATE = 0,
    GAMESTATE_START = 1,
    GAMESTATE_FIELD = 2,
    GAMESTATE_MENU = 3,
    GAMESTATE_FROZEN = 4,
    GAMESTATE_NPC_TALK = 5,
    GAMESTATE_NPC_QUEST = 6,
    GAMESTATE_TEXT_PAGE = 7,
    GAMESTATE_NPC_FUNC = 8,
    GAMESTATE_DLGPROC = 9,
    GAMESTATE_QUEST_DESC = 10,
    GAMESTATE_GAMEOVER = 11,
    GAMESTATE_EVENT = 12,
    GAMESTATE_MAIL = 13,
    GAMESTATE_NET_INVEN = 14,
    GAMESTATE_TRADE = 15,
    GAMESTATE_REGISTER = 16,
    GAMESTATE_LOGIN = 17,
    GAMESTATE_CASTLE = 18,
    GAMESTATE_NET_MONEY = 19,
    GAMESTATE_GUILD = 20,
    GAMESTATE_WORLDMAP = 22,
    GAMESTATE_CASH_SHOP = 23,
    GAMESTATE_UIVIEW_POPUP = 25,
};

extern int nGameState;
/// The loaded map; -1 while none is loaded.
extern int Map_nID;
extern int Map_nRepaint;
/// The running event script's event.
extern int Evt_nEvent;
/// 1 while keys reach the game screen.
extern int Key_bActive;
/// The character row the player controls.
extern int pSelectedCharacter;
extern int S_bKeyPressed;

void ChangeGameState(int state);
void OnTimeOutGame();
/// The game clock: milliseconds since tick counter 0 started; counts one frame per call.
int Sys_GetCurrentTime();
void Key_SetActive();
void Key_Clear();
void InfoMsg_Init();
/// Sets up a new (0) or loaded (1) game; 1 when it could.
int InitGame(int mode);
/// The movie-end hook of the event scripts.
void Event_Skip();
