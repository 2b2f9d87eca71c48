#include "game/online/connection.h"

#include <vector>

#include "build_settings.h"
#include "game/data/ids/symbols.h"
#include "game/data/ids/texts.h"
#include "game/data/tables/maps.h"
#include "game/data/tables/texts.h"
#include "game/save/save_game.h"
#include "game/shell/frame.h"
#include "game/shell/save_slots.h"
#include "game/ui/markup.h"
#include "game/ui/message_box.h"
#include "game/world/game_state.h"
#include "platform/kernel.h"
#include "platform/sockets.h"
#include "runtime/draw.h"
#include "runtime/screen.h"
#include "runtime/strings.h"

int Net_nState = NetState::Offline;
int Net_nIdleTime = 0;
int Net_nNextTask = NetNextTask::None;
int Net_nPageSize = 0;
int Net_nType = 0;
int Net_nPage = 0;
int Net_nFileIndex = 0;
int Net_nPrice = 0;
int Net_nErrorCode = 0;
int Net_nItem = -1;
int Net_nWinCount = 0;
int Net_nCombatID = 0;
int Net_nTotalSize = 0;
int Net_nCurrentSize = 0;
int Net_nGuildInfo = 0;
int Net_nResource = 0;
MediaHandle Net_strUser;
MediaHandle Net_strMsg;
MediaHandle Net_strID;
MediaHandle Net_strGuild;

namespace {

/// A reply body holds at least its command and its result.
constexpr int kReplyHeadBytes = 2;
constexpr int kLengthBytes = 2;
constexpr int kReadChunk = 4096;
/// The result byte of a reply that carries what was asked for.
constexpr uint8_t kResultOk = 1;

/// The open connection and what is still to go out or come in.
struct Link {
    int socket = 0;
    std::vector<uint8_t> outgoing;
    std::vector<uint8_t> incoming;
    /// The socket closes once the outgoing bytes have gone.
    bool closeWhenSent = false;
};

Link conn;
std::string testHost;
int testPort = 0;

/// A result for EVENT_RESULT that must reach the shell from the run loop, not from inside a call.
KnlTimer reportTimer;
int pendingResult = ShellResult::ConnectError;

int now() {
    return g_nCurrentTime;
}

void arm(int state, int ms) {
    Net_nState = state;
    Net_nIdleTime = now() + ms;
}

void raiseResult(int result) {
    swData = result;
    EVENT_RESULT();
}

void onReportTimer(KnlTimer* timer, intptr_t) {
    TK_knlUnsetTimer(timer);
    // A reset in the meantime leaves nothing to report.
    if (Net_nState == NetState::Offline) return;
    raiseResult(pendingResult);
}

void reportSoon(int result) {
    pendingResult = result;
    TK_knlDefTimer(&reportTimer, onReportTimer);
    TK_knlSetTimer(&reportTimer, 1, 0);
}

void closeSocket() {
    if (conn.socket > 0) TK_netSocketClose(conn.socket);
    conn = Link{};
}

void resetClient() {
    closeSocket();
    TK_knlUnsetTimer(&reportTimer);
    Net_nState = NetState::Offline;
    Net_nIdleTime = 0;
}

bool connected() {
    return conn.socket > 0 && Net_nState >= NetState::Waiting && Net_nState <= NetState::Idle;
}

void putBigEndian32(std::vector<uint8_t>& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(value >> shift));
}

std::vector<uint8_t> requestBody(int command, int argument) {
    std::vector<uint8_t> body{static_cast<uint8_t>(command)};
    putBigEndian32(body, static_cast<uint32_t>(argument));
    return body;
}

// ---- writing

void fail() {
    raiseResult(ShellResult::ConnectError);
}

/// Writes what the socket takes now; false when the stream failed. The caller reports that.
bool flushOutgoing() {
    while (!conn.outgoing.empty()) {
        const int written =
            TK_netSocketWrite(conn.socket, conn.outgoing.data(), static_cast<int>(conn.outgoing.size()));
        if (written == kKnlWouldBlock) return true;
        if (written <= 0) return false;
        conn.outgoing.erase(conn.outgoing.begin(), conn.outgoing.begin() + written);
    }
    if (conn.closeWhenSent) {
        closeSocket();
        reportSoon(ShellResult::Disconnected);
    }
    return true;
}

