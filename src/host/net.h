#pragma once

// Non-blocking IPv4 TCP connections driven by the run loop.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "host/run_loop.h"

namespace host {

/// One outgoing TCP connection. Every notice comes from the run loop, never from inside a call of
/// this class, and a listener may destroy the stream or change what it listens for while it runs.
///
/// Notices are spaced so that a listener that does nothing never makes the loop spin:
/// - connect: once, when the connection is open or has failed;
/// - read: when bytes (or the end of the stream) can be read, then not again until `read` is called;
///   the end of the stream is reported once;
/// - write: once when write notices are switched on, and again after each `write`, as soon as there
///   is room;
/// - a failure once to each of read and write that is switched on.
class TcpStream {
public:
    enum class Channel { Connect, Read, Write };
    /// `ok` is false when the stream has failed.
    using Listener = std::function<void(Channel channel, bool ok)>;

    enum class State { Idle, Resolving, Connecting, Open, Failed };

    /// Answers of `read` and `write` besides a byte count; `read` gives 0 at the end of the stream.
    static constexpr ptrdiff_t kWouldBlock = -2;
    static constexpr ptrdiff_t kFailed = -1;

    explicit TcpStream(RunLoop& loop = RunLoop::main());
    ~TcpStream();
    TcpStream(const TcpStream&) = delete;
    TcpStream& operator=(const TcpStream&) = delete;

    void setListener(Listener listener) { listener_ = std::move(listener); }

    /// Looks the name up on a worker thread, then connects. False when no connection can be started
    /// (empty name, no socket, already started); a failed lookup is a later connect notice.
    bool connectToHost(const std::string& name, uint16_t port);
    /// Connects to an IPv4 address given in host byte order.
    bool connectToAddress(uint32_t address, uint16_t port);

    void setReadNotices(bool on);
    void setWriteNotices(bool on);

    /// Up to `n` bytes without waiting: the count, 0 at the end of the stream, `kWouldBlock` or `kFailed`.
    ptrdiff_t read(void* buffer, size_t n);
    /// Up to `n` bytes without waiting: the count, `kWouldBlock` or `kFailed`. Never raises SIGPIPE.
    ptrdiff_t write(const void* buffer, size_t n);

    State state() const { return state_; }
    /// The system error number of a failed stream, 0 otherwise (a failed lookup gives EHOSTUNREACH).
    int error() const { return error_; }

private:
    struct Lookup;

    bool startConnect(uint32_t address, uint16_t port);
    void onLookupDone();
    void onReady(bool readable, bool writable);
    void finishConnect();
    void fail(int error);
    void failLater(int error);
    void failLaterOrNow(int error, bool later);
    void reportFailure();
    void updateWatch();
    void closeSocket();
    /// Calls the listener; false when the stream was destroyed meanwhile.
    bool notify(Channel channel, bool ok);

    RunLoop& loop_;
    Listener listener_;
    State state_ = State::Idle;
    int fd_ = -1;
    int error_ = 0;
    RunLoop::WatchId watch_ = RunLoop::kNoId;
    std::shared_ptr<Lookup> lookup_;
    RunLoop::WatchId lookupWatch_ = RunLoop::kNoId;
    uint16_t port_ = 0;

    bool readNotices_ = false;
    bool readSuspended_ = false;  // a read notice was given and no read has followed
    bool endOfStream_ = false;
    bool writeNotices_ = false;
    bool writeWanted_ = false;  // a write notice is owed
    bool readFailureTold_ = false;
    bool writeFailureTold_ = false;
    bool connectTold_ = false;

    /// Expires with the stream, so that work queued on the loop can tell it is gone.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

/// Whether any network interface is up with an IPv4 address; loopback counts, for local servers.
bool networkUsable();

}  // namespace host
