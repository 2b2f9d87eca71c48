/*
 * Writes real save files into the test's own folder and checks how the slot list reads, shows and
 * confirms them. saveGame builds a one-hero game in the global pools and saves it;
 * SaveSlot_MakeArray then turns the files into rows spread over Array_nList, Net_nDataInfo,
 * Hero_strName and Array_strList. confirmRow and SaveSlot_PressKey act on those rows, with
 * SaveSlot_nFrom deciding what a confirmation means. The list reuses the pools and names of the
 * running game, so a row can only be judged after a rebuild.
 */
#include "game/shell/save_slots.h"

#include <gmock/gmock.h>

#include <fstream>

#include "game/character/character_pool.h"
#include "game/character/pools.h"
#include "game/data/ids/phrases.h"
#include "game/data/ids/symbols.h"
#include "game/data/ids/texts.h"
#include "game/data/tables/texts.h"
#include "game/item/item_pool.h"
#include "game/online/connection.h"
#include "game/save/save_game.h"
#include "game/save/serialiser.h"
#include "game/shell/game_keys.h"
#include "game/ui/list_widget.h"
#include "game/ui/message_box.h"
#include "game/world/game_state.h"
#include "runtime/key_layout.h"
#include "runtime/strings.h"
#include "shell/shell_fixture.h"

namespace {

constexpr int kSavableMap = 240;

class SaveSlotsTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        SaveSlots_Reset();
        ListWidget_Reset();
        MessageBox_Reset();
        // confirmRow looks up its OK key in KeySet_nData, so a layout has to be in place first.
        KeySet_Create(0);
        nState = ShellState::MainMenu;
        nGameSubState = MainMenuPage::SlotList;
        // The texts that the string files supply in the game; handles of an earlier arena are stale.
        clearTexts();
        Hero_strName.fill(MediaHandle{});
        Data_Reset();
        setText(Symbol_strText.handles, Sym::CountFormat, "%d");
        setText(Symbol_strText.handles, Sym::EmptySlotName, "Empty");
        setText(Symbol_strText.handles, Sym::SlotNumberSeparator, " #");
        setText(WV_CONST_STRING.handles, Phrase::LevelSuffix, " Lv.%d");
        setText(WV_CONST_STRING.handles, Phrase::DateMonth, "/%02d");
        setText(WV_CONST_STRING.handles, Phrase::DateDay, "/%02d");
        setText(WV_CONST_STRING.handles, Phrase::EmptySlotDate, "-");
    }
    void TearDown() override {
        clearTexts();
        ShellTest::TearDown();
    }
    static void clearTexts() {
        for (MediaHandle& h : Symbol_strText.handles) h = {};
        for (MediaHandle& h : WV_CONST_STRING.handles) h = {};
    }
    template <typename Row>
    static void setText(std::span<MediaHandle> texts, Row row, const char* value) {
        StrCpy2(texts[static_cast<size_t>(row)], value);
    }

    /// Saves a one-hero game into the slot, the way the running game would.
    void saveGame(int slot, const char* name, int heroClass, int level) {
        // The pools are emptied first so that the new hero lands in row 0, as asserted below.
        CharMan_Init();
        ItemMan_Init();
        ActMan_Init();
        Pool<int, kStatCount> stats{};
        stats.fill(5);
        const int row = CharMan_CreatePlayer(heroClass, stats, level, false, 0, kNone);
        ASSERT_EQ(row, 0);
        StrCpy2(Hero_strName[row], name);
        // A party of one: the main player and the selected character both refer to the only row in
        // use.
        nPlayerList = {row, kNone, kNone};
        Save_nMainPlayer = row;
        pSelectedCharacter = row;
        Map_nID = kSavableMap;
        ASSERT_EQ(Save_DoSave(slot), 1) << SaveRefusal_Name(Save_nLastRefusal);
    }

    void confirmRow(int row) {
        Array_nIndex = row;
        SaveSlot_PressKey(KeySet_nData[kKeyRoleOk]);
    }

    static std::string text(MediaHandle h) { return std::string(MediaText(h)); }
};

