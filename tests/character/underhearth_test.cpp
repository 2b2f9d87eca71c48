#include "game/data/ids/items.h"
#include "party_fight_fixture.h"

// The Underhearth against heroes as the tables make them, in the plain gear of their level.

namespace {

using UnderhearthTest = PartyFightTest;

constexpr int kTunnelRat = 96, kCaveAdder = 97, kGlowveinBat = 98, kForgeKeeper = 191;
constexpr int kDeepMonsters[] = {96, 97, 98, 99, 100, 101, 102, 103, 104, 105, 106, 107, 108, 109, 111};
// The side ground: the warren, the flooded drift, the dwarf-road and the old working.
constexpr int kSideGround[] = {65, 66, 67, 68, 69, 70, 71, 72, 73, 74, 75, 76, 77};
constexpr int kWarrenKing = 78, kGreyPumpman = 79, kTollWarden = 80;

// The rats, adders and bats of the miners' stair fall to a party that has just relit the Glass
// beacon. A lone hero of that level does not win there: the stair is for the party the frost lands
// gave it.
TEST_F(UnderhearthTest, APartyFromTheRimeHallsWinsOnTheMinersStair) {
    expectAPartyBeats({kTunnelRat, kCaveAdder, kGlowveinBat}, 42);
}

// The road from the stair down to the Forge beacon, at the level that the mines' quests bring a
// party out of the Glass beacon: from 42 on the stair to 48 under the beacon.
TEST_F(UnderhearthTest, ThePartyTheStoryBringsWalksDownToTheForge) {
    const RoadMap road[] = {
        {"the miners' stair", 42, {96, 97, 98, 84}},
        {"the glowvein drift", 43, {98, 97, 96, 107, 111, 104}},
        {"the deep galleries", 45, {100, 101, 103, 104}},
        {"the drowned sump", 45, {99, 100}},
        {"the fallen seam", 46, {100, 108, 99}},
        {"the cinder halls", 47, {102, 106, 105, 103, 108}},
        {"the Forge beacon", 48, {109}},
    };
    expectTheRoadIsWalkable(road, false);
}

// The ground off that road, at the level a party reaches it from the map it opens from: the caves
// beside the drift, the warren, the flooded drift, the camps and shrines of the deep, the dwarf-road
// and the old working.
TEST_F(UnderhearthTest, ThePartyTheStoryBringsWalksTheSideGround) {
    const RoadMap ground[] = {
        {"the smugglers' cellar, the glowcap grotto and the hermit's hollow",
         43,
         {96, 97, 107, 111, 98, 104}},
        {"the blue stope", 44, {101, 111, 98, 104, 97}},
        {"the warren", 46, {65, 67, 66}},
        {"the drowned chapel, the lamp shrine and the pump crew's camp", 46, {99, 100, 70, 69, 108, 64}},
        {"the flooded drift", 47, {68, 70, 69}},
        {"the slag tips, the cinder camp and the rescuers' camp", 47, {102, 106, 105, 108, 103, 100, 69, 70}},
        {"the dwarf-road and the waymen's cellars", 48, {71, 73, 72}},
        {"the old working and the geode crosscut", 49, {74, 75, 77, 76}},
    };
    expectTheRoadIsWalkable(ground, false);
}

// The keeper in his slag-iron brings the hammer down and breathes the forge's fire: a party of the
// level the mines bring it to wins with great red tonics, seldom without, and a lone hero never.
TEST_F(UnderhearthTest, TheForgeKeeperCallsForPotions) {
    expectTheBossCallsForPotions(kForgeKeeper, 49, {ItemId::HealthPotionLarge, 10});
}

// Deeper down, a party of their level beats each monster of the mines.
TEST_F(UnderhearthTest, APartyOfTheirLevelBeatsEveryMonsterOfTheUnderhearth) {
    expectAPartyBeats(kDeepMonsters, kTheirLevel);
}

// Off the main road, a party of their level beats each monster of the side ground.
TEST_F(UnderhearthTest, APartyOfTheirLevelBeatsEveryMonsterOfTheSideGround) {
    expectAPartyBeats(kSideGround, kTheirLevel);
}

// The side bosses stand well above the level their quests ask for: parties of that level mostly
// fall on default attacks, and parties six levels above it win at least a third of their fights.
TEST_F(UnderhearthTest, TheSideBossesTakeMoreThanDefaultAttacksAtTheirQuestsLevel) {
    expectTheBossTakesMoreThanDefaultAttacks(kWarrenKing, 41, 47);
    expectTheBossTakesMoreThanDefaultAttacks(kGreyPumpman, 44, 50);
    expectTheBossTakesMoreThanDefaultAttacks(kTollWarden, 46, 52);
}

// Where the deep's spawn points cluster, three monsters set upon the party at once. Such a three
// used to stand a few levels under the party and still win nearly every fight: the monsters' blows
// grow with the cube of their level, the heroes' life far more slowly.
TEST_F(UnderhearthTest, ThePartyTheStoryBringsBeatsThreeOfTheDeepAtOnce) {
    const RoadMap threes[] = {
        {"the glowvein drift's rats, adders and creepers", 44, {96, 97, 111}},
        {"the glowvein drift's bears, wolves and bats", 43, {104, 107, 98}},
        {"the deep galleries", 45, {101, 103, 100}},
        {"the drowned sump", 45, {99, 99, 100}},
        {"the cinder halls", 47, {102, 105, 106}},
        {"the warren", 46, {65, 66, 67}},
        {"the dwarf-road", 48, {71, 72, 73}},
        {"the old working", 49, {74, 76, 77}},
    };
    expectAPartyBeatsThreeAtOnce(threes);
}

}  // namespace
