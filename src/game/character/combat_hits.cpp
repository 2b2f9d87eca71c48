/*
 * Carries out a character's current action: a walking step, a launched object, one of three
 * special attacks, or the action's table units applied to its target list. The damage units lead
 * into the physical and magical hit functions, which roll for avoidance, work out the amount, run
 * the on-critical and on-attack extras, and then lower Hp and add hate. A hit that is turned back
 * runs the same function again with the roles swapped, under a shared depth limit. Effect_nHitType
 * is shared state: a hit sets it, a critical or a special look replaces it, and the effect and
 * sound at the end read it, so the order of those steps matters.
 */
#include "game/character/combat_hits.h"

#include <algorithm>
#include <span>

#include "game/character/actions.h"
#include "game/character/attributes.h"
#include "game/character/buffs.h"
#include "game/character/character_pool.h"
#include "game/character/effects.h"
#include "game/character/experience.h"
#include "game/character/hate.h"
#include "game/character/movement.h"
#include "game/character/targeting.h"
#include "game/combat/action_objects.h"
#include "game/combat/special_skills.h"
#include "game/data/ids/actions.h"
#include "game/data/ids/items.h"
#include "game/data/ids/sounds.h"
#include "game/data/ids/texts.h"
#include "game/data/tables/actions.h"
#include "game/data/tables/monsters.h"
#include "game/data/tables/texts.h"
#include "game/item/item_creation.h"
#include "game/item/item_rules.h"
#include "game/shell/sound_cues.h"
#include "game/ui/markup.h"
#include "game/world/formula.h"
#include "game/world/game_screen.h"
#include "game/world/game_state.h"
#include "game/world/info_messages.h"
#include "game/world/map_grid.h"
#include "runtime/random.h"
#include "runtime/strings.h"

// Holds the look of the hit being worked out. Each hit that lands sets it to normal first, and a
// nested hit writes to it as well.
int Effect_nHitType = HitType::kNormal;

