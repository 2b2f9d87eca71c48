/*
 * Checks the two kinds of notice the world shows, a band and a balloon tied to a point or tile,
 * each in its own slot of infomsgPool. InfoMsg_Create fills a slot with text and an end time,
 * InfoMsg_ProcessAll drops what has run out, and InfoMsg_PlaceBalloon works out where the balloon
 * and its pointer go. The texts are put together from phrases, quest titles and item names that
 * SetUp writes into the global tables.
 */
#include <memory>
#include <string>

#include "game/data/ids/items.h"
#include "game/data/tables/items.h"
#include "game/data/tables/quests.h"
#include "game/item/item_pool.h"
#include "game/item/map_items.h"
#include "game/world/game_state.h"
#include "game/world/info_messages.h"
#include "host/clock.h"
#include "host/run_loop.h"
#include "runtime/clock.h"
#include "ui/ui_fixture.h"

namespace {

class InfoMessagesTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // Times are compared with the clock read a moment later: it must not move meanwhile.
        host::RunLoop::main().setClock(std::make_unique<host::VirtualClock>());
        InfoMsg_Init();
        ItemMan_Init();
        ItemMap_Init();
        nGameState = GAMESTATE_FIELD;
        StrCpy2(WV_CONST_STRING.handles[static_cast<int>(Phrase::QuestBegun)], "New quest: ");
        StrCpy2(WV_CONST_STRING.handles[static_cast<int>(Phrase::QuestComplete)], "Quest complete: ");
        StrCpy2(WV_CONST_STRING.handles[static_cast<int>(Phrase::QuestCountOfGoal)], " %d/%d");
        StrCpy2(QuestData_strTitle.handles[2], "The lost flock");
        StrCpy2(ItemData_strName.handles[0], "Wolf pelt");
    }
    void TearDown() override {
        // The notices and names are globals that outlive the test, so they are emptied before the
        // base class tears down.
        InfoMsg_Init();
        QuestData_strTitle.handles[2] = {};
        ItemData_strName.handles[0] = {};
        UiTest::TearDown();
    }
    static std::string shown(int slot) { return std::string(MediaText(infomsgPool[slot].text)); }
};

TEST_F(InfoMessagesTest, QuestNoticesNameTheQuestAndColourWhatIsDone) {
    struct Case {
        // The low byte of a picks the notice: 0 begun, 1 a count, 2 complete. For a count the byte
        // above it is the goal row, so 5 * 256 + 1 means row 5, and b of c is the progress; 2 of 3
        // stays plain and 3 of 3 gets the done colour.
        int a, b, c;
        std::string text;
        int colour;
    };
    // Quest 2 collects the item of its goal row 5 (the tables read 0 here: item 0).
    const Case cases[] = {
        {0, 0, 0, "New quest: The lost flock", 0},
        {2, 0, 0, "Quest complete: The lost flock", kInfoDoneColour},
        {5 * 256 + 1, 2, 3, "Wolf pelt 2/3", 0},
        {5 * 256 + 1, 3, 3, "Wolf pelt 3/3", kInfoDoneColour},
    };
    for (const Case& c : cases) {
        InfoMsgCnt = 20;  // a band closing when the next notice comes
        InfoMsg_Create(kInfoBand, InfoKind::kQuest, 2, c.a, c.b, c.c);
        EXPECT_EQ(shown(kInfoBand), c.text);
        EXPECT_EQ(infomsgPool[kInfoBand].colour, c.colour) << c.text;
        EXPECT_EQ(InfoMsgCnt, 0) << "the band opens again";
        EXPECT_EQ(InfoMsg_bOn, 1);
    }
}

TEST_F(InfoMessagesTest, MessagesExpireAndTheLastOneTurnsThemOff) {
    InfoMsg_Create(kInfoBand, InfoKind::kText, text("Arrived"), kNone, kNone, kNone);
    InfoMsg_ProcessAll();
    EXPECT_EQ(InfoMsg_Process(kInfoBand), 1);
    EXPECT_EQ(infomsgPool[kInfoBand].endTime, GetTick(0) + kInfoShowMs);
    // The clock stands still in this test, so the end is moved one millisecond into the past
    // instead of waiting for it.
    infomsgPool[kInfoBand].endTime = GetTick(0) - 1;
    InfoMsg_ProcessAll();
    EXPECT_FALSE(InfoMsg_InUse(kInfoBand));
    EXPECT_EQ(InfoMsg_bOn, 0);
}

TEST_F(InfoMessagesTest, TheItemBalloonListsTheFirstSixItemsButNoBomb) {
    std::vector<int> items;
    for (int i = 0; i < 8; ++i) {
        const int item = ItemMan_Allocate();
        itemPool[item].setDataId(i == 0 ? ItemId::Bomb : ItemId::HealthPotion);
        ASSERT_GE(ItemMap_DropItem(item, 3, 4), 0);
        items.push_back(item);
    }
    InfoMsg_Create(kInfoBalloon, InfoKind::kItems, MediaHandle{}, 3, 4, InfoAnchor::kTile);
    ASSERT_TRUE(InfoMsg_InUse(kInfoBalloon));
    ASSERT_EQ(Text_nOptCount, 6);
    for (int line = 0; line < 6; ++line) EXPECT_EQ(TextOpt_GetValue(line), items[line + 1]);

    // The slot is still in use from the call above, so a list with nothing in it has to free it.
    InfoMsg_Create(kInfoBalloon, InfoKind::kItems, MediaHandle{}, 9, 9, InfoAnchor::kTile);
    EXPECT_FALSE(InfoMsg_InUse(kInfoBalloon)) << "nothing lies there";
}

TEST_F(InfoMessagesTest, BalloonsStayOnTheScreenAndFlipAboveNearTheBottom) {
    InfoMsg_Create(kInfoBalloon, InfoKind::kText, text("Over here"), 100, 50, InfoAnchor::kPoint);
    EXPECT_EQ(InfoMsg_nTime, GetTick(0) + 100) << "drawn from the next frame on";
    InfoBalloon box = InfoMsg_PlaceBalloon();
    EXPECT_FALSE(box.above);
    EXPECT_EQ(box.top, 50 + 32);
    // The anchor is the top left of a 32-pixel square: the box starts below it, at 50 + 32, and is
    // centred on its middle, 100 + 16.
    EXPECT_EQ(box.left, 100 + 16 - box.width / 2);

    // Below this anchor the box would begin at 300 + 32 = 332, past the bottom of the 320-pixel
    // screen, so it goes above and ends at 300.
    InfoMsg_Create(kInfoBalloon, InfoKind::kText, text("Over here"), 470, 300, InfoAnchor::kPoint);
    box = InfoMsg_PlaceBalloon();
    EXPECT_TRUE(box.above);
    EXPECT_EQ(box.top, 300 - box.height);
    EXPECT_EQ(box.left, 480 - box.width) << "pushed inside the right edge";
    EXPECT_EQ(box.pointerX, 470 + 13) << "while the pointer stays over the anchor";

    nGameState = GAMESTATE_CREATE;
    InfoMsg_Create(kInfoBalloon, InfoKind::kText, text("Hello"), 0, 10, InfoAnchor::kPoint);
    EXPECT_EQ(InfoMsg_nTime, GetTick(0)) << "character creation shows it at once";
    EXPECT_EQ(InfoMsg_PlaceBalloon().left, 0) << "pushed inside the left edge";
}

}  // namespace
