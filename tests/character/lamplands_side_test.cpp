/*
 * Pits one hero of each class, two tiles away on an emptied 20 by 20 map, against one foe at a
 * time through the fixture's duel. A result of 1 is expected for the ordinary foes and -1 for the
 * Knocker, which gets a far larger third argument, 600 against 60.
 */
#include "region_fixture.h"

// The Lamplands' side ground against heroes as the tables make them, with their starting gear only.

namespace {

class LamplandsSideTest : public FirstRegionTest {};

constexpr int kOrchardWasp = 85, kGoblinScavenger = 86, kMineRat = 87, kCopperSlime = 88, kKnocker = 89,
              kPitDead = 90;
constexpr const char* kClassNames[] = {"knight", "magician", "priest", "thief", "templar", "ranger"};

TEST_F(LamplandsSideTest, EachFoeFallsToALoneHeroALevelBelowIt) {
    for (int heroClass = 0; heroClass < 6; ++heroClass)
        for (const int monsterId : {kOrchardWasp, kGoblinScavenger, kMineRat, kCopperSlime, kPitDead}) {
            clearTheField();
            MapGrid_Reset(20, 20);
            // Levels come from the monster table, so the hero stays one level behind if a foe's
            // level is changed there.
            const int hero = newHero(heroClass, 5, 5, Monster_nLevel[monsterId] - 1);
            const int monster = spawn(monsterId, 7, 5);
            EXPECT_EQ(duel(hero, monster, 60), 1)
                << kClassNames[heroClass] << " against monster " << monsterId << ": hero "
                << Char_GetAttribute(hero, Attr::Hp) << ", monster " << Char_GetAttribute(monster, Attr::Hp);
        }
}

TEST_F(LamplandsSideTest, TheKnockerOutlastsALoneHeroOfItsLevel) {
    for (int heroClass = 0; heroClass < 6; ++heroClass) {
        clearTheField();
        MapGrid_Reset(20, 20);
        const int hero = newHero(heroClass, 5, 5, Monster_nLevel[kKnocker]);
        const int boss = spawn(kKnocker, 7, 5);
        // Level with the boss, not below it, the hero must still fail to win.
        EXPECT_EQ(duel(hero, boss, 600), -1)
            << kClassNames[heroClass] << ": hero " << Char_GetAttribute(hero, Attr::Hp) << ", boss "
            << Char_GetAttribute(boss, Attr::Hp);
    }
}

}  // namespace
