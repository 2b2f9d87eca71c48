/*
 * Checks the overlay's pop-ups: the arithmetic that turns touches into slider values and store
 * rows, and the effect of touches on shortcuts, party settings and control mode. OpenPopup selects
 * the pop-up and KeyPopup feeds it press, move and release points. Some buttons act on the press,
 * while others only start the shared touch effect, which must then be drawn until its fade ends.
 * The results are read back from global player, inventory and message state.
 */
#include "game/overlay/popups.h"

#include <gtest/gtest.h>

#include "game/character/actions.h"
#include "game/character/party_state.h"
#include "game/character/pools.h"
#include "game/character/shortcuts.h"
#include "game/data/ids/items.h"
#include "game/data/ids/texts.h"
#include "game/overlay/button_effects.h"
#include "game/overlay/overlay.h"
#include "game/shell/save_slots.h"
#include "game/touch/scroll_object.h"
#include "game/touch/virtual_pad.h"
#include "game/ui/popup_menu.h"
#include "game/ui/widgets.h"
#include "overlay/overlay_fixture.h"
#include "ui/item_window_fixture.h"

using namespace item_window;

namespace {

class PopupsTest : public ItemWindowTest {
protected:
    // The party is emptied and then holds only the hero in place 0, so changes made through a
    // pop-up can be read from the hero's own record.
    void SetUp() override {
        ItemWindowTest::SetUp();
        resetOverlayState();
        VirtualPad_Reset();
        nPlayerList.fill(kNone);
        nPlayerList[0] = kHero;
        Map_nID = 1;
    }
};

TEST_F(PopupsTest, SlidersMoveAHundredPerHundredAndTwentyEightPixels) {
    struct Case {
        int start, dx, value;
    };
    // The shift is dx * 100 / 128 without its fraction, and the result is held to 0 to 100. From
    // 40, 1 px is 0.78 and adds nothing, 2 px is 1.56 and adds 1. From 50, -26 px is -20.3, cut
    // towards zero to -20, giving 30 and not 29. From 30, -64 px would reach -20 and stops at 0.
    for (const Case c : {Case{0, 128, 100}, Case{40, 1, 40}, Case{40, 2, 41}, Case{80, 128, 100},
                         Case{30, -64, 0}, Case{50, -26, 30}})
        EXPECT_EQ(SliderValue(c.start, c.dx), c.value) << c.start << " " << c.dx;
}

TEST_F(PopupsTest, StoreRowsAreThirtySixPixelsOfEveryThirtyEight) {
    struct Case {
        int x, y, row;
    };
    // The right and lower edges are exclusive: x 395 hits and 396 misses, y 111 hits and 112 falls
    // in the gap. For y 339, 339 - 76 = 263 is six pitches of 38 and 35 over, the last pixel of
    // row 6.
    for (const Case c : {Case{100, 76, 0}, Case{100, 111, 0}, Case{100, 112, kNone}, Case{100, 114, 1},
                         Case{73, 90, kNone}, Case{396, 90, kNone}, Case{395, 339, 6}})
        EXPECT_EQ(selectKeyButtonBox(c.x, c.y, 74, 396, 76, 112, kStoreRowPitch, 7), c.row) << c.y;
}

TEST_F(PopupsTest, ShortModeLiftsSwapsAndDropsShortcuts) {
    VP_ChangeControlModeN(0);
    ActMan_Init();
    charPool[kHero].kind = CharKind::Player;
    const int slash = 7, guard = 9;
    Char_AddAction(kHero, slash, 1, 0);
    Char_AddAction(kHero, guard, 1, 0);
    // A shortcut stores the action's place as found by Char_SearchAction, so both actions have to
    // be added first.
    Player_PutSCKey(kHero, 0, SCKeyKind::Action, Char_SearchAction(kHero, slash));
    Player_PutSCKey(kHero, 1, SCKeyKind::Action, Char_SearchAction(kHero, guard));
    Array_nList.fill(kNone);
    OpenPopup(PopupKind::ShortMode);
    // Nothing learned in the shortcut columns of the list: the cursor rests on entry 0.
    EXPECT_EQ(Array_nIndex, 0);

    // The pad table holds a slot's corner; 20 px in from it on both axes is well inside the slot.
    const auto slotCentre = [](int slot) {
        const PadPoint p = g_DirectPadData[slot];
        return std::pair{p.x + 20, p.y + 20};
    };
    // The empty word is tested before the id is taken from it, since an empty slot has no action
    // to look up.
    const auto actionOn = [](int slot) {
        const uint32_t word = playerData[kHero].shortcuts[slot];
        return word == SCKeyWord::kEmpty ? kNone : Action_GetId(SCKeyWord::Id::get(word));
    };
    // Slot 0 dropped on slot 1: the two change places.
    auto [x0, y0] = slotCentre(0);
    auto [x1, y1] = slotCentre(1);
    KeyPopup(PopupTouch::Press, x0, y0);
    KeyPopup(PopupTouch::Move, x1, y1);
    KeyPopup(PopupTouch::Release, x1, y1);
    EXPECT_EQ(actionOn(0), guard);
    EXPECT_EQ(actionOn(1), slash);

    // Lifted and let go outside every slot: the shortcut is gone.
    KeyPopup(PopupTouch::Press, x1, y1);
    // No move comes between press and release here, so the release point alone decides that the
    // shortcut is dropped.
    KeyPopup(PopupTouch::Release, 240, 20);
    EXPECT_EQ(actionOn(1), kNone);
    EXPECT_EQ(actionOn(0), guard);
    EXPECT_EQ(skillDragMode, SkillDrag::None);
}

TEST_F(PopupsTest, PartyModeSetsFollowerModeAndAssist) {
    OpenPopup(PopupKind::PartyMode);
    // Both settings change on the press; no release is sent.
    KeyPopup(PopupTouch::Press, 290, 160);
    KeyPopup(PopupTouch::Press, 260, 240);
    EXPECT_EQ(PlayerInfo::FollowerMode::get(playerData[kHero].info), 2);
    EXPECT_TRUE(PlayerInfo::AssistSwitch::get(playerData[kHero].info));
    KeyPopup(PopupTouch::Press, 230, 280);
    EXPECT_EQ(g_TouchEffect.type, EffectType::Close);
    // The close button only starts an effect, so the pop-up is still open until the fade has been
    // drawn, which takes two frames.
    DrawTouchEffect();
    DrawTouchEffect();
    EXPECT_EQ(GetOpenPopup(), 0);
}

TEST_F(PopupsTest, ChoosingTheActiveControlModeStartsNoEffect) {
    VP_ChangeControlModeN(0);
    OpenPopup(PopupKind::Settings);
    ASSERT_EQ(g_nVPadY, 0);
    // The touch-mode button, pressed and released where it lies (row 2, 7 px above its table).
    KeyPopup(PopupTouch::Press, 220, 180);
    KeyPopup(PopupTouch::Release, 220, 180);
    EXPECT_EQ(GetTouchEffectEnable(), 0);
    // The other mode's button, given the same press and release, does start an effect, so the
    // silence above comes from that mode being active.
    KeyPopup(PopupTouch::Press, 320, 180);
    KeyPopup(PopupTouch::Release, 320, 180);
    EXPECT_EQ(g_TouchEffect.type, EffectType::SettingsBox);
    EXPECT_EQ(g_TouchEffect.id, SettingsButton::PadMode);
}

TEST_F(PopupsTest, AGrantWhoseSaveFailsKeepsTheItemsAndSaysSo) {
    Bag_nItem[0] = make(Satchel, 1, 12);
    // With no slot selected the save cannot succeed, which forces the failure path.
    SaveSlot_nIndex = kNone;
    GiveInAppStoreItem(1);
    int bags = 0;
    for (int slot = 0; slot < 12; ++slot)
        if (Inven_nItem[0][slot] != kNone && Item_GetItemData(Inven_nItem[0][slot]) == ItemId::Satchel12)
            ++bags;
    // Product 1 is three satchels. All three stay in the bag after the failed save, and the
    // message tells the player about it.
    EXPECT_EQ(bags, 3);
    EXPECT_EQ(Msg_nTextID, static_cast<int>(Text::SaveOrConnectFailed));

    Msg_InitBox();
    GiveInAppStoreItem(kProducts);
    EXPECT_EQ(Msg_bSet, 0);
}

}  // namespace
