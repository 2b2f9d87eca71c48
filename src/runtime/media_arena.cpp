/*
 * Holds the resource archive and the free space behind it in one vector and treats both as a
 * single chain of blocks, so loaded pictures and run-time buffers go through the same calls.
 * Loading copies the archive in, turns its length fields into chain headers and adds one free
 * block behind them. Later calls take a handle, check it against the chain and step back to its
 * header. The copy functions and the freeing of a block also release the texture recorded in that
 * header. WV_media_buffer and WV_media_size mirror the vector and must change together with it.
 */
#include "runtime/media_arena.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>
#include <vector>

#include "runtime/arena_image.h"
#include "runtime/block_chain.h"

uint8_t* WV_media_buffer = nullptr;
int32_t WV_media_size = 0;
int32_t WEAVER_RES_CRC32_CODE = 0;

namespace {

/// Bytes that start as zero without being written: the system hands out zeroed pages, and a page
/// of the arena's free space that no block has reached yet then costs no memory. The arena is only
/// ever sized from empty, so every byte it holds came zeroed from `allocate`.
template <class T>
struct Zeroed {
    using value_type = T;
    Zeroed() = default;
    template <class U>
    Zeroed(const Zeroed<U>&) {}
    T* allocate(size_t n) {
        void* bytes = std::calloc(n, sizeof(T));
        // WV_initializeMediaDataFrom catches this and reports the failure as false.
        if (!bytes) throw std::bad_alloc();
        return static_cast<T*>(bytes);
    }
    void deallocate(T* bytes, size_t) { std::free(bytes); }
    // resize() reaches this overload for each new element. The default would write a zero to each
    // one and so touch every page.
    template <class U>
    void construct(U*) {}  // already zero
    template <class U, class V>
    void construct(U* at, V&& value) {
        ::new (static_cast<void*>(at)) U(std::forward<V>(value));
    }
    template <class U>
    bool operator==(const Zeroed<U>&) const {
        // The allocator has no state, so memory from one instance can be freed by another. The
        // vector swap in releaseArena relies on that.
        return true;
    }
};

std::vector<uint8_t, Zeroed<uint8_t>> arena;
/// Every block before this offset is in use (see BlockChain).
int32_t firstFreeBlock = 0;
MediaOffsetListReader offsetListReader = nullptr;

/// What "no block" reads as: an empty text, and an image of width 0.
alignas(8) uint8_t noBlock[16];

// Built anew for each use, because a span kept from earlier would dangle once the arena is resized
// or swapped away. The first-free offset is passed by address so that it outlives these
// short-lived views.
BlockChain chain() {
    return BlockChain(std::span<uint8_t>(arena), &firstFreeBlock);
}

// The first header lies at 0 and its data at 20, so no real handle has offset 0 and that value is
// free to mean "no block".
int32_t headerOf(MediaHandle handle) {
    return handle.offset - kMediaHeaderSize;
}

// For example 5 becomes 8, and 8 stays 8.
int32_t roundUp4(int32_t n) {
    return static_cast<int32_t>((static_cast<uint32_t>(n) + 3u) & ~3u);
}

struct ArchiveChain {
    int32_t end = 0;    // where the free space starts
    int32_t last = -1;  // header of the last archive block
};

/// Rewrites the archive's block lengths into chain headers.
ArchiveChain linkArchive(int32_t archiveSize) {
    BlockChain blocks = chain();
    int32_t pos = 0, prev = -1;
    while (pos + kMediaHeaderSize <= archiveSize) {
        // The stored length is big-endian, sits 8 bytes into the header and counts the header. It
        // has to be read before setHeader overwrites it. A first block of length 52 gets prev -1,
        // next 52 and size -52, which leaves 32 data bytes.
        ByteReader lengthField(ByteView(arena.data() + pos + 8, 4));
        const uint32_t length = lengthField.bigEndian(4);
        if (length == 0) break;
        // A length that is too short or runs past the file ends the chain, as the file's end would.
        if (length < kMediaHeaderSize || length > static_cast<uint32_t>(archiveSize - pos)) break;
        const int32_t len = static_cast<int32_t>(length);
        blocks.setHeader(pos, {.prev = prev, .next = pos + len, .size = -len});
        prev = pos;
        pos += len;
    }
    // An archive without a valid first block gives end 0 and last -1, so the free block then
    // starts the chain.
    return {.end = pos, .last = prev};
}

/// New bytes in a block make any texture built from its old bytes stale.
void dropTextures(MediaHandle block) {
    // This is a copy of the header, so it is written back after the release. A handle that names
    // no block yields a blank header and stops at the next test.
    MediaBlockHeader h = WV_mediaHeader(block);
    if (h.attachmentKind == MediaAttachmentKind::None) return;
    WV_releaseMediaAttachment(h);
    chain().setHeader(headerOf(block), h);
}

void releaseArena() {
    if (!arena.empty()) {
        // The headers live in the arena, so the textures they record must be released before its
        // memory goes.
        BlockChain blocks = chain();
        for (int32_t at = 0; at >= 0 && at + kMediaHeaderSize <= WV_media_size;) {
            MediaBlockHeader h = blocks.header(at);
            if (h.attachmentKind != MediaAttachmentKind::None) {
                WV_releaseMediaAttachment(h);
                blocks.setHeader(at, h);
            }
            // A next of -1 ends the chain here, and a link pointing backwards cannot make the walk
            // run for ever.
            if (h.next <= at) break;
            at = h.next;
        }
    }
    // The swap really frees the memory. clear() would keep it, and a later resize would then show
    // old bytes, since the allocator's construct writes nothing.
    std::vector<uint8_t, Zeroed<uint8_t>>().swap(arena);
    firstFreeBlock = 0;
    WV_media_buffer = nullptr;
    WV_media_size = 0;
}

}  // namespace

