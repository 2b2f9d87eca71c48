/*
 * Finds and tests targets for attacks and actions, and measures distance and direction between
 * bodies of different sizes. Searches walk a square of map cells, read the character on each cell
 * and leave their result in one of three places: the return value, the character's own targetList,
 * or the shared scratch list ArrTemp_nList. Each gather overwrites the scratch list, so it must be
 * read before the next search that uses it. Char_SelectTargetList is the entry for an action and
 * chooses the search by the action's target type. Distances go through GetRealLocation, so they
 * run between the nearest cells of two bodies.
 */
#include "game/character/targeting.h"

#include <algorithm>

#include "game/character/actions.h"
#include "game/character/attributes.h"
#include "game/character/character_creation.h"
#include "game/character/character_pool.h"
#include "game/character/movement.h"
#include "game/data/ids/items.h"
#include "game/data/tables/actions.h"
#include "game/data/tables/monsters.h"
#include "game/item/inventory.h"
#include "game/item/item_pool.h"
#include "game/item/item_record.h"
#include "game/item/item_rules.h"
#include "game/item/map_items.h"
#include "game/ui/list_widget.h"
#include "game/world/formula.h"
#include "game/world/game_state.h"
#include "game/world/map_grid.h"
#include "game/world/map_search.h"
#include "runtime/random.h"

namespace {

constexpr int kShieldClass = 13;
constexpr int kFarAway = 100;

CharRecord& rec(int row) {
    return charPool[row];
}

/// The character standing on a cell, or -1.
int characterAt(int x, int y) {
    if (!Map_CheckCoord(x, y)) return kNone;
    return Map_GetObjectIDWithType(x, y, MapObject::kCharacter);
}

/// Every cell of the square of `radius` tiles around (x, y), cut to the map, top row first.
template <class F>
void forSquare(int x, int y, int radius, F&& visit) {
    // The bounds are inclusive and already cut to the map. A visitor that returns false ends the
    // whole scan, not just the row, so a cell to be skipped must return true.
    const int x0 = Map_GetBeginTileX(x, radius), x1 = Map_GetEndTileX(x, radius);
    const int y0 = Map_GetBeginTileY(y, radius), y1 = Map_GetEndTileY(y, radius);
    for (int cy = y0; cy <= y1; ++cy)
        for (int cx = x0; cx <= x1; ++cx)
            if (!visit(cx, cy)) return;
}

// The kind is tested first because monsterId is used as a table index only for monsters.
bool isObject(int row) {
    const CharRecord& c = rec(row);
    return c.kind == CharKind::Monster && Monster_nType[c.monsterId] == 1;
}
bool isFixedTarget(int row) {
    const CharRecord& c = rec(row);
    return c.kind == CharKind::Monster && Monster_nType[c.monsterId] == 3;
}

void clearScratch() {
    ArrTemp_nCount = 0;
}
/// The list holds at most its size; a large crowd stops the scan.
bool addScratch(int row) {
    if (ArrTemp_nCount >= kScratchListSize) return false;
    ArrTemp_nList[ArrTemp_nCount++] = row;
    return true;
}

bool pickable(int row, int candidate, bool hostileOnly) {
    // The kNone test has to come before isFree, since most cells are empty and kNone is no row of
    // the pool.
    if (candidate == row || candidate == kNone || rec(candidate).isFree() || isObject(candidate))
        return false;
    if (hostileOnly && !Char_IsHostile(row, candidate)) return false;
    return Char_HeightMatches(row, candidate) && Char_CheckState(candidate, StateMask::kUntargetable);
}

void gather(int row, int x, int y, int radius, bool hostileOnly) {
    clearScratch();
    forSquare(x, y, radius, [&](int cx, int cy) {
        const int c = characterAt(cx, cy);
        if (!pickable(row, c, hostileOnly)) return true;
        return addScratch(c);
    });
}

bool alreadyListed(const CharRecord& c, int candidate) {
    for (int i = 0; i < c.targetCount; ++i)
        if (c.targetList[i] == candidate) return true;
    return false;
}

// Goes by the type of the monster's image, where isObject goes by the type in the monster table.
bool stillObject(int row) {
    return rec(row).kind == CharKind::Monster && Char_GetImageType(row) == 1;
}

/// The selected hero keeps a standing target of its own when it fits the pick.
bool keepsOwnTarget(int row, int reach, bool forControl) {
    const CharRecord& c = rec(row);
    const int t = c.target;
    // Char_CheckValid comes before the tests that read the target's record, as the hero may have
    // no target.
    if (row != pSelectedCharacter || !Char_CheckValid(t) || !Char_IsHostile(row, t)) return false;
    if (!Char_HeightMatches(row, t) || !Char_CheckState(t, StateMask::kUntargetable) || stillObject(t))
        return false;
    if (forControl && (rec(t).has(CharState::Summoned) || rec(t).has(CharState::Controlled))) return false;
    // The hero must be standing, and the target within reach measured between bodies.
    return c.currentAction == c.actionSlots[ActSlot::kStand] && Char_GetDistance(row, t) <= reach;
}

}  // namespace

