/*
 * Decides what a monster leaves behind and on which tile it lands. ItemMan_Generate reads the
 * monster's type, level and tile, weighs them against the party, and rolls each drop group on its
 * own. Every item made goes through dropBeside, which picks a tile and puts it on the map. Special
 * maps add coins and luck boxes and cut the money. The tile searches share the rule in qualifies,
 * so height, blocking and objects are judged alike next to the starting cell.
 */
#include "game/item/drops.h"

#include <cstdlib>
#include <vector>

#include "game/data/ids/items.h"
#include "game/data/tables/drops.h"
#include "game/data/tables/items.h"
#include "game/data/tables/monsters.h"
#include "game/item/item_creation.h"
#include "game/item/item_links.h"
#include "game/item/item_pool.h"
#include "game/item/item_rules.h"
#include "game/item/map_items.h"
#include "game/world/game_state.h"
#include "game/world/map_grid.h"
#include "game/world/spawner.h"
#include "runtime/random.h"

namespace {

constexpr int kFirstSpecialMap = 245;
constexpr int kLastSpecialMap = 254;
constexpr int kMaxMonsterMoney = 10'000;
constexpr int kPartyPlaces = 3;
constexpr int kDropBonusAttribute = 23;
constexpr int kMaxHpAttribute = 8;
constexpr int kMaxPenalty = 50;
constexpr int kFullChance = 10'000;
/// How far from a held cell the search for a tile to put its items on goes.
constexpr int kBesideSearchDistance = 8;
/// A cell height that matches every other for dropping.
constexpr int kAnyHeight = 6;

namespace DropGroupId {
enum Id : int { Money = 0, Miscellaneous = 1, Equipment = 2, Unique = 3, Special = 4, Count = 5 };
}

struct PartyView {
    int dropBonus = 0;
    int averageLevel = 0;
};

// Drop bonuses add up over the filled places, while levels are averaged with the fraction dropped:
// 10, 11 and 15 give 12. With no members the selected character's level is used, which also avoids
// dividing by zero.
PartyView partyView() {
    PartyView view;
    int members = 0, levels = 0;
    for (int place = 0; place < kPartyPlaces; ++place) {
        const int row = g_itemLinks.partyMember(place);
        if (row == kNone) continue;
        view.dropBonus += g_itemLinks.characterAttribute(row, kDropBonusAttribute);
        levels += g_itemLinks.characterLevel(row);
        ++members;
    }
    view.averageLevel = members > 0 ? levels / members : g_itemLinks.characterLevel(pSelectedCharacter);
    return view;
}

/// The chance of a group out of 10,000.
int groupChance(int group, int monsterType, const PartyView& party, int penalty) {
    // A group probability of 2,000 with a bonus of 25 gives 2,500, and a penalty of 20 then leaves
    // 2,000.
    int chance = DropGroup_nProbability[group] * (100 + party.dropBonus) / 100;
    // These fixed chances replace the one above, bonus included. The penalty still applies, so a
    // type above 5 drops equipment half the time at the full penalty of 50.
    if (group == DropGroupId::Equipment) {
        if (monsterType > 5)
            chance = kFullChance;
        else if (monsterType == 5)
            chance = 5'000;
        else if (monsterType == 4)
            chance = 2'000;
    }
    return chance * (100 - penalty) / 100;
}

int makeGroupItem(int group, int row, int monster, int level) {
    switch (group) {
    case DropGroupId::Money:
        return ItemMan_Produce(
            ItemId::Money, Item_CalMoneyFromMon(g_itemLinks.characterAttribute(row, kMaxHpAttribute)), level);
    case DropGroupId::Miscellaneous: return Drop_GetItemEtc(level);
    case DropGroupId::Equipment: return ItemMan_MakeEquip(monster, level, -1);
    case DropGroupId::Unique: return ItemMan_MakeUnique(level);
    // Special is the one group left for the default.
    default: return ItemMan_MakeSpecial(monster, level);
    }
}

void dropBeside(int item, int x, int y) {
    // Item makers can come back with nothing, so callers pass their result on without testing it.
    if (item == kNone) return;
    int tileX = x, tileY = y;
    ItemMan_CheckDropLoc(x, y, tileX, tileY, 1);
    ItemMap_DropItem(item, tileX, tileY);
}

void specialMapDrops(int monsterType, int level, int x, int y) {
    // Chances grow with the square of the level. At level 60 a strong monster has 30 in 100 for a
    // box and a certain coin roll, and a weak one has 1 in 100 for each.
    const int square = level * level;
    const bool strong = monsterType > 3;
    const int boxChance = strong ? square / 120 : square / 2400;
    const int coinChance = strong ? 100 : square / 3000;
    // At low levels the division can give 0 coins, which the test below filters out.
    const int coins = strong ? Rand(square / 2000, square / 1000 + 1) : 1;
    if (Rand(0, 100) < coinChance && coins > 0) {
        const int stack = ItemMan_Produce(ItemId::FestivalCoin, 0, level);
        if (stack != kNone) Item_SetCumCount(stack, coins);
        dropBeside(stack, x, y);
    }
    if (Rand(0, 100) < boxChance) {
        // The box goes up by one every 20 levels and stops at LuckBox5, which relies on the box
        // ids being consecutive.
        const int box = ItemId::LuckBox1 + level / 20;
        dropBeside(ItemMan_Produce(box < ItemId::LuckBox5 ? box : ItemId::LuckBox5, 0, level), x, y);
    }
}

// The bounds check comes first, so the map lookups after it see only valid coordinates. Heights
// must be equal unless either one is kAnyHeight.
bool qualifies(int x, int y, int height) {
    if (!Map_CheckCoord(x, y) || Map_GetObject(x, y) != kNone || Map_IsBlocking(x, y)) return false;
    const int other = g_itemLinks.validHeight(x, y);
    return other == height || other == kAnyHeight || height == kAnyHeight;
}

}  // namespace