namespace {

/// Two characters that both turn hits back would pass one hit between them for ever.
constexpr int kMaxTurnBacks = 16;
// Shared by the physical and the magical hit. It goes up just before a turned-back hit and down
// right after it, so it is 0 again once the outermost hit returns.
int turnBackDepth = 0;

/// Values of the miss effect.
namespace MissKind {
inline constexpr int kMiss = 0;
inline constexpr int kBlock = 1;
inline constexpr int kParry = 2;
}  // namespace MissKind
// Handed on as the seconds of the Invisible state that a critical hit may give its attacker.
constexpr int kInvisibleSeconds = 5;
/// The selected hero is told when this action's state change fails.
constexpr int kNoticedStateAction = ActionId::Sleep;
/// The attacks that play their attacker's swing sound.
constexpr int kSwingSoundActions[] = {ActionId::Arrow, ActionId::OffHandAttack, ActionId::Attack};
/// Weapon item classes, as their sounds tell them apart.
namespace WeaponClass {
inline constexpr int kBlade = 0;
inline constexpr int kLightBlade = 1;
inline constexpr int kBow = 2;
inline constexpr int kLongBow = 3;
inline constexpr int kGreatBlade = 4;
inline constexpr int kStaff = 5;
}  // namespace WeaponClass
/// A monster gains this per cent for each level above its victim, up to five levels.
constexpr int kLevelBonusPercent = 10;
// Levels beyond the fifth add nothing: a monster 8 levels above its victim gains 5 * 10 = 50 per
// cent.
constexpr int kMaxLevelBonusSteps = 5;
/// Monsters of this image type are still objects, which nothing taunts.
constexpr int kStillObjectImageType = 1;
/// The taunt's mark stays one frame more than this.
constexpr int kTauntMarkFrames = 5;
/// States a strike of a hit may give.
constexpr int kHitStateMask = 11;

using enum UnitKind::Id;

// Gives a reference into the pool without checking the row, so callers must rule out kNone first.
CharRecord& rec(int row) {
    return charPool[row];
}
int attr(int row, Attr a) {
    return Char_GetAttribute(row, a);
}
// For attribute numbers that come from the unit tables. One outside the range reads as 0 instead
// of reaching the cast.
int attr(int row, int a) {
    return a >= 0 && a < kAttrCount ? Char_GetAttribute(row, static_cast<Attr>(a)) : 0;
}
int levelOf(int row) {
    return Char_GetStatus(row, static_cast<int>(Stat::Level));
}
// An empty slot gives kNone, which matches none of the weapon classes.
int itemClassIn(int row, int slot) {
    const int item = rec(row).equipment[slot];
    return item == kNone ? kNone : Item_GetClass(item);
}
bool isOneOf(int value, std::initializer_list<int> set) {
    return std::find(set.begin(), set.end(), value) != set.end();
}

bool isBlade(int itemClass) {
    return itemClass == WeaponClass::kBlade || itemClass == WeaponClass::kLightBlade;
}

/// A blade in either hand or a great blade whooshes; a staff, a bow or a monster misses dully.
int missSound(int attacker) {
    if (rec(attacker).kind == CharKind::Monster) return SoundId::MissAll;
    const int weapon = itemClassIn(attacker, Equip::kMainHand);
    const int offHand = itemClassIn(attacker, Equip::kOffHand);
    // The main hand's staff is tested before the off hand, so a staff carried with a blade still
    // misses dully.
    if (weapon == WeaponClass::kStaff) return SoundId::MissAll;
    if (isBlade(weapon) || isBlade(offHand) || weapon == WeaponClass::kGreatBlade) return SoundId::SwordMiss;
    return SoundId::MissAll;
}

void showMiss(int attacker, int target, int kind) {
    Char_AddEffect(attacker, target, EffectType::kMissOrBlock, kind);
}

/// A monster that outranks its victim hits harder.
int levelBonus(int attacker, int target, int amount) {
    // Only monsters gain from rank. A level 12 monster against a level 9 victim has a difference
    // of 3, so 100 becomes 130.
    if (rec(attacker).kind != CharKind::Monster) return amount;
    const int diff = levelOf(attacker) - levelOf(target);
    return diff > 0 ? CalculateValue(CalcOp::PercentMore, amount,
                                     std::min(diff, kMaxLevelBonusSteps) * kLevelBonusPercent)
                    : amount;
}

// Doubles the amount before the on-critical extras, so those work on the doubled figure. The
// screen wave starts at 0 for the selected character's critical and goes back to -1, its value
// after a reset, for anyone else's.
int criticalStrike(int attacker, int target, int amount, int action) {
    Effect_nHitType = HitType::kCritical;
    amount = Char_OnCritical(attacker, target, amount * 2, action);
    nScreenWave = attacker == pSelectedCharacter ? 0 : -1;
    return amount;
}

// Raises the amount only for actions flagged in ActData_nSkill; a bonus of zero or less changes
// nothing.
int skillBonus(int attacker, int action, int amount) {
    const int bonus = attr(attacker, Attr::MarkedDamageBonus);
    return ActData_nSkill[action] && bonus > 0 ? CalculateValue(CalcOp::PercentMore, amount, bonus) : amount;
}

// The amount must be final here: the same number is taken from Hp and added to the target's hate
// of the attacker.
void takeHit(int attacker, int target, int amount) {
    Char_AddAttribute(target, Attr::Hp, -amount);
    Char_CalculateHatePoint(target, attacker, static_cast<int>(CalcOp::Add), amount);
    Player_AddHate(target);
}

void markAttacker(int attacker, int target) {
    rec(attacker).inCombat = 1;
    rec(target).lastAttacker = attacker;
}

// The tests stop at the first that fails, so no random number is drawn without a chance or at the
// depth limit. At the limit the hit simply carries on against the target.
bool turnsBack(int target) {
    const int chance = attr(target, Attr::StrikeBackChance);
    return chance > 0 && turnBackDepth < kMaxTurnBacks && Rand(0, 100) < chance;
}

/// How an action's hit looks beyond the usual spark: its own hit look, an extra effect entry, and
/// a sound (another on a critical hit).
struct HitLook {
    // Each table row is matched on this id, and fields a row leaves out keep defaults that change
    // nothing.
    int action;
    int hitType = kNone;  // -1 keeps the hit's own
    int effect = kNone;
    int effectValue = 0;
    int sound = SoundId::None;
    int criticalSound = SoundId::None;
};
// Blind and IceArrow replace the usual spark, while BossThorns keeps it and adds an effect. Charge
// and Justice only add a sound.
constexpr HitLook kPhysicalLooks[] = {
    {.action = ActionId::BossThorns, .effect = EffectType::kThornBoss},
    {.action = ActionId::Blind, .hitType = EffectType::kSmokePuff},
    {.action = ActionId::IceArrow, .hitType = EffectType::kIce},
    {.action = ActionId::Charge,
     .sound = SoundId::BloodAttack,
     .criticalSound = SoundId::BloodAttackCritical},
    {.action = ActionId::Justice, .sound = SoundId::Justice, .criticalSound = SoundId::Justice},
};
// HellFire borrows the fire ball's look but names no sound of its own here. MagicChain keeps the
// usual spark and adds a closing effect.
constexpr HitLook kMagicLooks[] = {
    {.action = ActionId::Hammer,
     .hitType = EffectType::kHammer,
     .sound = SoundId::Hammer,
     .criticalSound = SoundId::Hammer},
    {.action = ActionId::FireBall,
     .hitType = EffectType::kFireBall,
     .sound = SoundId::FireballDamage,
     .criticalSound = SoundId::FireballCriticalDamage},
    {.action = ActionId::HellFire, .hitType = EffectType::kFireBall},
    {.action = ActionId::Cold, .hitType = EffectType::kCold},
    {.action = ActionId::Holy,
     .hitType = EffectType::kHoly,
     .sound = SoundId::Hammer,
     .criticalSound = SoundId::Hammer},
    {.action = ActionId::MagicChain,
     .effect = EffectType::kAppearing,
     .effectValue = AppearingLook::kClosing},
};

// Queues the damage number first, then whatever the matching look adds, and the spark last. On
// return Effect_nHitType may hold a look's effect instead of normal or critical, and the swing
// sound relies on that difference.
void showHit(int attacker, int target, int action, int amount, std::span<const HitLook> looks) {
    // Read before the loop, because a matching look may overwrite Effect_nHitType while the choice
    // of sound still needs to know about the critical.
    const bool critical = Effect_nHitType == HitType::kCritical;
    Char_AddEffect(attacker, target, critical ? EffectType::kHeroDamage : EffectType::kDamage, amount);
    for (const HitLook& look : looks) {
        if (look.action != action) continue;
        if (look.effect != kNone) Char_AddEffect(attacker, target, look.effect, look.effectValue);
        if (look.hitType != kNone) Effect_nHitType = look.hitType;
        const int sound = critical ? look.criticalSound : look.sound;
        if (sound != SoundId::None) DoPlaySound(sound);
    }
    Char_AddEffect(attacker, target, Effect_nHitType, 0);
}

// The walk: a step along the path, or back to standing where the path gives out.
void walkStep(int row) {
    CharRecord& c = rec(row);
    // In the field state a walker without a target is left alone here: it takes no step and its
    // action does not change.
    if (c.target == kNone && nGameState == GAMESTATE_FIELD) return;
    if (Char_MoveAsPath(row)) return;
    // A monster that can no longer get to a player-side target divides its hate of it by 3 before
    // it stands still.
    if (c.side == Side::kMonsters && c.target != kNone && rec(c.target).side == Side::kPlayer)
        Char_CalculateHatePoint(row, c.target, static_cast<int>(CalcOp::Divide), 3);
    Char_SetAction(row, c.actionSlots[ActSlot::kStand], kNone);
}

// These actions only send out objects when they are processed; their units are not applied at that
// moment.
bool isLaunched(int act) {
    return isOneOf(act, {ActionId::Arrow, ActionId::LightArrow, ActionId::Missile, ActionId::DarkArrow,
                         ActionId::IceArrow, ActionId::FireBall, ActionId::Holy, ActionId::Stone,
                         ActionId::Poison, ActionId::Thorn});
}

// Sets one object for each listed target and stops at the first empty entry, so the list must have
// no gaps at this point. Invisibility ends once the objects are out.
void launch(int row, int record) {
    CharRecord& c = rec(row);
    for (int i = 0; i < kTargetListSize && c.targetList[i] != kNone; ++i)
        ActObjMan_Set(record, row, c.targetList[i], 0);
    if (c.has(CharState::Invisible)) Char_ResetState(row, static_cast<int>(CharState::Invisible));
}

/// Entries that died or were freed since the action began take nothing.
void dropFallenTargets(CharRecord& c) {
    // Clears entries in place and leaves gaps, so the loops that follow must skip kNone and not
    // stop at it. The target count stays as it was.
    for (int& t : c.targetList)
        if (t != kNone && (rec(t).isFree() || rec(t).has(CharState::Dead))) t = kNone;
}

// Carried from unit to unit of one action. The bonus starts at 0 and a Bonus unit sets it, so it
// counts only for the damage units that come after that one in the table.
struct UnitContext {
    int caster;
    int record;
    int act;
    int level;
    int first;
    int bonus = 0;
};

// Runs a step on each remaining target and strikes out those for which it returns false. Later
// units of the same action then pass them by: if a damage unit misses a target, a state change
// after it does not reach that target.
template <class F>
void forTargets(int caster, F&& apply) {
    for (int& t : rec(caster).targetList)
        if (t != kNone && !apply(t)) t = kNone;
}

// The stored count, which striking entries from the list does not lower. It tells whether the
// action had targets to begin with, not how many are left.
int listCount(int caster) {
    return rec(caster).targetCount;
}

// The bomb item lies on the caster's tile only when the bomb itself could be set, or it could
// neither explode nor be picked up.
void layBomb(int record, int caster) {
    if (ActObjMan_Set(record, caster, kNone, 0) == kNone) return;
    const CharRecord& c = rec(caster);
    ItemMan_ProduceOnMap(ItemId::Bomb, 0, 0, c.tileX, c.tileY, 1);
}

// Spends h per cent of the caster's maximum Hp and turns g per cent of that into Mp. With a
// maximum of 500, h 20 and g 50, it costs 100 Hp and gives 50 Mp.
void hpToMp(int caster, int g, int h) {
    int lost = static_cast<int>(int64_t{h} * attr(caster, Attr::MaxHp) / 100);
    // Leaves the caster at least 1 Hp: with 61 Hp left, a cost of 100 falls to 60. With 1 Hp left
    // the cost is 0 and nothing happens.
    lost = std::min(lost, attr(caster, Attr::Hp) - 1);
    if (lost < 1) return;
    const int gained = g * lost / 100;
    // The caster pays once however many targets there are, and each target receives the whole
    // gain.
    if (listCount(caster) > 0) Char_AddAttribute(caster, Attr::Hp, -lost);
    forTargets(caster, [&](int t) {
        Char_AddAttribute(t, Attr::Mp, gained);
        Char_AddEffect(caster, t, EffectType::kMana, gained);
        return true;
    });
}

// Takes up to g points of attribute o1 from each target and gives the caster points of o2. A
// target holding 30 when g is 50 loses 30.
void drain(int caster, int o1, int o2, int g) {
    int last = 0;
    forTargets(caster, [&](int t) {
        const int d = std::min(attr(t, o1), g);
        // The number comes from a table, so its range is checked before the cast; outside it, d
        // has already been worked out from an attribute of 0.
        if (o1 >= 0 && o1 < kAttrCount) Char_AddAttribute(t, static_cast<Attr>(o1), -d);
        Char_AddEffect(caster, t, EffectType::kDamage, d);
        Char_AddEffect(caster, t, EffectType::kHit, 0);
        Char_AddEffect(caster, t, EffectType::kHitFlash, 0);
        // Holds the amount of the latest target, not a sum, and that is what the caster receives
        // below.
        last = d;
        return true;
    });
    if (listCount(caster) > 0 && o2 >= 0 && o2 < kAttrCount) {
        Char_AddAttribute(caster, static_cast<Attr>(o2), last);
        Char_AddEffect(caster, caster, EffectType::kMana, last);
    }
}

// Reads one unit row and acts on its kind. The options o1 and o2 mean different things to each
// kind, while g and h are the two values for the action's level.
void applyUnit(UnitContext& u, int unit) {
    const int row = u.first + unit;
    const int kind = ActUnit_nType[row];
    const int o1 = ActUnit_nOption1[row];
    const int o2 = ActUnit_nOption2[row];
    const int g = ActData_GetValue1(u.act, u.level, unit);
    const int h = ActData_GetValue2(u.act, u.level, unit);
    const int caster = u.caster;
    switch (kind) {
    case Physical: {
        // Here o1 is the calculation and o2 the caster's attribute it starts from; an earlier
        // Bonus unit is added on top.
        int amount = CalculateValue(o1, attr(caster, o2), g) + u.bonus;
        const int offHand = rec(caster).equipment[Equip::kOffHand];
        // While one active frame is counted as done, the off-hand attack strikes with the off-hand
        // item's own attack value. This replaces the whole amount, bonus included.
        if (u.act == ActionId::OffHandAttack && rec(caster).activeFramesDone == 1 && offHand != kNone)
            amount = Char_CalculateAttributeFromItem(caster, Attr::Attack, offHand, Equip::kOffHand, 0);
        // A result below 1 strikes the target from the list, so the units that follow skip it.
        // Assassination keeps its targets even then.
        forTargets(caster, [&](int t) {
            return Char_Action_DD(caster, t, u.act, amount) >= 1 || u.act == ActionId::Assassination;
        });
        break;
    }
    case Magic: {
        const int amount = CalculateValue(o1, attr(caster, o2), g);
        forTargets(caster,
                   [&](int t) { return Char_Action_MagicDD(caster, t, u.act, amount + u.bonus, 0) >= 1; });
        // These sparks go on the caster once per unit, whether or not a target was hit.
        if (u.act == ActionId::HellFire) Char_AddEffect(caster, caster, EffectType::kFireSparks, 0);
        if (u.act == ActionId::Cold) Char_AddEffect(caster, caster, EffectType::kColdSparks, 0);
        break;
    }
    case Heal: {
        // The heal bonus raises the table value first, so 200 with a bonus of 10 becomes 220; a
        // Subtract option then turns the result into a loss. Here o2 is the attribute that
        // changes.
        int amount = CalculateValue(CalcOp::PercentMore, g, attr(caster, Attr::HealBonus));
        if (o1 == static_cast<int>(CalcOp::Subtract)) amount = -amount;
        forTargets(caster, [&](int t) {
            Char_Action_Heal(caster, t, o2, amount);
            return true;
        });
        break;
    }
    // Here o1 is the mask of states to clear, o2 the state, g the seconds and h the chance. A
    // failure does not strike the target from the list, so later units still reach it.
    case ChangeState:
        forTargets(caster, [&](int t) {
            if (Char_Action_ChangeState(caster, t, o1, o2, g, h) == 0 && u.act == kNoticedStateAction &&
                caster == pSelectedCharacter)
                InfoMsg_Create(kInfoBand, InfoKind::kText,
                               TextStr_strText[static_cast<int>(Text::StateChangeFailed)], kNone, kNone,
                               kNone);
            return true;
        });
        break;
    // Against a hostile target the flag is 1, otherwise 0, and it chooses which buffs may go; g
    // limits how many.
    case Dispel:
        forTargets(caster, [&](int t) {
            Char_Action_Dispell(caster, t, g, Char_IsHostile(caster, t) ? 1 : 0);
            return true;
        });
        break;
    case CoolDownReset:
        forTargets(caster, [&](int t) {
            Char_Action_InitSkill(caster, t);
            return true;
        });
        break;
    case Recalculate:
        if (o2 >= 0 && o2 < kAttrCount) Char_SetRecalculate(caster, static_cast<Attr>(o2));
        break;
    case HpToMp: hpToMp(caster, g, h); break;
    case Bonus: u.bonus = g; break;
    case Taunt:
        forTargets(caster, [&](int t) {
            // Returning true keeps the still object in the list for later units, though the taunt
            // itself passes it by.
            if (Char_GetImageType(t) == kStillObjectImageType) return true;
            Char_CalculateHatePoint(t, caster, static_cast<int>(CalcOp::Add), g);
            Char_AddEffect(caster, t, EffectType::kFollowCall, kTauntMarkFrames);
            return true;
        });
        break;
    case Drain: drain(caster, o1, o2, g); break;
    case Bomb: layBomb(u.record, caster); break;
    // The unit's own table row is handed over with its values. A target on which the effect does
    // not take is struck from the list.
    case OverTime:
        forTargets(caster, [&](int t) {
            return Char_Action_DOT(caster, t, row, g, h, ActData_nMagic[u.act], 1) >= 1;
        });
        break;
    case Buff:
    case StatBuff:
        forTargets(caster, [&](int t) { return Char_Action_Buf(caster, t, row, g, h, o2) != 0; });
        break;
    // Works on the caster alone, whatever the target list holds.
    case ChangeAttr: Char_Action_ChangeAttr(caster, caster, o1, o2, g); break;
    case Summon: Char_Action_Summon(caster, u.record, o1); break;
    case Steal:
        forTargets(caster, [&](int t) {
            Char_Action_Steal(caster, t, g, h);
            return true;
        });
        break;
    // Any other kind is passed over, and the remaining units still run.
    default: break;
    }
}

// Clears the fallen from the list, applies the units in table order, shows the cast effect on the
// targets still listed, and deals with the caster's invisibility last.
void applyUnits(int row, int record) {
    CharRecord& c = rec(row);
    // Must come before the units, which take each entry other than kNone to be a living character.
    dropFallenTargets(c);
    // A hit may put the caster to sleep and replace its action: read the action once.
    UnitContext u{row, record, actPool[record].actionId, actPool[record].level, 0};
    u.first = ActData_nUnitIndex[u.act];
    const int count = ActData_nUnitCount[u.act];
    for (int i = 0; i < count; ++i) applyUnit(u, i);
    // Shown after the units, so a target that was struck from the list does not get it.
    const int cast = ActData_nCastParam[u.act];
    if (cast != kNone)
        for (const int t : c.targetList)
            if (t != kNone) Char_AddEffect(row, t, cast, 0);
    if (c.has(CharState::Invisible)) {
        // The flag was lowered before the units ran, so a 1 here was set since then. In that case
        // combat stops and the state stays; otherwise acting ends the invisibility.
        if (g_bInvisibleState == 1)
            Char_StopCombat(row);
        else
            Char_ResetState(row, static_cast<int>(CharState::Invisible));
    }
}

// A range of action ids with both ends included, so {4, 6} covers 4, 5 and 6.
struct SoundRow {
    int first, last, sound;
};
constexpr SoundRow kSkillSounds[] = {
    {4, 6, SoundId::MagicAttack},   {11, 11, SoundId::MagicAttack}, {9, 9, SoundId::Sleep},
    {46, 46, SoundId::Sleep},       {10, 10, SoundId::Buff},        {44, 44, SoundId::Buff},
    {68, 68, SoundId::Buff},        {12, 12, SoundId::Hide},        {33, 33, SoundId::Hide},
    {21, 21, SoundId::BloodWhoosh}, {22, 22, SoundId::Challenge},   {23, 23, SoundId::WheelWind},
    {24, 24, SoundId::AdDefence},   {25, 25, SoundId::Rage},        {32, 32, SoundId::Assassination},
    {34, 34, SoundId::Murderous},   {35, 35, SoundId::Blind},       {36, 36, SoundId::Evasion},
    {37, 37, SoundId::Steal},       {45, 45, SoundId::Paralysis},   {48, 48, SoundId::RageGod},
    {49, 49, SoundId::Fear},        {56, 56, SoundId::Fireball},    {57, 57, SoundId::Call},
    {58, 58, SoundId::Cold},        {59, 59, SoundId::Mana},        {60, 60, SoundId::HellFire},
    {61, 61, SoundId::CoolTime},    {70, 70, SoundId::Grace},       {71, 71, SoundId::Guard},
    {72, 72, SoundId::Bless},       {73, 73, SoundId::MagicChain},
};

// A range of monster image rows with both ends included, and the two cries they share.
struct MonsterSound {
    int first, last, attack, death;
};
// Monster image rows and their cries. Most deaths sound one above the attack; a few rows break the
// pattern on purpose. The rows that were given new creatures (the wisp, the drowned, the great eel,
// the skater, the jackal, the bone cantor, the drowned chorister, 35 with Keeper Hessa, and 45-48
// with the desert's and the coast's) cry as those creatures do.
constexpr MonsterSound kMonsterSounds[] = {
    {0, 0, SoundId::MonsterFlyWormTypeAttack, SoundId::MonsterFlyWormTypeDeath},
    {16, 16, SoundId::MonsterFlyWormTypeAttack, SoundId::MonsterFlyWormTypeDeath},
    {33, 34, SoundId::MonsterFlyWormTypeAttack, SoundId::MonsterFlyWormTypeDeath},
    {1, 1, SoundId::MonsterGhostTypeAttack, SoundId::MonsterGhostTypeDeath},
    {2, 2, SoundId::MonsterWormTypeAttack, SoundId::MonsterWormTypeDeath},
    {18, 18, SoundId::MonsterWormTypeAttack, SoundId::MonsterWormTypeDeath},
    {3, 3, SoundId::MonsterSmallGreenHumanTypeAttack, SoundId::MonsterSmallGreenHumanTypeDeath},
    {6, 6, SoundId::MonsterSmallGreenHumanTypeAttack, SoundId::MonsterSmallGreenHumanTypeDeath},
    {4, 4, SoundId::MonsterWolfFoxTypeAttack, SoundId::MonsterWolfFoxTypeDeath},
    {5, 5, SoundId::MonsterPigTypeAttack, SoundId::MonsterPigTypeDeath},
    {7, 7, SoundId::MonsterGhostTypeAttack, SoundId::MonsterGhostTypeDeath},
    {28, 28, SoundId::MonsterGhostTypeAttack, SoundId::MonsterGhostTypeDeath},
    {14, 14, SoundId::MonsterGhostTypeAttack, SoundId::MonsterGhostTypeDeath},
    {8, 8, SoundId::MonsterHumanWolfTypeAttack, SoundId::MonsterHumanWolfTypeDeath},
    {9, 9, SoundId::MonsterGolemTypeAttack, SoundId::MonsterGolemTypeDeath},
    {10, 10, SoundId::MonsterSlimeTypeAttack, SoundId::MonsterSlimeTypeDeath},
    {11, 11, SoundId::MonsterBigAnimalTypeAttack, SoundId::MonsterBigAnimalTypeDeath},
    {12, 12, SoundId::MonsterZombieTypeAttack, SoundId::MonsterZombieTypeDeath},
    {32, 32, SoundId::MonsterDarkKnightTypeAttack, SoundId::MonsterDarkKnightTypeDeath},
    {50, 50, SoundId::MonsterDarkKnightTypeAttack, SoundId::MonsterDarkKnightTypeDeath},
    {13, 13, SoundId::MonsterDemonKnightTypeAttack, SoundId::MonsterDemonKnightTypeDeath},
    {35, 35, SoundId::MonsterHumanAttack, SoundId::MonsterHumanDeath},
    {25, 25, SoundId::MonsterHumanAttack, SoundId::MonsterDarkKnightTypeDeath},
    {15, 15, SoundId::MonsterHumanAttack, SoundId::MonsterHumanDeath},
    {31, 31, SoundId::MonsterWolfFoxTypeAttack, SoundId::MonsterWolfFoxTypeDeath},
    {37, 44, SoundId::MonsterHumanAttack, SoundId::MonsterHumanDeath},
    {51, 51, SoundId::MonsterHumanAttack, SoundId::MonsterHumanDeath},
    {17, 17, SoundId::MonsterSnakeTypeAttack, SoundId::MonsterSnakeTypeDeath},
    {26, 26, SoundId::MonsterSnakeTypeAttack, SoundId::MonsterSnakeTypeDeath},
    {19, 19, SoundId::MonsterOrcAttack, SoundId::MonsterOrcDeath},
    {20, 20, SoundId::MonsterFrogTypeAttack, SoundId::MonsterFrogTypeDeath},
    {21, 21, SoundId::MonsterMechTypeAttack, SoundId::MonsterMechTypeDeath},
    {23, 23, SoundId::MonsterMechTypeAttack, SoundId::MonsterMechTypeDeath},
    {27, 27, SoundId::MonsterMechTypeAttack, SoundId::MonsterMechTypeDeath},
    {22, 22, SoundId::MonsterZombieTypeAttack, SoundId::MonsterZombieTypeDeath},
    {24, 24, SoundId::MonsterZombieTypeAttack, SoundId::MonsterZombieTypeDeath},
    {29, 29, SoundId::MonsterRabbitTypeAttack, SoundId::MonsterRabbitTypeDeath},
    {30, 30, SoundId::MonsterFlyWormTypeAttack, SoundId::MonsterFlyWormTypeDeath},
    {36, 36, SoundId::MonsterDragonAttack, SoundId::MonsterDragonDeath},
    {45, 45, SoundId::MonsterWormTypeAttack, SoundId::MonsterWormTypeDeath},
    {46, 46, SoundId::MonsterZombieTypeAttack, SoundId::MonsterZombieTypeDeath},
    {47, 47, SoundId::MonsterWormTypeAttack, SoundId::MonsterWormTypeDeath},
    {48, 48, SoundId::MonsterFlyWormTypeAttack, SoundId::MonsterFlyWormTypeDeath},
    {49, 49, SoundId::MonsterBigDemonTypeAttack, SoundId::MonsterBigDemonTypeDeath},
};

// Gives the first range that holds the monster's image row, or null when none does, so callers
// must test the result. The row must be a monster's, since its monster id is used as an index.
const MonsterSound* monsterSoundOf(int row) {
    const int image = Monster_nImageIndex[charPool[row].monsterId];
    for (const MonsterSound& s : kMonsterSounds)
        if (image >= s.first && image <= s.last) return &s;
    return nullptr;
}

}  // namespace

