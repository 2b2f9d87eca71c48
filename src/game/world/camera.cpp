/*
 * Turns one map pixel, the camera centre, into the range of tiles to draw and the wider range to
 * process. Focus_SetLimits has to run for a map first, because requested centres are clamped to
 * its limits. Focus_SetLocation stores a changed centre and has Focus_ChangeLocation recompute
 * both windows; a glide set up by Focus_SetMove takes the same path, one Focus_Move per step.
 */
#include "game/world/camera.h"

#include <cstdint>

#include "game/shell/frame.h"
#include "game/world/formula.h"
#include "game/world/game_state.h"
#include "game/world/map_grid.h"
#include "runtime/arena_image.h"

int Focus_nX = 0;
int Focus_nY = 0;
int Focus_nLimitLeft = 0;
int Focus_nLimitRight = 0;
int Focus_nLimitUp = 0;
int Focus_nLimitDown = 0;
int Focus_bMove = 0;
int Focus_nSrcX = 0;
int Focus_nSrcY = 0;
int Focus_nDestX = 0;
int Focus_nDestY = 0;
int Focus_nGap = 0;
int Focus_nTime = 0;
int Screen_bBiggerW = 0;
int Screen_bBiggerH = 0;
int Screen_nRowTileCnt = 0;
int Screen_nColTileCnt = 0;
int Screen_nBeginTileX = 0;
int Screen_nBeginTileY = 0;
int Screen_nBeginX = 0;
int Screen_nBeginY = 0;
int Screen_nEndTileX = 0;
int Screen_nEndTileY = 0;
int Process_nBeginTileX = 0;
int Process_nBeginTileY = 0;
int Process_nEndTileX = 0;
int Process_nEndTileY = 0;

namespace {

int clamp(int value, int low, int high) {
    if (value < low) return low;
    if (value > high) return high;
    return value;
}

struct AxisLimits {
    int smaller;  // the map is smaller than the screen on this axis
    int tiles;    // visible tiles
    int low;
    int high;
};

// A map exactly as large as the screen takes the second return with equal limits: map and screen
// 101, half 50 give high = 101 - 50 - 1 = 50. The tile count is rounded up.
AxisLimits axisLimits(int mapTiles, int screen, int half) {
    const int mapPixels = mapTiles * kTileSize;
    if (mapPixels < screen) return {1, mapTiles, half, half};
    // An odd screen shows one pixel more right of the centre, so the centre stops one short.
    const int high = mapPixels - half - (screen % 2 != 0 ? 1 : 0);
    return {0, (screen + kTileSize - 1) / kTileSize, half, high};
}

/// First visible tile and its screen position on one axis of a map larger than the screen.
void scrolledAxis(int centre, int half, int& beginTile, int& beginPixel) {
    // The centre must already be clamped to at least half: division truncates towards zero, so a
    // negative left would pick the wrong tile. Were tiles 16 pixels, left = 37 would give tile 2
    // at pixel -5.
    const int left = centre - half;
    beginTile = left / kTileSize;
    beginPixel = -(left % kTileSize);
}

// Equal source and destination count as reached from the start, which Focus_Move has to allow for.
bool reachedOrPassed(int value, int source, int destination) {
    return destination >= source ? value >= destination : value <= destination;
}
}  // namespace

void Focus_Init() {
    Focus_bMove = 0;
    Focus_nDestX = Focus_nDestY = 0;
    Focus_nSrcX = Focus_nSrcY = 0;
    Focus_nGap = 0;
    Focus_nTime = 0;
}

void Focus_SetLimits(int width, int height) {
    const AxisLimits across = axisLimits(width, SCREEN_WIDTH, SCREEN_HALF_WIDTH);
    Screen_bBiggerW = across.smaller;
    Screen_nRowTileCnt = across.tiles;
    Focus_nLimitLeft = across.low;
    Focus_nLimitRight = across.high;
    const AxisLimits down = axisLimits(height, SCREEN_HEIGHT, SCREEN_HALF_HEIGHT);
    Screen_bBiggerH = down.smaller;
    Screen_nColTileCnt = down.tiles;
    Focus_nLimitUp = down.low;
    Focus_nLimitDown = down.high;
}

int Focus_GetValidX(int x) {
    return clamp(x, Focus_nLimitLeft, Focus_nLimitRight);
}

int Focus_GetValidY(int y) {
    return clamp(y, Focus_nLimitUp, Focus_nLimitDown);
}

// The second comparison catches a request beyond the limits that clamps back to the present
// centre. On 0 the windows were not recomputed.
int Focus_SetLocation(int x, int y) {
    if (x == Focus_nX && y == Focus_nY) return 0;
    x = Focus_GetValidX(x);
    y = Focus_GetValidY(y);
    if (x == Focus_nX && y == Focus_nY) return 0;
    Focus_nX = x;
    Focus_nY = y;
    Focus_ChangeLocation();
    return 1;
}

void Focus_SetMove(int sx, int sy, int dx, int dy, int gap) {
    if (gap <= 0 || (sx == dx && sy == dy)) return;
    dx = Focus_GetValidX(dx);
    dy = Focus_GetValidY(dy);
    // Clamping can bring the destination onto the source, so the test is repeated. A refused call
    // leaves a running glide as it was.
    if (sx == dx && sy == dy) return;
    Focus_nSrcX = sx;
    Focus_nSrcY = sy;
    Focus_nDestX = dx;
    Focus_nDestY = dy;
    Focus_nGap = gap;
    Focus_nTime = 0;
    Focus_bMove = 1;
}

