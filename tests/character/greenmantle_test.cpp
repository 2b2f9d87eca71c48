#include "game/data/ids/items.h"
#include "party_fight_fixture.h"

// Greenmantle against heroes as the tables make them, in their starting gear or in the plain gear
// of their level.

namespace {

using GreenmantleTest = PartyFightTest;

constexpr int kThornBush = 8, kBrambleBoar = 12, kGloamFairy = 19, kRootBoundDead = 20, kBriarheart = 23;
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

// The road from Thornby to the great oak, map by map, at the level that the region's quests bring
// a party that takes the errands on its way. The party is mostly still two. The mantle bears at
// the Mantle's edge stand above its road and are left aside there; deeper in they belong to it.
TEST_F(GreenmantleTest, ThePartyTheStoryBringsWalksToTheGreatOak) {
    const RoadMap road[] = {
        {"the Thornby road", 8, {8, 12, 13}},
        {"the commons", 10, {12, 13, 14, 15}},
        {"the Mantle's edge", 12, {14, 15, 16}},
        {"the dark wood", 15, {17, 18, 19, 20}},
        {"the deep Mantle", 17, {17, 18, 19, 20, 21, 22}},
    };
    expectTheRoadIsWalkable(road, true);
}

// The dead that the roots took walk in twos in the dark wood's south, a gloam fairy hovering over
// them: a pair of heroes of the wood's level, with a satchel of red tonics, comes through the whole
// pack in at least 10 fights of 12, whichever class leads.
TEST_F(GreenmantleTest, APairWithTonicsComesThroughTheDarkWoodsDead) {
    struct Pack {
        int level;
        int dead;
    };
    for (const Pack pack : {Pack{15, 2}, Pack{17, 2}}) {
        int wins = 0;
        for (int heroClass = 0; heroClass < 6; ++heroClass)
            for (int seed = 1; seed <= 2; ++seed) {
                RandSeed(seed);
                freshField();
                const std::vector<int> heroes = roadParty(heroClass, pack.level, 2);
                std::vector<int> foes;
                for (int i = 0; i < pack.dead; ++i) foes.push_back(spawn(kRootBoundDead, 8 + i, 4 + i));
                foes.push_back(spawn(kGloamFairy, 9, 7));
                if (melee(heroes, foes, 180, {ItemId::HealthPotion, 10}) == 1) ++wins;
            }
        EXPECT_GE(wins, 10) << "of 12: two heroes of level " << pack.level << " against " << pack.dead
                            << " of the dead and a fairy";
    }
}

// A gloam fairy leaves every class standing, the sword and the bow as well as the staff: a lone
// hero of the dark wood's level beats it in at least 3 draws of 4 and keeps, on average, at least
// a quarter of its life.
TEST_F(GreenmantleTest, EveryClassBeatsAGloamFairyAlone) {
    for (int heroClass = 0; heroClass < 6; ++heroClass) {
        int wins = 0, kept = 0;
        for (int seed = 1; seed <= 4; ++seed) {
            RandSeed(seed);
            freshField();
            const int hero = newHero(heroClass, 5, 5, 15);
            outfit(hero, 15);
            if (duel(hero, spawn(kGloamFairy, 7, 5), 90) == 1) ++wins;
            kept += 100 * Char_GetAttribute(hero, Attr::Hp) / Char_GetAttribute(hero, Attr::MaxHp);
        }
        EXPECT_GE(wins, 3) << kClassNames[heroClass] << ": of 4";
        EXPECT_GE(kept / 4, 25) << kClassNames[heroClass] << ": per cent of life kept";
    }
}

// The Briarheart against the pair of heroes that the story brings to the great oak: over four draws
// of the dice for each class leading, default attacks alone win at most a third of the fights, ten
// red tonics at least two thirds, and every class leading wins with them at least once. A party of
// three with the tonics always wins; a lone hero of the boss's level with them never does.
TEST_F(GreenmantleTest, TheBriarheartCallsForTonics) {
    constexpr int kLevel = 19;
    constexpr Drinks kTonics{ItemId::HealthPotion, 10};
    int bare = 0, drinking = 0, three = 0, alone = 0;
    for (int heroClass = 0; heroClass < 6; ++heroClass) {
        int drinkingHere = 0;
        for (int seed = 1; seed <= 4; ++seed) {
            bare += beatsBoss(kBriarheart, heroClass, kLevel, 2, Drinks{}, seed);
            drinkingHere += beatsBoss(kBriarheart, heroClass, kLevel, 2, kTonics, seed);
            three += beatsBoss(kBriarheart, heroClass, kLevel, 3, kTonics, seed);
            alone += beatsBoss(kBriarheart, heroClass, Monster_nLevel[kBriarheart], 1, kTonics, seed);
        }
        EXPECT_GE(drinkingHere, 1) << "of 4 fights with tonics, a pair led by a " << kClassNames[heroClass];
        drinking += drinkingHere;
    }
    EXPECT_LE(bare, 8) << "of 24 fights of a pair on default attacks alone";
    EXPECT_GE(drinking, 16) << "of 24 fights of a pair with tonics";
    EXPECT_EQ(three, 24) << "of 24 fights of three with tonics";
    EXPECT_EQ(alone, 0) << "of 24 fights of a lone hero";
}

}  // namespace