// Puts the state shared between hits back to rest: a normal look, no screen wave, no returned
// damage and no turned-back hit under way.
void Combat_Reset() {
    Effect_nHitType = HitType::kNormal;
    nScreenWave = -1;
    g_nReturn = 0;
    turnBackDepth = 0;
}

// Sorts the current action into its way of working. Standing and having no action do nothing, and
// a walk returns before the flag and the sound, which belong to real actions.
void Char_ProcessAction(int row) {
    CharRecord& c = rec(row);
    const int record = c.currentAction;
    const int act = Action_GetId(record);
    if (act == kNone || act == ActionId::Stand) return;
    if (act == ActionId::Walk) {
        walkStep(row);
        return;
    }
    // Lowered before each action, because the units may raise it and the end of applyUnits tests
    // it.
    g_bInvisibleState = 0;
    Char_Action_Skill_Sound(act);
    if (isLaunched(act)) {
        launch(row, record);
    } else if (act == ActionId::Volley) {
        Char_Action_Multishot(row);
    } else if (act == ActionId::Charge) {
        Char_Action_BloodRush(row);
    } else if (act == ActionId::Spin) {
        Char_Action_WindSword(row);
    } else {
        applyUnits(row, record);
    }
}

// A monster above its attacker evades by the square of the level difference plus its own chance,
// at most 70 in all. Six levels and a chance of 5 give 36 + 5 = 41; nine levels give 81, cut to
// 70. Other characters have only their own chance.
bool Char_CheckPerfectEvade(int attacker, int target) {
    int g = 0;
    if (rec(target).kind == CharKind::Monster) {
        const int d = levelOf(target) - levelOf(attacker);
        if (d > 0) g = d * d;
    }
    return Rand(0, 100) < std::min(70, g + attr(target, Attr::FullEvasionChance));
}

