#include "party_fight_fixture.h"
#include "region_fixture.h"

namespace {

constexpr int kFieldRat = 1, kWolf = 3, kOgre = 11;
constexpr const char* kClassNames[] = {"knight", "magician", "priest", "thief", "templar", "ranger"};

TEST_F(FirstRegionTest, ANewHeroOfEachClassWinsTheFirstFights) {
    for (int heroClass = 0; heroClass < 6; ++heroClass)
        for (const int monsterId : {kFieldRat, kWolf}) {
            CharMan_Init();
            ItemMan_Init();
            MapGrid_Reset(20, 20);
            const int hero = newHero(heroClass, 5, 5);
            const int monster = foe(monsterId, 7, 5);
            EXPECT_EQ(duel(hero, monster, 60), 1)
                << kClassNames[heroClass] << " against monster " << monsterId << ": hero "
                << Char_GetAttribute(hero, Attr::Hp) << "/" << Char_GetAttribute(hero, Attr::MaxHp)
                << " attack " << Char_GetAttribute(hero, Attr::Attack) << ", monster "
                << Char_GetAttribute(monster, Attr::Hp) << "/" << Char_GetAttribute(monster, Attr::MaxHp)
                << " attack " << Char_GetAttribute(monster, Attr::Attack);
            EXPECT_GT(Char_GetAttribute(hero, Attr::Hp), 0) << kClassNames[heroClass];
        }
}

TEST_F(FirstRegionTest, TheBossIsTooStrongForANewHero) {
    for (int heroClass = 0; heroClass < 6; ++heroClass) {
        CharMan_Init();
        ItemMan_Init();
        MapGrid_Reset(20, 20);
        const int hero = newHero(heroClass, 5, 5);
        const int boss = foe(kOgre, 7, 5);
        EXPECT_EQ(duel(hero, boss, 120), -1)
            << kClassNames[heroClass] << ": hero " << Char_GetAttribute(hero, Attr::Hp) << ", boss "
            << Char_GetAttribute(boss, Attr::Hp);
    }
}

// The road to the Wickhill beacon at the levels that Emberwick's errands bring, with the one
// companion that the warden's seal gives: the hollow under the hill is the first place where the
// pair meets the old dead and the bats together.
using WickhillRoadTest = PartyFightTest;

TEST_F(WickhillRoadTest, ThePairTheStoryBringsWalksToTheBeacon) {
    constexpr int kGoblin = 7, kCaveBat = 9, kSkeleton = 10, kGrassSnake = 5, kGreenSlime = 6;
    const RoadMap road[] = {
        {"Wickhill Slopes", 6, {kWolf, kGrassSnake, kGreenSlime, kGoblin}},
        {"Wickhill Hollow", 8, {kGoblin, kCaveBat, kSkeleton}},
    };
    expectTheRoadIsWalkable(road, true);
}

}  // namespace