/// The first room to write means the connection is up: the login goes out first.
void sendLogin() {
    const std::vector<uint8_t> body = requestBody(NetCommand::Login, 0);
    Net_SendPacket(body);
    arm(NetState::Waiting, kNetReplyTimeoutMs);
}

void onWritable(int socket, int result, void*) {
    if (socket != conn.socket) return;
    if (result != kKnlOk) {
        fail();
        return;
    }
    if (Net_nState == NetState::Connecting) sendLogin();
    if (!flushOutgoing()) fail();
}

// ---- reading

int lengthOf(const std::vector<uint8_t>& bytes) {
    return bytes[0] << 8 | bytes[1];
}

/// Takes every complete message out of the incoming bytes; false when one cannot be read (the
/// connection has then been ended as an error).
bool takeMessages() {
    while (conn.incoming.size() >= static_cast<size_t>(kLengthBytes)) {
        const int total = lengthOf(conn.incoming);
        if (total < kLengthBytes + kReplyHeadBytes) {
            fail();
            return false;
        }
        if (conn.incoming.size() < static_cast<size_t>(total)) {
            // Some of a reply has come: the busy box shows it, the reply deadline still holds.
            if (Net_nState == NetState::Waiting) Net_nState = NetState::Received;
            return true;
        }
        const std::vector<uint8_t> body(conn.incoming.begin() + kLengthBytes, conn.incoming.begin() + total);
        conn.incoming.erase(conn.incoming.begin(), conn.incoming.begin() + total);
        // While closing nothing more is handled; the close goes on.
        if (Net_nState == NetState::Disconnecting) continue;
        const bool keepAlive = body[0] == NetCommand::KeepAlive;
        if (!Net_Recv(body)) {
            fail();
            return false;
        }
        if (conn.socket == 0) return false;  // the reply's own handling ended the connection
        if (!keepAlive && (Net_nState == NetState::Waiting || Net_nState == NetState::Received))
            arm(NetState::Idle, kNetKeepAliveMs);
    }
    return true;
}

void onReadable(int socket, int result, void*) {
    if (socket != conn.socket) return;
    if (result != kKnlOk) {
        fail();
        return;
    }
    uint8_t chunk[kReadChunk];
    for (;;) {
        const int count = TK_netSocketRead(socket, chunk, kReadChunk);
        if (count == kKnlWouldBlock) return;
        if (count < 0) {
            fail();
            return;
        }
        if (count == 0) {
            // The server hung up. Asked for, that is the end of a close; unasked, an error.
            const bool closing = Net_nState == NetState::Disconnecting;
            closeSocket();
            raiseResult(closing ? ShellResult::Disconnected : ShellResult::ConnectError);
            return;
        }
        conn.incoming.insert(conn.incoming.end(), chunk, chunk + count);
        if (!takeMessages()) return;
    }
}

void onConnected(int socket, int result, void*) {
    if (socket != conn.socket) return;
    if (result != kKnlOk) {
        fail();
        return;
    }
    if (TK_netSetReadCB(socket, onReadable, nullptr) != kKnlOk ||
        TK_netSetWriteCB(socket, onWritable, nullptr) != kKnlOk)
        fail();
}

// ---- replies

/// The notice: result 1 and the text, which is the rest of the body (a zero byte ends it early).
bool readNotice(std::span<const uint8_t> body) {
    if (body[1] != kResultOk) return true;
    std::string text;
    for (const uint8_t byte : body.subspan(kReplyHeadBytes)) {
        if (byte == 0) break;
        text.push_back(static_cast<char>(byte));
    }
    StrCpy2(Net_strMsg, text.c_str());
    Msg_SetText(static_cast<int>(kServerMessageText), MsgFormat::TouchToClose);
    return true;
}

// ---- the follow-up of a close

bool isFailure(int followUp) {
    switch (followUp) {
    case NetNextTask::RankingTimedOut:
    case NetNextTask::BackupTimedOut:
    case NetNextTask::OnlineLoadFailed:
    case NetNextTask::ConnectTimedOut:
    case NetNextTask::ReplyTimedOut:
    case NetNextTask::ConnectionError: return true;
    default: return false;
    }
}

