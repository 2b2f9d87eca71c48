/*
 * Drives the game-over screen without running its frames: a test writes a page into nGameSubState
 * and a frame into g_nCurrentFrame, then calls GameOver_Process once, or hands a key to
 * GameOver_PressKey. fallenParty comes first in the tests, since it loads the tables and leaves a
 * party of one dead in the game-over state. What the page did is then read from the character
 * pool, the bags and the state globals, which the tests share.
 */
#include "game/world/game_over.h"
#include "game/character/experience.h"
#include "game/data/ids/items.h"
#include "game/data/ids/maps.h"
#include "game/shell/game_keys.h"
#include "game/ui/drawing_kit.h"
#include "game/world/map_load.h"
#include "game_state_fixture.h"

namespace {

class GameOverTest : public GameStateTest {
protected:
    static constexpr int kReturnX = 9;
    static constexpr int kReturnY = 9;

    /// A fallen party of one at level `level`, with money, on map 1 whose entry is the return point.
    int fallenParty(int level, int money) {
        // Starts from fresh pools and bags, so a second call in one test, as for levels 10 and 11,
        // inherits nothing from the first.
        load();
        const int hero = member(0, 3, 3, level);
        EXPECT_EQ(SetSelectedCharacter(0), 1);
        Save_nMainPlayer = hero;
        // Money is itself an item in bag 0, so the bag and the money item go in before
        // Inven_AddMoney raises the amount.
        Bag_nItem[0] = ItemMan_Produce(ItemId::Satchel12, 0, 1);
        Inven_SetItem(0, InvenPos::kMoney, ItemMan_Produce(ItemId::Money, 0, 1));
        Inven_AddMoney(money);
        charPool[hero].experience = 1000;
        // The return point is on the current map, so a return needs no map load; the fixture has a
        // bare grid and no map file behind it.
        PartyLoc::Map::set(Party_nLoc, Map_nID);
        PartyLoc::EntryX::set(Party_nLoc, kReturnX);
        PartyLoc::EntryY::set(Party_nLoc, kReturnY);
        // The hero falls last, because SetSelectedCharacter refuses a fallen member.
        fell(hero);
        nGameState = GAMESTATE_GAMEOVER;
        return hero;
    }

