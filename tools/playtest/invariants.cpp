#include "playtest/invariants.h"

#include <algorithm>
#include <string>
#include <vector>

#include "game/character/actions.h"
#include "game/character/character_pool.h"
#include "game/character/effects.h"
#include "game/character/hate.h"
#include "game/character/pools.h"
#include "game/combat/action_objects.h"
#include "game/data/ids/maps.h"
#include "game/item/held_item.h"
#include "game/item/inventory.h"
#include "game/item/item_pool.h"
#include "game/item/map_items.h"
#include "game/shell/frame.h"
#include "game/story/npc_pool.h"
#include "game/ui/list_widget.h"
#include "game/world/game_state.h"
#include "game/world/map_grid.h"

namespace playtest {
namespace {

std::string str(int n) {
    return std::to_string(n);
}

bool isCharacterRow(int row) {
    return row >= 0 && row < kCharPoolSize;
}

/// Who holds each item, as the game's own places name them.
class ItemOwners {
public:
    explicit ItemOwners(std::vector<std::string>* faults) : faults_(faults), owner_(kItemPoolSize) {}

    /// `place` claims `item`; kNone claims nothing.
    void claim(int item, const std::string& place) {
        if (item == kNone) return;
        if (!Item_IsIndex(item)) {
            faults_->push_back(place + " names item " + str(item) + ", outside the pool");
            return;
        }
        if (itemPool[item].isFree()) {
            faults_->push_back(place + " names item " + str(item) + ", which is free");
            return;
        }
        std::string& first = owner_[item];
        if (!first.empty()) {
            faults_->push_back("item " + str(item) + " (data " + str(itemPool[item].dataId()) +
                               ") has two owners: " + first + " and " + place);
            return;
        }
        first = place;
    }
    bool claimed(int item) const { return !owner_[item].empty(); }
    const std::string& owner(int item) const { return owner_[item]; }

private:
    std::vector<std::string>* faults_;
    std::vector<std::string> owner_;
};

/// True while the list widget's entries are items that the list itself holds: the goods of a shop
/// or the crafting grid. Other item lists only show what the bags hold.
bool listHoldsItems() {
    return nState == ShellState::Game && nGameState == GAMESTATE_NPC_FUNC && Array_nType == ListType::Items;
}

/// The character on a grid cell, or kNone when the cell holds something else.
int characterOnCell(int word) {
    if (word == kNone) return kNone;
    const int type = Map_GetObjectType(word);
    return type == MapObject::kCharacter || type == MapObject::kWaitingHero ? Map_GetObjectID(word) : kNone;
}

bool covers(const CharRecord& c, int x, int y) {
    return c.tileX != kNone && x >= c.tileX && x < c.tileX + c.bodySize && y >= c.tileY &&
           y < c.tileY + c.bodySize;
}

bool inParty(int row) {
    for (int member : nPlayerList)
        if (member == row) return true;
    return false;
}

bool facesTheParty(int row) {
    for (int opponent : nEnemyList)
        if (opponent == row) return true;
    return false;
}

/// True while a scene plays: it lifts the ordinary monsters and the chance visitors off the grid,
/// walks NPCs as characters and over other cells, and puts everyone back when it ends.
bool scenePlays() {
    return nGameState == GAMESTATE_EVENT;
}

std::string describeCharacter(int row) {
    const CharRecord& c = charPool[row];
    const std::string what =
        c.kind == CharKind::Monster ? "monster " + str(c.monsterId) : "hero of class " + str(c.heroClass);
    const std::string where = c.tileX == kNone ? "with no tile" : "at " + str(c.tileX) + "," + str(c.tileY);
    return "character " + str(row) + " (" + what + ", " + where + ")";
}

/// A character that should stand on the grid: a living party member or monster with a tile.
bool standsInField(int row) {
    const CharRecord& c = charPool[row];
    if (c.isFree() || c.tileX == kNone || !Char_CheckValid(row)) return false;
    return row >= kFirstMonsterRow || inParty(row);
}

/// While a scene plays, the ordinary monsters and the members other than the main hero may be
/// lifted off the grid whole (they keep their tiles and come back when it ends); the main hero,
/// and anyone still partly on the grid, must stand there as in the field.
bool awayForScene(int row) {
    if (nGameState != GAMESTATE_EVENT || row == Save_nMainPlayer) return false;
    const CharRecord& c = charPool[row];
    for (int j = 0; j < c.bodySize; ++j)
        for (int i = 0; i < c.bodySize; ++i)
            if (characterOnCell(Map_GetObject(c.tileX + i, c.tileY + j)) == row) return false;
    return true;
}

}  // namespace

void checkItemOwners(std::vector<std::string>* faults) {
    ItemOwners owners(faults);
    for (int bag = 0; bag < kBagCount; ++bag) {
        owners.claim(Bag_nItem[bag], "bag place " + str(bag));
        for (int slot = 0; slot < kBagSlots; ++slot)
            owners.claim(Inven_nItem[bag][slot], "bag " + str(bag) + " slot " + str(slot));
    }
    for (int row = 0; row < kCharPoolSize; ++row) {
        if (charPool[row].isFree()) continue;
        for (int slot = 0; slot < Equip::kSlots; ++slot)
            owners.claim(charPool[row].equipment[slot], "character " + str(row) + " worn slot " + str(slot));
    }
    for (int entry = 0; entry < kMapItemCount; ++entry) {
        const int word = ItemMap_nInfo[entry];
        if (word != ItemMapEntry::kFree) owners.claim(ItemMapEntry::item(word), "ground entry " + str(entry));
    }
    if (Cursor_GetMode() == CursorMode::Carry) owners.claim(Cursor_nMoveItem, "the carried item");

    // The open shop's goods and the crafting grid hold what no other place holds; a list that only
    // shows the bags' items claims nothing. Kept stock, the goods with options that a shop keeps for
    // the next visit, waits in the pool unlisted until the map is left; it is the shops' alone.
    for (int item = 0; item < kItemPoolSize; ++item) {
        if (itemPool[item].isFree()) continue;
        if (itemPool[item].fix()) {
            if (owners.claimed(item))
                faults->push_back("item " + str(item) + " (data " + str(itemPool[item].dataId()) +
                                  ") is kept stock of the map's shops, but " + owners.owner(item) +
                                  " holds it too");
            continue;
        }
        if (owners.claimed(item)) continue;
        bool listed = false;
        if (listHoldsItems()) {
            for (int cell = 0; cell < kListCells && !listed; ++cell) listed = Array_nList[cell] == item;
        }
        if (listed) continue;
        faults->push_back("item " + str(item) + " (data " + str(itemPool[item].dataId()) +
                          ") is in use but nobody holds it");
    }
}

void checkGrid(std::vector<std::string>* faults) {
    for (int y = 0; y < kMapMaxTiles; ++y) {
        for (int x = 0; x < kMapMaxTiles; ++x) {
            const int word = Map_nObject[y * kMapMaxTiles + x];
            if (word == kNone) continue;
            const std::string cell = "cell " + str(x) + "," + str(y);
            const int type = Map_GetObjectType(word);
            const int id = Map_GetObjectID(word);
            if (!Map_CheckCoord(x, y)) {
                faults->push_back(cell + " lies outside the map but holds object " + str(word));
            } else if (type == MapObject::kNpc) {
                if (id >= kNpcPoolSize || npcPool[id].isFree())
                    faults->push_back(cell + " holds NPC slot " + str(id) + ", which is free");
                else if (npcPool[id].tileX != x || npcPool[id].tileY != y)
                    faults->push_back(cell + " holds NPC slot " + str(id) + ", which stands at " +
                                      str(npcPool[id].tileX) + "," + str(npcPool[id].tileY));
            } else if (const int row = characterOnCell(word); row != kNone) {
                if (!isCharacterRow(row) || charPool[row].isFree())
                    faults->push_back(cell + " holds character " + str(row) + ", which is free");
                else if (!covers(charPool[row], x, y))
                    faults->push_back(cell + " holds character " + str(row) + ", which stands at " +
                                      str(charPool[row].tileX) + "," + str(charPool[row].tileY));
            }
        }
    }
    if (nState != ShellState::Game || nGameState == GAMESTATE_CREATE || nGameState == GAMESTATE_START) return;
    for (int row = 0; row < kCharPoolSize; ++row) {
        if (!standsInField(row) || awayForScene(row)) continue;
        const CharRecord& c = charPool[row];
        for (int j = 0; j < c.bodySize; ++j) {
            for (int i = 0; i < c.bodySize; ++i) {
                const int x = c.tileX + i, y = c.tileY + j;
                if (!Map_CheckCoord(x, y)) continue;
                if (characterOnCell(Map_GetObject(x, y)) != row)
                    faults->push_back("character " + str(row) + " stands at " + str(x) + "," + str(y) +
                                      " but the grid holds " + str(Map_GetObject(x, y)) + " there");
            }
        }
    }
    for (int entry = 0; entry < kMapItemCount; ++entry) {
        const int word = ItemMap_nInfo[entry];
        if (word == ItemMapEntry::kFree) continue;
        const int x = ItemMapEntry::column(word), y = ItemMapEntry::row(word);
        if (!Map_GetItem(x, y))
            faults->push_back("ground entry " + str(entry) + " lies at " + str(x) + "," + str(y) +
                              ", whose cell has no item mark");
    }
}

void checkPools(std::vector<std::string>* faults) {
    // Learned actions: every record belongs to exactly one slot of a character in use.
    std::vector<int> holder(kActPoolSize, kNone);
    for (int row = 0; row < kCharPoolSize; ++row) {
        if (charPool[row].isFree()) continue;
        for (int slot = 0; slot < ActSlot::kCount; ++slot) {
            const int record = charPool[row].actionSlots[slot];
            if (record == kNone || record >= kCharacterActRecords) continue;
            if (record < 0 || record >= kActPoolSize || actPool[record].isFree()) {
                faults->push_back("character " + str(row) + " action slot " + str(slot) +
                                  " names free record " + str(record));
            } else if (holder[record] != kNone && holder[record] != row) {
                faults->push_back("action record " + str(record) + " is held by characters " +
                                  str(holder[record]) + " and " + str(row));
            } else {
                holder[record] = row;
            }
        }
    }
    for (int record = 0; record < kCharacterActRecords; ++record) {
        if (!actPool[record].isFree() && holder[record] == kNone)
            faults->push_back("action record " + str(record) + " (action " + str(actPool[record].actionId) +
                              ") is in use but no character holds it");
    }

    // Effect rows: one character each.
    std::vector<int> effectHolder(kEffectRows, kNone);
    for (int row = 0; row < kCharPoolSize; ++row) {
        const int effect = charPool[row].effectRow;
        if (charPool[row].isFree() || effect == kNone) continue;
        if (effect < 0 || effect >= kEffectRows)
            faults->push_back("character " + str(row) + " names effect row " + str(effect));
        else if (effectHolder[effect] != kNone)
            faults->push_back("effect row " + str(effect) + " is held by characters " +
                              str(effectHolder[effect]) + " and " + str(row));
        else
            effectHolder[effect] = row;
    }

    for (int i = 0; i < kActObjPoolSize; ++i) {
        const ActObjRecord& o = actobjPool[i];
        if (o.isFree()) continue;
        if (!isCharacterRow(o.owner) || charPool[o.owner].isFree())
            faults->push_back("action object " + str(i) + " belongs to character " + str(o.owner) +
                              ", which is free");
    }

    for (int i = 0; i < kHateEntries; ++i) {
        if (Hate_nInfo[i] == HateEntry::kFree) continue;
        const int who = Hate_GetWho(i), target = Hate_GetTarget(i);
        if (!isCharacterRow(who) || charPool[who].isFree() || !isCharacterRow(target) ||
            charPool[target].isFree())
            faults->push_back("hate entry " + str(i) + " joins " + str(who) + " and " + str(target) +
                              ", not both in use");
    }

    if (nState == ShellState::Game && nGameState != GAMESTATE_CREATE) {
        for (int place = 0; place < kPartySize; ++place) {
            const int row = nPlayerList[place];
            if (row != kNone && (!isCharacterRow(row) || charPool[row].isFree()))
                faults->push_back("party place " + str(place) + " names character " + str(row) +
                                  ", which is free");
        }
    }
}

void checkHolders(std::vector<std::string>* faults) {
    // The grid holds every character that any cell names, a large body by any of its cells.
    std::vector<bool> onGrid(kCharPoolSize, false);
    for (int word : Map_nObject) {
        const int row = characterOnCell(word);
        if (isCharacterRow(row)) onGrid[row] = true;
    }
    for (int row = 0; row < kCharPoolSize; ++row) {
        const CharRecord& c = charPool[row];
        if (c.isFree() || onGrid[row] || inParty(row) || facesTheParty(row)) continue;
        // Every hero row that is no member waits in the heroes' room, on its grid when it is loaded.
        if (row < kPlayerRows && c.kind == CharKind::Player) continue;
        if (scenePlays() && c.kind == CharKind::Monster) continue;
        faults->push_back(describeCharacter(row) +
                          " is in use but nothing holds it: no cell, party or scene");
    }

    for (int slot = 0; slot < kNpcPoolSize; ++slot) {
        const NPCRecord& n = npcPool[slot];
        if (n.isFree()) continue;
        const bool placed = n.tileX != kUnplaced && n.tileY != kUnplaced;
        const int word = placed ? Map_GetObject(n.tileX, n.tileY) : kNone;
        // An NPC stands on the grid as its own kind of object: a person, or a sign board.
        if (word != kNone && Map_GetObjectType(word) == n.objectType && Map_GetObjectID(word) == slot)
            continue;
        // The heroes' room hires at a desk that no cell shows; the online town's keeper is met
        // through the menu alone.
        if (!placed && n.objectType == NpcObject::WaitingHero && Map_nID == MapId::HeroesRoom) continue;
        if (!placed && n.objectType == NpcObject::Npc && Map_nID == MapId::OnlineTown) continue;
        if (scenePlays()) continue;
        const std::string where =
            placed ? "at " + str(n.tileX) + "," + str(n.tileY) + ", whose cell holds " + str(word)
                   : "off the grid";
        faults->push_back("NPC slot " + str(slot) + " (NPC " + str(n.npcData) + ", " + where + " on map " +
                          str(Map_nID) + ") is in use but nothing holds it");
    }
}

std::vector<std::string> checkGame() {
    std::vector<std::string> faults;
    if (nState != ShellState::Game) return faults;
    checkItemOwners(&faults);
    checkGrid(&faults);
    checkPools(&faults);
    checkHolders(&faults);
    return faults;
}

std::vector<PoolUse> countPools() {
    // The ground gives its oldest entry to new loot when it is full, and combat goes without a
    // hate entry, an effect row or an object when none is free.
    std::vector<PoolUse> pools = {
        {"characters", 0, kCharPoolSize},
        {"NPCs", 0, kNpcPoolSize},
        {"items", 0, kItemPoolSize, false, false},
        {"items away from the party and the ground", 0, kItemPoolSize},
        {"learned actions", 0, kCharacterActRecords},
        {"effect rows", 0, kEffectRows, true},
        {"action objects", 0, kActObjPoolSize, true},
        {"hate entries", 0, kHateEntries, true},
        {"ground entries", 0, kMapItemCount, true, false},
    };
    for (const CharRecord& c : charPool) pools[0].used += c.isFree() ? 0 : 1;
    for (const NPCRecord& n : npcPool) pools[1].used += n.isFree() ? 0 : 1;

    std::vector<bool> withParty(kItemPoolSize, false);
    auto hold = [&](int item) {
        if (Item_IsIndex(item)) withParty[item] = true;
    };
    for (int bag = 0; bag < kBagCount; ++bag) {
        hold(Bag_nItem[bag]);
        for (int slot = 0; slot < kBagSlots; ++slot) hold(Inven_nItem[bag][slot]);
    }
    for (const CharRecord& c : charPool)
        if (!c.isFree())
            for (int item : c.equipment) hold(item);
    for (int word : ItemMap_nInfo)
        if (word != ItemMapEntry::kFree) hold(ItemMapEntry::item(word));
    if (Cursor_GetMode() == CursorMode::Carry) hold(Cursor_nMoveItem);
    for (int item = 0; item < kItemPoolSize; ++item) {
        if (itemPool[item].isFree()) continue;
        ++pools[2].used;
        if (!withParty[item]) ++pools[3].used;
    }

    // The shared records past the characters' own are taken for good.
    for (int record = 0; record < kCharacterActRecords; ++record)
        pools[4].used += actPool[record].isFree() ? 0 : 1;
    for (const EffectRow& row : effectPool) pools[5].used += row.count == 0 ? 0 : 1;
    for (const ActObjRecord& o : actobjPool) pools[6].used += o.isFree() ? 0 : 1;
    for (uint32_t entry : Hate_nInfo) pools[7].used += entry == HateEntry::kFree ? 0 : 1;
    for (int entry : ItemMap_nInfo) pools[8].used += entry == ItemMapEntry::kFree ? 0 : 1;
    return pools;
}

void PoolGrowth::watch(const std::vector<PoolUse>& pools, std::vector<std::string>* faults) {
    for (const PoolUse& pool : pools) {
        bool known = false;
        for (PoolUse& peak : peaks_) {
            if (peak.name != pool.name) continue;
            peak.used = std::max(peak.used, pool.used);
            known = true;
        }
        if (!known) peaks_.push_back(pool);
        if (!pool.mayFill && pool.used >= pool.size)
            faults->push_back("the " + pool.name + " pool is full: " + str(pool.used) + " of " +
                              str(pool.size) + " in use");
    }
}

void PoolGrowth::sample(int map, const std::vector<PoolUse>& pools, std::vector<std::string>* faults) {
    for (const PoolUse& pool : pools) {
        if (!pool.watchGrowth) continue;
        // Monsters come back to their spawn points after a fight, and what they hold with them, so
        // a count that climbs back to where it stood on this map before is no growth: it must climb
        // sample after sample past every count the map showed earlier.
        std::vector<int>& counts = samples_[{map, pool.name}];
        counts.push_back(pool.used);
        const int taken = static_cast<int>(counts.size());
        if (taken < kSamples) continue;
        const auto climb = counts.end() - kSamples;
        const int earlier = climb == counts.begin() ? -1 : *std::max_element(counts.begin(), climb);
        const bool neverFell = std::is_sorted(climb, counts.end());
        if (neverFell && counts.back() - *climb >= kRise && counts.back() > earlier) {
            const std::string before =
                earlier < 0 ? "" : ", past the " + str(earlier) + " it reached there before";
            faults->push_back("the " + pool.name + " pool keeps growing on map " + str(map) + ": from " +
                              str(*climb) + " to " + str(counts.back()) + " over " + str(kSamples) +
                              " samples, never falling" + before);
            counts.clear();
        }
    }
}

std::string PoolGrowth::peaks() const {
    std::string text;
    for (const PoolUse& peak : peaks_)
        text += (text.empty() ? "" : ", ") + peak.name + " " + str(peak.used) + "/" + str(peak.size);
    return text;
}

}  // namespace playtest
