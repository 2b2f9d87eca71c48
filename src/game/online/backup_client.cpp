/*
 * Carries save backups to and from a server over one stream connection, one request per
 * connection. BackupData_Initilize connects; once the status is Idle again with a socket open, a
 * save, load or inquiry request can be framed and queued. The answer is gathered until its
 * announced length is there, the connection is closed, and the matching Buffer_Receive function
 * turns the body into hook calls. The next request therefore needs a new BackupData_Initilize. All
 * of this shares the single client record, and callbacks for a socket other than the current one
 * are ignored.
 */
#include "game/online/backup_client.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "build_settings.h"
#include "game/save/save_game.h"
#include "platform/kernel.h"
#include "platform/sockets.h"
#include "runtime/media_handle.h"
#include "runtime/strings.h"

namespace {

constexpr int kReadChunk = 4096;
// Slots are 0 to 2 in the program and 1 to 3 in the messages.
constexpr int kSlotRows = 3;
/// The answer results.
constexpr uint8_t kResultDone = 1, kResultRefused = 2, kResultSaved = 3, kResultNothing = 99;
/// An answer or request never needs more than a whole save stream and its fields.
constexpr size_t kMaxMessageBytes = kBackupHeaderBytes + 128 + kSaveBufferBytes;
/// One listed slot of an inquiry answer: slot + 1, a byte, class, nickname, date.
constexpr size_t kSlotInfoBytes = 3 + kBackupNicknameBytes + kBackupDateBytes;

struct Client {
    // 0 means that no socket is open.
    int socket = 0;
    int status = BackupStatus::Idle;
    int64_t statusTime = 0;
    /// The kind of the request sent, whose answer is awaited.
    int awaited = 0;
    // Bytes the socket has not taken yet; onWritable sends the rest.
    std::vector<uint8_t> outgoing;
    // Bytes of an answer that is not whole yet.
    std::vector<uint8_t> incoming;
};

Client client;
BackupHooks hooks;
// While this is empty, the host from the build settings and the standard port are used.
std::string testHost;
int testPort = 0;
std::string testIdentity;

/// News for the hooks, delivered from the run loop by a timer.
struct PendingEvent {
    int event;
    int value;
};
std::vector<PendingEvent> pending;
KnlTimer eventTimer;

void tell(int event, int value) {
    if (hooks.message) hooks.message(event, value);
}

// The timer is released and the list moved out before any hook runs, so a hook may call tellSoon,
// which sets the timer again, without disturbing this loop.
void onEventTimer(KnlTimer* timer, intptr_t) {
    TK_knlUnsetTimer(timer);
    const std::vector<PendingEvent> due = std::move(pending);
    pending.clear();
    for (const PendingEvent& news : due) tell(news.event, news.value);
}

// News added before the timer fires is delivered together, in the order it was added.
void tellSoon(int event, int value) {
    pending.push_back({event, value});
    TK_knlDefTimer(&eventTimer, onEventTimer);
    TK_knlSetTimer(&eventTimer, 1, 0);
}

void setStatus(int status) {
    client.status = status;
    // Other statuses leave the time alone, so it keeps telling when the last connection attempt
    // began or the server hung up.
    if (status == BackupStatus::Connecting || status == BackupStatus::ClosedByServer)
        client.statusTime = TK_knlCurrentTime();
}

// Leaves the status to the caller and may be called with no socket open. It also zeroes awaited
// and empties both buffers, so whatever is still needed from them must be copied first.
void closeSocket() {
    if (client.socket > 0) TK_netSocketClose(client.socket);
    client.socket = 0;
    client.outgoing.clear();
    client.incoming.clear();
    client.awaited = 0;
}

/// What the connection reports to the client.
enum class ClientEvent { Start, Connected, PacketComplete, StreamClosed, Error };

/// The client's reaction to its connection: the status, and the news for the screens.
void CallEvent(ClientEvent event, int value) {
    // Where news is told, it comes last, after the socket and status are settled, because a hook
    // may start a new connection or request at once.
    switch (event) {
    case ClientEvent::Start: setStatus(BackupStatus::Connecting); break;
    case ClientEvent::Connected:
        setStatus(BackupStatus::Idle);
        tell(BackupEvent::Connected, 0);
        break;
    // The answer itself is read by the caller once the connection is closed.
    case ClientEvent::PacketComplete:
        closeSocket();
        setStatus(BackupStatus::Idle);
        break;
    case ClientEvent::StreamClosed: {
        // The server hung up; an answer it still owed is lost.
        const bool owed = client.status == BackupStatus::Waiting;
        closeSocket();
        setStatus(BackupStatus::ClosedByServer);
        if (owed) tell(BackupEvent::Failed, BackupError::StreamFailed);
        break;
    }
    case ClientEvent::Error:
        closeSocket();
        setStatus(BackupStatus::Idle);
        tell(BackupEvent::Failed, value);
        break;
    }
}

void fail(int code) {
    CallEvent(ClientEvent::Error, code);
}

// ---- the bytes of a request

class Writer {
public:
    // The first two bytes hold the place of the length until finish() knows it. The third is the
    // header size, which takeAnswer also demands of an answer.
    explicit Writer(int kind) : bytes_{0, 0, kBackupHeaderBytes, static_cast<uint8_t>(kind), 0} {}
    void byte(int value) { bytes_.push_back(static_cast<uint8_t>(value)); }
    // The highest byte goes first: 1000 in two bytes is 0x03, 0xE8.
    void number(uint32_t value, int width) {
        for (int shift = 8 * (width - 1); shift >= 0; shift -= 8) byte(static_cast<int>(value >> shift));
    }
    /// A fixed-width text: cut to leave a zero byte, zero-padded.
    void text(std::string_view value, size_t width) {
        // A width of 8 keeps at most 7 characters and adds at least one zero. The width must not
        // be 0, or the subtraction would wrap.
        const size_t kept = std::min(value.size(), width - 1);
        bytes_.insert(bytes_.end(), value.begin(), value.begin() + static_cast<ptrdiff_t>(kept));
        bytes_.insert(bytes_.end(), width - kept, 0);
    }
    void raw(std::span<const uint8_t> data) { bytes_.insert(bytes_.end(), data.begin(), data.end()); }
    /// The finished message with its length filled in; empty when too long.
    std::vector<uint8_t> finish() {
        // The length has to fit its two bytes. The empty result makes send() return false.
        if (bytes_.size() > kMaxMessageBytes || bytes_.size() > 0xFFFF) return {};
        // The length counts the header too: a message of 300 bytes starts 0x01, 0x2C.
        bytes_[0] = static_cast<uint8_t>(bytes_.size() >> 8);
        bytes_[1] = static_cast<uint8_t>(bytes_.size());
        // This moves the bytes out, so a writer can be finished once.
        return std::move(bytes_);
    }

private:
    std::vector<uint8_t> bytes_;
};

std::string deviceIdentity() {
    if (!testIdentity.empty()) return testIdentity;
    static MediaHandle identity;
    GetSysMin(identity);
    const std::string_view text = MediaText(identity);
    // Without a zero byte, find gives npos and the whole text is kept.
    return std::string(text.substr(0, text.find('\0')));
}

// ---- the bytes of an answer

class Reader {
public:
    explicit Reader(std::span<const uint8_t> bytes) : bytes_(bytes) {}
    // The reading methods below do not check the end themselves, so callers ask here first or
    // check the body size. As long as they do, at_ never passes the size and the subtraction
    // cannot wrap.
    bool has(size_t n) const { return bytes_.size() - at_ >= n; }
    bool atEnd() const { return at_ == bytes_.size(); }
    int byte() { return bytes_[at_++]; }
    uint32_t number(int width) {
        uint32_t value = 0;
        for (int i = 0; i < width; ++i) value = value << 8 | bytes_[at_++];
        return value;
    }
    /// A fixed-width text up to its first zero byte.
    std::string text(size_t width) {
        std::string value;
        for (size_t i = 0; i < width; ++i) {
            const uint8_t c = bytes_[at_ + i];
            if (c == 0) break;
            value.push_back(static_cast<char>(c));
        }
        // The full width is skipped even when the text ended early, so that the next field starts
        // at its place.
        at_ += width;
        return value;
    }
    // The result is a view into the answer's bytes and lasts no longer than they do.
    std::span<const uint8_t> raw(size_t n) {
        const auto part = bytes_.subspan(at_, n);
        at_ += n;
        return part;
    }

private:
    std::span<const uint8_t> bytes_;
    size_t at_ = 0;
};

// ---- the socket

/// Writes what the socket takes now; false when the stream failed. The caller reports that.
bool flush() {
    while (!client.outgoing.empty()) {
        const int written = TK_netSocketWrite(client.socket, client.outgoing.data(),
                                              static_cast<int>(client.outgoing.size()));
        // What is left stays queued: of 5000 bytes with 1400 taken, 3600 wait for onWritable.
        if (written == kKnlWouldBlock) return true;
        // A write of 0 bytes counts as failure too; otherwise the loop could repeat without
        // progress.
        if (written <= 0) return false;
        client.outgoing.erase(client.outgoing.begin(), client.outgoing.begin() + written);
    }
    return true;
}

bool send(std::vector<uint8_t> message, int kind) {
    // Turns away a request before the connection stands, while another is awaiting its answer, or
    // when its message was too long.
    if (client.socket == 0 || client.status != BackupStatus::Idle || message.empty()) return false;
    client.outgoing.insert(client.outgoing.end(), message.begin(), message.end());
    client.awaited = kind;
    setStatus(BackupStatus::Waiting);
    if (!flush()) {
        // A request may be sent from the game's own code: the failure is told from the loop.
        closeSocket();
        setStatus(BackupStatus::Idle);
        tellSoon(BackupEvent::Failed, BackupError::StreamFailed);
    }
    // True even when the write failed, since that outcome reaches the hooks later. False means
    // that nothing was sent and no news will come.
    return true;
}

bool handleAnswer(int kind, int awaited, std::span<const uint8_t> body) {
    // An answer of another kind than the request is reported as unreadable by takeAnswer.
    if (kind != awaited) return false;
    switch (kind) {
    case SAVE_REQ: return Buffer_Receive_SAVE_REQ(body);
    case LOAD_REQ: return Buffer_Receive_LOAD_REQ(body);
    case LOAD_INQUIRY: return Buffer_Receive_LOAD_INQUIRY(body);
    default: return false;
    }
}

/// Reads the answer once it is whole; after it the connection is closed.
void takeAnswer() {
    if (client.incoming.size() < static_cast<size_t>(kBackupHeaderBytes)) return;
    const size_t total = static_cast<size_t>(client.incoming[0] << 8 | client.incoming[1]);
    // A total below the header size would put the end of the body before its start, and one above
    // the limit would let the buffer grow without need.
    if (total < static_cast<size_t>(kBackupHeaderBytes) || client.incoming[2] != kBackupHeaderBytes ||
        total > kMaxMessageBytes) {
        fail(BackupError::Unreadable);
        return;
    }
    // Not whole yet; the bytes stay and the next chunk is added to them.
    if (client.incoming.size() < total) return;
    const int kind = client.incoming[3];
    // Both the awaited kind and the body are copied because closing the connection wipes them from
    // the client.
    const int awaited = client.awaited;
    const std::vector<uint8_t> body(client.incoming.begin() + kBackupHeaderBytes,
                                    client.incoming.begin() + static_cast<ptrdiff_t>(total));
    // The answer is handled on a closed connection, so that its hooks may open the next one.
    CallEvent(ClientEvent::PacketComplete, 0);
    if (!handleAnswer(kind, awaited, body)) tell(BackupEvent::Failed, BackupError::Unreadable);
}

void onReadable(int socket, int result, void*) {
    if (socket != client.socket) return;
    if (result != kKnlOk) {
        fail(BackupError::StreamFailed);
        return;
    }
    uint8_t chunk[kReadChunk];
    // takeAnswer may close the socket, and a hook it calls may open another; the loop goes on only
    // while the client still holds this one.
    while (client.socket == socket) {
        const int count = TK_netSocketRead(socket, chunk, kReadChunk);
        if (count == kKnlWouldBlock) return;
        if (count < 0) {
            fail(BackupError::StreamFailed);
            return;
        }
        // A read of 0 bytes means that the server closed its end, which is an error for the
        // screens only if an answer was awaited.
        if (count == 0) {
            CallEvent(ClientEvent::StreamClosed, 0);
            return;
        }
        client.incoming.insert(client.incoming.end(), chunk, chunk + count);
        takeAnswer();
    }
}

void onWritable(int socket, int result, void*) {
    if (socket != client.socket) return;
    if (result != kKnlOk) {
        fail(BackupError::StreamFailed);
        return;
    }
    if (!flush()) fail(BackupError::StreamFailed);
}

void onConnected(int socket, int result, void*) {
    if (socket != client.socket) return;
    if (result != kKnlOk) {
        fail(BackupError::NoConnection);
        return;
    }
    // Both callbacks are in place before Connected is told, so the hook can send its request
    // straight away.
    if (TK_netSetReadCB(socket, onReadable, nullptr) != kKnlOk ||
        TK_netSetWriteCB(socket, onWritable, nullptr) != kKnlOk) {
        fail(BackupError::StreamFailed);
        return;
    }
    CallEvent(ClientEvent::Connected, 0);
}

bool validSlot(int slot) {
    // A slot byte of 0 in an answer becomes -1 and is turned down here.
    return slot >= 0 && slot < kSlotRows;
}

}  // namespace

