#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "runtime/media_handle.h"

// The game-server client. One TCP connection at a time; every message both ways is a two-byte
// big-endian total length (the two bytes included) and a body. A request body is a command byte and
// its big-endian fields, a reply body the command byte, a result byte and fields. Each phase has a
// deadline in game-clock time that the frame checks; everything the sockets report arrives from the
// run loop, so a failure is never reported from inside the call that caused it.
//
// This build knows the layout of no server reply but the notice and the keep-alive echo: any other
// reply ends the connection as an error, and no login ever completes. Offline progress is kept.

namespace NetState {
enum Id : int { Offline = 0, Connecting = 1, Waiting = 2, Received = 3, Idle = 4, Disconnecting = 5 };
}

/// Requests of the game server that the game sends.
namespace NetCommand {
enum Id : int {
    Login = 1,
    Notice = 2,
    ItemReport = 6,
    ConnectCount = 9,
    OnlineItemUse = 15,
    MailList = 17,
    AutoSaveReport = 18,
    FromMailList = 23,
    SystemPageEntry = 30,
    BuyItem = 31,
    GuildFirst = 61,
    GuildLast = 66,
    ArenaRoundOver = 80,
    ArenaResult = 82,
    GuildList = 83,
    ArenaDamage = 86,
    ArenaEnd = 91,
    RankingList = 110,
    EnchantRanking = 111,
    RankingDetail = 113,
    KeepAlive = 123,
};
}  // namespace NetCommand

/// Values of `Net_nNextTask`: what follows a connection (below 2000) or a close (2000-2021), and
/// the web links that open a page instead of a connection.
namespace NetNextTask {
enum Id : int {
    None = 0,
    SystemPageOnline = 30,
    RankingFirst = 110,
    RankingUpload = 112,
    StoreSlot = 1000,
    FetchSlotFirst = 1001,
    StoreMissingSlot = 1002,
    UploadSlot = 1003,
    OnlineNpc = 1004,
    BuyRevival = 1005,
    AfterPurchase = 1006,
    ReturnToTown = 1007,
    LeaveToField = 2000,
    LeaveToLogin = 2003,
    LeaveRanking = 2004,
    RankingTimedOut = 2007,
    BackupTimedOut = 2008,
    OnlineLoadFailed = 2010,
    ConnectTimedOut = 2013,
    ReplyTimedOut = 2014,
    ConnectionError = 2018,
    FirstWebLink = 3000,
    LastWebLink = 3002,
};
}  // namespace NetNextTask

/// Phase deadlines in milliseconds of the game clock.
inline constexpr int kNetConnectTimeoutMs = 15000;
inline constexpr int kNetReplyTimeoutMs = 30000;
inline constexpr int kNetDisconnectTimeoutMs = 3000;
/// An idle connection sends the keep-alive request this long after the last message.
inline constexpr int kNetKeepAliveMs = 30000;
inline constexpr int kNetServerPort = 19020;
/// The longest message, its length bytes included.
inline constexpr int kNetMaxMessageBytes = 0xFFFF;

extern int Net_nState;
/// The deadline of the current state, in game-clock milliseconds.
extern int Net_nIdleTime;
extern int Net_nNextTask;
extern int Net_nPageSize;
extern int Net_nType;
extern int Net_nPage;
extern int Net_nFileIndex;
extern int Net_nPrice;
/// The code shown by the connection-error message.
extern int Net_nErrorCode;
/// The item-pool index attached to the next report, -1 none.
extern int Net_nItem;
extern int Net_nWinCount;
extern int Net_nCombatID;
extern int Net_nTotalSize;
extern int Net_nCurrentSize;
/// Bit 31 set: the player belongs to a guild.
extern int Net_nGuildInfo;
/// The player's online money.
extern int Net_nResource;
extern MediaHandle Net_strUser;
extern MediaHandle Net_strMsg;
extern MediaHandle Net_strID;
extern MediaHandle Net_strGuild;

/// Resets the client, closing any connection without a follow-up.
void Net_Init();
/// Opens the connection; the login reply would perform `followUp`. Without a server address, or
/// when no socket can be started, the failure comes from the run loop soon after.
void Net_Connect(int followUp);
/// Sends one request with one integer argument while connected; every command but the keep-alive
/// waits for a reply (state 2, the reply deadline). Ignored while not connected.
void Net_Send(int command, int argument);
/// Frames one body and queues it for writing; false when it is empty or too long, or when there is
/// no connection.
bool Net_SendPacket(std::span<const uint8_t> body);
/// Handles one reply body; false when the client cannot read it (the caller then ends the
/// connection as an error).
bool Net_Recv(std::span<const uint8_t> body);
/// Starts closing: state 5, the close deadline, and `followUp` kept for OnNetworkDisconnected.
void Net_Disconnect(int followUp);
/// After the close: resets the client and performs the follow-up code.
void OnNetworkDisconnected();
/// A failed connection: follow-up 2018, the socket closed, then OnNetworkDisconnected.
void OnNetworkConnectError();
/// The busy box over the current screen while connecting, waiting, receiving or closing.
void Net_Draw();
/// Reports one connection event of a save kept on the server; nothing otherwise.
void Net_AddCount();
/// Called before every save; reports the auto-save only for a game kept on the server.
void Net_AutoSaveAddCount();
/// Enters an arena match. Matches come from the server, so offline there is none to enter.
void Net_InitCombat();

/// The server address in use: the build setting unless a test has set another.
std::string Net_ServerHost();
/// For tests: a host and port to use in place of the build setting and the server port.
void Net_SetServerForTesting(const std::string& host, int port);