// Clamps before measuring, so that the gap fits the distance really travelled. A distance of 100
// in 8 steps gives gap 12 and arrives on the ninth; a distance below n gives gap 0, which
// Focus_SetMove refuses.
void Focus_SetMoveByCnt(int sx, int sy, int dx, int dy, int n) {
    if (n < 1) return;
    dx = Focus_GetValidX(dx);
    dy = Focus_GetValidY(dy);
    Focus_SetMove(sx, sy, dx, dy, Fast_Distance(sx, sy, dx, dy) / n);
}

// Each position is worked out afresh from the source, so rounding does not add up. From x = 0 to
// 100 with gap 30 the steps are 30, 60, 90, then 120, which is pulled back to 100.
void Focus_Move() {
    const int t = Focus_nTime + 1;
    Focus_nTime = t;
    int ox = 0, oy = 0;
    Math_GetNextCoordInfo(Focus_nSrcX, Focus_nSrcY, Focus_nDestX, Focus_nDestY, t * Focus_nGap, ox, oy);
    int x = Focus_GetValidX(Focus_nSrcX + ox);
    int y = Focus_GetValidY(Focus_nSrcY + oy);
    const bool xDone = reachedOrPassed(x, Focus_nSrcX, Focus_nDestX);
    const bool yDone = reachedOrPassed(y, Focus_nSrcY, Focus_nDestY);
    bool arrived;
    // An axis with offset 0 must not decide: on a vertical glide xDone is true from the first step
    // and would end it at once.
    if (ox == 0 && oy == 0)
        arrived = true;
    else if (ox == 0)
        arrived = yDone;
    else if (oy == 0)
        arrived = xDone;
    else
        arrived = xDone || yDone;
    if (arrived) {
        x = Focus_nDestX;
        y = Focus_nDestY;
    }
    // The location is set first, so the last step is shown too. A step that leaves the camera in
    // place also ends the glide.
    if (Focus_SetLocation(x, y) == 0 || arrived) Focus_ResetMove();
}

void Focus_ResetMove() {
    Focus_bMove = 0;
}

void Focus_ChangeLocation() {
    if (Screen_bBiggerW) {
        Screen_nBeginTileX = 0;
        Screen_nBeginX = (SCREEN_WIDTH - Map_nRowTileCnt * kTileSize) >> 1;
        Screen_nEndTileX = Map_nRowTileCnt - 1;
    } else {
        scrolledAxis(Focus_nX, SCREEN_HALF_WIDTH, Screen_nBeginTileX, Screen_nBeginX);
        Screen_nEndTileX = Screen_nBeginTileX + Screen_nRowTileCnt - 1;
    }
    if (Screen_bBiggerH) {
        // A low map sits half a tile above the centre, leaving room for the bar at the bottom.
        Screen_nBeginTileY = 0;
        // With a screen of 240, a map of 160 and tiles of 16 pixels this would give 32 instead of
        // the centred 40.
        Screen_nBeginY = (SCREEN_HEIGHT - Map_nColTileCnt * kTileSize - kTileSize) >> 1;
        Screen_nEndTileY = Map_nColTileCnt - 1;
    } else {
        scrolledAxis(Focus_nY, SCREEN_HALF_HEIGHT, Screen_nBeginTileY, Screen_nBeginY);
        Screen_nEndTileY = Screen_nBeginTileY + Screen_nColTileCnt - 1;
    }
    // Widens the visible window, so it has to follow both branches above.
    Process_nBeginTileX = Map_GetBeginTileX(Screen_nBeginTileX, kProcessMargin);
    Process_nBeginTileY = Map_GetBeginTileY(Screen_nBeginTileY, kProcessMargin);
    Process_nEndTileX = Map_GetEndTileX(Screen_nEndTileX, kProcessMargin);
    Process_nEndTileY = Map_GetEndTileY(Screen_nEndTileY, kProcessMargin);
    Map_nRepaint = 0;
}

// The offset may overshoot the end point when d exceeds the distance; Focus_Move detects that.
// Equal points with d of 1 or more answer (0, d), a glide that Focus_SetMove does not store.
void Math_GetNextCoordInfo(int x1, int y1, int x2, int y2, int d, int& outX, int& outY) {
    if (d < 1) {
        outX = x2 - x1;
        outY = y2 - y1;
    } else if (x1 == x2) {
        outX = 0;
        outY = y2 < y1 ? -d : d;
    } else if (y1 == y2) {
        outX = x2 < x1 ? -d : d;
        outY = 0;
    } else {
        const int64_t f = Fast_Distance(x1, y1, x2, y2);
        // The product is formed in 64 bits so that a long way times a large d cannot overflow an
        // int.
        outX = static_cast<int>(static_cast<int64_t>(x2 - x1) * d / f);
        outY = static_cast<int>(static_cast<int64_t>(y2 - y1) * d / f);
    }
}

// With all limits at 0 any requested centre clamps to (0, 0) until Focus_SetLimits runs.
void Camera_Reset() {
    Focus_Init();
    Focus_nX = Focus_nY = 0;
    Focus_nLimitLeft = Focus_nLimitRight = Focus_nLimitUp = Focus_nLimitDown = 0;
    Screen_bBiggerW = Screen_bBiggerH = 0;
    Screen_nRowTileCnt = Screen_nColTileCnt = 0;
    Screen_nBeginTileX = Screen_nBeginTileY = Screen_nBeginX = Screen_nBeginY = 0;
    Screen_nEndTileX = Screen_nEndTileY = 0;
    Process_nBeginTileX = Process_nBeginTileY = Process_nEndTileX = Process_nEndTileY = 0;
}