// Friendly magic is not evaded. Hostile magic faces two separate rolls, the perfect evasion and
// then the resistance, and either one is enough.
bool Char_CheckMagicEvasion(int caster, int target) {
    if (!Char_IsHostile(caster, target)) return false;
    return Char_CheckPerfectEvade(caster, target) || Rand(0, 100) < attr(target, Attr::MagicResist);
}

// The per cent of damage that a defence takes away, which shrinks as the attacker's level grows. A
// defence of 2000 gives 800000 / 10000 = 80 against level 10, but 800000 / 22000 = 36 against
// level 40.
int Char_GetDefRate(int attacker, int defence) {
    const int64_t divisor = int64_t{levelOf(attacker)} * 400 + defence + 4000;
    // Keeps a defence far below zero from causing a division by zero or a negative divisor.
    if (divisor <= 0) return 100;
    // The formula alone can pass 100: a defence of 8000 against level 10 gives 3200000 / 16000 =
    // 200, which is cut to 100.
    return static_cast<int>(std::min<int64_t>(100, int64_t{defence} * 400 / divisor));
}

// On a successful roll, softens the hit by the shield's defence times ten, put through the same
// rate. A shield defence of 100 counts as 1000, which against level 10 takes 400000 / 9000 = 44
// per cent.
int Char_CheckShieldDef(int attacker, int target, int amount) {
    if (Rand(0, 100) < attr(target, Attr::BlockChance))
        return CalculateValue(CalcOp::PercentLess, amount,
                              Char_GetDefRate(attacker, attr(target, Attr::ShieldDefence) * 10));
    return amount;
}

