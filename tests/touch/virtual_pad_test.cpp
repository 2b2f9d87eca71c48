/*
 * Plays touches on the virtual pad and checks which key events come out, in which order, and which
 * touches the pad refuses. The fixture swaps the key link for one that records into a shared list,
 * so no key reaches the game. A touch function returns 1 when the pad takes the touch, which can
 * happen without a key being sent, and 0 when it is left for others. The later tests cover the
 * object pool, the cool-down arithmetic and the reading of a hero's shortcut words.
 */
#include "game/touch/virtual_pad.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "game/character/actions.h"
#include "game/character/party_state.h"
#include "game/character/pools.h"
#include "game/character/shortcuts.h"
#include "game/data/ids/items.h"
#include "game/data/ids/maps.h"
#include "game/data/tables/actions.h"
#include "game/item/item_pool.h"
#include "game/online/connection.h"
#include "game/save/device_settings.h"
#include "game/shell/frame.h"
#include "game/touch/touch_links.h"
#include "game/ui/message_box.h"
#include "game/ui/widgets.h"
#include "game/world/game_state.h"
#include "game/world/mini_map.h"
#include "host/clock.h"
#include "host/run_loop.h"
#include "pack/fixture.h"
#include "platform/kernel.h"

namespace {

/// Key events the pad sent: (type, code).
std::vector<std::pair<int, int>>& sent() {
    // One list lives for the whole program, so the fixture has to empty it before a test.
    static std::vector<std::pair<int, int>> keys;
    return keys;
}
constexpr int kPress = 2, kRelease = 3;

class PadTest : public ::testing::Test {
protected:
    // Builds a pad in an offline field screen with nothing open on top of it. The states set here
    // are the ones that the tests below change one at a time to make the pad refuse a touch.
    void SetUp() override {
        host::RunLoop::main().setClock(std::make_unique<host::VirtualClock>());
        DeviceSettings_Reset();
        TouchLinks_Reset();
        VirtualPad_Reset();
        sent().clear();
        g_MinimapState = 0;
        // Installed after TouchLinks_Reset, so that the reset can't replace it. The third argument
        // isn't recorded.
        g_touchLinks.keyEntry = [](int type, int code, int) {
            sent().emplace_back(type, code);
            return 1;
        };
        nPlayerList.fill(kNone);
        // Two members in the party with the first one selected; the remaining places stay kNone
        // and have no portrait to press.
        nPlayerList[0] = 0;
        nPlayerList[1] = 1;
        nSelectedCharIndex = 0;
        nState = ShellState::Game;
        nGameState = GAMESTATE_FIELD;
        Map_nID = 1;
        Msg_bSet = 0;
        Desc_bOn = 0;
        Net_nState = NetState::Offline;
        ItemEff_nInfo[0] = kNone;
        // The control mode has to be in force before make_vpbutton lays out the buttons for it.
        VP_ChangeControlModeN(ControlMode::Pad);
        // The pad as VP_InitVirtualPad builds it, without its pictures.
        make_vpbutton();
        // Starts the portrait timer at the present virtual time, so what a test advances is the
        // time that has passed.
        g_vpPrevtime = TK_knlCurrentTime();
    }
    static void advance(int64_t ms) { host::RunLoop::main().clock().sleep(ms); }
};

TEST_F(PadTest, DirectionPartsSendTheirKeys) {
    struct Case {
        int x, y, key;
    } cases[] = {
        {50, 300, -2},  // inside the down part
        {10, 220, -1},  // the edge shared by up and left belongs to up, made first
        {100, 250, -4},
        {20, 250, -3},
    };
    for (const Case& c : cases) {
        // Emptied for each case, because the release at the end of the previous one may have added
        // an event.
        sent().clear();
        EXPECT_EQ(VP_touchesProcessTouch(c.x, c.y), 1);
        ASSERT_EQ(sent().size(), 1u) << c.x << "," << c.y;
        EXPECT_EQ(sent()[0], std::make_pair(kPress, c.key));
        VP_touchesProcessRelese(c.x, c.y);
    }
}

TEST_F(PadTest, SlidingMovesTheHeldDirection) {
    // A slide lets go of the old direction before it presses the new one. Leaving the pad releases
    // the key, and coming back does not press it again, so the last move adds no event.
    VP_touchesProcessTouch(60, 200);  // up
    VP_touchesProcessMove(100, 250);  // onto right
    VP_touchesProcessMove(300, 100);  // off the pad
    VP_touchesProcessMove(100, 250);  // back onto right
    const std::vector<std::pair<int, int>> expected{
        {kPress, -1}, {kRelease, -1}, {kPress, -4}, {kRelease, -4}};
    EXPECT_EQ(sent(), expected);
}

TEST_F(PadTest, ReleaseGoesOnlyWhereTheFingerIs) {
    VP_touchesProcessTouch(440, 280);  // fire
    sent().clear();
    // A release away from the button returns 0 and sends nothing, so the fire key goes up just
    // with the second release, over the button itself.
    EXPECT_EQ(VP_touchesProcessRelese(300, 100), 0);
    EXPECT_TRUE(sent().empty());
    EXPECT_EQ(VP_touchesProcessRelese(440, 280), 1);
    EXPECT_EQ(sent(), (std::vector<std::pair<int, int>>{{kRelease, -5}}));
}

TEST_F(PadTest, PortraitOfTheSelectedHeroSendsZeroOncePerSecond) {
    // A full second since the timer was set lets this press send '0'.
    advance(1000);
    EXPECT_EQ(VP_touchesProcessTouch(20, 20), 1);
    EXPECT_EQ(sent().back(), std::make_pair(kPress, int{'0'}));
    EXPECT_EQ(g_vpTouchAniFrame, kNone);
    // Half a second later the same portrait sends '1', the plain choice of the first hero, and
    // starts the touch animation at frame 0.
    advance(500);
    VP_touchesProcessTouch(20, 20);
    EXPECT_EQ(sent().back(), std::make_pair(kPress, int{'1'}));
    EXPECT_EQ(g_vpTouchAniFrame, 0);
    // The second member's portrait picks that hero; an empty place lets the touch through.
    EXPECT_EQ(VP_touchesProcessTouch(20, 60), 1);
    EXPECT_EQ(sent().back(), std::make_pair(kPress, int{'2'}));
    sent().clear();
    EXPECT_EQ(VP_touchesProcessTouch(20, 110), 0);
    EXPECT_TRUE(sent().empty());
}

TEST_F(PadTest, MinimapButtonShowsTheMapThenTheWorldMap) {
    // The first press opens the small map, the second switches to the world map state; neither
    // sends a key.
    EXPECT_EQ(VP_touchesProcessTouch(450, 10), 1);
    EXPECT_EQ(g_MinimapState, 1);
    EXPECT_EQ(VP_touchesProcessTouch(450, 10), 1);
    EXPECT_EQ(g_MinimapState, 2);
    EXPECT_EQ(nGameState, GAMESTATE_WORLDMAP);
    EXPECT_TRUE(sent().empty());

    // The world map press changed both values, so they are put back before the refusals are tried.
    nGameState = GAMESTATE_FIELD;
    g_MinimapState = 0;
    // With a connection, even an idle one, the button still takes the touch, but the map stays
    // shut.
    Net_nState = NetState::Idle;
    EXPECT_EQ(VP_touchesProcessTouch(450, 10), 1);
    EXPECT_EQ(g_MinimapState, 0);
    // Offline again, so that the arena is the sole reason for the refusal that follows.
    Net_nState = NetState::Offline;
    Map_nID = MapId::Arena;
    EXPECT_EQ(VP_touchesProcessTouch(450, 10), 1);
    EXPECT_EQ(g_MinimapState, 0);
}

TEST_F(PadTest, TouchModeHasNoDirectionsAndNoFire) {
    VP_ChangeControlModeN(ControlMode::Touch);
    // This point was the right direction in pad mode; without that part the touch is left for
    // others.
    EXPECT_EQ(VP_touchesProcessTouch(100, 250), 0);
    EXPECT_EQ(VP_touchesProcessTouch(440, 280), 1);  // the fourth shortcut lies there now
    EXPECT_EQ(sent().back(), std::make_pair(kPress, int{'7'}));
    int used = 0;
    // inUse adds one for an occupied pool entry, so the sum is the number of objects that touch
    // mode creates.
    for (const VPObject& object : VP_objList) used += object.inUse();
    EXPECT_EQ(used, 10);
    // A stored mode the pad does not know plays as touch mode.
    VP_ChangeControlModeN(7);
    EXPECT_EQ(CheckControlPad(), 0);
    // Here the unknown mode is stored directly instead of through VP_ChangeControlModeN, so
    // make_vpbutton has to cope with it by itself.
    Config_SetControl(5);
    make_vpbutton();
    EXPECT_EQ(CheckControlPad(), 0);
    EXPECT_EQ(VP_touchesProcessTouch(100, 250), 0);
}

TEST_F(PadTest, TouchesThatThePadDoesNotTake) {
    Msg_bSet = 1;
    EXPECT_EQ(VP_touchesProcessTouch(50, 300), 0);
    Desc_bOn = Desc_bDisplay = 1;
    EXPECT_EQ(VP_touchesProcessTouch(50, 300), 0);  // a message over the description box
    Msg_bSet = 0;
    Desc_bOn = Desc_bDisplay = 0;
    // Suspending refuses touches until VP_UIresume, which must run before the next case or it
    // would be refused for the wrong reason.
    VP_UIsuspend(1);
    EXPECT_EQ(VP_touchesProcessTouch(50, 300), 0);
    VP_UIresume();
    nGameState = GAMESTATE_NPC_TALK;
    EXPECT_EQ(VP_touchesProcessTouch(50, 300), 0);
    EXPECT_TRUE(sent().empty());
    // With an item effect set the pad takes the touch but sends nothing, even on the talk screen
    // that let it through a moment ago.
    ItemEff_nInfo[0] = 3;
    EXPECT_EQ(VP_touchesProcessTouch(50, 300), 1);
    EXPECT_TRUE(sent().empty());
}

TEST_F(PadTest, FullPoolDropsTheObject) {
    InitObjectPool();
    // Ids run from 100 while the returned pool index runs from 0, so id 104 sits at index 4.
    for (int id = 0; id < kPadObjectCount; ++id)
        ASSERT_EQ(addObejct(0, 0, 0, 0, 1, 1, 0, 100 + id, nullptr, 0), id);
    EXPECT_EQ(addObejct(0, 0, 0, 0, 1, 1, 0, 999, nullptr, 0), kNone);
    // An id already in the pool gains a rectangle instead.
    EXPECT_EQ(addObejct(0, 0, 5, 5, 1, 1, 0, 104, nullptr, 0), 4);
    EXPECT_EQ(VP_objList[4].hitCount, 2);
}

TEST(CoolDown, PieAndRemainingTime) {
    EXPECT_EQ(CoolPieStartAngle(10, 5), 180);  // 19 wedges, 180 to 360
    EXPECT_EQ(CoolPieStartAngle(10, 0), 360);
    // 360 * (7 - 3) / 7 is 205 in whole numbers, and the start angle goes down to a multiple of
    // 10.
    EXPECT_EQ(CoolPieStartAngle(7, 3), 200);  // 205 rounded down
    // A total of zero has to give the empty pie instead of a division by zero.
    EXPECT_EQ(CoolPieStartAngle(0, 0), 360);
    // Times are in milliseconds and the result in seconds. In the case below the difference is
    // 86400000 ms, which makes 86400 s.
    EXPECT_EQ(CoolRemainingSeconds(1000, 0), 1);
    // Two clock values a day apart, whose product with a cool-down would overflow 32 bits.
    EXPECT_EQ(CoolRemainingSeconds(2000000000, 1913600000), 86400);
}

}  // namespace