namespace {

// The numbers below are worked from the shipped tables in the default (hard) mode.
TEST_F(FirstRegionTest, AKnightsAttributesFollowTheStatusRulesAtEachLevel) {
    // Stats 12, 8, 12, 8, 8, 8 (strength and vitality are the knight's main stats).
    const int knight = newHero(0, 5, 5);
    struct Expect {
        Attr attribute;
        int level1, level2;
    };
    const Expect expected[] = {
        // 60 + vitality 12 x 6, then 12 a level.
        {Attr::MaxHp, 60 + 72 + 12, 60 + 72 + 24},
        // 20 + mentality 8 x 3, then 6 a level.
        {Attr::MaxMp, 20 + 24 + 6, 20 + 24 + 12},
        // 80 + dexterity 8 / 2.
        {Attr::HitRate, 84, 84},
        // Life regained: 2 + vitality 12 / 5; sight is a flat 6.
        {Attr::HpRegen, 4, 4},
        {Attr::Sight, 6, 6},
    };
    for (const Expect& e : expected)
        EXPECT_EQ(Char_GetAttribute(knight, e.attribute), e.level1) << static_cast<int>(e.attribute);
    Char_AddExperience(knight, Char_GetNextExperience(1));
    ASSERT_EQ(charPool[knight].level(), 2);
    for (const Expect& e : expected)
        EXPECT_EQ(Char_GetAttribute(knight, e.attribute), e.level2) << static_cast<int>(e.attribute);
    EXPECT_EQ(Char_GetAttribute(knight, Attr::Hp), Char_GetAttribute(knight, Attr::MaxHp));
}

TEST_F(FirstRegionTest, EveryClassKillsARatForItsWorkedExperienceLevelsAndFallsToTheBoss) {
    // A level-1 rat: attack (1 x 1801 + 9000) / 900 = 12; life (3 + 2 + 100) / 2 = 52, of which its
    // look keeps 80 per cent, 41; defence (102 + 1000) / 5 = 220; evasion 3; resistance 5.
    // Experience: g = 2200 / 1320 = 1, h = 30 / 197 = 0, m = 50 / 195 = 0, so
    // 11 x 41 x (1200 / 41 + 50) / 1000 = 11 x 41 x 79 / 1000 = 35, all of it to a hero alone.
    constexpr int kRatExperience = 35;
    for (int heroClass = 0; heroClass < 6; ++heroClass) {
        CharMan_Init();
        ItemMan_Init();
        Hate_Init();
        MapGrid_Reset(20, 20);
        const int hero = newHero(heroClass, 5, 5);
        nPlayerList = {hero, kNone, kNone};
        Save_nMainPlayer = pSelectedCharacter = hero;
        const int rat = spawn(kFieldRat, 7, 5);
        ASSERT_NE(rat, kNone);
        EXPECT_EQ(charPool[rat].experience, kRatExperience);
        EXPECT_EQ(Char_GetAttribute(rat, Attr::Attack), 12);
        EXPECT_EQ(Char_GetAttribute(rat, Attr::MaxHp), 41);
        EXPECT_EQ(Char_GetAttribute(rat, Attr::Defence), 220);

        charPool[hero].experience = Char_GetNextExperience(1) - kRatExperience;
        ASSERT_EQ(duel(hero, rat, 60), 1) << kClassNames[heroClass];
        for (int f = 0; f < 100 && !charPool[rat].isFree(); ++f) tick();  // it falls, then pays out
        ASSERT_TRUE(charPool[rat].isFree());
        EXPECT_EQ(charPool[hero].level(), 2) << kClassNames[heroClass];
        EXPECT_EQ(charPool[hero].experience, 0) << kClassNames[heroClass];
        EXPECT_EQ(charPool[hero].skillPoints, 1) << kClassNames[heroClass];

        const int boss = spawn(kOgre, 7, 5);
        ASSERT_NE(boss, kNone);
        EXPECT_EQ(duel(hero, boss, 120), -1) << kClassNames[heroClass];
        for (int f = 0; f < 40 && !charPool[hero].has(CharState::Dead); ++f) tick();
        EXPECT_TRUE(charPool[hero].has(CharState::Dead)) << kClassNames[heroClass];
    }
}

}  // namespace

namespace {

TEST_F(FirstRegionTest, AKnightsBlowOnARatWorkedByHand) {
    // Without gear a level-1 knight's attack is 4 + strength 12 x 2 + level 1 = 29, its hit rate 84;
    // the rat evades 3 and holds defence 220, a rate of 220 x 400 / (400 + 220 + 4000) = 19 per cent.
    Pool<int, kStatCount> stats{};
    for (int s = 0; s < 6; ++s) stats[s] = 8;
    stats[0] = stats[2] = 12;
    const int knight = CharMan_CreatePlayer(0, stats, 1, false, kNone, kNone);
    Char_SetLocation(knight, 5, 5);
    ASSERT_EQ(Char_GetAttribute(knight, Attr::Attack), 29);
    const int rat = spawn(kFieldRat, 6, 5);
    EXPECT_EQ(Char_GetDefRate(knight, Char_GetAttribute(rat, Attr::Defence)), 19);

    // A blow rolls 90-110 per cent: 29 x 90 / 100 = 26 to 29 x 110 / 100 = 31, less 19 per cent,
    // 21 to 25; a critical one doubles that, 42 to 50. It lands when a roll of 0-99 is below
    // 84 - 3 = 81.
    constexpr int kBlows = 1000;
    int hits = 0;
    for (int i = 0; i < kBlows; ++i) {
        Char_SetAttribute(rat, Attr::Hp, 100000);
        const int dealt = Char_Action_DD(knight, rat, ActionId::Attack, 29);
        if (dealt == 0) continue;
        ++hits;
        EXPECT_TRUE((dealt >= 21 && dealt <= 25) || (dealt >= 42 && dealt <= 50)) << dealt;
    }
    EXPECT_NEAR(hits, kBlows * 81 / 100, 40);
}

}  // namespace
