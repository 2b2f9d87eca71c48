/*
 * Works out a character's stats and derived attributes, from worn items, stat rules, passive
 * skills, buffs and map rules. Attributes sit in a cache on the character record beside one flag
 * each: whatever changes a source raises the flag through Char_SetRecalculate, and the next
 * Char_GetAttribute runs the chain of sources again. Stats work the other way round: item options,
 * skills and buffs are added to the stat's bonus at once and must be taken off again with the same
 * number. Players draw on the Status table, while monsters and summons draw on level formulas
 * scaled by their tables. Current HP and MP share the same arrays but are mostly set and added to
 * directly.
 */
#include "game/character/attributes.h"

#include <algorithm>
#include <cstdint>

#include "game/character/actions.h"
#include "game/character/character_links.h"
#include "game/character/character_pool.h"
#include "game/character/equipment.h"
#include "game/character/pools.h"
#include "game/character/targeting.h"
#include "game/data/ids/actions.h"
#include "game/data/ids/maps.h"
#include "game/data/tables/actions.h"
#include "game/data/tables/heroes.h"
#include "game/data/tables/items.h"
#include "game/data/tables/monsters.h"
#include "game/data/tables/texts.h"
#include "game/item/item_pool.h"
#include "game/item/item_rules.h"
#include "game/save/prefs.h"
#include "game/ui/markup.h"
#include "game/world/formula.h"
#include "game/world/game_state.h"
#include "runtime/strings.h"

// The third row ends at 10, so a higher stat whose search starts there has to find a later row in
// statusRangeRow.
constexpr Pool<int, 9> StatusD_nEndStatus{255, 255, 10, 255, 255, 255, 255, 255, 255};

