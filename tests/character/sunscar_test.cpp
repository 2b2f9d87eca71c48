#include "party_fight_fixture.h"

// The Sunscar against heroes as the tables make them, in the plain gear of their level. Plain gear
// stops at level 50, so the region's monsters stay close to it and the heroes' own levels carry
// them through.

namespace {

using SunscarTest = PartyFightTest;

constexpr int kSandAdder = 112, kCarrionFly = 117, kSandRat = 118, kMirageKeeper = 193;
constexpr int kSunscarMonsters[] = {112, 113, 114, 115, 116, 117, 118, 119,
                                    120, 121, 122, 123, 124, 125, 126, 127};

// The rats, adders and flies at the drift's mouth fall to a party that has just relit the Forge
// beacon, of the forge keeper's level.
TEST_F(SunscarTest, APartyFromTheUnderhearthWinsOnTheRim) {
    expectAPartyBeats({kSandRat, kSandAdder, kCarrionFly}, 50);
}

// The keeper in her veil of heat: parties of her level mostly fall on default attacks, six levels
// more win at least a third of the time.
TEST_F(SunscarTest, TheMirageKeeperTakesMoreThanDefaultAttacks) {
    expectTheBossTakesMoreThanDefaultAttacks(kMirageKeeper, 55, 61);
}

// The main line's errands and the side quests on the way bring a party from 50 to about 54 before
// the beacon; such a party beats each monster of the dunes, the fort and the tombs.
TEST_F(SunscarTest, APartyOnItsWayToTheBeaconBeatsEveryMonsterOfTheSunscar) {
    expectAPartyBeats(kSunscarMonsters, 54);
}

}  // namespace
