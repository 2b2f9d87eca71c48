/*
 * Runs the backup client against a loopback peer and checks both the bytes it sends and the hook
 * calls it makes from the answers. In most tests the message hook sends the request once
 * connected, the test pumps the loop until the peer has read it, and then the peer answers or
 * hangs up. The hooks record into one global, `seen`, which has to be reset before a new
 * connection starts. Connected is recorded first, so the outcome of a request is `events[1]`. On
 * the wire, slots count from one, numbers go high byte first and texts are padded with zeros.
 */
#include "game/online/backup_client.h"

#include <string>
#include <vector>

#include "platform/sockets.h"
#include "shell/shell_fixture.h"
#include "support/loopback_peer.h"

namespace {

struct SlotInfo {
    int slot, heroClass;
    // Own copies of the texts, so a test can read them after the hook has returned, whatever
    // becomes of the pointers it was given.
    std::string nickname, date;
};

/// What the hooks were told, and what they do on connecting.
struct Seen {
    std::vector<std::pair<int, int>> events;
    std::vector<SlotInfo> slots;
    // -1 means that the slotData hook has not run, which is how a test shows that no slot was
    // written.
    int restoredSlot = -1, restoredSize = -1, restoredMail = -1;
    std::vector<uint8_t> restored;
    int writeResult = 1;
    // A plain function pointer, so the lambdas stored here cannot capture; what they use must be
    // global or static.
    void (*onConnected)() = nullptr;
};
Seen seen;

const std::string kIdentity = "device-7f3a";

// The total counts the header as well as the body. A body of 43 bytes gives a total of 48, so the
// header is 0, 48, 5, kind, 0.
std::string header(int kind, size_t bodySize) {
    const size_t total = kBackupHeaderBytes + bodySize;
    return std::string{char(total >> 8), char(total & 0xFF), char(kBackupHeaderBytes), char(kind), 0};
}
std::string answer(int kind, const std::string& body) {
    return header(kind, body.size()) + body;
}
// The text must not be longer than the width, because the subtraction is unsigned and would wrap.
// A text of exactly that width gets no closing zero.
std::string padded(const std::string& text, size_t width) {
    return text + std::string(width - text.size(), '\0');
}

class Backup : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        seen = Seen{};
        BackupData_SetHooks({
            .message =
                [](int event, int value) {
                    // Recorded before the request is sent, so that Connected keeps index 0 even if
                    // sending raises an event at once.
                    seen.events.push_back({event, value});
                    if (event == BackupEvent::Connected && seen.onConnected) seen.onConnected();
                },
            .slotInfo =
                [](int slot, int heroClass, const char* nickname, const char* date) {
                    seen.slots.push_back({slot, heroClass, nickname, date});
                },
            .slotData =
                [](int slot, std::span<uint8_t> data, int size, int lastMail) {
                    seen.restoredSlot = slot;
                    seen.restoredSize = size;
                    seen.restoredMail = lastMail;
                    // Keeps the whole span and not just `size` bytes, so that a test can see how
                    // much longer than the slot it is.
                    seen.restored.assign(data.begin(), data.end());
                    return seen.writeResult;
                },
        });
        BackupData_SetIdentityForTesting(kIdentity);
        BackupData_SetServerForTesting("127.0.0.1", peer.port());
    }
    void TearDown() override {
        // The client is shut down while the peer it may still be connected to exists; fixture
        // members are destroyed only after TearDown.
        BackupData_Finalize();
        BackupData_SetServerForTesting("", 0);
        ResetNetSockets();
        ShellTest::TearDown();
    }
    /// Connects, lets the connected hook send its request and the peer read `size` bytes of it.
    std::string request(void (*send)(), size_t size) {
        // Set before the client starts, since the connected hook reads it while the loop is pumped
        // below. The checks here are EXPECT because ASSERT needs a function that returns void.
        seen.onConnected = send;
        BackupData_Initilize();
        EXPECT_EQ(BackupData_GetStatus(), BackupStatus::Connecting);
        EXPECT_TRUE(pumpUntil([&] { return peer.accept(); }));
        std::string got;
        // The request may arrive in pieces, so they are added up. Bytes read beyond `size` are
        // kept and make the caller's comparison fail.
        EXPECT_TRUE(pumpUntil([&] { return (got += peer.take()).size() >= size; }));
        EXPECT_EQ(BackupData_GetStatus(), BackupStatus::Waiting);
        return got;
    }
    std::string identityField() const { return padded(kIdentity, kBackupIdentityBytes); }

    LoopbackPeer peer;
};

// Neighbouring bytes differ, so a lost or shifted byte shows up in a comparison. The values run 1,
// 8, 15 and wrap at 256: index 36 gives 253 and index 37 gives 4.
std::vector<uint8_t> stream(size_t size) {
    std::vector<uint8_t> bytes(size);
    for (size_t i = 0; i < size; ++i) bytes[i] = uint8_t(i * 7 + 1);
    return bytes;
}

