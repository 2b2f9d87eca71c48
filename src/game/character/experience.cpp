#include "game/character/experience.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "game/character/attributes.h"
#include "game/character/character_links.h"
#include "game/character/character_pool.h"
#include "game/data/ids/maps.h"
#include "game/data/tables/heroes.h"
#include "game/shell/analytics.h"
#include "game/shell/sound_cues.h"
#include "game/world/game_state.h"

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
    const int stat = ClassStat_nStatus[Class_nStatIndex[heroClass] + (level / 5 - 1) % count];
    Char_AddStatusMain(row, stat, 1);
}

}  // namespace

int Mon_GetExperience(int level, int attack, int maxHp, int defence, int magicResist, int evasion) {
    const int64_t L = level;
    const int64_t g = quotient(10LL * defence, 100 * L + 1000 + defence);
    const int64_t h = quotient(10LL * evasion, 200 - evasion);
    const int64_t m = quotient(10LL * magicResist, 200 - magicResist);
    const int64_t product = (g + 10 + h + m) * maxHp * (quotient(100LL * attack, maxHp) + 50);
    if (product < 0 || product > std::numeric_limits<int32_t>::max()) return level * level / 3 + 100;
    return static_cast<int>(product / 1000);
}

int Char_GetNextExperience(int level) {
    if (level > kMaxLevel - 1) return kMaxExperience;
    return 3 * level * level * level / 5 + 400 * level + 20 * level * level;
}

void Char_AddExperience(int row, int n) {
    if (isArenaMap(Map_nID)) return;
    CharRecord& c = charPool[row];
    c.experience = static_cast<int>(std::clamp<int64_t>(int64_t{c.experience} + n, 0, kMaxExperience));
    while (c.level() < kMaxLevel && c.experience >= Char_GetNextExperience(c.level())) Char_LevelUp(row);
}

void Char_LevelUp(int row) {
    CharRecord& c = charPool[row];
    c.experience -= Char_GetNextExperience(c.level());
    Char_AddStatusMain(row, static_cast<int>(Stat::Level), 1);
    const int level = c.level();
    g_charLinks.addEffect(row, row, kLevelUpEffect, 0);
    g_charLinks.npcLevelUp(row, level);
    if (level % 5 == 0) addCycleStat(row, level);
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
    g_charLinks.resetHate(row, 0);
    g_charLinks.setAction(row, c.actionSlots[ActSlot::kStand], kNone);
}
