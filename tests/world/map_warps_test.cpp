/*
 * Writes warp and link rows into the data tables, then checks the warps a map gets from them and
 * the neighbour reached across a map's edge. Warps depend on the current and the previous map id
 * and on the grid, where a blocking cell refuses a warp and a made one leaves a mark. For that
 * reason the grid is prepared before warpsOn runs and reset between two calls.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/data/tables/maps.h"
#include "game/world/game_state.h"
#include "game/world/map_grid.h"
#include "game/world/map_load.h"
#include "game/world/map_warps.h"
#include "pack/bundle.h"
#include "pack/fixture.h"

namespace {

// One table row: two ends, each with map, cell and facing. Facings run 0 down, 1 left, 2 up, 3
// right.
struct WarpRow {
    int map1, x1, y1, dir1, map2, x2, y2, dir2;
};

// A made warp as the getters report it: the cell and facing that trigger it, then the target map
// with the arrival cell and facing.
struct Warp {
    int x, y, sdir, map, ax, ay, ddir;
    bool operator==(const Warp&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Warp& w) {
    return out << "(" << w.x << "," << w.y << " facing " << w.sdir << " -> map " << w.map << " " << w.ax
               << "," << w.ay << " facing " << w.ddir << ")";
}

/// Loads warp and link tables of just these rows; the rest lead from map 255 to map 255.
void loadRows(const std::vector<WarpRow>& warps, const std::vector<std::vector<int>>& links = {}) {
    pack::Content content = pack::blankContent();
    // Every row is written, also those not given, because map id 0 is the home map and a row left
    // at 0 would count as one of its warps.
    for (int row = 0; row < MapWarp.rows; ++row) {
        const WarpRow w = row < static_cast<int>(warps.size()) ? warps[static_cast<size_t>(row)]
                                                               : WarpRow{255, 0, 0, 0, 255, 0, 0, 0};
        const std::pair<const char*, int> fields[] = {{"nMap1", w.map1}, {"nX1", w.x1},     {"nY1", w.y1},
                                                      {"nDir1", w.dir1}, {"nMap2", w.map2}, {"nX2", w.x2},
                                                      {"nY2", w.y2},     {"nDir2", w.dir2}};
        for (const auto& [field, value] : fields) pack::edit(content, {{MapWarp, row, field, value}});
    }
    // The order must match the braces in the link test; the first two fields are the map ids,
    // which is why f < 2 picks 255 for unused rows.
    const char* const linkFields[] = {"nMap1", "nMap2", "nDirection", "nBegin1", "nEnd1", "nBegin2", "nEnd2"};
    for (int row = 0; row < MapLink.rows; ++row) {
        const bool given = row < static_cast<int>(links.size());
        for (int f = 0; f < 7; ++f) {
            const int value =
                given ? links[static_cast<size_t>(row)][static_cast<size_t>(f)] : (f < 2 ? 255 : 0);
            pack::edit(content, {{MapLink, row, linkFields[f], value}});
        }
    }
    pack::Problems problems;
    const pack::Bundle bundle = pack::buildBundle(content, problems);
    ASSERT_TRUE(problems.empty());
    ASSERT_TRUE(pack::loadIntoArena(content, bundle));
}

// Makes the warps of one map and reads them back in index order. It leaves the grid alone, so that
// a caller can block cells first.
std::vector<Warp> warpsOn(int map, int previous = 255) {
    Map_nID = map;
    Map_nPrevID = previous;
    Warp_Reset();
    Warp_Make();
    std::vector<Warp> made;
    for (int i = 0; i < Map_nWarpCount; ++i) {
        EXPECT_EQ(Warp_GetSound(i), kWarpSound);
        EXPECT_TRUE(Map_GetWarp(Warp_GetSX(i), Warp_GetSY(i)));
        made.push_back({Warp_GetSX(i), Warp_GetSY(i), Warp_GetSDir(i), Warp_GetMap(i), Warp_GetDX(i),
                        Warp_GetDY(i), Warp_GetDDir(i)});
    }
    return made;
}

class MapWarpsTest : public ::testing::Test {
protected:
    void SetUp() override { MapGrid_Reset(); }
    void TearDown() override { MapLoad_Reset(); }
};

TEST_F(MapWarpsTest, EachRowServesBothWays) {
    loadRows({{10, 3, 4, 0, 20, 7, 8, 0}, {10, 5, 5, 3, 10, 8, 8, 1}, {20, 1, 1, 1, 30, 2, 2, 1}});
    // Facing down on both ends: from map 10 the arrival is one below; from map 20 the facings turn
    // round to up and up, so the arrival is the far cell itself. A row with both ends on one map
    // makes two warps there.
    EXPECT_EQ(warpsOn(10),
              (std::vector<Warp>{{3, 4, 0, 20, 7, 9, 0}, {5, 5, 3, 10, 7, 8, 1}, {8, 8, 3, 10, 4, 5, 1}}));
    MapGrid_Reset();
    // Read backwards, a row swaps its ends and turns each facing by two: 0 and 0 become 2 and 2.
    // The third row is read forwards here; left on both ends also arrives on the far cell itself.
    EXPECT_EQ(warpsOn(20), (std::vector<Warp>{{7, 8, 2, 10, 3, 4, 2}, {1, 1, 1, 30, 2, 2, 1}}));
    MapGrid_Reset();
    EXPECT_EQ(warpsOn(30), (std::vector<Warp>{{2, 2, 3, 20, 1, 1, 3}}));
}

TEST_F(MapWarpsTest, ABlockingCellOrAFullMapTakesNoWarp) {
    std::vector<WarpRow> rows{{10, 50, 1, 0, 20, 0, 0, 0}};  // a cell outside the grid
    // The cells are (0, 1) to (39, 1), more than a map can take, with (0, 1) blocked before the
    // warps are made.
    for (int i = 0; i < 40; ++i) rows.push_back({10, i % 40, 1 + i / 40, 0, 20, i, 30, 0});
    loadRows(rows);
    Map_SetInfo(0, 1, 8);
    const std::vector<Warp> made = warpsOn(10);
    ASSERT_EQ(made.size(), static_cast<size_t>(kMaxMapWarps));
    EXPECT_EQ(made.front().x, 1) << "the outside and the blocking cell were passed over";
    EXPECT_EQ(made.back().x, kMaxMapWarps);
    EXPECT_FALSE(Map_GetWarp(0, 1));
    EXPECT_FALSE(Map_GetWarp(kMaxMapWarps + 1, 1));
    // Rows passed over use up no index: x = 1 holds index 0, so x = 5 holds index 4.
    EXPECT_EQ(Warp_Find(5, 1), 4);
    EXPECT_EQ(Warp_Find(0, 1), kNone);
    EXPECT_EQ(Warp_GetMap(kMaxMapWarps), kNone);
}

TEST_F(MapWarpsTest, TheHomeMapLeadsOnlyBackWhereThePartyCameFrom) {
    // The first two rows share the home cell (5, 9), so the previous map alone decides where that
    // cell leads.
    loadRows({{0, 5, 9, 0, 10, 3, 3, 2}, {20, 4, 4, 0, 0, 5, 9, 2}, {0, 2, 9, 0, 30, 6, 6, 2}});
    EXPECT_EQ(warpsOn(0, 10), (std::vector<Warp>{{5, 9, 0, 10, 3, 2, 2}}));
    MapGrid_Reset();
    // The row is read backwards: the facing 0 at (4, 4) turns to up, and the arrival steps one
    // cell that way to (4, 3).
    EXPECT_EQ(warpsOn(0, 20), (std::vector<Warp>{{5, 9, 0, 20, 4, 3, 2}}));
    MapGrid_Reset();
    EXPECT_TRUE(warpsOn(0, 40).empty());
    MapGrid_Reset();
    EXPECT_EQ(warpsOn(10, 0).size(), 1u) << "other maps lead home whatever came before";
}

TEST_F(MapWarpsTest, LinksJoinMapEdges) {
    // Direction 0 joins the first map's east edge to the second's west edge, 1 its south edge to
    // the north edge. Positions shift with the ranges: row 5 in 3-6 becomes 10 + (5 - 3) = 12.
    loadRows({}, {{1, 2, 0, 3, 6, 10, 13}, {1, 3, 1, 0, 4, 20, 24}});
    const struct {
        int map, dir, hx, hy;
        int next, x, y;
    } cases[] = {
        {1, 3, 47, 5, 2, 0, 12},   // east edge of 1 into 2's west edge
        {1, 3, 47, 7, -1, 0, 0},   // outside the joined rows
        {2, 1, 0, 10, 1, 48, 3},   // back west, onto 1's last column
        {1, 0, 4, 47, 3, 24, 0},   // south edge of 1 into 3's north edge
        {3, 2, 20, 0, 1, 0, 48},   // back north, onto 1's last row
        {1, 1, 0, 5, -1, 0, 0},    // 1's west edge joins nothing
        {2, 3, 47, 10, -1, 0, 0},  // nor does 2's east edge
    };
    for (const auto& c : cases) {
        int x = 0, y = 0;
        EXPECT_EQ(Map_GetNextMap(c.map, c.dir, c.hx, c.hy, x, y), c.next) << c.map << " " << c.dir;
        // Without a neighbour there is no arrival cell to compare.
        if (c.next == kNone) continue;
        EXPECT_EQ(x, c.x) << c.map << " " << c.dir;
        EXPECT_EQ(y, c.y) << c.map << " " << c.dir;
    }
}

}  // namespace