namespace {

// Stats are cut to this before the range search, because no range ends higher; a stat of 300 is
// looked up as 255.
constexpr int kStatusRangeCap = 255;

constexpr int kActionShadowStep = 33;  // a passive that works only while invisible
constexpr int kActionSummon = 57;
constexpr int kActionSummonGuard = 63;
constexpr int kActionSummonVigour = 65;
constexpr int kShieldClass = 13;
constexpr int kCategoryOneHanded = 1;
constexpr int kConditionMet = 3;

enum MonsterType : int { Object = 1, Strong = 2, FixedTarget = 3 };

CharRecord& rec(int row) {
    return charPool[row];
}

// The level lives in a word of its own, outside the stats array, so index 6 must not be used on
// the array directly.
StatWord& statWord(int row, int stat) {
    return stat == static_cast<int>(Stat::Level) ? rec(row).levelWord : rec(row).stats[stat];
}

bool isArenaMap(int map) {
    return map >= MapId::Arena && map <= MapId::SiegeKeep;
}

// Raw access to the cache without any recompute. The value may be stale while the flag is raised,
// so readers outside the recompute path should go through Char_GetAttribute.
int& cached(int row, Attr a) {
    return rec(row).attributes[static_cast<int>(a)];
}
int& flag(int row, Attr a) {
    return rec(row).recalculate[static_cast<int>(a)];
}

bool isOffHandWeapon(int item, int slot) {
    return slot == Equip::kOffHand && Item_Check_Weapon(item);
}

int offHandClass(int row) {
    const int item = rec(row).equipment[Equip::kOffHand];
    return item == kNone ? kNone : Item_GetClass(item);
}

// The flag drops together with the store; if it stayed raised, each read would run the whole chain
// of sources again.
void recompute(int row, Attr a) {
    cached(row, a) = Char_CalculateAttribute(row, a);
    flag(row, a) = 0;
}

// Defence includes the shield's defence, so the two are recomputed together.
void recomputeDefence(int row) {
    // The shield goes first because the cached Defence is the sum of both: 120 of its own and a
    // shield of 30 are stored as 150. Char_CalculateAttribute alone would give the 120. If only
    // Defence is marked, the shield value already in the cache is used again.
    if (flag(row, Attr::ShieldDefence)) recompute(row, Attr::ShieldDefence);
    if (flag(row, Attr::Defence)) {
        recompute(row, Attr::Defence);
        cached(row, Attr::Defence) += cached(row, Attr::ShieldDefence);
    }
}

// Only ever lowers the current value; a higher maximum does not heal.
void keepWithin(int row, Attr current, int maximum) {
    if (cached(row, current) > maximum) cached(row, current) = maximum;
}

// Items: their own value and own-attribute options, then options on other attributes and class
// bonuses.
int fromWornItems(int row, Attr a, int value, bool firstPass) {
    // The running value passes from slot to slot, so a percentage option also scales what earlier
    // slots gave. Empty slots and items that fail the wear check add nothing in either pass.
    for (int slot = 0; slot < Equip::kSlots; ++slot) {
        const int item = rec(row).equipment[slot];
        if (item == kNone || !Char_CheckWearState(row, item, slot)) continue;
        if (firstPass) {
            value = Char_CalculateAttributeFromItem(row, a, item, slot, value);
            value = Char_CalculateAttributeFromItemOption(row, a, item, true, value);
        } else {
            value = Char_CalculateAttributeFromItemOption(row, a, item, false, value);
            value = Char_CalculateAttributeFromCInfo(row, a, item, slot, value);
        }
    }
    return value;
}

// Adds the passive units of the learned actions whose condition is met. The values in the action
// record are numbered from the action's first unit, hence unit - first.
int fromPassiveSkills(int row, Attr a, int value) {
    for (int record : rec(row).actionSlots) {
        if (record == kNone) continue;
        const int action = Action_GetId(record);
        if (!ActData.contains(action)) continue;
        if (Char_CheckCondition(row, ActData_nCondition[action]) != kConditionMet) continue;
        if (action == kActionShadowStep && !rec(row).has(CharState::Invisible)) continue;
        const int first = ActData_nUnitIndex[action];
        for (int unit = first; unit < first + ActData_nUnitCount[action]; ++unit) {
            if (ActUnit_nType[unit] != UnitKind::Passive || ActUnit_nOption2[unit] != static_cast<int>(a))
                continue;
            // A second value other than 0 means that the unit does not target an attribute. With 1
            // its target is a stat, which Char_InfluenceFromAction has already added to the stat's
            // bonus, so counting it here would mix up the two numberings.
            if (Action_GetValue2(record, unit - first) != 0) continue;
            value = CalculateValue(ActUnit_nOption1[unit], value, Action_GetValue1(record, unit - first));
        }
    }
    return value;
}

int fromBuffs(int row, Attr a, int value) {
    const CharRecord& c = rec(row);
    // The flag for any buff spares the slot scan in the common case. It must therefore be raised
    // whenever a slot is filled, or the buff would have no effect on attributes.
    if (!c.anyBuff()) return value;
    for (uint32_t buff : c.buffs) {
        if (!BuffSlot::Active::get(buff)) continue;
        const int unit = BuffSlot::Unit::get(buff);
        if (!ActUnit.contains(unit) || ActUnit_nType[unit] != UnitKind::Buff) continue;
        if (ActUnit_nOption2[unit] != static_cast<int>(a)) continue;
        // A block buff keeps its slot but counts only while a shield is in the off hand.
        if (a == Attr::BlockChance && offHandClass(row) != kShieldClass) continue;
        value = CalculateValue(ActUnit_nOption1[unit], value, BuffSlot::Value::get(buff));
    }
    return value;
}

// In the arena an attack far above the weapon's standard is flattened in three steps.
int flattenArenaAttack(int row, int c) {
    // Stands in for the weapon's standard when the main hand is empty, so bare-handed attack is
    // flattened hard.
    int v = 1;
    const int weapon = rec(row).equipment[Equip::kMainHand];
    if (weapon != kNone) {
        const int data = Item_GetItemData(weapon);
        const int limit = ItemData_nLevelLimit[data];
        v = ItemData_GetValue(data, limit == 0 ? 110 : limit);
    }
    // The steps run from the highest threshold down, each on the result of the one before. With a
    // standard of 100, an attack of 2000 loses 300 above 1000, then 480 of the 1700 above 500,
    // then 510 of the 1220 above 200, and ends at 710.
    if (10 * v < c) c -= (c - 10 * v) * 3 / 10;
    if (5 * v < c) c -= (c - 5 * v) * 4 / 10;
    if (2 * v < c) c -= (c - 2 * v) * 5 / 10;
    return std::max(c, 1);
}

// The default attack never waits past its own first active frame.
int capAttackDelay(int row, int value) {
    const int record = rec(row).actionSlots[ActSlot::kDefaultAttack];
    int firstActive = 0, frames = 0, wait = 0;
    // Without a default attack or its frame timing there is nothing to compare with, and the value
    // stands.
    if (record == kNone || !Action_GetFrameTiming(record, firstActive, frames, wait)) return value;
    // The result is never below the value passed in. With the first active frame 12, 8 frames, a
    // wait of 2 and a value of 1, the sum 11 does not pass 12, so 3 is returned and the sum
    // becomes 13.
    if (firstActive >= frames + wait + value) return firstActive - frames - wait + 1;
    return value;
}

// Runs last, so it sees the total of all other sources. The result is cached, so changing the map
// has no effect on an attribute until it is marked again.
int fromMapRules(int row, Attr a, int value) {
    if (a == Attr::Attack && isArenaMap(Map_nID)) return flattenArenaAttack(row, value);
    if (a == Attr::Sight && isArenaMap(Map_nID)) return value + 3;
    if (a == Attr::AttackDelay) return capAttackDelay(row, value);
    return value;
}

// Finds the row whose range holds the stat, searching from the rule's own row onwards. When no
// range fits, the starting row is used, so the answer is a valid row if the start was.
int statusRangeRow(int start, int stat) {
    const int s = std::min(stat, kStatusRangeCap);
    for (int r = start; r < StatusD.rows; ++r)
        if (s >= StatusD_nBeginStatus[r] && s <= StatusD_nEndStatus[r]) return r;
    return start;
}

int fromStatusRules(int row, Attr a, int value) {
    const CharRecord& c = rec(row);
    for (int i = 0; i < Status.rows; ++i) {
        if (Status_nAttribute[i] != static_cast<int>(a)) continue;
        // The class column is a bit mask with one bit for each hero class.
        if (((Status_nClass[i] >> c.heroClass) & 1) == 0) continue;
        if (Char_CheckCondition(row, Status_nCondition[i]) != kConditionMet) continue;
        const int s = Char_GetStatus(row, Status_nStatus[i]);
        int d = Status_nExpress[i];
        // With option 1 the express column is a StatusD row to start from; otherwise it is the
        // operand itself. The factor is in tenths: a default of 5, a formula result of 12 and a
        // factor of 15 give 5 + 180 / 10 = 23. An unknown row counts as a result of 0 and leaves
        // the default.
        if (Status_nOption[i] == 1) {
            const int f = StatusD.contains(d)
                              ? Cal_GetValue(StatusD_strExpress[statusRangeRow(d, s)], s, c.level())
                              : 0;
            d = Status_nDefault[i] + f * Status_nFactor[i] / 10;
        }
        value = CalculateValue(Status_nCalculate[i], value, d);
    }
    return value;
}

// The summoner's record of an action, -1 when it has not learned it.
int learnedRecord(int row, int action) {
    for (int record : rec(row).actionSlots)
        if (record != kNone && Action_GetId(record) == action) return record;
    return kNone;
}

int summonUnitValue(int record, int unit) {
    return Action_GetValue1(record, unit);
}

// A summoned creature's values follow its level and the summoner's skills. Answers false for an
// attribute that it takes as a plain monster.
bool summonedValue(int row, Attr a, int& out) {
    const CharRecord& c = rec(row);
    const int master = c.summonPartner();
    // Both ends of the link hold a partner, so the role must show that this is the creature and
    // not its master. If any of these checks fails, the caller falls back to the monster tables.
    if (!c.has(CharState::Summoned) || c.summonRole() != LinkRole::Linked) return false;
    if (!charPool.contains(master) || charPool[master].kind != CharKind::Player) return false;
    const int L = c.level();
    const int summon = learnedRecord(master, kActionSummon);
    const int guard = learnedRecord(master, kActionSummonGuard);
    const int vigour = learnedRecord(master, kActionSummonVigour);
    switch (a) {
    case Attr::Attack:
        // Three points a level, raised by the skill's percentage: at level 10 that is 30, and with
        // a skill value of 50 it is 150 * 30 / 100 = 45.
        out = summon == kNone ? 3 * L : (summonUnitValue(summon, 1) + 100) * 3 * L / 100;
        return true;
    case Attr::Defence:
        out = Mon_GetDefaultAttr(a, L) / 2;
        if (guard != kNone) out = out * (summonUnitValue(guard, 1) + 100) / 100;
        return true;
    case Attr::MagicResist:
        out = Mon_GetDefaultAttr(a, L) / 2;
        // Here the skill adds plain points, unlike defence above, where it is a percentage.
        if (guard != kNone) out += summonUnitValue(guard, 2);
        return true;
    case Attr::MaxHp:
        // At level 10 this is (10 * 190 + 300) / 3 = 733, before the skill's percentage.
        out = (L * (L + 180) + 300) / 3;
        if (vigour != kNone) out = out * (summonUnitValue(vigour, 0) + 100) / 100;
        return true;
    case Attr::WalkDelay: out = 0; return true;
    case Attr::AttackDelay: out = guard == kNone ? 7 : 7 - summonUnitValue(guard, 0); return true;
    default: return false;
    }
}

int fromMonsterRules(int row, Attr a) {
    const CharRecord& c = rec(row);
    int value = 0;
    if (summonedValue(row, a, value)) return value;
    // A controlled monster walks without delay, whatever its table or the level gap says; its
    // other attributes stay those of the monster.
    if (c.has(CharState::Controlled) && a == Attr::WalkDelay) return 0;
    return Monster_GetAttribute(c.monsterId, a, c.level());
}

int partyMemberCount() {
    return static_cast<int>(
        std::count_if(nPlayerList.begin(), nPlayerList.end(), [](int r) { return r != kNone; }));
}

bool hardMode() {
    return tSaveVariable[Pref::GameMode] != 0;
}

int firstStrongRow(int monsterId) {
    for (int r = 0; r < Monster2.rows; ++r)
        if (Monster2_nID[r] == monsterId) return r;
    return kNone;
}

// A table value of the monster: a Monster2 row for the stronger kinds, else its image set's.
int monsterTableValue(int id, Attr a, bool& strongRow) {
    // Only kinds above FixedTarget are looked up in Monster2. One without a row there falls back
    // to its image set, and strongRow then stays false, so the later scaling treats it as an
    // ordinary monster.
    const int k = Monster_nType[id];
    const int r = k > FixedTarget ? firstStrongRow(id) : kNone;
    strongRow = r != kNone;
    if (strongRow) {
        switch (a) {
        case Attr::Attack: return Monster2_nDamage[r];
        case Attr::Defence: return Monster2_nDefense[r];
        case Attr::Evasion: return Monster2_nEvasion[r];
        case Attr::MagicResist: return Monster2_nMagicResist[r];
        case Attr::MaxHp: return Monster2_nLife[r];
        case Attr::WalkDelay: return Monster2_nFrameWalk[r] / 2;
        case Attr::AttackDelay: return Monster2_nFrameAttack[r];
        default: return 0;
        }
    }
    const int img = Monster_nImageIndex[id];
    if (!MonImg.contains(img)) return 0;
    switch (a) {
    case Attr::Attack: return MonImg_nDamage[img];
    case Attr::Defence: return MonImg_nDefense[img];
    case Attr::MagicResist: return MonImg_nMagicResist[img];
    case Attr::MaxHp: return MonImg_nLife[img];
    case Attr::Evasion: return MonImg_nEvasion[img];
    case Attr::WalkDelay: {
        const int w = MonImg_nFrameWalk[img];
        // The image set's walking frames are halved and reduced by one, down to 0: 10 frames give
        // 4, while the same number in Monster2 gives 5.
        return w < 2 ? 0 : w / 2 - 1;
    }
    case Attr::AttackDelay:
        return Monster_nDefaultAttack[id] == 7 ? MonImg_nFrameAttack[img] : MonImg_nFrameAttack[img] + 2;
    default: return 0;
    }
}

// Weaker monsters walk slower behind a stronger main hero, so that the hero can get away.
int walkDelayByLevelGap(int value, int L, bool strongRow) {
    // Only a positive gap is divided. A hero of level 30 slows an ordinary level 20 monster by 5
    // and one with a Monster2 row by 2. A monster four levels above the hero loses 4 from its
    // delay, down to 0. Monsters up to level 4 keep a delay of at least 4.
    int e = charPool[Save_nMainPlayer].level() - L;
    if (e > 0) e /= strongRow ? 5 : 2;
    value += std::min(e, 5);
    if (value < 0) value = 0;
    if (L <= 4 && value <= 3) value = 4;
    return value;
}

int scaleByLevelDefault(int id, Attr a, int L, int value, bool strongRow) {
    const int k = Monster_nType[id];
    // The table value is a percentage of the level's default; 64 bits keep the product from
    // overflowing. Outside hard mode a level 10 monster has 200 HP by default, so 150 gives 300,
    // and the Strong kind gets 375.
    int64_t v = static_cast<int64_t>(value) * Mon_GetDefaultAttr(a, L) / 100;
    if (!strongRow) {
        if (a == Attr::MaxHp && k == Strong) v = v * 5 / 4;
        if (a == Attr::Attack && k == Strong) v = v * 11 / 10;
        // A party of one leaves the value alone, and each further member adds a fifth: 375 HP
        // become 525 for three.
        if (a == Attr::MaxHp || a == Attr::Attack) v = v * (partyMemberCount() + 4) / 5;
    }
    if (hardMode()) {
        // Above these limits growth is squeezed rather than cut off: a resistance of 90 becomes
        // 71, and at level 10 a defence of 2400 becomes 1500.
        if (a == Attr::MagicResist && v > 70) v = 70 + (v - 70) / 20;
        const int64_t c = 70LL * L + 700;
        if (a == Attr::Defence && v > c) v = c + (v - c) / 10;
    }
    return static_cast<int>(v);
}

// The attributes whose table values are percentages of the level's default; table values of the
// others are used as they are.
bool scalesWithLevel(Attr a) {
    return a == Attr::Attack || a == Attr::Defence || a == Attr::Evasion || a == Attr::MagicResist ||
           a == Attr::MaxHp;
}

}  // namespace

