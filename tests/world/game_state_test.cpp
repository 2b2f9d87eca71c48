/*
 * Checks what a change of game state does to the world around it, and how heroes are selected and
 * games are begun or loaded. The tests put members, monsters or items on the fixture's small field
 * and call ChangeGameState, InitGame or the selection functions directly, without running frames.
 * State_nParam carries the argument of a change, and time passes only where a test writes
 * g_nCurrentTime. The controlled hero is held in three globals that have to agree:
 * pSelectedCharacter and nSelectedCharacter give the pool row, nSelectedCharIndex the party slot.
 */
#include "game/character/shortcuts.h"
#include "game/data/ids/items.h"
#include "game/data/ids/services.h"
#include "game/data/tables/items.h"
#include "game/item/held_item.h"
#include "game/save/save_game.h"
#include "game/save/save_links.h"
#include "game/story/npc_talk.h"
#include "game/world/deaths.h"
#include "game/world/game_over.h"
#include "game/world/mini_map.h"
#include "game/world/spawner.h"
#include "game/world/world_map.h"
#include "game_state_fixture.h"

namespace {

TEST_F(GameStateTest, TheMenuRemembersTheControlledHeroAndGivesItBackOnTheReturn) {
    load();
    member(0, 3, 3);
    const int second = member(1, 5, 5);
    // The second slot is chosen so that a return which simply picked slot 0 would be noticed.
    ASSERT_EQ(SetSelectedCharacter(1), 1);
    ChangeGameState(GAMESTATE_MENU);
    EXPECT_EQ(nGameState, GAMESTATE_MENU);
    EXPECT_EQ(Hero_nIndex, second);
    // The menu's pages may show another member meanwhile.
    SetSelectedCharacter(0);
    ChangeGameState(GAMESTATE_FIELD);
    EXPECT_EQ(nGameState, GAMESTATE_FIELD);
    EXPECT_EQ(pSelectedCharacter, second);
    EXPECT_EQ(nSelectedCharacter, second);
    EXPECT_EQ(nSelectedCharIndex, 1);
}

TEST_F(GameStateTest, EnteringTheFieldTellsOfItemsUnderfootExceptAfterAnEvent) {
    load();
    const int hero = member(0, 4, 4);
    ASSERT_EQ(SetSelectedCharacter(0), 1);
    struct Case {
        int from;
        bool notice;
    } cases[] = {{GAMESTATE_FROZEN, true}, {GAMESTATE_NPC_TALK, true}, {GAMESTATE_EVENT, false}};
    for (const Case& c : cases) {
        // The item map is emptied together with the item pool, so that exactly one potion lies
        // underfoot in each round and no tile names an item of the round before.
        ItemMap_Init();
        ItemMan_Init();
        ASSERT_NE(ItemMan_ProduceOnMap(ItemId::HealthPotionSmall, 0, 0, 4, 4, 1), kNone);
        ASSERT_TRUE(Map_GetItem(charPool[hero].tileX, charPool[hero].tileY));
        // Cleared after the potion was dropped, so that a balloon found below can come only from
        // entering the field.
        InfoMsg_Init();
        // The state is written directly, since going through ChangeGameState would run that
        // state's own entry.
        nGameState = c.from;
        ChangeGameState(GAMESTATE_FIELD);
        EXPECT_EQ(InfoMsg_InUse(kInfoBalloon), c.notice) << "from state " << c.from;
    }
}

TEST_F(GameStateTest, TheSilentNpcChangesNothingAtAll) {
    load();
    member(0, 2, 2);
    g_nSelectedNPC = NPCMan_Create(0, 6, 1, 3, 2);
    ASSERT_NE(g_nSelectedNPC, kNone);
    // Marks that load() does not leave behind (it sets the frame to 0): a refusal that came after
    // part of the change was done would show here.
    g_nCurrentFrame = 7;
    Pause_nTime = 123;
    ChangeGameState(GAMESTATE_NPC_TALK);
    EXPECT_EQ(nGameState, GAMESTATE_FIELD);
    EXPECT_EQ(g_nCurrentFrame, 7);
    EXPECT_EQ(Pause_nTime, 123);
}

TEST_F(GameStateTest, SiegeServicesAlwaysLeaveTheFieldFrozen) {
    load();
    member(0, 2, 2);
    for (int type : {NpcFunc::SiegeAttack, NpcFunc::SiegeDefend}) {
        // 0 is a player outside a guild. The other value has just its top bit set and becomes a
        // negative int, so membership has to be tested as "not 0"; "greater than 0" would take
        // this player for an outsider.
        for (uint32_t guild : {0u, 0x80000000u}) {
            Net_nGuildInfo = static_cast<int>(guild);
            // The box and the state are set back in each round, because the round before may have
            // left its message up and has left the field frozen.
            Msg_InitBox();
            nGameState = GAMESTATE_NPC_TALK;
            State_nParam = NPCDlg_Set(TalkOption::Service, 0, type);
            ChangeGameState(GAMESTATE_NPC_FUNC);
            EXPECT_EQ(nGameState, GAMESTATE_FROZEN) << type << " guild " << guild;
            EXPECT_EQ(NPC_nFuncType, type);
            EXPECT_EQ(Msg_bSet, guild == 0 ? 1 : 0) << "only players outside a guild are told why";
        }
    }
}

TEST_F(GameStateTest, RefusedServicesKeepTheStateAndSayWhy) {
    // One reason for each refusal: the money item holds nothing for the inn, the one member is
    // standing, and three members already fill the party.
    struct Case {
        int type;
        int members;
        Text message;
    } cases[] = {
        {NpcFunc::Inn, 1, Text::NotEnoughMoney},
        {NpcFunc::Revive, 1, Text::NobodyToRevive},
        {NpcFunc::Recruit, 3, Text::PartyFull},
    };
    for (const Case& c : cases) {
        load();
        for (int slot = 0; slot < c.members; ++slot) {
            const int row = member(slot, 2 + slot, 2);
            Char_SetAttribute(row, Attr::Hp, 10);  // standing, so that the inn charges for them
        }
        // No change of state has run here to store the controlled hero, so Hero_nIndex is filled
        // by hand.
        Hero_nIndex = nPlayerList[0];
        Inven_SetItem(0, InvenPos::kMoney, ItemMan_Produce(ItemId::Money, 0, 1));
        nGameState = GAMESTATE_NPC_TALK;
        State_nParam = NPCDlg_Set(TalkOption::Service, 0, c.type);
        ChangeGameState(GAMESTATE_NPC_FUNC);
        EXPECT_EQ(nGameState, GAMESTATE_NPC_TALK) << "service " << c.type;
        EXPECT_EQ(Msg_bSet, 1);
        EXPECT_EQ(Msg_nTextID, static_cast<int>(c.message)) << "service " << c.type;
    }
}

TEST_F(GameStateTest, FieldTimeStandsStillWhileTheFieldIsLeft) {
    load();
    const int hero = member(0, 2, 2);
    ASSERT_EQ(SetSelectedCharacter(0), 1);
    charPool[hero].states.set(CharState::Stunned);
    // The end times are set at time 1000, the field is left at once and entered again at 11000.
    // The 10000 spent away is added to each of them: 3000 becomes 13000, 2000 becomes 12000 and
    // 4000 becomes 14000.
    charPool[hero].stateEnds[static_cast<int>(CharState::Stunned)] = 3000;
    Time_nAttrRegen = 2000;
    Gen_nCheckTime = 4000;
    ChangeGameState(GAMESTATE_FROZEN);

    // Slot 1 gets a notice while the field is away, which runs out before the return.
    g_nCurrentTime = 1500;
    InfoMsg_Create(kInfoBand, InfoKind::kText, MediaHandle{}, -1, -1, -1);
    ASSERT_TRUE(InfoMsg_InUse(kInfoBand));
    g_nCurrentTime = 11000;
    ChangeGameState(GAMESTATE_FIELD);

    EXPECT_EQ(charPool[hero].stateEnds[static_cast<int>(CharState::Stunned)], 13000);
    EXPECT_EQ(Time_nAttrRegen, 12000);
    EXPECT_EQ(Gen_nCheckTime, 14000);
    // 11800 is the time of the return, 11000, plus 800.
    EXPECT_EQ(infomsgPool[kInfoBand].endTime, 11800) << "a run-out notice is shown a moment more";
    EXPECT_FALSE(InfoMsg_InUse(kInfoBalloon));
}

TEST_F(GameStateTest, OnlySelectableMembersCanBeSelected) {
    load();
    const int first = member(0, 2, 2);
    const int fallen = member(1, 4, 4);
    fell(fallen);
    const int row = monster(8, 8);
    nPlayerList[2] = row;  // a monster row in a party slot is refused too
    // Slots -1 and 3 lie outside the party of three, slot 1 is fallen and slot 2 holds the
    // monster. The refusals are tried before any success, so the selection must still be empty
    // after them.
    for (int slot : {-1, 1, 2, 3}) EXPECT_EQ(SetSelectedCharacter(slot), 0) << slot;
    EXPECT_EQ(pSelectedCharacter, kNone);
    ASSERT_EQ(SetSelectedCharacter(0), 1);
    EXPECT_EQ(pSelectedCharacter, first);
    EXPECT_EQ(nSelectedCharacter, first);
    EXPECT_EQ(nSelectedCharIndex, 0);
}

TEST_F(GameStateTest, TheNextSelectionSkipsTheFallenAndComesBackToTheCurrentOne) {
    load();
    const int a = member(0, 2, 2);
    const int b = member(1, 4, 4);
    const int c = member(2, 6, 6);
    ASSERT_EQ(SetSelectedCharacter(0), 1);
    // The search goes round the slots: from a to b, then from b past the fallen c back to a. With
    // b fallen too it comes round to a itself.
    SetNextSelectedCharacter();
    EXPECT_EQ(pSelectedCharacter, b);
    fell(c);
    SetNextSelectedCharacter();
    EXPECT_EQ(pSelectedCharacter, a);
    fell(b);
    SetNextSelectedCharacter();
    EXPECT_EQ(pSelectedCharacter, a) << "alone, the current hero is selected again";
    EXPECT_EQ(nSelectedCharIndex, 0);
    // Unlike SetSelectedCharacter, which takes a party slot, this one takes a pool row.
    SetSelectedCharIndex(c);
    EXPECT_EQ(pSelectedCharacter, a) << "a fallen member's row selects nothing";
}

TEST_F(GameStateTest, ANewGameStartsWithTheHeroItsKitAndNoMap) {
    load();
    Create_nClass = 3;
    Create_nStatus.fill(9);
    // The argument chooses between a new game, 0, and a saved one, 1. A new game takes its class
    // from Create_nClass, so that is set before the call.
    ASSERT_EQ(InitGame(0), 1);
    const int hero = nPlayerList[0];
    ASSERT_NE(hero, kNone);
    EXPECT_EQ(charPool[hero].heroClass, 3);
    EXPECT_EQ(pSelectedCharacter, hero);
    EXPECT_EQ(Save_nMainPlayer, hero);
    // The fixture had put the party on map 1, so -1 shows that InitGame cleared it.
    EXPECT_EQ(Map_nID, -1);
    EXPECT_EQ(Evt_nEvent, -1);
    EXPECT_EQ(charPool[hero].experience, 0);
    EXPECT_EQ(charPool[hero].skillPoints, 0);
    EXPECT_EQ(Char_GetAttribute(hero, Attr::Hp), Char_GetAttribute(hero, Attr::MaxHp));
    EXPECT_EQ(itemPool[Bag_nItem[0]].dataId(), ItemId::Satchel12);
    EXPECT_EQ(itemPool[Bag_nItem[kMaterialBag]].dataId(), ItemId::Satchel12);
    EXPECT_EQ(itemPool[Inven_nItem[0][0]].dataId(), ItemId::Money);
    EXPECT_EQ(Inven_GetMoney(), 0);
    EXPECT_EQ(Inven_GetItemCount(ItemId::HealthPotionSmall), 3);
    // A shortcut is one packed word with a kind and an id. For an item the id is the value that
    // Inven_FindItem gives, so it ties the key to one item in the bags and not to a type of item.
    const uint32_t potionKey = playerData[hero].shortcuts[4];
    EXPECT_EQ(SCKeyWord::Kind::get(potionKey), static_cast<uint32_t>(SCKeyKind::Item));
    EXPECT_EQ(static_cast<int>(SCKeyWord::Id::get(potionKey)), Inven_FindItem(ItemId::HealthPotionSmall));
}

// Spawn points, the target frame and the map pictures of one game must not leak into the next.
TEST_F(GameStateTest, ANewGameKeepsNothingOfTheWorldScreenOfTheLastOne) {
    load();
    Create_nClass = 1;
    // Values that a fresh game does not have, so that a global which InitGame passes over fails
    // its check below.
    GenData_nCount = 4;
    Gen_nCheckTime = 900;
    Target_nIndex = 7;
    Target_bScroll = 1;
    g_Minimap_Dw = 120;
    g_nWorldMapPos = 3;
    g_nWorldMapName = 5;
    member(0, 2, 2);
    ASSERT_EQ(InitGame(0), 1);
    EXPECT_EQ(Map_GetObject(2, 2), kNone) << "the grid named the last game's hero";
    EXPECT_EQ(GenData_nCount, 0);
    EXPECT_EQ(Gen_nCheckTime, 0);
    EXPECT_EQ(Target_nIndex, kNone);
    EXPECT_EQ(Target_bScroll, 0);
    EXPECT_EQ(g_imgMap, nullptr);
    EXPECT_EQ(g_Minimap_Dw, 0);
    EXPECT_EQ(g_nWorldMapPos, kNone);
    EXPECT_EQ(g_nWorldMapName, kNone);
}

TEST_F(GameStateTest, ALoadThatFailsReturnsToTheMainMenuWithItsMessage) {
    load();
    SaveSlot_nIndex = 2;  // no file was ever written here
    nGameState = kNoGameState;
    ChangeGameState(GAMESTATE_START);
    // The failure shows in nState, the shell's state, because it leaves the game altogether and
    // not just one game state for another.
    EXPECT_EQ(nState, ShellState::MainMenu);
    EXPECT_EQ(Msg_bSet, 1);
    EXPECT_EQ(Msg_nTextID, static_cast<int>(Text::SaveOrLoadFailed));
}

// A game saved and loaded again: the party comes back, and item shortcuts are bound anew to the
// items lying in the bags, while one whose item lay in no bag is cleared.
TEST_F(GameStateTest, ALoadedGameBindsItemShortcutsToTheItemsInTheBags) {
    load({{ItemData, ItemId::Money, "nClass", 25}, {ItemData, ItemId::Satchel12, "nClass", 19}});
    Save_AllocateBuffer();
    SaveLinks_Reset();
    // Stands in for the map loader: it just notes the map number and reports success, so no map
    // file is needed. It is put in after SaveLinks_Reset, which would otherwise replace it.
    g_saveLinks.loadMap = [](int map) {
        Map_nID = map;
        return true;
    };
    Create_nClass = 2;
    ASSERT_EQ(InitGame(0), 1);
    const int hero = nPlayerList[0];
    // A new game has no map yet, so the hero is given a map and a tile to be saved with.
    Map_nID = 1;
    PartyLoc::Map::set(Party_nLoc, 1);
    Char_SetLocation(hero, 3, 3);
    // A charm that lies in no bag is saved as "no bag".
    Player_PutSCKey(hero, 3, SCKeyKind::Item, ItemMan_Produce(ItemId::RevivalCharm, 0, 1));
    SaveSlot_nIndex = 0;
    ASSERT_EQ(Save_DoSave(0), 1);

    // Empties the item pool, so that the items found after the load come from the save and not
    // from the game before it.
    ItemMan_Init();
    ASSERT_EQ(InitGame(1), 1);
    const int loaded = nPlayerList[0];
    ASSERT_NE(loaded, kNone);
    EXPECT_EQ(charPool[loaded].heroClass, 2);
    EXPECT_EQ(pSelectedCharacter, loaded);
    EXPECT_EQ(Inven_GetItemCount(ItemId::HealthPotionSmall), 3);
    const uint32_t potionKey = playerData[loaded].shortcuts[4];
    ASSERT_NE(potionKey, SCKeyWord::kEmpty);
    // Compared with a fresh search of the bags, since the potions may lie at another pool row than
    // when they were saved.
    EXPECT_EQ(static_cast<int>(SCKeyWord::Id::get(potionKey)), Inven_FindItem(ItemId::HealthPotionSmall));
    EXPECT_EQ(playerData[loaded].shortcuts[3], SCKeyWord::kEmpty);
}

// Before any listed map has been loaded the party stands on no place of the world map: it opens
// with no name, and the place is never used to look up the map table.
TEST_F(GameStateTest, TheWorldMapOpensWithNoPlaceBeforeAListedMapWasLoaded) {
    load();
    struct Case {
        int place;
        int name;
    } cases[] = {{255, kNone}, {kWorldPlaces, kNone}};
    for (const Case& c : cases) {
        // The first round ends on the world map, so the second has to be put back in the field.
        nGameState = GAMESTATE_FIELD;
        PartyInfo::WorldMapPlace::set(Party_nInfo, c.place);
        ChangeGameState(GAMESTATE_WORLDMAP);
        EXPECT_EQ(nGameState, GAMESTATE_WORLDMAP);
        EXPECT_EQ(g_nWorldMapMyPos, c.place);
        EXPECT_EQ(g_nWorldMapName, c.name) << "place " << c.place;
    }
}

}  // namespace
