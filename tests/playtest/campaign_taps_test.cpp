#include <gtest/gtest.h>

#include <optional>

#include "game/character/character_pool.h"
#include "game/character/party_state.h"
#include "game/shell/frame.h"
#include "game/story/npc_pool.h"
#include "game/touch/tap_to_move.h"
#include "game/touch/touch_router.h"
#include "game/world/camera.h"
#include "game/world/field_tick.h"
#include "game/world/game_state.h"
#include "game/world/map_grid.h"
#include "playtest/campaign.h"

namespace {

using playtest::ScreenPoint;
using playtest::tapPointOnCell;

constexpr int kHeroRow = 0;
constexpr int kSomeNpc = 40;

// The campaign player taps loot on the ground to walk onto it. The game takes a tap on a free cell
// for a tap on someone standing below it (or beside it, high in the cell), so loot that a keeper
// left just above herself opened her talk on every tap and was never picked up.
class CampaignTapTest : public ::testing::Test {
protected:
    void SetUp() override {
        TouchRouter_Reset();
        CharMan_Init();
        nState = kNone;
        g_targetAniFrame = kNone;
        g_DoubleTouch = 0;
        Screen_nBeginX = Screen_nBeginY = 0;
        Screen_nBeginTileX = Screen_nBeginTileY = 0;
        for (NPCRecord& npc : npcPool) npc = NPCRecord{};
        MapGrid_Reset(7, 6);
        Process_nBeginTileX = Process_nBeginTileY = 0;
        Process_nEndTileX = Map_nRowTileCnt - 1;
        Process_nEndTileY = Map_nColTileCnt - 1;
        nSelectedCharacter = kHeroRow;
        CharRecord& hero = charPool[kHeroRow];
        hero = CharRecord{};
        hero.kind = CharKind::Player;
        hero.side = Side::kPlayer;
        hero.tileX = 0;
        hero.tileY = 5;
    }
    static void npc(int slot, int x, int y) {
        npcPool[slot].npcData = kSomeNpc;
        Map_SetObject(MapObject::kNpc, slot, x, y);
    }
    /// The cell the game takes a tap at the point for.
    static std::pair<int, int> tappedCell(ScreenPoint p) {
        // A fresh tap each time, not a second one while the last one's marker plays.
        g_targetAniFrame = kNone;
        g_fTarget = 0;
        TapToMove_Search(p.x, p.y, true);
        return {g_targetX, g_targetY};
    }
};

TEST_F(CampaignTapTest, LootIsTappedWhereTheGameTakesTheTapForItsOwnCell) {
    struct Case {
        const char* what;
        std::vector<std::pair<int, int>> people;
    };
    const Case cases[] = {
        {"nobody near", {}},
        {"someone below", {{3, 3}}},
        {"someone below and left", {{3, 3}, {2, 2}}},
        {"someone below and right", {{3, 3}, {4, 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (NPCRecord& n : npcPool) n = NPCRecord{};
        MapGrid_Reset(7, 6);
        int slot = 0;
        for (const auto& [x, y] : c.people) npc(slot++, x, y);
        const std::optional<ScreenPoint> point = tapPointOnCell(3, 2);
        ASSERT_TRUE(point.has_value());
        EXPECT_EQ(tappedCell(*point), std::make_pair(3, 2));
    }
    // The middle of the cell would have meant the one below.
    EXPECT_EQ(tappedCell({3 * 32 + 16, 2 * 32 + 16}), std::make_pair(3, 3));
}

TEST_F(CampaignTapTest, LootHemmedInOnThreeSidesIsNotTapped) {
    npc(0, 3, 3);
    npc(1, 2, 2);
    npc(2, 4, 2);
    EXPECT_FALSE(tapPointOnCell(3, 2).has_value());
    // Someone on the cell itself is what a tap there is for.
    EXPECT_EQ(tappedCell(*tapPointOnCell(3, 3)), std::make_pair(3, 3));
}

}  // namespace