int Char_GetStatus(int row, int stat) {
    // The level is the whole word, not a main part plus a bonus, so it must not be split like the
    // other stats.
    if (stat == static_cast<int>(Stat::Level)) return static_cast<int>(rec(row).levelWord.word);
    return Char_GetStatusMain(row, stat) + Char_GetStatusSub(row, stat);
}

int Char_GetStatusMain(int row, int stat) {
    return statWord(row, stat).main();
}

int Char_GetStatusSub(int row, int stat) {
    return statWord(row, stat).bonus();
}

void Char_SetStatusMain(int row, int stat, int value) {
    statWord(row, stat).setMain(value);
    // Without this the attributes derived from the stat would keep their old cached values.
    Char_InfluenceFromStat(row, stat);
}

void Char_SetStatusSub(int row, int stat, int value) {
    statWord(row, stat).setBonus(value);
    Char_InfluenceFromStat(row, stat);
}

void Char_AddStatusMain(int row, int stat, int delta) {
    // Adds to the main part alone; starting from Char_GetStatus would turn the bonus into a
    // permanent gain.
    Char_SetStatusMain(row, stat, Char_GetStatusMain(row, stat) + delta);
}

void Char_AddStatusSub(int row, int stat, int delta) {
    Char_SetStatusSub(row, stat, Char_GetStatusSub(row, stat) + delta);
}

