#pragma once

// The in-game state machine and the game frame. Not built yet: ChangeGameState only records the
// state and the game frame does nothing.

namespace GameState {
enum Id : int {
    Create = 0,
    Load = 1,
    Field = 2,
    Menu = 3,
    Frozen = 4,
    NpcTalk = 5,
    NpcQuest = 6,
    TextPage = 7,
    NpcService = 8,
    Dialogue = 9,
    QuestDesc = 10,
    GameOver = 11,
    Event = 12,
    Mail = 13,
    Storage = 14,
    Market = 15,
    UserRegist = 16,
    Login = 17,
    Siege = 18,
    OnlineMoney = 19,
    Guild = 20,
    WorldMap = 22,
    CashShop = 23,
    OverlayPopup = 25,
};
}  // namespace GameState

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