int Char_GetImageType(int row) {
    const CharRecord& c = rec(row);
    if (c.kind != CharKind::Monster) return kNone;
    return MonImg_GetType(Monster_nImageIndex[c.monsterId]);
}

// Moves point 2 so that its gap to (x1, y1) equals the gap between the nearest cells. A body
// extends right and down from its tile. Example: size 2 at x 3 against size 1 at x 6 gives x 5, a
// gap of 2, as from cell 4 to cell 6. The min keeps the point from passing x1, so overlapping
// bodies give a gap of 0.
void GetRealLocation(int size1, int x1, int y1, int size2, int x2, int y2, int& outX, int& outY) {
    if (size2 > 1) {
        if (x2 < x1) x2 += std::min(size2 - 1, x1 - x2);
        if (y2 < y1) y2 += std::min(size2 - 1, y1 - y2);
    }
    if (size1 > 1) {
        if (x1 < x2) x2 -= std::min(size1 - 1, x2 - x1);
        if (y1 < y2) y2 -= std::min(size1 - 1, y2 - y1);
    }
    // Written last, from parameters taken by value, so a caller may pass the same variables as
    // input and output, as GetDirectionFromLocation does.
    outX = x2;
    outY = y2;
}

int GetDirectionFromLocation(int dir, int x1, int y1, int x2, int y2, int size1, int size2) {
    GetRealLocation(size1, x1, y1, size2, x2, y2, x2, y2);
    const int dx = x2 > x1 ? x2 - x1 : x1 - x2;
    const int dy = y2 > y1 ? y2 - y1 : y1 - y2;
    // The longer axis decides and a tie goes to the vertical one: 2 right and 2 down gives down.
    if (dy < dx) return x1 < x2 ? Direction::kRight : Direction::kLeft;
    // Reached with equal rows only if the columns are equal too, so there is no direction to
    // derive and the old one is kept.
    if (y1 == y2) return dir;
    return y1 < y2 ? Direction::kDown : Direction::kUp;
}

int Char_GetDistance(int a, int b) {
    const CharRecord& ca = rec(a);
    const CharRecord& cb = rec(b);
    int x = 0, y = 0;
    GetRealLocation(ca.bodySize, ca.tileX, ca.tileY, cb.bodySize, cb.tileX, cb.tileY, x, y);
    return Fast_Distance(ca.tileX, ca.tileY, x, y);
}

// Without an action only the character's extra reach is left.
int Char_GetActDistance(int row, int record) {
    const int act = Action_GetId(record);
    return Char_GetAttribute(row, Attr::ExtraReach) + (act == kNone ? 0 : ActData_nDistance[act]);
}

// Aims at the adjusted point instead of the target's own tile, so `stop` is counted between the
// bodies.
void Char_SetRealPath(int row, int target, int stop) {
    const CharRecord& c = rec(row);
    const CharRecord& t = rec(target);
    int x = 0, y = 0;
    GetRealLocation(c.bodySize, c.tileX, c.tileY, t.bodySize, t.tileX, t.tileY, x, y);
    Char_SetPath(row, x, y, stop);
}