int Char_GetStatusStr(int row, int stat) {
    const int main = Char_GetStatusMain(row, stat);
    const int bonus = Char_GetStatusSub(row, stat);
    // The sign of the bonus picks the template, and a bonus of 0 shows the main value alone. The
    // shared text buffer is overwritten each time.
    if (bonus > 0)
        MakeStr2(g_strCommon, WV_CONST_STRING[31], main, bonus);
    else if (bonus < 0)
        MakeStr2(g_strCommon, WV_CONST_STRING[32], main, bonus);
    else
        MakeStr1(g_strCommon, Symbol_strText[24], main);
    return bonus;
}

void Char_InfluenceFromStat(int row, int stat) {
    const int heroClass = rec(row).heroClass;
    for (int i = 0; i < Status.rows; ++i) {
        // The same stat and class filter as in fromStatusRules, but the rule's condition is not
        // asked: marking an attribute too often costs just a recompute, while missing one leaves
        // it stale.
        if (Status_nStatus[i] != stat || ((Status_nClass[i] >> heroClass) & 1) == 0) continue;
        const int a = Status_nAttribute[i];
        if (a >= 0 && a < kAttrCount) Char_SetRecalculate(row, static_cast<Attr>(a));
    }
}

int Char_GetAttribute(int row, Attr a) {
    if (flag(row, a)) {
        if (a == Attr::Defence || a == Attr::ShieldDefence)
            recomputeDefence(row);
        else
            recompute(row, a);
        // Current HP and MP are trimmed here, on the read that recomputes the maximum. After a
        // bonus to the maximum is lost, they can stay above it until that read.
        if (a == Attr::MaxHp) keepWithin(row, Attr::Hp, cached(row, Attr::MaxHp));
        if (a == Attr::MaxMp) keepWithin(row, Attr::Mp, cached(row, Attr::MaxMp));
    }
    return cached(row, a);
}