void BackupData_SetHooks(const BackupHooks& newHooks) {
    hooks = newHooks;
}

std::string BackupData_ServerHost() {
    return testHost.empty() ? std::string(BuildSettings::kBackupServer) : testHost;
}

void BackupData_SetServerForTesting(const std::string& host, int port) {
    testHost = host;
    testPort = port;
}

void BackupData_SetIdentityForTesting(const std::string& identity) {
    testIdentity = identity;
}

void BackupData_Initilize() {
    // Drops the earlier connection and its undelivered news; the hooks and the test settings stay.
    BackupData_Finalize();
    CallEvent(ClientEvent::Start, 0);
    const std::string host = BackupData_ServerHost();
    const int port = testHost.empty() ? kBackupServerPort : testPort;
    // An empty host opens no socket and ends as NoConnection below.
    const int socket = host.empty() ? 0 : TK_netSocket(kNetDomainIPv4, kNetTypeStream);
    if (socket > 0) {
        // Stored before connecting, because onConnected ignores a socket that is not the client's.
        client.socket = socket;
        if (TK_netSocketConnectEx(socket, host.c_str(), TK_utilHtons(port), onConnected, nullptr) == kKnlOk)
            return;
        closeSocket();
    }
    // Told from the loop, like every other outcome; the status is idle again by then.
    setStatus(BackupStatus::Idle);
    tellSoon(BackupEvent::Failed, BackupError::NoConnection);
}

