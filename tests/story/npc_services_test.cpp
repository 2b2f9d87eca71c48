/*
 * Drives the services an NPC offers, one frame or key press at a time: the inn, a locked chest,
 * hero seals, the portal and sending a waiting hero away. A test puts the game into
 * GAMESTATE_NPC_FUNC with the service in NPC_nFuncType, either through openService or by writing
 * the globals, and advances it with NPC_ProcessFunc or NPC_PressKeyFunc. A finished service leaves
 * that state for the field, so nGameState is the main thing watched. The selected NPC, the bags
 * and the frame counters are shared globals and have to be set before the service runs.
 */
#include "game/story/npc_services.h"

#include "game/character/actions.h"
#include "game/character/attributes.h"
#include "game/character/movement.h"
#include "game/character/shortcuts.h"
#include "game/data/ids/items.h"
#include "game/data/ids/npcs.h"
#include "game/data/tables/actions.h"
#include "game/data/tables/items.h"
#include "game/data/tables/npcs.h"
#include "game/data/tables/texts.h"
#include "game/online/connection.h"
#include "game/shell/frame.h"
#include "game/shell/game_keys.h"
#include "game/story/npc_talk.h"
#include "game/ui/widgets.h"
#include "game/world/camera.h"
#include "runtime/key_layout.h"
#include "story_fixture.h"

namespace story_test {
namespace {

constexpr int kFallenRow = 1;

class NpcServices : public StoryTest {
protected:
    void SetUp() override {
        load({{ItemData, ItemId::ChestKey, "nClass", 12}});
        setHealth(kHeroRow, 3, 40, 1, 20);
        // The second hero has 0 HP and the Dead state as well, and entry 1 of the player list
        // makes it a party member. The inn therefore has someone to pass over while it heals the
        // main hero from 3 to 40 HP.
        charPool[kFallenRow].kind = CharKind::Player;
        charPool[kFallenRow].levelWord.setMain(kHeroLevel);
        charPool[kFallenRow].states.set(CharState::Dead);
        setHealth(kFallenRow, 0, 30, 0, 10);
        nPlayerList[1] = kFallenRow;
    }

    /// Fixes a character's HP and MP and their maxima, as recomputing them would give.
    static void setHealth(int row, int hp, int maxHp, int mp, int maxMp) {
        CharRecord& c = charPool[row];
        const std::pair<Attr, int> values[] = {
            {Attr::Hp, hp}, {Attr::MaxHp, maxHp}, {Attr::Mp, mp}, {Attr::MaxMp, maxMp}};
        for (const auto& [attr, value] : values) {
            c.attributes[static_cast<int>(attr)] = value;
            // Clearing the flag marks the value as up to date, so that it is not worked out again
            // from the hero's stats and the fixed number lost.
            c.recalculate[static_cast<int>(attr)] = 0;
        }
    }
    static int hp(int row) { return charPool[row].attributes[static_cast<int>(Attr::Hp)]; }

