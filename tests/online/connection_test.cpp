#include "game/online/connection.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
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
#include "runtime/strings.h"
#include "shell/shell_fixture.h"

namespace {

/// The game server's stand-in: a listener on loopback that the test drives step by step.
class Peer {
public:
    Peer() {
        listener_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        listen(listener_, 4);
        socklen_t size = sizeof address;
        getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size);
        port_ = ntohs(address.sin_port);
    }
    ~Peer() {
        if (client_ >= 0) close(client_);
        close(listener_);
    }
    int port() const { return port_; }
    bool accept() {
        pollfd waiting{listener_, POLLIN, 0};
        if (poll(&waiting, 1, 0) != 1) return false;
        client_ = ::accept(listener_, nullptr, nullptr);
        return client_ >= 0;
    }
    void send(const std::string& bytes) {
        ASSERT_EQ(::send(client_, bytes.data(), bytes.size(), 0), ssize_t(bytes.size()));
    }
    /// What has arrived so far, without waiting.
    std::string take() {
        std::string got;
        for (;;) {
            pollfd waiting{client_, POLLIN, 0};
            if (poll(&waiting, 1, 0) != 1) return got;
            char buffer[4096];
            const ssize_t count = recv(client_, buffer, sizeof buffer, 0);
            if (count <= 0) {
                closedByClient_ = true;
                return got;
            }
            got.append(buffer, size_t(count));
        }
    }
    bool closedByClient() {
        take();
        return closedByClient_;
    }
    void hangUp() {
        close(client_);
        client_ = -1;
    }

private:
    int listener_ = -1;
    int client_ = -1;
    int port_ = 0;
    bool closedByClient_ = false;
};

std::string frame(const std::string& body) {
    const size_t total = body.size() + 2;
    return std::string{char(total >> 8), char(total & 0xFF)} + body;
}

const std::string kLoginRequest = frame(std::string{char(NetCommand::Login), 0, 0, 0, 0});
const std::string kKeepAliveRequest = frame(std::string{char(NetCommand::KeepAlive), 0, 0, 0, 0});

class Connection : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        ResetTick(0);
        g_nowTick = g_preTick = now();
        Net_Init();
        MessageBox_Reset();
        Net_SetServerForTesting("127.0.0.1", peer.port());
    }
    void TearDown() override {
        Net_Init();
        Net_SetServerForTesting("", 0);
        ResetNetSockets();
        ShellTest::TearDown();
    }

    /// Turns the run loop (timers included) until `done` holds, for at most two seconds.
    bool pumpUntil(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            advance(1);
            host::RunLoop::main().runOnce(false);
            usleep(200);
        }
        return true;
    }
    /// A running game that was loaded from a local slot.
    static void inOfflineGame(int gameState = GameState::Field) {
        nState = ShellState::Game;
        nGameState = gameState;
        SaveSlot_nFrom = SlotPurpose::Load;
    }
    /// One frame `ms` after the last; with a connection pending it ends at the deadline check.
    void frameAfter(int64_t ms) {
        advance(ms);
        EVENT_TIMEOUT();
    }
    /// Connects and lets the peer read the login request.
    void connectAndLogIn(int followUp) {
        Net_Connect(followUp);
        ASSERT_TRUE(pumpUntil([&] { return peer.accept(); }));
        std::string got;
        ASSERT_TRUE(pumpUntil([&] { return (got += peer.take()).size() >= kLoginRequest.size(); }));
        EXPECT_EQ(got, kLoginRequest);
        EXPECT_EQ(Net_nState, NetState::Waiting);
    }
    void expectGameKeptWithError(int code, int gameState = GameState::Frozen) {
        EXPECT_EQ(Net_nState, NetState::Offline);
        EXPECT_EQ(nState, ShellState::Game);
        EXPECT_EQ(nGameState, gameState);
        EXPECT_EQ(Msg_nTextID, static_cast<int>(Text::ServerError));
        EXPECT_EQ(Net_nErrorCode, code);
    }

    Peer peer;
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

TEST_F(Connection, FailureOnTheGameOverPageStaysThere) {
    Net_SetServerForTesting("", 0);
    inOfflineGame(GameState::GameOver);
    Net_Connect(NetNextTask::BuyRevival);
    ASSERT_TRUE(pumpUntil([] { return Net_nState == NetState::Offline; }));
    expectGameKeptWithError(NetNextTask::ConnectionError, GameState::GameOver);
}

