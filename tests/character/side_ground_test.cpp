#include "region_fixture.h"

// The side ground of the Lamplands and Greenmantle against heroes as the tables make them, with
// their starting gear only.

namespace {

class SideGroundTest : public FirstRegionTest {};

// The Lamplands' orchard wasp, goblin scavenger, mine rat, copper slime, drowned miner, bramble
// sprite and the thorn barrow's wight. (Greenmantle's foes, like its main-line ones, are met in
// gear that the starting kit lacks.)
constexpr int kLamplandsFoes[] = {85, 86, 87, 88, 90, 91, 186};
// The Knocker of the copper mine and Blackbristle under the root caves.
constexpr int kSideBosses[] = {89, 94};
constexpr const char* kClassNames[] = {"knight", "magician", "priest", "thief", "templar", "ranger"};

TEST_F(SideGroundTest, EachLamplandsFoeFallsToALoneHeroALevelBelowIt) {
    for (int heroClass = 0; heroClass < 6; ++heroClass)
        for (const int monsterId : kLamplandsFoes) {
            clearTheField();
            MapGrid_Reset(20, 20);
            const int hero = newHero(heroClass, 5, 5, Monster_nLevel[monsterId] - 1);
            const int monster = spawn(monsterId, 7, 5);
            EXPECT_EQ(duel(hero, monster, 60), 1)
                << kClassNames[heroClass] << " against monster " << monsterId << ": hero "
                << Char_GetAttribute(hero, Attr::Hp) << ", monster " << Char_GetAttribute(monster, Attr::Hp);
        }
}

TEST_F(SideGroundTest, EachBossOutlastsALoneHeroOfItsLevel) {
    for (int heroClass = 0; heroClass < 6; ++heroClass)
        for (const int bossId : kSideBosses) {
            clearTheField();
            MapGrid_Reset(20, 20);
            const int hero = newHero(heroClass, 5, 5, Monster_nLevel[bossId]);
            const int boss = spawn(bossId, 7, 5);
            EXPECT_EQ(duel(hero, boss, 600), -1)
                << kClassNames[heroClass] << " against boss " << bossId << ": hero "
                << Char_GetAttribute(hero, Attr::Hp) << ", boss " << Char_GetAttribute(boss, Attr::Hp);
        }
}

}  // namespace
