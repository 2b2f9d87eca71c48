#include "playtest/invariants.h"

#include <string>
#include <vector>

#include "game/character/actions.h"
#include "game/character/character_pool.h"
#include "game/character/effects.h"
#include "game/character/hate.h"
#include "game/character/pools.h"
#include "game/combat/action_objects.h"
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

    // Shop goods and the crafting grid hold what no other place holds; kept stock waits in the pool
    // for the next visit. Neither may hold an item that a bag, a hero or the ground holds too.
    for (int item = 0; item < kItemPoolSize; ++item) {
        if (itemPool[item].isFree() || owners.claimed(item)) continue;
        bool listed = false;
        if (listHoldsItems()) {
            for (int cell = 0; cell < kListCells && !listed; ++cell) listed = Array_nList[cell] == item;
        }
        if (listed || itemPool[item].fix()) continue;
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

std::vector<std::string> checkGame() {
    std::vector<std::string> faults;
    if (nState != ShellState::Game) return faults;
    checkItemOwners(&faults);
    checkGrid(&faults);
    checkPools(&faults);
    return faults;
}

}  // namespace playtest
