#include <gtest/gtest.h>

#include "game/overlay/overlay.h"
#include "save/save_fixture.h"

using namespace save_test;

namespace {

class FocusSave : public SaveTest {};

// A portrait may select a fallen hero, whose tile is gone; the save must record the hero the menu
// was opened with, and leave the portrait's choice in place afterwards.
TEST_F(FocusSave, WhileTheMenuIsOpenTheOpeningHeroIsSaved) {
    hero(0, 0, 0, 5, "Ada");
    hero(3, 1, 1, 5, "Bryn");
    charPool[0].tileX = charPool[0].tileY = kNone;
    g_FocusChar = 3;
    g_uiView.open = 1;
    nSelectedCharacter = pSelectedCharacter = 0;
    SaveSlot_nIndex = 0;

    ASSERT_TRUE(SaveWithFocusHero());
    EXPECT_EQ(PartyLoc::CurrentX::get(Party_nLoc), 13u);
    EXPECT_EQ(PartyLoc::CurrentY::get(Party_nLoc), 12u);
    EXPECT_EQ(nSelectedCharacter, 0);
    EXPECT_EQ(pSelectedCharacter, 0);

    // The hero the menu opened with has left: the current choice saves as it is.
    nPlayerList[1] = kNone;
    nSelectedCharacter = pSelectedCharacter = 0;
    charPool[0].tileX = 4;
    charPool[0].tileY = 7;
    ASSERT_TRUE(SaveWithFocusHero());
    EXPECT_EQ(PartyLoc::CurrentX::get(Party_nLoc), 4u);
    g_uiView = {};
}

}  // namespace
