/*
 * Works out experience for kills and levels, raises levels, and brings characters out of combat or
 * back from death. Char_AddExperience calls Char_LevelUp until the remaining experience no longer
 * covers the next level. Char_ReviveByItem builds on Char_Revive, which finds a tile first, then
 * resets the states, removes the fallen-hero tokens and places the character.
 */
#include "game/character/experience.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "game/character/actions.h"
#include "game/character/attributes.h"
#include "game/character/character_drawing.h"
#include "game/character/character_links.h"
#include "game/character/character_pool.h"
#include "game/character/effects.h"
#include "game/character/hate.h"
#include "game/character/movement.h"
#include "game/data/ids/maps.h"
#include "game/data/tables/heroes.h"
#include "game/item/inventory.h"
#include "game/item/item_pool.h"
#include "game/item/item_rules.h"
#include "game/item/map_items.h"
#include "game/shell/analytics.h"
#include "game/shell/sound_cues.h"
#include "game/story/npc_pool.h"
#include "game/world/game_state.h"
#include "game/world/map_grid.h"

int g_SkillFlag = 0;

namespace {

constexpr int kLevelUpEffect = 1;
constexpr int kLevelUpSound = 41;
constexpr int kAnalyticsLevels = 12;
constexpr int kAnalyticsTopLevel = 24;

// A quotient whose divisor is 0 counts as 0.
int64_t quotient(int64_t a, int64_t b) {
    return b == 0 ? 0 : a / b;
}

bool isArenaMap(int map) {
    return map >= MapId::Arena && map <= MapId::SiegeKeep;
}

// Every fifth level adds a point to the next stat of the class's cycle.
void addCycleStat(int row, int level) {
    const int heroClass = charPool[row].heroClass;
    const int count = Class_nStatCount[heroClass];
    if (count <= 0) return;
    // With two stats in the cycle, level 5 gives index 0, level 10 index 1 and level 15 index 0
    // again. The count check above also keeps the modulo from dividing by 0.
    const int stat = ClassStat_nStatus[Class_nStatIndex[heroClass] + (level / 5 - 1) % count];
    Char_AddStatusMain(row, stat, 1);
}

constexpr int kFallenHeroToken = 291;  // an item holding a fallen hero's row as its value

bool isTokenOf(int item, int row) {
    return Item_IsIndex(item) && Item_GetItemData(item) == kFallenHeroToken && Item_GetValue(item) == row;
}

void removeFallenTokens(int row) {
    for (int& entry : ItemMap_nInfo) {
        if (entry == ItemMapEntry::kFree || !isTokenOf(ItemMapEntry::item(entry), row)) continue;
        const int x = ItemMapEntry::column(entry), y = ItemMapEntry::row(entry);
        // The tile's item mark goes only with its last item. The position and item are read from
        // the entry, so the entry is freed last.
        if (ItemMap_GetCount(x, y) == 1) Map_ResetItem(x, y);
        ItemMan_Dellocate(ItemMapEntry::item(entry));
        entry = ItemMapEntry::kFree;
    }
    // The bags are searched by position: the token is whatever item lies there.
    const int pos = Inven_FindItemByVal(kFallenHeroToken, row);
    if (pos == InvenPos::kNone) return;
    const int carried = Inven_nItem[InvenPos::bag(pos)][InvenPos::slot(pos)];
    if (isTokenOf(carried, row) && Inven_Remove(carried)) ItemMan_Dellocate(carried);
}

// Entering the normal or the rising state ends every other state.
void restartStates(int row, CharState state) {
    CharRecord& c = charPool[row];
    c.states = Flags<CharState>(state);
    c.stateEnds.fill(0);
}

}  // namespace

int Mon_GetExperience(int level, int attack, int maxHp, int defence, int magicResist, int evasion) {
    const int64_t L = level;
    const int64_t g = quotient(10LL * defence, 100 * L + 1000 + defence);
    const int64_t h = quotient(10LL * evasion, 200 - evasion);
    const int64_t m = quotient(10LL * magicResist, 200 - magicResist);
    // Evasion 100, attack 50 and 200 HP with no defence or resistance give (0 + 10 + 10 + 0) * 200
    // * (25 + 50) = 300000, and so 300 experience.
    const int64_t product = (g + 10 + h + m) * maxHp * (quotient(100LL * attack, maxHp) + 50);
    // A negative product, which resistances above 200 can cause, or one beyond the int range falls
    // back to a value from the level alone: 133 at level 10.
    if (product < 0 || product > std::numeric_limits<int32_t>::max()) return level * level / 3 + 100;
    return static_cast<int>(product / 1000);
}

