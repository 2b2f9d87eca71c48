/*
 * Draws real pictures and reads their pixels back to check the ground, the roofs, the shake and
 * the frozen backdrop. A test builds a bundle, often with a map made from a grid of characters,
 * loads it with Map_Load and draws through Map_Draw or DrawGamePlay. The screen is 480 by 320 and
 * a tile 32 pixels wide, so 15 by 10 tiles fill it. A wall tile in a field of grass serves as the
 * mark whose place tells what was drawn.
 */
#include <cstdlib>

#include "game/character/combat_hits.h"
#include "game/world/field_drawing.h"
#include "game/world/game_screen.h"
#include "game/world/game_state.h"
#include "game/world/map_draw.h"
#include "platform/gl_fixture.h"
#include "runtime/media_arena.h"
#include "runtime/screen.h"
#include "world_fixture.h"

namespace {

using gl_testing::Rgb;
using namespace world_testing;

// The terrains' colours in the plain tile set.
constexpr Rgb kGrass{0x4c, 0x8a, 0x3c};
constexpr Rgb kHedge{0x2e, 0x5a, 0x26};
constexpr Rgb kWall{0x5a, 0x50, 0x48};

/// Tiles come back through 16-bit textures; near is enough.
bool near(Rgb a, Rgb b) {
    // The three terrain colours differ from one another by at least 44 in some channel, so a
    // tolerance of 8 cannot take one for another.
    return std::abs(a.r - b.r) <= 8 && std::abs(a.g - b.g) <= 8 && std::abs(a.b - b.b) <= 8;
}

class MapDrawTest : public gl_testing::GlTest {
protected:
    void build(const pack::Content& content) {
        const pack::Bundle& files = bundle.build(content);
        ASSERT_EQ(WV_initializeScreenBufferFrom(files.files.at("font.bar")), 1);
    }
    void TearDown() override {
        GameScreen_Reset();
        nGameState = GAMESTATE_FIELD;
        // The tile textures go before the context does.
        MapLoad_Reset();
        WV_releaseMediaData();
        WV_resetScreenState();
        GlTest::TearDown();
    }
    /// The pixel at the middle of the tile whose top left is on screen at (x, y).
    Rgb middle(const std::vector<uint8_t>& rgb, int x, int y) { return at(rgb, x + 16, y + 16); }

