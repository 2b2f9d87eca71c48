#include "party_fight_fixture.h"

// Greenmantle against heroes as the tables make them, with their starting gear only.

namespace {

using GreenmantleTest = PartyFightTest;

constexpr int kThornBush = 8, kBrambleBoar = 12, kBriarheart = 23;
// The cutthroats of Crowsfoot Hollow and the frozen watchmen of Greyfell Gorge and its cave.
constexpr int kCrowsfootCutthroat = 187, kFrozenWatchman = 188;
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

TEST_F(GreenmantleTest, TheSideGroundsOwnFoesFallToAPartyOfTheirLevel) {
    expectAPartyBeats({kCrowsfootCutthroat, kFrozenWatchman}, kTheirLevel);
}

TEST_F(GreenmantleTest, TheFrozenWatchmanIsMoreThanALoneHeroOfTheCutthroatsLevel) {
    // The gorge lies above the poachers' camp: a hero who is only ready for the camp is not
    // ready for the cairn's old watch.
    for (int heroClass = 0; heroClass < 6; ++heroClass) {
        freshField();
        const int hero = newHero(heroClass, 5, 5, Monster_nLevel[kCrowsfootCutthroat]);
        outfit(hero, Monster_nLevel[kCrowsfootCutthroat]);
        const int watchman = spawn(kFrozenWatchman, 7, 5);
        ASSERT_NE(watchman, kNone);
        EXPECT_NE(duel(hero, watchman, 90), 1)
            << kClassNames[heroClass] << ": watchman " << Char_GetAttribute(watchman, Attr::Hp);
    }
}

}  // namespace
