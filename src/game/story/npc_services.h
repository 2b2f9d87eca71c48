#pragma once

#include "game/data/ids/services.h"

// NPC services: what an NPC does besides talking. Each has a function type 0-31; choosing it in the
// talk list enters GAMESTATE_NPC_FUNC with NPC_nFuncType set, where these functions take its keys,
// run its frames and draw it. Shops and crafting are the trading screen's.

/// Sub-states of the hero-seal and send-away services (NPC_nState).
namespace SealPage {
enum Id : int { None = 0, NoSeal = 1, PartyFull = 2, List = 3, Joined = 4 };
}
namespace SendAwayStep {
enum Id : int { Walking = 5, Gone = 6 };
}

extern int NPC_nState;
extern int NPC_nFrame;
extern int g_selectHero_Recruit;
/// The chosen portal destination row, -1 while none is chosen.
extern int Party_nReturn;

/// Sets the service's sub-state and restarts its frame counter; the seal service shows the page
/// text of the sub-state.
void NPC_ChangeState(int state);
/// Keys of the open service.
void NPC_PressKeyFunc(int key);
/// One frame of the open service; nothing while a message box is open.
void NPC_ProcessFunc();
/// Draws the open service.
void NPC_DrawFunc();
/// 1 while a message box is open over a chest.
int NPC_GetTypeOpenBox();
/// The label of a service in the talk list, with its price for the inn and revival.
void NPC_FuncLabel(int type);

/// The services' globals as a launch has them.
void NpcServices_Reset();