bool Char_IsHostile(int a, int b) {
    return rec(a).side != rec(b).side;
}

// A character at kHeightAnyLevel, on either side, matches every height.
bool Char_HeightMatches(int a, int b) {
    const int ha = rec(a).height, hb = rec(b).height;
    return ha == hb || ha == kHeightAnyLevel || hb == kHeightAnyLevel;
}

// The attacker counts only while it is valid, still aims at this row and is in combat. Otherwise
// it is forgotten, so even a plain query changes the record.
int Char_CheckAttacked(int row) {
    CharRecord& c = rec(row);
    const int a = c.lastAttacker;
    if (Char_CheckValid(a) && rec(a).target == row && rec(a).inCombat == 1) return 1;
    c.lastAttacker = kNone;
    return 0;
}

// The order decides which reason is reported: a blocking state, then too little MP, then the
// cool-down, then the action's own condition. MP equal to the cost is enough, and the action is
// ready from readyTime itself on.
int Char_CheckDoAction(int row, int record, int now) {
    if (!Char_CheckState(row, StateMask::kNoLearnedAction)) return CheckResult::kBlocked;
    const ActRecord& a = actPool[record];
    if (Char_GetAttribute(row, Attr::Mp) < ActData_GetMana(a.actionId, a.level)) return CheckResult::kNoMp;
    if (now < a.readyTime) return CheckResult::kCoolingDown;
    return Char_CheckCondition(row, ActData_nCondition[a.actionId]);
}

int Char_CheckCondition(int row, int condition) {
    const CharRecord& c = rec(row);
    const int weapon = c.equipment[Equip::kMainHand];
    const int offHand = c.equipment[Equip::kOffHand];
    switch (condition) {
    case 0: return CheckResult::kMet;
    case 1:
        return offHand != kNone && Item_GetClass(offHand) == kShieldClass ? CheckResult::kMet
                                                                          : CheckResult::kNoShield;
    case 3: return weapon != kNone && Item_GetCategory(weapon) == 2 ? CheckResult::kMet : CheckResult::kUnmet;
    case 4:
        return offHand != kNone && Item_GetCategory(offHand) == 1 ? CheckResult::kMet : CheckResult::kUnmet;
    case 5: return c.has(CharState::Invisible) ? CheckResult::kMet : CheckResult::kUnmet;
    case 11: {
        // The stored values: reading through the cache would recompute them mid-check.
        const int64_t hp = c.attributes[static_cast<int>(Attr::Hp)];
        const int64_t maxHp = c.attributes[static_cast<int>(Attr::MaxHp)];
        // Needs strictly more than 5 percent: with a maximum of 200, 10 HP fails and 11 passes. 64
        // bits keep the multiplication from overflowing.
        return hp > maxHp * 5 / 100 ? CheckResult::kMet : CheckResult::kUnmet;
    }
    // A condition number without a case is never met.
    default: return CheckResult::kUnmet;
    }
}

// Takes the seeker's side and height instead of its row, and returns only a character of another
// side.
int Char_FindTargetOnTile(int side, int height, int x, int y) {
    const int c = characterAt(x, y);
    if (c == kNone || rec(c).isFree() || rec(c).side == side) return kNone;
    if (!Char_CheckState(c, StateMask::kUntargetable)) return kNone;
    const int h = rec(c).height;
    if (h != height && h != kHeightAnyLevel && height != kHeightAnyLevel) return kNone;
    return c;
}

void Char_SearchTarget(int row, int x, int y, int radius) {
    gather(row, x, y, radius, true);
}

void Char_SelectCommonTarget(int row, int radius, int hostile) {
    gather(row, rec(row).tileX, rec(row).tileY, radius, hostile == 1);
}

