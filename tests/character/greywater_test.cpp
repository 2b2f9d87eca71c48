#include "party_fight_fixture.h"

// Greywater Marsh against heroes as the tables make them, in the plain gear of their level that the
// marsh's drops, chests and smiths hand out.

namespace {

using GreywaterTest = PartyFightTest;

constexpr int kBogRat = 24, kFenMidge = 25, kDrownedToller = 190;
constexpr int kMarshMonsters[] = {24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41};

// The first monsters off the Withy Road fall to a lone hero who has just beaten the Briarheart.
TEST_F(GreywaterTest, AHeroFromTheHeartwoodWinsOnTheWithyRoad) {
    expectALoneHeroBeats({kBogRat, kFenMidge}, 20);
}

// Parties of the Toller's level mostly fall before it on default attacks; six levels more make it
// a fight they win as often as not.
TEST_F(GreywaterTest, TheDrownedTollerTakesMoreThanDefaultAttacks) {
    expectTheBossTakesMoreThanDefaultAttacks(kDrownedToller, 32, 38);
}

// Deeper in the marsh the monsters outgrow a lone hero, but a party of their level beats each one.
TEST_F(GreywaterTest, APartyOfTheirLevelBeatsEveryMonsterOfTheMarsh) {
    expectAPartyBeats(kMarshMonsters, kTheirLevel);
}

}  // namespace