void BackupData_Finalize() {
    // Must come before the client is reset, or the socket number would be lost while still open.
    closeSocket();
    TK_knlUnsetTimer(&eventTimer);
    pending.clear();
    client = Client{};
}

int BackupData_GetStatus() {
    return client.status;
}

int64_t BackupData_GetConnectTime() {
    return client.statusTime;
}

bool BackupData_Save(const BackupUpload& upload) {
    // False here or from send() comes without any hook call; after true, the result arrives
    // through the hooks.
    if (!validSlot(upload.slot) || upload.data.size() > static_cast<size_t>(kSaveBufferBytes)) return false;
    // The order of the fields from here on is the layout of the message, so it cannot be changed
    // on this side alone.
    Writer message(SAVE_REQ);
    message.text(deviceIdentity(), kBackupIdentityBytes);
    message.byte(upload.reason);
    message.byte(upload.slot + 1);
    message.byte(upload.heroClass);
    message.text(upload.nickname, kBackupNicknameBytes);
    message.text(upload.date, kBackupDateBytes);
    message.number(static_cast<uint32_t>(upload.lastMail), 4);
    message.number(static_cast<uint32_t>(upload.data.size()), 2);
    message.raw(upload.data);
    return send(message.finish(), SAVE_REQ);
}

bool BackupData_Load(int slot) {
    if (!validSlot(slot)) return false;
    Writer message(LOAD_REQ);
    message.text(deviceIdentity(), kBackupIdentityBytes);
    message.byte(slot + 1);
    return send(message.finish(), LOAD_REQ);
}

