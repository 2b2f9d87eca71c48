#pragma once

#include <gtest/gtest.h>

#include "../save/documents_fixture.h"
#include "game/character/actions.h"
#include "game/character/attributes.h"
#include "game/character/character_links.h"
#include "game/character/character_pool.h"
#include "game/character/character_update.h"
#include "game/character/effects.h"
#include "game/character/hate.h"
#include "game/character/movement.h"
#include "game/character/party.h"
#include "game/character/party_state.h"
#include "game/character/pools.h"
#include "game/combat/action_objects.h"
#include "game/item/inventory.h"
#include "game/item/item_creation.h"
#include "game/item/item_links.h"
#include "game/item/item_pool.h"
#include "game/item/map_items.h"
#include "game/online/connection.h"
#include "game/shell/frame.h"
#include "game/shell/save_slots.h"
#include "game/story/npc_pool.h"
#include "game/ui/message_box.h"
#include "game/world/camera.h"
#include "game/world/formula.h"
#include "game/world/game_state.h"
#include "game/world/info_messages.h"
#include "game/world/map_grid.h"
#include "game/world/spawner.h"
#include "game/world/world_links.h"
#include "pack/fixture.h"
#include "runtime/key_layout.h"
#include "runtime/media_arena.h"
#include "runtime/random.h"

// A small open field with a party on it, over tables that hold only the rows a test gives, and a
// Documents folder of its own.
class GameStateTest : public DocumentsFolder {
protected:
    // Textures made by map loads and drawing belong to the arena's blocks and go with the arena.
    void TearDown() override {
        WV_releaseMediaData();
        DocumentsFolder::TearDown();
    }

    static constexpr int kFieldSize = 16;

    void load(std::initializer_list<pack::CellEdit> cells = {}) {
        ASSERT_TRUE(pack::loadTables(cells));
        CharMan_Init();
        ItemMan_Init();
        Inven_Init();
        ItemMap_Init();
        ActMan_Init();
        ActObjMan_Init();
        Hate_Init();
        Effect_Init();
        InfoMsg_Init();
        NPCMan_Init();
        CharLinks_Reset();
        CharUpdate_Reset();
        ItemLinks_Reset();
        World_FillLinks();
        Formula_Reset();
        MapGrid_Reset(kFieldSize, kFieldSize);
        Camera_Reset();
        Party_Init();
        PartyState_Reset();
        KeySet_Create(0);
        GameState_Reset();
        FieldTick_Reset();
        Key_SetActive();
        Msg_InitBox();
        Net_nState = NetState::Offline;
        nState = ShellState::Game;
        nGameState = GAMESTATE_FIELD;
        nGameSubState = 0;
        g_nCurrentTime = 1000;
        g_nCurrentFrame = 0;
        Key_nAutoHunt = g_nCurrentTime + kAutoHuntMs;
        Map_nID = 1;
        RandSeed(5);
    }

    /// A level-`level` hero of class 0 standing at (x, y), in party slot `slot`.
    static int member(int slot, int x, int y, int level = 1) {
        Pool<int, kStatCount> stats{};
        stats.fill(5);
        const int row = CharMan_CreatePlayer(0, stats, level, false, kNone, kNone);
        Party_Set(row, slot);
        Char_SetLocation(row, x, y);
        return row;
    }

    /// A monster row at (x, y).
    static int monster(int x, int y) {
        const int row = CharMan_Create(CharKind::Monster, kNone);
        charPool[row].levelWord.setMain(1);
        Char_SetLocation(row, x, y);
        return row;
    }

    static void fell(int row) {
        charPool[row].states.set(CharState::Dead);
        Char_SetAttribute(row, Attr::Hp, 0);
    }

    /// Latches a game key as the key entry does, to be dispatched by the next game frame.
    /// A new game in the field whose one hero stands at (2, 2) and leads.
    void leaderInField() {
        load();
        member(0, 2, 2);
        ASSERT_EQ(SetSelectedCharacter(0), 1);
    }

    /// Presses, in play, the key that `role` is bound to.
    static void pressRole(int role) {
        latch(KeySet_nData[role]);
        OnKeyPressGamePlay();
    }

    static void latch(int key) {
        bKeyPressed = 1;
        nKeyCode = key;
        bKeyReleased = 1;
    }
};