// Appends to the character's targetList without clearing it, so the caller resets the list first.
// With ally 1 only the same side is taken, with enemy 1 only the other, and with both 0 either
// side. A self of 1 leaves the character itself out.
void Char_SelectTargetArea(int row, int cx, int cy, int radius, int ally, int enemy, int self) {
    CharRecord& c = rec(row);
    forSquare(c.tileX, c.tileY, radius, [&](int x, int y) {
        if (c.targetCount >= kTargetListSize) return false;
        // Cuts the square to the reach around (cx, cy), testing the cell and not the body's own
        // tile: a large body counts as soon as one of its cells is in range.
        if (Fast_Distance(x, y, cx, cy) > radius) return true;
        const int t = characterAt(x, y);
        if (!Char_CheckValid(t) || (self == 1 && t == row) || isObject(t)) return true;
        if (ally == 1 && isFixedTarget(t)) return true;
        if (!Char_HeightMatches(row, t)) return true;
        const bool sameSide = !Char_IsHostile(row, t);
        if ((ally == 1 && !sameSide) || (enemy == 1 && sameSide)) return true;
        // A body of several tiles is met on more than one cell and must be listed once.
        if (alreadyListed(c, t)) return true;
        c.targetList[c.targetCount++] = t;
        return true;
    });
}

// Single-target types return a row. Area types fill targetList and return kNone, so kNone alone
// does not mean that nothing was found. The list is cleared first in every case, so no targets of
// an earlier action remain.
int Char_SelectTargetList(int row, int record) {
    Char_ResetTargetList(row);
    const int act = Action_GetId(record);
    if (act == kNone) return kNone;
    const int reach = Char_GetActDistance(row, record);
    const CharRecord& c = rec(row);
    auto area = [&](int ally, int enemy, int self) {
        Char_SelectTargetArea(row, c.tileX, c.tileY, reach, ally, enemy, self);
        return kNone;
    };
    switch (ActData_nTargetType[act]) {
    case TargetType::kSelf: return row;
    case TargetType::kAreaAllies: return area(1, 0, 0);
    case TargetType::kAreaEnemies: return area(0, 1, 0);
    case TargetType::kAreaAll: return area(0, 0, 0);
    case TargetType::kAreaOtherAllies: return area(1, 0, 1);
    case TargetType::kHeal: return Char_SelectTargetToHeal(row, reach, 0);
    case TargetType::kHealOthers: return Char_SelectTargetToHeal(row, reach, 1);
    case TargetType::kMez: return Char_SelectTargetToMez(row, reach);
    case TargetType::kControl: return Char_SelectTargetToControl(row, reach);
    default: return kNone;
    }
}

int Char_SelectTargetToHeal(int row, int reach, int self) {
    int best = kNone;
    // Starts above any real share, so the first ally found is taken even at full health.
    int bestShare = 99999;
    bool underAttackTaken = false;
    const CharRecord& c = rec(row);
    forSquare(c.tileX, c.tileY, reach, [&](int x, int y) {
        const int t = characterAt(x, y);
        if (!Char_CheckValid(t) || Char_IsHostile(row, t) || stillObject(t) || (self == 1 && t == row))
            return true;
        const int maxHp = Char_GetAttribute(t, Attr::MaxHp);
        // Health in whole percent; a maximum of 0 counts as 0 and avoids the division.
        const int share = maxHp > 0 ? Char_GetAttribute(t, Attr::Hp) * 100 / maxHp : 0;
        if (!underAttackTaken) {
            // Once the best so far is at 49 percent or less, an ally under attack takes its place
            // whatever its own share: one at 80 percent replaces an unattacked one at 40.
            if (bestShare <= 49 && Char_CheckAttacked(t)) {
                best = t;
                bestShare = share;
                underAttackTaken = true;
            } else if (share < bestShare) {
                best = t;
                bestShare = share;
            }
        } else if (Char_CheckAttacked(t) && share < bestShare) {
            best = t;
        }
        return true;
    });
    return best;
}

