/*
 * Plays the backup server for tests: a thread of its own takes one request per connection, works
 * out the reply from slots kept in memory, sends it and hangs up. serve() collects the bytes and
 * applies the faults of sending (Stall, Cut); answer() decodes the request and applies the faults
 * of content. Callers reach the same slots and behaviour through behave(), stored() and store(),
 * so mutex_ guards both. Slots count from 0 here and from 1 on the wire.
 */
#include "peers/backup_peer.h"

#include <unistd.h>

namespace {

// The wire format as the backup client writes it: a five-byte header (big-endian total length, the
// header length 5, the kind, 0), fixed-width zero-padded texts and big-endian numbers.
constexpr size_t kHeader = 5;
constexpr size_t kIdentity = 42;
constexpr size_t kNickname = 32;
constexpr size_t kDate = 16;
constexpr int kSave = 50, kLoad = 51, kInquiry = 52;
constexpr char kDone = 1, kRefused = 2, kSaved = 3, kNothing = 99;
constexpr int kSlots = 3;
constexpr int kFarSlot = 7;
constexpr int kUnknownClass = 9;

/// Reads the fields of a request in order.
class Fields {
public:
    // Keeps a reference, so the request must outlive this object. It must also hold the five
    // header bytes, or the subtraction in has() wraps round.
    explicit Fields(const std::string& bytes) : bytes_(bytes), at_(kHeader) {}
    // The readers below check nothing; a caller asks has() for the whole run of fields first.
    bool has(size_t n) const { return bytes_.size() - at_ >= n; }
    int byte() { return static_cast<uint8_t>(bytes_[at_++]); }
    uint32_t number(int width) {
        // Most significant byte first: 0x01 0x2C gives 1 << 8 | 44 = 300.
        uint32_t value = 0;
        for (int i = 0; i < width; ++i) value = value << 8 | static_cast<uint32_t>(byte());
        return value;
    }
    std::string text(size_t width) {
        const std::string field = bytes_.substr(at_, width);
        at_ += width;
        return field.substr(0, field.find('\0'));
    }
    std::vector<uint8_t> raw(size_t n) {
        std::vector<uint8_t> out(bytes_.begin() + static_cast<ptrdiff_t>(at_),
                                 bytes_.begin() + static_cast<ptrdiff_t>(at_ + n));
        at_ += n;
        return out;
    }

private:
    const std::string& bytes_;
    size_t at_;
};

/// Builds an answer; `finish` puts the header in front.
class Answer {
public:
    void byte(int value) { body_.push_back(static_cast<char>(value)); }
    void number(uint32_t value, int width) {
        for (int shift = 8 * (width - 1); shift >= 0; shift -= 8) byte(static_cast<int>(value >> shift));
    }
    void text(const std::string& value, size_t width) {
        const std::string kept = value.substr(0, width - 1);
        body_ += kept + std::string(width - kept.size(), '\0');
    }
    void raw(const std::vector<uint8_t>& data) { body_.append(data.begin(), data.end()); }
    std::string finish(int kind) const {
        // The length covers the header too and has 16 bits: a save's answer of one byte goes out
        // as 0, 6, 5, 50, 0 and then 3.
        const size_t total = kHeader + body_.size();
        return std::string{static_cast<char>(total >> 8), static_cast<char>(total & 0xFF),
                           static_cast<char>(kHeader), static_cast<char>(kind), 0} +
               body_;
    }

private:
    std::string body_;
};

void listEntry(Answer& out, int slot, int heroClass, const std::string& nickname, const std::string& date) {
    out.byte(slot + 1);
    out.byte(0);
    out.byte(heroClass);
    out.text(nickname, kNickname);
    out.text(date, kDate);
}

}  // namespace

// The thread enters serve() at once, so the members it uses must be declared before thread_ to be
// initialised by then.
BackupPeer::BackupPeer() : port_(line_.port()), thread_([this] { serve(); }) {}

BackupPeer::~BackupPeer() {
    // Must precede join(): the waiting loops in serve() end on this flag.
    stopping_ = true;
    thread_.join();
}

void BackupPeer::behave(BackupPeerBehaviour behaviour) {
    std::lock_guard lock(mutex_);
    behaviour_ = behaviour;
}

std::optional<BackupPeer::Slot> BackupPeer::stored(const std::string& identity, int slot) const {
    std::lock_guard lock(mutex_);
    const auto found = slots_.find({identity, slot});
    if (found == slots_.end()) return std::nullopt;
    return found->second;
}

// Takes any slot number: one such as 5 can be loaded, but an inquiry does not list it.
void BackupPeer::store(const std::string& identity, int slot, Slot kept) {
    std::lock_guard lock(mutex_);
    slots_[{identity, slot}] = std::move(kept);
}

