#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "game/character/actions.h"
#include "game/character/ai.h"
#include "game/character/character_links.h"
#include "game/character/character_pool.h"
#include "game/character/character_update.h"
#include "game/character/combat_hits.h"
#include "game/character/effects.h"
#include "game/character/hate.h"
#include "game/character/pools.h"
#include "game/item/inventory.h"
#include "game/item/item_links.h"
#include "game/item/item_pool.h"
#include "game/save/prefs.h"
#include "game/shell/frame.h"
#include "game/world/formula.h"
#include "game/world/game_state.h"
#include "game/world/map_grid.h"
#include "pack/fixture.h"
#include "runtime/media_arena.h"
#include "runtime/random.h"

// Characters over tables that hold just the rows a test states, with every link stand-alone.
class CharacterTest : public ::testing::Test {
protected:
    // Textures made while drawing belong to the arena's blocks and go with the arena.
    void TearDown() override { WV_releaseMediaData(); }

    void load(std::initializer_list<pack::CellEdit> cells, std::initializer_list<pack::TextEdit> texts = {}) {
        load(std::vector<pack::CellEdit>(cells), texts);
    }
    void load(const std::vector<pack::CellEdit>& cells, std::initializer_list<pack::TextEdit> texts = {}) {
        ASSERT_TRUE(pack::loadTables(cells, texts));
        CharMan_Init();
        ItemMan_Init();
        Inven_Init();
        CharLinks_Reset();
        ActMan_Init();
        Hate_Init();
        Effect_Init();
        CharUpdate_Reset();
        Combat_Reset();
        Ai_Reset();
        ItemLinks_Reset();
        Formula_Reset();
        MapGrid_Reset();
        pSelectedCharacter = 0;
        nGameState = 2;
        nPlayerList.fill(kNone);
        Map_nID = 1;
        nGameSubState = 0;
        tSaveVariable[Pref::GameMode] = 0;
        RandSeed(7);
    }

    /// A player row of the class at the level, stats all 0.
    static int hero(int heroClass, int level, int row = kNone) {
        Pool<int, kStatCount> stats{};
        return CharMan_CreatePlayer(heroClass, stats, level, false, row, kNone);
    }

    /// A record of the item kind in the pool.
    static int item(int dataId, int value = 0) {
        const int index = ItemMan_Allocate();
        itemPool[index] = ItemRecord{};
        itemPool[index].setDataId(dataId);
        itemPool[index].setRawValue(value);
        return index;
    }

    static int freeRows() {
        int n = 0;
        for (const CharRecord& c : charPool) n += c.isFree();
        return n;
    }
};
