#include <gtest/gtest.h>

#include "game/character/actions.h"
#include "game/character/character_creation.h"
#include "game/character/character_links.h"
#include "game/character/character_pool.h"
#include "game/character/party_state.h"
#include "game/character/pools.h"
#include "game/save/device_settings.h"
#include "game/story/events.h"
#include "runtime/media_arena.h"
#include "world_fixture.h"

namespace {

using namespace world_testing;

class PartyTravelTest : public ::testing::Test {
protected:
    void TearDown() override {
        CharLinks_Reset();
        WV_releaseMediaData();  // the map's tile textures go with the arena
    }
    WorldBundle bundle;
};

// The party's move to another map loads that map first: the hero stands on its grid, not on the
// cells of the map it left.
TEST_F(PartyTravelTest, MovingToAnotherMapLoadsItAndPlacesTheHeroThere) {
    bundle.build(worldContent());
    World_FillLinks();
    ActMan_Init();
    g_Config.autoSave = 0;
    Map_Load(1, 0, 0);
    const int hero = CharMan_CreatePlayer(0, Pool<int, kStatCount>::filled(9), 5, false, 0, kNone);
    ASSERT_EQ(hero, 0);
    nPlayerList = {hero, kNone, kNone};
    pSelectedCharacter = hero;
    Char_SetToMap(hero, 5, 5, 0, false);
    const int oldX = charPool[hero].tileX, oldY = charPool[hero].tileY;
    ASSERT_NE(oldX, kNone);
    Evt_nEvent = kNone;

    EXPECT_EQ(CharMan_MoveToMap(238, 3, 6), 1);
    EXPECT_EQ(Map_nID, 238);
    EXPECT_EQ(Map_nPrevID, 1);
    EXPECT_EQ(Map_nRowTileCnt, 15) << "the creation stage's grid";
    EXPECT_EQ(charPool[hero].tileX, 3);
    EXPECT_EQ(charPool[hero].tileY, 6);
    EXPECT_EQ(Map_GetObjectIDWithType(3, 6, MapObject::kCharacter), hero);
    if (oldX != 3 || oldY != 6) {
        EXPECT_EQ(Map_GetObject(oldX, oldY), kNone) << "the old map's cell is gone";
    }
}

}  // namespace
