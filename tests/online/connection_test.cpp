/*
 * Drives the client's connection through its states against a loopback peer, with the clock moved
 * by the tests rather than waited for. A test starts with Net_Connect, then pumps the loop until
 * Net_nState reaches the state it expects, because connecting, receiving and closing finish in
 * later passes and not inside the call. The outcome is read from globals: the shell and game
 * state, the message box and the error code. These outlive a test, so the fixture resets the
 * network side both before and after each one. Failures while a local game runs end in one shared
 * check: offline, game kept, error shown.
 */
#include "game/online/connection.h"

#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>

#include "game/data/ids/texts.h"
#include "game/online/online_screens.h"
#include "game/shell/save_slots.h"
#include "game/ui/message_box.h"
#include "game/world/game_state.h"
#include "platform/sockets.h"
#include "runtime/key_layout.h"
#include "runtime/strings.h"
#include "shell/shell_fixture.h"
#include "support/loopback_peer.h"

namespace {

// The two-byte length goes first, high byte before low, and counts itself: a five-byte body gives
// 7, sent as 0, 7 and then the body. A body above 65533 bytes would not fit that length.
std::string frame(const std::string& body) {
    const size_t total = body.size() + 2;
    return std::string{char(total >> 8), char(total & 0xFF)} + body;
}

// A request is one command byte and a four-byte argument, so each of these two is seven bytes on
// the wire. The braces build the string from a list of characters, which keeps the zero bytes that
// a C string would end at.
const std::string kLoginRequest = frame(std::string{char(NetCommand::Login), 0, 0, 0, 0});
const std::string kKeepAliveRequest = frame(std::string{char(NetCommand::KeepAlive), 0, 0, 0, 0});

class Connection : public ShellTest {
protected:
    // The server address is set after Net_Init, and both frame ticks take the same reading once
    // the tick has been reset, so the first frame sees no time left over from an earlier test.
    void SetUp() override {
        ShellTest::SetUp();
        ResetTick(0);
        g_nowTick = g_preTick = now();
        MessageBox_Reset();
        Net_Init();
        Net_SetServerForTesting("127.0.0.1", peer.port());
    }
    // The peer is a member and outlives TearDown, so its socket still exists while the client side
    // is reset. Clearing the address keeps a later test from connecting to this test's port.
    void TearDown() override {
        Net_Init();
        Net_SetServerForTesting("", 0);
        ResetNetSockets();
        ShellTest::TearDown();
    }

    /// A running game that was loaded from a local slot.
    static void inOfflineGame(int gameState = GAMESTATE_FIELD) {
        nState = ShellState::Game;
        nGameState = gameState;
        // The origin of the game decides what a lost connection does: a game from a local slot
        // goes on, while one marked SlotPurpose::Online ends in the main menu.
        SaveSlot_nFrom = SlotPurpose::Load;
    }
    /// One frame `ms` after the last; with a connection pending it ends at the deadline check.
    void frameAfter(int64_t ms) {
        advance(ms);
        EVENT_TIMEOUT();
    }
    /// Connects and lets the peer read the login request.
    void connectAndLogIn(int followUp) {
        // A failed ASSERT leaves only this helper, not the test that called it, so the test body
        // runs on after the failure is recorded.
        Net_Connect(followUp);
        ASSERT_TRUE(pumpUntil([&] { return peer.accept(); }));
        std::string got;
        // The request may arrive in several pieces, so each pass appends what the peer has read
        // until the full length is there.
        ASSERT_TRUE(pumpUntil([&] { return (got += peer.take()).size() >= kLoginRequest.size(); }));
        EXPECT_EQ(got, kLoginRequest);
        EXPECT_EQ(Net_nState, NetState::Waiting);
    }
    // By default the game is expected to be frozen behind the error box; a caller passes another
    // state where the page under the box must stay as it was.
    void expectGameKeptWithError(int code, int gameState = GAMESTATE_FROZEN) {
        EXPECT_EQ(Net_nState, NetState::Offline);
        EXPECT_EQ(nState, ShellState::Game);
        EXPECT_EQ(nGameState, gameState);
        EXPECT_EQ(Msg_nTextID, static_cast<int>(Text::ServerError));
        EXPECT_EQ(Net_nErrorCode, code);
    }

