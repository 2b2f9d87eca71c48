/*
 * Runs the TK_net calls against a real peer on the loopback interface and checks both what they
 * return and when their callbacks come. The callbacks append to a Record handed over as their data
 * pointer, and the tests turn the main run loop until the entry they wait for is there. Tests that
 * exchange data start from connectTo, which yields a connected socket with read and write
 * callbacks installed. From reads and writes, -19 is would block, -1 a dead connection and -2 a
 * number that names no open socket.
 */
#include "platform/sockets.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "host/run_loop.h"
#include "support/loopback_peer.h"

namespace {

using Peer = LoopbackPeer;

/// A port on which nothing listens.
int closedPort() {
    // The peer goes out of scope on return, and that is what leaves the port without a listener,
    // so a connect to it is refused.
    Peer peer;
    return peer.port();
}

struct Call {
    int socket;
    int result;
};

/// What each callback saw, and what it should do.
struct Record {
    std::vector<Call> connects, reads, writes;
    std::function<void(int socket)> onRead, onWrite;
};

void connected(int socket, int result, void* data) {
    static_cast<Record*>(data)->connects.push_back({socket, result});
}
void readable(int socket, int result, void* data) {
    auto* record = static_cast<Record*>(data);
    // Stored before the hook runs, so a hook that closes the socket or swaps the callback still
    // leaves its call counted.
    record->reads.push_back({socket, result});
    if (record->onRead) record->onRead(socket);
}
void writable(int socket, int result, void* data) {
    auto* record = static_cast<Record*>(data);
    record->writes.push_back({socket, result});
    if (record->onWrite) record->onWrite(socket);
}

class SocketTest : public ::testing::Test {
protected:
    // Several tests end with a socket still open whose callback data is a local Record, destroyed
    // by now, so the sockets must go before the loop turns again. SocketTableRunsOutWithMinusOne
    // also needs the numbers to start at 1.
    void TearDown() override { ResetNetSockets(); }

    /// Turns the main loop until `done` holds, for at most `seconds`.
    bool runUntil(const std::function<bool()>& done, int seconds = 2) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            host::RunLoop::main().runOnce();
        }
        return true;
    }
    void turns(int n) {
        for (int i = 0; i < n; ++i) host::RunLoop::main().runOnce();
    }

    /// A socket connected to `peer` through a lookup of "localhost", with read and write callbacks.
    int connectTo(Peer& peer, Record& record) {
        const int socket = TK_netSocket(kNetDomainIPv4, kNetTypeStream);
        EXPECT_GT(socket, 0);
        EXPECT_EQ(TK_netSocketConnectEx(socket, "localhost", TK_utilHtons(peer.port()), connected, &record),
                  0);
        EXPECT_TRUE(record.connects.empty()) << "never from inside the connect";
        EXPECT_TRUE(runUntil([&] { return peer.accept(); }));
        EXPECT_TRUE(runUntil([&] { return !record.connects.empty(); }));
        // ASSERT cannot be used in a function that returns a value, so a failed wait above does
        // not stop here; at() throws on the empty vector where [] would read past it.
        EXPECT_EQ(record.connects.at(0).result, 0);
        EXPECT_EQ(TK_netSetReadCB(socket, readable, &record), 0);
        EXPECT_EQ(TK_netSetWriteCB(socket, writable, &record), 0);
        return socket;
    }
};

TEST_F(SocketTest, ArgumentsAreCheckedInOrder) {
    Record record;
    EXPECT_EQ(TK_netSocket(3, 1), -16);
    // Socket and callback are both wrong here, so -9 instead of -2 tells which check runs first.
    // The next call has a callback and gets as far as the socket check.
    EXPECT_EQ(TK_netSocketConnectEx(0, "localhost", 80, nullptr, nullptr), -9) << "callback tested first";
    EXPECT_EQ(TK_netSocketConnectEx(0, "localhost", 80, connected, &record), -2);
    EXPECT_EQ(TK_netSetReadCB(0, nullptr, nullptr), -9);
    EXPECT_EQ(TK_netSetWriteCB(7, readable, nullptr), -2) << "a socket never made";
    char byte = 0;
    EXPECT_EQ(TK_netSocketRead(0, &byte, 1), -2);
    EXPECT_EQ(TK_netSocketWrite(0, &byte, 1), -2);
    EXPECT_EQ(TK_netSocketClose(0), -2);
    EXPECT_EQ(TK_netConnect(nullptr, nullptr), -1);

    const int socket = TK_netSocket(2, 1);
    EXPECT_EQ(TK_netSocketConnectEx(socket, "", 80, connected, &record), -1);
    EXPECT_EQ(TK_netSocketClose(socket), 0);
    EXPECT_EQ(TK_netSocketClose(socket), -2) << "a closed socket is gone";
    EXPECT_TRUE(record.connects.empty());
}

