#include "game/world/game_state.h"

#include "game/shell/frame.h"
#include "runtime/clock.h"

int nGameState = 27;
int Map_nID = -1;
int Map_nRepaint = 0;
int Evt_nEvent = 0;
int Key_bActive = 0;
int pSelectedCharacter = -1;
int S_bKeyPressed = 0;

// Not built yet: the entry and exit actions of the in-game states.
void ChangeGameState(int state) {
    nGameState = state;
}

// Not built yet: the field, the NPC services and the event scripts.
void OnTimeOutGame() {}

int Sys_GetCurrentTime() {
    g_nCurrentFrame = g_nCurrentFrame == 0x7FFFFFFF ? 0 : g_nCurrentFrame + 1;
    return GetTick(0);
}

void Key_SetActive() {
    Key_bActive = 1;
}

void Key_Clear() {
    bKeyPressed = 0;
    bKeyReleased = 0;
    S_bKeyPressed = 0;
}

// Not built yet: the floating notices.
void InfoMsg_Init() {}

// Not built yet: answers that no game could be set up.
int InitGame(int) {
    return 0;
}

// Not built yet: the event interpreter.
void Event_Skip() {}
