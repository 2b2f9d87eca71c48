/*
 * Saves a running game to a slot file, loads it back and checks that nothing kept by the save has
 * changed, then tries refused, failed and interrupted saves. Comparison goes through Snapshot,
 * which flattens the global pools into text and words that do not depend on item pool positions.
 * Header tests read the unscrambled stream directly. Save_DoSave, Save_LoadEncrypt and Save_DoLoad
 * share the buffer Save_pData and its length Save_nDataSize, so bytes needed later must be copied
 * out first.
 */
#include "game/save/save_game.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "game/character/actions.h"
#include "save_fixture.h"

namespace {

using namespace save_test;

/// Everything of a game that a save keeps, in a form two games can be compared by.
struct Snapshot {
    // Rows hold one line of text per character, items hold the record words of equipment and bags,
    // and words hold quest, event and party state. All three are compared by position, so the
    // order in which snapshot() adds them matters.
    std::vector<std::string> rows;
    std::vector<std::vector<uint32_t>> items;
    std::vector<uint32_t> words;
    bool operator==(const Snapshot&) const = default;
};

// GoogleTest finds this by its name and the argument's type, and uses it to print a readable
// snapshot when a comparison fails.
void PrintTo(const Snapshot& s, std::ostream* out) {
    for (const std::string& row : s.rows) *out << row << "\n";
    for (const std::vector<uint32_t>& item : s.items) {
        for (uint32_t word : item) *out << std::hex << word << " ";
        *out << "| ";
    }
    *out << "\nwords:";
    for (uint32_t word : s.words) *out << " " << std::hex << word;
}

/// The stream of a slot's file, unscrambled into the save buffer.
std::span<const uint8_t> savedStream(int slot) {
    char name[16];
    Save_FileName(slot, name);
    EXPECT_EQ(Save_LoadEncrypt(name), 1);
    // The span looks into the shared save buffer, so the next save or load changes what it shows.
    return {Save_pData.data(), static_cast<size_t>(Save_nDataSize)};
}

std::vector<uint32_t> itemWords(int item) {
    // An empty place still adds an entry, so an item that moved to another slot makes the
    // snapshots differ.
    if (item == kNone) return {0xFFFFFFFFu};
    // Option words beyond the option count are no part of the record.
    const ItemRecord& r = itemPool[item];
    std::vector<uint32_t> words{r.head, r.body};
    // Only the words the option count covers are compared. Leftovers behind them may differ
    // between two equal items.
    for (int w = 0; w < Data_OptionWords(r.optionCount()); ++w) words.push_back(r.optionWords[w]);
    return words;
}

/// Item shortcuts hold an item index in a running game and a bag position after loading; both
/// are written down as the position.
int shortcutValue(uint32_t word, bool loaded) {
    const int id = SCKeyWord::Id::get(word);
    // Actions are compared by action id, not by record number. The added 1000 keeps them apart
    // from bag positions, which are small numbers.
    if (SCKeyWord::Kind::get(word) == SCKeyKind::Action) return 1000 + actions()[id].first;
    if (loaded) return id;
    const int pos = Inven_GetCursorInfo(id);
    // Slot 4 of bag 3 becomes 3 * 32 + 4 = 100.
    return InvenPos::bag(pos) * 32 + InvenPos::slot(pos);
}

// The flag must be true only straight after a load, while item shortcuts still hold bag positions.
// With the wrong flag an item index would be compared with a position.
Snapshot snapshot(bool loaded) {
    Snapshot s;
    for (int row = 0; row < kPlayerRows; ++row) {
        const CharRecord& c = charPool[row];
        if (c.isFree()) {
            s.rows.push_back("free");
            continue;
        }
        std::string text = std::string(MediaText(Hero_strName[row])) + " class " +
                           std::to_string(c.heroClass) + " level " + std::to_string(c.level()) + " exp " +
                           std::to_string(c.experience) + " sp " + std::to_string(c.skillPoints) + " hp " +
                           std::to_string(Char_GetAttribute(row, Attr::Hp)) + " dead " +
                           std::to_string(c.has(CharState::Dead)) + " place " +
                           std::to_string(CharMan_GetPartyIndex(row)) + " stats";
        for (int k = 0; k < kStatCount; ++k) text += " " + std::to_string(c.stats[k].main());
        text += " actions";
        // The list ends at the first empty slot, so a learned action behind a gap would not
        // appear.
        for (int slot = ActSlot::kDefaultAttack; slot < ActSlot::kCount && c.actionSlots[slot] != kNone;
             ++slot)
            text += " " + std::to_string(actions()[c.actionSlots[slot]].first) + "/" +
                    std::to_string(actions()[c.actionSlots[slot]].second);
        text += " shortcuts";
        for (uint32_t word : playerData[row].shortcuts)
            text += " " + (word == SCKeyWord::kEmpty ? std::string("-")
                                                     : std::to_string(shortcutValue(word, loaded)));
        text += " info " + std::to_string(playerData[row].info);
        // The tile is compared for the main player only. For the other rows the snapshot says
        // nothing about position.
        if (row == Save_nMainPlayer)
            text += " tile " + std::to_string(c.tileX) + "," + std::to_string(c.tileY);
        s.rows.push_back(text);
        for (int slot = 0; slot < Equip::kSlots; ++slot) s.items.push_back(itemWords(c.equipment[slot]));
    }
    for (int bag = 0; bag < kBagCount; ++bag) {
        s.items.push_back(itemWords(Bag_nItem[bag]));
        // The slots listed follow the size Get_BagMaxSize reports, so a bag that comes back
        // smaller also shortens the item list.
        for (int slot = 0; slot < Get_BagMaxSize(bag); ++slot)
            s.items.push_back(itemWords(Inven_nItem[bag][slot]));
    }
    s.words.insert(s.words.end(), Quest_nData.begin(), Quest_nData.end());
    s.words.insert(s.words.end(), Evt_nState.begin(), Evt_nState.end());
    s.words.insert(s.words.end(), DlgProc_nState.begin(), DlgProc_nState.end());
    for (int place : NPCLoc_nData) s.words.push_back(static_cast<uint32_t>(place));
    s.words.insert(s.words.end(), NScroll_nInfo.begin(), NScroll_nInfo.end());
    s.words.insert(s.words.end(), Party_nRecipeBook.begin(), Party_nRecipeBook.end());
    s.words.push_back(Party_nInfo);
    s.words.push_back(Party_nLoc);
    s.words.push_back(static_cast<uint32_t>(nSelectedCharacter));
    s.words.push_back(static_cast<uint32_t>(Save_nMainPlayer));
    return s;
}

class SaveGame : public SaveTest {
protected:
    void SetUp() override {
        SaveTest::SetUp();
        ladenParty();
    }