// Numbers run from 1 to kNetSocketCount, which leaves 0 as an invalid one. With the table full,
// closing 5 makes it the single free entry, so the next socket must get it.
TEST_F(SocketTest, SocketTableRunsOutWithMinusOne) {
    for (int i = 0; i < kNetSocketCount; ++i) EXPECT_EQ(TK_netSocket(2, 1), i + 1);
    EXPECT_EQ(TK_netSocket(2, 1), -1);
    EXPECT_EQ(TK_netSocketClose(5), 0);
    EXPECT_EQ(TK_netSocket(2, 1), 5);
}

TEST_F(SocketTest, ByteOrderSwapsAndSignExtends) {
    struct Case {
        // 19020 is 0x4A4C and swaps to 0x4C4A, 19530. 128 is 0x0080 and swaps to 0x8000, which as
        // a signed 16-bit number is -32768. Of 0x7FFF12 only the low half, 0xFF12, takes part and
        // gives 0x12FF.
        int value, swapped;
    };
    for (const Case& c :
         {Case{19020, 19530}, Case{128, -32768}, Case{0x1234, 0x3412}, Case{0x7FFF12, 0x12FF}}) {
        EXPECT_EQ(TK_utilHtons(c.value), c.swapped) << c.value;
        EXPECT_EQ(TK_utilNtohs(c.swapped) & 0xFFFF, c.value & 0xFFFF) << c.value;
    }
}

TEST_F(SocketTest, NetworkLayerAndLoopbackCount) {
    int seen = -5;
    EXPECT_EQ(TK_netConnect([](int result, void* data) { *static_cast<int*>(data) = result; }, &seen), 0);
    EXPECT_EQ(seen, 0);
    EXPECT_EQ(TK_netGetActiveWiFi(), 1);
}

TEST_F(SocketTest, ConversationWithLoopbackPeer) {
    Peer peer;
    Record record;
    const int socket = connectTo(peer, record);

    // Room to write is told once when the callback is installed, not again while nothing is written.
    ASSERT_TRUE(runUntil([&] { return !record.writes.empty(); }));
    turns(20);
    EXPECT_EQ(record.writes.size(), 1u);
    EXPECT_EQ(record.writes[0].result, 0);

    // Nothing has arrived: would block, buffer untouched, no read callback.
    char buffer[16];
    std::memset(buffer, 'x', sizeof buffer);
    EXPECT_EQ(TK_netSocketRead(socket, buffer, sizeof buffer), -19);
    EXPECT_EQ(buffer[0], 'x');
    EXPECT_TRUE(record.reads.empty());

    peer.send("hello");
    ASSERT_TRUE(runUntil([&] { return !record.reads.empty(); }));
    EXPECT_EQ(record.reads[0].socket, socket);
    EXPECT_EQ(record.reads[0].result, 0);
    EXPECT_EQ(TK_netSocketRead(socket, buffer, sizeof buffer), 5);
    EXPECT_EQ(std::string(buffer, 5), "hello");
    // -19 means nothing for now while the peer is still there; the 0 after the hang-up below means
    // nothing more will come.
    EXPECT_EQ(TK_netSocketRead(socket, buffer, sizeof buffer), -19);

    EXPECT_EQ(TK_netSocketWrite(socket, "ping", 4), 4);
    EXPECT_EQ(peer.receive(4), "ping");
    ASSERT_TRUE(runUntil([&] { return record.writes.size() == 2; })) << "room to write again after a write";

    // The end of the stream is told once and reads as 0.
    record.reads.clear();
    peer.hangUp();
    ASSERT_TRUE(runUntil([&] { return !record.reads.empty(); }));
    EXPECT_EQ(TK_netSocketRead(socket, buffer, sizeof buffer), 0);
    // A stream at its end stays readable to poll, so a callback driven by that alone would repeat
    // on these turns.
    turns(20);
    EXPECT_EQ(record.reads.size(), 1u);
    EXPECT_EQ(TK_netSocketClose(socket), 0);
}

TEST_F(SocketTest, NumericAddressConnects) {
    Peer peer;
    Record record;
    const int socket = TK_netSocket(2, 1);
    uint32_t address;
    inet_pton(AF_INET, "127.0.0.1", &address);
    ASSERT_EQ(TK_netSocketConnect(socket, address, TK_utilHtons(peer.port()), connected, &record), 0);
    EXPECT_TRUE(record.connects.empty());
    ASSERT_TRUE(runUntil([&] { return peer.accept(); }));
    ASSERT_TRUE(runUntil([&] { return !record.connects.empty(); }));
    EXPECT_EQ(record.connects[0].result, 0);
}

