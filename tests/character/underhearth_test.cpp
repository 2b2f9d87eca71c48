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

// The keeper in his slag-iron: parties of his level mostly fall on default attacks, six levels more
// win about half the time.
TEST_F(UnderhearthTest, TheForgeKeeperTakesMoreThanDefaultAttacks) {
    expectTheBossTakesMoreThanDefaultAttacks(kForgeKeeper, 50, 56);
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
// fall on default attacks, and parties of the boss's own level win as often as not.
TEST_F(UnderhearthTest, TheSideBossesTakeMoreThanDefaultAttacksAtTheirQuestsLevel) {
    expectTheBossTakesMoreThanDefaultAttacks(kWarrenKing, 41, 47);
    expectTheBossTakesMoreThanDefaultAttacks(kGreyPumpman, 44, 50);
    expectTheBossTakesMoreThanDefaultAttacks(kTollWarden, 46, 52);
}

}  // namespace
