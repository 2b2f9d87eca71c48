#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "support/loopback_peer.h"

// A backup server on loopback, serving on a thread of its own: it keeps the slots uploaded to it for
// each device identity, lists them and hands them back, speaking the backup client's messages. Its
// other behaviours are the ways a real server or the line to it can let the game down.

enum class BackupPeerBehaviour {
    Honest,     // stores, lists and restores what it was sent
    Refuse,     // answers every request with result 2
    Stall,      // reads the request and never answers, holding the connection open
    Cut,        // sends the first half of the honest answer, then hangs up
    WrongSlot,  // restores another slot than the one asked for; lists slots 0 and 7, the latter of class 9
    Overlong,   // the restored stream's size promises more bytes than the answer holds
    Scrambled,  // the restored stream comes back with every byte inverted
};

class BackupPeer {
public:
    struct Slot {
        int reason = 0;
        int heroClass = 0;
        std::string nickname;
        std::string date;
        uint32_t lastMail = 0;
        std::vector<uint8_t> data;
    };

    BackupPeer();
    ~BackupPeer();
    BackupPeer(const BackupPeer&) = delete;
    BackupPeer& operator=(const BackupPeer&) = delete;

    int port() const { return port_; }
    void behave(BackupPeerBehaviour behaviour);
    /// What the server keeps for this device and slot (0-2).
    std::optional<Slot> stored(const std::string& identity, int slot) const;
    void store(const std::string& identity, int slot, Slot kept);
    /// Requests read whole so far.
    int requests() const { return requests_; }

private:
    void serve();
    /// The answer to one whole request, or nothing to say.
    std::string answer(const std::string& request);

    LoopbackPeer line_;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::atomic<int> requests_{0};
    mutable std::mutex mutex_;
    BackupPeerBehaviour behaviour_ = BackupPeerBehaviour::Honest;
    std::map<std::pair<std::string, int>, Slot> slots_;
    std::thread thread_;
};