    // Follows the steps of a player who picks a service in the talk. The talk state is written
    // directly, so its entry code does not run, and the choice goes into State_nParam before
    // ChangeGameState enters the service. A service that cannot be paid for leaves the game in the
    // talk.
    static void openService(int npc, int type) {
        g_nSelectedNPC = NPCMan_Create(NpcObject::Npc, npc, 1, kNone, kNone);
        nGameState = GAMESTATE_NPC_TALK;
        State_nParam = NPCDlg_Set(TalkOption::Service, 0, type);
        ChangeGameState(GAMESTATE_NPC_FUNC);
    }
    static void runFrames(int n) {
        for (int i = 0; i < n; ++i) NPC_ProcessFunc();
    }
};

TEST_F(NpcServices, TheInnTakesExactlyItsPriceAndHealsOnlyTheLiving) {
    const int price = Party_GetPrice(0);
    // A price of 0 would make the money below -1, so the test stops here instead.
    ASSERT_GT(price, 0);
    fitBags(price - 1);
    openService(1, NpcFunc::Inn);
    EXPECT_EQ(Msg_nTextID, static_cast<int>(Text::NotEnoughMoney));
    EXPECT_EQ(nGameState, GAMESTATE_NPC_TALK) << "one short: still in the talk";
    EXPECT_EQ(Inven_GetMoney(), price - 1);

    // The refusal left a message open, and an open message holds up NPC_ProcessFunc, so it is
    // cleared before the second try.
    MessageBox_Reset();
    // One more coin brings the money to exactly the price, which is why 0 remains after paying.
    Inven_AddMoney(1);
    openService(1, NpcFunc::Inn);
    ASSERT_EQ(nGameState, GAMESTATE_NPC_FUNC);
    EXPECT_EQ(Inven_GetMoney(), 0);
    runFrames(16);
    EXPECT_EQ(nGameState, GAMESTATE_NPC_FUNC) << "the fade runs 16 frames";
    // The 17th call, the first one after the fade, heals the party and returns to the field.
    runFrames(1);
    EXPECT_EQ(nGameState, GAMESTATE_FIELD);
    EXPECT_EQ(hp(kHeroRow), 40);
    EXPECT_EQ(charPool[kHeroRow].attributes[static_cast<int>(Attr::Mp)], 20);
    EXPECT_EQ(hp(kFallenRow), 0);
    EXPECT_TRUE(charPool[kFallenRow].has(CharState::Dead)) << "rest raises nobody";
}

TEST_F(NpcServices, ALockedChestWantsItsKeyAndARoll) {
    fitBags();
    // The level given to the chest decides the roll: the test counts on failure at 200 and on
    // success at 0.
    const int chest = NPCMan_Create(NpcObject::Npc, NpcId::LockedChest, 200, 3, 3);
    g_nSelectedNPC = chest;
    NPC_nFuncType = NpcFunc::Chest;
    nGameState = GAMESTATE_NPC_FUNC;
    runFrames(1);
    EXPECT_EQ(nGameState, GAMESTATE_FIELD);
    EXPECT_EQ(NPC_GetNPCData(chest), NpcId::LockedChest) << "no key: it stays shut and costs nothing";

    // Two keys cover the two tries that follow: the failed one leaves 1, the successful one leaves
    // 0.
    Inven_SaveItem(makeItem(ItemId::ChestKey, 2));
    // Every try ends in the field, so the service state is put back by hand. NPC_nFuncType still
    // says Chest.
    nGameState = GAMESTATE_NPC_FUNC;
    runFrames(1);
    EXPECT_EQ(Inven_GetItemCount(ItemId::ChestKey), 1) << "a failed roll still uses the key up";
    EXPECT_EQ(NPC_GetNPCData(chest), NpcId::LockedChest);

    const int easy = NPCMan_Create(NpcObject::Npc, NpcId::LockedChest, 0, 4, 4);
    g_nSelectedNPC = easy;
    nGameState = GAMESTATE_NPC_FUNC;
    runFrames(1);
    EXPECT_EQ(Inven_GetItemCount(ItemId::ChestKey), 0);
    EXPECT_EQ(NPC_GetNPCData(easy), NpcId::OpenedChest);
    EXPECT_EQ(nGameState, GAMESTATE_FIELD);
}

TEST_F(NpcServices, NothingRunsWhileAMessageIsOpen) {
    NPC_nFuncType = NpcFunc::Inn;
    nGameState = GAMESTATE_NPC_FUNC;
    Msg_SetText(Text::NotEnoughMoney, MsgFormat::TouchToClose);
    // Twenty frames would be enough to finish a rest, which takes 17, so a counter still at 0
    // shows that no frame was counted.
    runFrames(20);
    EXPECT_EQ(NPC_nFrame, 0);
    EXPECT_EQ(nGameState, GAMESTATE_NPC_FUNC);
}

TEST_F(NpcServices, OfflineTheOnlineSealsCallNoHero) {
    fitBags();
    const int seal = makeItem(ItemId::HeroBadge, 1, 2);
    Inven_SaveItem(seal);
    Net_nState = NetState::Offline;
    NPC_nFuncType = NpcFunc::HeroSeal;
    NPC_ChangeState(SealPage::List);
    // The list is written after the page change, so nothing that NPC_ChangeState does to it can
    // remain. It holds one seal, with the cursor on it.
    Array_nList[0] = seal;
    Array_nCount = 1;
    Array_nIndex = 0;
    nGameState = GAMESTATE_NPC_FUNC;
    NPC_PressKeyFunc(GameKey::Ok);
    EXPECT_EQ(Msg_nTextID, static_cast<int>(Text::SealNeedsOnline));
    EXPECT_EQ(CharMan_GetPlayerCount(), 2) << "no hero was made";
    EXPECT_EQ(Inven_GetItemCount(ItemId::HeroBadge), 1);
}

TEST_F(NpcServices, APortalDestinationIsChosenOnceAndTheTripEnds) {
    NPC_nFuncType = NpcFunc::Portal;
    // While this is kNone no destination has been chosen; the OK below fills it in.
    Party_nReturn = kNone;
    nGameState = GAMESTATE_NPC_FUNC;
    TextOpt_Begin();
    // The destination travels as the id of the option's packed word, and that 4 is what arrives in
    // Party_nReturn.
    TextOpt_Add(OptionKind::Dialogue, NPCDlg_Set(TalkOption::Service, 0, 4), Symbol_strText[0]);
    TextOpt_End();
    Text_bPageCompleted = 1;
    // Any value but 0 would do: it makes visible that choosing a destination restarts the counter.
    g_nCurrentFrame = 50;
    NPC_PressKeyFunc(GameKey::Ok);
    EXPECT_EQ(Party_nReturn, 4);
    EXPECT_EQ(g_nCurrentFrame, 0);
    NPC_PressKeyFunc(GameKey::Back);
    EXPECT_EQ(nGameState, GAMESTATE_NPC_FUNC) << "once chosen, keys do nothing";
    // The trip is timed by this counter, so setting it to 31 skips the wait and lets the next
    // frame end the service.
    g_nCurrentFrame = 31;
    NPC_ProcessFunc();
    EXPECT_EQ(nGameState, GAMESTATE_FIELD);
}

/// A hero waiting in the heroes' room, who can stand and walk.
class SendAway : public StoryTest {
protected:
    void SetUp() override {
        load({
            {ActData, 0, "nFrameIndex", 0},
            {ActData, 0, "nAfterAction", 1},
            {ActData, 0, "nCastType", -1},
            {ActData, 0, "nCastParam", -1},
            {ActData, 1, "nFrameIndex", 1},
            {ActData, 1, "nAfterAction", 2},
            {ActData, 1, "nCastType", -1},
            {ActData, 1, "nCastParam", -1},
        });
        ActMan_Init();
        // The area spans tiles 0 to 15 on both axes and so holds the start (5, 4) as well as the
        // door (5, 9).
        Process_nBeginTileX = Process_nBeginTileY = 0;
        Process_nEndTileX = Process_nEndTileY = 15;
        g_nCurrentTime = 1000;
        const Pool<int, kStatCount> stats{};
        waiting = CharMan_CreatePlayer(0, stats, 1, false, kNone, kNone);
        for (const Attr a : {Attr::Hp, Attr::MaxHp}) {
            charPool[waiting].attributes[static_cast<int>(a)] = 10;
            charPool[waiting].recalculate[static_cast<int>(a)] = 0;
        }
        Char_SetLocation(waiting, kDoorX, kDoorY - 5);
        // Hero_nIndex names the hero to be sent away, so it is set before the walking step begins.
        Hero_nIndex = waiting;
        NPC_nFuncType = NpcFunc::SendAway;
        nGameState = GAMESTATE_NPC_FUNC;
        NPC_ChangeState(SendAwayStep::Walking);
    }
    /// Frames until the service ends, at most `limit`.
    static int framesToLeave(int limit) {
        int frames = 0;
        while (nGameState == GAMESTATE_NPC_FUNC && frames < limit) {
            NPC_ProcessFunc();
            ++frames;
        }
        return frames;
    }