// Rolls in turn for a miss, a parry, a turned-back hit and a block, each of which ends the hit
// with 0. Otherwise it returns the damage the target itself took, without the enchant strike or a
// summon's share.
int Char_Action_DD(int attacker, int target, int action, int amount) {
    // Evasion is taken straight off the hit rate: 95 against 20 leaves 75 to roll under. The
    // perfect evasion is a separate roll made first.
    if (Char_CheckPerfectEvade(attacker, target) ||
        Rand(0, 100) >= attr(attacker, Attr::HitRate) - attr(target, Attr::Evasion)) {
        DoPlaySound(missSound(attacker));
        showMiss(attacker, target, MissKind::kMiss);
        return 0;
    }
    if (Rand(0, 100) < attr(target, Attr::ParryChance)) {
        // This sound plays only when the attacker's own target is row 0.
        if (rec(attacker).target == 0) DoPlaySound(SoundId::IronDefence);
        showMiss(attacker, target, MissKind::kParry);
        return 0;
    }
    if (turnsBack(target)) {
        ++turnBackDepth;
        // The target now strikes the attacker with the same amount, and that hit goes through all
        // its own rolls. The outer hit returns 0, so its damage is left in g_nReturn.
        g_nReturn = Char_Action_DD(target, attacker, action, amount);
        --turnBackDepth;
        return 0;
    }
    if (Rand(0, 100) < attr(target, Attr::BlockChance)) {
        if (rec(attacker).target == 0) DoPlaySound(SoundId::BucklerDefence);
        showMiss(attacker, target, MissKind::kBlock);
        return 0;
    }
    // Set only after the ways out above, since a turned-back hit leaves its own look behind.
    Effect_nHitType = HitType::kNormal;
    amount = levelBonus(attacker, target, amount);
    // The block chance is rolled a second time in here: the roll above stops a hit outright, this
    // one only weakens it.
    amount = Char_CheckShieldDef(attacker, target, CalculateValue(CalcOp::PercentOf, amount, Rand(90, 111)));
    // The reductions follow one another and are not added up: 200 with a reduction of 10 becomes
    // 180, and a defence rate of 40 then leaves 108.
    amount = CalculateValue(CalcOp::PercentLess, amount, attr(target, Attr::DamageReduction));
    amount =
        CalculateValue(CalcOp::PercentLess, amount, Char_GetDefRate(attacker, attr(target, Attr::Defence)));
    int extra = 0;
    const int strikeChance = attr(attacker, Attr::MagicStrikeChance);
    if (strikeChance > 0 && Rand(0, 100) < strikeChance) {
        // The strike is a hit of its own that can be evaded or turned back. It lowers the target's
        // Hp itself, so its result is kept only for the number shown later.
        extra = Char_Action_MagicDD(attacker, target, ActionId::EnchantStrike,
                                    attr(attacker, Attr::MagicStrikePower), 1);
        const int current = rec(attacker).currentAction;
        if (extra > 0) {
            // The record is checked for being in the pool and in use before it is marked with the
            // strike's effect.
            if (actPool.contains(current) && !actPool[current].isFree())
                actPool[current].effectIndex = kEnchantStrikeEffect;
            Char_OnEnchant(attacker, target);
        }
    }
    // Comes after the defence, so the doubling works on what got through.
    if (Rand(0, 100) < attr(attacker, Attr::CriticalChance))
        amount = criticalStrike(attacker, target, amount, action);
    // Raised to at least 1 before the bonus, so a defence that takes everything still leaves one
    // point to build on.
    amount =
        CalculateValue(CalcOp::PercentMore, std::max(amount, 1), attr(attacker, Attr::PhysicalDamageBonus));
    amount = skillBonus(attacker, action, amount);
    // May add damage and may pass a part to a summon. The result is what the target itself takes,
    // and the drains below are reckoned from it.
    const int r = Char_OnAttack(attacker, target, amount, 1);
    Char_AddAttribute(attacker, Attr::Mp, static_cast<int>(int64_t{r} * attr(attacker, Attr::MpDrain) / 100));
    // Reflected damage and drained life are netted in one change: 200 dealt with a reflect of 10
    // and a drain of 5 gives -20 + 10 = -10 Hp.
    Char_AddAttribute(attacker, Attr::Hp,
                      static_cast<int>(0 - int64_t{r} * attr(target, Attr::DamageReflect) / 100 +
                                       int64_t{r} * attr(attacker, Attr::HpDrain) / 100));
    takeHit(attacker, target, r);
    // The enchant strike made no number of its own, so both parts are shown as one. Only r was
    // taken from Hp just above.
    showHit(attacker, target, action, extra + r, kPhysicalLooks);
    Char_AddEffect(attacker, target, EffectType::kHitFlash, 0);
    markAttacker(attacker, target);
    // None of these actions has a row among the physical looks, so the hit type still tells normal
    // from critical here.
    if (std::ranges::find(kSwingSoundActions, action) != std::end(kSwingSoundActions))
        Char_Action_NormalAttack_Sound(attacker, Effect_nHitType);
    return r;
}

