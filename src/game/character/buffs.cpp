/*
 * Carries out action effects that outlast a hit or are not damage: timed buffs, periodic effects,
 * direct attribute changes, summoning and stealing. A buff is a packed word and a timer in one of
 * the target's few slots; Char_SetBuf and Char_GiveBuf lead to Char_Action_Buf, which picks a
 * slot, stores the word and then passes the effect on. Stat buffs change the stat's bonus at once,
 * so the slot must hold exactly what was added, while attribute buffs mark the attribute, which is
 * then recomputed from the slots. Summoning ties creature and caster together before the
 * creature's attributes are read, since its formulas depend on that tie.
 */
#include "game/character/buffs.h"

#include <algorithm>

#include "game/character/actions.h"
#include "game/character/attributes.h"
#include "game/character/character_creation.h"
#include "game/character/character_pool.h"
#include "game/character/combat_hits.h"
#include "game/character/effects.h"
#include "game/character/experience.h"
#include "game/character/targeting.h"
#include "game/data/ids/actions.h"
#include "game/data/ids/items.h"
#include "game/data/ids/maps.h"
#include "game/data/ids/texts.h"
#include "game/data/tables/actions.h"
#include "game/data/tables/monsters.h"
#include "game/data/tables/texts.h"
#include "game/item/drops.h"
#include "game/item/item_creation.h"
#include "game/item/map_items.h"
#include "game/shell/frame.h"
#include "game/ui/markup.h"
#include "game/world/formula.h"
#include "game/world/game_state.h"
#include "game/world/info_messages.h"
#include "game/world/map_grid.h"
#include "game/world/map_search.h"
#include "runtime/random.h"