    /// Three members (the second one fallen), three hired heroes at home, every equipment slot
    /// filled with items of five and six options, five full bags, and progress of every kind.
    void ladenParty() {
        const char* names[] = {"Aria", "Bren", "Cale", "Dov", "Esk", "Fenna"};
        // Rows 0 to 2 join the party and the rest stay at home. Row 0 becomes class 1 at level 30,
        // which the header test expects, and row 5 wraps round to class 0.
        for (int row = 0; row < kPlayerRows; ++row)
            hero(row, row < 3 ? row : kNone, (row + 1) % 6, 30 - row, names[row]);
        // This has to follow hero(), which gives everyone at least 1 health.
        charPool[1].states.set(CharState::Dead);
        Char_SetAttribute(1, Attr::Hp, 0);
        nSelectedCharacter = 0;  // row 0, in party slot 0
        nSelectedCharIndex = 0;
        Save_nMainPlayer = 0;
        for (int row = 0; row < kPlayerRows; ++row) {
            for (int slot = 0; slot < Equip::kSlots; ++slot) {
                charPool[row].equipment[slot] = ItemMan_Produce(slot % 2 ? Armour : Sword, 5, 40 + slot);
            }
            // Row 2 with a = 13 learns action 25 at level 4. Ids shift with the row, so actions
            // loaded into the wrong row are noticed.
            for (int a = 0; a < 14; ++a) learn(row, 10 + a + row, 1 + a % 5, 0);
            playerData[row].info = 0xA0000000u + static_cast<uint32_t>(row);
        }
        // The bags go in before their contents, because the loops below take the number of slots
        // from Get_BagMaxSize.
        for (int bag = 0; bag < kBagCount; ++bag)
            Bag_nItem[bag] = make(bag == kMaterialBag ? Bag16 : Bag12, 16);
        Inven_nItem[0][0] = make(Money, 123456);
        // Slot 0 of bag 0 already holds the money, so filling that bag starts at slot 1.
        for (int bag = 0; bag < kBagCount; ++bag)
            for (int slot = bag == 0 ? 1 : 0; slot < Get_BagMaxSize(bag); ++slot) {
                Inven_nItem[bag][slot] = ItemMan_Produce(Sword, 5, slot + 1);
            }
        // Shortcuts name an action record or an item index, so they can be set only after both
        // exist. The item ones stand for positions 100 (bag 3, slot 4) and 0 (the money).
        Player_PutSCKey(0, 0, SCKeyKind::Action, charPool[0].actionSlots[ActSlot::kDefaultAttack + 3]);
        Player_PutSCKey(0, 2, SCKeyKind::Item, Inven_nItem[3][4]);
        Player_PutSCKey(2, 4, SCKeyKind::Item, Inven_nItem[0][0]);
        // Quests 0, 3, 6 and so on get a word, and those between keep what QuestState_Reset left.
        // For q = 3 the state is 1 and the value 0x00030204 is merged in.
        for (int q = 0; q < kQuestCount; q += 3) {
            uint32_t word = 0;
            QuestWord::State::set(word, 1 + q % 3);
            if (q % 3 != 2) word |= 0x00030201u + static_cast<uint32_t>(q);
            Quest_nData[q] = word;
        }
        // Words with the top bit set, here and below, show whether all 32 bits survive the trip.
        Evt_nState = {1u, 0x80000000u, 7u};
        DlgProc_nState = {0xFFFFFFFFu, 2u};
        for (int k = 0; k < kNpcLocCount; ++k) NPCLoc_nData[k] = 0x01000000 + k;
        NScroll_nInfo = {5u, 6u};
        Party_nRecipeBook = {0x12345678u, 0x9ABCDEF0u};
        Party_nInfo = 0x04090000u;
        PartyLoc::Map::set(Party_nLoc, 1);
        PartyLoc::EntryX::set(Party_nLoc, 2);
        PartyLoc::EntryY::set(Party_nLoc, 3);
    }