// Magic has no hit rate, parry or full block, and magic resistance stands in for defence. A quiet
// hit rides on a physical one: it skips the on-attack extras and shows no number or spark, leaving
// both to the hit that carries it.
int Char_Action_MagicDD(int attacker, int target, int action, int amount, int quiet) {
    if (Char_CheckPerfectEvade(attacker, target)) {
        // A monster's evaded magic makes no sound, though the miss is still shown.
        if (rec(attacker).kind != CharKind::Monster) DoPlaySound(missSound(attacker));
        showMiss(attacker, target, MissKind::kMiss);
        return 0;
    }
    const int back = attr(target, Attr::StrikeBackChance);
    if (back >= 1 && turnBackDepth < kMaxTurnBacks && Rand(0, 100) < back) {
        ++turnBackDepth;
        // Sent back with quiet off, so it gets its number and extras even when the first strike
        // was a quiet one.
        g_nReturn = Char_Action_MagicDD(target, attacker, action, amount, 0);
        --turnBackDepth;
        return 0;
    }
    Effect_nHitType = HitType::kNormal;
    amount = levelBonus(attacker, target, amount);
    amount = CalculateValue(CalcOp::PercentOf, amount, Rand(90, 111));
    if (action == ActionId::Hammer)
        amount = CalculateValue(CalcOp::PercentMore, amount, attr(attacker, Attr::HammerDamageBonus));
    amount = Char_CheckShieldDef(attacker, target, amount);
    amount = CalculateValue(CalcOp::PercentLess, amount, attr(target, Attr::MagicResist));
    if (Rand(0, 100) < attr(attacker, Attr::MagicCriticalChance))
        amount = criticalStrike(attacker, target, amount, action);
    // The magic bonus and the skill bonus come after the critical, so they also raise the doubled
    // part.
    amount = CalculateValue(CalcOp::PercentMore, amount, attr(attacker, Attr::MagicDamageBonus));
    amount = skillBonus(attacker, action, amount);
    if (quiet == 0) amount = Char_OnAttack(attacker, target, amount, 2);
    // Applied after the on-attack step, which may hand part of the damage to a summon. Magic that
    // lands thus returns at least 1, which keeps the target in the caster's list.
    amount = std::max(amount, 1);
    takeHit(attacker, target, amount);
    if (quiet == 0) showHit(attacker, target, action, amount, kMagicLooks);
    Char_AddEffect(attacker, target, EffectType::kHitFlash, 0);
    markAttacker(attacker, target);
    if (action == ActionId::Attack) Char_Action_NormalAttack_Sound(attacker, Effect_nHitType);
    return amount;
}

