#pragma once

#include "game/world/field_tick.h"

// The in-game state machine: what the player sees while the top-level state is the game. Every
// change of state goes through ChangeGameState, which runs the exit action of the field and the
// entry action of the new state; it also sets up new and loaded games, chooses the controlled hero
// and stops field time while the field is left.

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

/// The current in-game state; outside the game, the value SetCurrentState stored.
extern int nGameState;
/// The loaded map; -1 while none is loaded.
extern int Map_nID;
extern int Map_nRepaint;
/// The event that field play starts next, or -1. Owned by the event scripts once they land.
extern int Evt_nEvent;
/// The controlled hero's character row (its record is charPool[pSelectedCharacter]); -1 none.
extern int pSelectedCharacter;
/// The game clock when field play was left.
extern int Pause_nTime;
/// The NPC slot being talked to, or -1.
extern int g_nSelectedNPC;
/// The NPC dialogue word being shown.
extern int State_nParam;
/// The function type (0-31) of the open NPC service.
extern int NPC_nFuncType;

/// Changes the in-game state: leaves the field (pausing its time) or enters it (resuming it), then
/// runs the entry action of the new state. Some entries pass on to another state or keep the old.
void ChangeGameState(int newState);
/// Sets up a loaded (1) or new (0) game; 1 when ready, 0 when the slot failed to load or the new
/// hero could not be created.
int InitGame(int mode);
/// The controlled hero becomes the member in party slot 0-2; 0 when that slot cannot be selected.
int SetSelectedCharacter(int slot);
/// Selects the party slot that holds the character row; nothing when none holds it.
void SetSelectedCharIndex(int row);
/// Selects the next selectable party slot after the current one (the current one last).
void SetNextSelectedCharacter();
/// After an online load: a running quest gets its item again and the slot is saved.
void NetQuest_Check(int quest);
/// Field time stops while the field is left: the deadlines of characters, info messages, bombs,
/// regeneration and the spawner move on by the time spent away.
void Pause_Begin();
void Pause_End();

/// The game clock: milliseconds since tick counter 0 started; counts one frame per call.
int Sys_GetCurrentTime();
/// The end of a story movie: the scene passes over the movie and the captions after it.
void Event_Skip();

/// Puts the machine's globals back as a launch has them.
void GameState_Reset();
