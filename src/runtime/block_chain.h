#pragma once

#include <cstdint>
#include <cstring>
#include <span>

#include "runtime/media_arena.h"

// The chain of blocks shared by the small heap and the media arena: headers in address order, linked
// by offsets into one byte buffer. Headers are copied in and out, because archive blocks need not
// keep 4-byte alignment.
//
// A chain may be given a place to keep its first-free hint: an offset before which every block is
// in use. First fit then starts there instead of walking the archive's thousands of blocks at the
// front of the arena on every allocation, and still picks the very block a walk from the start
// would. Its owner sets it to 0 whenever it lays the chain out afresh.
class BlockChain {
public:
    explicit BlockChain(std::span<uint8_t> bytes, int32_t* firstFree = nullptr)
        : bytes_(bytes), firstFree_(firstFree) {}

    MediaBlockHeader header(int32_t at) const {
        MediaBlockHeader h;
        std::memcpy(&h, bytes_.data() + at, sizeof h);
        return h;
    }
    void setHeader(int32_t at, const MediaBlockHeader& h) { std::memcpy(bytes_.data() + at, &h, sizeof h); }

    /// Makes the bytes from `at` to the end one free block behind `prev`.
    void makeFreeTail(int32_t at, int32_t prev, int32_t size) {
        setHeader(at, {.prev = prev, .next = -1, .size = size});
    }

    /// A block in use whose links agree with its neighbours: what a handle must name.
    bool isBlockInUse(int32_t at) const {
        if (at < 0 || static_cast<size_t>(at) + kMediaHeaderSize > bytes_.size()) return false;
        const MediaBlockHeader h = header(at);
        if (!h.inUse() || h.size > -kMediaHeaderSize) return false;
        const int64_t end = static_cast<int64_t>(at) - h.size;
        if (end > static_cast<int64_t>(bytes_.size())) return false;
        if (h.next != -1 && h.next != end) return false;
        if (h.prev == -1) return at == 0;
        return h.prev >= 0 && h.prev < at && header(h.prev).next == at;
    }

    /// First fit: the header offset of a block of n data bytes (n a multiple of 4), or -1.
    int32_t allocate(int32_t n) {
        const int32_t need = n + kMediaHeaderSize;
        bool allInUse = true;
        for (int32_t at = firstFree_ ? *firstFree_ : 0;
             static_cast<size_t>(at) + kMediaHeaderSize <= bytes_.size();) {
            MediaBlockHeader h = header(at);
            if (h.size >= need) {
                const int32_t after = take(at, h, need);
                if (allInUse && firstFree_) *firstFree_ = after;
                return at;
            }
            // Links only run forward; anything else is a chain that was never set up.
            if (h.next <= at) break;
            if (h.inUse() && allInUse && firstFree_) *firstFree_ = h.next;
            allInUse = allInUse && h.inUse();
            at = h.next;
        }
        return -1;
    }

    /// Marks the block at `at` free and merges it with free neighbours.
    void release(int32_t at) {
        MediaBlockHeader h = header(at);
        if (h.size < 0) h.size = -h.size;
        setHeader(at, h);
        const bool prevFree = h.prev >= 0 && !header(h.prev).inUse();
        const bool nextFree = h.next >= 0 && !header(h.next).inUse();
        if (nextFree) absorbNext(at);
        if (prevFree) absorbNext(header(at).prev);
        const int32_t merged = prevFree ? h.prev : at;
        if (firstFree_ && merged < *firstFree_) *firstFree_ = merged;
    }

private:
    /// Marks the block at `at` used for `need` bytes, splitting off the rest when it holds more
    /// than a header; answers the offset of the block that follows it.
    int32_t take(int32_t at, MediaBlockHeader h, int32_t need) {
        if (h.size - need > kMediaHeaderSize) {
            const int32_t rest = at + need;
            setHeader(rest, {.prev = at, .next = h.next, .size = h.size - need});
            relinkPrev(h.next, rest);
            h.next = rest;
            h.size = -need;
        } else {
            h.size = -h.size;
        }
        h.attachment = 0;
        h.attachmentKind = MediaAttachmentKind::None;
        setHeader(at, h);
        return h.next >= 0 ? h.next : static_cast<int32_t>(bytes_.size());
    }

    /// Folds the free block behind `at` into it.
    void absorbNext(int32_t at) {
        MediaBlockHeader h = header(at);
        const MediaBlockHeader next = header(h.next);
        h.size += next.size;
        h.next = next.next;
        relinkPrev(next.next, at);
        setHeader(at, h);
    }

    void relinkPrev(int32_t at, int32_t prev) {
        if (at < 0) return;
        MediaBlockHeader h = header(at);
        h.prev = prev;
        setHeader(at, h);
    }

    std::span<uint8_t> bytes_;
    int32_t* firstFree_;
};