// Takes the doubled amount, tries the stuns and the vanishing, and then adds the flat extra before
// the per cent bonus. A doubled 200 with an extra of 30 and a bonus of 10 gives 230 and then 253.
int Char_OnCritical(int attacker, int target, int amount, int action) {
    const int stun = static_cast<int>(CharState::Stunned);
    if (attr(attacker, Attr::StunOnCriticalChance) > 0)
        Char_Action_ChangeState(attacker, target, kHitStateMask, stun, 2,
                                attr(attacker, Attr::StunOnCriticalChance));
    // The two chances are added into one roll, so 10 and 15 give 25. With both at 0 the change of
    // state fails at its chance test.
    if (action == ActionId::Hammer)
        Char_Action_ChangeState(
            attacker, target, kHitStateMask, stun, 3,
            attr(attacker, Attr::CriticalStunChance) + attr(attacker, Attr::HammerStunChance));
    // The added second means the stun lasts 1 second when the attribute is 0, before the
    // shortening for players and bosses.
    if (action == ActionId::FireBall || action == ActionId::HellFire)
        Char_Action_ChangeState(attacker, target, kHitStateMask, stun,
                                attr(attacker, Attr::CriticalStunSeconds) + 1,
                                attr(attacker, Attr::CriticalStunChance));
    // The attacker is also the target here, with a chance of 100 because the roll has just been
    // made. The smoke appears only when the state really took hold.
    if (Rand(0, 100) < attr(attacker, Attr::VanishOnCriticalChance) &&
        Char_Action_ChangeState(attacker, attacker, kHitStateMask, static_cast<int>(CharState::Invisible),
                                kInvisibleSeconds, 100) == 1)
        Char_AddEffect(attacker, attacker, EffectType::kSmokePuff, 0);
    if (attr(attacker, Attr::CriticalExtraDamage) > 0) amount += attr(attacker, Attr::CriticalExtraDamage);
    if (attr(attacker, Attr::CriticalDamageBonus) > 0)
        amount = CalculateValue(CalcOp::PercentMore, amount, attr(attacker, Attr::CriticalDamageBonus));
    return amount;
}

// Called only when the enchant strike did damage; tries a stun of 2 seconds.
void Char_OnEnchant(int attacker, int target) {
    const int chance = attr(attacker, Attr::EnchantStunChance);
    if (chance > 0)
        Char_Action_ChangeState(attacker, target, kHitStateMask, static_cast<int>(CharState::Stunned), 2,
                                chance);
}

namespace {

// The unit row read here must be the one whose buff is given, as the callers do by naming the same
// number twice.
int buffValueOf(int unit) {
    // The chance buffs keep a plain number in their first formula.
    return AsciiToInt(ActUnit_strValueExp1[unit]);
}

// Takes the blow straight from the attacker's Hp without going through the hit functions. It
// therefore cannot be evaded, weakened by defence, turned back or countered in its turn.
void counterBlow(int attacker, int target) {
    const int chance = attr(target, Attr::CounterBlowChance);
    if (chance > 0 && Rand(0, 100) < chance) {
        const int blow = CalculateValue(CalcOp::PercentMore, attr(target, Attr::Attack),
                                        attr(target, Attr::PhysicalDamageBonus));
        Char_AddAttribute(attacker, Attr::Hp, -blow);
        Char_AddEffect(target, attacker, EffectType::kDamage, blow);
        Char_AddEffect(target, attacker, EffectType::kHit, 0);
        Char_AddEffect(target, attacker, EffectType::kHitFlash, 0);
        const CharRecord& t = rec(target);
        const CharRecord& a = rec(attacker);
        // The value is the direction from the target towards the attacker, with both body sizes
        // taken into account.
        Char_AddEffect(target, target, EffectType::kAfterImage,
                       GetDirectionFromLocation(t.direction, t.tileX, t.tileY, a.tileX, a.tileY, t.bodySize,
                                                a.bodySize));
    }
    // Tried on its own, whether or not the counter blow above came about.
    if (attr(target, Attr::SleepStrikerChance) > 0)
        Char_Action_ChangeState(target, attacker, kHitStateMask, static_cast<int>(CharState::Asleep), 3,
                                attr(target, Attr::SleepStrikerChance));
}

}  // namespace

// Runs after the reductions and before the target's Hp is lowered. The kind is 1 for physical and
// 2 for magic, and the result is the damage left for the target itself.
int Char_OnAttack(int attacker, int target, int amount, int kind) {
    const int extraChance = attr(attacker, Attr::ExtraHitChance);
    // The extra hit adds the attacker's attack value, raised by the bonus that suits the kind.
    // Defence was reckoned before, so it does not weaken this part.
    if (extraChance > 0 && Rand(0, 100) < extraChance)
        amount +=
            CalculateValue(CalcOp::PercentMore, attr(attacker, Attr::Attack),
                           attr(attacker, kind == 1 ? Attr::PhysicalDamageBonus : Attr::MagicDamageBonus));
    if (attr(attacker, Attr::StunOnHitChance) > 0)
        Char_Action_ChangeState(attacker, target, kHitStateMask, static_cast<int>(CharState::Stunned), 1,
                                attr(attacker, Attr::StunOnHitChance));
    const int buffChance = attr(attacker, Attr::HitBuffChance);
    if (buffChance > 0 && Rand(0, 100) < buffChance) Char_GiveBuf(attacker, attacker, 174, buffValueOf(174));
    const int rushChance = attr(attacker, Attr::HitRushChance);
    if (rushChance > 0 && Rand(0, 100) < rushChance) Char_GiveBuf(attacker, attacker, 39, buffValueOf(39));
    if (attr(attacker, Attr::HitExtraDamage) > 0 && Rand(0, 100) < 10)
        amount += attr(attacker, Attr::HitExtraDamage);
    // Only a physical hit from a distance below 2 can be countered, so arrows from further off and
    // magic are not.
    if (kind == 1 && Char_GetDistance(attacker, target) < 2) counterBlow(attacker, target);
    const int share = attr(target, Attr::SummonDamageShare);
    const int summon = rec(target).summonPartner();
    // The target must be the master in the link and its summon must be valid; otherwise it bears
    // the whole hit.
    if (amount > 0 && share > 0 && rec(target).summonRole() == LinkRole::Master && Char_CheckValid(summon)) {
        // Dividing by -100 makes the share negative, ready to be added to both sides. From 200
        // with a share of 30, s is -60: the summon loses 60 and 140 is returned.
        const int s = static_cast<int>(int64_t{amount} * share / -100);
        Char_AddAttribute(summon, Attr::Hp, s);
        return amount + s;
    }
    return amount;
}

