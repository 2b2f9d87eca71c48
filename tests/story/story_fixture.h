#pragma once

#include <gtest/gtest.h>

#include "game/character/character_pool.h"
#include "game/character/party.h"
#include "game/character/pools.h"
#include "game/item/inventory.h"
#include "game/item/item_pool.h"
#include "game/item/item_rules.h"
#include "game/story/dialogue_procs.h"
#include "game/story/npc_pool.h"
#include "game/story/npc_services.h"
#include "game/story/quests.h"
#include "game/touch/scroll_object.h"
#include "game/ui/message_box.h"
#include "game/ui/text_box.h"
#include "game/world/game_state.h"
#include "game/world/map_grid.h"
#include "game/world/quest_state.h"
#include "pack/fixture.h"
#include "runtime/key_layout.h"

// A fresh game for the NPC tests: no NPCs, quests, dialogues or items, an open 16 x 16 map, and a
// main hero of level 5 in row 0 who leads the party.

namespace story_test {

inline constexpr int kHeroRow = 0;
inline constexpr int kHeroLevel = 5;
inline constexpr int kBagItem = 318;
inline constexpr int kMoneyItem = 292;

class StoryTest : public ::testing::Test {
protected:
    void SetUp() override { resetGame(); }

    /// Loads the rows on otherwise inert tables, then starts from a fresh game again.
    static void load(std::initializer_list<pack::CellEdit> cells,
                     std::initializer_list<pack::TextEdit> texts = {}) {
        ASSERT_TRUE(pack::loadTables(cells, texts));
        resetGame();
    }

    /// A fresh item record of a kind.
    static int makeItem(int id, int count = 1, int value = 0) {
        const int item = ItemMan_Allocate();
        Item_SetItemData(item, id);
        Item_SetCumCount(item, count);
        Item_SetValue(item, value);
        return item;
    }

    /// Sixteen slots in bag 0 and in the material bag, and a purse.
    static void fitBags(int money = 0) {
        Bag_nItem[0] = makeItem(kBagItem, 1, kBagSlots);
        Bag_nItem[kMaterialBag] = makeItem(kBagItem, 1, kBagSlots);
        Inven_nItem[0][0] = makeItem(kMoneyItem, 1, money);
    }

    static void resetGame() {
        ScrollObject_Initialize();
        KeySet_Create(0);
        MapGrid_Reset(16, 16);
        CharMan_Init();
        Party_Init();
        ItemMan_Init();
        Inven_Init();
        QuestMan_Init();
        DlgProc_Init();
        Evt_nState.fill(0);
        NpcPool_Reset();
        NpcServices_Reset();
        Text_Reset();
        MessageBox_Reset();
        GameState_Reset();
        nGameState = GAMESTATE_FIELD;
        charPool[kHeroRow].kind = CharKind::Player;
        charPool[kHeroRow].levelWord.setMain(kHeroLevel);
        Save_nMainPlayer = kHeroRow;
        pSelectedCharacter = kHeroRow;
        nPlayerList[0] = kHeroRow;
    }
};

}  // namespace story_test
