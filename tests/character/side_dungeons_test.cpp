#include "party_fight_fixture.h"

// The side dungeons off the first regions' fields, each with a boss at the bottom, against parties
// as the tables make them.

namespace {

using SideDungeonsTest = PartyFightTest;

constexpr int kOldGnawbone = 183, kThornwife = 212, kCairnWight = 211;

// Old Gnawbone in Hollin Sett, off Hollin Heath: a party of its level mostly falls on default
// attacks, six levels more win as often as not.
TEST_F(SideDungeonsTest, OldGnawboneTakesMoreThanDefaultAttacks) {
    expectTheBossTakesMoreThanDefaultAttacks(kOldGnawbone, 10, 16);
}

// The Thornwife in the Hollyroot Warren, under the Holly Ridge.
TEST_F(SideDungeonsTest, TheThornwifeTakesMoreThanDefaultAttacks) {
    expectTheBossTakesMoreThanDefaultAttacks(kThornwife, 19, 25);
}

// The Cairn Wight in the Cairn Hollow, under the Hoarfrost Wood's ring of stones.
TEST_F(SideDungeonsTest, TheCairnWightTakesMoreThanDefaultAttacks) {
    expectTheBossTakesMoreThanDefaultAttacks(kCairnWight, 38, 44);
}

}  // namespace