bool onOnlineScreen() {
    switch (nGameState) {
    case GAMESTATE_MAIL:
    case GAMESTATE_NET_INVEN:
    case GAMESTATE_TRADE:
    case GAMESTATE_REGISTER:
    case GAMESTATE_LOGIN:
    case GAMESTATE_CASTLE:
    case GAMESTATE_NET_MONEY:
    case GAMESTATE_GUILD:
    case GAMESTATE_CASH_SHOP: return true;
    default: return false;
    }
}

void showError(int followUp) {
    Net_nErrorCode = followUp;
    Msg_SetText(Text::ServerError, MsgFormat::TouchToClose);
}

/// A game that was not loaded from the server keeps running whatever happened to the connection:
/// going back to the main menu would throw away its unsaved progress.
void keepOfflineGame(int followUp) {
    if (isFailure(followUp)) {
        // The game-over page keeps its own choices; elsewhere the field waits behind the message.
        if (nGameState != GAMESTATE_GAMEOVER) ChangeGameState(GAMESTATE_FROZEN);
        showError(followUp);
        return;
    }
    if (onOnlineScreen() || nGameState == GAMESTATE_FROZEN) ChangeGameState(GAMESTATE_FIELD);
}

void performInGame(int followUp) {
    if (followUp == NetNextTask::ReplyTimedOut || followUp == NetNextTask::ConnectionError)
        raiseResult(ShellResult::TextEntryClosed);
    if (SaveSlot_nFrom != SlotPurpose::Online) {
        keepOfflineGame(followUp);
        return;
    }
    // A game from the server ends with its connection.
    Msg_InitBox();
    SetCurrentState(ShellState::MainMenu, kNoGameState);
    if (isFailure(followUp)) showError(followUp);
}

void performFollowUp(int followUp) {
    switch (nState) {
    case ShellState::Game: performInGame(followUp); return;
    case ShellState::Score: nGameSubState = ScorePage::Local; break;
    default: break;
    }
    if (isFailure(followUp)) showError(followUp);
}

// ---- the busy box

constexpr int kBusyBoxHeight = 40;
constexpr int kBusyDots = 8;
constexpr int kBusyDotSize = 6;
constexpr int kBusyDotGap = 12;

bool busy() {
    return Net_nState == NetState::Connecting || Net_nState == NetState::Waiting ||
           Net_nState == NetState::Received || Net_nState == NetState::Disconnecting;
}

}  // namespace

void Net_Init() {
    resetClient();
    Net_nNextTask = NetNextTask::None;
    Net_nCombatID = 0;
    Net_nErrorCode = 0;
    Net_nItem = -1;
    Net_nWinCount = 0;
    Net_nTotalSize = 0;
    Net_nCurrentSize = 0;
    StrCpy(Net_strUser, Symbol_strText[Sym::Empty]);
    StrCpy(Net_strMsg, Symbol_strText[Sym::Empty]);
    StrCpy(Net_strID, Symbol_strText[Sym::Empty]);
    StrCpy(Net_strGuild, Symbol_strText[Sym::Empty]);
    TEdit_bActive = 0;
}

std::string Net_ServerHost() {
    return testHost.empty() ? std::string(BuildSettings::kGameServer) : testHost;
}

void Net_SetServerForTesting(const std::string& host, int port) {
    testHost = host;
    testPort = port;
}

void Net_Connect(int followUp) {
    if (Net_nState != NetState::Offline) return;
    resetClient();
    Net_nNextTask = followUp;
    arm(NetState::Connecting, kNetConnectTimeoutMs);
    const std::string host = Net_ServerHost();
    const int port = testHost.empty() ? kNetServerPort : testPort;
    conn.socket = host.empty() ? 0 : TK_netSocket(kNetDomainIPv4, kNetTypeStream);
    if (conn.socket <= 0) {
        conn.socket = 0;
        reportSoon(ShellResult::ConnectError);
        return;
    }
    if (TK_netSocketConnectEx(conn.socket, host.c_str(), TK_utilHtons(port), onConnected, nullptr) != kKnlOk)
        reportSoon(ShellResult::ConnectError);
}

