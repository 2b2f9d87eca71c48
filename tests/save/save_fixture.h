/*
 * Builds a small running game for the save tests. SetUp loads a handful of table rows, resets the
 * game's global pools, and then replaces the hooks through which saving and loading reach maps and
 * learned actions. The helpers add heroes, items and actions to those pools, and read or write
 * slot files by the names the game gives them. All of this state is global, so a test must not
 * rely on anything an earlier one left behind.
 */
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "documents_fixture.h"
#include "game/character/attributes.h"
#include "game/character/character_links.h"
#include "game/character/character_pool.h"
#include "game/character/movement.h"
#include "game/character/party_state.h"
#include "game/character/pools.h"
#include "game/data/tables/items.h"
#include "game/data/tables/maps.h"
#include "game/item/inventory.h"
#include "game/item/item_links.h"
#include "game/item/item_pool.h"
#include "game/item/item_rules.h"
#include "game/online/connection.h"
#include "game/save/prefs.h"
#include "game/save/save_game.h"
#include "game/save/save_links.h"
#include "game/save/scrambler.h"
#include "game/save/serialiser.h"
#include "game/shell/save_slots.h"
#include "game/world/game_state.h"
#include "game/world/map_grid.h"
#include "game/world/quest_state.h"
#include "pack/fixture.h"
#include "runtime/byte_stream.h"
#include "runtime/random.h"
#include "runtime/strings.h"

// A game with a few item kinds, a map that forbids saving, learned actions kept by the test, and a
// Documents folder of its own.

namespace save_test {

// Rows of the ItemData table. SetUp gives each of them except Sword an explicit class.
enum Kind : int {
    Sword = 0,
    Armour = 87,
    Money = 292,
    Bag4 = 314,
    Bag7 = 315,
    Bag10 = 316,
    Bag12 = 317,
    Bag16 = 318
};
inline constexpr int kNoSaveMap = 5;

/// Learned actions: record -> (action id, level).
inline std::map<int, std::pair<int, int>>& actions() {
    static std::map<int, std::pair<int, int>> records;
    return records;
}

// Takes the first free action slot of the row, and returns kNone when all are taken. It stands in
// for the game's own addAction hook, so loading a save fills this map as well.
inline int learn(int row, int id, int level, int) {
    for (int slot = ActSlot::kDefaultAttack; slot < ActSlot::kCount; ++slot) {
        if (charPool[row].actionSlots[slot] != kNone) continue;
        // Below the 512 a shortcut word can name, and clear of the shared records.
        const int record = 300 + row * 16 + slot;
        // Row 2, slot 3 gives record 335. Rows cannot share a number as long as slots stay below
        // 16.
        actions()[record] = {id, level};
        charPool[row].actionSlots[slot] = record;
        return record;
    }
    return kNone;
}

class SaveTest : public DocumentsFolder {
protected:
    void SetUp() override {
        DocumentsFolder::SetUp();
        // The tables come first, since the items and characters made later are looked up in them.
        ASSERT_TRUE(pack::loadTables({
            {ItemClass, 0, "nCategory", 1},
            {ItemClass, 0, "nWearSlot", 6},
            {ItemClass, 0, "nType", 30},
            {ItemClass, 7, "nCategory", 3},
            {ItemClass, 7, "nWearSlot", 4},
            {ItemClass, 7, "nType", 46},
            {ItemData, Armour, "nClass", 7},
            {ItemData, Money, "nClass", 25},
            {ItemData, Bag4, "nClass", 19},
            {ItemData, Bag7, "nClass", 19},
            {ItemData, Bag10, "nClass", 19},
            {ItemData, Bag12, "nClass", 19},
            {ItemData, Bag16, "nClass", 19},
            {MapInfo, kNoSaveMap, "nNotSave", 1},
        }));
        CharMan_Init();
        ItemMan_Init();
        Inven_Init();
        CharLinks_Reset();
        ItemLinks_Reset();
        SaveLinks_Reset();
        MapGrid_Reset();
        QuestState_Reset();
        PartyState_Reset();
        Save_AllocateBuffer();
        actions().clear();
        // Maps are the world's; these tests stay on the empty grid.
        g_saveLinks.loadMap = [](int map) {
            Map_nID = map;
            return true;
        };
        // The hooks go in after CharLinks_Reset and SaveLinks_Reset, which would otherwise put the
        // game's own ones back.
        g_charLinks.addAction = learn;
        g_charLinks.actionId = [](int record) {
            // The lookup tests for the record first, because operator[] would add an empty entry
            // for an unknown one.
            return actions().contains(record) ? actions()[record].first : -1;
        };
        g_saveLinks.actionLevel = [](int record) {
            return actions().contains(record) ? actions()[record].second : 0;
        };
        nPlayerList.fill(kNone);
        Map_nID = 1;
        Net_nState = 0;
        SaveSlot_nFrom = SlotPurpose::Load;
        Save_nMainPlayer = 0;
        pSelectedCharacter = 0;
        tSaveVariable[Pref::GameMode] = 0;
        // A fixed seed makes random draws repeat from run to run.
        RandSeed(5);
    }

    /// A record of a kind written by hand, so that the test fixes every field it reads.
    static int make(int id, int value = 0, int enchant = 0) {
        const int item = ItemMan_Allocate();
        Item_SetItemData(item, id);
        Item_SetCumCount(item, 1);
        Item_SetEtherIndex(item, kNoEtherSlot);
        Item_SetValue(item, value);
        Item_SetEnchantLevel(item, enchant);
        return item;
    }

    /// A party member (or, for place -1, a hired hero at home) with the given name.
    static int hero(int row, int place, int heroClass, int level, const char* name) {
        Pool<int, kStatCount> stats{};
        // Neighbouring stats and rows differ, so swapped values show up: row 2 gets 5, 6, 7 and so
        // on.
        for (int s = 0; s < kStatCount; ++s) stats[s] = 3 + s + row;
        // The row is asked for by number, and the rest of the helper writes to that row, so
        // getting another one fails the test.
        EXPECT_EQ(CharMan_CreatePlayer(heroClass, stats, level, false, row, kNone), row);
        StrCpy2(Hero_strName[row], name);
        if (place != kNone) nPlayerList[place] = row;
        // Row 0 gets 7 and row 3 gets 307, which tells the rows apart after a load.
        charPool[row].experience = 100 * row + 7;
        charPool[row].skillPoints = row + 1;
        Char_SetLocation(row, 10 + row, 12);
        // Health is at least 1 even if the maximum works out as 0, so a new hero does not start
        // with none.
        Char_SetAttribute(row, Attr::Hp, std::max(1, Char_GetAttribute(row, Attr::MaxHp)));
        return row;
    }

    std::vector<uint8_t> file(int slot) const {
        char name[16];
        Save_FileName(slot, name);
        return read(name);
    }
    void writeFile(int slot, const std::vector<uint8_t>& bytes) const {
        char name[16];
        Save_FileName(slot, name);
        write(name, bytes);
    }

    /// Pads and scrambles a stream as the game's own files are.
    static std::vector<uint8_t> wrap(std::vector<uint8_t> stream) {
        while ((stream.size() + 2) % 4 != 0) stream.push_back(0);
        // The length is taken before the last two bytes are added. A stream of 87 bytes is padded
        // to 90, n is 90, and the buffer handed to EncryptData is 92 bytes long.
        const int n = static_cast<int>(stream.size());
        stream.resize(stream.size() + 2);
        EXPECT_EQ(EncryptData(stream, EncryptMode::Scramble, n), 1);
        return stream;
    }
};

}  // namespace save_test