void BackupPeer::serve() {
    const auto rest = [] { usleep(1000); };
    while (!stopping_) {
        if (!line_.accept()) {
            rest();
            continue;
        }
        // One request a connection, as the client sends them.
        std::string request;
        size_t total = 0;
        while (!stopping_ && !line_.endSeen()) {
            request += line_.take();
            if (total == 0 && request.size() >= 2)
                total = static_cast<uint8_t>(request[0]) << 8 | static_cast<uint8_t>(request[1]);
            // A stated length below 5 never ends the wait here; the client's end or stopping_
            // does, and the request is then dropped.
            if (total >= kHeader && request.size() >= total) break;
            rest();
        }
        if (stopping_ || line_.endSeen() || total < kHeader) {
            line_.hangUp();
            continue;
        }
        ++requests_;
        BackupPeerBehaviour behaviour;
        {
            // Copied under the lock, which is then released: held through a Stall, it would block
            // behave() and stored() until the client gave up.
            std::lock_guard lock(mutex_);
            behaviour = behaviour_;
        }
        // Runs whatever the behaviour, so a save under Stall or Cut is still stored though the
        // client gets no whole reply. Bytes past the stated length are left out.
        const std::string reply = answer(request.substr(0, total));
        if (behaviour == BackupPeerBehaviour::Stall) {
            // Holds the line until the client gives up on it.
            while (!stopping_ && !line_.closedByClient()) rest();
        } else if (!reply.empty()) {
            // Cut sends 3 of the 6 bytes of a save's answer, whose header still states 6.
            line_.send(behaviour == BackupPeerBehaviour::Cut ? reply.substr(0, reply.size() / 2) : reply);
        }
        line_.hangUp();
    }
}

std::string BackupPeer::answer(const std::string& request) {
    std::lock_guard lock(mutex_);
    const int kind = static_cast<uint8_t>(request[3]);
    Fields in(request);
    Answer out;
    if (!in.has(kIdentity)) return {};
    const std::string identity = in.text(kIdentity);
    if (behaviour_ == BackupPeerBehaviour::Refuse) {
        out.byte(kRefused);
        return out.finish(kind);
    }
    switch (kind) {
    case kSave: {
        if (!in.has(3 + kNickname + kDate + 4 + 2)) return {};
        Slot kept;
        kept.reason = in.byte();
        const int slot = in.byte() - 1;
        kept.heroClass = in.byte();
        kept.nickname = in.text(kNickname);
        kept.date = in.text(kDate);
        kept.lastMail = in.number(4);
        const size_t size = in.number(2);
        // A slot byte of 0 has become -1. The checks come before storing, so a faulty save leaves
        // the earlier backup as it was.
        if (slot < 0 || slot >= kSlots || !in.has(size)) return {};
        kept.data = in.raw(size);
        slots_[{identity, slot}] = std::move(kept);
        out.byte(kSaved);
        return out.finish(kind);
    }
    case kInquiry: {
        out.byte(kDone);
        // Empty slots are left out and no count is sent; an entry takes 3 + 32 + 16 = 51 bytes, so
        // the total length tells how many there are.
        for (int slot = 0; slot < kSlots; ++slot) {
            const auto found = slots_.find({identity, slot});
            if (found != slots_.end())
                listEntry(out, slot, found->second.heroClass, found->second.nickname, found->second.date);
        }
        if (behaviour_ == BackupPeerBehaviour::WrongSlot) {
            listEntry(out, kFarSlot, 0, "Far", "1/1");
            listEntry(out, 1, kUnknownClass, "Nobody", "1/1");
        }
        return out.finish(kind);
    }
    case kLoad: {
        if (!in.has(1)) return {};
        const int slot = in.byte() - 1;
        const auto found = slots_.find({identity, slot});
        if (found == slots_.end()) {
            out.byte(kNothing);
            return out.finish(kind);
        }
        const Slot& kept = found->second;
        std::vector<uint8_t> data = kept.data;
        size_t size = data.size();
        int answeredSlot = slot;
        switch (behaviour_) {
        // Slot 2 wraps to (2 + 1) % 3 = 0, so the answer names another slot that is still in
        // range.
        case BackupPeerBehaviour::WrongSlot: answeredSlot = (slot + 1) % kSlots; break;
        // Only the size field grows; the header still states the bytes really sent, as finish()
        // counts them.
        case BackupPeerBehaviour::Overlong: size += 100; break;
        case BackupPeerBehaviour::Scrambled:
            for (uint8_t& b : data) b = static_cast<uint8_t>(~b);
            break;
        default: break;
        }
        out.byte(kDone);
        out.byte(answeredSlot + 1);
        out.byte(0);
        out.text(kept.nickname, kNickname);
        out.text(kept.date, kDate);
        out.number(static_cast<uint32_t>(size), 2);
        out.raw(data);
        out.number(kept.lastMail, 4);
        return out.finish(kind);
    }
    // An unknown kind gets an empty reply, which serve() turns into hanging up without a word.
    default: return {};
    }
}
