/*
 * Casts the skills of the shipped tables and checks that each has its effect, ends by itself and
 * gives back its pool records. The table pairs an action with the effect to look for; stage sets
 * up three fighters from scratch, and check learns the action and casts it until the effect shows.
 * The later tests reuse stage, pools and castUntil for effects running out, a following priest and
 * a long seeded fight. All game state is global, so every scene has to begin with the resets in
 * stage.
 */
#include <array>
#include <set>
#include <vector>

#include "game/character/buffs.h"
#include "game/character/effects.h"
#include "game/character/shortcuts.h"
#include "game/data/tables/monsters.h"
#include "game/item/map_items.h"
#include "region_fixture.h"

// The shipped skills on a small open map, cast in real frames.

namespace {

/// What a skill visibly does once cast on the shipped tables.
enum class Shows {
    Hurts,          // the enemy loses life
    State,          // the enemy takes the state
    SelfState,      // the caster takes the state
    Heals,          // the hurt side gains life
    Buff,           // a slot holds one of its units and the attribute moved
    Passive,        // learning it moves the attribute
    Summons,        // a summoned creature appears on the caster's side
    Clones,         // a copy of the caster appears
    SummonPassive,  // the summon's attribute differs with the skill learned
    Taunts,         // the enemy's hate toward the caster rises
    Dispels,        // a buff of the other side goes
    Cures,          // a stunned ally is freed (by chance, so within a few casts)
    Readies,        // another skill's cool-down ends
    Mana,           // the caster's side gains mana
    Drains,         // the enemy loses life and the caster gains it
    Steals,         // loot lies on the map
};

struct SkillCase {
    int action;
    Shows shows;
    int detail = kNone;  // a state or an attribute
};

// Attribute numbers, cast to Attr where a table row is used. They have to agree with the values of
// Attr, and the compiler cannot check that they do.
constexpr int kAtk = 0, kDef = 1, kCrit = 2, kMagicBonus = 7, kMaxHp = 8, kMpRegen = 11, kBlock = 12;
constexpr int kEvasion = 3, kResist = 5, kFullEvasion = 20, kParry = 22, kSecondBlow = 29;
constexpr int kCriticalExtra = 39, kCriticalBonus = 40;
constexpr int kDamageCut = 18, kHit = 24, kHealBonus = 25, kMagicStrike = 42;
// State numbers, cast to CharState. They overlap with the attribute numbers (3 is both kEvasion
// and kRooted), so the Shows value of a row decides how its detail is read.
constexpr int kRooted = 3, kLost = 5, kAsleep = 6, kInvisible = 7, kControlled = 10;

// Each class has a block of twelve actions: 8-19, 20-31, 32-43, 44-55, 56-67 and 68-79. Monster
// skills run from 80 to 96, and check relies on that border at 80.
const SkillCase kSkills[] = {
    // Ranger
    {8, Shows::Hurts},
    {9, Shows::State, kAsleep},
    {10, Shows::Hurts},
    {11, Shows::Hurts},
    {12, Shows::Passive, kHit},
    {13, Shows::Hurts},
    {14, Shows::Hurts},
    {15, Shows::Buff, kDef},
    {16, Shows::Passive, kFullEvasion},
    {17, Shows::State, kRooted},
    {18, Shows::Passive, kCriticalExtra},
    {19, Shows::Buff, kEvasion},
    // Knight
    {20, Shows::Hurts},
    {21, Shows::Hurts},
    {22, Shows::Buff, kAtk},
    {23, Shows::Hurts},
    {24, Shows::Passive, kDef},
    {25, Shows::Taunts},
    {26, Shows::Hurts},
    {27, Shows::Heals},
    {28, Shows::Passive, kParry},
    {29, Shows::Hurts},
    {30, Shows::Buff, kMaxHp},
    {31, Shows::Passive, kResist},
    // Thief
    {32, Shows::Hurts},
    {33, Shows::Passive, kCrit},
    {34, Shows::Hurts},
    {35, Shows::Hurts},
    {36, Shows::SelfState, kInvisible},
    {37, Shows::Steals},
    {38, Shows::Passive, kSecondBlow},
    {39, Shows::State, kLost},
    {40, Shows::Hurts},
    {41, Shows::Buff, kFullEvasion},
    {42, Shows::Hurts},
    {43, Shows::Passive, kCriticalBonus},
    // Priest
    {44, Shows::Heals},
    {45, Shows::Buff, kDef},
    {46, Shows::Hurts},
    {47, Shows::Hurts},
    {48, Shows::Cures},
    {49, Shows::Passive, kMpRegen},
    {50, Shows::Heals},
    {51, Shows::Buff, kAtk},
    {52, Shows::Dispels},
    {53, Shows::Hurts},
    {54, Shows::Passive, kHealBonus},
    {55, Shows::Buff, kDamageCut},
    // Magician
    {56, Shows::Hurts},
    {57, Shows::Summons},
    {58, Shows::Hurts},
    {59, Shows::Buff, kDef},
    {60, Shows::Hurts},
    {61, Shows::Passive, kMagicBonus},
    {62, Shows::Dispels},
    {63, Shows::SummonPassive, kDef},
    {64, Shows::Mana},
    {65, Shows::SummonPassive, kMaxHp},
    {66, Shows::Readies},
    {67, Shows::Hurts},
    // Templar
    {68, Shows::Hurts},
    {69, Shows::Hurts},
    {70, Shows::Buff, kBlock},
    {71, Shows::Taunts},
    {72, Shows::Heals},
    {73, Shows::Hurts},
    {74, Shows::Drains},
    {75, Shows::Passive, kMagicStrike},
    {76, Shows::Mana},
    {77, Shows::Buff, kBlock},
    {78, Shows::Hurts},
    {79, Shows::Buff, kAtk},
    // Monsters, cast at a knight
    {80, Shows::Hurts},
    {81, Shows::Clones},
    {82, Shows::Hurts},
    {83, Shows::Buff, kAtk},
    {84, Shows::Hurts},
    {85, Shows::Buff, kDef},
    {86, Shows::Heals},
    {87, Shows::State, kRooted},
    {88, Shows::State, kAsleep},
    {89, Shows::Drains},
    {90, Shows::State, kControlled},
    {91, Shows::Hurts},
    {92, Shows::Hurts},
    {93, Shows::Hurts},
    {94, Shows::Hurts},
    {95, Shows::Summons},
    {96, Shows::Hurts},
};

constexpr int kFieldRat = 1;
constexpr int kBuckler = 130, kRustySword = 0;
constexpr int kNeedsShield = 1;
constexpr int kToughLife = 100000;

class SkillTest : public FirstRegionTest {
protected:
    /// The class whose skill range holds the action, or -1 for a monster's.
    static int classOf(int action) {
        // The ranges are half open: one that starts at 20 with a count of 12 holds 31 but not 32.
        for (int c = 0; c < 6; ++c)
            if (action >= Class_nSkillIndex[c] && action < Class_nSkillIndex[c] + Class_nSkillCount[c])
                return c;
        return kNone;
    }