void Char_SetAttribute(int row, Attr a, int value) {
    if ((a == Attr::Hp || a == Attr::Mp) && value < 0) value = 0;
    cached(row, a) = value;
    // A stored value of a derived attribute holds only until something marks it again; then the
    // sources replace it.
    flag(row, a) = 0;
}

void Char_AddAttribute(int row, Attr a, int delta) {
    cached(row, a) += delta;
    flag(row, a) = 0;
    if (a == Attr::Hp && delta < 0 && rec(row).has(CharState::Asleep))
        Char_ResetState(row, static_cast<int>(CharState::Asleep));
    if (a == Attr::Hp || a == Attr::Mp) {
        const int maximum = Char_GetAttribute(row, a == Attr::Hp ? Attr::MaxHp : Attr::MaxMp);
        int& current = cached(row, a);
        // With 80 HP of 100, a gain of 50 gives 130 and is cut to 100. The inner max keeps the
        // upper bound from falling below 0, since std::clamp needs its bounds in order.
        current = std::clamp(current, 0, std::max(maximum, 0));
    }
}

void Char_SetRecalculate(int row, Attr a) {
    // Without a one-handed item in the off hand the chance is settled at 0 at once and no flag is
    // raised. The slot is read as it is now, so it must be filled before a new off-hand weapon is
    // announced.
    if (a == Attr::OffHandChance) {
        const int item = rec(row).equipment[Equip::kOffHand];
        if (item == kNone || Item_GetCategory(item) != kCategoryOneHanded) {
            Char_SetAttribute(row, a, 0);
            return;
        }
    }
    // Defence holds the shield's share, so it goes stale with it. The reverse does not hold:
    // marking Defence leaves the shield value valid.
    if (a == Attr::ShieldDefence) flag(row, Attr::Defence) = 1;
    flag(row, a) = 1;
}

