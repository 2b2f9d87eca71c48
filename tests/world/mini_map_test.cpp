/*
 * Checks the corner mini map and the full-screen world map, partly through plain calculations and
 * touches, partly by drawing and reading pixels back. The mini map is drawn in two steps:
 * MiniMap_MakeData turns the grid into a picture, and MiniMap_Draw shows it according to
 * g_MinimapState. A change to the grid or to the border setting therefore needs a new MakeData
 * before the next draw.
 */
#include <cstdlib>

#include "game/character/character_pool.h"
#include "game/data/png_resources.h"
#include "game/shell/game_keys.h"
#include "game/world/game_state.h"
#include "game/world/map_grid.h"
#include "game/world/map_warps.h"
#include "game/world/mini_map.h"
#include "game/world/world_map.h"
#include "platform/gl_fixture.h"
#include "runtime/media_arena.h"
#include "runtime/screen.h"
#include "runtime/strings.h"
#include "ui/ui_fixture.h"
#include "world_fixture.h"

namespace {

using gl_testing::Rgb;
using namespace world_testing;

// Allows 12 steps a channel, so that rounding in blending and read-back does not fail a colour
// that is right.
bool near(Rgb a, Rgb b) {
    return std::abs(a.r - b.r) <= 12 && std::abs(a.g - b.g) <= 12 && std::abs(a.b - b.b) <= 12;
}

TEST(MiniMapScale, SmallerMapsAreEnlargedMore) {
    // Sizes are picture pixels, two to a map cell, so 96 stands for 48 cells. The pairs 19/20 and
    // 76/77 sit on either side of a change; beyond 76 the scale goes back up from 120 to 160.
    const std::pair<int, int> cases[] = {{19, 240}, {20, 200}, {38, 200}, {40, 160}, {57, 160},
                                         {64, 120}, {76, 120}, {77, 160}, {96, 160}};
    for (const auto& [size, scale] : cases) EXPECT_EQ(MiniMap_Scale(size, 96), scale) << size;
}

TEST(WorldMapTouches, PlacesAnswerTheirRectanglesAndTheCornerCloses) {
    const struct {
        int x, y, place;
    } cases[] = {{260, 80, 5},  {250, 80, 5},  {230, 30, 0},  {280, 90, 6},
                 {300, 100, 7}, {60, 200, 29}, {60, 160, 30}, {10, 300, kNone}};
    for (const auto& c : cases) EXPECT_EQ(WorldMap_Search(c.x, c.y), c.place) << c.x << "," << c.y;

    nGameState = GAMESTATE_WORLDMAP;
    g_MinimapState = MinimapState::kWorldMap;
    // The three calls differ in one thing at a time: first the kind of touch (2 is no press), then
    // the column, where 419 is still outside the corner and 420 is the first inside.
    WorldMap_PressKey(2, 420, 40);
    EXPECT_EQ(g_MinimapState, MinimapState::kWorldMap) << "only a press closes it";
    WorldMap_PressKey(1, 419, 40);
    EXPECT_EQ(g_MinimapState, MinimapState::kWorldMap);
    WorldMap_PressKey(1, 420, 40);
    EXPECT_EQ(g_MinimapState, MinimapState::kOff);
    EXPECT_EQ(nGameState, GAMESTATE_FIELD);
    nGameState = GAMESTATE_FIELD;
}

// Draws with a real GL context on a 15 x 10 map with one selected hero. The base class is set up
// first and torn down last, so the context is there for everything in between.
class MiniMapTest : public gl_testing::GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        const pack::Bundle& files = bundle.build(worldContent());
        ASSERT_EQ(WV_initializeScreenBufferFrom(files.files.at("font.bar")), 1);
        MapGrid_Reset(15, 10);
        hero = CharMan_Allocate(0, 0);
        pSelectedCharacter = hero;
    }
    void TearDown() override {
        MiniMap_Reset();
        WorldMap_Reset();
        CharMan_Init();
        pSelectedCharacter = kNone;
        MapLoad_Reset();
        WV_releaseMediaData();
        WV_resetScreenState();
        GlTest::TearDown();
    }
    // Writes the pool directly; the grid gets no object mark for the hero.
    void stand(int x, int y) {
        charPool[hero].tileX = x;
        charPool[hero].tileY = y;
    }

    WorldBundle bundle;
    int hero = kNone;
};