namespace {

// Packs a shortcut as the game stores it. The word starts at 0, and the setters write their own
// fields into it by reference.
uint32_t shortcutWord(int kind, int id, int state) {
    uint32_t word = 0;
    SCKeyWord::Kind::set(word, kind);
    SCKeyWord::Id::set(word, id);
    SCKeyWord::State::set(word, state);
    return word;
}

// The shortcut buttons show what the selected hero's words name: a learned action's icon and
// cool-down, or an item whose potion timer is shared by every potion.
TEST(PadShortcuts, ReadFromTheSelectedHerosWords) {
    constexpr int kAction = 61, kRecord = 5, kHero = 1;
    // Supplies just the two table cells that the action shortcut needs; without them the icon and
    // cool-down checks mean nothing, so the test ends here on failure.
    ASSERT_TRUE(pack::loadTables({{ActData, kAction, "nIcon", 42}, {ActData, kAction, "nCoolTime", 30}}));
    ActMan_Init();
    ItemMan_Init();
    PartyState_Reset();
    // The shortcut word names this record, 5, and the record names action 61, whose table row
    // holds the icon and the cool-down.
    actPool[kRecord] = ActRecord{.level = 1, .readyTime = 9000, .actionId = kAction};
    const int potion = ItemMan_Allocate();
    itemPool[potion] = ItemRecord{};
    itemPool[potion].setDataId(ItemId::HealthPotionSmall);
    const int sword = ItemMan_Allocate();
    itemPool[sword] = ItemRecord{};
    itemPool[sword].setDataId(1);
    // Now is 4000: the action is ready at 9000 and potions at 6000, so both are still cooling
    // down.
    g_nCurrentTime = 4000;
    Potion_nTime = 6000;
    Potion_nCoolTime = 3;
    nSelectedCharacter = kHero;
    playerData[kHero].shortcuts[0] = shortcutWord(SCKeyKind::Action, kRecord, SCKeyState::kCoolingDown);
    playerData[kHero].shortcuts[1] = shortcutWord(SCKeyKind::Item, potion, SCKeyState::kReady);
    // Item 1 isn't a potion, so the shared timer must not touch it and its ready time stays 0.
    playerData[kHero].shortcuts[2] = shortcutWord(SCKeyKind::Item, sword, SCKeyState::kReady);
    // Written for hero 0 while hero 1 is selected, to show that slots are read from the selected
    // hero.
    playerData[0].shortcuts[3] = shortcutWord(SCKeyKind::Item, sword, SCKeyState::kReady);

    const PadShortcut action = VP_GetShortcut(0);
    EXPECT_EQ(action.kind, PadShortcut::Action);
    EXPECT_EQ(action.icon, 42);
    EXPECT_EQ(action.actionId, kAction);
    EXPECT_EQ(action.readyTime, 9000);
    EXPECT_EQ(action.tableCoolSeconds, 30);
    EXPECT_FALSE(action.ready);

    const PadShortcut cooling = VP_GetShortcut(1);  // its word still says ready
    EXPECT_EQ(cooling.kind, PadShortcut::Item);
    EXPECT_EQ(cooling.item, potion);
    EXPECT_EQ(cooling.readyTime, 6000);
    // The 3 comes from the shared potion timer, whereas the action above took its 30 from the
    // table.
    EXPECT_EQ(cooling.coolSeconds, 3);
    EXPECT_FALSE(cooling.ready);

    const PadShortcut plain = VP_GetShortcut(2);
    EXPECT_EQ(plain.readyTime, 0);
    EXPECT_TRUE(plain.ready);

    EXPECT_EQ(VP_GetShortcut(3).kind, PadShortcut::Empty);  // another hero's slot
    // With no hero selected there are no words to read, so slot 0 is empty although hero 1 still
    // has an action there.
    nSelectedCharacter = kNone;
    EXPECT_EQ(VP_GetShortcut(0).kind, PadShortcut::Empty);
}

}  // namespace