int Char_CalculateAttribute(int row, Attr a) {
    // Each source gets the value so far, so the order decides what a percentage applies to.
    // Options on an item's own attribute scale item values alone; those of the second pass, skills
    // and buffs also scale what the stats or the monster's level gave.
    int value = fromWornItems(row, a, 0, true);
    value = Char_CalculateAttributeFromStatus(row, a, value);
    value = fromWornItems(row, a, value, false);
    value = fromPassiveSkills(row, a, value);
    value = fromBuffs(row, a, value);
    return fromMapRules(row, a, value);
}

int Char_CalculateAttributeFromItem(int row, Attr a, int item, int slot, int value) {
    (void)row;
    // A weapon in the off hand does not add its own value, but its options still count.
    if (Item_GetAttribute(item) == static_cast<int>(a) && !isOffHandWeapon(item, slot))
        value += Item_GetValue(item);
    return value;
}

int Char_CalculateAttributeFromItemOption(int row, Attr a, int item, bool ownPass, int value) {
    (void)row;
    // Takes or skips the item as a whole, so over both passes each option counts once. An attack
    // option on a sword is applied before the stat rules, and one on a ring that gives another
    // attribute after them.
    if ((Item_GetAttribute(item) == static_cast<int>(a)) != ownPass) return value;
    for (int i = 0; i < Item_GetOptionCount(item); ++i) {
        const int option = Item_GetOptionData(item, i);
        if (!ItemOpt.contains(option) || ItemOpt_nType[option] != ItemOptionKind::Attribute) continue;
        if (ItemOpt_nOption[option] != static_cast<int>(a)) continue;
        value = CalculateValue(ItemOpt_nCalculateType[option], value, Item_GetOptionValue(item, i));
    }
    return value;
}