TEST_F(Connection, NoticeReplyInPiecesThenKeepAliveWhenIdle) {
    connectAndLogIn(NetNextTask::None);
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
    frameAfter(2000);
    std::string got;
    ASSERT_TRUE(pumpUntil([&] { return (got += peer.take()).size() >= kKeepAliveRequest.size(); }));
    EXPECT_EQ(got, kKeepAliveRequest);
    EXPECT_EQ(Net_nState, NetState::Idle);
    frameAfter(100);
    pumpUntil([] { return false; });
    EXPECT_EQ(peer.take(), "");

    // Its echo is read and changes nothing.
    peer.send(frame(std::string{char(NetCommand::KeepAlive), 1}));
    pumpUntil([] { return false; });
    EXPECT_EQ(Net_nState, NetState::Idle);
}

TEST_F(Connection, StalledReplyEndsAtTheDeadlineAndKeepsTheGame) {
    connectAndLogIn(NetNextTask::ReturnToTown);
    frameAfter(kNetReplyTimeoutMs - 1000);
    EXPECT_EQ(Net_nState, NetState::Waiting);
    // The frame that finds the deadline passed ends at that check, before any game code runs.
    inOfflineGame();
    frameAfter(2000);
    EXPECT_EQ(Net_nState, NetState::Disconnecting);
    ASSERT_TRUE(pumpUntil([] { return Net_nState == NetState::Offline; }));
    expectGameKeptWithError(NetNextTask::ReplyTimedOut);
    EXPECT_TRUE(peer.closedByClient());
}

TEST_F(Connection, ConnectDeadlineEndsAConnectionThatNeverCameUp) {
    inOfflineGame();
    Net_Connect(NetNextTask::OnlineNpc);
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
        Peer server;
        Net_SetServerForTesting("127.0.0.1", server.port());
        MessageBox_Reset();
        Net_Connect(NetNextTask::OnlineNpc);
        ASSERT_TRUE(pumpUntil([&] { return server.accept(); }));
        ASSERT_TRUE(pumpUntil([&] { return Net_nState == NetState::Waiting; }));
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
    peer.hangUp();
    ASSERT_TRUE(pumpUntil([] { return Net_nState == NetState::Offline; }));
    expectGameKeptWithError(NetNextTask::ConnectionError);
}

TEST_F(Connection, AskedCloseFromAnOnlineScreenReturnsToTheField) {
    connectAndLogIn(NetNextTask::OnlineNpc);
    inOfflineGame(GameState::Mail);
    Net_Disconnect(NetNextTask::LeaveToField);
    EXPECT_EQ(Net_nState, NetState::Disconnecting);
    ASSERT_TRUE(pumpUntil([] { return Net_nState == NetState::Offline; }));
    EXPECT_EQ(nState, ShellState::Game);
    EXPECT_EQ(nGameState, GameState::Field);
    EXPECT_EQ(Msg_bSet, 0);
    EXPECT_TRUE(pumpUntil([&] { return peer.closedByClient(); }));
}

TEST_F(Connection, LongRequestsAreRefusedAndTheLengthCountsItsOwnBytes) {
    connectAndLogIn(NetNextTask::None);
    EXPECT_FALSE(Net_SendPacket({}));
    const std::vector<uint8_t> tooLong(kNetMaxMessageBytes - 1, 0);
    EXPECT_FALSE(Net_SendPacket(tooLong));
    const std::vector<uint8_t> longest(kNetMaxMessageBytes - 2, 7);
    EXPECT_TRUE(Net_SendPacket(longest));
    Net_Send(NetCommand::RankingList, 0x01020304);
    std::string got;
    const size_t expected = kNetMaxMessageBytes + 7;
    ASSERT_TRUE(pumpUntil([&] { return (got += peer.take()).size() >= expected; }));
    EXPECT_EQ(got.substr(0, 3), (std::string{char(0xFF), char(0xFF), 7}));
    EXPECT_EQ(got.substr(kNetMaxMessageBytes), frame(std::string{char(NetCommand::RankingList), 1, 2, 3, 4}));
    EXPECT_EQ(Net_nState, NetState::Waiting);
}

TEST_F(Connection, OnlineScreensSayTheyAreUnavailableOverTheFrozenField) {
    void (*const entries[])() = {
        [] { Mail_Init(0); },  [] { NetDeal_Init(); },  [] { NetMoney_Init(); },
        [] { Guild_Init(0); }, [] { Register_Draw(); }, [] { Login_Draw(); },
        [] { Castle_Draw(); }, [] { NetInven_Draw(); }, [] { CashItem_Draw(); },
    };
    for (auto entry : entries) {
        MessageBox_Reset();
        inOfflineGame(GameState::Mail);
        entry();
        EXPECT_EQ(nGameState, GameState::Frozen);
        EXPECT_EQ(Msg_nTextID, static_cast<int>(Text::ServerError));
        EXPECT_EQ(Net_nState, NetState::Offline);
    }
}

}  // namespace