TEST_F(SocketTest, FailuresArriveOnceThroughTheCallbacks) {
    // A refused connection and a name that cannot be found fail later, never inside the call.
    for (const char* host : {"localhost", "no-such-host.invalid"}) {
        Record record;
        const int socket = TK_netSocket(2, 1);
        ASSERT_EQ(TK_netSocketConnectEx(socket, host, TK_utilHtons(closedPort()), connected, &record), 0);
        EXPECT_TRUE(record.connects.empty());
        // A resolver with no way out may take a while to give up on the name.
        ASSERT_TRUE(runUntil([&] { return !record.connects.empty(); }, 60)) << host;
        EXPECT_EQ(record.connects[0].result, -1) << host;
        turns(10);
        EXPECT_EQ(record.connects.size(), 1u) << host;
        char byte;
        // The failed socket keeps its number until it is closed, so the read gives -1 and not -2.
        EXPECT_EQ(TK_netSocketRead(socket, &byte, 1), -1) << host;
        EXPECT_EQ(TK_netSocketClose(socket), 0);
    }
}

TEST_F(SocketTest, ResetConnectionReadsAsFailureNotWouldBlock) {
    Peer peer;
    Record record;
    const int socket = connectTo(peer, record);
    peer.reset();
    ASSERT_TRUE(runUntil([&] { return !record.reads.empty(); }));
    char buffer[8];
    // On -19 a caller would go on waiting for a callback; -1 tells it that the connection is gone.
    EXPECT_EQ(TK_netSocketRead(socket, buffer, sizeof buffer), -1);
    EXPECT_EQ(TK_netSocketWrite(socket, "x", 1), -1);
}

TEST_F(SocketTest, StalledPeerMakesWritesWouldBlockUntilItReads) {
    Peer peer;
    Record record;
    const int socket = connectTo(peer, record);
    ASSERT_TRUE(runUntil([&] { return !record.writes.empty(); }));

    const std::vector<char> chunk(65536, 'z');
    size_t written = 0;
    int result = 0;
    // Fills the buffers between the two ends, as the peer reads nothing. A write may take part of
    // the chunk, so the returned counts are summed and receive below can ask for exactly that many
    // bytes.
    while ((result = TK_netSocketWrite(socket, chunk.data(), int(chunk.size()))) > 0)
        written += size_t(result);
    EXPECT_EQ(result, -19);
    EXPECT_GT(written, 0u);

    record.writes.clear();
    turns(5);
    EXPECT_TRUE(record.writes.empty()) << "no room yet";
    EXPECT_EQ(peer.receive(written).size(), written);
    ASSERT_TRUE(runUntil([&] { return !record.writes.empty(); }));
    EXPECT_EQ(record.writes[0].result, 0);
}

TEST_F(SocketTest, CallbacksMayCloseTheSocketOrReplaceThemselves) {
    Peer peer;
    Record record;
    const int socket = connectTo(peer, record);

    // A header reader hands over to a body reader, which then closes the socket.
    static Record body;
    // Static so that lambdas without captures can reach it, and assigned anew because a static
    // keeps its entries when the test is repeated in one process.
    body = Record{};
    record.onRead = [](int s) {
        char header[2];
        TK_netSocketRead(s, header, 2);
        // "body", four bytes, is still unread here and the peer sends nothing more, so the new
        // callback has to be told of data that arrived before it was installed.
        TK_netSetReadCB(s, readable, &body);
    };
    body.onRead = [](int s) {
        char rest[8];
        TK_netSocketRead(s, rest, sizeof rest);
        TK_netSocketClose(s);
    };
    peer.send("HDbody");
    ASSERT_TRUE(runUntil([&] { return !body.reads.empty(); }));
    EXPECT_EQ(record.reads.size(), 1u);
    turns(10);
    EXPECT_EQ(body.reads.size(), 1u);
    EXPECT_EQ(TK_netSocketClose(socket), -2) << "closed by its own callback";
}

TEST_F(SocketTest, WritingAfterThePeerLeftFailsWithoutASignal) {
    Peer peer;
    Record record;
    const int socket = connectTo(peer, record);
    peer.hangUp();
    ASSERT_TRUE(runUntil([&] { return !record.reads.empty(); }));
    // The first write draws a reset from the peer; a later one would raise SIGPIPE without care.
    int result = 0;
    // The kernel may accept writes until the reset has come back, so failure can take a few tries:
    // 50 at most, 10 ms apart, about half a second.
    for (int i = 0; i < 50 && result != -1; ++i) {
        result = TK_netSocketWrite(socket, "data", 4);
        usleep(10000);
    }
    EXPECT_EQ(result, -1);
}

}  // namespace