    static void runPage(int page, int frame) {
        nGameSubState = page;
        g_nCurrentFrame = frame;
        GameOver_Process();
    }
};

TEST_F(GameOverTest, TheFallenPageGivesWayToTheChoiceAfterSixFrames) {
    fallenParty(1, 0);
    UI_nCursor = 1;
    runPage(GameOverPage::Fallen, 5);
    EXPECT_EQ(nGameSubState, GameOverPage::Fallen);
    runPage(GameOverPage::Fallen, 6);
    EXPECT_EQ(nGameSubState, GameOverPage::Choice);
    EXPECT_EQ(UI_nCursor, 0);
    EXPECT_EQ(g_nCurrentFrame, 0);
}

TEST_F(GameOverTest, AReturnRevivesAtHalfAndChargesOnlyAboveLevelTen) {
    struct Case {
        int level;
        int moneyAfter;
        bool chargesExperience;
    } cases[] = {{10, 1000, false}, {11, 950, true}};
    for (const Case& c : cases) {
        const int hero = fallenParty(c.level, 1000);
        // Both charges are a twentieth: 1000 - 1000 / 20 leaves 950 money at level 11, and the
        // experience loss is taken from what Char_GetNextExperience gives for the level. At level
        // 10 neither is due.
        const int loss = Char_GetNextExperience(c.level) / 20;
        runPage(GameOverPage::Return, 19);
        ASSERT_FALSE(charPool[hero].has(CharState::Dead)) << "level " << c.level;
        EXPECT_EQ(Char_GetAttribute(hero, Attr::Hp), Char_GetAttribute(hero, Attr::MaxHp) / 2);
        EXPECT_EQ(Char_GetAttribute(hero, Attr::Mp), Char_GetAttribute(hero, Attr::MaxMp) / 2);
        EXPECT_EQ(Inven_GetMoney(), c.moneyAfter) << "level " << c.level;
        EXPECT_EQ(charPool[hero].experience, c.chargesExperience ? 1000 - loss : 1000);
        // A nearby tile will do: from (9, 9), the tile (10, 10) is 2 steps away and passes, while
        // (11, 10) is 3 away and does not.
        EXPECT_LE(std::abs(charPool[hero].tileX - kReturnX) + std::abs(charPool[hero].tileY - kReturnY), 2);
        EXPECT_EQ(pSelectedCharacter, hero);
        EXPECT_EQ(nGameState, GAMESTATE_GAMEOVER) << "the screen clears again before play goes on";
        runPage(GameOverPage::Return, 31);
        EXPECT_EQ(nGameState, GAMESTATE_FIELD);
    }
}

TEST_F(GameOverTest, AReturnOnTheSameMapResetsTheLivingMonstersInsteadOfReloading) {
    fallenParty(1, 0);
    const int wounded = monster(12, 12);
    charPool[wounded].states.set(CharState::Stunned);
    Char_SetAttribute(wounded, Attr::Hp, 1);
    const int mapBefore = Map_nID;
    runPage(GameOverPage::Return, 19);
    EXPECT_EQ(Map_nID, mapBefore);
    EXPECT_EQ(Char_GetAttribute(wounded, Attr::Hp), Char_GetAttribute(wounded, Attr::MaxHp));
    EXPECT_FALSE(charPool[wounded].has(CharState::Stunned));
}

TEST_F(GameOverTest, ARevivalOnTheSpotRestoresEverythingAndUsesOneCharm) {
    const int hero = fallenParty(1, 0);
    // Two charms, so that one left over tells a single use from losing them all.
    Inven_SaveItem(ItemMan_Produce(ItemId::RevivalCharm, 0, 1));
    Inven_SaveItem(ItemMan_Produce(ItemId::RevivalCharm, 0, 1));
    const int charms = Inven_GetItemCount(ItemId::RevivalCharm);
    ASSERT_EQ(charms, 2);
    runPage(GameOverPage::ReviveHere, 2);
    ASSERT_FALSE(charPool[hero].has(CharState::Dead));
    EXPECT_EQ(Char_GetAttribute(hero, Attr::Hp), Char_GetAttribute(hero, Attr::MaxHp));
    EXPECT_EQ(Char_GetAttribute(hero, Attr::Mp), Char_GetAttribute(hero, Attr::MaxMp));
    EXPECT_EQ(Inven_GetItemCount(ItemId::RevivalCharm), charms - 1);
    EXPECT_LE(std::abs(charPool[hero].tileX - 3) + std::abs(charPool[hero].tileY - 3), 2);
    runPage(GameOverPage::ReviveHere, 14);
    EXPECT_EQ(nGameState, GAMESTATE_FIELD);
}

TEST_F(GameOverTest, ChoosingTheSpotRevivalWithoutACharmPutsTheCursorBackOnReturn) {
    fallenParty(1, 0);
    nGameSubState = GameOverPage::Choice;
    UI_nCursor = GameOverChoice::ReviveHere;
    // Moving on to the choice page sets the counter to 0, so a 4 that survives shows that the page
    // was not entered again.
    g_nCurrentFrame = 4;
    GameOver_PressKey(KeySet_nData[kKeyRoleOk]);
    EXPECT_EQ(nGameSubState, GameOverPage::Choice);
    EXPECT_EQ(UI_nCursor, GameOverChoice::Return);
    EXPECT_EQ(g_nCurrentFrame, 4) << "the frame counter runs on";
}

TEST_F(GameOverTest, TheCharmOfferTogglesAndBacksOut) {
    fallenParty(1, 0);
    nGameSubState = GameOverPage::BuyCharm;
    UI_nCursor = 0;
    GameOver_PressKey(KeySet_nData[kKeyRoleDown]);
    EXPECT_EQ(UI_nCursor, 1);
    GameOver_PressKey(KeySet_nData[kKeyRoleOk]);
    EXPECT_EQ(nGameSubState, GameOverPage::Choice);
    EXPECT_EQ(UI_nCursor, 0);
}

// Five arena wins earn a luck box; with no room in the bags the page is skipped and the box made
// for it does not stay behind in the item pool.
TEST_F(GameOverTest, AnArenaRewardWithoutRoomLeavesTheMatchAndKeepsNoRecord) {
    fallenParty(1, 0);
    // Slot 0 holds the money, so charms in slots 1 to 11 fill the bag.
    for (int slot = 1; slot < 12; ++slot) Inven_SetItem(0, slot, ItemMan_Produce(ItemId::RevivalCharm, 0, 1));
    Map_nPrevID = Map_nID;
    Map_nID = MapId::Arena;
    Net_nWinCount = 5;
    nGameSubState = GameOverPage::MatchSummary;
    const int used = ItemMan_CountUsed();
    GameOver_PressKey(KeySet_nData[kKeyRoleOk]);
    EXPECT_EQ(ItemMan_CountUsed(), used);
    EXPECT_EQ(Inven_GetItemCount(ItemId::LuckBox1), 0);
    EXPECT_EQ(nGameState, GAMESTATE_FIELD);
    // load() does not assign the win count itself, so five wins could otherwise be carried into
    // later tests.
    Net_nWinCount = 0;
}

}  // namespace