    static constexpr int kDoorX = 5, kDoorY = 9;
    int waiting = kNone;
};

TEST_F(SendAway, TheHeroWalksOutOfTheDoor) {
    // The fixture's door constants must agree with the game's own door tile, or the checks below
    // would look at the wrong cell.
    ASSERT_EQ(Hero_nX[0], kDoorX);
    ASSERT_EQ(Hero_nY[0], kDoorY);
    framesToLeave(400);
    EXPECT_EQ(nGameState, GAMESTATE_FIELD);
    EXPECT_TRUE(charPool[waiting].isFree());
    EXPECT_EQ(Map_GetObject(kDoorX, kDoorY), kNone) << "its cell is emptied on leaving";
}

TEST_F(SendAway, ADoorSomeoneStandsOnEndsTheWalkWhereItGetsNoNearer) {
    const int blocker = kHeroRow;
    Char_SetLocation(blocker, kDoorX, kDoorY);
    // The limit lies well above the 400 frames of a walk that is given up, so the count shows when
    // the service really ended and not where the loop was cut off.
    const int frames = framesToLeave(1000);
    EXPECT_EQ(nGameState, GAMESTATE_FIELD);
    // Each path circles the taken door; the walk ends after the first that gets it no nearer,
    // long before the 400 frames after which a walk is given up in any case.
    EXPECT_LT(frames, 380) << "it does not circle the door until the walk is given up";
    EXPECT_TRUE(charPool[waiting].isFree());
    EXPECT_EQ(Map_GetObjectIDWithType(kDoorX, kDoorY, MapObject::kCharacter), blocker)
        << "whoever stands on the door keeps its cell";
}

}  // namespace
}  // namespace story_test