    /// Long-lived, harmless and never missed, so that each skill shows its own effect.
    static void steady(int row) {
        // The maximum is raised first, so life is never above it, even for a moment.
        Char_SetAttribute(row, Attr::MaxHp, kToughLife);
        Char_SetAttribute(row, Attr::Hp, kToughLife);
        // Without regeneration, a gain of life or mana has to come from the skill. With no
        // evasion, resistance, parry or block, a hit is not lost to a roll, and with no strike
        // back the attacker is not hurt in return.
        for (Attr a : {Attr::HpRegen, Attr::MpRegen, Attr::Evasion, Attr::MagicResist, Attr::ParryChance,
                       Attr::BlockChance, Attr::FullEvasionChance, Attr::StrikeBackChance})
            Char_SetAttribute(row, a, 0);
    }

    // Half of the maximum, here 50000 of 100000, leaves room for healing to show.
    static void hurt(int row) { Char_SetAttribute(row, Attr::Hp, Char_GetAttribute(row, Attr::MaxHp) / 2); }

    static int life(std::initializer_list<int> rows) {
        int sum = 0;
        for (int r : rows) sum += Char_GetAttribute(r, Attr::Hp);
        return sum;
    }

    static bool holdsUnitOf(int row, int action) {
        const CharRecord& c = charPool[row];
        for (int s = 0; s < kBuffSlots; ++s) {
            const int unit = BuffSlot::Unit::get(c.buffs[s]);
            // A cleared slot is all zero and would read as unit 0, so the Active bit has to be
            // checked as well as the range of units.
            if (BuffSlot::Active::get(c.buffs[s]) && unit >= ActData_nUnitIndex[action] &&
                unit < ActData_nUnitIndex[action] + ActData_nUnitCount[action])
                return true;
        }
        return false;
    }

    static int countRows(auto&& pick) {
        int n = 0;
        // Free rows are skipped before pick is called, so pick sees only rows in use. The truth
        // value adds 1 or 0.
        for (int r = 0; r < kCharPoolSize; ++r) n += !charPool[r].isFree() && pick(charPool[r]);
        return n;
    }

