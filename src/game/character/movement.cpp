/*
 * Moves characters over the tile grid, by key, by pushing and along a stored path, and searches
 * those paths. Checks come first (Char_CheckMove and the functions below it), and the step itself
 * goes through Char_SetLocation, which keeps the map's object cells in line with the record.
 * Char_SetPath writes the steps into the character's record, and Char_MoveAsPath walks them one
 * per call. Directions are 0 for +y, 1 for -x, 2 for -y and 3 for +x.
 */
#include "game/character/movement.h"

#include <cstdlib>

#include "game/character/actions.h"
#include "game/character/character_links.h"
#include "game/character/character_pool.h"
#include "game/world/formula.h"
#include "game/world/game_state.h"
#include "game/world/info_messages.h"
#include "game/world/map_grid.h"

// Cells the current search has given up, packed by packCell. The list is shared, and each
// Char_SetPath starts it anew.
Pool<int, kPathListSize> Path_nList;
int Path_nCount = 0;

namespace {

constexpr int kEventState = 12;
constexpr int kLastPathStep = kPathSteps - 1;

// States in which a character cannot move.
constexpr Flags<CharState> kCannotMove{CharState::Dead, CharState::Stunned, CharState::Rooted,
                                       CharState::Asleep, CharState::Rising};

CharRecord& rec(int row) {
    return charPool[row];
}

bool cannotMove(int row) {
    return rec(row).states.hasAny(kCannotMove);
}

int packCell(int x, int y) {
    // Cell (3, 5) becomes 3 * 256 + 5 = 773. Cells stay distinct as long as y is below 256.
    return (x << 8) | y;
}

// Where an idle character steps to make room for a pusher coming in direction d.
constexpr Pool<Pool<int, 3>, 4> kAsideOrder{{{3, 1, 0}, {2, 0, 1}, {1, 3, 2}, {0, 2, 3}}};

// The path search's direction order by where the target lies.
struct SearchOrder {
    // `higher` serves a target with a smaller y, `lower` all others.
    Pool<int, 4> higher, lower;
};
// Each order tries the long axis towards the target, then the short axis towards it, the short
// axis away, and last the long axis away.
constexpr SearchOrder kWideLeft{{1, 2, 0, 3}, {1, 0, 2, 3}};
constexpr SearchOrder kWideRight{{3, 2, 0, 1}, {3, 0, 2, 1}};
constexpr SearchOrder kTallLeft{{2, 1, 3, 0}, {0, 1, 3, 2}};
constexpr SearchOrder kTallRight{{2, 3, 1, 0}, {0, 3, 1, 2}};

const Pool<int, 4>& searchOrder(int cx, int cy, int tx, int ty) {
    // From (5, 5) to (2, 4) the distances are 3 and 1, so the order is wide, left and higher: 1,
    // 2, 0, 3. Equal distances count as tall.
    const bool wide = std::abs(cy - ty) < std::abs(cx - tx);
    const bool left = tx < cx;
    const SearchOrder& order = wide ? (left ? kWideLeft : kWideRight) : (left ? kTallLeft : kTallRight);
    return ty < cy ? order.higher : order.lower;
}

void forBody(int row, int x, int y, auto&& visit) {
    // The body covers n by n tiles, and (x, y) is its corner with the smallest coordinates.
    const int n = rec(row).bodySize;
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) visit(x + i, y + j);
}

// Stand the character on a search cell: the height of walkable ground, or of an upper tile over
// blocking ground.
void standOnForSearch(int row, int x, int y) {
    // This changes the record but not the map's object cells, so Char_SetPath has to put the
    // position and height back when it ends.
    CharRecord& c = rec(row);
    c.tileX = x;
    c.tileY = y;
    if (!Map_IsBlocking(x, y))
        c.height = Map_GetTileHeight(x, y);
    else if (Map_GetSpriteTile(x, y) != 0)
        c.height = Map_GetSpriteTileHeight(x, y);
}