// Two percent are lost for each level the monster is below the party average: level 10 against 18
// gives 16. The cap of 50 is reached at 25 levels.
int Drop_LevelPenalty(int monsterLevel, int averageLevel) {
    if (monsterLevel >= averageLevel) return 0;
    const int penalty = 2 * (averageLevel - monsterLevel);
    return penalty < kMaxPenalty ? penalty : kMaxPenalty;
}

bool Drop_IsSpecialMap(int mapId) {
    return mapId >= kFirstSpecialMap && mapId <= kLastSpecialMap;
}

// Scans from the top and returns the first row with both ids, or -1.
int DropMon_Find(int id, int monster) {
    for (int row = 0; row < DropMon.rows; ++row)
        if (DropMon_nItemData[row] == id && DropMon_nMonster[row] == monster) return row;
    return -1;
}

int Item_CalMoneyFromMon(int maxHp) {
    // A roll of 1000 becomes 20, then 30 with the added half, and 3 on a special map. The limits
    // come last, so a small amount cut to a tenth still pays 1.
    int money = Dice_Play(maxHp / 2, maxHp, 2) / 50;
    money += money / 2;
    if (Drop_IsSpecialMap(Map_nID)) money /= 10;
    return money < 1 ? 1 : (money > kMaxMonsterMoney ? kMaxMonsterMoney : money);
}

// The starting tile is the answer unless it already holds an item. Then the first free neighbour
// is taken, and if none is free, a random one of the starting tile and the usable neighbours
// shares its place. The last parameter is not used.
void ItemMan_CheckDropLoc(int x, int y, int& outX, int& outY, int) {
    outX = x;
    outY = y;
    const int height = g_itemLinks.validHeight(x, y);
    if (height == -1 || !Map_GetItem(x, y)) return;
    struct Tile {
        int x, y;
    };
    const Tile neighbours[] = {{x, y - 1}, {x - 1, y}, {x + 1, y}, {x, y + 1}};
    std::vector<Tile> taken{{x, y}};
    for (const Tile& tile : neighbours) {
        if (!qualifies(tile.x, tile.y, height)) continue;
        if (!Map_GetItem(tile.x, tile.y)) {
            outX = tile.x;
            outY = tile.y;
            return;
        }
        taken.push_back(tile);
    }
    const Tile& chosen = taken[Rand(0, static_cast<int>(taken.size()))];
    outX = chosen.x;
    outY = chosen.y;
}

// True for a cell held by an object other than a character, and false outside the map.
bool ItemMap_IsHeldCell(int x, int y) {
    if (!Map_CheckCoord(x, y)) return false;
    const int object = Map_GetObject(x, y);
    return object != kNone && Map_GetObjectType(object) != MapObject::kCharacter;
}

bool ItemMap_FindTileBeside(int x, int y, int& outX, int& outY) {
    const int height = g_itemLinks.validHeight(x, y);
    // The four neighbours first, with the drop tile's rules; then rings further out, row by row,
    // for a tile a character can stand on. A tile without items wins over one with items.
    bool found = false;
    for (int distance = 1; distance <= kBesideSearchDistance; ++distance) {
        for (int dy = -distance; dy <= distance; ++dy) {
            // Each ring is a diamond: the horizontal offset is what the vertical one leaves of the
            // distance. At the tips it is 0, so only one side is tried.
            const int rest = distance - std::abs(dy);
            for (int side = 0; side < (rest == 0 ? 1 : 2); ++side) {
                const int tx = x + (side == 0 ? -rest : rest), ty = y + dy;
                const bool open = distance == 1 ? qualifies(tx, ty, height) : Map_IsValid(tx, ty);
                if (!open) continue;
                if (!Map_GetItem(tx, ty)) {
                    outX = tx;
                    outY = ty;
                    return true;
                }
                if (!found) {
                    outX = tx;
                    outY = ty;
                    found = true;
                }
            }
        }
        // The preference for an empty tile holds within one ring only: a nearer tile with items
        // beats an empty one further out. When no ring has a tile, the outputs stay untouched.
        if (found) return true;
    }
    return false;
}

// The row must still hold the monster's data, since level, tile and health are read from it here.
// Each group is rolled separately, so one monster can leave nothing or several items.
void ItemMan_Generate(int row) {
    const int monster = g_itemLinks.monsterId(row);
    // A row without a monster id counts as type 0, which keeps the table chance for equipment.
    const int type = monster == kNone ? 0 : Monster_nType[monster];
    const int level = g_itemLinks.characterLevel(row);
    const PartyView party = partyView();
    const int penalty = Drop_LevelPenalty(level, party.averageLevel);
    int x = 0, y = 0;
    g_itemLinks.characterTile(row, x, y);
    for (int group = 0; group < DropGroupId::Count; ++group) {
        const int chance = groupChance(group, type, party, penalty);
        if (Rand(0, kFullChance) < chance) dropBeside(makeGroupItem(group, row, monster, level), x, y);
    }
    if (Drop_IsSpecialMap(Map_nID)) specialMapDrops(type, level, x, y);
}