void WV_setMediaDataOffsetList(MediaOffsetListReader reader) {
    offsetListReader = reader;
}

void WV_initializeMediaDataOffsetFrom(ByteView index) {
    if (offsetListReader) {
        ByteReader reader(index);
        offsetListReader(reader);
    }
    WEAVER_RES_CRC32_CODE = 0;
    if (index.size() >= 4) {
        // A second reader placed at the last four bytes finds the code however far the installed
        // reader got.
        ByteReader tail(index, index.size() - 4);
        WEAVER_RES_CRC32_CODE = static_cast<int32_t>(tail.littleEndian(4));
    }
}

void WV_initializeMediaDataOffsetSingle(MediaHandle& handle, ByteReader& index) {
    handle.offset = static_cast<int32_t>(index.littleEndian(4));
}

int WV_initializeMediaDataOffsetArray(std::span<MediaHandle> handles, ByteReader& index) {
    const uint32_t count = index.littleEndian(4);
    // With a count of 5 and three handles, all five values are still read, so the index stands at
    // the next entry afterwards. A count larger than the data stops when the reader fails.
    for (uint32_t i = 0; i < count && index.ok(); ++i) {
        const int32_t value = static_cast<int32_t>(index.littleEndian(4));
        if (i < handles.size()) handles[i].offset = value;
    }
    return static_cast<int>(count);
}

bool WV_initializeMediaDataFrom(ByteView archive, int32_t freeSpace) {
    // The index is read first, so its check code survives loading the archive.
    releaseArena();
    // The free space must hold at least one header. Comparing against the difference keeps the sum
    // below from overflowing. The old arena is already gone, so a false result leaves none.
    if (freeSpace < kMediaHeaderSize || archive.size() > static_cast<size_t>(INT32_MAX - freeSpace))
        return false;
    const auto archiveSize = static_cast<int32_t>(archive.size());
    try {
        arena.resize(static_cast<size_t>(archiveSize + freeSpace));
    } catch (const std::bad_alloc&) {
        return false;
    }
    std::copy(archive.begin(), archive.end(), arena.begin());
    firstFreeBlock = 0;
    const ArchiveChain archived = linkArchive(archiveSize);
    // The free block starts where the chain ended, which is before archiveSize when a zero or bad
    // length cut the chain short.
    chain().makeFreeTail(archived.end, archived.last, freeSpace);
    WV_media_buffer = arena.data();
    WV_media_size = static_cast<int32_t>(arena.size());
    return true;
}

void WV_releaseMediaData() {
    releaseArena();
    WEAVER_RES_CRC32_CODE = 0;
}

MediaHandle WV_mediaAlloc(int32_t n) {
    if (arena.empty() || n < 0 || n > WV_media_size) return {};
    const int32_t at = chain().allocate(roundUp4(n));
    return at < 0 ? MediaHandle{} : MediaHandle{at + kMediaHeaderSize};
}

void WV_mediaFree(MediaHandle handle) {
    // This also ignores a second free of the same handle, as long as its space has not been handed
    // out again.
    if (!WV_isMediaBlock(handle)) return;
    BlockChain blocks = chain();
    MediaBlockHeader h = blocks.header(headerOf(handle));
    // The attachment goes while the block still has its own header, because release may merge it
    // into a neighbour.
    WV_releaseMediaAttachment(h);
    blocks.setHeader(headerOf(handle), h);
    blocks.release(headerOf(handle));
}

