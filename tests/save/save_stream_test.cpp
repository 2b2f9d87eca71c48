/*
 * Builds save streams byte by byte and checks how the loader treats them. StreamRecipe holds the
 * fields a test may bend, build() lays them out in the order the loader reads, and wrap() turns
 * the result into the contents of a slot's file. One table of damaged recipes serves two tests:
 * the first asks Save_CheckStream for the reason, the second loads the same streams from a file
 * and checks that game and file stay as they were. The Repairs tests cover values that are
 * accepted but put right. Results land in the game's globals, so a state to compare must be taken
 * before the load.
 */
#include "game/save/save_stream.h"

#include <gtest/gtest.h>

#include <vector>

#include "save_fixture.h"

namespace {

using namespace save_test;

/// A hand-built stream: one hero in row 0 (or the rows the test asks for), bags 0 and 4, a little
/// progress. Each field a refusal or a repair depends on can be set.
struct StreamRecipe {
    int slot = 0;
    int map = 1;
    int entryX = 3, entryY = 4, tileX = 7, tileY = 8;
    // The default comes to 0xF0. 0x80 alone is a row in use outside the party, 0x40 adds it to the
    // party and the lowest bits give the place, so 0xC1 is a member in place 1.
    int flags0 = 0xC0 | 0x20 | 0x10;  // in use, party member, selected, main hero, place 0
    bool secondMember = false;
    int secondFlags = 0xC0 | 0x01;  // place 1
    int level = 12;
    int heroClass = 2;
    int actionCount = 1;
    int actionId = 40;
    int hp = 30;
    struct Bag {
        int dataId;  // -1 for no bag item
        // Also the number of empty slots written after the bag's record, so the stream stays
        // readable even when the capacity does not suit the bag.
        int capacity;
    };
    Bag bags[5] = {{Bag12, 12}, {-1, 0}, {-1, 0}, {-1, 0}, {Bag16, 16}};
    int questId = 7;
    int npcLocations = 2;
    // Length in bytes to cut the finished stream to, or -1 to leave it whole. The section sizes
    // are not adjusted and still promise the missing bytes.
    int cutAt = -1;
};

// Collects the bytes and fills in the section sizes. A section opens with two bytes that only
// end() can fill, and just one start is remembered, so sections must not be nested.
class Stream {
public:
    std::vector<uint8_t> bytes;