// The earliest step (searching back from i - 2) at (x, y), or -1.
int earlierStep(const CharRecord& c, int i, int x, int y) {
    // Step i - 1 is the cell the search stands on, so the steps before it are the ones to compare.
    for (int k = i - 2; k >= 0; --k)
        if (c.pathX[k] == x && c.pathY[k] == y) return k;
    return kNone;
}

// One side of the side step: cells along the free line next to the mover, and the first from
// which the blocked line is open. Answers the distance, or -1.
int slideDistance(int row, int x, int y, int tx, int ty, bool alongColumn, int step) {
    const int limit = alongColumn ? Map_nColTileCnt : Map_nRowTileCnt;
    const int from = alongColumn ? y : x;
    for (int n = from + step; n >= 0 && n < limit; n += step) {
        // A blocked cell on the mover's own line ends this side. For a mover at (5, 5) heading for
        // x = 6, with (6, 6) blocked and (5, 6), (5, 7) and (6, 7) open, the answer is 2.
        if (alongColumn ? !Char_CheckMove(row, x, n) : !Char_CheckMove(row, n, y)) return kNone;
        if (alongColumn ? Char_CheckMove(row, tx, n) : Char_CheckMove(row, n, ty)) return std::abs(n - from);
    }
    return kNone;
}

}  // namespace

void Map_GetTileFromDirection(int d, int& x, int& y) {
    // Opposite directions differ by 2, which swapPlaces uses to turn the ally round. Any other
    // value leaves the cell as it is.
    switch (d) {
    case 0: ++y; break;
    case 1: --x; break;
    case 2: --y; break;
    case 3: ++x; break;
    default: break;
    }
}

bool Char_CheckMoveWithTile(int row, int x, int y) {
    if (!Map_CheckCoord(x, y)) return false;
    const int h = Map_GetTileHeight(x, y);
    const int c = rec(row).height;
    // A step needs equal heights, unless either side has the height that fits any level.
    const bool reachable = h == c || h == kHeightAnyLevel || c == kHeightAnyLevel;
    return reachable && !Map_IsBlocking(x, y);
}

bool Char_CheckMoveNormal(int row, int x, int y) {
    if (!Char_CheckMoveWithTile(row, x, y)) return false;
    // The character's own mark does not block, since a large body overlaps its old tiles when it
    // moves by one.
    return Map_GetObject(x, y) == kNone || Map_GetObjectIDWithType(x, y, MapObject::kCharacter) == row;
}

bool Char_CheckMoveWithSize(int row, int x, int y) {
    bool fits = true;
    forBody(row, x, y, [&](int cx, int cy) { fits = fits && Char_CheckMoveNormal(row, cx, cy); });
    return fits;
}

bool Char_CheckMove(int row, int x, int y) {
    return rec(row).bodySize <= 1 ? Char_CheckMoveNormal(row, x, y) : Char_CheckMoveWithSize(row, x, y);
}

bool Char_MoveByLoc(int row, int x, int y) {
    if (!Char_CheckMove(row, x, y)) return false;
    Char_SetLocation(row, x, y);
    return true;
}

bool Char_MoveByDir(int row, int x, int y, int d) {
    Map_GetTileFromDirection(d, x, y);
    return Char_MoveByLoc(row, x, y);
}

namespace {

/// An idle ally wedged where he cannot step aside (in a neck, with another ally behind him) and the
/// hero pushing into him change places, so that followers never shut their leader in.
bool swapPlaces(int row, int other, int d) {
    CharRecord& c = rec(row);
    CharRecord& o = rec(other);
    // Only one-tile bodies change places, and the ally must be able to move.
    if (cannotMove(other) || c.bodySize != 1 || o.bodySize != 1) return false;
    if (!Char_CheckMoveWithTile(other, c.tileX, c.tileY)) return false;
    // Kept aside because moving the hero overwrites them.
    const int x = c.tileX, y = c.tileY;
    Char_SetLocation(row, o.tileX, o.tileY);
    // The hero's entry now holds the ally's old cell: the ally is placed afresh on the hero's.
    o.tileX = kNone;
    Char_SetLocation(other, x, y);
    o.direction = (d + 2) % 4;
    Char_SetAction(other, o.actionSlots[ActSlot::kWalk], kNone);
    return true;
}

}  // namespace