    // GoogleTest builds a new fixture object for each test, so each test gets its own peer, and
    // its port is known before SetUp reads it.
    LoopbackPeer peer;
};

TEST_F(Connection, EmptyAddressFailsFromTheLoopAndKeepsTheGame) {
    Net_SetServerForTesting("", 0);
    inOfflineGame();
    Net_Connect(NetNextTask::OnlineNpc);
    // Nothing is reported from inside the call.
    EXPECT_EQ(Net_nState, NetState::Connecting);
    EXPECT_EQ(Msg_bSet, 0);
    // Requests while not connected go nowhere and change nothing.
    Net_Send(NetCommand::RankingDetail, 0);
    EXPECT_EQ(Net_nState, NetState::Connecting);

    ASSERT_TRUE(pumpUntil([] { return Net_nState == NetState::Offline; }));
    expectGameKeptWithError(NetNextTask::ConnectionError);
}

TEST_F(Connection, YesToConnectFromTheFieldEndsBackInTheField) {
    Net_SetServerForTesting("", 0);
    KeySet_Create(0);
    inOfflineGame();
    // The follow-up task is stored before the question is shown, since the test never calls
    // Net_Connect itself: the OK key answers yes, and that starts the connection.
    Net_nNextTask = NetNextTask::ReturnToTown;
    Msg_SetText(Text::ConnectQuestion, MsgFormat::YesNo);
    MsgBox_PressKey(KeySet_nData[kKeyRoleOk]);
    EXPECT_EQ(Net_nState, NetState::Connecting);
    ASSERT_TRUE(pumpUntil([] { return Net_nState == NetState::Offline; }));
    expectGameKeptWithError(NetNextTask::ConnectionError);
    // The second OK dismisses the error box, and only then does the frozen game return to the
    // field.
    MsgBox_PressKey(KeySet_nData[kKeyRoleOk]);
    EXPECT_EQ(nGameState, GAMESTATE_FIELD);
    EXPECT_EQ(Msg_bSet, 0);
}

TEST_F(Connection, FailureOnTheGameOverPageStaysThere) {
    Net_SetServerForTesting("", 0);
    inOfflineGame(GAMESTATE_GAMEOVER);
    // The game-over page is not swapped for the frozen state, so the player still has that page
    // once the error is dismissed.
    Net_Connect(NetNextTask::BuyRevival);
    ASSERT_TRUE(pumpUntil([] { return Net_nState == NetState::Offline; }));
    expectGameKeptWithError(NetNextTask::ConnectionError, GAMESTATE_GAMEOVER);
}

TEST_F(Connection, AGameFromTheServerEndsWithItsConnection) {
    Net_SetServerForTesting("", 0);
    inOfflineGame();
    // This must follow inOfflineGame, which sets the origin to Load. It is the one difference from
    // the cases where the game survives the failure.
    SaveSlot_nFrom = SlotPurpose::Online;
    Net_Connect(NetNextTask::None);
    ASSERT_TRUE(pumpUntil([] { return Net_nState == NetState::Offline; }));
    EXPECT_EQ(nState, ShellState::MainMenu);
    EXPECT_EQ(Msg_nTextID, static_cast<int>(Text::ServerError));
}

TEST_F(Connection, NoticeReplyInPiecesThenKeepAliveWhenIdle) {
    connectAndLogIn(NetNextTask::None);
    // Two length bytes, the command, the result and 18 letters make 22 bytes. Cut at 3, the first
    // piece holds the length and the command, and the other 19 bytes follow later.
    const std::string reply = frame(std::string{char(NetCommand::Notice), 1} + "Gates open at dawn");
    // The length first: the client is receiving, and still waits for the rest.
    peer.send(reply.substr(0, 3));
    ASSERT_TRUE(pumpUntil([] { return Net_nState == NetState::Received; }));
    peer.send(reply.substr(3));
    ASSERT_TRUE(pumpUntil([] { return Net_nState == NetState::Idle; }));
    EXPECT_EQ(MediaText(Net_strMsg), "Gates open at dawn");
    EXPECT_EQ(Msg_nTextID, static_cast<int>(kServerMessageText));

    // Idle for the keep-alive period: one keep-alive goes out, and the next is a period later.
    frameAfter(kNetKeepAliveMs - 1000);
    EXPECT_EQ(peer.take(), "");
    // The first step stopped 1000 ms short of the period; this one lands 1000 ms past it, so
    // exactly one keep-alive is due.
    frameAfter(2000);
    std::string got;
    ASSERT_TRUE(pumpUntil([&] { return (got += peer.take()).size() >= kKeepAliveRequest.size(); }));
    EXPECT_EQ(got, kKeepAliveRequest);
    EXPECT_EQ(Net_nState, NetState::Idle);
    // The clock is now 1100 ms past the first period. If sending did not restart the timer, a
    // second request would go out here.
    frameAfter(100);
    settle();
    EXPECT_EQ(peer.take(), "");

    // Its echo is read and changes nothing.
    peer.send(frame(std::string{char(NetCommand::KeepAlive), 1}));
    settle();
    EXPECT_EQ(Net_nState, NetState::Idle);
}

TEST_F(Connection, StalledReplyEndsAtTheDeadlineAndKeepsTheGame) {
    // The follow-up task given here must not show up in the result: a timeout reports its own code
    // in place of the task that was waiting.
    connectAndLogIn(NetNextTask::ReturnToTown);
    frameAfter(kNetReplyTimeoutMs - 1000);
    EXPECT_EQ(Net_nState, NetState::Waiting);
    // The frame that finds the deadline passed ends at that check, before any game code runs.
    inOfflineGame();
    // The two steps add up to 1000 ms past the reply deadline. The check only starts the closing;
    // the loop has to be pumped before the state becomes Offline.
    frameAfter(2000);
    EXPECT_EQ(Net_nState, NetState::Disconnecting);
    ASSERT_TRUE(pumpUntil([] { return Net_nState == NetState::Offline; }));
    expectGameKeptWithError(NetNextTask::ReplyTimedOut);
    EXPECT_TRUE(peer.closedByClient());
}

TEST_F(Connection, ConnectDeadlineEndsAConnectionThatNeverCameUp) {
    inOfflineGame();
    Net_Connect(NetNextTask::OnlineNpc);
    // Nothing is pumped between Net_Connect and this frame, so the connection is still pending
    // when the clock passes its deadline by one millisecond.
    frameAfter(kNetConnectTimeoutMs + 1);
    EXPECT_EQ(Net_nState, NetState::Disconnecting);
    ASSERT_TRUE(pumpUntil([] { return Net_nState == NetState::Offline; }));
    expectGameKeptWithError(NetNextTask::ConnectTimedOut);
}

TEST_F(Connection, UnreadableRepliesEndTheConnectionAsAnError) {
    const std::string cases[] = {
        frame(std::string{char(NetCommand::Login), 1}),  // no login layout is known to this client
        frame(std::string{77, 1, 0, 0}),                 // a command nobody asked for
        std::string{0, 3, 2},                            // too short to hold command and result
        std::string{0, 0},                               // a length below its own two bytes
    };
    for (const std::string& rubbish : cases) {
        SCOPED_TRACE(testing::PrintToString(rubbish));
        // Each round has its own server, so neither bytes nor a closed socket from the previous
        // case can affect the next one.
        LoopbackPeer server;
        Net_SetServerForTesting("127.0.0.1", server.port());
        MessageBox_Reset();
        Net_Connect(NetNextTask::OnlineNpc);
        ASSERT_TRUE(pumpUntil([&] { return server.accept(); }));
        ASSERT_TRUE(pumpUntil([&] { return Net_nState == NetState::Waiting; }));
        // The previous round left the game frozen, so the running game is set up again before the
        // bad reply arrives.
        inOfflineGame();
        server.send(rubbish);
        ASSERT_TRUE(pumpUntil([] { return Net_nState == NetState::Offline; }));
        expectGameKeptWithError(NetNextTask::ConnectionError);
        EXPECT_TRUE(pumpUntil([&] { return server.closedByClient(); }));
    }
}

TEST_F(Connection, PeerHangingUpIsAnErrorUnlessAClosingWasAsked) {
    connectAndLogIn(NetNextTask::OnlineNpc);
    inOfflineGame();
    // The client is still waiting for its login reply and has not asked to close, so the lost peer
    // counts as a connection error.
    peer.hangUp();
    ASSERT_TRUE(pumpUntil([] { return Net_nState == NetState::Offline; }));
    expectGameKeptWithError(NetNextTask::ConnectionError);
}

TEST_F(Connection, AskedCloseFromAnOnlineScreenReturnsToTheField) {
    connectAndLogIn(NetNextTask::OnlineNpc);
    inOfflineGame(GAMESTATE_MAIL);
    // Here the client asks for the close, so the same end of the connection shows no box and the
    // mail screen gives way to the field.
    Net_Disconnect(NetNextTask::LeaveToField);
    EXPECT_EQ(Net_nState, NetState::Disconnecting);
    ASSERT_TRUE(pumpUntil([] { return Net_nState == NetState::Offline; }));
    EXPECT_EQ(nState, ShellState::Game);
    EXPECT_EQ(nGameState, GAMESTATE_FIELD);
    EXPECT_EQ(Msg_bSet, 0);
    EXPECT_TRUE(pumpUntil([&] { return peer.closedByClient(); }));
}

TEST_F(Connection, LongRequestsAreRefusedAndTheLengthCountsItsOwnBytes) {
    connectAndLogIn(NetNextTask::None);
    EXPECT_FALSE(Net_SendPacket({}));
    // The limit covers the two length bytes as well: a body of the maximum less 1 is one byte too
    // long, and the maximum less 2 just fits. An empty body is refused too.
    const std::vector<uint8_t> tooLong(kNetMaxMessageBytes - 1, 0);
    EXPECT_FALSE(Net_SendPacket(tooLong));
    const std::vector<uint8_t> longest(kNetMaxMessageBytes - 2, 7);
    EXPECT_TRUE(Net_SendPacket(longest));
    Net_Send(NetCommand::RankingList, 0x01020304);
    std::string got;
    // The longest packet fills the maximum, and the ranking request adds 7 bytes: two of length,
    // one of command and four of argument.
    const size_t expected = kNetMaxMessageBytes + 7;
    ASSERT_TRUE(pumpUntil([&] { return (got += peer.take()).size() >= expected; }));
    // The stream opens with the longest packet, which shows that the two refused ones left no
    // bytes behind. Its length reads 0xFF 0xFF, or 65535, prefix included.
    EXPECT_EQ(got.substr(0, 3), (std::string{char(0xFF), char(0xFF), 7}));
    EXPECT_EQ(got.substr(kNetMaxMessageBytes), frame(std::string{char(NetCommand::RankingList), 1, 2, 3, 4}));
    EXPECT_EQ(Net_nState, NetState::Waiting);
}

TEST_F(Connection, OnlineScreensSayTheyAreUnavailableOverTheFrozenField) {
    // Lambdas without captures convert to plain function pointers, which lets entry points with
    // and without arguments share one table.
    void (*const entries[])() = {
        [] { Mail_Init(0); },  [] { NetDeal_Init(); },  [] { NetMoney_Init(); },
        [] { Guild_Init(0); }, [] { Register_Draw(); }, [] { Login_Draw(); },
        [] { Castle_Draw(); }, [] { NetInven_Draw(); }, [] { CashItem_Draw(); },
    };
    for (auto entry : entries) {
        // The box and the game state are set anew for each screen, so a message left by the one
        // before cannot satisfy the checks.
        MessageBox_Reset();
        inOfflineGame(GAMESTATE_MAIL);
        entry();
        EXPECT_EQ(nGameState, GAMESTATE_FROZEN);
        EXPECT_EQ(Msg_nTextID, static_cast<int>(Text::ServerError));
        EXPECT_EQ(Net_nState, NetState::Offline);
    }
}

}  // namespace