TEST_F(MiniMapTest, TheHeroFindsTheEdgeItStandsOn) {
    // The first two cells are corners that touch the top edge as well, so they also show that left
    // and right take precedence over up.
    const struct {
        int x, y, key;
    } cases[] = {{0, 0, GameKey::Left},
                 {14, 0, GameKey::Right},
                 {5, 0, GameKey::Up},
                 {5, 9, GameKey::Down},
                 {5, 5, kNone}};
    for (const auto& c : cases) {
        stand(c.x, c.y);
        EXPECT_EQ(CheckMovetoMap(), c.key) << c.x << "," << c.y;
    }
}

TEST_F(MiniMapTest, ABorderedPictureWithWallsWarpsAndTheHeroInTheCorner) {
    // A 15 x 10 map becomes a 30 x 20 picture at 200 percent, hanging from (475, 5).
    Map_SetInfo(3, 3, 8);  // blocking ground
    Map_SetInfo(6, 3, 8);
    // The bit is set by hand because making warps from the table passes over blocking cells. Rows
    // in the array are kMapMaxTiles apart whatever the map's width, so the index is not 3 x 15 +
    // 6.
    MapCellWord::Warp::set(Map_nTileIndex[3 * kMapMaxTiles + 6], true);  // a warp on blocked ground
    stand(10, 7);
    MiniMap_MakeData(0);
    EXPECT_EQ(g_Minimap_Dw, 30);
    EXPECT_EQ(g_Minimap_Dh, 20);
    g_MinimapState = MinimapState::kMiniMap;
    // The picture's 30 pixels at 200 percent cover 60 on the screen, and its right edge is at 475,
    // so the left edge is at 415.
    const int left = 475 - 60;
    auto draw = [&] {
        fill(0, 0, 480, 320, 0xffffff);
        MiniMap_Draw();
        return picture();
    };
    std::vector<uint8_t> rgb = draw();
    // A cell is 2 picture pixels, doubled to 4 on the screen; the added 2 samples its middle,
    // clear of the neighbouring cells.
    auto cell = [&](int x, int y) { return at(rgb, left + x * 4 + 2, 5 + y * 4 + 2); };
    const Rgb ground = cell(8, 5), wall = cell(3, 3), warp = cell(6, 3), edge = at(rgb, left + 1, 5 + 20);
    EXPECT_LT(wall.r, ground.r - 60) << "walls are dark";
    EXPECT_GT(warp.r, wall.r + 60) << "warps show even on blocked cells";
    EXPECT_LT(warp.b, warp.g - 40) << "in yellow";
    EXPECT_PRED2(near, edge, warp) << "a map stored whole has a yellow border";
    EXPECT_PRED2(near, at(rgb, left + 10 * 4, 5 + 7 * 4), (Rgb{0, 255, 0})) << "the hero's marker";

    // The same grid is made into a picture again, now with 1 for a pattern-built map, so the
    // border is the one thing that may change.
    MiniMap_MakeData(1);
    rgb = draw();
    EXPECT_PRED2(near, at(rgb, left + 1, 5 + 20), ground) << "a pattern-built map has no border";
    EXPECT_PRED2(near, cell(6, 3), warp);
    g_MinimapState = MinimapState::kOff;
    rgb = draw();
    EXPECT_PRED2(near, at(rgb, left + 1, 5 + 20), (Rgb{255, 255, 255})) << "switched off";
}