bool Char_MoveByKey(int row, int d) {
    CharRecord& c = rec(row);
    int tx = c.tileX, ty = c.tileY;
    Map_GetTileFromDirection(d, tx, ty);
    const int object = Map_GetObject(tx, ty);
    if (object != kNone) {
        const int other = Map_GetObjectIDWithType(tx, ty, MapObject::kCharacter);
        if (!charPool.contains(other) || other == row) return false;
        const CharRecord& o = rec(other);
        const bool standing = o.currentAction == o.actionSlots[ActSlot::kStand];
        // Only a standing character of the same side gives way; one that is walking or acting
        // blocks the step.
        if (o.side != c.side || !standing) return false;
        // When the ally steps aside, its cell is free and the mover goes on into it below.
        // Otherwise the two change places at once.
        if (!Char_MoveAside(other, d)) return swapPlaces(row, other, d);
    } else if (!Char_CheckMoveWithTile(row, tx, ty)) {
        // A wall ahead turns the step into a slide: one tile along the wall, towards the nearest
        // opening. slideDistance has already checked that tile.
        const int f = Char_FindBestDirection(row, c.tileX, c.tileY, tx, ty, d);
        if (f == kNone) return false;
        c.direction = f;
        tx = c.tileX;
        ty = c.tileY;
        Map_GetTileFromDirection(f, tx, ty);
    }
    Char_SetLocation(row, tx, ty);
    return true;
}

int Char_FindBestDirection(int row, int x, int y, int tx, int ty, int d) {
    // A sideways move slides along the column (up first); an upward or downward one along the row.
    const bool alongColumn = d == 1 || d == 3;
    const int back = slideDistance(row, x, y, tx, ty, alongColumn, -1);
    const int ahead = slideDistance(row, x, y, tx, ty, alongColumn, +1);
    // Equal distances go to the smaller coordinate, which is up or left. With openings 3 back and
    // 2 ahead, the character goes ahead.
    if (back != kNone && (ahead == kNone || back <= ahead)) return alongColumn ? 2 : 1;
    if (ahead != kNone) return alongColumn ? 0 : 3;
    return kNone;
}

bool Char_MoveAside(int row, int d) {
    if (cannotMove(row) || d < 0 || d > 3) return false;
    CharRecord& c = rec(row);
    // Both sides are tried before the pusher's own direction: for d = 0 the order is 3, 1, 0. The
    // way back towards the pusher is not tried.
    for (int dir : kAsideOrder[d]) {
        if (!Char_MoveByDir(row, c.tileX, c.tileY, dir)) continue;
        c.direction = dir;
        Char_SetAction(row, c.actionSlots[ActSlot::kWalk], kNone);
        return true;
    }
    return false;
}

bool Char_MoveAsPath(int row) {
    if (cannotMove(row)) return false;
    CharRecord& c = rec(row);
    const int i = c.pathIndex;
    // Index 0 means no path, and kNone in pathX marks the end. A path that fills every step has no
    // mark and ends by the index check.
    if (i < 1 || i > kLastPathStep || c.pathX[i] == kNone) {
        c.pathIndex = 0;
        return false;
    }
    const int px = c.pathX[i], py = c.pathY[i];
    // Worked out before the move, which changes the tile it compares with.
    const int dir = px > c.tileX ? 3 : px < c.tileX ? 1 : py > c.tileY ? 0 : 2;
    // A blocked step leaves the index as it is, so the next call tries the same step again.
    if (!Char_MoveByLoc(row, px, py)) return false;
    c.direction = dir;
    ++c.pathIndex;
    return true;
}

