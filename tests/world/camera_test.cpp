/*
 * Checks the camera arithmetic on a 480 x 320 screen with 32-pixel tiles: clamping, the visible
 * and processed tile windows, and glides. The tests share the camera's globals, so they first call
 * map(), which resets them and builds a grid of the wanted size. A glide is then started by one
 * call and advanced by repeated calls of Focus_Move until Focus_bMove drops to 0.
 */
#include <gtest/gtest.h>

#include "game/world/camera.h"
#include "game/world/map_grid.h"

namespace {

class CameraTest : public ::testing::Test {
protected:
    /// A map of width x height tiles with the camera at its clamped centre, as a load leaves it.
    static void map(int width, int height) {
        // The limits must be set before the focus is clamped against them. Half the map is width *
        // 16 pixels, and the OR moves an even count to a tile's middle: 48 tiles give 768 | 16 =
        // 784, while 9 tiles give 144, which already has that bit.
        Camera_Reset();
        MapGrid_Reset(width, height);
        Focus_SetLimits(width, height);
        Focus_nX = Focus_GetValidX(width * 16 | 16);
        Focus_nY = Focus_GetValidY(height * 16 | 16);
        Focus_ChangeLocation();
    }
};

TEST_F(CameraTest, ALargeMapKeepsItsInsideOnScreen) {
    map(48, 48);
    EXPECT_EQ(Screen_bBiggerW, 0);
    EXPECT_EQ(Focus_GetValidX(-100), 240);
    // The focus stays half a screen away from the edge: 1536 - 240 = 1296 across and 1536 - 160 =
    // 1376 down.
    EXPECT_EQ(Focus_GetValidX(5000), 48 * 32 - 240);
    EXPECT_EQ(Focus_GetValidY(0), 160);
    EXPECT_EQ(Focus_GetValidY(5000), 48 * 32 - 160);
    EXPECT_EQ(Screen_nRowTileCnt, 15);
    EXPECT_EQ(Screen_nColTileCnt, 10);

    // The view starts at 245 - 240 = 5 and 170 - 160 = 10 pixels, so tile 0 is drawn at -5 and
    // -10.
    ASSERT_EQ(Focus_SetLocation(245, 170), 1);
    EXPECT_EQ(Screen_nBeginTileX, 0);
    EXPECT_EQ(Screen_nBeginX, -5);
    EXPECT_EQ(Screen_nEndTileX, 14);
    EXPECT_EQ(Screen_nBeginTileY, 0);
    EXPECT_EQ(Screen_nBeginY, -10);
    // In the corner the processing window stops at column and row 0.
    EXPECT_EQ(Process_nBeginTileX, 0);
    EXPECT_EQ(Process_nBeginTileY, 0);
    // The processing window reaches five tiles beyond the visible one: 14 + 5 = 19 columns and 9 +
    // 5 = 14 rows.
    EXPECT_EQ(Process_nEndTileX, 19);
    EXPECT_EQ(Process_nEndTileY, 14);

    EXPECT_EQ(Focus_SetLocation(100, 100), 1) << "clamped to the corner";
    EXPECT_EQ(Focus_nX, 240);
    EXPECT_EQ(Focus_SetLocation(0, 0), 0) << "clamps to where it already is";

    ASSERT_EQ(Focus_SetLocation(2000, 2000), 1);
    EXPECT_EQ(Screen_nEndTileX, 47);
    EXPECT_EQ(Process_nEndTileX, 47);
    // The clamped x of 1296 puts the left edge at 1056, which is column 33. The right side is cut
    // at the last column, 47, but the left side keeps its margin of five.
    EXPECT_EQ(Process_nBeginTileX, 33 - 5);
}

TEST_F(CameraTest, ASmallMapIsCentredAndFixed) {
    map(10, 9);
    EXPECT_EQ(Screen_bBiggerW, 1);
    EXPECT_EQ(Screen_bBiggerH, 1);
    // Ten tiles are 320 pixels wide, which leaves (480 - 320) / 2 = 80 on either side.
    EXPECT_EQ(Screen_nBeginX, 80);
    EXPECT_EQ(Screen_nBeginY, 0) << "(320 - 288 - 32) / 2: half a tile above the centre";
    EXPECT_EQ(Screen_nEndTileX, 9);
    EXPECT_EQ(Screen_nEndTileY, 8);
    EXPECT_EQ(Focus_SetLocation(500, 500), 0);
    EXPECT_EQ(Focus_nX, 240);
    EXPECT_EQ(Focus_nY, 160);
    map(3, 2);
    EXPECT_EQ(Screen_nBeginY, (320 - 64 - 32) / 2);
}

TEST_F(CameraTest, AGlideByCountArrivesOnItsLastStep) {
    map(48, 48);
    Focus_SetLocation(400, 400);
    Focus_SetMoveByCnt(400, 400, 500, 400, 2);
    ASSERT_EQ(Focus_bMove, 1);
    EXPECT_EQ(Focus_nGap, 50);
    Focus_Move();
    EXPECT_EQ(Focus_nX, 450);
    EXPECT_EQ(Focus_bMove, 1);
    Focus_Move();
    EXPECT_EQ(Focus_nX, 500);
    EXPECT_EQ(Focus_bMove, 0);

    // Diagonally, arrival snaps onto the destination.
    Focus_SetMove(500, 400, 530, 470, 40);
    // The bound on the loop makes a glide that never arrives fail the test instead of hanging it.
    for (int i = 0; i < 5 && Focus_bMove; ++i) Focus_Move();
    EXPECT_EQ(Focus_bMove, 0);
    EXPECT_EQ(Focus_nX, 530);
    EXPECT_EQ(Focus_nY, 470);
}

TEST_F(CameraTest, AGlidePastALimitEndsAtTheLimit) {
    map(48, 48);
    Focus_SetLocation(400, 300);
    // The clamped way is 160 pixels, which is no multiple of the step of 60, so the last step has
    // to be cut short.
    Focus_SetMove(400, 300, 100, 300, 60);
    ASSERT_EQ(Focus_bMove, 1);
    EXPECT_EQ(Focus_nDestX, 240) << "the destination is clamped";
    for (int i = 0; i < 10 && Focus_bMove; ++i) Focus_Move();
    EXPECT_EQ(Focus_bMove, 0);
    EXPECT_EQ(Focus_nX, 240);
}

TEST_F(CameraTest, GlidesThatGoNowhereDoNotStart) {
    map(48, 48);
    Focus_SetLocation(400, 400);
    Focus_SetMoveByCnt(400, 400, 401, 400, 2);  // 1 pixel in 2 steps: gap 0
    Focus_SetMove(400, 400, 400, 400, 10);
    Focus_SetMove(240, 160, 0, 0, 10);  // the clamped destination is the start
    Focus_SetMove(400, 400, 500, 500, 0);
    Focus_SetMoveByCnt(400, 400, 500, 500, 0);
    EXPECT_EQ(Focus_bMove, 0);
}

TEST_F(CameraTest, NextCoordinateAlongTheWay) {
    int x = 0, y = 0;
    // A distance of 0 asks for the whole way, so the result is the full difference of 30 and 40.
    Math_GetNextCoordInfo(10, 10, 40, 50, 0, x, y);
    EXPECT_EQ(x, 30);
    EXPECT_EQ(y, 40);
    Math_GetNextCoordInfo(10, 50, 10, 10, 7, x, y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, -7);
    Math_GetNextCoordInfo(50, 10, 10, 10, 7, x, y);
    EXPECT_EQ(x, -7);
    EXPECT_EQ(y, 0);
    // Off the axes the distance is the octagonal one: 100 + 100 - 50 - 25 + 12 = 137.
    Math_GetNextCoordInfo(0, 0, 100, -100, 137, x, y);
    EXPECT_EQ(x, 100);
    EXPECT_EQ(y, -100);
}

}  // namespace
