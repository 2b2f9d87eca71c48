/*
 * Runs a non-blocking IPv4 TCP client whose progress is told to one listener through connect, read
 * and write notices. A connection starts either with a name, looked up on a detached thread that
 * signals back through a pipe, or directly with an address; both meet in startConnect. From there
 * the loop's watch on the socket drives onReady, and updateWatch must follow each change of state
 * or flags so that the watch asks for the right events. Read and write notices are one-shot: each
 * switches itself off until the matching read or write call arms it again. Failures are recorded
 * at once but reported from the loop.
 */
#include "host/net.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <mutex>
#include <system_error>
#include <thread>

namespace host {

/// A name lookup on a worker thread. The worker holds a share of it, so the pipe outlives a stream
/// that is closed while the lookup still runs.
struct TcpStream::Lookup {
    std::mutex mutex;
    bool found = false;
    uint32_t address = 0;  // host byte order
    int pipe[2] = {-1, -1};

    // Runs when the last share is dropped, by the stream or by the worker, so neither end is
    // closed while the other side may still use it.
    ~Lookup() {
        for (int fd : pipe) {
            if (fd >= 0) ::close(fd);
        }
    }

    void run(const std::string& name) {
        addrinfo hints{};
        hints.ai_family = AF_INET;
        hints.ai_socktype = SOCK_STREAM;
        addrinfo* answers = nullptr;
        if (getaddrinfo(name.c_str(), nullptr, &hints, &answers) == 0 && answers) {
            const auto* first = reinterpret_cast<const sockaddr_in*>(answers->ai_addr);
            std::lock_guard lock(mutex);
            found = true;
            address = ntohl(first->sin_addr.s_addr);
        }
        if (answers) freeaddrinfo(answers);
        // Written whether or not the name was found, since this byte is what wakes the loop;
        // `found` tells the two apart. A signal may interrupt the write, hence the retry.
        const char done = 1;
        while (::write(pipe[1], &done, 1) == -1 && errno == EINTR) {
        }
    }
};

TcpStream::TcpStream(RunLoop& loop) : loop_(loop) {}

TcpStream::~TcpStream() {
    closeSocket();
}

void TcpStream::closeSocket() {
    // Watches go before the descriptor is closed: its number can be reused at once, and a leftover
    // watch would then refer to a different file.
    if (watch_ != RunLoop::kNoId) loop_.removeWatch(watch_);
    if (lookupWatch_ != RunLoop::kNoId) loop_.removeWatch(lookupWatch_);
    watch_ = lookupWatch_ = RunLoop::kNoId;
    // Gives up only the stream's share; a lookup still running finishes on its own.
    lookup_.reset();
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

bool TcpStream::connectToHost(const std::string& name, uint16_t port) {
    if (state_ != State::Idle || name.empty()) return false;
    auto lookup = std::make_shared<Lookup>();
    if (pipe2(lookup->pipe, O_CLOEXEC | O_NONBLOCK) != 0) return false;
    try {
        std::thread([lookup, name] { lookup->run(name); }).detach();
    } catch (const std::system_error&) {
        // The state is still Idle here, so the caller may try again; the pipe closes with the last
        // share of the lookup.
        return false;
    }
    lookup_ = lookup;
    port_ = port;
    state_ = State::Resolving;
    // The callback holds a weak reference so that it can tell whether the stream still exists
    // before touching `this`.
    std::weak_ptr<int> alive = alive_;
    lookupWatch_ = loop_.watchFd(lookup->pipe[0], true, false, [this, alive](bool, bool) {
        if (!alive.expired()) onLookupDone();
    });
    return true;
}

void TcpStream::onLookupDone() {
    loop_.removeWatch(lookupWatch_);
    lookupWatch_ = RunLoop::kNoId;
    bool found;
    uint32_t address;
    {
        // The inner scope releases the lock before the share is reset, which may destroy the
        // mutex.
        std::lock_guard lock(lookup_->mutex);
        found = lookup_->found;
        address = lookup_->address;
    }
    lookup_.reset();
    if (!found) {
        fail(EHOSTUNREACH);
    } else if (!startConnect(address, port_)) {
        fail(errno ? errno : EMFILE);
    }
}

bool TcpStream::connectToAddress(uint32_t address, uint16_t port) {
    if (state_ != State::Idle) return false;
    return startConnect(address, port);
}

// False means no socket could be made and nothing will be reported later. True means the outcome
// arrives as a connect notice, even if the connection was refused immediately.
bool TcpStream::startConnect(uint32_t address, uint16_t port) {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd_ < 0) return false;
    const int on = 1;
    setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    sockaddr_in peer{};
    peer.sin_family = AF_INET;
    peer.sin_port = htons(port);
    peer.sin_addr.s_addr = htonl(address);
    port_ = port;
    state_ = State::Connecting;
    if (::connect(fd_, reinterpret_cast<const sockaddr*>(&peer), sizeof peer) != 0 && errno != EINPROGRESS) {
        // Even an immediate refusal is reported from the loop, never from inside this call.
        failLater(errno);
        return true;
    }
    updateWatch();
    return true;
}

void TcpStream::updateWatch() {
    if (fd_ < 0) return;
    bool wantRead = false, wantWrite = false;
    if (state_ == State::Connecting) {
        // A socket turns writable when its connection attempt ends, in success or failure.
        wantWrite = true;
    } else if (state_ == State::Open) {
        wantRead = readNotices_ && !readSuspended_ && !endOfStream_;
        wantWrite = writeNotices_ && writeWanted_;
    }
    if (watch_ == RunLoop::kNoId) {
        if (!wantRead && !wantWrite) return;
        std::weak_ptr<int> alive = alive_;
        watch_ = loop_.watchFd(fd_, wantRead, wantWrite, [this, alive](bool readable, bool writable) {
            if (!alive.expired()) onReady(readable, writable);
        });
    } else {
        loop_.changeWatch(watch_, wantRead, wantWrite);
    }
}

/// The error the socket has pending, 0 when none.
static int pendingError(int fd) {
    // Reading SO_ERROR also clears it, so the value returned here is the only copy and has to be
    // passed on.
    int error = 0;
    socklen_t size = sizeof error;
    if (getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) != 0) return errno;
    return error;
}