    void u(uint32_t value, int width) { appendBigEndian(bytes, value, width); }
    void begin() {
        sizeAt_ = bytes.size();
        u(0, 2);
    }
    void end() {
        // The size counts its own two bytes: a row holding nothing but a flag byte has size 3, as
        // build() writes it by hand.
        const size_t n = bytes.size() - sizeAt_;
        bytes[sizeAt_] = static_cast<uint8_t>(n >> 8);
        bytes[sizeAt_ + 1] = static_cast<uint8_t>(n);
    }
    void noItem() { u(0xFFFFFFFFu, 4); }
    // Writes a record without options, eight bytes: the item id goes into the head, and the raw
    // value, which for a bag is its number of slots, into the body.
    void item(int dataId, int value) {
        ItemRecord r;
        r.setDataId(dataId);
        r.setRawValue(value);
        u(r.head, 4);
        u(r.body, 4);
    }

private:
    size_t sizeAt_ = 0;
};

// Writes one character row, 68 bytes with the single default action. Both members take level,
// class, actions and hit points from the same recipe, and only the flags tell them apart.
void character(Stream& s, const StreamRecipe& recipe, int flags) {
    s.begin();
    s.u(flags, 1);
    s.u(recipe.level, 1);
    s.u(recipe.heroClass, 1);
    s.u(2, 1);
    s.u('A', 1);
    s.u('b', 1);
    for (int k = 0; k < 6; ++k) s.u(5 + k, 1);
    for (int e = 0; e < 8; ++e) s.noItem();
    s.u(1234, 4);
    s.u(3, 1);
    s.u(recipe.actionCount, 1);
    for (int a = 0; a < recipe.actionCount; ++a) {
        // Only the first action takes the recipe's id. The others get 2, 3 and so on, so fifteen
        // actions are refused for their number and not for an id.
        s.u(a == 0 ? recipe.actionId : a + 1, 1);
        s.u(1, 1);
    }
    s.u(0, 1);  // an action shortcut to the first action
    s.u(recipe.actionId, 1);
    for (int k = 0; k < 4; ++k) s.u(255, 1);
    s.u(recipe.hp, 2);
    s.u(5, 2);
    s.u(0x01020304, 4);
    s.end();
}

// Lays out an 87-byte header, six character rows, the bags, the progress and the tail. The default
// recipe gives 87 + 68 + 5 * 3 + 142 + 37 + 24 = 373 bytes.
std::vector<uint8_t> build(const StreamRecipe& recipe) {
    Stream s;
    s.begin();
    s.u(recipe.slot, 1);
    s.u(9, 4);
    s.u(2026, 2);
    for (int k = 0; k < 5; ++k) s.u(1, 1);
    s.u(0, 4);
    s.u(0, 1);
    s.u(4, 1);
    s.noItem();
    uint32_t loc = 0;
    PartyLoc::Map::set(loc, recipe.map);
    PartyLoc::EntryX::set(loc, recipe.entryX);
    PartyLoc::EntryY::set(loc, recipe.entryY);
    PartyLoc::CurrentX::set(loc, recipe.tileX);
    PartyLoc::CurrentY::set(loc, recipe.tileY);
    s.u(loc, 4);
    s.u(0, 1);
    s.u(235, 4);
    s.u(0, 4);
    for (int k = 0; k < 50; ++k) s.u(k == 0 ? 255 : 0, 1);
    s.end();
    if (recipe.flags0 == 0) {
        // A row without a character still has to be written, as its size and a zero flag byte,
        // because the sections after it are found only by reading past all six rows.
        s.u(3, 2);
        s.u(0, 1);
    } else {
        character(s, recipe, recipe.flags0);
    }
    for (int row = 1; row < 6; ++row) {
        if (row == 1 && recipe.secondMember) {
            character(s, recipe, recipe.secondFlags);
            continue;
        }
        s.u(3, 2);
        s.u(0, 1);
    }
    s.begin();
    for (const StreamRecipe::Bag& bag : recipe.bags) {
        if (bag.dataId == -1) {
            s.noItem();
            continue;
        }
        s.item(bag.dataId, bag.capacity);
        for (int k = 0; k < bag.capacity; ++k) s.noItem();
    }
    s.end();
    s.begin();
    // One quest: its id, its state and three counters. They load into one word with the state in
    // the top byte and the first counter in the lowest, so 1, 4, 5, 6 become 0x01060504.
    s.u(1, 1);
    s.u(recipe.questId, 1);
    s.u(1, 1);
    s.u(4, 1);
    s.u(5, 1);
    s.u(6, 1);
    for (int k = 0; k < 5; ++k) s.u(0x10 + k, 4);
    s.u(recipe.npcLocations, 1);
    for (int k = 0; k < recipe.npcLocations; ++k) s.u(0x0A000000 + k, 4);
    s.end();
    s.begin();
    for (int k = 0; k < 4; ++k) s.u(k, 4);
    s.u(255, 1);
    s.u(2, 1);
    s.u(0, 4);
    s.end();
    if (recipe.cutAt >= 0) s.bytes.resize(static_cast<size_t>(recipe.cutAt));
    return s.bytes;
}

struct RefusalCase {
    const char* what;
    // Gets a fresh default recipe and spoils one thing in it, so that one reason for refusal
    // applies at a time.
    void (*damage)(StreamRecipe&);
    SaveRefusal expected;
};

// The bags fill bytes 170 to 311 of the default stream, so a cut at 300 falls among them. The cut
// in the tail keeps 368 of 373 bytes and loses the last word and the byte before it. The sound
// entry also carries a bag of 16 slots, which together with the refused 17 pins the limit.
const RefusalCase kRefusals[] = {
    {"sound", [](StreamRecipe&) {}, SaveRefusal::None},
    {"cut inside the bags", [](StreamRecipe& s) { s.cutAt = 300; }, SaveRefusal::ReadPastEnd},
    {"cut inside the tail",
     [](StreamRecipe& s) { s.cutAt = static_cast<int>(build(StreamRecipe{}).size()) - 5; },
     SaveRefusal::ReadPastEnd},
    {"another slot's header", [](StreamRecipe& s) { s.slot = 1; }, SaveRefusal::WrongSlot},
    {"empty first character", [](StreamRecipe& s) { s.flags0 = 0; }, SaveRefusal::EmptyFirstCharacter},
    {"nobody in the party", [](StreamRecipe& s) { s.flags0 = 0x80 | 7; }, SaveRefusal::NoPartyMember},
    {"party place 3", [](StreamRecipe& s) { s.flags0 = 0xC0 | 3; }, SaveRefusal::PartySlotAbove2},
    {"map 255", [](StreamRecipe& s) { s.map = 255; }, SaveRefusal::NoMap},
    {"action 97", [](StreamRecipe& s) { s.actionId = 97; }, SaveRefusal::ActionIdTooLarge},
    {"fifteen actions", [](StreamRecipe& s) { s.actionCount = 15; }, SaveRefusal::TooManyActions},
    {"bag item 545",
     [](StreamRecipe& s) {
         s.bags[2] = {545, 4};
     },
     SaveRefusal::BagItemDataIdTooLarge},
    {"bag of 17 slots",
     [](StreamRecipe& s) {
         s.bags[1] = {Bag12, 17};
     },
     SaveRefusal::BagCapacityTooLarge},
    {"quest 195", [](StreamRecipe& s) { s.questId = 195; }, SaveRefusal::QuestIdTooLarge},
    {"111 NPC places", [](StreamRecipe& s) { s.npcLocations = 111; }, SaveRefusal::TooManyNpcLocations},
};

TEST(SaveStream, RefusesEveryValueTheWriterNeverProduces) {
    for (const RefusalCase& c : kRefusals) {
        StreamRecipe recipe;
        c.damage(recipe);
        EXPECT_EQ(Save_CheckStream(build(recipe), 0), c.expected)
            << c.what << ": " << SaveRefusal_Name(Save_CheckStream(build(recipe), 0));
    }
    // No bytes cannot even give a size. 200 zero bytes are enough for the header and name slot 0,
    // the one asked for, so the reason reported is the empty row 0.
    EXPECT_EQ(Save_CheckStream({}, 0), SaveRefusal::ReadPastEnd);
    EXPECT_EQ(Save_CheckStream(std::vector<uint8_t>(200, 0), 0), SaveRefusal::EmptyFirstCharacter);
}

class DamagedSlot : public SaveTest {
protected:
    /// State a refused load must leave exactly as it was.
    struct Sentinel {
        int map;
        uint32_t loc;
        uint32_t quest;
        int level;
        int items;
        int npc;
        bool operator==(const Sentinel&) const = default;
    };
    Sentinel sentinel() const {
        return {Map_nID,        Party_nLoc, Quest_nData[7], charPool[0].level(), ItemMan_CountUsed(),
                NPCLoc_nData[0]};
    }
    void SetUp() override {
        SaveTest::SetUp();
        hero(0, 0, 1, 9, "Keep");
        // These values differ from the recipe's, such as map 3 against 1 and quest word 0x02000000
        // against 0x01060504, so even a load abandoned halfway would show.
        Map_nID = 3;
        Party_nLoc = 0x12345678;
        Quest_nData[7] = 0x02000000;
        make(Sword, 4);
    }
};

TEST_F(DamagedSlot, RefusedStreamsChangeNoGameStateAndNoFile) {
    for (const RefusalCase& c : kRefusals) {
        if (c.expected == SaveRefusal::None) continue;
        StreamRecipe recipe;
        c.damage(recipe);
        // The file around the stream is sound, so the load gets as far as the stream's own reason
        // for refusal.
        const std::vector<uint8_t> bytes = wrap(build(recipe));
        writeFile(0, bytes);
        const Sentinel before = sentinel();
        EXPECT_EQ(Save_DoLoad(0), 0) << c.what;
        EXPECT_EQ(Save_nLastRefusal, c.expected) << c.what;
        // Loading the characters alone refuses as well, even where the damage lies in the bags or
        // the quests.
        EXPECT_EQ(Save_DoLoad_CharParthOnly(0), 0) << c.what;
        EXPECT_TRUE(sentinel() == before) << c.what;
        EXPECT_EQ(file(0), bytes) << c.what;
    }
}

TEST_F(DamagedSlot, CutZeroedAndAlteredFilesAreRefused) {
    const std::vector<uint8_t> good = wrap(build(StreamRecipe{}));
    std::vector<uint8_t> altered = good;
    altered[40] ^= 0x10;
    std::vector<uint8_t> cut(good.begin(), good.begin() + static_cast<long>(good.size() / 2));
    const std::vector<std::vector<uint8_t>> files = {{},      {0, 0}, std::vector<uint8_t>(good.size(), 0),
                                                     altered, cut,    std::vector<uint8_t>(9000, 1)};
    const Sentinel before = sentinel();
    for (const std::vector<uint8_t>& bytes : files) {
        writeFile(0, bytes);
        EXPECT_EQ(Save_DoLoad(0), 0) << bytes.size();
    }
    // Compared before the last load, which succeeds and replaces this state. That load also shows
    // that the damage was what the other files were refused for.
    EXPECT_TRUE(sentinel() == before);
    EXPECT_EQ(Save_DoLoad(2), 0);  // missing
    writeFile(0, good);
    EXPECT_EQ(Save_DoLoad(0), 1);
}

class Repairs : public SaveTest {
protected:
    // Takes the recipe the whole way through a slot's file and returns what Save_DoLoad answers, 1
    // for success.
    int load(const StreamRecipe& recipe) {
        writeFile(recipe.slot, wrap(build(recipe)));
        return Save_DoLoad(recipe.slot);
    }
};

TEST_F(Repairs, LevelHpAndClassComeBackIntoRange) {
    StreamRecipe recipe;
    // None of these is a reason to refuse: level 120 comes back as 1, class 9 as 0, and zero hit
    // points as 1 for a hero whose flags do not mark him dead.
    recipe.level = 120;
    recipe.hp = 0;
    recipe.heroClass = 9;
    ASSERT_EQ(load(recipe), 1);
    EXPECT_EQ(charPool[0].level(), 1);
    EXPECT_EQ(charPool[0].heroClass, 0);
    EXPECT_EQ(Char_GetAttribute(0, Attr::Hp), 1);
    EXPECT_EQ(Save_DoLoad(1), 0);  // slot 1's file is missing; loading another slot's file fails
}

TEST_F(Repairs, WrongBagItemsAreReplacedByTheStandardOnes) {
    StreamRecipe recipe;
    recipe.bags[0] = {Bag12, 8};   // too small: raised to 12
    recipe.bags[2] = {200, 5};     // not a bag: the standard bag for five slots
    recipe.bags[3] = {200, 0};     // not a bag and no slots: no bag at all
    recipe.bags[4] = {Bag12, 12};  // the materials bag is always the big one
    ASSERT_EQ(load(recipe), 1);
    EXPECT_EQ(itemPool[Bag_nItem[0]].dataId(), Bag12);
    EXPECT_EQ(Get_BagMaxSize(0), 12);
    EXPECT_EQ(itemPool[Bag_nItem[2]].dataId(), Bag7);
    EXPECT_EQ(Bag_nItem[3], kNone);
    EXPECT_EQ(itemPool[Bag_nItem[4]].dataId(), Bag16);
    EXPECT_EQ(Get_BagMaxSize(4), 16);
    EXPECT_EQ(Bag_nItem[1], kNone);
}

TEST_F(Repairs, AWhollyDeadPartyKeepsTheSavedTile) {
    StreamRecipe recipe;
    // 0x08 marks a dead hero. With both members carrying it nobody in the party is valid, yet the
    // load must succeed and place them.
    recipe.flags0 |= 0x08;
    recipe.secondMember = true;
    recipe.secondFlags = 0xC0 | 0x08 | 1;
    recipe.hp = 0;
    ASSERT_EQ(load(recipe), 1);
    for (int row : {0, 1}) {
        EXPECT_EQ(charPool[row].tileX, 7) << row;
        EXPECT_EQ(charPool[row].tileY, 8) << row;
        EXPECT_FALSE(Char_CheckValid(row));
    }
}

TEST_F(Repairs, ATileOutsideTheMapBecomesTheEntryTile) {
    StreamRecipe recipe;
    recipe.tileX = 50;
    recipe.tileY = 60;
    ASSERT_EQ(load(recipe), 1);
    EXPECT_EQ(charPool[0].tileX, 3);
    EXPECT_EQ(charPool[0].tileY, 4);

    // On a 2 by 2 grid the entry tile 3, 4 is outside as well, and the hero ends on 1, 1, the last
    // tile there is.
    MapGrid_Reset(2, 2);
    ASSERT_EQ(load(recipe), 1);
    EXPECT_EQ(charPool[0].tileX, 1);
    EXPECT_EQ(charPool[0].tileY, 1);
}

TEST_F(Repairs, OnlinePlayPutsThePartyAtHome) {
    StreamRecipe recipe;
    recipe.secondMember = true;
    // In this network state the stream's map 1 and tile 7, 8 give way to map 240, with a column of
    // its own for each member.
    Net_nState = 5;
    ASSERT_EQ(load(recipe), 1);
    EXPECT_EQ(Map_nID, 240);
    EXPECT_EQ(charPool[0].tileX, 11);
    EXPECT_EQ(charPool[1].tileX, 12);
    EXPECT_EQ(charPool[1].tileY, 14);
}

TEST_F(Repairs, ProgressAndTailLandInTheirWords) {
    Quest_nData[7] = 0x00FFFFFFu;  // the counters are replaced, the stream's state kept
    ASSERT_EQ(load(StreamRecipe{}), 1);
    EXPECT_EQ(Quest_nData[7], 0x01060504u);
    EXPECT_EQ(Evt_nState[0], 0x10u);
    EXPECT_EQ(DlgProc_nState[1], 0x14u);
    // The stream holds two places, so the second is its last and the entry after it must read -1,
    // not something left from before.
    EXPECT_EQ(NPCLoc_nData[1], 0x0A000001);
    EXPECT_EQ(NPCLoc_nData[2], -1);
    EXPECT_EQ(NScroll_nInfo[1], 1u);
    EXPECT_EQ(Party_nRecipeBook[1], 3u);
    EXPECT_EQ(PartyInfo::Counter::get(Party_nInfo), 2);
    EXPECT_EQ(Save_nConnectCnt, 9);
    EXPECT_EQ(playerData[0].info, 0x01020304u);
}

TEST_F(Repairs, TheScoreScreenReloadsRowZeroWithoutLeaksOrPlacing) {
    writeFile(0, wrap(build(StreamRecipe{})));
    ASSERT_EQ(Save_DoLoad_CharParthOnly(0), 1);
    // Counted after the first load, so that items or rows which a repeated load failed to free
    // would show as growth.
    const int items = ItemMan_CountUsed();
    const int rows = CharMan_GetPlayerCount();
    for (int k = 0; k < 5; ++k) ASSERT_EQ(Save_DoLoad_CharParthOnly(0), 1);
    EXPECT_EQ(ItemMan_CountUsed(), items);
    EXPECT_EQ(CharMan_GetPlayerCount(), rows);
    // The stream has a tile for the hero, but this load does not put him on it.
    EXPECT_EQ(charPool[0].tileX, kNone);
    EXPECT_EQ(charPool[0].level(), 12);
}

}  // namespace
