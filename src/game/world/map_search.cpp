#include "game/world/map_search.h"

#include "game/character/movement.h"
#include "game/world/map_grid.h"
#include "runtime/random.h"

namespace {

/// The walk through occupied cells gives up at this many cells.
constexpr int kChainLimit = 20;

struct Cell {
    int x = 0;
    int y = 0;
    bool operator==(const Cell&) const = default;
};

Cell neighbour(Cell from, int dir) {
    Map_GetTileFromDirection(dir, from.x, from.y);
    return from;
}

// Ranks of a neighbour that is not free; the higher wins.
constexpr int kRankCharacter = 1;
constexpr int kRankItem = 2;

/// The order in which the free-cell search looks around, by the facing it starts from.
void searchOrder(int dir, int order[Direction::kCount]) {
    using namespace Direction;
    switch (dir) {
    case kLeft: Direction_SetOrder(order, kLeft, kUp, kDown, kRight); break;
    case kUp: Direction_SetOrder(order, kUp, kLeft, kRight, kDown); break;
    case kRight: Direction_SetOrder(order, kRight, kDown, kUp, kLeft); break;
    default: Direction_SetOrder(order, kDown, kRight, kLeft, kUp); break;
    }
}

/// Whether a walker standing at height h can step onto the cell.
bool passableFrom(int h, Cell to) {
    const int ground = Map_GetTileHeight(to.x, to.y);
    if ((ground == h || ground == kHeightAnyLevel || h == kHeightAnyLevel) && !Map_IsBlocking(to.x, to.y))
        return true;
    return Map_GetSpriteTile(to.x, to.y) != 0 && Map_GetSpriteTileHeight(to.x, to.y) == h &&
           !Map_IsSpriteBlocking(to.x, to.y);
}

/// The chain of occupied cells walked so far, from the starting cell.
struct Chain {
    Cell cells[kChainLimit];
    int count = 0;

    void push(Cell cell) { cells[count++] = cell; }
    /// The first position holding the cell, looking back from the second-to-last entry.
    int findBeforeLast(Cell cell) const {
        for (int i = count - 2; i >= 0; --i)
            if (cells[i] == cell) return i;
        return kNone;
    }
};

enum class Step { Found, Advanced, DeadEnd };

/// Looks around `current` once: a free passable neighbour is the answer; an occupied one not yet
/// walked extends the chain; one already on the chain is remembered as the junction.
Step lookAround(Cell current, const int order[], Chain& chain, int& junction, Cell& found, Cell& next) {
    const int h = Map_GetValidHeight(current.x, current.y);
    for (int i = 0; i < Direction::kCount; ++i) {
        const Cell n = neighbour(current, order[i]);
        if (!Map_CheckCoord(n.x, n.y)) continue;
        const int object = Map_GetObject(n.x, n.y);
        if (object != kNone && Map_GetObjectType(object) == MapObject::kNpc) continue;
        if (!passableFrom(h, n)) continue;
        if (object == kNone) {
            found = n;
            return Step::Found;
        }
        if (Path_CheckAlready(n.x, n.y)) continue;
        const int at = chain.findBeforeLast(n);
        if (at != kNone) {
            if (junction == kNone) junction = at;
            continue;
        }
        next = n;
        return Step::Advanced;
    }
    return Step::DeadEnd;
}
}  // namespace

void Map_GetSafeLocation(int x, int y, int& outX, int& outY) {
    int dir = Rand(0, Direction::kCount);
    int rank = 0;
    Cell kept{x, y};
    for (int i = 0; i < Direction::kCount; ++i, dir = (dir + 1) % Direction::kCount) {
        const Cell n = neighbour({x, y}, dir);
        if (Map_IsBlocking(n.x, n.y)) continue;  // outside the map counts as blocking
        const int object = Map_GetObject(n.x, n.y);
        if (object == kNone && !Map_GetItem(n.x, n.y)) {
            outX = n.x;
            outY = n.y;
            return;
        }
        if (object == kNone && rank < kRankItem) {
            rank = kRankItem;
            kept = n;
        } else if (object != kNone && Map_GetObjectType(object) == MapObject::kCharacter &&
                   rank < kRankCharacter) {
            rank = kRankCharacter;
            kept = n;
        }
    }
    outX = kept.x;
    outY = kept.y;
}

bool Map_FindBestLoc(int x, int y, int dir, int& outX, int& outY) {
    if (Map_IsValid(x, y)) {
        outX = x;
        outY = y;
        return true;
    }
    int order[Direction::kCount];
    searchOrder(dir, order);
    Path_nCount = 0;
    Chain chain;
    chain.push({x, y});
    Cell current{x, y};
    while (chain.count < kChainLimit) {
        int junction = kNone;
        Cell found, next;
        switch (lookAround(current, order, chain, junction, found, next)) {
        case Step::Found:
            outX = found.x;
            outY = found.y;
            return true;
        case Step::Advanced:
            chain.push(next);
            current = next;
            continue;
        case Step::DeadEnd: break;
        }
        if (junction == kNone) return false;
        // Give up the cells past the junction; looking around again from here steps back onto it.
        for (int i = junction + 1; i < chain.count; ++i)
            if (!Path_AddUsed(chain.cells[i].x, chain.cells[i].y)) return false;
        chain.count = junction + 1;
    }
    return false;
}