namespace {

constexpr int kAllStatsUnit = 173;
constexpr int kWithdrawUnit = 59;
/// Buffs that outlast this are never evicted.
constexpr int kEvictionHorizonMs = 36000000;
constexpr int kValueMask = 0x3FF;
constexpr int kSummonLifetime = 60;
constexpr int kCloneAction = 81;
constexpr int kSummonAction = 57;
constexpr int kSummonBesideHero = 95;
constexpr int kSummonerSkill = 65;
constexpr int kRareSummon = 64;
/// The value of the appearing look that a new summon shows.
constexpr int kAppearingValue = 1;
/// Steal chances are out of a thousand, and a boss guards its goods five times as well.
constexpr int kStealRollRange = 1000;
constexpr int kStealFactor = 10;
constexpr int kBossStealFactor = 2;
constexpr int kFirstBossType = 4;

CharRecord& rec(int row) {
    return charPool[row];
}

bool sameSide(int a, int b) {
    return rec(a).side == rec(b).side;
}

/// Writes the common fields of a buff word and raises the "some buff" flag.
uint32_t buffWord(int caster, int target, int unit, int value) {
    uint32_t word = 0;
    BuffSlot::Active::set(word, true);
    BuffFields::Friendly::set(word, sameSide(caster, target));
    BuffSlot::Unit::set(word, unit);
    // Only the low ten bits survive: 1023 is kept, but 1030 becomes 6. Whoever needs the effective
    // value must read it back from the word.
    BuffSlot::Value::set(word, static_cast<uint32_t>(value) & kValueMask);
    BuffFields::Caster::set(word, caster);
    return word;
}

void store(int target, int slot, uint32_t word, int timer) {
    CharRecord& t = rec(target);
    t.buffs[slot] = word;
    t.buffTimers[slot] = timer;
    // The flag lives in the first slot's word whichever slot was filled. It must be raised after
    // the write above, because storing slot 0 replaces that word, flag included.
    BuffSlot::AnyActive::set(t.buffs[0], true);
}

void addToStats(int target, int unit, int attribute, int delta) {
    // Renewing a buff at the same strength ends here and leaves the derived attributes unmarked.
    if (delta == 0) return;
    if (unit == kAllStatsUnit) {
        for (int s = 0; s < kStatCount; ++s) Char_AddStatusSub(target, s, delta);
    } else if (attribute >= 0 && attribute < kStatCount) {
        Char_AddStatusSub(target, attribute, delta);
    }
}

int summonedMonster(int caster, int record, int monster, int& level) {
    const int act = Action_GetId(record);
    level = Monster_nLevel[monster];
    if (act == kCloneAction) {
        level = rec(caster).level();
        return rec(caster).monsterId;
    }
    if (act != kSummonAction) return monster;
    const int skill = actPool[record].level;
    // Skill levels up to 5, 10 and 15 and beyond choose the creature; the rare one may then
    // replace it, two levels above the caster.
    monster = skill <= 5 ? 48 : skill <= 10 ? 58 : skill <= 15 ? 42 : 84;
    level = rec(caster).level();
    const int rare = Char_SearchAction(caster, kSummonerSkill);
    if (rare != kNone && Rand(0, 100) < Action_GetValue1(rare, 1)) {
        level += 2;
        monster = kRareSummon;
    }
    return monster;
}

void bindSummon(int caster, int summon) {
    Char_InitSummon(caster);
    CharRecord& c = rec(caster);
    CharRecord& s = rec(summon);
    c.setSummonRole(LinkRole::Master);
    c.setSummonPartner(summon);
    s.setSummonRole(LinkRole::Linked);
    s.setSummonPartner(caster);
    // State, role and partner are set before any attribute is read. Without them the creature
    // would count as a plain monster and get its HP from the monster tables.
    Char_SetState(summon, static_cast<int>(CharState::Summoned),
                  kSummonLifetime + Char_GetAttribute(caster, Attr::SummonLinkValue));
    s.side = c.side;
    // Drops whatever was cached while it was still a plain monster, so that each attribute is
    // worked out again under the summon formulas.
    for (int a = 0; a < kAttrCount; ++a) {
        s.attributes[a] = 0;
        s.recalculate[a] = 1;
    }
    // Fills HP to the new maximum and also clears the HP flag raised by the loop; left raised, the
    // next read would recompute current HP as if it were a derived value.
    Char_SetAttribute(summon, Attr::Hp, Char_GetAttribute(summon, Attr::MaxHp));
    Char_AddEffect(caster, summon, EffectType::kAppearing, kAppearingValue);
}

bool noStealingHere() {
    return Map_nID == MapId::Arena || Map_nID == MapId::Siege || Map_nID == MapId::SiegeKeep;
}

/// Drops a stolen item at the free drop tile nearest to the victim; false when nothing was made.
bool dropStolen(int item, const CharRecord& victim) {
    if (item == kNone) return false;
    // Start on the victim's own tile, which stands unless the search changes it.
    int x = victim.tileX, y = victim.tileY;
    ItemMan_CheckDropLoc(victim.tileX, victim.tileY, x, y, 1);
    ItemMap_DropItem(item, x, y);
    return true;
}

}  // namespace

int Char_GetEmptyBufSlot(int row, int unit) {
    const CharRecord& c = rec(row);
    // An active slot of the same unit wins over a free one, so a buff renews in place instead of
    // stacking with itself.
    for (int s = 0; s < kBuffSlots; ++s)
        if (BuffSlot::Active::get(c.buffs[s]) && static_cast<int>(BuffSlot::Unit::get(c.buffs[s])) == unit)
            return s;
    for (int s = 0; s < kBuffSlots; ++s)
        if (!BuffSlot::Active::get(c.buffs[s])) return s;
    // With all slots taken, the buff that ends soonest gives way. A periodic one with 3 ticks left
    // counts as ending in 3000 ms and goes before one with 5000 ms to run. The answer is kNone
    // only if every buff lasts beyond the horizon of ten hours.
    int best = kNone;
    int64_t bestEnd = int64_t{g_nCurrentTime} + kEvictionHorizonMs;
    for (int s = 0; s < kBuffSlots; ++s) {
        const uint32_t word = c.buffs[s];
        // Periodic buffs are reckoned at 1000 ms a tick, although they tick every 2000 ms.
        const int64_t end = BuffFields::Periodic::get(word)
                                ? int64_t{g_nCurrentTime} + BuffFields::Ticks::get(word) * 1000
                                : c.buffTimers[s];
        if (end < bestEnd) {
            bestEnd = end;
            best = s;
        }
    }
    // Asking for a slot can thus end a buff, so call this only when the slot is about to be
    // filled.
    if (best != kNone) Char_Dispell(row, best);
    return best;
}