void TcpStream::onReady(bool readable, bool writable) {
    if (state_ == State::Connecting) {
        finishConnect();
        return;
    }
    if (state_ != State::Open) return;
    if (readable && readNotices_ && !readSuspended_ && !endOfStream_) {
        if (const int error = pendingError(fd_)) return fail(error);
        // Suspended before the listener is told, because a read() made inside the notice lifts the
        // suspension again.
        readSuspended_ = true;
        updateWatch();
        if (!notify(Channel::Read, true)) return;
    }
    // The state and flags are tested afresh, as the read notice may have changed them.
    if (writable && state_ == State::Open && writeNotices_ && writeWanted_) {
        if (const int error = pendingError(fd_)) return fail(error);
        writeWanted_ = false;
        updateWatch();
        notify(Channel::Write, true);
    }
}

void TcpStream::finishConnect() {
    if (const int error = pendingError(fd_)) return fail(error);
    state_ = State::Open;
    // Set before the notice so that any later failure goes to the read and write channels instead.
    connectTold_ = true;
    updateWatch();
    notify(Channel::Connect, true);
}

void TcpStream::fail(int error) {
    failLaterOrNow(error, false);
}

void TcpStream::failLater(int error) {
    failLaterOrNow(error, true);
}

void TcpStream::failLaterOrNow(int error, bool later) {
    state_ = State::Failed;
    // The state changes at once, so read() and write() answer kFailed even before the notice is
    // delivered. An error of 0 becomes EIO.
    error_ = error ? error : EIO;
    if (watch_ != RunLoop::kNoId) loop_.removeWatch(watch_);
    watch_ = RunLoop::kNoId;
    if (!later) return reportFailure();
    std::weak_ptr<int> alive = alive_;
    loop_.post([this, alive] {
        if (!alive.expired()) reportFailure();
    });
}