    WorldBundle bundle;
};

TEST_F(MapDrawTest, TheCreationStageFillsTheScreen) {
    build(worldContent());
    Map_Load(238, 0, 0);
    // Magenta is no terrain's colour, so any pixel the map leaves undrawn stands out.
    fill(0, 0, 480, 320, 0xff00ff);
    Map_Draw();
    const std::vector<uint8_t> rgb = picture();
    EXPECT_PRED2(near, middle(rgb, 64, 64), kGrass);
    EXPECT_PRED2(near, middle(rgb, 0, 0), kHedge);
    EXPECT_PRED2(near, middle(rgb, 14 * 32, 9 * 32), kHedge);
    EXPECT_PRED2(near, at(rgb, 479, 319), kHedge) << "nothing of the backdrop shows";
}

TEST_F(MapDrawTest, ASmallMapIsDrawnCentredOnBlack) {
    build(worldContent({}, {{"small.map", mapSource(152, grassGrid(10, 9))}}));
    Map_Load(152, 0, 0);
    fill(0, 0, 480, 320, 0xff00ff);
    Map_Draw();
    const std::vector<uint8_t> rgb = picture();
    const HwColor black = WV_paletteColor(kColorBlack);
    const Rgb outside{black.red, black.green, black.blue};
    // Ten tiles are 320 pixels wide, which leaves (480 - 320) / 2 = 80 on either side: 79 is the
    // last black column on the left and 400 the first on the right. The nine rows start at the top
    // and end at 288, so y = 300 is below them.
    EXPECT_PRED2(near, at(rgb, 40, 100), outside);
    EXPECT_PRED2(near, at(rgb, 79, 100), outside);
    EXPECT_PRED2(near, at(rgb, 240, 300), outside) << "below the map";
    EXPECT_PRED2(near, middle(rgb, 80, 0), kGrass);
    EXPECT_PRED2(near, middle(rgb, 80 + 9 * 32, 8 * 32), kGrass);
    EXPECT_PRED2(near, at(rgb, 400, 100), outside);
}

TEST_F(MapDrawTest, TheGroundFollowsTheCamera) {
    std::vector<std::string> grid = grassGrid(20, 12);
    for (std::string& row : grid) row[10] = '#';
    build(worldContent({}, {{"wide.map", mapSource(153, grid)}}));
    Map_Load(153, 0, 0);
    ASSERT_EQ(Screen_nBeginTileX, 3);
    ASSERT_EQ(Screen_nBeginY, -16);
    Map_Draw();
    // With column 3 at the left edge of the screen, the wall in column 10 begins at 7 * 32 = 224,
    // between the two pixels.
    EXPECT_PRED2(near, pixel(220, 128), kGrass);
    EXPECT_PRED2(near, pixel(230, 128), kWall);

    // Moving the camera 8 to the right moves the ground 8 to the left: the wall now covers 216 to
    // 247, so 220 is wall and 250 is grass.
    ASSERT_EQ(Focus_SetLocation(Focus_nX + 8, Focus_nY), 1);
    Map_Draw();
    EXPECT_PRED2(near, pixel(220, 128), kWall);
    EXPECT_PRED2(near, pixel(250, 128), kGrass);
}

TEST_F(MapDrawTest, RoofsCoverTheWholeScreen) {
    build(worldContent());
    Map_Load(238, 0, 0);
    // Entry 0 is never an upper tile, so roof with whichever of hedge and grass is not entry 0.
    const int hedge = Map_GetTile(0, 0), grass = Map_GetTile(2, 2);
    // The two tiles differ, so at most one of them is entry 0 and the other can serve.
    const int roof = hedge != 0 ? hedge : grass;
    const Rgb roofColour = hedge != 0 ? kHedge : kGrass;
    for (int y = 0; y < Map_nColTileCnt; ++y)
        for (int x = 0; x < Map_nRowTileCnt; ++x) {
            Map_SetSpriteTile(x, y, roof);
            Map_SetSpriteInfo(x, y, 7);
        }
    // Map_Draw lays the ground and DrawObject puts the roofs over it. The pixels read below lie
    // both on the hedge border and on the grass inside, so whichever colour the roof has, some of
    // them would show a missing one.
    Map_Draw();
    DrawObject();
    const std::vector<uint8_t> rgb = picture();
    for (const auto& [x, y] : {std::pair{0, 0}, {2, 2}, {7, 5}, {13, 8}, {14, 9}})
        EXPECT_PRED2(near, middle(rgb, x * 32, y * 32), roofColour) << x << "," << y;
}

TEST_F(MapDrawTest, FieldPlayShakesAfterAHeavyHit) {
    std::vector<std::string> grid = grassGrid(15, 10);
    grid[5][7] = '#';
    build(worldContent({}, {{"shake.map", mapSource(154, grid)}}));
    Map_Load(154, 0, 0);
    GameScreen_Reset();
    nGameState = GAMESTATE_FIELD;
    DrawGamePlay();
    EXPECT_PRED2(near, pixel(7 * 32 + 16, 5 * 32 + 16), kWall);
    EXPECT_EQ(nPrevGameState, GAMESTATE_FIELD);

    // The shake runs while nScreenWave counts up from 0, so both are set before the first draw.
    // Two draws bring it to 2, four more to kScreenWaveFrames, and the next one ends it with -1.
    Effect_nHitType = kHeavyHit;
    nScreenWave = 0;
    DrawGamePlay();  // draws and keeps the still picture
    DrawGamePlay();  // shows it moved by the first offset: (4, 8)
    EXPECT_EQ(nScreenWave, 2);
    EXPECT_PRED2(near, pixel(7 * 32 + 4 + 16, 5 * 32 + 8 + 16), kWall);
    // The wall's left edge went from 224 to 228, so x = 226 is grass again.
    EXPECT_PRED2(near, pixel(7 * 32 + 2, 5 * 32 + 16), kGrass) << "the wall's left edge has moved on";
    for (int i = 0; i < 4; ++i) DrawGamePlay();
    EXPECT_EQ(nScreenWave, kScreenWaveFrames);
    DrawGamePlay();
    EXPECT_EQ(nScreenWave, -1) << "the shake is over";
    // A global that would otherwise leave a heavy hit pending for the tests that follow.
    Effect_nHitType = 0;
}

TEST_F(MapDrawTest, OtherStatesShowTheFieldFrozen) {
    std::vector<std::string> grid = grassGrid(15, 10);
    grid[5][7] = '#';
    build(worldContent({}, {{"frozen.map", mapSource(154, grid)}}));
    Map_Load(154, 0, 0);
    GameScreen_Reset();
    nGameState = GAMESTATE_FROZEN;
    DrawGamePlay();
    EXPECT_EQ(g_SaveLCD, 1);
    EXPECT_PRED2(near, pixel(7 * 32 + 16, 5 * 32 + 16), kWall) << "the backdrop has its ground";
    // The field changes, but the frozen picture stays until the state changes.
    Map_SetTile(7, 5, Map_GetTile(0, 0));
    DrawGamePlay();
    EXPECT_PRED2(near, pixel(7 * 32 + 16, 5 * 32 + 16), kWall);
    // g_SaveLCD marks that a still picture is kept. Clearing it makes the next draw take a new
    // one, which shows the changed tile.
    g_SaveLCD = 0;
    DrawGamePlay();
    EXPECT_PRED2(near, pixel(7 * 32 + 16, 5 * 32 + 16), kGrass);

    // An event that starts a new game has no field behind it, and no map until its script loads one.
    nGameState = GAMESTATE_EVENT;
    nPrevGameState = 0;
    // With neither a field before it nor a map, there is nothing to freeze, and the backdrop has
    // to come out black.
    Map_nID = kNone;
    DrawGamePlay();
    const HwColor black = WV_paletteColor(kColorBlack);
    EXPECT_PRED2(near, pixel(100, 100), (Rgb{black.red, black.green, black.blue}));
}

}  // namespace
