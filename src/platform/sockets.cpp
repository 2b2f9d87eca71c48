/*
 * Gives the game numbered TCP sockets on top of the host's streams, with results told through
 * callbacks. A socket is a record in one fixed table; connecting gives it a stream on the main run
 * loop, whose notices come back through one listener and are routed by the callbacks the record
 * holds at that moment. Callbacks may be installed before or after the connect, but reads and
 * writes fail until a stream exists. Closing deletes the stream and frees the record for the next
 * socket.
 */
#include "platform/sockets.h"

#include <cstdio>

#include "host/net.h"
#include "platform/kernel.h"

namespace {

NetSocket g_sockets[kNetSocketCount];

// Handles are 1 to kNetSocketCount, one more than the table index, so 0 is never a valid socket. A
// handle whose record isn't in use gives null, which the callers report as kKnlNoHandle.
NetSocket* findSocket(int socket) {
    if (socket < 1 || socket > kNetSocketCount) return nullptr;
    NetSocket& record = g_sockets[socket - 1];
    return record.inUse ? &record : nullptr;
}

// The swap returns a signed 16-bit value, so the mask is what brings high ports back: 40000 comes
// out of the swap as -25536 and is 40000 again after it.
uint16_t portFromNetworkOrder(int port) {
    return static_cast<uint16_t>(TK_utilNtohs(port) & 0xFFFF);
}

void callBack(int socket, NetSocketCallback callback, void* data, bool ok) {
    if (callback) callback(socket, ok ? kKnlOk : kKnlFailure, data);
}

/// Routes the stream's notices to the callbacks installed now. The callback and its data are
/// copied first, so a callback may replace itself or close the socket.
void onStreamNotice(int socket, host::TcpStream::Channel channel, bool ok) {
    // Looked up by number on each notice, not captured as a pointer, so a notice for a socket no
    // longer in use is dropped.
    const NetSocket* record = findSocket(socket);
    if (!record) return;
    switch (channel) {
    case host::TcpStream::Channel::Connect:
        // Installing the read callback replaces the connect registration; from then on only a
        // failure is still told, to the read callback.
        if (!record->readCallback) {
            callBack(socket, record->connectCallback, record->connectData, ok);
        } else if (!ok) {
            std::fprintf(stderr, "socket %d to %s:%u: connection failed\n", socket, record->hostName.c_str(),
                         record->port);
            callBack(socket, record->readCallback, record->readData, false);
        }
        break;
    case host::TcpStream::Channel::Read:
        if (!ok) {
            std::fprintf(stderr, "socket %d to %s:%u: read stream failed\n", socket, record->hostName.c_str(),
                         record->port);
        }
        // The record isn't touched after this call, since the callback may have closed the socket
        // and cleared it.
        callBack(socket, record->readCallback, record->readData, ok);
        break;
    case host::TcpStream::Channel::Write:
        callBack(socket, record->writeCallback, record->writeData, ok);
        break;
    }
}

/// Makes the record's stream; false when it has one already.
bool makeStream(int socket, NetSocket& record) {
    // A stream stays with its record until the socket is closed, even after a failed connect, so
    // each socket gets one connect attempt; another needs a close and a new socket.
    if (record.stream) return false;
    record.stream = new host::TcpStream(host::RunLoop::main());
    record.stream->setListener(
        [socket](host::TcpStream::Channel channel, bool ok) { onStreamNotice(socket, channel, ok); });
    return true;
}

/// Applies callbacks installed before the connect to the new stream.
void applyInstalledCallbacks(NetSocket& record) {
    if (record.readCallback) record.stream->setReadNotices(true);
    if (record.writeCallback) record.stream->setWriteNotices(true);
}

// Shared by both ways to connect, which differ only in the `connect` function and in what `target`
// points to. That function is called before this one returns, so `target` may point to a caller's
// local variable. The checks run in order: callback, handle, then host name and stream.
int startConnect(int socket, NetSocketCallback callback, void* data, const std::string& hostName, int port,
                 bool (*connect)(host::TcpStream&, uint16_t port, const void* target), const void* target) {
    if (!callback) return kKnlBadArgument;
    NetSocket* record = findSocket(socket);
    if (!record) return kKnlNoHandle;
    if (hostName.empty() || !makeStream(socket, *record)) return kKnlFailure;
    record->hostName = hostName;
    record->port = portFromNetworkOrder(port);
    // Stored before the connect starts, so that a notice finds the callback and the names for the
    // log already in place.
    record->connectCallback = callback;
    record->connectData = data;
    if (!connect(*record->stream, record->port, target)) return kKnlFailure;
    applyInstalledCallbacks(*record);
    return kKnlOk;
}

}  // namespace

// Answers at once: the callback has already run with kKnlOk when this returns, so the caller must
// have its own state ready before the call.
int TK_netConnect(NetConnectCallback callback, void* data) {
    if (!callback) return kKnlFailure;
    callback(kKnlOk, data);
    return kKnlOk;
}

void TK_netClose(int) {}

