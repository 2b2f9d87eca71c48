#pragma once

// The camera: the map pixel shown at the centre of the screen. It fixes the visible window (the
// tiles drawn and where the first lands) and the processing window (five tiles more on each side,
// where characters are updated). A map larger than the screen never shows its outside; a smaller one
// is centred. The camera jumps to a point or glides there over a number of frames.

/// How far the processing window reaches beyond the visible one, in tiles.
inline constexpr int kProcessMargin = 5;

// The camera centre, in map pixels.
extern int Focus_nX;
extern int Focus_nY;
// The range the centre is kept in, set by the map load.
extern int Focus_nLimitLeft;
extern int Focus_nLimitRight;
extern int Focus_nLimitUp;
extern int Focus_nLimitDown;

// The running glide: from the source to the (already clamped) destination, gap pixels a step.
extern int Focus_bMove;
extern int Focus_nSrcX;
extern int Focus_nSrcY;
extern int Focus_nDestX;
extern int Focus_nDestY;
extern int Focus_nGap;
extern int Focus_nTime;  // steps done

/// 1 when the map is narrower (W) or lower (H) than the screen, so it is centred and fixed.
extern int Screen_bBiggerW;
extern int Screen_bBiggerH;
/// Visible tiles a row and a column: the map's size when smaller than the screen.
extern int Screen_nRowTileCnt;
extern int Screen_nColTileCnt;
// The visible window: its first tile, that tile's screen position (0 or less), its last tile.
extern int Screen_nBeginTileX;
extern int Screen_nBeginTileY;
extern int Screen_nBeginX;
extern int Screen_nBeginY;
extern int Screen_nEndTileX;
extern int Screen_nEndTileY;
// The processing window, cut to the map.
extern int Process_nBeginTileX;
extern int Process_nBeginTileY;
extern int Process_nEndTileX;
extern int Process_nEndTileY;

/// No glide, nothing stored of the last one.
void Focus_Init();
/// Sets the limits and visible tile counts for a map of width x height tiles.
void Focus_SetLimits(int width, int height);
int Focus_GetValidX(int x);
int Focus_GetValidY(int y);
/// Jumps the camera to (x, y), clamped. 1 when it moved.
int Focus_SetLocation(int x, int y);
/// Starts a glide from (sx, sy) to (dx, dy) of `gap` pixels a step.
void Focus_SetMove(int sx, int sy, int dx, int dy, int gap);
/// Starts a glide that arrives in about n steps.
void Focus_SetMoveByCnt(int sx, int sy, int dx, int dy, int n);
/// One step of the running glide.
void Focus_Move();
void Focus_ResetMove();
/// Recomputes the visible and processing windows from the camera.
void Focus_ChangeLocation();
/// The offset of the point d along the way from (x1, y1) to (x2, y2); the whole way for d < 1.
void Math_GetNextCoordInfo(int x1, int y1, int x2, int y2, int d, int& outX, int& outY);

/// Puts the camera and both windows back to their state before any map, for a new game.
void Camera_Reset();
