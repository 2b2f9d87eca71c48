#include "party_fight_fixture.h"

// Greenmantle against heroes as the tables make them, with their starting gear only.

namespace {

using GreenmantleTest = PartyFightTest;

constexpr int kThornBush = 8, kBrambleBoar = 12, kBriarheart = 23;
constexpr const char* kClassNames[] = {"knight", "magician", "priest", "thief", "templar", "ranger"};

TEST_F(GreenmantleTest, AHeroFreshFromWickhillWinsOnTheThornbyRoad) {
    for (int heroClass = 0; heroClass < 6; ++heroClass)
        for (const int monsterId : {kThornBush, kBrambleBoar}) {
            freshField();
            const int hero = newHero(heroClass, 5, 5, 8);
            const int monster = spawn(monsterId, 7, 5);
            EXPECT_EQ(duel(hero, monster, 60), 1)
                << kClassNames[heroClass] << " against monster " << monsterId << ": hero "
                << Char_GetAttribute(hero, Attr::Hp) << ", monster " << Char_GetAttribute(monster, Attr::Hp);
        }
}

TEST_F(GreenmantleTest, TheBriarheartOutlastsAHeroOfItsLevelAlone) {
    for (int heroClass = 0; heroClass < 6; ++heroClass) {
        freshField();
        const int hero = newHero(heroClass, 5, 5, 20);
        const int boss = spawn(kBriarheart, 7, 5);
        EXPECT_EQ(duel(hero, boss, 600), -1)
            << kClassNames[heroClass] << ": hero " << Char_GetAttribute(hero, Attr::Hp) << ", boss "
            << Char_GetAttribute(boss, Attr::Hp);
    }
}

}  // namespace