    /// Clears the running game the way the game does before a load.
    static void clearGame() {
        CharMan_Init();
        ItemMan_Init();
        Inven_Init();
        QuestState_Reset();
        PartyState_Reset();
        nPlayerList.fill(kNone);
        // With the map empty, the action ids and levels seen after a load can come only from the
        // loader's calls to learn().
        actions().clear();
        MapGrid_Reset();
    }
};

TEST_F(SaveGame, AFullyLadenPartyRoundTrips) {
    ASSERT_EQ(Save_DoSave(1), 1);
    // The picture must be taken before clearGame(), and with the flag false, since shortcuts still
    // hold item indices.
    const Snapshot before = snapshot(false);
    const int streamBytes = Save_nDataSize;
    EXPECT_GT(streamBytes, 3600);  // more than the old buffer held, in the same layout
    EXPECT_EQ(streamBytes % 4, 0);

    clearGame();
    // The load has to rebuild characters, items, bags and progress from the file alone, as their
    // pools were just reset.
    ASSERT_EQ(Save_DoLoad(1), 1);
    EXPECT_EQ(snapshot(true), before);
    EXPECT_EQ(Map_nID, 1);
    EXPECT_EQ(pSelectedCharacter, 0);
    EXPECT_EQ(nSelectedCharacter, 0);
}

TEST_F(SaveGame, SavingAgainAfterLoadingGivesTheSameStream) {
    ASSERT_EQ(Save_DoSave(0), 1);
    ASSERT_EQ(Save_LoadEncrypt("save0.dat"), 1);
    // The first 14 bytes are left out because they include the slot number at byte 2, which is 0
    // here and 2 in the second save. The copy is needed because later calls reuse the buffer.
    const std::vector<uint8_t> first(Save_pData.begin() + 14, Save_pData.begin() + Save_nDataSize);
    clearGame();
    ASSERT_EQ(Save_DoLoad(0), 1);
    // Item shortcuts come back as bag positions; the game's start turns them into items.
    for (int row = 0; row < kPlayerRows; ++row)
        for (uint32_t& word : playerData[row].shortcuts)
            if (word != SCKeyWord::kEmpty && SCKeyWord::Kind::get(word) == SCKeyKind::Item) {
                const int pos = SCKeyWord::Id::get(word);
                // Position 100 turns back into the index of the item in bag 3, slot 4. Without
                // this step the second save would take positions for item indices.
                SCKeyWord::Id::set(word, Inven_nItem[pos / 32][pos % 32]);
            }
    ASSERT_EQ(Save_DoSave(2), 1);
    ASSERT_EQ(Save_LoadEncrypt("save2.dat"), 1);
    EXPECT_EQ(Save_pData[2], 2);
    const std::vector<uint8_t> second(Save_pData.begin() + 14, Save_pData.begin() + Save_nDataSize);
    EXPECT_EQ(second, first);
}

TEST_F(SaveGame, HeaderHoldsTheRankingAndTheFixedFields) {
    // Level 3 sits in row 2, and level 4 sits both in row 0 and in a bag. The header must name the
    // one in row 0.
    Item_SetEnchantLevel(charPool[2].equipment[1], 3);
    Item_SetEnchantLevel(charPool[0].equipment[4], 4);
    Item_SetEnchantLevel(Inven_nItem[1][2], 4);  // a tie: the first found is kept
    ASSERT_EQ(Save_DoSave(0), 1);
    const std::span<const uint8_t> s = savedStream(0);
    // The best item is stored inside the header with a varying length, so the fields behind it are
    // found by adding this length.
    const int length = s[SaveHeader::kItemLength];
    EXPECT_EQ(s[SaveHeader::kSlot], 0);
    EXPECT_EQ(Data_GetIntDirect(s, 0, 2), SaveHeader::kFixedBytes + length);
    EXPECT_EQ(s[SaveHeader::kHighestEnchant], 4);
    // The first item of enchant level 4: equipment comes before the bags.
    EXPECT_EQ(Data_GetIntDirect(s, SaveHeader::kItem, 4),
              static_cast<int>(itemPool[charPool[0].equipment[4]].head));
    const int after = SaveHeader::kItem + length;
    // The location word is read back as a signed number, so it is cast before it is compared with
    // the unsigned original.
    EXPECT_EQ(static_cast<uint32_t>(Data_GetIntDirect(s, after, 4)), Party_nLoc);
    EXPECT_EQ(Data_GetIntDirect(s, after + SaveHeader::kConstantAfterItem, 4), SaveHeader::kConstant);
    EXPECT_EQ(std::string(Save_GetNickName()), "Aria(LV30)");
    EXPECT_EQ(Save_GetHeroClass(), 1);
}

TEST_F(SaveGame, ANewGameHeaderIsEightySevenBytesAndEmptyRowsThree) {
    clearGame();
    hero(0, 0, 2, 1, "New");
    ASSERT_EQ(Save_DoSave(0), 1);
    const std::span<const uint8_t> s = savedStream(0);
    EXPECT_EQ(Data_GetIntDirect(s, 0, 2), 87);
    // With no item to show, the header stores four bytes of 0xFF. The item length is therefore 4,
    // which brings the header to 87 bytes.
    EXPECT_EQ(s[19], 4);
    EXPECT_EQ(Data_GetIntDirect(s, 20, 4), -1);
    // Row 0 begins right after the header with a two-byte size that counts itself, so adding it
    // leads to row 1. A free row is 0, 3, 0: the size 3, high byte first, and one zero byte.
    const int row1 = 87 + Data_GetIntDirect(s, 87, 2);
    EXPECT_EQ(std::vector<uint8_t>(s.begin() + row1, s.begin() + row1 + 3), (std::vector<uint8_t>{0, 3, 0}));
}

TEST_F(SaveGame, LearnedActionsKeepTheirLevelsInTheGamesOwnRecords) {
    // Without the test's stand-in records: the writer reads the game's learned-action pool.
    clearGame();
    SaveLinks_Reset();
    CharLinks_Reset();
    ActMan_Init();
    hero(0, 0, 2, 1, "New");
    // Actions the hero may have received on creation are removed, so that exactly two are counted
    // below.
    charPool[0].actionSlots.fill(kNone);
    const Pool<std::pair<int, int>, 2> learned{{{7, 4}, {12, 9}}};
    for (int k = 0; k < learned.size(); ++k) {
        const int record = ActMan_Allocate();
        ASSERT_NE(record, kNone);
        actPool[record].actionId = learned[k].first;
        actPool[record].level = learned[k].second;
        charPool[0].actionSlots[ActSlot::kDefaultAttack + k] = record;
    }
    ASSERT_EQ(Save_DoSave(0), 1);
    const std::span<const uint8_t> s = savedStream(0);
    // Size, flags, level, class, name length, "New", six stats, eight empty items, experience, points.
    const int count = 87 + 2 + 4 + 3 + 6 + 8 * 4 + 4 + 1;
    // The fields before it add up to 87 + 2 + 4 + 3 + 6 + 32 + 4 + 1 = 139, so byte 139 holds the
    // number of actions. Each action then takes two bytes, the id and the level.
    ASSERT_EQ(s[count], 2);
    EXPECT_EQ(std::vector<uint8_t>(s.begin() + count + 1, s.begin() + count + 5),
              (std::vector<uint8_t>{7, 4, 12, 9}));
}

TEST_F(SaveGame, ANoSaveMapWritesNothing) {
    ASSERT_EQ(Save_DoSave(0), 1);
    const std::vector<uint8_t> old = file(0);
    Map_nID = kNoSaveMap;
    EXPECT_EQ(Save_DoSave(0), 0);
    // No map at all, given as -1, is refused in the same way as a map that forbids saving.
    Map_nID = -1;
    EXPECT_EQ(Save_DoSave(0), 0);
    EXPECT_EQ(Save_DoSave(3), 0);
    EXPECT_EQ(file(0), old);
}

TEST_F(SaveGame, AFullDiskLeavesTheOldSlotLoadable) {
    ASSERT_EQ(Save_DoSave(0), 1);
    const std::vector<uint8_t> old = file(0);
    // On Linux each write to /dev/full fails with a full-disk error. The link takes the name of
    // the temporary file, so the save fails before save0.dat is replaced.
    std::filesystem::create_symlink("/dev/full", folder / "save0.dat.new");
    charPool[0].experience = 999;
    EXPECT_EQ(Save_DoSave(0), 0);
    EXPECT_EQ(file(0), old);
    clearGame();
    ASSERT_EQ(Save_DoLoad(0), 1);
    // Row 0 was saved with 100 * 0 + 7 experience. A value of 999 would mean the failed save had
    // reached the slot.
    EXPECT_EQ(charPool[0].experience, 7);
}

TEST_F(SaveGame, AKillDuringTheWriteLeavesALoadableSlot) {
    ASSERT_EQ(Save_DoSave(0), 1);
    for (int round = 0; round < 12; ++round) {
        // The child works on its own copy of the game's memory but on the same folder, so only its
        // file writes reach the parent.
        const pid_t child = fork();
        ASSERT_NE(child, -1);
        if (child == 0) {
            // The loop has no end, so the child can never return into the test runner and run the
            // remaining tests a second time.
            for (;;) {
                charPool[0].experience += 1;
                Save_DoSave(0);
            }
        }
        // The waits grow from 300 to 8000 microseconds, so the kill can land at different points
        // of the child's work.
        usleep(static_cast<useconds_t>(300 + 700 * round));
        kill(child, SIGKILL);
        int status = 0;
        // The child must be gone before the slot is read, or it might still be changing files.
        waitpid(child, &status, 0);
        ASSERT_EQ(Save_LoadEncrypt("save0.dat"), 1) << round;
        EXPECT_EQ(Save_CheckStream({Save_pData.data(), static_cast<size_t>(Save_nDataSize)}, 0),
                  SaveRefusal::None)
            << round;
    }
}

TEST_F(SaveGame, ARestoredBackupMustBeSoundAndForARealSlot) {
    ASSERT_EQ(Save_DoSave(1), 1);
    ASSERT_EQ(Save_LoadEncrypt("save1.dat"), 1);
    // Two bytes beyond Save_nDataSize are copied too, the same extra room that wrap() adds after
    // the length.
    std::vector<uint8_t> stream(Save_pData.begin(), Save_pData.begin() + Save_nDataSize + 2);
    const int size = Save_nDataSize;
    ASSERT_EQ(Save_DoSave(0), 1);
    const std::vector<uint8_t> kept = file(0);

    std::vector<uint8_t> wrong = stream;
    EXPECT_EQ(Save_DoBackupSave(0, wrong, size, 5), 0);  // the stream says slot 1
    EXPECT_EQ(Save_nLastRefusal, SaveRefusal::WrongSlot);
    EXPECT_EQ(Save_DoBackupSave(3, stream, size, 5), 0);
    // The stated size is larger than the stream itself, so it must be refused and not read past
    // the end.
    EXPECT_EQ(Save_DoBackupSave(1, stream, size + 8000, 5), 0);
    std::vector<uint8_t> cut = stream;
    // Half a stream names the right slot and fits its buffer, but its contents break off, so the
    // content check has to catch it.
    EXPECT_EQ(Save_DoBackupSave(1, cut, size / 2, 5), 0);
    EXPECT_EQ(file(0), kept);

    // With the slot byte changed to 0, the stream that was refused for slot 0 above is accepted.
    stream[0 + SaveHeader::kSlot] = 0;
    ASSERT_EQ(Save_DoBackupSave(0, stream, size, 77), 1);
    ASSERT_EQ(Save_LoadEncrypt("save0.dat"), 1);
    const int lastMailAt =
        SaveHeader::kItem + Save_pData[SaveHeader::kItemLength] + SaveHeader::kLastMailAfterItem;
    // The last argument, 77, is written into the header in place of the stream's own value. The
    // load below brings it back as Save_nLastmailIndex.
    EXPECT_EQ(Data_GetIntDirect({Save_pData.data(), 8192}, lastMailAt, 4), 77);
    clearGame();
    EXPECT_EQ(Save_DoLoad(0), 1);
    EXPECT_EQ(Save_nLastmailIndex, 77);
}

// The first argument is the slot to start from. The second is 1 to look for a slot with a file and
// 0 for one without, and -1 means none was found. With only slot 1 saved, a search for a free slot
// from 1 gives 2.
TEST_F(SaveGame, FindSlotLooksForPresentOrMissingFiles) {
    EXPECT_EQ(Save_FindSlot(0, 1), -1);
    EXPECT_EQ(Save_FindSlot(0, 0), 0);
    ASSERT_EQ(Save_DoSave(1), 1);
    EXPECT_EQ(Save_FindSlot(0, 1), 1);
    EXPECT_EQ(Save_FindSlot(2, 1), -1);
    EXPECT_EQ(Save_FindSlot(1, 0), 2);
}

}  // namespace