int Char_CalculateAttributeFromStatus(int row, Attr a, int value) {
    switch (rec(row).kind) {
    // Stat rules work on the item value passed in, whereas a monster's value is computed apart and
    // added.
    case CharKind::Player: return fromStatusRules(row, a, value);
    case CharKind::Monster: return value + fromMonsterRules(row, a);
    default: return value;
    }
}

int Char_CalculateAttributeFromCInfo(int row, Attr a, int item, int slot, int value) {
    (void)row;
    if (isOffHandWeapon(item, slot)) return value;
    const int itemClass = Item_GetClass(item);
    for (int r = 0; r < ItemSpec.rows; ++r)
        if (ItemSpec_nAttribute[r] == static_cast<int>(a) && ItemSpec_nOption[r] == itemClass)
            value = CalculateValue(ItemSpec_nCalculateType[r], value, ItemSpec_nValue[r]);
    return value;
}

int Monster_GetAttribute(int id, Attr a, int L) {
    if (!Monster.contains(id)) return 0;
    const int k = Monster_nType[id];
    if (k == FixedTarget) {
        // A fixed target has nothing but HP, which on the siege map comes from the online data.
        if (a != Attr::MaxHp) return 0;
        return Map_nID == MapId::Siege ? g_charLinks.onlineDataWord(0) : 100000;
    }
    if (k == Object) return a == Attr::MaxHp ? 1 : 0;
    // Stronger kinds recover faster: at level 20 a kind from 4 to 7 gets (20 * 3 + 30) / 10 = 9.
    if (a == Attr::HpRegen) return (L * (k > 7 ? 4 : k > 3 ? 3 : 2) + 30) / 10;
    bool strongRow = false;
    const int value = monsterTableValue(id, a, strongRow);
    // Both delays leave before the test for zero, because 0 is a real delay; for the other
    // attributes a zero in the table means the level's default.
    if (a == Attr::WalkDelay) return walkDelayByLevelGap(value, L, strongRow);
    if (a == Attr::AttackDelay) return value;
    if (value == 0) return Mon_GetDefaultAttr(a, L);
    if (scalesWithLevel(a)) return scaleByLevelDefault(id, a, L, value, strongRow);
    return value;
}