void TcpStream::reportFailure() {
    // Several reports may be queued for one failure; the told flags let each channel hear of it
    // once.
    if (state_ != State::Failed) return;
    if (!connectTold_) {
        // A connection that never opened fails once, through its connect notice.
        connectTold_ = readFailureTold_ = writeFailureTold_ = true;
        notify(Channel::Connect, false);
        return;
    }
    if (readNotices_ && !readFailureTold_) {
        readFailureTold_ = true;
        if (!notify(Channel::Read, false)) return;
    }
    if (writeNotices_ && !writeFailureTold_) {
        writeFailureTold_ = true;
        notify(Channel::Write, false);
    }
}

// Returns false when the listener destroyed the stream, after which the caller must not touch any
// member.
bool TcpStream::notify(Channel channel, bool ok) {
    std::weak_ptr<int> alive = alive_;
    auto listener = listener_;  // the listener may replace itself
    if (listener) listener(channel, ok);
    return !alive.expired();
}

void TcpStream::setReadNotices(bool on) {
    readNotices_ = on;
    readSuspended_ = false;
    if (on && state_ == State::Failed) {
        failLater(error_);
        return;
    }
    updateWatch();
}

void TcpStream::setWriteNotices(bool on) {
    writeNotices_ = on;
    // Arms the first write notice without a preceding write().
    writeWanted_ = on;
    if (on && state_ == State::Failed) {
        failLater(error_);
        return;
    }
    updateWatch();
}

ptrdiff_t TcpStream::read(void* buffer, size_t n) {
    if (state_ == State::Failed) return kFailed;
    // A zero-length request stops here, because recv would answer 0, which below means the peer
    // has finished sending.
    if (state_ != State::Open || n == 0) return kWouldBlock;
    const ssize_t got = ::recv(fd_, buffer, n, MSG_DONTWAIT);
    if (got > 0) {
        if (readSuspended_) {
            readSuspended_ = false;
            updateWatch();
        }
        return got;
    }
    if (got == 0) {
        endOfStream_ = true;
        updateWatch();
        return 0;
    }
    if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) {
        if (readSuspended_) {
            readSuspended_ = false;
            updateWatch();
        }
        return kWouldBlock;
    }
    failLater(errno);
    return kFailed;
}

ptrdiff_t TcpStream::write(const void* buffer, size_t n) {
    if (state_ == State::Failed) return kFailed;
    if (state_ != State::Open || n == 0) return kWouldBlock;
    // MSG_NOSIGNAL turns a write to a closed connection into an EPIPE error instead of a SIGPIPE
    // that could end the process.
    const ssize_t sent = ::send(fd_, buffer, n, MSG_DONTWAIT | MSG_NOSIGNAL);
    if (sent > 0 || errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) {
        // Asks for a notice when there is room again. A send may be partial: if 400 of 1000 bytes
        // are taken, 400 is returned and the caller keeps the other 600.
        writeWanted_ = true;
        updateWatch();
        return sent > 0 ? sent : kWouldBlock;
    }
    failLater(errno);
    return kFailed;
}

bool networkUsable() {
    ifaddrs* interfaces = nullptr;
    if (getifaddrs(&interfaces) != 0) return false;
    bool usable = false;
    for (const ifaddrs* entry = interfaces; entry && !usable; entry = entry->ifa_next) {
        const unsigned flags = entry->ifa_flags;
        // An interface can be listed without an address, so the pointer is tested first. One IPv4
        // interface that is both up and running is enough.
        usable = entry->ifa_addr && entry->ifa_addr->sa_family == AF_INET && (flags & IFF_UP) &&
                 (flags & IFF_RUNNING);
    }
    freeifaddrs(interfaces);
    return usable;
}

}  // namespace host