    /// Casts with full mana and no cool-down, then plays frames until the check holds; a few casts
    /// for effects that roll.
    bool castUntil(int caster, int record, int target, auto&& holds, int frames = 100, int casts = 8) {
        // With the defaults this is up to 8 casts of 100 frames, 800 frames in all, before the
        // effect counts as missing.
        for (int attempt = 0; attempt < casts; ++attempt) {
            // The cast before this one may have started a cool-down and used mana, so both are put
            // right for every attempt.
            actPool[record].readyTime = 0;
            Char_SetAttribute(caster, Attr::Mp, 5000);
            if (target != kNone) charPool[caster].target = target;
            // The hero at (5, 5) has its foe on the right, at (6, 5).
            charPool[caster].direction = Direction::kRight;
            // A refused cast ends the search at once, as refusal is not a matter of luck. Only
            // casts that ran without the effect are repeated.
            if (Char_DoAction(caster, record) != 1) return false;
            for (int f = 0; f < frames; ++f) {
                tick();
                ActObjMan_Process();
                // The check runs after every frame, so an effect that lasts only briefly is still
                // seen.
                if (holds()) return true;
            }
        }
        return false;
    }

    /// The creature summoned by the caster, or -1.
    int summonOf(int caster) {
        // The state is asked for as well as the partner, because the partner bytes stay behind
        // after a link is cut and could match a creature that is no longer summoned.
        for (int r = kFirstMonsterRow; r < kCharPoolSize; ++r)
            if (!charPool[r].isFree() && charPool[r].has(CharState::Summoned) &&
                charPool[r].summonPartner() == caster)
                return r;
        return kNone;
    }

    struct Scene {
        int hero, friendRow, foe, caster, victim;
    };
    /// Free records of every pool before the scene was set.
    struct Pools {
        int rows, actions, effects, hate, objects;
        // Compares all five counts, so a record missing from any one of these pools fails the
        // test. Items are not among them and are counted separately where they matter.
        bool operator==(const Pools&) const = default;
    };
    Pools baseline{};

    static int freeObjects() {
        int n = 0;
        for (const ActObjRecord& o : actobjPool) n += o.isFree();
        return n;
    }
    static Pools pools() {
        return {freeRows(), freeActionRecords(), freeEffectRows(), freeHateEntries(), freeObjects()};
    }