bool BackupData_Inquiry() {
    Writer message(LOAD_INQUIRY);
    message.text(deviceIdentity(), kBackupIdentityBytes);
    return send(message.finish(), LOAD_INQUIRY);
}

// False means an unreadable body, which takeAnswer reports. Once news has been told the result is
// true, so one answer does not give two outcomes.
bool Buffer_Receive_SAVE_REQ(std::span<const uint8_t> body) {
    Reader answer(body);
    if (!answer.has(1)) return false;
    switch (answer.byte()) {
    case kResultSaved: tell(BackupEvent::Saved, 0); return true;
    case kResultRefused: tell(BackupEvent::SaveRefused, 0); return true;
    case kResultDone:
        // This result carries one more byte, which is passed on as the value of the Saved event.
        if (!answer.has(1)) return false;
        tell(BackupEvent::Saved, answer.byte());
        return true;
    default: return false;
    }
}

bool Buffer_Receive_LOAD_INQUIRY(std::span<const uint8_t> body) {
    Reader answer(body);
    if (!answer.has(1)) return false;
    const int result = answer.byte();
    if (result == kResultNothing || result == kResultRefused) {
        tell(BackupEvent::InquiryFailed, 0);
        return true;
    }
    if (result != kResultDone) return false;
    // The whole list is read before any row reaches the screens; a row naming a slot that does not
    // exist is passed over, as the screens pass over a class that does not.
    if ((body.size() - 1) % kSlotInfoBytes != 0) return false;
    struct Listed {
        int slot, heroClass;
        std::string nickname, date;
    };
    std::vector<Listed> listed;
    // The size check above leaves whole rows only, so the reads need no has(). A body of just the
    // result byte gives no rows, yet SlotsListed is still told.
    while (!answer.atEnd()) {
        Listed row;
        row.slot = answer.byte() - 1;
        answer.byte();
        row.heroClass = answer.byte();
        row.nickname = answer.text(kBackupNicknameBytes);
        row.date = answer.text(kBackupDateBytes);
        if (validSlot(row.slot)) listed.push_back(std::move(row));
    }
    for (const Listed& row : listed)
        if (hooks.slotInfo) hooks.slotInfo(row.slot, row.heroClass, row.nickname.c_str(), row.date.c_str());
    tell(BackupEvent::SlotsListed, 0);
    return true;
}