TEST_F(SaveSlotsTest, WithoutFilesEveryRowIsEmptyAndNumbered) {
    SaveSlot_MakeArray(0);
    EXPECT_EQ(Array_nCount, 3);
    for (int slot = 0; slot < 3; ++slot) {
        EXPECT_EQ(Array_nList[slot], kNone);
        // Net_nDataInfo is one flat array with SlotInfo::Words entries a slot, so the fields of
        // slot 1 start at index Words.
        EXPECT_EQ(Net_nDataInfo[slot * SlotInfo::Words + SlotInfo::HeroClass], 0);
        EXPECT_EQ(Net_nDataInfo[slot * SlotInfo::Words + SlotInfo::BestItem], kNone);
        // Slots count from 0 but are shown from 1: slot 0 reads "Empty #1".
        EXPECT_EQ(text(Hero_strName[slot]), "Empty #" + std::to_string(slot + 1));
        EXPECT_EQ(text(Array_strList[slot]), "-");
    }
    SaveSlot_nFrom = SlotPurpose::Load;
    confirmRow(1);
    EXPECT_EQ(Msg_bSet, 1);
    EXPECT_EQ(Msg_nTextID, static_cast<int>(Text::EmptySlotToLoad));
}

TEST_F(SaveSlotsTest, RowsShowTheSavedHeroAndLevelOnlyOutsideTheScoreScreen) {
    saveGame(1, "Arlen", 3, 7);
    SaveSlot_MakeArray(0);
    EXPECT_EQ(Array_nList[0], kNone);
    EXPECT_EQ(Array_nList[1], 7);
    EXPECT_EQ(Net_nDataInfo[1 * SlotInfo::Words + SlotInfo::HeroClass], 3);
    // The name and the " Lv.%d" format joined, with the saved level 7 filled in.
    EXPECT_EQ(text(Hero_strName[1]), "Arlen Lv.7");
    // The date depends on the day of the run, so only its shape is checked: a year, then two
    // digits each for month and day.
    EXPECT_THAT(text(Array_strList[1]), testing::MatchesRegex("[0-9]+/[0-9][0-9]/[0-9][0-9]"))
        << text(Array_strList[1]);

    nState = ShellState::Score;
    // The file is the same; the list has to be rebuilt because the level is added to the name
    // while the rows are made.
    SaveSlot_MakeArray(0);
    EXPECT_EQ(text(Hero_strName[1]), "Arlen");
}

TEST_F(SaveSlotsTest, AClassWithoutPictureShowsAsTheFirst) {
    saveGame(2, "Odd", 3, 5);
    // Changed in the pool after a normal creation and then saved again. The list falls back to
    // class 0 for 9 but still reads the level, so the row does not count as empty.
    charPool[0].heroClass = 9;
    ASSERT_EQ(Save_DoSave(2), 1);
    SaveSlot_MakeArray(0);
    EXPECT_EQ(Array_nList[2], 5);
    EXPECT_EQ(Net_nDataInfo[2 * SlotInfo::Words + SlotInfo::HeroClass], 0);
}

TEST_F(SaveSlotsTest, DamagedAndForeignFilesAreListedAsEmpty) {
    saveGame(0, "Arlen", 1, 4);
    // Copied before the damage below, so slot 2 fails on its slot byte alone.
    std::filesystem::copy_file(folder / "save0.dat", folder / "save2.dat");  // slot byte says 0
    {
        // Opening for both reading and writing keeps the old content, so a single byte changes and
        // the size stays the same. The block closes the file before the list reads it.
        std::fstream file(folder / "save0.dat", std::ios::in | std::ios::out | std::ios::binary);
        file.seekp(30);
        file.put('\x5a');
    }
    // A good file between the two bad ones shows that one bad slot does not spoil its neighbours.
    saveGame(1, "Bera", 2, 9);
    SaveSlot_MakeArray(0);
    EXPECT_EQ(Array_nList[0], kNone);
    EXPECT_EQ(Array_nList[1], 9);
    EXPECT_EQ(Array_nList[2], kNone);
}