// Hands out the lowest free number, so a number just closed can come back for a new socket. The
// record is reset first, which leaves no callback or stream from an earlier use.
int TK_netSocket(int domain, int type) {
    if (domain != kNetDomainIPv4 || type != kNetTypeStream) return kKnlUnsupported;
    for (int i = 0; i < kNetSocketCount; ++i) {
        if (!g_sockets[i].inUse) {
            g_sockets[i] = NetSocket{};
            g_sockets[i].inUse = true;
            return i + 1;
        }
    }
    return kKnlFailure;
}

int TK_netSocketConnectEx(int socket, const char* hostName, int port, NetSocketCallback callback,
                          void* data) {
    const std::string name = hostName ? hostName : "";
    return startConnect(
        socket, callback, data, name, port,
        [](host::TcpStream& stream, uint16_t hostPort, const void* target) {
            return stream.connectToHost(*static_cast<const std::string*>(target), hostPort);
        },
        &name);
}

int TK_netSocketConnect(int socket, uint32_t address, int port, NetSocketCallback callback, void* data) {
    // The address arrives in network byte order: its first byte in memory is the first of the dots.
    const auto* bytes = reinterpret_cast<const uint8_t*>(&address);
    // Built byte by byte, so the result doesn't depend on the machine's byte order: bytes 10, 0,
    // 0, 1 give 0x0A000001.
    const uint32_t hostOrder =
        uint32_t{bytes[0]} << 24 | uint32_t{bytes[1]} << 16 | uint32_t{bytes[2]} << 8 | bytes[3];
    // Sixteen bytes hold the longest form, four three-digit numbers and three dots, with the
    // ending null. The text serves as the host name in the log lines.
    char dotted[16];
    std::snprintf(dotted, sizeof dotted, "%u.%u.%u.%u", bytes[0], bytes[1], bytes[2], bytes[3]);
    return startConnect(
        socket, callback, data, dotted, port,
        [](host::TcpStream& stream, uint16_t hostPort, const void* target) {
            return stream.connectToAddress(*static_cast<const uint32_t*>(target), hostPort);
        },
        &hostOrder);
}

// Before a connect this only stores the callback, and the notices are switched on once the stream
// has been started. Installing it also ends reports to the connect callback, so a caller that
// wants to hear of a successful connection installs it afterwards.
int TK_netSetReadCB(int socket, NetSocketCallback callback, void* data) {
    if (!callback) return kKnlBadArgument;
    NetSocket* record = findSocket(socket);
    if (!record) return kKnlNoHandle;
    record->readCallback = callback;
    record->readData = data;
    if (record->stream) record->stream->setReadNotices(true);
    return kKnlOk;
}

int TK_netSetWriteCB(int socket, NetSocketCallback callback, void* data) {
    if (!callback) return kKnlBadArgument;
    NetSocket* record = findSocket(socket);
    if (!record) return kKnlNoHandle;
    record->writeCallback = callback;
    record->writeData = data;
    if (record->stream) record->stream->setWriteNotices(true);
    return kKnlOk;
}

namespace {

/// The platform's answer for a stream's answer.
int transferResult(ptrdiff_t result) {
    // Tested before the general negative case, so that "try again later" isn't reported as a
    // failure. Zero and positive counts pass through unchanged.
    if (result == host::TcpStream::kWouldBlock) return kKnlWouldBlock;
    if (result < 0) return kKnlFailure;
    return static_cast<int>(result);
}

}  // namespace

int TK_netSocketRead(int socket, void* buffer, int n) {
    NetSocket* record = findSocket(socket);
    if (!record) return kKnlNoHandle;
    if (!record->stream) return kKnlFailure;
    // An empty request or a null buffer never reaches the stream and gets the same answer as a
    // stream with nothing ready.
    if (n <= 0 || !buffer) return kKnlWouldBlock;
    return transferResult(record->stream->read(buffer, static_cast<size_t>(n)));
}

int TK_netSocketWrite(int socket, const void* buffer, int n) {
    NetSocket* record = findSocket(socket);
    if (!record) return kKnlNoHandle;
    if (!record->stream) return kKnlFailure;
    if (n <= 0 || !buffer) return kKnlWouldBlock;
    return transferResult(record->stream->write(buffer, static_cast<size_t>(n)));
}

int TK_netSocketClose(int socket) {
    NetSocket* record = findSocket(socket);
    if (!record) return kKnlNoHandle;
    delete record->stream;
    *record = NetSocket{};
    return kKnlOk;
}

// Swaps the low two bytes and sign-extends the result, ignoring the upper half of `value`: 80
// (0x0050) gives 20480 (0x5000), while 443 (0x01BB) gives 0xBB01, returned as -17663. Swapping
// that again gives 443, which is why the opposite conversion can call this one.
int TK_utilHtons(int value) {
    const auto bits = static_cast<uint32_t>(value);
    const auto swapped = static_cast<uint16_t>((bits & 0xFF) << 8 | (bits >> 8 & 0xFF));
    return static_cast<int16_t>(swapped);
}

int TK_utilNtohs(int value) {
    return TK_utilHtons(value);
}

int TK_netGetActiveWiFi() {
    return host::networkUsable() ? 1 : 0;
}

// Deletes the streams as well as the records, so every handle given out before is invalid
// afterwards and numbering starts at 1 again.
void ResetNetSockets() {
    for (NetSocket& record : g_sockets) {
        delete record.stream;
        record = NetSocket{};
    }
}