    Scene stage(bool heroCasts, int heroClass);
    void check(const SkillCase& skill);
};

// Starts from empty managers instead of freeing the scene before, so leftovers of one case cannot
// reach the next. The baseline is taken after the resets and before the first fighter is made, so
// a test has to remove its fighters before it compares against it.
SkillTest::Scene SkillTest::stage(bool heroCasts, int heroClass) {
    CharMan_Init();
    ItemMan_Init();
    ItemMap_Init();
    ActMan_Init();
    Hate_Init();
    Effect_Init();
    ActObjMan_Init();
    MapGrid_Reset(20, 20);
    g_nCurrentTime = 1000;
    baseline = pools();

    // A hero at (5, 5) with a friend below it; a foe at (6, 5). A monster's skill is the foe's, cast
    // at the hero.
    Scene s;
    // When a monster casts, the hero is the knight, class 0, and becomes the victim.
    s.hero = newHero(heroCasts ? heroClass : 0, 5, 5, 30);
    s.friendRow = newHero(0, 5, 6, 30);
    s.foe = foe(kFieldRat, 6, 5);
    for (int r : {s.hero, s.friendRow, s.foe}) steady(r);
    nPlayerList = {s.hero, s.friendRow, kNone};
    pSelectedCharacter = s.hero;
    Save_nMainPlayer = s.hero;
    s.caster = heroCasts ? s.hero : s.foe;
    s.victim = heroCasts ? s.foe : s.hero;
    return s;
}

void SkillTest::check(const SkillCase& skill) {
    const int action = skill.action;
    const int heroClass = classOf(action);
    const bool heroCasts = action < 80;
    ASSERT_TRUE(!heroCasts || heroClass != kNone) << "action " << action << " is in no class's range";
    const Scene scene = stage(heroCasts, heroClass);
    const int hero = scene.hero, friendRow = scene.friendRow, foe = scene.foe;
    const int caster = scene.caster, victim = scene.victim;
    // The caster and whoever shares its side. For a monster both entries are the foe itself, so
    // sums over them count it twice, both before and after the cast, and the comparison still
    // holds.
    const int side[] = {caster, heroCasts ? friendRow : foe};

    const auto learn = [&](int act) { return Char_AddAction(caster, act, 5, 0); };
    std::string what = "action " + std::to_string(action);

    switch (skill.shows) {
    case Shows::Passive: {
        // Action 33 is measured on an invisible caster. The state is set before the first reading,
        // so the difference comes from learning the skill alone.
        if (action == 33) Char_SetState(caster, static_cast<int>(CharState::Invisible), 60);
        if (skill.detail == kSecondBlow) {  // the second blow needs a blade in the off hand
            const int blade = ItemMan_Produce(kRustySword, 0, 0);
            charPool[caster].equipment[Equip::kOffHand] = blade;
            Char_InfluenceFromItem(caster, blade, Equip::kOffHand, true);
        }
        // steady has forced several attributes to 0, among them evasion and resistance. The flag
        // makes the first reading a freshly worked out value, so that the second is not higher
        // merely for being recalculated.
        Char_SetRecalculate(caster, static_cast<Attr>(skill.detail));
        const int before = Char_GetAttribute(caster, static_cast<Attr>(skill.detail));
        ASSERT_NE(learn(action), kNone) << what;
        EXPECT_GT(Char_GetAttribute(caster, static_cast<Attr>(skill.detail)), before) << what;
        return;
    }
    case Shows::SummonPassive: {
        // This is the action record of the summoning skill, not the creature; summonOf finds the
        // creature.
        const int summon = learn(57);
        ASSERT_NE(summon, kNone);
        ASSERT_TRUE(castUntil(caster, summon, kNone, [&] { return summonOf(caster) != kNone; })) << what;
        const int plain = Char_GetAttribute(summonOf(caster), static_cast<Attr>(skill.detail));
        ASSERT_NE(learn(action), kNone) << what;
        // The first creature is removed and another one called after learning, so the comparison
        // does not depend on whether a living summon is updated.
        const int first = summonOf(caster);
        // The tile is cleared while the row still holds its position; after the row is freed that
        // would be too late.
        Map_ResetObject(charPool[first].tileX, charPool[first].tileY);
        CharMan_Dellocate(first);
        ASSERT_TRUE(castUntil(caster, summon, kNone, [&] { return summonOf(caster) != kNone; })) << what;
        EXPECT_GT(Char_GetAttribute(summonOf(caster), static_cast<Attr>(skill.detail)), plain) << what;
        return;
    }
    default: break;
    }

    if (ActData_nCondition[action] == kNeedsShield) {
        const int shield = ItemMan_Produce(kBuckler, 0, 0);
        ASSERT_TRUE(Char_WearItem(caster, shield, false));
        // Wearing the shield can move the attributes again, block chance above all, so they are
        // levelled once more.
        steady(caster);
    }
    const int record = learn(action);
    ASSERT_NE(record, kNone) << what;
    // Only target type 2 is given the victim. For the other types castUntil leaves the caster's
    // target as it is.
    const int target = ActData_nTargetType[action] == 2 ? victim : kNone;
    bool shown = false;
    switch (skill.shows) {
    case Shows::Hurts: {
        const int before = Char_GetAttribute(victim, Attr::Hp);
        shown =
            castUntil(caster, record, target, [&] { return Char_GetAttribute(victim, Attr::Hp) < before; });
        break;
    }
    case Shows::Drains: {
        // A caster at full life could show no gain, so it is wounded before its own life is noted.
        hurt(caster);
        const int before = Char_GetAttribute(victim, Attr::Hp), own = Char_GetAttribute(caster, Attr::Hp);
        shown = castUntil(caster, record, target, [&] {
            return Char_GetAttribute(victim, Attr::Hp) < before && Char_GetAttribute(caster, Attr::Hp) > own;
        });
        break;
    }
    case Shows::State:
        shown = castUntil(caster, record, target,
                          [&] { return charPool[victim].has(static_cast<CharState>(skill.detail)); });
        if (skill.detail == kControlled && shown) {
            // The state alone is not enough: a controlled victim has to fight on the caster's side
            // too.
            EXPECT_EQ(charPool[victim].side, charPool[caster].side);
        }
        break;
    case Shows::SelfState:
        shown = castUntil(caster, record, target,
                          [&] { return charPool[caster].has(static_cast<CharState>(skill.detail)); });
        break;
    case Shows::Heals: {
        // Both are wounded before the sum is taken, since the heal may reach either of them.
        for (int r : side) hurt(r);
        const int before = life({side[0], side[1]});
        shown = castUntil(caster, record, target, [&] { return life({side[0], side[1]}) > before; });
        break;
    }
    case Shows::Buff: {
        const Attr a = static_cast<Attr>(skill.detail);
        // A buff may land on the caster, a friend or the foe, so all three are watched. The unit
        // and the changed attribute must be found on the same row, and a lowered attribute counts
        // as well as a raised one.
        const int rows[] = {hero, friendRow, foe};
        int before[3];
        for (int i = 0; i < 3; ++i) before[i] = Char_GetAttribute(rows[i], a);
        shown = castUntil(caster, record, target, [&] {
            for (int i = 0; i < 3; ++i)
                if (holdsUnitOf(rows[i], action) && Char_GetAttribute(rows[i], a) != before[i]) return true;
            return false;
        });
        break;
    }
    case Shows::Summons: {
        const int before = countRows([](const CharRecord& c) { return c.has(CharState::Summoned); });
        shown = castUntil(caster, record, target, [&] {
            return countRows([&](const CharRecord& c) {
                       return c.has(CharState::Summoned) && c.side == charPool[caster].side;
                   }) > before;
        });
        break;
    }
    case Shows::Clones: {
        const int id = charPool[caster].monsterId;
        shown = castUntil(caster, record, target, [&] {
            // The caster has this monster number itself, so a copy exists only from two rows on.
            return countRows([&](const CharRecord& c) { return c.monsterId == id; }) > 1;
        });
        break;
    }
    case Shows::Taunts: {
        const int before = Char_GetHatePoint(victim, caster);
        shown = castUntil(caster, record, target, [&] { return Char_GetHatePoint(victim, caster) > before; });
        break;
    }
    case Shows::Dispels: {
        // The priest lifts a foe's curse from the party; the magician strips a foe's own blessing.
        const bool onAlly = ActData_nTargetType[action] != 2;
        const int holder = onAlly ? friendRow : victim;
        const int howl = ActData_nUnitIndex[83];
        // The buff is given directly, without a cast. Its 60 s outlast the attempts, 800 frames or
        // 40 s at 20 frames a second, so it cannot run out and pass for dispelled.
        ASSERT_EQ(Char_Action_Buf(onAlly ? foe : victim, holder, howl, 10, 60, 0), 1);
        ASSERT_TRUE(holdsUnitOf(holder, 83));
        shown = castUntil(caster, record, target, [&] { return !holdsUnitOf(holder, 83); });
        break;
    }
    case Shows::Cures:
        Char_SetState(friendRow, static_cast<int>(CharState::Stunned), 30);
        // Eight tries of 40 frames are 320 frames, or 16 s. The stun lasts 30 s, so only a cure
        // can end it in time.
        shown = castUntil(
            caster, record, target, [&] { return !charPool[friendRow].has(CharState::Stunned); }, 40);
        break;
    case Shows::Readies: {
        const int other = charPool[caster].actionSlots[ActSlot::kDefaultAttack];
        // The cool-down is set 600 s ahead and must become exactly 0, which waiting alone would
        // not bring about.
        actPool[other].readyTime = g_nCurrentTime + 600000;
        shown = castUntil(caster, record, target, [&] { return actPool[other].readyTime == 0; });
        break;
    }
    case Shows::Mana: {
        const auto mana = [&] {
            return Char_GetAttribute(side[0], Attr::Mp) + Char_GetAttribute(side[1], Attr::Mp);
        };
        Char_SetAttribute(side[1], Attr::Mp, 0);
        actPool[record].readyTime = 0;
        // castUntil would fill the caster's mana to 5000 and hide the gain, so this case casts by
        // hand. Both members start at 0, and any mana at all is then the skill's doing.
        Char_SetAttribute(caster, Attr::Mp, 0);
        ASSERT_EQ(Char_DoAction(caster, record), 1) << what << " costs no mana";
        for (int f = 0; f < 100 && !shown; ++f) {
            tick();
            shown = mana() > 0;
        }
        break;
    }
    case Shows::Steals:
        shown = castUntil(caster, record, target, [&] {
            // stage has emptied the map, so any entry in use is the stolen loot.
            for (int i = 0; i < kMapItemCount; ++i)
                if (ItemMap_nInfo[i] != kNone) return true;
            return false;
        });
        break;
    default: break;
    }
    EXPECT_TRUE(shown) << what << " had no effect";
}

TEST_F(SkillTest, EverySkillOfEveryClassAndMonsterCanBeCastAndWorks) {
    std::set<int> listed;
    for (const SkillCase& skill : kSkills) {
        // A failed ASSERT inside check leaves only check, so the remaining skills are still tried
        // and listed.
        check(skill);
        listed.insert(skill.action);
    }
    // The table covers every class skill and every monster skill.
    for (int c = 0; c < 6; ++c)
        for (int a = Class_nSkillIndex[c]; a < Class_nSkillIndex[c] + Class_nSkillCount[c]; ++a)
            EXPECT_TRUE(listed.contains(a)) << "class skill " << a << " is not tried";
    for (int a = 80; a < 97; ++a) EXPECT_TRUE(listed.contains(a)) << "monster skill " << a << " is not tried";
}

struct Lingering {
    int action;
    CharState state;  // Normal when the skill leaves a buff or a summon instead
    int seconds;      // how long to wait for its end
};

// Buffs, ticks, summons and control end by themselves and give back every record they held.
TEST_F(SkillTest, BuffsTicksSummonsAndControlEndAndLeaveNothingBehind) {
    const Lingering cases[] = {
        {22, CharState::Normal, 75},      // war cry: a party buff of 60 s
        {45, CharState::Normal, 100},     // blessing: 90 s
        {34, CharState::Normal, 20},      // venom blade: five ticks
        {57, CharState::Summoned, 80},    // a sprite for 60 s
        {36, CharState::Invisible, 20},   // vanish
        {80, CharState::Stunned, 10},     // ground slam on a hero: at most 3 s
        {88, CharState::Asleep, 10},      // spores
        {90, CharState::Controlled, 10},  // beguile: the hero fights for the foe a while
        {87, CharState::Rooted, 10},      // entangle
    };
    for (const Lingering& c : cases) {
        const bool heroCasts = c.action < 80;
        const Scene s = stage(heroCasts, heroCasts ? classOf(c.action) : 0);
        // Noted before the skill is learned, in the order hero then friend, to be compared in the
        // same order once the effect is over.
        const int attack[] = {Char_GetAttribute(s.hero, Attr::Attack),
                              Char_GetAttribute(s.friendRow, Attr::Attack)};
        const int defence[] = {Char_GetAttribute(s.hero, Attr::Defence),
                               Char_GetAttribute(s.friendRow, Attr::Defence)};
        const int record = Char_AddAction(s.caster, c.action, 5, 0);
        ASSERT_NE(record, kNone);
        const int target = ActData_nTargetType[c.action] == 2 ? s.victim : kNone;
        // What to wait for depends on the case: a summon of the caster, a state on either the
        // victim or the caster, or a slot holding one of the action's units on any fighter.
        const auto lingers = [&] {
            if (c.state == CharState::Summoned) return summonOf(s.caster) != kNone;
            if (c.state != CharState::Normal)
                return charPool[s.victim].has(c.state) || charPool[s.caster].has(c.state);
            return holdsUnitOf(s.hero, c.action) || holdsUnitOf(s.friendRow, c.action) ||
                   holdsUnitOf(s.foe, c.action);
        };
        // The effect must first be seen to begin. Otherwise a cast that did nothing would pass the
        // checks for its end.
        ASSERT_TRUE(castUntil(s.caster, record, target, lingers, 40)) << "action " << c.action;
        // Keep everyone alive and away from one another's blows while it runs out.
        for (int f = 0; f < c.seconds * 20; ++f) {
            // At 20 frames a second the war cry's 75 s are 1500 frames, 300 more than its 60 s
            // need. Life is refilled each frame so that the poison and the ordinary blows kill
            // nobody.
            for (int r : {s.hero, s.friendRow, s.foe}) Char_SetAttribute(r, Attr::Hp, kToughLife);
            tick();
            ActObjMan_Process();
        }
        const std::string what = "action " + std::to_string(c.action);
        EXPECT_FALSE(lingers()) << what;
        for (int r : {s.hero, s.friendRow, s.foe}) {
            const CharRecord& rec = charPool[r];
            EXPECT_FALSE(rec.anyBuff()) << what << " row " << r;
            // The slots are looked at one by one too, so that an active slot is found even if
            // anyBuff misses it.
            for (int slot = 0; slot < kBuffSlots; ++slot)
                EXPECT_FALSE(BuffSlot::Active::get(rec.buffs[slot]))
                    << what << " row " << r << " slot " << slot;
            for (CharState st : {CharState::Stunned, CharState::Rooted, CharState::Asleep,
                                 CharState::Invisible, CharState::Summoned, CharState::Controlled})
                EXPECT_FALSE(rec.has(st)) << what << " row " << r << " state " << static_cast<int>(st);
            // Partner bytes may stay; the roles say who is linked.
            EXPECT_EQ(rec.summonRole(), LinkRole::None) << what << " row " << r;
            EXPECT_EQ(rec.controlRole(), LinkRole::None) << what << " row " << r;
        }
        // Control moves a fighter to the other side, so each must be back on its own.
        EXPECT_EQ(charPool[s.hero].side, Side::kPlayer) << what;
        EXPECT_EQ(charPool[s.friendRow].side, Side::kPlayer) << what;
        EXPECT_EQ(charPool[s.foe].side, Side::kMonsters) << what;
        for (int i = 0; i < 2; ++i) {
            const int row = i == 0 ? s.hero : s.friendRow;
            // An exact match shows that the bonus taken away equals the bonus given.
            EXPECT_EQ(Char_GetAttribute(row, Attr::Attack), attack[i]) << what;
            EXPECT_EQ(Char_GetAttribute(row, Attr::Defence), defence[i]) << what;
        }
        // Only the three fighters are left; with them gone every pool is as it started.
        EXPECT_EQ(countRows([](const CharRecord&) { return true; }), 3) << what;
        for (int r = 0; r < kCharPoolSize; ++r) {
            if (charPool[r].isFree()) continue;
            // A row without a position has no tile to clear, hence the test for kNone.
            if (charPool[r].tileX != kNone) Map_ResetObject(charPool[r].tileX, charPool[r].tileY);
            CharMan_Dellocate(r);
        }
        EXPECT_TRUE(pools() == baseline) << what;
    }
}

// A priest left far behind walks up to the knight, joins the knight's fight and heals it.
TEST_F(SkillTest, APriestFollowerFollowsAssistsAndHeals) {
    const Scene s = stage(true, 0);
    const int knight = s.hero;
    // The staged friend is moved out of the way and freed to make room for a priest. Its tile is
    // cleared by number because the position is known here.
    Char_SetLocation(s.friendRow, 15, 15);
    CharMan_Dellocate(s.friendRow);
    Map_ResetObject(15, 15);
    // The priest starts nine tiles below the knight, who stands at (5, 5).
    const int priest = newHero(2, 5, 14, 30);
    steady(priest);
    // Mending on its first shortcut, where the party's AI looks for skills.
    Player_AddSCKey(priest, SCKeyKind::Action, Char_SearchAction(priest, 44));
    // The list still names the freed friend, so it has to be written anew before the party is told
    // to follow.
    nPlayerList = {knight, priest, kNone};
    // With the foe in the far corner, the first part is about following only.
    Char_SetLocation(s.foe, 16, 16);

    Party_Follow();
    run(80);
    EXPECT_LE(Char_GetDistance(priest, knight), 2) << "the follower came up";

    // The rat bites the knight, who is badly hurt.
    Char_SetLocation(s.foe, 6, 5);
    // The fight is set up by hand from both ends: the rat aims at the knight, and the knight knows
    // its attacker and aims back.
    charPool[s.foe].target = knight;
    charPool[s.foe].inCombat = 1;
    charPool[knight].lastAttacker = s.foe;
    charPool[knight].inCombat = 1;
    charPool[knight].target = s.foe;
    PlayerInfo::HateLevel::set(playerData[knight].info, 3);
    // A quarter of the maximum, so 25000 of 100000 if the maximum is still the one steady set.
    Char_SetAttribute(knight, Attr::Hp, Char_GetAttribute(knight, Attr::MaxHp) / 4);
    const int hurt = Char_GetAttribute(knight, Attr::Hp);
    int most = hurt;
    bool assisted = false;
    for (int f = 0; f < 200; ++f) {
        tick();
        ActObjMan_Process();
        // Remembered once seen, since the priest's target may change again as it turns to healing.
        assisted = assisted || charPool[priest].target == s.foe;
        // The highest life is kept rather than the last, because the rat goes on biting and could
        // undo a heal before the loop ends.
        most = std::max(most, Char_GetAttribute(knight, Attr::Hp));
    }
    EXPECT_TRUE(assisted) << "the priest took on the knight's attacker";
    EXPECT_GT(most, hurt + 20) << "the priest's mending reached the knight";
}

// Two parties of three, every skill of their classes learned and in use, against a full pool of
// first-region monsters with their own skills; afterwards every pool is as it was.
TEST_F(SkillTest, ALongSeededBrawlWithEverySkillGivesEveryRecordBack) {
    constexpr int kMonsters[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    for (const std::array<int, 3>& classes : {std::array<int, 3>{0, 1, 2}, std::array<int, 3>{3, 4, 5}}) {
        // The scene is wanted only for its resets and its baseline; its three fighters are removed
        // again right away.
        stage(true, 0);
        for (int r = 0; r < kCharPoolSize; ++r)
            if (!charPool[r].isFree()) {
                Map_ResetObject(charPool[r].tileX, charPool[r].tileY);
                CharMan_Dellocate(r);
            }
        ASSERT_TRUE(pools() == baseline);
        int freeItems = 0;
        for (const ItemRecord& i : itemPool) freeItems += i.isFree();
        // Seeding for each party makes its fight repeatable, however many random numbers the one
        // before it drew.
        RandSeed(4321);

        std::array<int, 3> heroes{};
        std::vector<int> skills[3];
        for (int i = 0; i < 3; ++i) {
            heroes[i] = newHero(classes[i], 4 + i, 3, 30);
            steady(heroes[i]);
            const int c = classes[i];
            for (int a = Class_nSkillIndex[c]; a < Class_nSkillIndex[c] + Class_nSkillCount[c]; ++a) {
                Char_AddAction(heroes[i], a, 5, 0);  // a class action it knows already is kept
                const int learned = Char_SearchAction(heroes[i], a);
                ASSERT_NE(learned, kNone) << "class " << c << " action " << a;
                // Passive skills are learned but cannot be cast, so they get neither a shortcut
                // nor a place in the rotation.
                if (ActData_nPassive[a]) continue;
                skills[i].push_back(a);
                Player_AddSCKey(heroes[i], SCKeyKind::Action, learned);
            }
        }
        nPlayerList = {heroes[0], heroes[1], heroes[2]};
        pSelectedCharacter = Save_nMainPlayer = heroes[0];
        // Every second tile gives 6 rows of 9 places, 54 in all. A spawn that fails is not
        // counted, so a later place can make up for it until the monster rows are full.
        int spawned = 0;
        for (int y = 8; y < 19 && spawned < kCharPoolSize - kFirstMonsterRow; y += 2)
            for (int x = 1; x < 19 && spawned < kCharPoolSize - kFirstMonsterRow; x += 2)
                spawned += spawn(kMonsters[(x + y) % std::size(kMonsters)], x, y) != kNone;
        EXPECT_EQ(countRows([](const CharRecord& c) { return c.kind == CharKind::Monster; }),
                  kCharPoolSize - kFirstMonsterRow)
            << "the pool is full";

        int turn = 0;
        for (int frame = 0; frame < 6000; ++frame) {
            // Mana is refilled each frame to keep the skills coming. Life is not, so heroes and
            // monsters can die and their records have to be cleaned up in the middle of the fight.
            for (int h : heroes) Char_SetAttribute(h, Attr::Mp, 5000);
            // The selected hero goes through its skills in turn whenever it stands idle.
            const int lead = heroes[0];
            if (Char_CheckValid(lead) &&
                charPool[lead].currentAction == charPool[lead].actionSlots[ActSlot::kStand]) {
                // The turn moves on even when the cast is refused, so one skill that cannot be
                // used now does not hold up the others.
                const int a = skills[0][static_cast<size_t>(turn++) % skills[0].size()];
                // If the skill is refused, the default attack keeps the hero busy. The other two
                // heroes are not steered here and act through the party's AI.
                if (Char_DoAction(lead, Char_SearchAction(lead, a)) != 1)
                    Char_DoAction(lead, charPool[lead].actionSlots[ActSlot::kDefaultAttack]);
            }
            tick();
            ActObjMan_Process();
        }
        const int left = countRows([](const CharRecord& c) { return c.kind == CharKind::Monster; });
        EXPECT_LT(left, kCharPoolSize - kFirstMonsterRow) << "there was a fight";

        for (int r = 0; r < kCharPoolSize; ++r) {
            if (charPool[r].isFree()) continue;
            if (charPool[r].tileX != kNone) Map_ResetObject(charPool[r].tileX, charPool[r].tileY);
            CharMan_Dellocate(r);
        }
        // Loot on the ground holds item records, so it is cleared before the free items are
        // counted.
        ItemMap_Clear();
        EXPECT_TRUE(pools() == baseline) << "classes " << classes[0] << classes[1] << classes[2];
        int freeAfter = 0;
        for (const ItemRecord& i : itemPool) freeAfter += i.isFree();
        // The baseline does not cover items. This count shows that loot and the gear of the fallen
        // were returned as well.
        EXPECT_EQ(freeAfter, freeItems);
    }
}

}  // namespace