int Char_SelectTargetToMez(int row, int reach) {
    if (keepsOwnTarget(row, reach, false)) return rec(row).target;
    Char_SelectCommonTarget(row, reach, 1);
    // Leaves before the random pick at the end, which needs at least one entry.
    if (ArrTemp_nCount == 0) return kNone;
    for (int i = 0; i < ArrTemp_nCount; ++i) {
        const int t = ArrTemp_nList[i];
        // Prefers an enemy that is fighting but that nobody attacks in return, and not the one
        // this character already aims at.
        if (Char_CheckAttacked(t) || t == rec(row).target || rec(t).inCombat != 1) continue;
        if (rec(t).has(CharState::Asleep) || stillObject(t)) continue;
        return t;
    }
    // The selected hero still gets some enemy from the list when none fits; other characters get
    // kNone and do without.
    return row == pSelectedCharacter ? ArrTemp_nList[Rand(0, ArrTemp_nCount)] : kNone;
}

int Char_SelectTargetToControl(int row, int reach) {
    if (keepsOwnTarget(row, reach, true)) return rec(row).target;
    Char_SelectCommonTarget(row, reach, 1);
    // A character that is already summoned or controlled is never chosen here, not even in the
    // second pass.
    auto linked = [](int t) { return rec(t).has(CharState::Summoned) || rec(t).has(CharState::Controlled); };
    for (int i = 0; i < ArrTemp_nCount; ++i) {
        const int t = ArrTemp_nList[i];
        if (linked(t) || Char_CheckAttacked(t) || t == rec(row).target || stillObject(t)) continue;
        return t;
    }
    // Only the selected hero gets the second pass, which also accepts its own target, enemies
    // under attack and objects.
    if (row != pSelectedCharacter) return kNone;
    for (int i = 0; i < ArrTemp_nCount; ++i)
        if (!linked(ArrTemp_nList[i])) return ArrTemp_nList[i];
    return kNone;
}

int Char_FindBestTarget(int row) {
    const CharRecord& c = rec(row);
    int best = kNone;
    // Also the limit: a target at distance 100 or more never wins.
    int bestDistance = kFarAway;
    forSquare(c.tileX, c.tileY, Char_GetAttribute(row, Attr::Sight), [&](int x, int y) {
        const int t = Char_FindTargetOnTile(c.side, c.height, x, y);
        // Looks at a body only on its own tile, so a large one is judged once.
        if (t == kNone || rec(t).tileX != x || rec(t).tileY != y) return true;
        const int d = Char_GetDistance(row, t);
        bool wins = d < bestDistance;
        // Among equally near targets the one further along the facing direction wins: facing
        // right, a target at x 12 beats one at x 9. If that is equal too, the earlier one stays.
        if (!wins && d == bestDistance && best != kNone) {
            const CharRecord& b = rec(best);
            switch (c.direction) {
            case Direction::kDown: wins = y > b.tileY; break;
            case Direction::kLeft: wins = x < b.tileX; break;
            case Direction::kRight: wins = x > b.tileX; break;
            default: wins = y < b.tileY; break;
            }
        }
        if (wins) {
            best = t;
            bestDistance = d;
        }
        return true;
    });
    return best;
}

int Char_MakeReviveList(int row, int reach) {
    const CharRecord& c = rec(row);
    int x = 0, y = 0;
    // The free cell is only a condition here and its position is not used; without one the search
    // for tokens is not started.
    if (!Map_FindBestLoc(c.tileX, c.tileY, c.direction, x, y)) return kNoReviveRoom;
    for (const int entry : ItemMap_nInfo) {
        if (entry == ItemMapEntry::kFree) continue;
        const int item = ItemMapEntry::item(entry);
        if (!itemPool.contains(item) || itemPool[item].dataId() != ItemId::FallenHeroToken) continue;
        // The token's value is the row of the fallen character, so it is checked against the pool
        // before the record is read.
        const int fallen = itemPool[item].value();
        if (!charPool.contains(fallen) || rec(fallen).isFree() || Char_IsHostile(row, fallen)) continue;
        if (Fast_Distance(c.tileX, c.tileY, ItemMapEntry::column(entry), ItemMapEntry::row(entry)) <= reach)
            return fallen;
    }
    // Tokens on the map come first, the first fitting entry and not the nearest. A carried one is
    // used only if none fits, and needs no reach.
    const int carried = Inven_FindItem(ItemId::FallenHeroToken);
    return carried == kNone ? kNone : itemPool[carried].value();
}
