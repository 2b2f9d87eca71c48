#include "game/character/party.h"
#include "game/data/tables/items.h"
#include "game/item/inventory.h"
#include "game/item/item_rules.h"
#include "party_fight_fixture.h"

// Greywater Marsh against heroes as the tables make them, in the plain gear of their level that the
// marsh's drops, chests and smiths hand out.

namespace {

using GreywaterTest = PartyFightTest;

constexpr int kBogRat = 24, kFenMidge = 25, kDrownedToller = 190;
constexpr int kFirstMarshMonster = 24, kLastMarshMonster = 41;
constexpr const char* kClassNames[] = {"knight", "magician", "priest", "thief", "templar", "ranger"};

// The first monsters off the Withy Road fall to a lone hero who has just beaten the Briarheart.
TEST_F(GreywaterTest, AHeroFromTheHeartwoodWinsOnTheWithyRoad) {
    for (int heroClass = 0; heroClass < 6; ++heroClass)
        for (const int monsterId : {kBogRat, kFenMidge}) {
            freshField();
            const int hero = newHero(heroClass, 5, 5, 20);
            outfit(hero, 20);
            const int monster = spawn(monsterId, 7, 5);
            ASSERT_NE(monster, kNone) << "monster " << monsterId;
            EXPECT_EQ(duel(hero, monster, 90), 1)
                << kClassNames[heroClass] << " against monster " << monsterId << ": hero "
                << Char_GetAttribute(hero, Attr::Hp) << ", monster " << Char_GetAttribute(monster, Attr::Hp);
        }
}

// Default attacks alone are not enough for the Toller: over four draws of the dice, parties of its
// level mostly fall before it, and six levels more make it a fight they win as often as not. A party
// that brings its skills and potions is the one that wins at its level.
TEST_F(GreywaterTest, TheDrownedTollerTakesMoreThanDefaultAttacks) {
    int winsAtItsLevel = 0, winsAboveIt = 0;
    for (int heroClass = 0; heroClass < 6; ++heroClass)
        for (const int level : {32, 38})
            for (int seed = 1; seed <= 4; ++seed) {
                RandSeed(seed);
                freshField();
                const std::vector<int> heroes = party(heroClass, level);
                const int boss = spawn(kDrownedToller, 7, 5);
                ASSERT_NE(boss, kNone);
                if (brawl(heroes, boss, 120) == 1) ++(level == 32 ? winsAtItsLevel : winsAboveIt);
            }
    EXPECT_LE(winsAtItsLevel, 8) << "of 24 fights";
    EXPECT_GE(winsAboveIt, 8) << "of 24 fights";
}

// Deeper in the marsh the monsters outgrow a lone hero, but a party of their level beats each one.
TEST_F(GreywaterTest, APartyOfTheirLevelBeatsEveryMonsterOfTheMarsh) {
    for (int monsterId = kFirstMarshMonster; monsterId <= kLastMarshMonster; ++monsterId)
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
