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

// The glass-wright in her armour: parties of her level mostly fall on default attacks, six levels
// more win as often as not.
TEST_F(RimeHallsTest, TheGlassWrightTakesMoreThanDefaultAttacks) {
    expectTheBossTakesMoreThanDefaultAttacks(kGlassWright, 42, 48);
}

// Further up, the monsters outgrow a lone hero, but a party of their level beats each one.
TEST_F(RimeHallsTest, APartyOfTheirLevelBeatsEveryMonsterOfTheFrostLands) {
    expectAPartyBeats(kFrostMonsters, kTheirLevel);
}

}  // namespace
