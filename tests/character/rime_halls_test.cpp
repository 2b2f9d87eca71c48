#include "party_fight_fixture.h"

// The Rime Halls against heroes as the tables make them, in the plain gear of their level that the
// frost lands' drops, chests and smiths hand out.

namespace {

using RimeHallsTest = PartyFightTest;

constexpr int kDriftRat = 59, kIceAdder = 47, kGlassWright = 189;
constexpr int kFrostMonsters[] = {43, 44, 45, 46, 47, 49, 50, 51, 52, 53, 54, 55, 56, 57, 59, 60, 61, 62, 63};
constexpr const char* kClassNames[] = {"knight", "magician", "priest", "thief", "templar", "ranger"};

// The first monsters of the snow road fall to a lone hero who has just relit the Sunken Bell.
TEST_F(RimeHallsTest, AHeroFromTheMarshWinsOnTheSnowRoad) {
    for (int heroClass = 0; heroClass < 6; ++heroClass)
        for (const int monsterId : {kDriftRat, kIceAdder}) {
            freshField();
            const int hero = newHero(heroClass, 5, 5, 32);
            outfit(hero, 32);
            const int monster = spawn(monsterId, 7, 5);
            ASSERT_NE(monster, kNone) << "monster " << monsterId;
            EXPECT_EQ(duel(hero, monster, 90), 1)
                << kClassNames[heroClass] << " against monster " << monsterId << ": hero "
                << Char_GetAttribute(hero, Attr::Hp) << ", monster " << Char_GetAttribute(monster, Attr::Hp);
        }
}

// Default attacks alone are not enough for the glass-wright in her armour: over four draws of the
// dice, parties of her level mostly fall before her, and six levels more make it a fight they win
// as often as not. A party that brings its skills and potions is the one that wins at her level.
TEST_F(RimeHallsTest, TheGlassWrightTakesMoreThanDefaultAttacks) {
    int winsAtHerLevel = 0, winsAboveIt = 0;
    for (int heroClass = 0; heroClass < 6; ++heroClass)
        for (const int level : {42, 48})
            for (int seed = 1; seed <= 4; ++seed) {
                RandSeed(seed);
                freshField();
                const std::vector<int> heroes = party(heroClass, level);
                const int boss = spawn(kGlassWright, 7, 5);
                ASSERT_NE(boss, kNone);
                if (brawl(heroes, boss, 120) == 1) ++(level == 42 ? winsAtHerLevel : winsAboveIt);
            }
    EXPECT_LE(winsAtHerLevel, 8) << "of 24 fights";
    EXPECT_GE(winsAboveIt, 8) << "of 24 fights";
}

// Further up, the monsters outgrow a lone hero, but a party of their level beats each one.
TEST_F(RimeHallsTest, APartyOfTheirLevelBeatsEveryMonsterOfTheFrostLands) {
    for (const int monsterId : kFrostMonsters)
        for (int heroClass = 0; heroClass < 6; ++heroClass) {
            freshField();
            const std::vector<int> heroes = party(heroClass, Monster_nLevel[monsterId]);
            const int monster = spawn(monsterId, 7, 5);
            ASSERT_NE(monster, kNone) << "monster " << monsterId;
            EXPECT_EQ(brawl(heroes, monster, 120), 1)
                << "a party led by a " << kClassNames[heroClass] << " against monster " << monsterId
                << ": monster " << Char_GetAttribute(monster, Attr::Hp);
        }
}

}  // namespace
