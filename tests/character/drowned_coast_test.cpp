#include <span>
#include <utility>

#include "game/character/actions.h"
#include "game/data/tables/quests.h"
#include "party_fight_fixture.h"

// The Drowned Coast and its two last fights against heroes as the tables make them, in the best
// gear of their level.

namespace {

constexpr int kWrackRat = 136, kSaltAdder = 137, kTideHound = 139;
constexpr int kTidewellKeeper = 194, kHeartOfTheTide = 203;
constexpr int kCoastMonsters[] = {136, 137, 138, 139, 140, 141, 142, 143, 144, 145, 146, 147, 148};
// The drowned city's side ground: its crabs, smugglers, wraiths, bones, toads, wasps and choristers.
constexpr int kSideGroundMonsters[] = {149, 150, 151, 152, 153, 154, 155};
constexpr int kGreatLampCordial = 301;

class DrownedCoastTest : public PartyFightTest {
protected:
    /// Three heroes of the level in the best gear of their level of any kind: above level 54 the
    /// smiths forge no plain gear, and a party of the coast wears what its chests and drops gave.
    std::vector<int> coastParty(int heroClass, int level) { return party(heroClass, level, Gear::Best); }

    /// For every class leading, a party `above` levels over each monster's own, carrying ten
    /// cordials, wins at least three of four draws of the dice against each monster.
    void expectACoastPartyBeats(std::span<const int> monsters, int above) {
        for (const int monsterId : monsters)
            for (int heroClass = 0; heroClass < 6; ++heroClass) {
                int wins = 0;
                for (int seed = 1; seed <= 4; ++seed) {
                    RandSeed(seed);
                    freshField();
                    const std::vector<int> heroes = coastParty(heroClass, Monster_nLevel[monsterId] + above);
                    const int monster = spawn(monsterId, 7, 5);
                    ASSERT_NE(monster, kNone) << "monster " << monsterId;
                    if (brawlWithCordials(heroes, monster, 180, 10) == 1) ++wins;
                }
                EXPECT_GE(wins, 3) << "of 4: a party led by a " << kClassNames[heroClass]
                                   << " against monster " << monsterId;
            }
    }

    /// Over four draws of the dice for each class leading: how often a party of the level wins
    /// on default attacks alone, and how often with a satchel of twenty cordials.
    std::pair<int, int> bossWins(int bossId, int level) {
        int bare = 0, withCordials = 0;
        for (int heroClass = 0; heroClass < 6; ++heroClass)
            for (int seed = 1; seed <= 4; ++seed)
                for (const bool drinks : {false, true}) {
                    RandSeed(seed);
                    freshField();
                    const std::vector<int> heroes = coastParty(heroClass, level);
                    const int boss = spawn(bossId, 7, 5);
                    if (boss == kNone) {
                        ADD_FAILURE() << "no boss " << bossId;
                        return {};
                    }
                    const int won =
                        drinks ? brawlWithCordials(heroes, boss, 240, 20) : brawl(heroes, boss, 240);
                    if (won == 1) ++(drinks ? withCordials : bare);
                }
        return {bare, withCordials};
    }