void Char_SetLocation(int row, int x, int y) {
    CharRecord& c = rec(row);
    // The old cells are cleared before the new ones are set; the other way round, a large body
    // would wipe its own marks where the two overlap. A tileX of kNone skips the clearing.
    if (c.tileX != kNone) forBody(row, c.tileX, c.tileY, [](int cx, int cy) { Map_ResetObject(cx, cy); });
    c.tileX = x;
    c.tileY = y;
    forBody(row, x, y, [row](int cx, int cy) { Map_SetObject(MapObject::kCharacter, row, cx, cy); });
    c.height = Map_GetTileHeight(x, y);
    if (row == pSelectedCharacter && nGameState != kEventState && Map_GetItem(x, y))
        InfoMsg_Create(kInfoBalloon, InfoKind::kItems, MediaHandle{}, x, y, InfoAnchor::kTile);
}

// Walks greedily towards the target and backs out of dead ends, so the path found need not be the
// shortest. It ends within `stop` of the target, when there is no way on, or when the steps or the
// used list are full; the steps found up to then stay in the record.
void Char_SetPath(int row, int tx, int ty, int stop) {
    CharRecord& c = rec(row);
    const int homeX = c.tileX, homeY = c.tileY, homeHeight = c.height;
    c.destX = tx;
    c.destY = ty;
    c.pathStartDistance = Fast_Distance(homeX, homeY, tx, ty);
    int cx = homeX, cy = homeY;
    c.pathX[0] = cx;
    c.pathY[0] = cy;
    int i = 1;
    int back = kNone;
    Path_nCount = 0;
    while (i < kPathSteps) {
        if (Fast_Distance(cx, cy, tx, ty) <= stop) {
            c.pathX[i] = kNone;
            break;
        }
        // Char_CheckMove compares heights with the record, so the record has to stand on the
        // search cell before its neighbours are tested.
        standOnForSearch(row, cx, cy);
        bool taken = false;
        for (int dir : searchOrder(cx, cy, tx, ty)) {
            int nx = cx, ny = cy;
            Map_GetTileFromDirection(dir, nx, ny);
            if (!Char_CheckMove(row, nx, ny) || Path_CheckAlready(nx, ny)) continue;
            const int k = earlierStep(c, i, nx, ny);
            if (k != kNone) {
                // A neighbour already on the path is not entered again, but the first one met is
                // kept as the place to return to.
                if (back == kNone) back = k;
                continue;
            }
            c.pathX[i] = cx = nx;
            c.pathY[i] = cy = ny;
            back = kNone;
            ++i;
            taken = true;
            break;
        }
        if (taken) continue;
        // No new cell and no earlier step to return to, as at a walled-in start: the path ends
        // here.
        if (back == kNone) {
            c.pathX[i] = kNone;
            break;
        }
        // A dead end: give up the steps after the earlier one next to it and go on from there.
        bool full = false;
        // Listing the dropped steps keeps the search out of them, and as each retreat lists at
        // least one cell, the search must end. With back = 2 and i = 4, step 3 is listed and the
        // search goes on from step 2, writing step 3 anew.
        for (int s = back + 1; s < i && !full; ++s) full = !Path_AddUsed(c.pathX[s], c.pathY[s]);
        if (full) {
            c.pathX[i] = kNone;
            break;
        }
        i = back + 1;
        cx = c.pathX[back];
        cy = c.pathY[back];
        back = kNone;
    }
    // Step 0 held the start cell for the search only; walking begins at step 1.
    c.pathIndex = 1;
    c.pathX[0] = kNone;
    c.tileX = homeX;
    c.tileY = homeY;
    c.height = homeHeight;
}

bool Path_CheckAlready(int x, int y) {
    const int cell = packCell(x, y);
    for (int i = 0; i < Path_nCount; ++i)
        if (Path_nList[i] == cell) return true;
    return false;
}

bool Path_AddUsed(int x, int y) {
    // A full list makes Char_SetPath end the path, because a dead end that is not recorded could
    // be entered again and again.
    if (Path_nCount >= kPathListSize) return false;
    Path_nList[Path_nCount++] = packCell(x, y);
    return true;
}
