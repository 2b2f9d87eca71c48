#pragma once

#include "runtime/media_handle.h"

// The game-server client. Not built yet: it stays offline, and no request leaves.

namespace NetState {
enum Id : int { Offline = 0, Connecting = 1, Waiting = 2, Received = 3, Idle = 4, Disconnecting = 5 };
}

extern int Net_nState;
/// The deadline of the current state, in game-clock milliseconds.
extern int Net_nIdleTime;
extern int Net_nNextTask;
extern int Net_nPageSize;
extern int Net_nType;
extern int Net_nFileIndex;
extern int Net_nPrice;
extern MediaHandle Net_strUser;
extern MediaHandle Net_strMsg;

void Net_Init();
void Net_Send(int command, int argument);
void Net_Disconnect(int followUp);
void OnNetworkDisconnected();
void OnNetworkConnectError();