    /// As `brawl`, for a party that carries `cordials` great lamp cordials: when a hero is under two
    /// fifths of its life the party drinks one, which restores that per cent of every living hero's
    /// life, as often as the potions' cool-down lets it.
    int brawlWithCordials(const std::vector<int>& heroes, int monster, int seconds, int cordials) {
        const int cordial = ItemMan_Produce(kGreatLampCordial, 0, 0);
        if (cordial == kNone) {
            ADD_FAILURE() << "no cordial could be made";
            return 0;
        }
        const int percent = Item_GetValue(cordial);
        ItemMan_Dellocate(cordial);
        const int coolFrames = Potion_nCoolTime * 20;
        int nextDrink = 0;
        for (int frame = 0; frame < seconds * 20; ++frame) {
            tick();
            ActObjMan_Process();
            if (!Char_CheckValid(monster)) return 1;
            bool standing = false, hurt = false;
            for (const int hero : heroes) {
                if (!Char_CheckValid(hero)) continue;
                standing = true;
                hurt =
                    hurt || Char_GetAttribute(hero, Attr::Hp) * 5 < Char_GetAttribute(hero, Attr::MaxHp) * 2;
                const int attack = charPool[hero].actionSlots[ActSlot::kDefaultAttack];
                if (charPool[hero].currentAction != attack &&
                    Char_CheckDoAction(hero, attack, g_nCurrentTime) == 3)
                    Char_SetAction(hero, attack, monster);
            }
            if (!standing) return -1;
            if (hurt && cordials > 0 && frame >= nextDrink) {
                for (const int hero : heroes)
                    if (Char_CheckValid(hero))
                        Char_AddAttribute(hero, Attr::Hp,
                                          Char_GetAttribute(hero, Attr::MaxHp) * percent / 100);
                --cordials;
                nextDrink = frame + coolFrames;
            }
        }
        return 0;
    }
};

// The rats, adders and hounds of the Wrack Road fall to a party that comes out of the mountain at
// the level the chapters behind it leave it, with a few cordials in its bags.
TEST_F(DrownedCoastTest, APartyOutOfTheMountainWinsOnTheWrackRoad) {
    constexpr int kWrackRoad[] = {kWrackRat, kSaltAdder, kTideHound};
    expectACoastPartyBeats(kWrackRoad, 0);
}

// The road from the Wrack Road to the Tidewell causeway and the places off it, at the level that
// the coast's quests bring a party out of the Sunscar, in the best gear of that level: from 58 on
// the Wrack Road to 64 on the causeway.
TEST_F(DrownedCoastTest, ThePartyTheStoryBringsWalksToTheTidewell) {
    const RoadMap road[] = {
        {"the Wrack Road", 58, {136, 137, 139}},        {"the drowned streets", 60, {140, 138, 142, 143}},
        {"the sunken market", 61, {141, 143, 144}},     {"the gull caves", 61, {142, 138, 148}},
        {"the chapel of the Low Tide", 62, {145, 147}}, {"the Tidewell causeway", 64, {147, 144, 145, 146}},
    };
    expectTheRoadIsWalkable(road, false, Gear::Best);
}

// Where the coast's spawn points cluster, three of its monsters set upon the party at once: a
// party of each map's level, in the best gear of that level, wins most such fights.
TEST_F(DrownedCoastTest, ThePartyTheStoryBringsBeatsThreeOfTheCoastAtOnce) {
    const RoadMap threes[] = {
        {"the Wrack Road", 58, {136, 137, 139}},    {"the drowned streets", 60, {138, 140, 142}},
        {"the sunken market", 61, {141, 143, 144}}, {"the Tidewell causeway", 64, {144, 145, 146}},
        {"the harbour flats", 62, {138, 149, 153}}, {"the wreckers' sea cave", 63, {146, 152, 154}},
    };
    expectAPartyBeatsThreeAtOnce(threes, Gear::Best);
}

// The drowned city's side ground, at the level a party that has reached the drowned streets comes
// to it, in the best gear of that level (its champions are fights of their own, below).
TEST_F(DrownedCoastTest, ThePartyTheStoryBringsWalksTheDrownedCitysSideGround) {
    const RoadMap ground[] = {
        {"the harbour cellar and the sea-gate tunnels", 62, {150, 149, 151, 138}},
        {"the drowned gardens and the harbour flats", 62, {153, 149, 143, 138, 151, 142}},
        {"the crypt of the Low Tide and the shrine on the hill", 63, {155, 151, 145}},
        {"the wreckers' cliff-top and sea cave", 63, {152, 154, 137, 142, 149, 146}},
    };
    expectTheRoadIsWalkable(ground, false, Gear::Best);
}

// Further in, a party that has done the errands on its way, two levels over each monster, beats
// every monster of the coast and the drowned city.
TEST_F(DrownedCoastTest, APartyThatDoesTheErrandsBeatsEveryMonsterOfTheCoast) {
    expectACoastPartyBeats(kCoastMonsters, 2);
}

// The side ground under and around the drowned city is no harder than the city: a party two levels
// over each of its ordinary monsters wins.
TEST_F(DrownedCoastTest, TheDrownedCitysSideGroundFallsToAPartyOfTheCoast) {
    expectACoastPartyBeats(kSideGroundMonsters, 2);
}

// Mother Gannet, the False Light and the Bone Cantor, each of whom stands in its room while its
// hunt runs, against parties of the level at which the hunt is offered: they win at most a third of
// their fights on default attacks, two thirds with ten cordials, and a lone hero of a champion's own
// level never.
TEST_F(DrownedCoastTest, TheSideGroundsChampionsCallForPotions) {
    struct Champion {
        int id, hunt;
    };
    for (const Champion champion : {Champion{156, 160}, Champion{157, 194}, Champion{158, 193}}) {
        SCOPED_TRACE(champion.id);
        expectTheBossCallsForPotions(champion.id, QuestData_nLevelLimit[champion.hunt],
                                     {kGreatLampCordial, 10}, Gear::Best);
    }
}

// The keeper of the Tidewell (level 66): parties of his level win at most half their fights on
// default attacks alone, and two in three with cordials, as the story brings them to him; parties
// of level 75 that drink them win at least three fights in four. With more life and harder blows
// he won 14 of 24 drinking, and the campaign's parties fell before him again and again.
TEST_F(DrownedCoastTest, TheTidewellKeeperCallsForPotions) {
    const auto [bareAtHisLevel, drinkingAtHisLevel] = bossWins(kTidewellKeeper, 66);
    EXPECT_LE(bareAtHisLevel, 12) << "of 24 fights";
    EXPECT_GE(drinkingAtHisLevel, 16) << "of 24 fights";
    EXPECT_GT(drinkingAtHisLevel, bareAtHisLevel);
    EXPECT_GE(bossWins(kTidewellKeeper, 75).second, 18) << "of 24 fights";
}

// The heart of the Tide (level 70) is the last fight: on default attacks alone parties of its
// level win at most half their fights, but parties of level 70 and 75 that drink their cordials
// win nearly always, whichever class leads.
TEST_F(DrownedCoastTest, TheHeartOfTheTideFallsToPartiesThatBringCordials) {
    const auto [bareAtItsLevel, drinkingAtItsLevel] = bossWins(kHeartOfTheTide, 70);
    EXPECT_LE(bareAtItsLevel, 12) << "of 24 fights";
    EXPECT_GE(drinkingAtItsLevel, 20) << "of 24 fights";
    EXPECT_GE(bossWins(kHeartOfTheTide, 75).second, 20) << "of 24 fights";
}

}  // namespace