int Char_GetNextExperience(int level) {
    if (level > kMaxLevel - 1) return kMaxExperience;
    // Level 10 needs 600 + 4000 + 2000 = 6600.
    return 3 * level * level * level / 5 + 400 * level + 20 * level * level;
}

void Char_AddExperience(int row, int n) {
    if (isArenaMap(Map_nID)) return;
    CharRecord& c = charPool[row];
    // Added in 64 bits so that the sum cannot overflow before the clamp. A loss stops at 0 and
    // takes no level back.
    c.experience = static_cast<int>(std::clamp<int64_t>(int64_t{c.experience} + n, 0, kMaxExperience));
    while (c.level() < kMaxLevel && c.experience >= Char_GetNextExperience(c.level())) Char_LevelUp(row);
}

void Char_LevelUp(int row) {
    CharRecord& c = charPool[row];
    // The cost is that of the old level, so it is paid before the level rises. At level 10 with
    // 7000 experience, 400 carry over.
    c.experience -= Char_GetNextExperience(c.level());
    Char_AddStatusMain(row, static_cast<int>(Stat::Level), 1);
    const int level = c.level();
    Char_AddEffect(row, row, kLevelUpEffect, 0);
    NPCMan_OnLevelUp(row, level);
    if (level % 5 == 0) addCycleStat(row, level);
    // The refill comes after the level and stat points, so that it reads the maximum that follows
    // them.
    Char_SetAttribute(row, Attr::Hp, Char_GetAttribute(row, Attr::MaxHp));
    Char_SetAttribute(row, Attr::Mp, Char_GetAttribute(row, Attr::MaxMp));
    ++c.skillPoints;
    g_SkillFlag = 1;
    DoPlaySound(kLevelUpSound);
    if (row == Hero_nIndex && level == kMaxLevel) Analytics_Event(kAnalyticsLevels, kAnalyticsTopLevel);
}

void Char_StopCombat(int row) {
    CharRecord& c = charPool[row];
    c.inCombat = 0;
    c.lastAttacker = kNone;
    // With 0 only the character's own hate is dropped; entries that others hold against it stay.
    Char_ResetHate(row, 0);
    Char_SetAction(row, c.actionSlots[ActSlot::kStand], kNone);
}

bool Char_Revive(int row, int x, int y, int direction, int hp, int mp) {
    int px = x, py = y;
    // The tile is sought before anything changes, so a failure leaves the character as it was.
    // With x at kNone it rises where it lies.
    if (x != kNone && !g_charLinks.findBestLoc(x, y, direction, px, py)) return false;
    restartStates(row, CharState::Normal);
    removeFallenTokens(row);
    CharRecord& c = charPool[row];
    c.currentAction = c.actionSlots[ActSlot::kStand];
    Char_SetAction(row, c.currentAction, kNone);
    if (x != kNone) {
        c.tileX = kNone;  // placed afresh: the cells it fell on are not touched
        Char_SetLocation(row, px, py);
        Char_ProcessLoc(row);
        Char_ProcessImg(row);
    }
    Char_SetAttribute(row, Attr::Hp, hp);
    Char_SetAttribute(row, Attr::Mp, mp);
    return true;
}

bool Char_ReviveByItem(int reviver, int row, int item) {
    const int share = Item_GetValue(item);
    const CharRecord& r = charPool[reviver];
    // The extra 1 keeps HP above 0 even for a share of 0; 30 percent of 250 gives 76.
    const int hp = Char_GetAttribute(row, Attr::MaxHp) * share / 100 + 1;
    const int mp = Char_GetAttribute(row, Attr::MaxMp) * share / 100;
    if (!Char_Revive(row, r.tileX, r.tileY, r.direction, hp, mp)) return false;
    // Replaces the normal state that Char_Revive has just set. Movement is barred while rising.
    restartStates(row, CharState::Rising);
    Item_Consume(item);
    return true;
}
