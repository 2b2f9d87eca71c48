#include "game/data/ids/items.h"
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

// The road from the drift's mouth to the Mirage beacon and the groves and pans south of Dunmere, at
// the level that the Sunscar's quests bring a party out of the mines: from 50 on the rim to 54 at
// the beacon.
TEST_F(SunscarTest, ThePartyTheStoryBringsWalksToTheMirageBeacon) {
    const RoadMap road[] = {
        {"the Sunscar rim", 50, {118, 112, 117, 114}},
        {"the glass dunes", 51, {114, 115, 121, 113}},
        {"the scarp road", 52, {116, 125, 114}},
        {"the palm groves and the salt pans", 52, {126, 124, 121, 118, 119, 125}},
        {"the coast road", 53, {116, 113, 119, 115}},
        {"the painted tombs", 53, {122, 120, 115, 123, 127}},
        {"the Mirage beacon", 54, {127, 123}},
    };
    expectTheRoadIsWalkable(road, false);
}

// The keeper in her veil of heat calls up copies of herself: a party of the level the Sunscar
// brings it to wins with great red tonics, seldom without, and a lone hero never.
TEST_F(SunscarTest, TheMirageKeeperCallsForPotions) {
    expectTheBossCallsForPotions(kMirageKeeper, 54, {ItemId::HealthPotionLarge, 10});
}

// Where the Sunscar's spawn points cluster, three of its monsters set upon the party at once: a
// party of each map's level wins most such fights.
TEST_F(SunscarTest, ThePartyTheStoryBringsBeatsThreeOfTheSunscarAtOnce) {
    const RoadMap threes[] = {
        {"the Sunscar rim", 50, {112, 117, 118}},   {"the glass dunes", 51, {113, 114, 115}},
        {"the grove conduit", 51, {112, 118, 121}}, {"the scarp road and the salt pans", 52, {114, 119, 125}},
        {"the coast road", 53, {113, 115, 116}},    {"the painted tombs", 53, {115, 120, 122}},
        {"the Mirage beacon", 54, {123, 127, 127}},
    };
    expectAPartyBeatsThreeAtOnce(threes);
}

// The main line's errands and the side quests on the way bring a party from 50 to about 54 before
// the beacon; such a party beats each monster of the dunes, the fort and the tombs.
TEST_F(SunscarTest, APartyOnItsWayToTheBeaconBeatsEveryMonsterOfTheSunscar) {
    expectAPartyBeats(kSunscarMonsters, 54);
}

}  // namespace
