#include "party_fight_fixture.h"

// The Underhearth against heroes as the tables make them, in the plain gear of their level.

namespace {

using UnderhearthTest = PartyFightTest;

constexpr int kTunnelRat = 96, kCaveAdder = 97, kGlowveinBat = 98, kForgeKeeper = 191;
constexpr int kDeepMonsters[] = {96, 97, 98, 99, 100, 101, 102, 103, 104, 105, 106, 107, 108, 109, 111};
constexpr const char* kClassNames[] = {"knight", "magician", "priest", "thief", "templar", "ranger"};

// The rats, adders and bats of the miners' stair fall to a party that has just relit the Glass
// beacon. A lone hero of that level does not win there: the stair is for the party the frost lands
// gave it.
TEST_F(UnderhearthTest, APartyFromTheRimeHallsWinsOnTheMinersStair) {
    for (int heroClass = 0; heroClass < 6; ++heroClass)
        for (const int monsterId : {kTunnelRat, kCaveAdder, kGlowveinBat}) {
            freshField();
            const std::vector<int> heroes = party(heroClass, 42);
            const int monster = spawn(monsterId, 7, 5);
            ASSERT_NE(monster, kNone) << "monster " << monsterId;
            EXPECT_EQ(brawl(heroes, monster, 120), 1)
                << "a party led by a " << kClassNames[heroClass] << " against monster " << monsterId
                << ": monster " << Char_GetAttribute(monster, Attr::Hp);
        }
}

// Default attacks alone are not enough for the keeper in his slag-iron: over four draws of the dice,
// parties of his level mostly fall before him, and six levels more make it a fight they win about
// half the time. A party that brings its skills and potions is the one that wins at his level.
TEST_F(UnderhearthTest, TheForgeKeeperTakesMoreThanDefaultAttacks) {
    int winsAtHisLevel = 0, winsAboveIt = 0;
    for (int heroClass = 0; heroClass < 6; ++heroClass)
        for (const int level : {50, 56})
            for (int seed = 1; seed <= 4; ++seed) {
                RandSeed(seed);
                freshField();
                const std::vector<int> heroes = party(heroClass, level);
                const int boss = spawn(kForgeKeeper, 7, 5);
                ASSERT_NE(boss, kNone);
                if (brawl(heroes, boss, 120) == 1) ++(level == 50 ? winsAtHisLevel : winsAboveIt);
            }
    EXPECT_LE(winsAtHisLevel, 8) << "of 24 fights";
    EXPECT_GE(winsAboveIt, 8) << "of 24 fights";
}

// Deeper down, a party of their level beats each monster of the mines.
TEST_F(UnderhearthTest, APartyOfTheirLevelBeatsEveryMonsterOfTheUnderhearth) {
    for (const int monsterId : kDeepMonsters)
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