TEST_F(Backup, EmptyAddressFailsFromTheLoop) {
    BackupData_SetServerForTesting("", 0);
    BackupData_Initilize();
    // Nothing may be reported from inside BackupData_Initilize; the caller hears of the failure
    // only once the loop runs.
    EXPECT_TRUE(seen.events.empty());
    ASSERT_TRUE(pumpUntil([] { return !seen.events.empty(); }));
    EXPECT_EQ(seen.events[0], std::make_pair(int(BackupEvent::Failed), int(BackupError::NoConnection)));
    EXPECT_EQ(BackupData_GetStatus(), BackupStatus::Idle);
}

TEST_F(Backup, UploadLargerThanTheOldBuffersGoesOutWholeAndIsAcknowledged) {
    // A laden slot is longer than 4096 bytes; it must go out uncut.
    static const std::vector<uint8_t> data = stream(5000);
    const size_t requestSize = kBackupHeaderBytes + kBackupIdentityBytes + 3 + kBackupNicknameBytes +
                               kBackupDateBytes + 4 + 2 + data.size();
    const std::string got = request(
        [] {
            EXPECT_TRUE(BackupData_Save({.reason = 1,
                                         .slot = 2,
                                         .heroClass = 4,
                                         .nickname = "Orla(LV12)",
                                         .date = "3/14/9",
                                         .data = data,
                                         .lastMail = 0x01020304}));
        },
        requestSize);
    // Slot 2 goes out as 3, between the reason and the class. The four bytes of the mail number
    // all differ, so a wrong byte order would show. The 5000 bytes of data are announced as 0x13,
    // 0x88.
    const std::string expected = header(SAVE_REQ, requestSize - kBackupHeaderBytes) + identityField() +
                                 std::string{1, 3, 4} + padded("Orla(LV12)", kBackupNicknameBytes) +
                                 padded("3/14/9", kBackupDateBytes) + std::string{1, 2, 3, 4} +
                                 std::string{char(data.size() >> 8), char(data.size() & 0xFF)} +
                                 std::string(data.begin(), data.end());
    EXPECT_EQ(got, expected);

    peer.send(answer(SAVE_REQ, std::string{3}));
    ASSERT_TRUE(pumpUntil([] { return seen.events.size() >= 2; }));
    EXPECT_EQ(seen.events[1], std::make_pair(int(BackupEvent::Saved), 0));
    EXPECT_EQ(BackupData_GetStatus(), BackupStatus::Idle);
    // After the answer the client closes the connection by itself, without BackupData_Finalize.
    EXPECT_TRUE(pumpUntil([&] { return peer.closedByClient(); }));
}

TEST_F(Backup, InquiryListsEveryStoredSlot) {
    const std::string got =
        request([] { EXPECT_TRUE(BackupData_Inquiry()); }, kBackupHeaderBytes + kBackupIdentityBytes);
    EXPECT_EQ(got, header(LOAD_INQUIRY, kBackupIdentityBytes) + identityField());
    // Result 1, then a record for each stored slot: its number, a zero, the class, the nickname
    // and the date. Slots 1 and 3 leave a gap, so the hook must be given 0 and 2 and not a running
    // count.
    const std::string body = std::string{1} + std::string{1, 0, 2} + padded("Bram", kBackupNicknameBytes) +
                             padded("1/2/3", kBackupDateBytes) + std::string{3, 0, 5} +
                             padded("Ysolde", kBackupNicknameBytes) + padded("4/5/6", kBackupDateBytes);
    peer.send(answer(LOAD_INQUIRY, body));
    ASSERT_TRUE(pumpUntil([] { return seen.events.size() >= 2; }));
    EXPECT_EQ(seen.events[1].first, BackupEvent::SlotsListed);
    ASSERT_EQ(seen.slots.size(), 2u);
    EXPECT_EQ(seen.slots[0].slot, 0);
    EXPECT_EQ(seen.slots[0].nickname, "Bram");
    EXPECT_EQ(seen.slots[1].slot, 2);
    EXPECT_EQ(seen.slots[1].heroClass, 5);
    EXPECT_EQ(seen.slots[1].date, "4/5/6");
}

// The two-byte size covers the data alone; the mail number follows after it.
std::string loadAnswer(int slot, const std::vector<uint8_t>& data, uint32_t mail) {
    std::string body = std::string{1, char(slot + 1), 0} + padded("Bram", kBackupNicknameBytes) +
                       padded("1/2/3", kBackupDateBytes) +
                       std::string{char(data.size() >> 8), char(data.size() & 0xFF)} +
                       std::string(data.begin(), data.end());
    // A mail number of 77 becomes 0, 0, 0, 77.
    for (int shift = 24; shift >= 0; shift -= 8) body.push_back(char(mail >> shift));
    return answer(LOAD_REQ, body);
}