TEST_F(MiniMapTest, TheFieldShowsThroughTheGroundAndTheWalls) {
    // The ground is painted at alpha 63 and the walls at 191: over white and over black they must
    // blend as those alphas do, not stand opaque.
    Map_SetInfo(3, 3, 8);
    stand(10, 7);
    MiniMap_MakeData(1);
    g_MinimapState = MinimapState::kMiniMap;
    const int left = 475 - 60;
    // Painting over two backgrounds is what reveals the alpha: an opaque colour would come out the
    // same over both.
    auto over = [&](uint32_t colour, int x, int y) {
        fill(0, 0, 480, 320, colour);
        MiniMap_Draw();
        return at(picture(), left + x * 4 + 2, 5 + y * 4 + 2);
    };
    auto blend = [](int paint, int alpha, int under) {
        return (paint * alpha + under * (255 - alpha)) / 255;
    };
    const Rgb groundOnBlack{blend(123, 63, 0), blend(117, 63, 0), blend(90, 63, 0)};
    // For red this is (123 x 63 + 255 x 192) / 255 = 222, against 30 over black.
    const Rgb groundOnWhite{blend(123, 63, 255), blend(117, 63, 255), blend(90, 63, 255)};
    const Rgb wallOnWhite{blend(0, 191, 255), blend(0, 191, 255), blend(0, 191, 255)};
    EXPECT_PRED2(near, over(0x000000, 8, 5), groundOnBlack);
    EXPECT_PRED2(near, over(0xFFFFFF, 8, 5), groundOnWhite);
    EXPECT_PRED2(near, over(0xFFFFFF, 3, 3), wallOnWhite);
    g_MinimapState = MinimapState::kOff;
}

// The world map over the bundle's own picture.
class WorldMapPlateTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // Finds the bundle beside the test's own executable, so the test does not depend on the
        // directory it is started from.
        host::setBundleDir(std::filesystem::read_symlink("/proc/self/exe").parent_path() / "bundle");
        Load_PNGImage("worldmap.png", &gWorldMap, 0);
        ASSERT_NE(gWorldMap, nullptr);
        WorldMap_Reset();
        g_nWorldMapOpenTick = kWorldMapOpening;
        g_nWorldMapPos = kFarPlace;
    }
    void TearDown() override {
        // The name table is global, so the entry filled by the test is emptied again.
        MapInfo_strName.handles[kNamedMap] = {};
        WorldMap_Reset();
        UnLoad_PNGImage(&gWorldMap);
        UiTest::TearDown();
    }
    /// The pixels of the plate's corner of the screen after drawing the map.
    std::vector<Rgb> plateCorner() {
        // Starts from black each time, so two results differ only by what the map itself drew. The
        // steps of 2 and 3 pixels give 13 rows of 47 samples, 611 in all.
        fill(0, 0, 480, 320, 0x000000);
        WorldMap_Draw();
        const std::vector<uint8_t> rgb = picture();
        std::vector<Rgb> out;
        for (int y = 10; y < 36; y += 2)
            for (int x = 10; x < 149; x += 3) out.push_back(at(rgb, x, y));
        return out;
    }
    /// A place far from the plate, so that its glow leaves the corner alone.
    static constexpr int kFarPlace = 13;
    static constexpr int kNamedMap = 7;
};

TEST_F(WorldMapPlateTest, APlaceWithoutAMapShowsNoEmptyPlate) {
    g_nWorldMapName = kNone;
    const std::vector<Rgb> unnamed = plateCorner();
    // The bare picture in that corner, as the world map draws it under everything else.
    fill(0, 0, 480, 320, 0x000000);
    DrawPngPartEx(gWorldMap, 0, 0, 480, 320, 0, 0, kAnchorLeft, nullptr);
    const std::vector<uint8_t> bare = picture();
    // The loops below must visit the pixels in the same order as plateCorner, since i simply
    // counts along its result.
    size_t i = 0;
    for (int y = 10; y < 36; y += 2)
        for (int x = 10; x < 149; x += 3, ++i) ASSERT_EQ(unnamed[i], at(bare, x, y)) << x << "," << y;

    MapInfo_strName.handles[kNamedMap] = text("Lampfield Meadows");
    g_nWorldMapName = kNamedMap;
    const std::vector<Rgb> named = plateCorner();
    int changed = 0;
    for (size_t k = 0; k < named.size(); ++k) changed += named[k] != unnamed[k];
    // Lettering alone would touch a small share of the samples; more than half of them changing
    // means that the plate behind it was drawn too.
    EXPECT_GT(changed, static_cast<int>(named.size()) / 2) << "a named place shows its plate";
}

}  // namespace
