/*
 * Checks the numbers a character or monster is given from its level, stats and tables, and the
 * experience that raises the level. A test loads a few table cells, creates a character, changes a
 * stat and reads the attribute back; the expected value is written as the sum that leads to it.
 * Attributes are computed when read and then kept: the stat setters make the next read compute
 * again, while a change written straight into a pool needs Char_SetRecalculate. Divisions are in
 * whole numbers, so the order of multiplying and dividing matters.
 */
#include "game/character/attributes.h"
#include "character_fixture.h"
#include "game/character/experience.h"
#include "game/data/tables/actions.h"
#include "game/data/tables/heroes.h"
#include "game/data/tables/monsters.h"

namespace {

// Reading is not free of effects: a read of MaxHp can also lower the current Hp to the new
// maximum.
int attr(int row, Attr a) {
    return Char_GetAttribute(row, a);
}

// Attack of class 0 from Str through a StatusD formula: 10 + (2 x Str) x 15 / 10.
TEST_F(CharacterTest, StatRuleEvaluatesItsRangeFormula) {
    // The first list sets number cells, the second text cells. Here nExpress names the StatusD row
    // that holds the formula, V stands for the stat, and nFactor counts in tenths, so 15 means one
    // and a half.
    load({{Status, 0, "nStatus", 0},
          {Status, 0, "nAttribute", 0},
          {Status, 0, "nClass", 1},
          {Status, 0, "nCalculate", 3},
          {Status, 0, "nOption", 1},
          {Status, 0, "nExpress", 0},
          {Status, 0, "nFactor", 15},
          {Status, 0, "nDefault", 10}},
         {{"StatusD_strExpress", 0, "V 2 *"}});
    const int row = hero(0, 1);
    Char_SetStatusMain(row, 0, 21);
    // The formula gives 2 x 21 = 42, the factor makes it 63, and nDefault is added last, unscaled:
    // 73.
    EXPECT_EQ(attr(row, Attr::Attack), 10 + 42 * 15 / 10);
    // Above the highest range the row is still found, and the real stat is evaluated.
    Char_SetStatusMain(row, 0, 300);
    // The stat is not cut to the range's end: 600 x 15 / 10 + 10 = 910.
    EXPECT_EQ(attr(row, Attr::Attack), 10 + 600 * 15 / 10);
    // Other classes do not take the rule.
    const int other = hero(1, 1);
    Char_SetStatusMain(other, 0, 21);
    EXPECT_EQ(attr(other, Attr::Attack), 0);
}

TEST_F(CharacterTest, StatRuleSearchesOnAndFallsBackToItsFirstRow) {
    // Rows 2-8: row 2 ends at 10, row 3 continues it from 11; row 5 is searched from, and rows 5-8
    // start above any stat used here.
    load({{Status, 0, "nAttribute", 8},
          {Status, 0, "nClass", 1},
          {Status, 0, "nCalculate", 3},
          {Status, 0, "nOption", 1},
          {Status, 0, "nExpress", 2},
          {Status, 0, "nFactor", 10},
          {Status, 1, "nAttribute", 9},
          {Status, 1, "nClass", 1},
          {Status, 1, "nCalculate", 3},
          {Status, 1, "nOption", 1},
          {Status, 1, "nExpress", 5},
          {Status, 1, "nFactor", 10},
          {StatusD, 3, "nBeginStatus", 11},
          {StatusD, 5, "nBeginStatus", 100},
          {StatusD, 6, "nBeginStatus", 100},
          {StatusD, 7, "nBeginStatus", 100},
          {StatusD, 8, "nBeginStatus", 100}},
         {{"StatusD_strExpress", 2, "1000"},
          {"StatusD_strExpress", 3, "V 5 *"},
          {"StatusD_strExpress", 5, "V 1 +"}});
    const int row = hero(0, 1);
    Char_SetStatusMain(row, 0, 11);
    // Row 3 begins at 11, so a stat of 11 already belongs to it: 11 x 5 = 55, and a factor of 10
    // leaves that unchanged.
    EXPECT_EQ(attr(row, Attr::MaxHp), 55);  // past row 2's end into row 3
    Char_SetStatusMain(row, 0, 10);
    // One point less falls back into row 2, whose formula is a constant. The large 1000 makes a
    // wrong choice of row plain to see.
    EXPECT_EQ(attr(row, Attr::MaxHp), 1000);
    EXPECT_EQ(attr(row, Attr::MaxMp), 11);  // no row from 5 fits 10: row 5 is used
}

TEST_F(CharacterTest, DefenceCountsTheShieldOnce) {
    // With no nOption cell, nExpress is the value itself and not the number of a StatusD row: 50
    // for defence and 7 for the shield.
    load({{Status, 0, "nAttribute", 1},
          {Status, 0, "nClass", 1},
          {Status, 0, "nCalculate", 3},
          {Status, 0, "nExpress", 50},
          {Status, 1, "nAttribute", 13},
          {Status, 1, "nClass", 1},
          {Status, 1, "nCalculate", 3},
          {Status, 1, "nExpress", 7}});
    const int row = hero(0, 1);
    EXPECT_EQ(attr(row, Attr::ShieldDefence), 7);
    EXPECT_EQ(attr(row, Attr::Defence), 57);
    // Only the shield is marked for computing again. Its new 7 must take the place of the old one
    // inside the total; adding it on top would give 64.
    Char_SetRecalculate(row, Attr::ShieldDefence);
    EXPECT_EQ(attr(row, Attr::Defence), 57);
    // A second read with nothing marked must return the same total, so reading does not add the
    // shield again.
    EXPECT_EQ(attr(row, Attr::Defence), 57);
}

TEST_F(CharacterTest, CurrentHpFollowsItsMaximum) {
    load({{Status, 0, "nAttribute", 8},
          {Status, 0, "nClass", 1},
          {Status, 0, "nCalculate", 3},
          {Status, 0, "nExpress", 80}});
    const int row = hero(0, 1);
    Char_SetAttribute(row, Attr::Hp, 150);  // setting is not capped
    // Looks at the stored number directly, before a read of the maximum has had the chance to cap
    // it.
    EXPECT_EQ(charPool[row].attributes[static_cast<int>(Attr::Hp)], 150);
    EXPECT_EQ(attr(row, Attr::MaxHp), 80);  // reading the new maximum caps it
    EXPECT_EQ(attr(row, Attr::Hp), 80);
    // Adding, unlike setting, keeps the result between 0 and the maximum: 80 + 500 stays at 80,
    // and 80 - 500 stops at 0.
    Char_AddAttribute(row, Attr::Hp, 500);
    EXPECT_EQ(attr(row, Attr::Hp), 80);
    Char_AddAttribute(row, Attr::Hp, -500);
    EXPECT_EQ(attr(row, Attr::Hp), 0);
    // Setting has no upper cap but does have a floor, so -3 is stored as 0.
    Char_SetAttribute(row, Attr::Mp, -3);
    EXPECT_EQ(attr(row, Attr::Mp), 0);
}

TEST_F(CharacterTest, StatBonusKeepsItsSignApartFromTheBase) {
    load({});
    const int row = hero(0, 1);
    Char_SetStatusMain(row, 2, 30);
    Char_SetStatusSub(row, 2, -7);
    EXPECT_EQ(Char_GetStatus(row, 2), 23);
    // The base still reads 30 beside a negative bonus; the sign of -7 must not spill into it.
    EXPECT_EQ(Char_GetStatusMain(row, 2), 30);
    Char_AddStatusSub(row, 2, 10);
    // Adding works on the signed bonus: -7 + 10 = 3, which makes the whole stat 33.
    EXPECT_EQ(Char_GetStatusSub(row, 2), 3);
    EXPECT_EQ(Char_GetStatus(row, 2), 33);
    EXPECT_EQ(Char_GetStatus(row, static_cast<int>(Stat::Level)), 1);
}

// Monster 1 of image set 0.
constexpr int kMon = 1;

TEST_F(CharacterTest, MonsterValuesScaleTheLevelDefault) {
    load({{Monster, kMon, "nType", 2},
          {MonImg, 0, "nLife", 100},
          {MonImg, 0, "nDefense", 150},
          {MonImg, 0, "nMagicResist", 255},
          {MonImg, 0, "nFrameWalk", 6}});
    // Set B, level 10: default HP (700 + 50 + 250) / 5 = 200; a strong monster x 5/4, a full party x 7/5.
    nPlayerList = {0, 1, 2};
    // Each factor is applied and rounded down in turn: 200 x 5 / 4 = 250, then 250 x 7 / 5 = 350.
    EXPECT_EQ(Monster_GetAttribute(kMon, Attr::MaxHp, 10), 200 * 5 / 4 * 7 / 5);
    // A 0 in the table is the plain default: no strong or party factor.
    EXPECT_EQ(Monster_GetAttribute(kMon, Attr::Attack, 10), (10 * (100 + 2662) + 13310) / 1331);
    EXPECT_EQ(Monster_GetAttribute(kMon, Attr::HitRate, 10), 95);
    EXPECT_EQ(Monster_GetAttribute(kMon, Attr::HpRegen, 10), (10 * 2 + 30) / 10);
    // Set A: level 50 attack default (50 x 4300 + 9000) / 900; soft caps on resistance and defence.
    tSaveVariable[Pref::GameMode] = 7;
    // 224000 / 900 is 248.9, rounded down to 248.
    EXPECT_EQ(Mon_GetDefaultAttr(Attr::Attack, 50), 248);
    // Only the part above 70 is reduced: 255 x 55 / 100 = 140, and the 70 beyond the limit count
    // as 70 / 20 = 3, giving 73.
    EXPECT_EQ(Monster_GetAttribute(kMon, Attr::MagicResist, 100), 70 + (255 * 55 / 100 - 70) / 20);
    // The level 100 default is 31000 / 5 = 6200, and 150 percent of it is 9300. That is 1600 above
    // the limit of 7700, of which a tenth is kept: 7860.
    const int defence = 150 * (((200 + 100) * 100 + 1000) / 5) / 100;
    EXPECT_EQ(Monster_GetAttribute(kMon, Attr::Defence, 100), 7700 + (defence - 7700) / 10);
}

TEST_F(CharacterTest, MonsterKindsWithFixedValues) {
    // Only the kind is given. Kind 1 has a single hit point and does not regenerate; kind 3 has
    // 100000 and an attack of 0.
    load({{Monster, 2, "nType", 1}, {Monster, 3, "nType", 3}});
    EXPECT_EQ(Monster_GetAttribute(2, Attr::MaxHp, 30), 1);
    EXPECT_EQ(Monster_GetAttribute(2, Attr::HpRegen, 30), 0);
    EXPECT_EQ(Monster_GetAttribute(3, Attr::MaxHp, 30), 100000);
    EXPECT_EQ(Monster_GetAttribute(3, Attr::Attack, 30), 0);
}

TEST_F(CharacterTest, WeakMonstersWalkSlowerBehindAStrongHero) {
    // The same nFrameWalk of 6 counts as a base delay of 2 when it comes from MonImg and 3 when it
    // comes from Monster2.
    load({{MonImg, 0, "nFrameWalk", 6},
          {Monster, 4, "nType", 4},
          {Monster2, 0, "nID", 4},
          {Monster2, 0, "nFrameWalk", 6}});
    // The gap is measured from the main player's level, written straight into that row; no hero is
    // created for it.
    charPool[Save_nMainPlayer].levelWord.setMain(30);
    EXPECT_EQ(Monster_GetAttribute(kMon, Attr::WalkDelay, 10), 2 + 5);  // gap 20 / 2, capped at 5
    // The gap is 30 - 26 = 4, and half of it is added, below the cap of 5.
    EXPECT_EQ(Monster_GetAttribute(kMon, Attr::WalkDelay, 26), 2 + 2);
    EXPECT_EQ(Monster_GetAttribute(kMon, Attr::WalkDelay, 40), 0);  // 2 - 10, not below 0
    EXPECT_EQ(Monster_GetAttribute(kMon, Attr::WalkDelay, 4), 2 + 5);
    EXPECT_EQ(Monster_GetAttribute(4, Attr::WalkDelay, 20), 3 + 2);  // Monster2 rows: gap / 5
    charPool[Save_nMainPlayer].levelWord.setMain(1);
    EXPECT_EQ(Monster_GetAttribute(kMon, Attr::WalkDelay, 3), 4);  // slow starters walk at 4
}

TEST_F(CharacterTest, SummonedCreatureGrowsWithItsSummonersSkill) {
    load({{ActData, 57, "nUnitIndex", 30}}, {{"ActUnit_strValueExp1", 31, "50"}});
    const int master = hero(1, 20);
    const int summon = CharMan_Create(CharKind::Monster, kNone);
    charPool[summon].levelWord.setMain(20);
    // The state, the role and the partner together tie the creature to its summoner, through whom
    // the skill is found.
    charPool[summon].states.set(CharState::Summoned);
    charPool[summon].setSummonRole(LinkRole::Linked);
    charPool[summon].setSummonPartner(master);
    // The summoner has no skill record yet, so these are the plain values for level 20; the health
    // is 4300 / 3 = 1433.
    EXPECT_EQ(attr(summon, Attr::Attack), 60);
    EXPECT_EQ(attr(summon, Attr::MaxHp), (20 * 200 + 300) / 3);
    EXPECT_EQ(attr(summon, Attr::AttackDelay), 7);

    actPool[40] = ActRecord{.level = 1, .actionId = 57};
    charPool[master].actionSlots[3] = 40;
    // The skill was written straight into the pool and the slot, which marks nothing, so without
    // this call the read could return the kept 60.
    Char_SetRecalculate(summon, Attr::Attack);
    // The table's 50 is a bonus in percent: 60 x 150 / 100 = 90.
    EXPECT_EQ(attr(summon, Attr::Attack), 150 * 60 / 100);
}

// The inputs of one call and the experience expected from it.
struct ExperienceCase {
    int level, attack, hp, defence, resist, evasion, expected;
};

TEST(MonsterExperience, WorkedByHand) {
    // The last two cases end at the level's own amount, L x L / 3 + 100: 133 at level 10 and 400
    // at level 30, where the attack is negative.
    const ExperienceCase cases[] = {
        // g = 4000 / 2400 = 1, h = 30 / 197 = 0, m = 100 / 190 = 0: 11 x 200 x (15 + 50) / 1000.
        {10, 30, 200, 400, 10, 3, 143},
        // g = 0, h = 1000 / 100 = 10, m = 500 / 150 = 3: 23 x 50 x (200 + 50) / 1000.
        {5, 100, 50, 0, 50, 100, 287},
        // Zero divisors give 0 quotients instead of a crash.
        {5, 100, 0, 0, 0, 0, 0},
        {5, 10, 100, 0, 200, 200, 10 * 100 * 60 / 1000},
        // The product passes 32 bits: L x L / 3 + 100.
        {10, 2'000'000, 2'000'000, 0, 0, 0, 133},
        {30, -5'000, 100, 0, 0, 0, 400},
    };
    for (const ExperienceCase& c : cases)
        EXPECT_EQ(Mon_GetExperience(c.level, c.attack, c.hp, c.defence, c.resist, c.evasion), c.expected)
            << "level " << c.level << " attack " << c.attack;
}

TEST(Experience, NeededForEachLevel) {
    // The cost is 3 x L x L x L / 5 + 400 x L + 20 x L x L. At level 1 the first term rounds down
    // to 0, leaving 400 + 20.
    EXPECT_EQ(Char_GetNextExperience(1), 420);
    EXPECT_EQ(Char_GetNextExperience(10), 600 + 4000 + 2000);
    EXPECT_EQ(Char_GetNextExperience(109), 3 * 109 * 109 * 109 / 5 + 400 * 109 + 20 * 109 * 109);
    // At 110 the formula no longer applies and the cap itself is returned.
    EXPECT_EQ(Char_GetNextExperience(110), kMaxExperience);
}

TEST_F(CharacterTest, LevellingAddsTheCycleStatAndRefills) {
    // Maximum health follows the level here, 10 for each, so the refill after levelling can be
    // told from the old value.
    load({{Class, 0, "nStatCount", 1},
          {ClassStat, 0, "nStatus", 2},
          {Status, 0, "nAttribute", 8},
          {Status, 0, "nClass", 1},
          {Status, 0, "nStatus", 6},
          {Status, 0, "nCalculate", 3},
          {Status, 0, "nOption", 1},
          {Status, 0, "nFactor", 10}},
         {{"StatusD_strExpress", 0, "L 10 *"}});
    const int row = hero(0, 4);
    // The sum pays for levels 4 and 5 in one call, 1958 + 2575, and the 7 left over must remain as
    // experience towards the next level.
    Char_AddExperience(row, Char_GetNextExperience(4) + Char_GetNextExperience(5) + 7);
    EXPECT_EQ(charPool[row].level(), 6);
    EXPECT_EQ(charPool[row].experience, 7);
    EXPECT_EQ(Char_GetStatusMain(row, 2), 1);  // level 5 only
    EXPECT_EQ(charPool[row].skillPoints, 2);
    EXPECT_EQ(attr(row, Attr::Hp), 60);  // refilled to the new maximum
    EXPECT_EQ(g_SkillFlag, 1);

    // A loss larger than what is held stops at 0.
    Char_AddExperience(row, -1'000'000);
    EXPECT_EQ(charPool[row].experience, 0);
    // On this map a gain is ignored, so the 5000 leave the experience at 0.
    Map_nID = 241;
    Char_AddExperience(row, 5000);
    EXPECT_EQ(charPool[row].experience, 0);
}

TEST_F(CharacterTest, TopLevelKeepsGatheringExperienceToTheCap) {
    load({});
    const int row = hero(0, kMaxLevel - 1);
    Char_AddExperience(row, 2'000'000'000);
    EXPECT_EQ(charPool[row].level(), kMaxLevel);
    // The sum is first held to the cap and the cost of the level is taken off afterwards, so the
    // remainder is the cap less that cost.
    EXPECT_EQ(charPool[row].experience, kMaxExperience - Char_GetNextExperience(kMaxLevel - 1));
    // At the top level nothing is paid out any more, so a further gain fills the experience up to
    // the cap and stops there.
    Char_AddExperience(row, 2'000'000'000);
    EXPECT_EQ(charPool[row].experience, kMaxExperience);
    EXPECT_EQ(charPool[row].level(), kMaxLevel);
}

}  // namespace
