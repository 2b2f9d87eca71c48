/*
 * Checks the media arena, a single buffer in which headed blocks form a doubly linked chain, along
 * with the index reader, the bounded copies and the separate small heap. Most tests make a few
 * calls and then compare the whole chain, so a wrong split, merge or link shows at once. A loaded
 * archive occupies the front of the buffer and run-time blocks are taken from the free space
 * behind it or from holes in it. The arena is global, so each test that loads it must release it
 * again.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/kernel.h"
#include "runtime/heap.h"
#include "runtime/media_arena.h"

namespace {

using ::testing::ElementsAre;

// A multiple of 4, like the block sizes, so the expected offsets and remainders can be worked out
// exactly.
constexpr int32_t kSmallArena = 4096;

/// An archive of blocks with the given data sizes, each block filled with its number.
Bytes archiveOf(std::initializer_list<int> dataSizes, bool zeroTerminator = false) {
    Bytes out;
    uint8_t fill = 1;
    for (const int size : dataSizes) {
        appendBytes(out, Bytes(8, 0xEE));
        // The length sits 8 bytes into the 20-byte header, is big-endian and counts the header
        // too: 8 data bytes are stored as 28.
        appendBigEndian(out, static_cast<uint32_t>(size + kMediaHeaderSize), 4);
        appendBytes(out, Bytes(8, 0xEE));
        appendBytes(out, Bytes(static_cast<size_t>(size), fill++));
    }
    // A header of zeros, whose length of 0 marks the end of the archive.
    if (zeroTerminator) appendBytes(out, Bytes(kMediaHeaderSize, 0));
    return out;
}

// One block as the chain sees it. The offset is that of the header, not of the data 20 bytes
// later, and prev or next is -1 at the ends. The size includes the header and is negative while
// the block is in use: a block with 4 data bytes has -24.
struct Link {
    int32_t at, prev, next, size;
    bool operator==(const Link&) const = default;
};

// Lets a failed comparison print the links as numbers instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const Link& l) {
    return out << "{" << l.at << " " << l.prev << " " << l.next << " " << l.size << "}";
}

/// The whole chain, front to back.
std::vector<Link> chain() {
    std::vector<Link> links;
    for (int32_t at = 0; at >= 0;) {
        MediaBlockHeader h;
        // Copied out rather than read through a cast pointer, so the walk does not depend on
        // alignment or aliasing in the byte buffer.
        std::memcpy(&h, WV_media_buffer + at, sizeof h);
        links.push_back({at, h.prev, h.next, h.size});
        at = h.next;
    }
    return links;
}

class MediaArena : public ::testing::Test {
protected:
    // With an empty archive the arena starts as one free block of kSmallArena bytes at offset 0.
    void SetUp() override { ASSERT_TRUE(WV_initializeMediaDataFrom({}, kSmallArena)); }
    void TearDown() override { WV_releaseMediaData(); }
};

TEST_F(MediaArena, AllocationRoundsUpAndSplitsOnlyAboveAHeaderOfRest) {
    // One byte is rounded up to 4 and gets a 20-byte header, so the block takes 24 bytes and its
    // data starts at 20.
    const MediaHandle one = WV_mediaAlloc(1);
    EXPECT_EQ(one.offset, 20);
    EXPECT_EQ(WV_mediaCapacity(one), 4);
    EXPECT_THAT(chain(), ElementsAre(Link{0, -1, 24, -24}, Link{24, 0, -1, kSmallArena - 24}));

    // The tail now holds kSmallArena - 24 bytes. A block that leaves exactly 20 bytes is taken whole.
    const int32_t tail = kSmallArena - 24;
    // The tail has 4072 bytes. Asking for 4032 takes 4052 with the header and leaves 20, room for
    // a header but no data, so the block keeps the rest and its capacity becomes 4052.
    const MediaHandle whole = WV_mediaAlloc(tail - 20 - 20);
    EXPECT_EQ(WV_mediaCapacity(whole), tail - 20);
    EXPECT_THAT(chain(), ElementsAre(Link{0, -1, 24, -24}, Link{24, 0, -1, -tail}));
    EXPECT_FALSE(WV_mediaAlloc(0));

    // Leaving 24 bytes splits.
    WV_mediaFree(whole);
    // Now 4028 plus the header leaves 24 of the 4072 bytes, enough for a header and 4 data bytes,
    // so a free block appears at 4072.
    const MediaHandle split = WV_mediaAlloc(tail - 20 - 24);
    EXPECT_EQ(WV_mediaCapacity(split), tail - 20 - 24);
    EXPECT_EQ(chain().back(), (Link{kSmallArena - 24, 24, -1, 24}));
}

TEST_F(MediaArena, FreeingMergesWithFreeNeighbours) {
    const MediaHandle a = WV_mediaAlloc(16), b = WV_mediaAlloc(16), c = WV_mediaAlloc(16),
                      d = WV_mediaAlloc(16);
    WV_mediaFree(a);
    WV_mediaFree(c);
    // Four blocks of 36 bytes and the tail: a and c are free, but their neighbours are in use, so
    // nothing has merged yet.
    EXPECT_EQ(chain().size(), 5u);
    WV_mediaFree(b);  // between two free blocks: one block spans all three
    EXPECT_THAT(chain(), ElementsAre(Link{0, -1, 108, 108}, Link{108, 0, 144, -36},
                                     Link{144, 108, -1, kSmallArena - 144}));
    // Freeing d joins it on both sides, to the 108 free bytes before it and to the tail, which
    // restores the single starting block.
    WV_mediaFree(d);  // the last block before the tail merges into it
    EXPECT_THAT(chain(), ElementsAre(Link{0, -1, -1, kSmallArena}));
}

TEST_F(MediaArena, FreeingAStaleOrForeignHandleChangesNothing) {
    const MediaHandle a = WV_mediaAlloc(16), b = WV_mediaAlloc(16);
    WV_mediaFree(a);
    const std::vector<Link> before = chain();
    // Three bad handles in turn: a block already freed, an offset inside a block and one past the
    // end of the arena. None may alter a link.
    WV_mediaFree(a);
    WV_mediaFree({a.offset + 4});
    WV_mediaFree({kSmallArena * 2});
    EXPECT_EQ(chain(), before);
    WV_mediaFree(b);
    EXPECT_THAT(chain(), ElementsAre(Link{0, -1, -1, kSmallArena}));
}

TEST_F(MediaArena, SetMediaSizeGrowsButNeverShrinks) {
    MediaHandle h;
    ASSERT_EQ(SetMediaSize(h, 10), 1);
    EXPECT_EQ(WV_mediaCapacity(h), 12);
    std::memcpy(WV_GETDPTR(h), "keep me", 8);

    const MediaHandle first = h;
    // Capacity is 12 because 10 was rounded up. Sizes up to that keep the block where it is, so a
    // handle copied earlier stays valid; a growing call may move the data.
    EXPECT_EQ(SetMediaSize(h, 12), 1);  // within the capacity: same block, same bytes
    EXPECT_EQ(SetMediaSize(&h, 3), 1);
    EXPECT_EQ(h, first);
    EXPECT_STREQ(reinterpret_cast<char*>(WV_GETDPTR(h)), "keep me");

    EXPECT_EQ(SetMediaSize(h, 40), 1);  // growing takes a new block
    EXPECT_NE(h, first);
    EXPECT_GE(WV_mediaCapacity(h), 40);

    const MediaHandle grown = h;
    // The arena is 4096 bytes including headers, so 4096 data bytes can never fit.
    EXPECT_EQ(SetMediaSize(h, kSmallArena), 0);  // the arena cannot: the handle keeps its block
    EXPECT_EQ(h, grown);
    EXPECT_TRUE(WV_isMediaBlock(h));

    // Size 0 frees the block and empties the handle. The single free block afterwards also proves
    // that growing released the old block.
    EXPECT_EQ(SetMediaSize(h, 0), 1);
    EXPECT_FALSE(h);
    EXPECT_THAT(chain(), ElementsAre(Link{0, -1, -1, kSmallArena}));
}

TEST(MediaArchive, LoadsTheChainAndPutsTheFreeTailBehindIt) {
    for (const bool terminated : {false, true}) {
        SCOPED_TRACE(terminated);
        const Bytes archive = archiveOf({8, 4}, terminated);
        ASSERT_TRUE(WV_initializeMediaDataFrom(archive, kSmallArena));
        // The 20 terminator bytes count towards the total size, yet the free tail starts at 52,
        // where the terminator stood. The chain is therefore the same in both rounds.
        EXPECT_EQ(WV_media_size, static_cast<int32_t>(archive.size()) + kSmallArena);
        EXPECT_THAT(chain(),
                    ElementsAre(Link{0, -1, 28, -28}, Link{28, 0, 52, -24}, Link{52, 28, -1, kSmallArena}));
        // Data follows the 20-byte headers at 0 and 28, so it begins at 20 and 48; the fill
        // numbers show that each block kept its own bytes.
        EXPECT_EQ(WV_GETDPTR({20})[7], 1);
        EXPECT_EQ(WV_GETDPTR({48})[0], 2);
        // Run-time blocks come after the archive.
        EXPECT_EQ(WV_mediaAlloc(4).offset, 72);
        WV_releaseMediaData();
    }
}

TEST(MediaArchive, ALengthThatRunsPastTheFileEndsTheChain) {
    Bytes archive = archiveOf({8, 8});
    // Byte 11 of a header is the lowest byte of its big-endian length. The second block at 28 now
    // claims 200 bytes of a 56-byte file, so it is given up and the free tail starts in its place.
    archive[28 + 11] = 200;  // the second block claims more than the file holds
    ASSERT_TRUE(WV_initializeMediaDataFrom(archive, kSmallArena));
    EXPECT_THAT(chain(), ElementsAre(Link{0, -1, 28, -28}, Link{28, 0, -1, kSmallArena}));
    WV_releaseMediaData();
}

TEST(MediaArchive, AnArchiveBlockThatOutgrowsItselfLeavesAHole) {
    ASSERT_TRUE(WV_initializeMediaDataFrom(archiveOf({8, 8}), kSmallArena));
    MediaHandle text{20};
    ASSERT_EQ(SetMediaSize(text, 16), 1);
    // The archive is 56 bytes long, so the new block has its header at 56 and its data at 76. The
    // old one stays at the front as a free block of 28.
    EXPECT_EQ(text.offset, 76);
    EXPECT_EQ(chain().front(), (Link{0, -1, 28, 28}));
    WV_releaseMediaData();
}

TEST(MediaIndex, ReadsSinglesArraysAndTheCheckCode) {
    // Static because the list function is a lambda without captures, which can only reach
    // variables of static storage.
    static MediaHandle single, array[3];
    single = {};
    std::fill(std::begin(array), std::end(array), MediaHandle{});
    WV_setMediaDataOffsetList([](ByteReader& index) {
        WV_initializeMediaDataOffsetSingle(single, index);
        EXPECT_EQ(WV_initializeMediaDataOffsetArray(array, index), 4);  // one more than fits
        WV_initializeMediaDataOffsetSingle(single, index);
    });
    Bytes index;
    // Read in order: 20 goes to single, 4 is the array's count, and 40 to 100 are its elements, of
    // which the last has no room but must still be consumed. Then 120 replaces 20 in single and
    // the final word is the check code.
    for (const uint32_t value : {20u, 4u, 40u, 60u, 80u, 100u, 120u, 0xC0DEu})
        appendLittleEndian(index, value, 4);
    WV_initializeMediaDataOffsetFrom(index);
    EXPECT_EQ(single.offset, 120);
    EXPECT_EQ(array[0].offset, 40);
    EXPECT_EQ(array[2].offset, 80);
    EXPECT_EQ(WEAVER_RES_CRC32_CODE, 0xC0DE);
    ASSERT_TRUE(WV_initializeMediaDataFrom({}, kSmallArena));  // the archive is loaded after the index
    EXPECT_EQ(WEAVER_RES_CRC32_CODE, 0xC0DE);
    WV_releaseMediaData();
    // The list is global; clearing it keeps later index loads from running this test's lambda.
    WV_setMediaDataOffsetList(nullptr);
}

TEST_F(MediaArena, NoBlockReadsAsEmptyAndCopiesStayInsideBlocks) {
    EXPECT_EQ(WV_GETDPTR({})[0], 0);
    EXPECT_EQ(WV_mediaCapacity({}), 0);

    MediaHandle a, b;
    ASSERT_EQ(SetMediaSize(a, 8), 1);
    ASSERT_EQ(SetMediaSize(b, 8), 1);
    std::memcpy(WV_GETDPTR(a), "abcdefgh", 8);
    std::memset(WV_GETDPTR(b), '.', 8);
    // Asked for 100 bytes, but only 4 remain in b after offset 4, so just "abcd" is copied.
    MemCpyMedia(b, 4, a, 0, 100);  // only what fits
    EXPECT_EQ(std::string(reinterpret_cast<char*>(WV_GETDPTR(b)), 8), "....abcd");
    // Copies to the empty handle must write nothing, or the zero that every missing block reads as
    // would change.
    MemCpyMedia({}, 0, a, 0, 8);
    MemCpyMedia2({}, 0, "text", 0, 5, MediaCopy::Text);
    EXPECT_EQ(WV_GETDPTR({})[0], 0);
    // The neighbour's header is intact.
    EXPECT_TRUE(WV_isMediaBlock(b));
}

TEST_F(MediaArena, FinalLineBreaksOfTextsAreDroppedOnlyInFrenchAndChinese) {
    struct Case {
        const char* locale;
        MediaCopy what;
        const char* copied;
    };
    const Case cases[] = {
        {"fr_FR.UTF-8", MediaCopy::Text, "line"},    {"zh_TW.UTF-8", MediaCopy::Text, "line"},
        {"ja_JP.UTF-8", MediaCopy::Text, "line\n"},  {"en_GB.UTF-8", MediaCopy::Text, "line\n"},
        {"fr_FR.UTF-8", MediaCopy::Bytes, "line\n"},
    };
    // Copied into a string because the pointer from getenv may no longer be valid after setenv.
    const std::string saved = std::getenv("LC_ALL") ? std::getenv("LC_ALL") : "";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        setenv("LC_ALL", c.locale, 1);
        // The language is remembered between calls, so it has to be reset after each change of the
        // environment.
        ResetLangConfig();
        MediaHandle text;
        ASSERT_EQ(SetMediaSize(text, 8), 1);
        // Six bytes are five characters and the terminator, so the line break to drop is the byte
        // before the last.
        MemCpyMedia2(text, 0, "line\n", 0, 6, c.what);
        EXPECT_STREQ(reinterpret_cast<char*>(WV_GETDPTR(text)), c.copied);
        SetMediaSize(text, 0);
    }
    // A copy shorter than two bytes has nothing before it to look at.
    setenv("LC_ALL", "fr_FR.UTF-8", 1);
    ResetLangConfig();
    MediaHandle one;
    ASSERT_EQ(SetMediaSize(one, 4), 1);
    MemCpyMedia2(one, 0, "\n", 0, 1, MediaCopy::Text);
    EXPECT_EQ(WV_GETDPTR(one)[0], '\n');
    if (saved.empty())
        unsetenv("LC_ALL");
    else
        setenv("LC_ALL", saved.c_str(), 1);
    ResetLangConfig();
}

TEST(MediaArchive, AllocationTakesTheFirstBlockThatFitsBehindTheArchive) {
    // The arena keeps a hint of where free blocks may start; whatever the order of allocations
    // and frees, each one must still land on the first block a walk from the front would find.
    Bytes archive = archiveOf({40, 12, 300, 8, 64, 4, 100});
    ASSERT_TRUE(WV_initializeMediaDataFrom(archive, 6000));
    std::vector<MediaHandle> live;
    // The fixed seed repeats the same sequence of requests on each run, so a failing step can be
    // reproduced.
    std::srand(7);
    for (int step = 0; step < 2000; ++step) {
        if (!live.empty() && std::rand() % 3 == 0) {
            const size_t pick = static_cast<size_t>(std::rand()) % live.size();
            WV_mediaFree(live[pick]);
            live.erase(live.begin() + static_cast<std::ptrdiff_t>(pick));
            continue;
        }
        const int32_t n = 1 + std::rand() % 400;
        // The size a block must have: n = 5 rounds up to 8 and needs 28 with the header.
        const int32_t need = ((n + 3) & ~3) + kMediaHeaderSize;
        int32_t expected = -1;
        // Blocks in use have negative sizes and fail the comparison by themselves, so the first
        // match is the first free block large enough.
        for (const Link& link : chain())
            if (link.size >= need) {
                expected = link.at + kMediaHeaderSize;
                break;
            }
        const MediaHandle got = WV_mediaAlloc(n);
        // When nothing fits, the handle must be empty with offset 0, so a full arena is checked as
        // strictly as a successful request.
        ASSERT_EQ(got.offset, expected < 0 ? 0 : expected) << "step " << step;
        if (got) live.push_back(got);
    }
    WV_releaseMediaData();
}

TEST(SmallHeap, FirstFitInFourByteSteps) {
    WV_initializeHeapManager();
    auto* first = static_cast<uint8_t*>(WV_alloc(1));
    ASSERT_EQ(first, WV_heap_buffer + 20);
    // MallocInt counts ints, so 900 means 3600 bytes, or 3620 with the header; MemSetInt below
    // counts bytes.
    int32_t* save = MallocInt(900);
    ASSERT_EQ(reinterpret_cast<uint8_t*>(save), WV_heap_buffer + 24 + 20);
    MemSetInt(save, 0xAB, 3600);
    EXPECT_EQ(reinterpret_cast<uint8_t*>(save)[3599], 0xAB);
    // What remains after blocks of 24 and 3620 bytes, less the header of the last block.
    const int32_t left = kHeapSize - 24 - 3620 - 20;
    EXPECT_EQ(WV_alloc(left + 1), nullptr);  // rounded up, too big for what is left
    EXPECT_EQ(WV_alloc(left), WV_heap_buffer + 24 + 3620 + 20);
    EXPECT_EQ(WV_alloc(0), nullptr);
}

}  // namespace