int Mon_GetDefaultAttr(Attr a, int L) {
    const int s = L * L;
    const bool setA = hardMode();
    switch (a) {
    // At level 10 the attack is 31 in hard mode and 30 otherwise, the defence 440 and 400, and the
    // maximum HP 210 and 200.
    case Attr::Attack: return setA ? (L * (s + 1800) + 9000) / 900 : (L * (s + 2662) + 13310) / 1331;
    case Attr::Defence: return setA ? ((2 * L + 100) * L + 1000) / 5 : 20 * L + 200;
    case Attr::CriticalChance: return 10;
    case Attr::Evasion: return setA ? L / 20 + 3 : 3;
    case Attr::MagicResist: return setA ? L / 2 + 5 : 10;
    case Attr::MaxHp: return setA ? (3 * s + 2 * L + 100) / 2 : (7 * s + 5 * L + 250) / 5;
    case Attr::HitRate: return 95;
    case Attr::Sight: return 3;
    default: return 0;
    }
}

void Char_InfluenceFromItem(int row, int item, int slot, bool on) {
    const int own = Item_GetAttribute(item);
    if (own >= 0 && own < kAttrCount) Char_SetRecalculate(row, static_cast<Attr>(own));
    const int itemClass = Item_GetClass(item);
    // Class bonuses are marked from the same table that Char_CalculateAttributeFromCInfo reads, so
    // the two must agree on how rows match.
    for (int r = 0; r < ItemSpec.rows; ++r) {
        const int a = ItemSpec_nAttribute[r];
        if (ItemSpec_nOption[r] == itemClass && a >= 0 && a < kAttrCount)
            Char_SetRecalculate(row, static_cast<Attr>(a));
    }
    for (int i = 0; i < Item_GetOptionCount(item); ++i) {
        const int option = Item_GetOptionData(item, i);
        if (!ItemOpt.contains(option)) continue;
        const int target = ItemOpt_nOption[option];
        if (ItemOpt_nType[option] == ItemOptionKind::Attribute && target >= 0 && target < kAttrCount)
            Char_SetRecalculate(row, static_cast<Attr>(target));
        else if (ItemOpt_nType[option] == ItemOptionKind::Status && target >= 0 && target < kStatCount)
            Char_AddStatusSub(row, target, on ? Item_GetOptionValue(item, i) : -Item_GetOptionValue(item, i));
    }
    if (slot == Equip::kOffHand && Item_GetCategory(item) == kCategoryOneHanded)
        Char_SetRecalculate(row, Attr::OffHandChance);
}

void Char_InfluenceFromAction(int row, int record, bool on) {
    const int action = Action_GetId(record);
    if (!ActData.contains(action)) return;
    const int first = ActData_nUnitIndex[action];
    for (int unit = first; unit < first + ActData_nUnitCount[action]; ++unit) {
        if (ActUnit_nType[unit] != UnitKind::Passive) continue;
        const int target = ActUnit_nOption2[unit];
        // The second value says what the target numbers: 1 means a stat, which is changed here,
        // and otherwise an attribute, which is marked for fromPassiveSkills to add up.
        if (Action_GetValue2(record, unit - first) == 1) {
            if (target < 0 || target >= kStatCount) continue;
            // The value is read anew at each call, so the old one must be taken off before
            // anything changes what the record gives.
            const int v = Action_GetValue1(record, unit - first);
            Char_AddStatusSub(row, target, on ? v : -v);
        } else if (target >= 0 && target < kAttrCount) {
            Char_SetRecalculate(row, static_cast<Attr>(target));
        }
    }
}