int Char_Action_DOT(int caster, int target, int unit, int amount, int ticks, int magic, int check) {
    if (Char_GetImageType(target) == 1) return 0;
    if (check == 1 && Char_CheckMagicEvasion(caster, target)) {
        Char_AddEffect(caster, target, EffectType::kMissOrBlock, 0);
        return 0;
    }
    const int bonus =
        Char_GetAttribute(caster, magic == 1 ? Attr::MagicDamageBonus : Attr::PhysicalDamageBonus);
    const int value = CalculateValue(CalcOp::PercentMore, amount, bonus);
    const int slot = Char_GetEmptyBufSlot(target, unit);
    // The computed value is returned even if no slot was found, so a result other than 0 does not
    // prove that the effect was stored.
    if (slot == kNone) return value;
    uint32_t word = buffWord(caster, target, unit, value);
    BuffFields::Periodic::set(word, true);
    // The field takes three bits, so 7 ticks are the most; 8 would become 0.
    BuffFields::Ticks::set(word, static_cast<uint32_t>(ticks) & 7);
    // The timer is set 1 ms ahead, not to the end of the effect; how long it lasts is in the tick
    // count.
    store(target, slot, word, g_nCurrentTime + 1);
    return value;
}

int Char_Action_Buf(int caster, int target, int unit, int value, int seconds, int attribute) {
    if (Char_GetImageType(target) == 1) return 0;
    if (Char_CheckMagicEvasion(caster, target)) {
        Char_AddEffect(caster, target, EffectType::kMissOrBlock, 0);
        return 0;
    }
    const int slot = Char_GetEmptyBufSlot(target, unit);
    // Only immunity and evasion answer 0; a target without a slot to give still counts as reached.
    if (slot == kNone) return 1;
    CharRecord& t = rec(target);
    // Read before the store below overwrites the slot, since the old strength is needed for the
    // difference.
    const uint32_t old = t.buffs[slot];
    // Only a slot still active renews; an ended one gave its bonus back already.
    const bool renewal = BuffSlot::Active::get(old) && static_cast<int>(BuffSlot::Unit::get(old)) == unit;
    const int oldValue = renewal ? static_cast<int>(BuffSlot::Value::get(old)) : 0;
    const uint32_t word = buffWord(caster, target, unit, value);
    const int stored = BuffSlot::Value::get(word);
    store(target, slot, word, g_nCurrentTime + std::max(seconds, 0) * 1000);
    // Returns before the code for attributes, because here the number names a stat. Renewing a
    // buff of 20 at 25 adds just 5.
    if (unit == kAllStatsUnit || ActUnit_nType[unit] == UnitKind::StatBuff) {
        // The bonus moves by what is kept in the slot, so that the dispel takes back exactly it.
        addToStats(target, unit, attribute, stored - oldValue);
        return 1;
    }
    if (unit == kWithdrawUnit) {
        // This unit also takes the target out of the fight: it goes back to its standing action.
        Char_SetAction(target, t.actionSlots[ActSlot::kStand], kNone);
        t.inCombat = 0;
    }
    if (attribute < 0 || attribute >= kAttrCount) return 1;
    Char_SetRecalculate(target, static_cast<Attr>(attribute));
    // A new buff on a maximum also raises the current value; a renewal does not, so recasting
    // cannot be used to heal. The maximum is read with the buff already in place: at 220, a unit
    // that adds 10 percent gives 22.
    if (!renewal &&
        (attribute == static_cast<int>(Attr::MaxHp) || attribute == static_cast<int>(Attr::MaxMp))) {
        const Attr maximum = static_cast<Attr>(attribute);
        const Attr current = maximum == Attr::MaxHp ? Attr::Hp : Attr::Mp;
        const int top = Char_GetAttribute(target, maximum);
        Char_AddAttribute(target, current, CalculateValue(ActUnit_nOption1[unit], top, value) - top);
    }
    return 1;
}

