#include "game/data/ids/items.h"
#include "party_fight_fixture.h"

// The Rime Halls against heroes as the tables make them, in the plain gear of their level that the
// frost lands' drops, chests and smiths hand out.

namespace {

using RimeHallsTest = PartyFightTest;

constexpr int kDriftRat = 59, kIceAdder = 47, kGlassWright = 189;
constexpr int kFrostMonsters[] = {43, 44, 45, 46, 47, 49, 50, 51, 52, 53, 54, 55, 56, 57, 59, 60, 61, 62, 63};

// The first monsters of the snow road fall to a lone hero who has just relit the Sunken Bell.
TEST_F(RimeHallsTest, AHeroFromTheMarshWinsOnTheSnowRoad) {
    expectALoneHeroBeats({kDriftRat, kIceAdder}, 32);
}

// The road from the snow road up to the lens-wrights' walk, at the level that the frost lands'
// quests bring a party of three out of the marsh: from 32 at Frostgate to 41 under the beacon.
TEST_F(RimeHallsTest, ThePartyTheStoryBringsWalksUpToTheGlassBeacon) {
    const RoadMap road[] = {
        {"the snow road", 32, {59, 47}},
        {"the fells", 33, {44, 49, 45}},
        {"the Rime Steps", 34, {55, 56, 51}},
        {"the Kilnfall", 36, {57, 55, 61}},
        {"the threshold", 37, {51, 56, 43}},
        {"the Hall of Whispers", 38, {43, 53, 51}},
        {"the frozen mere", 39, {54, 43, 52}},
        {"the Hall of Mirrors and the cold gallery", 40, {62, 43, 54}},
        {"the lens-wrights' walk", 41, {62, 53}},
    };
    expectTheRoadIsWalkable(road, false);
}

// The ground off that road, at the level a party reaches it from the map it opens from: the woods
// and the col beside the steps, Pinewatch, Glassmere's ice and the wyrm's grotto.
TEST_F(RimeHallsTest, ThePartyTheStoryBringsWalksTheFrostLandsSideGround) {
    const RoadMap ground[] = {
        {"Pinewatch and the woodcutters' rest", 34, {44, 59, 49, 61}},
        {"Glassmere shore", 35, {52, 47, 45}},
        {"the Hoarfrost Wood", 36, {61, 46, 44}},
        {"the fishers' ice", 36, {52, 50}},
        {"the Howling Col and the far ice", 38, {60, 46, 50}},
        {"the Icefang grotto and its deep", 39, {56, 53, 63}},
    };
    expectTheRoadIsWalkable(ground, false);
}

// The glass-wright in her armour throws the beacon's cold light: a party of the level at which
// parties from a first launch reach her (38, having done some of the frost lands' errands) wins
// with great red tonics, seldom without, and a lone hero never.
TEST_F(RimeHallsTest, TheGlassWrightCallsForPotions) {
    expectTheBossCallsForPotions(kGlassWright, 38, {ItemId::HealthPotionLarge, 10});
}

// Further up, the monsters outgrow a lone hero, but a party of their level beats each one.
TEST_F(RimeHallsTest, APartyOfTheirLevelBeatsEveryMonsterOfTheFrostLands) {
    expectAPartyBeats(kFrostMonsters, kTheirLevel);
}

}  // namespace
