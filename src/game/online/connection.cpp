#include "game/online/connection.h"

int Net_nState = NetState::Offline;
int Net_nIdleTime = 0;
int Net_nNextTask = 0;
int Net_nPageSize = 0;
int Net_nType = 0;
int Net_nFileIndex = 0;
int Net_nPrice = 0;
MediaHandle Net_strUser;
MediaHandle Net_strMsg;

void Net_Init() {
    Net_nState = NetState::Offline;
    Net_nIdleTime = 0;
    Net_nNextTask = 0;
}

// Not built yet: the connection, its requests and its follow-up codes.
void Net_Send(int, int) {}
void Net_Disconnect(int) {}
void OnNetworkDisconnected() {}
void OnNetworkConnectError() {}