int Char_SetBuf(int caster, int target, int unit, int value, int seconds) {
    g_nReturn = Char_Action_Buf(caster, target, unit, value, seconds, ActUnit_nOption2[unit]);
    return g_nReturn;
}

int Char_GiveBuf(int caster, int target, int unit, int value) {
    // The duration comes from the unit's own expression with zeros for its inputs, so it does not
    // depend on the caster.
    const int seconds = Cal_GetValue(ActUnit_strValueExp2[unit], 0, 0);
    g_nReturn = Char_Action_Buf(caster, target, unit, value, seconds, ActUnit_nOption2[unit]);
    return g_nReturn;
}

void Char_Action_ChangeAttr(int, int target, int code, int attribute, int value) {
    if (attribute < 0 || attribute >= kAttrCount) return;
    const Attr a = static_cast<Attr>(attribute);
    // The value is written straight to the cache. For a derived attribute it lasts until the next
    // mark, as no slot remembers the change.
    Char_SetAttribute(target, a, CalculateValue(code, Char_GetAttribute(target, a), value));
}

void Char_Action_Summon(int caster, int record, int monster) {
    const CharRecord& c = rec(caster);
    int level = 0;
    monster = summonedMonster(caster, record, monster, level);
    if (!Monster.contains(monster)) return;
    // For this action the search for a tile starts at the selected hero, but the direction is
    // still the caster's.
    const int from = Action_GetId(record) == kSummonBesideHero && charPool.contains(pSelectedCharacter)
                         ? pSelectedCharacter
                         : caster;
    int x = 0, y = 0;
    if (!Map_FindBestLoc(rec(from).tileX, rec(from).tileY, c.direction, x, y)) return;
    const int size = MonImg_nSize[Monster_nImageIndex[monster]];
    const int facing = GetDirectionFromLocation(c.direction, c.tileX, c.tileY, x, y, c.bodySize, size);
    const int summon = CharMan_CreateMonster(monster, level, x, y, facing, false, true);
    if (summon == kNone) return;
    // A clone is left unbound: it gets no master, no limited lifetime and no change of side, and
    // just starts walking.
    if (Action_GetId(record) == kCloneAction) {
        Char_SetAction(summon, rec(summon).actionSlots[ActSlot::kWalk], kNone);
        return;
    }
    bindSummon(caster, summon);
}

void Char_Action_Steal(int caster, int target, int moneyChance, int itemChance) {
    if (noStealingHere()) return;
    const CharRecord& t = rec(target);
    const bool boss = t.kind == CharKind::Monster && Monster_nType[t.monsterId] >= kFirstBossType;
    const int factor = boss ? kBossStealFactor : kStealFactor;
    const int level = t.level();
    bool dropped = false;
    // Out of a thousand, a chance of 20 becomes 200, or 40 against a boss. Money and equipment are
    // rolled apart, so one theft can bring both, and the coins follow from the victim's maximum
    // HP.
    if (Rand(0, kStealRollRange) < moneyChance * factor) {
        const int coins = Item_CalMoneyFromMon(Char_GetAttribute(target, Attr::MaxHp));
        dropped = dropStolen(ItemMan_Produce(ItemId::Money, coins, level), t) || dropped;
    }
    if (Rand(0, kStealRollRange) < itemChance * factor)
        dropped = dropStolen(ItemMan_MakeEquip(kNone, level, kNone), t) || dropped;
    if (!dropped && caster == pSelectedCharacter)
        InfoMsg_Create(kInfoBand, InfoKind::kText, TextStr_strText[static_cast<int>(Text::NothingStolen)],
                       kNone, kNone, kNone);
}