TEST_F(SaveSlotsTest, RebuildingFreesWhatTheLastBuildTook) {
    saveGame(0, "Arlen", 0, 3);
    SaveSlot_MakeArray(0);
    // Counted after the first build, which leaves one character for each hero class in the pool.
    // Two more builds must give the same numbers, or the pool would fill up as the list is opened
    // again and again.
    const int characters = CharMan_GetPlayerCount();
    const int items = ItemMan_CountUsed();
    SaveSlot_MakeArray(0);
    SaveSlot_MakeArray(0);
    EXPECT_EQ(CharMan_GetPlayerCount(), characters);
    EXPECT_EQ(ItemMan_CountUsed(), items);
    EXPECT_EQ(characters, kHeroClasses);
}

TEST_F(SaveSlotsTest, ConfirmDependsOnPurposeAndRow) {
    saveGame(0, "Arlen", 0, 3);
    SaveSlot_MakeArray(0);

    SaveSlot_nFrom = SlotPurpose::NewGame;
    confirmRow(0);
    EXPECT_EQ(Msg_nTextID, static_cast<int>(Text::NewGameOverSlot));
    EXPECT_EQ(Msg_nCursor, 1) << "the safe answer is preselected";
    // Clears the box so that the next check sees a new message and not this one.
    MessageBox_Reset();

    SaveSlot_nFrom = SlotPurpose::Online;
    // Row 2 has no file, so the upload is turned down before any connection is offered.
    confirmRow(2);
    EXPECT_EQ(Msg_nTextID, static_cast<int>(Text::EmptySlotToUpload));
    MessageBox_Reset();
    confirmRow(0);
    // The upload does not start here: the task and the slot are stored, and the player is first
    // asked whether to connect.
    EXPECT_EQ(Net_nNextTask, kNetTaskUploadSlot);
    EXPECT_EQ(Msg_nTextID, static_cast<int>(Text::ConnectQuestion));
    EXPECT_EQ(SaveSlot_nIndex, 0);
}

TEST_F(SaveSlotsTest, BackReturnsToThePageTheListCameFrom) {
    for (const auto& [purpose, page] : {std::pair{SlotPurpose::Load, MainMenuPage::Start},
                                        {SlotPurpose::NewGame, MainMenuPage::Start},
                                        {SlotPurpose::Online, MainMenuPage::First}}) {
        SaveSlot_nFrom = purpose;
        // Set again on each pass, because Back has just left the list page.
        nGameSubState = MainMenuPage::SlotList;
        SaveSlot_PressKey(GameKey::Back);
        EXPECT_EQ(nGameSubState, page) << "purpose " << purpose;
    }
}

TEST_F(SaveSlotsTest, ReadHandsOutTheStreamOnlyForItsOwnSlot) {
    saveGame(0, "Arlen", 0, 3);
    // The copy still carries slot byte 0, so reading it as slot 1 has to fail although the content
    // is intact.
    std::filesystem::copy_file(folder / "save0.dat", folder / "save1.dat");
    std::span<const uint8_t> data;
    int size = -1, lastMail = -1;
    EXPECT_EQ(SaveSlot_Read(1, data, size, lastMail), 0);
    // A failed read leaves the outputs alone, so size keeps its initial -1.
    EXPECT_EQ(size, -1);
    EXPECT_EQ(SaveSlot_Read(2, data, size, lastMail), 0);
    ASSERT_EQ(SaveSlot_Read(0, data, size, lastMail), 1);
    // The stream handed out is two bytes shorter than the file.
    EXPECT_EQ(size + 2, static_cast<int>(std::filesystem::file_size(folder / "save0.dat")));
    EXPECT_EQ(data.size(), static_cast<size_t>(size));
    EXPECT_EQ(data[2], 0) << "the header's slot byte";
}

}  // namespace
