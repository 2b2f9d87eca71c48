#pragma once

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>

#include "host/run_loop.h"

/// A server's stand-in: a listener on loopback that the test drives step by step.
class LoopbackPeer {
public:
    LoopbackPeer() {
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
    ~LoopbackPeer() {
        if (client_ >= 0) close(client_);
        close(listener_);
    }
    int port() const { return port_; }
    bool accept() {
        pollfd waiting{listener_, POLLIN, 0};
        if (poll(&waiting, 1, 0) != 1) return false;
        if (client_ >= 0) close(client_);
        client_ = ::accept(listener_, nullptr, nullptr);
        closedByClient_ = false;
        return client_ >= 0;
    }
    void send(const std::string& bytes) {
        ASSERT_EQ(::send(client_, bytes.data(), bytes.size(), MSG_NOSIGNAL), ssize_t(bytes.size()));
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
    /// Whether an earlier `take` found the stream ended, without reading on.
    bool endSeen() const { return closedByClient_; }
    /// Waits up to two seconds for `n` bytes; fewer when the other side stops sending.
    std::string receive(size_t n) {
        std::string got;
        while (got.size() < n) {
            pollfd waiting{client_, POLLIN, 0};
            if (poll(&waiting, 1, 2000) != 1) break;
            char buffer[65536];
            const ssize_t count = recv(client_, buffer, std::min(sizeof buffer, n - got.size()), 0);
            if (count <= 0) break;
            got.append(buffer, size_t(count));
        }
        return got;
    }
    void hangUp() {
        close(client_);
        client_ = -1;
    }
    /// Closes so that the other side sees a reset, not an orderly end.
    void reset() {
        linger abort{1, 0};
        setsockopt(client_, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
        hangUp();
    }

private:
    int listener_ = -1;
    int client_ = -1;
    int port_ = 0;
    bool closedByClient_ = false;
};

/// Turns the main run loop, timers included (the virtual clock moves a millisecond a turn), until
/// `done` holds, for at most two seconds.
inline bool pumpUntil(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        host::RunLoop::main().clock().sleep(1);
        host::RunLoop::main().runOnce(false);
        usleep(200);
    }
    return true;
}

/// Turns the run loop for a moment, for what should not happen.
inline void settle() {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(150);
    pumpUntil([&] { return std::chrono::steady_clock::now() > end; });
}