bool Buffer_Receive_LOAD_REQ(std::span<const uint8_t> body) {
    Reader answer(body);
    if (!answer.has(1)) return false;
    const int result = answer.byte();
    if (result == kResultNothing || result == kResultRefused) {
        tell(BackupEvent::RestoreFailed, 0);
        return true;
    }
    if (result != kResultDone) return false;
    // Covers the fixed fields up to and including the two-byte stream size: slot, one byte,
    // nickname, date, size.
    if (!answer.has(2 + kBackupNicknameBytes + kBackupDateBytes + 2)) return false;
    const int slot = answer.byte() - 1;
    answer.byte();
    answer.text(kBackupNicknameBytes);
    answer.text(kBackupDateBytes);
    const size_t size = answer.number(2);
    // The 4 added bytes are the lastMail number that follows the stream.
    if (!validSlot(slot) || size > static_cast<size_t>(kSaveBufferBytes) || !answer.has(size + 4))
        return false;
    // The writer is given two spare bytes after the stream.
    std::vector<uint8_t> data(size + 2, 0);
    const auto stream = answer.raw(size);
    std::copy(stream.begin(), stream.end(), data.begin());
    const int lastMail = static_cast<int>(answer.number(4));
    // Surplus bytes make the answer unreadable, and this is settled before the hook receives any
    // data.
    if (!answer.atEnd()) return false;
    // With no hook set, or any result but 1, the restore counts as failed.
    const int written = hooks.slotData ? hooks.slotData(slot, data, static_cast<int>(size), lastMail) : 0;
    tell(written == 1 ? BackupEvent::Restored : BackupEvent::RestoreFailed, 0);
    return true;
}
