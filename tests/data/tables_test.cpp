/*
 * Follows the game's data from the registered slots to loaded tables, texts and images. The
 * registration tests feed hand-made index streams to the readers. The later ones build a blank
 * bundle with the pack tools, load it into the media arena and read it back through handles. Arena
 * and registered handles are shared by the whole process, so a test that fills them empties them
 * again at its end.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "game/data/image_packs.h"
#include "game/data/registrations.h"
#include "game/data/strings.h"
#include "game/data/tables/actions.h"
#include "game/data/tables/items.h"
#include "game/data/tables/texts.h"
#include "pack/fixture.h"
#include "runtime/media_arena.h"

namespace {

// Copies the text out of the arena, so the result outlives a later release. The bytes must end in
// a zero.
std::string textAt(MediaHandle handle) {
    return reinterpret_cast<const char*>(WV_GETDPTR(handle));
}

TEST(Registrations, HaveTheIndexShape) {
    int sets = 0;
    for (const Registration& entry : registrations()) sets += entry.isSet();
    EXPECT_EQ(registrations().size(), size_t{kRegistrationCount});
    EXPECT_EQ(sets, kSetRegistrationCount);
    // The index stream carries no names: a value finds its slot by position alone. These fixed
    // places therefore pin the order of the list.
    EXPECT_EQ(registrations().front().name, "imgMenuStr");
    EXPECT_EQ(registrations()[120].name, "ActData_strName");
    EXPECT_EQ(registrations()[388].name, "nEncryptKeyTable");
    EXPECT_EQ(registrations().back().name, "WV_CONST_STRING118");
}

// Every single slot gets its position as its value, and every set the count 0 but the first, which
// holds one value. A slip in the order or in a count shows as a wrong value further on.
TEST(Registrations, ConsumeCountsAndValuesInOrder) {
    // A set takes a count word and then that many values; a single slot takes one value and no
    // count.
    Bytes index;
    uint32_t position = 1;
    bool first = true;
    for (const Registration& entry : registrations()) {
        if (entry.isSet()) {
            appendLittleEndian(index, first ? 1 : 0, 4);
            if (first) appendLittleEndian(index, 7777, 4);
            first = false;
        } else {
            appendLittleEndian(index, position, 4);
        }
        // Sets advance the position as well, so a single slot's value is its place in the list
        // counted from 1. ActData_strName, at index 120, is given 121, and ActData_nOrder after it
        // 122.
        ++position;
    }
    appendLittleEndian(index, 0xC0DE, 4);  // the check code, not part of the list
    ByteReader reader(index);
    WV_initializeMediaDataOffsetList(reader);
    EXPECT_EQ(reader.position(), index.size() - 4);
    EXPECT_EQ(imgMenuStr[0].offset, 7777);
    EXPECT_EQ(imgActBlank.offset, 9);
    EXPECT_EQ(ActData_nOrder.handle.offset, 122);
    EXPECT_EQ(StrClr_nColor.handle.offset, 381);
    EXPECT_EQ(SAVE_FILE_NAME.offset, 387);
    // WV_CONST_STRING118 is the last registration, so its value is also the length of the list.
    EXPECT_EQ(WV_CONST_STRING[118].offset, 508);
    // Without this the made-up offsets would stay in the global handles for whatever test runs
    // next in the process.
    resetRegistrations();
    EXPECT_FALSE(imgActBlank);
}

TEST(Registrations, NeverStorePastASet) {
    Pool<MediaHandle, 2> set;
    Bytes index;
    // A count of 4, its four values, then 99, which belongs to whatever follows the set.
    for (uint32_t value : {4u, 11u, 12u, 13u, 14u, 99u}) appendLittleEndian(index, value, 4);
    ByteReader reader(index);
    // The answer is the count read, not the number stored. The set holds 11 and 12; 13 and 14 are
    // read and dropped, so the reader stops after five words, at byte 20, with 99 next.
    EXPECT_EQ(WV_initializeMediaDataOffsetArray(set.records, reader), 4);
    EXPECT_EQ(set[1].offset, 12);
    EXPECT_EQ(reader.position(), size_t{20});
}

TEST(Tables, ReadBackWhatPackWrote) {
    ASSERT_TRUE(
        pack::loadTables({{ActData, 7, "nMana1", 200},
                          {ActData, 7, "nCoolTime", 40000},
                          {ActData, 8, "nIcon", -3},
                          {ActData, 9, "nPassive", 1},
                          {ActData, 10, "nOrder", 13},
                          {ItemData, 544, "nPriceIndex", 65535},
                          {ItemData, 3, "nClass", -1}},
                         {{"ActData_strName", 7, "Fire bolt"}, {"ConstString_strText", 118, "v%d.%d"}}));
    // 200 and 40000 lie above the signed limits of one and two bytes, 127 and 32767. Read back
    // with the wrong sign they would be -56 and -25536.
    EXPECT_EQ(ActData_nMana1[7], 200);
    EXPECT_EQ(ActData_nCoolTime[7], 40000);
    EXPECT_EQ(ActData_nIcon[8], -3);
    EXPECT_EQ(ActData_nPassive[9], 1);
    // Rows next to a written one must still be 0, which shows that a value did not spill into its
    // neighbour.
    EXPECT_EQ(ActData_nPassive[8], 0);
    EXPECT_EQ(ActData_nOrder[10], 13);
    EXPECT_EQ(ActData_nOrder[11], 0);
    EXPECT_EQ(ItemData_nPriceIndex[544], 65535);  // compiled into the program
    EXPECT_EQ(ItemData_nClass[3], -1);
    EXPECT_EQ(textAt(ActData_strName[7]), "Fire bolt");
    EXPECT_EQ(textAt(ActData_strName[6]), "");
    EXPECT_EQ(textAt(WV_CONST_STRING[118]), "v%d.%d");
    EXPECT_EQ(textAt(SAVE_FILE_NAME), "save%d.dat");
    EXPECT_EQ(WV_mediaCapacity(nEncryptKeyTable), 256);
    WV_releaseMediaData();
}

TEST(Strings, FindTheirEntryAndFallBackToNothing) {
    pack::Content content = pack::blankContent();
    // Entries 0 and 32 are the first and last of the 33. French gets a text of its own for entry 0
    // only, so entry 32 has to come from the fallback.
    pack::edit(content, {}, {{"Gossip_strText", 0, "Nice day."}, {"Gossip_strText", 32, "Bye."}});
    content.texts["fr"]["Gossip_strText"][0] = "Belle journée.";
    pack::Problems problems;
    const pack::Bundle bundle = pack::buildBundle(content, problems);
    ASSERT_TRUE(problems.empty());
    ASSERT_TRUE(pack::loadIntoArena(content, bundle));

    const Bytes& index = bundle.files.at("strindexfr.dat");
    const Bytes& data = bundle.files.at("strdatafr.dat");
    Pool<MediaHandle, 33> gossip;
    // The name with [0] finds the first entry, and the rest of the span is filled from the ones
    // after it.
    ASSERT_TRUE(LoadStringData(index, data, "Gossip_strText[0]", gossip.records));
    EXPECT_EQ(textAt(gossip[0]), "Belle journée.");
    EXPECT_EQ(textAt(gossip[32]), "Bye.");  // the English text stands in
    // A name that is not in the index fails before any handle is touched, so the French text is
    // still there afterwards.
    EXPECT_FALSE(LoadStringData(index, data, "Gossip_strTxt[0]", gossip.records));
    EXPECT_EQ(textAt(gossip[0]), "Belle journée.");
    UnLoadStringData(gossip.records);
    EXPECT_FALSE(gossip[0]);
    WV_releaseMediaData();
}

TEST(ImagePacks, LoadRangesAndWholeSets) {
    pack::Content content = pack::blankContent();
    pack::Problems problems;
    const pack::Bundle bundle = pack::buildBundle(content, problems);
    ASSERT_TRUE(pack::loadIntoArena(content, bundle));
    const Bytes& common = bundle.files.at("effect_common.tve");
    const Bytes image = pack::placeholderImage();

    Pool<MediaHandle, 12> cast;
    // Images 3 and 4 go to handles 0 and 1: handles count from the start of the range, not from
    // the image's number in the entry.
    EXPECT_EQ(LoadResourceImage(common, "imgEffect_Cast", cast.records, 3, 2), 2);
    EXPECT_TRUE(cast[1]);
    EXPECT_FALSE(cast[2]);
    // Matching the placeholder does not tell which image was copied. The packs of packOfOneEntry
    // can, since each of their images has its own bytes.
    EXPECT_EQ(std::memcmp(WV_GETDPTR(cast[1]), image.data(), image.size()), 0);
    EXPECT_EQ(LoadResourceImage(common, "imgEffect_Cast", cast.records, 0, -1), 12);
    EXPECT_EQ(LoadResourceImage(common, "imgEffect_Nothing", cast.records, 0, -1), 0);
    // A set too small for its entry takes what fits.
    Pool<MediaHandle, 4> small;
    EXPECT_EQ(LoadResourceImage(common, "imgEffect_Cast", small.records, -1, -1), 4);
    // The second argument picks the one handle to release; its neighbour stays loaded.
    UnLoadResourceImage(cast.records, 0);
    EXPECT_FALSE(cast[0]);
    EXPECT_TRUE(cast[1]);
    WV_releaseMediaData();
}

/// A pack of one entry, "set", whose image i is the four bytes i, i, i, i.
Bytes packOfOneEntry(uint32_t grouped, uint32_t imageCount, int stored) {
    Bytes pack;
    appendLittleEndian(pack, 1, 4);
    appendText(pack, "set", tve::kNameSize);
    // Offsets count from the start of the pack, so the first image lies behind the count word and
    // the single entry. Image 3 starts 12 bytes further on.
    const size_t images = 4 + tve::kEntrySize;
    for (int i = 0; i < tve::kMaxImages; ++i)
        appendLittleEndian(pack, i < stored ? static_cast<uint32_t>(images + 4 * static_cast<size_t>(i)) : 0,
                           4);
    // Slots past `stored` have offset and size 0, yet both tables keep their full length, because
    // the fields behind them sit at fixed places. `stored` must not exceed tve::kMaxImages.
    for (int i = 0; i < tve::kMaxImages; ++i) appendLittleEndian(pack, i < stored ? 4 : 0, 4);
    appendLittleEndian(pack, grouped, 4);
    // The stated count is independent of `stored`, so an entry can claim fewer images than its
    // pack holds.
    appendLittleEndian(pack, imageCount, 4);
    for (int i = 0; i < stored; ++i) pack.insert(pack.end(), 4, static_cast<uint8_t>(i));
    return pack;
}

TEST(ImagePacks, TheEntrysGroupFlagAndTheRangeChooseTheImages) {
    pack::Content content = pack::blankContent();
    pack::Problems problems;
    ASSERT_TRUE(pack::loadIntoArena(content, pack::buildBundle(content, problems)));
    struct Case {
        const char* what;
        uint32_t grouped, imageCount;
        int first, count, answer;
        std::vector<int> images;  // the image each handle holds, from handle 0
    };
    // A first and count of -1 ask for no particular range. The answer is listed apart from the
    // images because they can differ: the last case answers 0 and still fills handle 0.
    const Case cases[] = {
        {"ungrouped entry: one image whatever its count", 0, 5, -1, -1, 1, {0}},
        {"a range of a group", 1, 10, 3, 2, 2, {3, 4}},
        {"a count that covers the group loads it all from 0",
         1,
         10,
         3,
         10,
         10,
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {"a group of none still copies image 0", 1, 0, -1, -1, 0, {0}},
    };
    for (const Case& c : cases) {
        const Bytes pack = packOfOneEntry(c.grouped, c.imageCount, 10);
        Pool<MediaHandle, 12> set;
        EXPECT_EQ(LoadResourceImage(pack, "set", set.records, c.first, c.count), c.answer) << c.what;
        for (size_t j = 0; j < c.images.size(); ++j) {
            ASSERT_TRUE(set[static_cast<int>(j)]) << c.what;
            // All four bytes of an image equal its number, so the first one identifies it.
            EXPECT_EQ(WV_GETDPTR(set[static_cast<int>(j)])[0], c.images[j]) << c.what << ", handle " << j;
        }
        // The handle after the last expected one must be empty. The longest case fills ten of the
        // twelve, so this index stays inside the set.
        EXPECT_FALSE(set[static_cast<int>(c.images.size())]) << c.what;
    }
    WV_releaseMediaData();
}

}  // namespace