int SetMediaSize(MediaHandle& handle, int32_t size) {
    if (size < 0) return 0;
    size = roundUp4(size);
    if (size == 0) {
        if (handle) WV_mediaFree(handle);
        handle = {};
        return 1;
    }
    // Sizes are compared after rounding: a request for 30 bytes becomes 32 and keeps a block of
    // capacity 32.
    if (handle && size <= WV_mediaCapacity(handle)) return 1;
    // The new block is taken before the old one is freed, so a failure leaves the old one intact.
    // Both must fit in the arena at once.
    const MediaHandle grown = WV_mediaAlloc(size);
    if (!grown) return 0;
    if (handle) WV_mediaFree(handle);
    handle = grown;
    return 1;
}

bool WV_isMediaBlock(MediaHandle handle) {
    return handle && !arena.empty() && chain().isBlockInUse(headerOf(handle));
}

int32_t WV_mediaCapacity(MediaHandle handle) {
    return WV_isMediaBlock(handle) ? chain().header(headerOf(handle)).capacity() : 0;
}

std::span<uint8_t> WV_mediaBytes(MediaHandle handle) {
    const int32_t capacity = WV_mediaCapacity(handle);
    if (capacity == 0) return {};
    return {arena.data() + handle.offset, static_cast<size_t>(capacity)};
}

std::string_view WV_mediaText(MediaHandle handle) {
    const std::span<const uint8_t> bytes = WV_mediaBytes(handle);
    if (bytes.empty()) return {};
    const auto* begin = reinterpret_cast<const char*>(bytes.data());
    // The search is bounded by the capacity, since a text without a terminator would otherwise run
    // on into the next block's header.
    const void* end = std::memchr(begin, 0, bytes.size());
    return {begin, end ? static_cast<size_t>(static_cast<const char*>(end) - begin) : bytes.size()};
}

MediaBlockHeader WV_mediaHeader(MediaHandle handle) {
    return WV_isMediaBlock(handle) ? chain().header(headerOf(handle)) : MediaBlockHeader{};
}

void WV_setMediaAttachment(MediaHandle handle, MediaAttachmentKind kind, int32_t slot) {
    if (!WV_isMediaBlock(handle)) return;
    MediaBlockHeader h = chain().header(headerOf(handle));
    h.attachmentKind = kind;
    h.attachment = slot;
    chain().setHeader(headerOf(handle), h);
}

uint8_t* WV_GETDPTR(MediaHandle handle) {
    // Only the range is checked, not the chain, so an offset inside a block also gives an address.
    // Without an arena the size is 0 and every handle ends here.
    if (handle.offset <= 0 || handle.offset >= WV_media_size) {
        // Callers get a writable pointer, so the bytes are cleared again each time in case an
        // earlier one wrote to them.
        std::memset(noBlock, 0, sizeof noBlock);
        return noBlock;
    }
    return arena.data() + handle.offset;
}

void MemCpyMedia(MediaHandle dst, int32_t dstPos, MediaHandle src, int32_t srcPos, int32_t n) {
    const std::span<uint8_t> to = WV_mediaBytes(dst), from = WV_mediaBytes(src);
    if (n <= 0 || dstPos < 0 || srcPos < 0) return;
    // With 32 bytes in the target, dstPos 24 and n 16, only 8 bytes fit. A position past the end,
    // or "no block", gives zero or less.
    const int64_t fits = std::min<int64_t>(
        {n, static_cast<int64_t>(to.size()) - dstPos, static_cast<int64_t>(from.size()) - srcPos});
    if (fits <= 0) return;
    std::memmove(to.data() + dstPos, from.data() + srcPos, static_cast<size_t>(fits));
    dropTextures(dst);
}

void MemCpyMedia2(MediaHandle dst, int32_t dstPos, const void* src, int32_t srcPos, int32_t n,
                  MediaCopy what) {
    const std::span<uint8_t> to = WV_mediaBytes(dst);
    if (!src || n <= 0 || dstPos < 0 || srcPos < 0) return;
    // Only the target limits n. The length of src is unknown here, so the caller must make sure
    // that srcPos + n bytes can be read.
    n = static_cast<int32_t>(std::min<int64_t>(n, static_cast<int64_t>(to.size()) - dstPos));
    if (n <= 0) return;
    uint8_t* out = to.data() + dstPos;
    std::memmove(out, static_cast<const uint8_t*>(src) + srcPos, static_cast<size_t>(n));
    dropTextures(dst);
    if (what != MediaCopy::Text || n < 2) return;
    // The last byte copied is taken to be the terminator, so the final character is at n - 2.
    // "Hi", a line feed and a zero make n 4, and out[2] is cleared.
    if (WV_textsDropFinalBreak() && (out[n - 2] == '\n' || out[n - 2] == '\r')) {
        out[n - 2] = 0;
        out[n - 1] = 0;
    }
}
