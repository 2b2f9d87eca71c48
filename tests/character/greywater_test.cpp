#include "game/data/ids/items.h"
#include "party_fight_fixture.h"

// Greywater Marsh against heroes as the tables make them, in the plain gear of their level that the
// marsh's drops, chests and smiths hand out.

namespace {

using GreywaterTest = PartyFightTest;

constexpr int kBogRat = 24, kFenMidge = 25, kDrownedToller = 190;
constexpr int kMarshMonsters[] = {24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42};

// The first monsters off the Withy Road fall to a lone hero who has just beaten the Briarheart.
TEST_F(GreywaterTest, AHeroFromTheHeartwoodWinsOnTheWithyRoad) {
    expectALoneHeroBeats({kBogRat, kFenMidge}, 20);
}

// The marsh's road, map by map, at the level that its quests bring a party that takes the errands
// on its way: it comes from the Heartwood near 20 and reaches the bell causeway near 29.
TEST_F(GreywaterTest, ThePartyTheStoryBringsWalksTheMarsh) {
    const RoadMap road[] = {
        {"the Withy Road", 20, {24, 25, 29}},    {"the Greywater strand", 21, {25, 32, 29}},
        {"Sallowmere", 22, {29, 32, 28}},        {"the eel weirs", 22, {27, 34, 32}},
        {"the peat fen", 23, {30, 26, 28}},      {"Heron Carr", 24, {33, 34, 40}},
        {"Fenholt", 24, {38, 33, 40, 42}},       {"Sallow Moss and the barrows", 26, {37, 28, 31, 36, 38}},
        {"the Gibbet Mire", 26, {36, 31, 40}},   {"Mistwater", 28, {35, 33, 36}},
        {"the bell causeway", 29, {41, 35, 36}},
    };
    expectTheRoadIsWalkable(road, true);
}

// The Toller rings the drowned bell and calls the deep: a party of the level the marsh's quests
// bring it to wins with a satchel of red tonics, seldom without, and a lone hero never.
TEST_F(GreywaterTest, TheDrownedTollerCallsForPotions) {
    expectTheBossCallsForPotions(kDrownedToller, 30, {ItemId::HealthPotion, 10});
}

// Deeper in the marsh the monsters outgrow a lone hero, but a party of their level beats each one.
TEST_F(GreywaterTest, APartyOfTheirLevelBeatsEveryMonsterOfTheMarsh) {
    expectAPartyBeats(kMarshMonsters, kTheirLevel);
}

}  // namespace