TEST_F(Backup, RestoreHandsTheSlotToTheWriterAndReportsItsResult) {
    for (const int writeResult : {1, 0}) {
        SCOPED_TRACE(writeResult);
        // Each pass has its own peer, so the second cannot pick up the connection or the bytes of
        // the first.
        LoopbackPeer server;
        BackupData_SetServerForTesting("127.0.0.1", server.port());
        seen = Seen{.writeResult = writeResult, .onConnected = [] { EXPECT_TRUE(BackupData_Load(1)); }};
        BackupData_Initilize();
        ASSERT_TRUE(pumpUntil([&] { return server.accept(); }));
        std::string got;
        // The body is the 42-byte identity field and one slot byte, 43 in all; slot 1 is asked for
        // as 2.
        ASSERT_TRUE(pumpUntil([&] { return (got += server.take()).size() >= kBackupHeaderBytes + 43u; }));
        EXPECT_EQ(got, header(LOAD_REQ, 43) + identityField() + std::string{2});

        const std::vector<uint8_t> data = stream(4500);
        server.send(loadAnswer(1, data, 77));
        ASSERT_TRUE(pumpUntil([] { return seen.events.size() >= 2; }));
        EXPECT_EQ(seen.restoredSlot, 1);
        EXPECT_EQ(seen.restoredSize, 4500);
        EXPECT_EQ(seen.restoredMail, 77);
        // The span is two bytes longer than the size reported with it. Only the first 4500 bytes
        // are compared, so the content of the last two is left open.
        ASSERT_EQ(seen.restored.size(), data.size() + 2);
        EXPECT_TRUE(std::equal(data.begin(), data.end(), seen.restored.begin()));
        // The answer is the same in both passes; only the return value of the slotData hook
        // decides which event follows.
        EXPECT_EQ(seen.events[1].first,
                  writeResult == 1 ? BackupEvent::Restored : BackupEvent::RestoreFailed);
    }
}

TEST_F(Backup, UnreadableAnswersWriteNothingAndReportAnError) {
    std::vector<uint8_t> data = stream(10);
    std::string cut = loadAnswer(0, data, 1);
    // Drops the four mail bytes and the last two of data, so the size field says 10 while 8 bytes
    // follow. The total in the header is then set to the shorter length, so the answer arrives
    // complete and only its inside is wrong.
    cut.erase(cut.size() - 6);  // the size field promises more than follows
    cut[0] = char(cut.size() >> 8);
    cut[1] = char(cut.size() & 0xFF);
    const std::string cases[] = {
        loadAnswer(5, data, 1),                         // no such slot
        cut,                                            // data beyond the answer
        answer(SAVE_REQ, std::string{3}),               // an answer to a request not sent
        answer(LOAD_REQ, std::string{7}),               // an unknown result
        std::string{0, 6, 9, char(LOAD_REQ), 0, 1},     // a wrong header length
        std::string{char(0xFF), char(0xFF), 5, 51, 0},  // longer than any answer can be
    };
    for (const std::string& rubbish : cases) {
        SCOPED_TRACE(testing::PrintToString(rubbish));
        LoopbackPeer server;
        BackupData_SetServerForTesting("127.0.0.1", server.port());
        seen = Seen{.onConnected = [] { EXPECT_TRUE(BackupData_Load(0)); }};
        BackupData_Initilize();
        ASSERT_TRUE(pumpUntil([&] { return server.accept(); }));
        // The peer may accept before the client has sent its request, so the test waits until an
        // answer is expected.
        ASSERT_TRUE(pumpUntil([] { return BackupData_GetStatus() == BackupStatus::Waiting; }));
        server.send(rubbish);
        ASSERT_TRUE(pumpUntil([] { return seen.events.size() >= 2; }));
        EXPECT_EQ(seen.events[1], std::make_pair(int(BackupEvent::Failed), int(BackupError::Unreadable)));
        EXPECT_EQ(seen.restoredSlot, -1);
        EXPECT_EQ(BackupData_GetStatus(), BackupStatus::Idle);
    }
}

TEST_F(Backup, ServerHangingUpBeforeItsAnswerIsAnError) {
    request([] { EXPECT_TRUE(BackupData_Inquiry()); }, kBackupHeaderBytes + kBackupIdentityBytes);
    const int64_t before = BackupData_GetConnectTime();
    // Moves the clock, so that the time taken at the hang-up is later than `before` and the strict
    // comparison below can hold.
    advance(50);
    peer.hangUp();
    ASSERT_TRUE(pumpUntil([] { return seen.events.size() >= 2; }));
    EXPECT_EQ(seen.events[1], std::make_pair(int(BackupEvent::Failed), int(BackupError::StreamFailed)));
    // Unlike an unreadable answer, which leaves the client Idle, a hang-up has a status of its
    // own.
    EXPECT_EQ(BackupData_GetStatus(), BackupStatus::ClosedByServer);
    EXPECT_GT(BackupData_GetConnectTime(), before);
    // A closed client sends nothing.
    EXPECT_FALSE(BackupData_Inquiry());
}

}  // namespace