bool Net_SendPacket(std::span<const uint8_t> body) {
    const size_t total = body.size() + kLengthBytes;
    if (body.empty() || total > static_cast<size_t>(kNetMaxMessageBytes) || conn.socket == 0) return false;
    conn.outgoing.push_back(static_cast<uint8_t>(total >> 8));
    conn.outgoing.push_back(static_cast<uint8_t>(total));
    conn.outgoing.insert(conn.outgoing.end(), body.begin(), body.end());
    return true;
}

void Net_Send(int command, int argument) {
    if (!connected()) return;
    const std::vector<uint8_t> body = requestBody(command, argument);
    if (!Net_SendPacket(body)) return;
    if (command == NetCommand::KeepAlive)
        Net_nIdleTime = now() + kNetKeepAliveMs;
    else
        arm(NetState::Waiting, kNetReplyTimeoutMs);
    // Called from the game's own code, so a failed stream is told from the loop.
    if (!flushOutgoing()) reportSoon(ShellResult::ConnectError);
}

bool Net_Recv(std::span<const uint8_t> body) {
    if (body.size() < static_cast<size_t>(kReplyHeadBytes)) return false;
    switch (body[0]) {
    case NetCommand::KeepAlive: return true;
    case NetCommand::Notice: return readNotice(body);
    // No other reply has a layout this client knows, the login's included.
    default: return false;
    }
}

void Net_Disconnect(int followUp) {
    if (Net_nState == NetState::Offline) return;
    Net_nNextTask = followUp;
    arm(NetState::Disconnecting, kNetDisconnectTimeoutMs);
    if (conn.socket == 0) {
        reportSoon(ShellResult::Disconnected);
        return;
    }
    conn.closeWhenSent = true;
    if (conn.outgoing.empty()) {
        closeSocket();
        reportSoon(ShellResult::Disconnected);
    }
}

void OnNetworkConnectError() {
    if (Net_nState == NetState::Offline) return;
    Net_nNextTask = NetNextTask::ConnectionError;
    closeSocket();
    OnNetworkDisconnected();
}

void OnNetworkDisconnected() {
    if (Net_nState == NetState::Offline) return;
    const int followUp = Net_nNextTask;
    resetClient();
    Net_nNextTask = NetNextTask::None;
    performFollowUp(followUp);
}

void Net_Draw() {
    if (!busy()) return;
    const int top = SCREEN_HALF_HEIGHT - kBusyBoxHeight / 2;
    UI_DrawMsgBox(0, top, SCREEN_WIDTH, kBusyBoxHeight, MsgFormat::TouchToClose);
    const int width = kBusyDots * kBusyDotGap - (kBusyDotGap - kBusyDotSize);
    const int left = SCREEN_HALF_WIDTH - width / 2;
    const int y = SCREEN_HALF_HEIGHT - kBusyDotSize / 2;
    const int lit = g_nCurrentFrame % kBusyDots;
    for (int dot = 0; dot < kBusyDots; ++dot) {
        SetColor(dot == lit ? Palette::White : Palette::Grey);
        const int x = left + dot * kBusyDotGap;
        FillRect(x, y, x + kBusyDotSize - 1, y + kBusyDotSize - 1);
    }
}

void Net_AddCount() {
    if (SaveSlot_nFrom != SlotPurpose::Online || Net_nState != NetState::Idle) return;
    if (Map_nID < 0 || MapInfo_nNotSave[Map_nID]) return;
    Net_Send(NetCommand::ConnectCount, 0);
}

void Net_AutoSaveAddCount() {
    if (SaveSlot_nFrom != SlotPurpose::Online || !connected()) return;
    if (Map_nID < 0 || MapInfo_nNotSave[Map_nID]) return;
    if (Save_nAutoType == 4) return;
    if (Save_nAutoType < 0) Save_nAutoType = 0;
    ++Save_nLastmailIndex;
    Net_Send(NetCommand::AutoSaveReport, Save_nAutoType);
}

void Net_InitCombat() {
    // An arena match needs the server's opponents; without them the party stays where it is.
}
