/*
 * Checks how the running game handles keys, frames and timers in its different states. Tests build
 * a small field with a party through the shared fixture and latch a key or move a deadline. They
 * then call OnKeyPressGamePlay, ProcessCharacter or OnTimeOutGame and look at the game state and
 * the flags left behind. Keys pass through a latched flag, and those the field does not use itself
 * go on to the hero as S_bKeyPressed and S_nKeyCode.
 */
#include "game/character/shortcuts.h"
#include "game/data/ids/items.h"
#include "game/data/ids/maps.h"
#include "game/online/online_screens.h"
#include "game/overlay/overlay.h"
#include "game/shell/game_keys.h"
#include "game/touch/virtual_pad.h"
#include "game/ui/message_box.h"
#include "game/world/map_load.h"
#include "game/world/mini_map.h"
#include "game_state_fixture.h"

namespace {

TEST_F(GameStateTest, RoleKeysInTheFieldSelectOpenOrMove) {
    load();
    member(0, 2, 2);
    const int second = member(1, 4, 4);
    ASSERT_EQ(SetSelectedCharacter(0), 1);

    // The member roles are consecutive, so adding 1 picks the second member. The key is used up by
    // the selection and must not reach the hero as well.
    pressRole(kKeyRoleMember0 + 1);
    EXPECT_EQ(pSelectedCharacter, second);
    EXPECT_EQ(S_bKeyPressed, 0);

    latch(GameKey::Down);
    OnKeyPressGamePlay();
    EXPECT_EQ(S_bKeyPressed, 1) << "other keys are held by the controlled hero";
    EXPECT_EQ(S_nKeyCode, GameKey::Down);
}

TEST_F(GameStateTest, TheMenuAndWorldMapKeysNeedAStandingPartyOffTheMatchMaps) {
    struct Case {
        int map;
        bool partyDown;
        int role;
        int expected;
    } cases[] = {
        {1, false, kKeyRoleGameMenu, GAMESTATE_MENU},
        {1, false, kKeyRoleWorldMap, GAMESTATE_WORLDMAP},
        {1, true, kKeyRoleGameMenu, GAMESTATE_FIELD},
        {1, true, kKeyRoleWorldMap, GAMESTATE_FIELD},
        {MapId::Arena, false, kKeyRoleGameMenu, GAMESTATE_FIELD},
        {MapId::Siege, false, kKeyRoleWorldMap, GAMESTATE_FIELD},
        {MapId::SiegeKeep, false, kKeyRoleGameMenu, GAMESTATE_FIELD},
    };
    for (const Case& c : cases) {
        // Each case starts from a freshly loaded field, since an earlier one may have left the
        // menu or the world map open.
        load();
        const int hero = member(0, 2, 2);
        ASSERT_EQ(SetSelectedCharacter(0), 1);
        // The hero is the party's one member here, so when he falls nobody is left standing.
        if (c.partyDown) fell(hero);
        Map_nID = c.map;
        pressRole(c.role);
        EXPECT_EQ(nGameState, c.expected) << "map " << c.map << " role " << c.role;
    }
}

TEST_F(GameStateTest, TheMenuKeyOpensTheOverlayWhoseCornerClosesIt) {
    leaderInField();
    pressRole(kKeyRoleGameMenu);
    ASSERT_EQ(nGameState, GAMESTATE_MENU);
    EXPECT_EQ(GetUIViewOpen(), 1) << "a menu without its view has nothing that closes it";
    // Closing has to change both the game state and the view's open flag. If one of them stayed
    // behind, the next press of the menu key would start from a mismatch.
    keyPressedUIView(TouchPhase::Press, 30, 290);
    EXPECT_EQ(nGameState, GAMESTATE_FIELD);
    EXPECT_EQ(GetUIViewOpen(), 0);
}

// An online service chosen in the menu shows its notice first, and OK on that goes to the field:
// the view of the menu left open there kept the menu key from opening the menu ever again.
TEST_F(GameStateTest, AWayOutOfTheMenuThroughANoticeClosesTheOverlay) {
    leaderInField();
    pressRole(kKeyRoleGameMenu);
    ASSERT_EQ(GetUIViewOpen(), 1);
    // Entering the service freezes the game behind a message box, so the way back to the field
    // does not pass through the menu's own closing touch.
    Mail_Init(0);
    ASSERT_EQ(nGameState, GAMESTATE_FROZEN);
    ASSERT_EQ(Msg_bSet, 1);
    MsgBox_PressKey(GameKey::Ok);
    ASSERT_EQ(nGameState, GAMESTATE_FIELD);
    EXPECT_EQ(GetUIViewOpen(), 0);
    pressRole(kKeyRoleGameMenu);
    EXPECT_EQ(nGameState, GAMESTATE_MENU) << "the menu key opens the menu again";
    EXPECT_EQ(GetUIViewOpen(), 1);
}

TEST_F(GameStateTest, TheBackKeyClosesTheWorldMapAndOtherKeysLeaveItOpen) {
    leaderInField();
    pressRole(kKeyRoleWorldMap);
    ASSERT_EQ(nGameState, GAMESTATE_WORLDMAP);
    // Two keys that mean nothing to the map are tried first, which shows that it is Back that
    // closes it and not just any press.
    for (int key : {int(GameKey::Ok), int(GameKey::Digit5)}) {
        latch(key);
        OnKeyPressGamePlay();
        EXPECT_EQ(nGameState, GAMESTATE_WORLDMAP) << "key " << key;
    }
    latch(GameKey::Back);
    OnKeyPressGamePlay();
    EXPECT_EQ(nGameState, GAMESTATE_FIELD);
    EXPECT_EQ(g_MinimapState, MinimapState::kOff);
}

TEST_F(GameStateTest, KeysWaitWhileARequestIsUnderWayExceptInTheField) {
    load();
    const int first = member(0, 2, 2);
    const int second = member(1, 4, 4);
    ASSERT_EQ(SetSelectedCharacter(1), 1);
    for (int state : {NetState::Connecting, NetState::Waiting, NetState::Received, NetState::Disconnecting}) {
        Net_nState = state;
        // The same net state is tried on a page and in the field. On the page Back is swallowed,
        // so it cannot act later when the request ends.
        nGameState = GAMESTATE_TEXT_PAGE;
        latch(GameKey::Back);
        OnKeyPressGamePlay();
        EXPECT_EQ(nGameState, GAMESTATE_TEXT_PAGE) << "net state " << state;
        EXPECT_EQ(bKeyPressed, 0) << "the key is dropped, not kept";

        nGameState = GAMESTATE_FIELD;
        pressRole(kKeyRoleMember0);
        EXPECT_EQ(pSelectedCharacter, first);
        // Selects the second member again, so that the key press in the next round has a visible
        // effect.
        SetSelectedCharacter(1);
        EXPECT_EQ(pSelectedCharacter, second);
    }
}

TEST_F(GameStateTest, ACharacterOnSeveralTilesOfTheWindowMovesOncePerFrame) {
    load();
    member(0, 1, 1);
    ASSERT_EQ(SetSelectedCharacter(0), 1);
    const int big = monster(6, 6);
    // The size must be set before Char_SetLocation, which enters the body into the map cells it
    // covers.
    charPool[big].bodySize = 2;
    Char_SetLocation(big, 6, 6);
    // The window is set by hand to the whole field, so the result does not depend on the camera.
    Process_nBeginTileX = Process_nBeginTileY = 0;
    Process_nEndTileX = Process_nEndTileY = kFieldSize - 1;
    // The frame counter marks who has been processed. A character met again on another of its
    // tiles already carries this frame's number, and the counter rises by one per call.
    const int stamp = CharMan_nProcess;
    ProcessCharacter();
    EXPECT_EQ(charPool[big].processStamp, stamp);
    EXPECT_EQ(CharMan_nProcess, stamp + 1);
    // Outside the window nobody moves.
    const int far = monster(14, 14);
    Process_nEndTileX = Process_nEndTileY = 10;
    // A value that the frame counter does not reach here, so any processing would show. Tile 14
    // lies beyond the window's end at 10.
    charPool[far].processStamp = -5;
    ProcessCharacter();
    EXPECT_EQ(charPool[far].processStamp, -5);
    EXPECT_EQ(charPool[big].processStamp, stamp + 1);
}

TEST_F(GameStateTest, PotionShortcutsCoolDownAndOtherItemsAreAlwaysReady) {
    load();
    const int hero = member(0, 2, 2);
    ASSERT_EQ(SetSelectedCharacter(0), 1);
    const int potion = ItemMan_Produce(ItemId::HealthPotionSmall, 0, 1);
    const int charm = ItemMan_Produce(ItemId::RevivalCharm, 0, 1);
    Player_PutSCKey(hero, 0, SCKeyKind::Item, potion);
    Player_PutSCKey(hero, 1, SCKeyKind::Item, charm);
    struct Case {
        int potionEnds;
        // The potion is still cooling down while its end time lies ahead. At exactly the end time
        // it is ready, and the charm is ready in both cases.
        int potionState;
    } cases[] = {{g_nCurrentTime + 500, SCKeyState::kCoolingDown}, {g_nCurrentTime, SCKeyState::kReady}};
    for (const Case& c : cases) {
        Potion_nTime = c.potionEnds;
        ProcessCharacter();
        EXPECT_EQ(static_cast<int>(SCKeyWord::State::get(playerData[hero].shortcuts[0])), c.potionState);
        EXPECT_EQ(static_cast<int>(SCKeyWord::State::get(playerData[hero].shortcuts[1])), SCKeyState::kReady);
    }
}

TEST_F(GameStateTest, TheRegenerationFlagRisesForOneFrameEveryPeriod) {
    leaderInField();
    // The deadline is one millisecond past. The next one is counted from the current time, not
    // from the missed deadline.
    Time_nAttrRegen = g_nCurrentTime - 1;
    ProcessCharacter();
    EXPECT_EQ(Time_nAttrRegen, g_nCurrentTime + kAttrRegenMs);
    EXPECT_EQ(Time_bAttrRegen, 0) << "it is lowered again at the end of the frame";
}

TEST_F(GameStateTest, ALongIdleSpellOpensTheMenuAndThatFrameDrawsNothing) {
    leaderInField();
    // An idle deadline in the past makes this frame open the menu. The animation counter staying
    // put shows that the frame stopped before its drawing.
    Key_nAutoHunt = g_nCurrentTime - 1;
    const int counter = g_npcstateAniCount;
    OnTimeOutGame();
    EXPECT_EQ(nGameState, GAMESTATE_MENU);
    EXPECT_EQ(g_npcstateAniCount, counter);
}

TEST_F(GameStateTest, AFieldFrameStartsTheEventThatAScanFound) {
    leaderInField();
    // A scan leaves the event's number here, and the next field frame picks it up and changes
    // state.
    Evt_nEvent = 3;
    OnTimeOutGame();
    EXPECT_EQ(nGameState, GAMESTATE_EVENT);
}

TEST_F(GameStateTest, KeyResetRefusesKeysAndDropsWhatWasPending) {
    load();
    latch(GameKey::Ok);
    // These are set to values that differ from the reset ones, so that each check below proves a
    // change.
    S_bKeyPressed = 1;
    g_targetAniFrame = 4;
    Key_ResetActive();
    EXPECT_EQ(Key_bActive, 0);
    EXPECT_EQ(bKeyPressed, 0);
    EXPECT_EQ(bKeyReleased, 1);
    EXPECT_EQ(S_bKeyPressed, 0);
    EXPECT_EQ(g_targetAniFrame, -1);
    Key_SetActive();
    EXPECT_EQ(Key_bActive, 1);
}

}  // namespace