// Returns 0 when the chance, the evasion or the kind of target prevents the change. The mask
// matters only for the Normal state, which clears states instead of giving one.
int Char_Action_ChangeState(int caster, int target, int mask, int state, int seconds, int chance) {
    // A chance of 100 skips the roll, so no random number is used up.
    if (chance != 100 && Rand(0, 100) >= chance) return 0;
    if (Char_CheckMagicEvasion(caster, target)) return 0;
    CharRecord& t = rec(target);
    if (state == static_cast<int>(CharState::Normal)) {
        // Bit s of the mask stands for state s: a mask of 11 has bits 0, 1 and 3 set and clears
        // those states. The result is 1 even when the target had none of them.
        for (int s = 0; s < kStateCount; ++s)
            if ((mask >> s & 1) && t.has(static_cast<CharState>(s))) Char_ResetState(target, s);
        return 1;
    }
    const bool boss = t.kind == CharKind::Monster && Monster_nType[t.monsterId] > 3;
    // Tested after the clearing above, so such a target can lose states but not gain them.
    if (Char_GetImageType(target) == 1) return 0;
    if (boss &&
        (state == static_cast<int>(CharState::Withdrawn) || state == static_cast<int>(CharState::Controlled)))
        return 0;
    // Players and bosses bear these states for half the time, kept within 1 to 3 seconds: 3
    // becomes 1, 8 becomes 3, and 1 still lasts 1.
    if ((t.kind == CharKind::Player || boss) && isOneOf(state, {2, 3, 4, 5, 6, 10}))
        seconds = std::clamp(seconds / 2, 1, 3);
    if (state == static_cast<int>(CharState::Controlled)) {
        // Comes before the new link is written on both characters; run afterwards, it would act on
        // the link just made.
        Char_InitControl(caster);
        t.side = rec(caster).side;
        Char_StopCombat(target);
        t.setControlRole(LinkRole::Linked);
        t.setControlPartner(caster);
        rec(caster).setControlRole(LinkRole::Master);
        rec(caster).setControlPartner(target);
        Char_SetRecalculate(target, Attr::WalkDelay);
    }
    if (state == static_cast<int>(CharState::Controlled) || state == static_cast<int>(CharState::Asleep)) {
        const bool sameSide = state == static_cast<int>(CharState::Controlled);
        for (int i = 0; i < kCharPoolSize; ++i) {
            // For control this picks the characters on the target's new side, so the side must
            // have been changed already. For sleep it picks those on the other side, so that
            // enemies leave a sleeper alone.
            if (i == target || !Char_CheckValid(i) || (rec(i).side == t.side) != sameSide) continue;
            // Only characters aiming at this target are put back to standing, while the hate call
            // below is made for all those picked.
            if (rec(i).target == target) Char_SetAction(i, rec(i).actionSlots[ActSlot::kStand], kNone);
            Char_CalculateHatePoint(i, target, 0, sameSide ? 0 : 1);
        }
    }
    // Being made invisible by someone else stops the target's combat; making oneself invisible
    // does not.
    if (state == static_cast<int>(CharState::Invisible) && target != caster) Char_StopCombat(target);
    return Char_SetState(target, state, seconds);
}

// Changes the attribute and then lets a real heal draw hate to the healer. A negative amount is a
// loss, which is never doubled and stops after the attribute change.
void Char_Action_Heal(int caster, int target, int attribute, int amount) {
    if (amount > 0 && Rand(0, 100) < attr(caster, Attr::MagicCriticalChance)) amount *= 2;
    if (attribute >= 0 && attribute < kAttrCount)
        Char_AddAttribute(target, static_cast<Attr>(attribute), amount);
    // Losses and healed monsters give no healing buff and draw no hate.
    if (amount <= 0 || rec(target).kind == CharKind::Monster) return;
    const int buffChance = attr(caster, Attr::HealBuffChance);
    if (buffChance > 0 && Rand(0, 100) < buffChance) {
        Char_GiveBuf(caster, target, 175, buffValueOf(175));
        Char_AddEffect(caster, target, EffectType::kSwordGrace, 0);
    }
    const CharRecord& t = rec(target);
    // Looks at the tiles around the healed character, with a reach of 2, for opponents that are
    // aiming at it.
    for (int y = Map_GetBeginTileY(t.tileY, 2); y <= Map_GetEndTileY(t.tileY, 2); ++y) {
        for (int x = Map_GetBeginTileX(t.tileX, 2); x <= Map_GetEndTileX(t.tileX, 2); ++x) {
            const int o = Map_GetObjectIDWithType(x, y, MapObject::kCharacter);
            if (o == kNone || rec(o).isFree() || rec(o).target != target || rec(o).side == t.side) continue;
            // The opponent that the healed character is itself fighting always reacts, with a
            // third of the heal; the others react only on a roll, with a fifth. A heal of 300 adds
            // 100 or 60 hate.
            if (o == t.target)
                Char_CalculateHatePoint(o, caster, static_cast<int>(CalcOp::Add), amount / 3);
            else if (Rand(0, 100) < 30)
                Char_CalculateHatePoint(o, caster, static_cast<int>(CalcOp::Add), amount / 5);
        }
    }
}

// Walks the buff slots in order and removes those whose Friendly field equals the enemy flag,
// until the count is reached.
void Char_Action_Dispell(int, int target, int count, int enemy) {
    CharRecord& t = rec(target);
    if (!t.anyBuff()) return;
    int removed = 0;
    for (int s = 0; s < kBuffSlots; ++s) {
        const uint32_t word = t.buffs[s];
        if (!BuffSlot::Active::get(word) || static_cast<int>(BuffFields::Friendly::get(word)) != enemy)
            continue;
        Char_Dispell(target, s);
        // The count is compared after each removal, so a count of 0 is never met and every
        // matching buff goes.
        if (++removed == count) break;
    }
}

// Makes the target's actions ready at once by clearing their ready times. The action now running
// is left out, as are slots that are empty or lie outside the characters' own records.
void Char_Action_InitSkill(int, int target) {
    const CharRecord& t = rec(target);
    for (const int r : t.actionSlots)
        if (r >= 0 && r < kCharacterActRecords && r != t.currentAction) actPool[r].readyTime = 0;
}

// Plays the first matching row's sound; an action without a row stays silent.
void Char_Action_Skill_Sound(int action) {
    for (const SoundRow& s : kSkillSounds)
        if (action >= s.first && action <= s.last) {
            DoPlaySound(s.sound);
            return;
        }
}

// Monsters cry by their image row whatever the hit type. For others the weapon decides, and a
// critical picks the second sound.
void Char_Action_NormalAttack_Sound(int row, int hitType) {
    const CharRecord& c = rec(row);
    if (c.kind == CharKind::Monster) {
        if (const MonsterSound* sound = monsterSoundOf(row)) DoPlaySound(sound->attack);
        return;
    }
    // A look may have replaced the hit type with an effect of its own, and such hits make no
    // weapon sound.
    if (hitType != HitType::kNormal && hitType != HitType::kCritical) return;
    const bool critical = hitType == HitType::kCritical;
    const int weapon = itemClassIn(row, Equip::kMainHand);
    const int offHand = itemClassIn(row, Equip::kOffHand);
    int sound = SoundId::None;
    // The main hand is judged before the off hand, so an off-hand blade counts only when the main
    // hand holds no bow, great blade or staff. A class that fits no branch stays silent.
    if (weapon == kNone && offHand == kNone)
        sound = critical ? SoundId::PunchCritical : SoundId::Punch;
    else if (weapon == WeaponClass::kBow || weapon == WeaponClass::kLongBow)
        sound = critical ? SoundId::ArrowCritical : SoundId::ArrowNormal;
    else if (weapon == WeaponClass::kGreatBlade)
        sound = critical ? SoundId::TwoHandSwordCritical : SoundId::TwoHandSwordAttack;
    else if (weapon == WeaponClass::kStaff)
        sound = critical ? SoundId::MagicCritical : SoundId::MagicAttack;
    else if (isBlade(weapon) || isBlade(offHand))
        sound = critical ? SoundId::SwordCritical : SoundId::SwordAttack;
    if (sound != SoundId::None) DoPlaySound(sound);
}

// Only monsters have a death cry; an image row without an entry, or an entry without a death
// sound, stays silent.
void Char_Action_Dead_Sound(int row) {
    if (charPool[row].kind != CharKind::Monster) return;
    const MonsterSound* sound = monsterSoundOf(row);
    if (sound != nullptr && sound->death != kNone) DoPlaySound(sound->death);
}
