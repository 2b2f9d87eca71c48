#include "game/touch/tap_to_move.h"
#include "game/data/ids/npcs.h"

#include <cstdlib>

#include "game/character/actions.h"
#include "game/character/character_pool.h"
#include "game/character/party_state.h"
#include "game/character/shortcuts.h"
#include "game/character/targeting.h"
#include "game/data/ids/maps.h"
#include "game/data/image_packs.h"
#include "game/shell/frame.h"
#include "game/shell/game_keys.h"
#include "game/story/npc_pool.h"
#include "game/touch/touch_router.h"
#include "game/ui/list_widget.h"
#include "game/world/camera.h"
#include "game/world/field_tick.h"
#include "game/world/game_state.h"
#include "game/world/map_grid.h"
#include "game/world/mini_map.h"
#include "platform/graphics.h"
#include "runtime/arena_image.h"

int g_fTarget = kNone;
int g_targetX = 0;
int g_targetY = 0;
int g_targetPX = 0;
int g_targetPY = 0;
int g_targetMon = kNone;
int g_targetNPC = kNone;
int g_targetPlayer = kNone;
int g_targetNotice = kNone;

Pool<int, kFinderNodes> nodeX;
Pool<int, kFinderNodes> nodeY;
Pool<int, kFinderNodes> nodeP;
Pool<int, kFinderNodes> nodeG;
Pool<int, kFinderNodes> nodeH;
Pool<int, kFinderNodes> nodeF;
int nodeCount = 0;
Pool<int, kFinderNodes> finderOpenSet = Pool<int, kFinderNodes>::filled(kNone);
int finderOpenSetCount = 0;
Pool<int, kFinderNodes> finderCloseSet = Pool<int, kFinderNodes>::filled(kNone);
int finderCloseSetCount = 0;
int finderBestId = kNone;
int finderStartNodeId = 0;
int finderStartX = 0;
int finderStartY = 0;
int finderGoalX = 0;
int finderGoalY = 0;
int finderDirection = 0;
int finderRunning = 0;
Pool<int, kFinderNodes> finderPath = Pool<int, kFinderNodes>::filled(kNone);
int finderPathCount = 0;
int finderPathPos = 0;

namespace {

constexpr FinderStepXY kLeft{-1, 0}, kRight{1, 0}, kUp{0, -1}, kDown{0, 1};

constexpr int kTilePixels = 32;
constexpr int kTileShift = 5;
constexpr int kHalfTile = kTilePixels / 2;
constexpr int kMarkerFrames = 5;
/// Marker pictures: five for ground, NPCs and objects, then five for an enemy.
constexpr int kMarkerEnemyBase = 5;
/// The lowest F of an open node is searched from this bound.
constexpr int kNoCost = 999;
/// NPC data ids of the scenery figures, which are neither talked to nor walked round.
/// How far around the old goal a double tap looks for a monster, and the distance to beat.
constexpr int kDoubleTapRadius = 5;
constexpr int kNoDistance = 100;
/// swData and the walk's choice when no key is pressed.
constexpr int kNoKey = -1;
constexpr int kNoMirror = 0;

int manhattan(int x1, int y1, int x2, int y2) {
    return std::abs(x2 - x1) + std::abs(y2 - y1);
}

bool onMap(int x, int y) {
    return x >= 0 && x < Map_nRowTileCnt && y >= 0 && y < Map_nColTileCnt;
}

int flagOf(bool on) {
    return on ? 1 : kNone;
}

bool anyTargetKind() {
    return g_targetMon == 1 || g_targetNPC == 1 || g_targetPlayer == 1 || g_targetNotice == 1;
}

/// The controlled hero's record, or null when there is none on the map.
CharRecord* hero() {
    if (!charPool.contains(nSelectedCharacter)) return nullptr;
    CharRecord& record = charPool[nSelectedCharacter];
    return record.isFree() ? nullptr : &record;
}

bool isPlayerRow(int row) {
    return charPool.contains(row) && charPool[row].kind == CharKind::Player;
}

/// A monster that a hero summoned or controls fights for the party.
bool servesAHero(const CharRecord& monster) {
    return (monster.summonRole() == LinkRole::Linked && isPlayerRow(monster.summonPartner())) ||
           (monster.controlRole() == LinkRole::Linked && isPlayerRow(monster.controlPartner()));
}

/// The row of the attackable character on the cell, -1 for none. In the arena that is a player of
/// the other side; elsewhere a monster, unless the first monster found there serves a hero.
int attackableAt(int x, int y) {
    const bool arena = Map_nID == MapId::Arena;
    const CharRecord* self = hero();
    for (int row = 0; row < kCharPoolSize; ++row) {
        const CharRecord& c = charPool[row];
        if (c.isFree() || c.tileX != x || c.tileY != y) continue;
        if (arena) {
            if (c.kind == CharKind::Player && self && c.side != self->side) return row;
            continue;
        }
        if (c.kind != CharKind::Monster) continue;
        return servesAHero(c) ? kNone : row;
    }
    return kNone;
}

int objectTypeAt(int x, int y) {
    const int word = Map_GetObject(x, y);
    return word == kNone ? kNone : Map_GetObjectType(word);
}

bool isDecoration(int npcData) {
    return npcData >= NpcRange::kFirstDecoration && npcData <= NpcRange::kLastDecoration;
}

/// The neighbour order whose first two steps head toward the goal.
int directionRow(int sx, int sy, int gx, int gy) {
    const int dx = gx - sx, dy = gy - sy;
    const bool horizontal = std::abs(dx) > std::abs(dy);
    const bool left = dx < 0;
    const bool above = dy < 0;
    const int base = horizontal ? 0 : 4;
    return base + (left ? 0 : 2) + (above ? 0 : 1);
}

void openNode(int node) {
    finderOpenSet[finderOpenSetCount++] = node;
}

/// The open entry with the lowest F; the earliest wins a tie and the first is taken when none beats
/// the bound.
int cheapestOpenEntry() {
    int best = 0;
    int lowest = kNoCost;
    for (int i = 0; i < finderOpenSetCount; ++i) {
        const int f = nodeF[finderOpenSet[i]];
        if (f < lowest) {
            lowest = f;
            best = i;
        }
    }
    return best;
}

int takeOpenEntry(int entry) {
    const int node = finderOpenSet[entry];
    for (int i = entry; i + 1 < finderOpenSetCount; ++i) finderOpenSet[i] = finderOpenSet[i + 1];
    finderOpenSet[--finderOpenSetCount] = kNone;
    return node;
}

bool mayEnter(int x, int y) {
    if (!onMap(x, y)) return false;
    if (CheckMove(x, y) == CellClass::Free) return true;
    // The occupied goal itself is entered, so that the walk ends on the target.
    return x == g_targetX && y == g_targetY && anyTargetKind();
}

/// The key of a step from the hero's cell to a neighbouring one, None when it is no neighbour.
int stepKey(int fromX, int fromY, int toX, int toY) {
    if (toX == fromX - 1 && toY == fromY) return GameKey::Left;
    if (toX == fromX + 1 && toY == fromY) return GameKey::Right;
    if (toY == fromY - 1 && toX == fromX) return GameKey::Up;
    if (toY == fromY + 1 && toX == fromX) return GameKey::Down;
    return kNoKey;
}

int facingKey(const CharRecord& h) {
    return gDirectKeyData.contains(h.direction) ? gDirectKeyData[h.direction] : kNoKey;
}

void releaseHeldKey() {
    swData = GameKey::Released;
    EVENT_KEYRELEASE();
}

/// Ends a walk whose path was thrown away by a search that found none.
void endWalk() {
    if (g_fTarget != 1) return;
    g_fTarget = 0;
    releaseHeldKey();
}

/// A monster near the old goal for a double tap; false when there is none.
bool nearestMonsterToOldGoal(int& x, int& y) {
    if (finderPathCount <= 0 || finderPath[0] == kNone) return false;
    const int goal = finderPath[0];
    Char_SearchTarget(nSelectedCharacter, nodeX[goal], nodeY[goal], kDoubleTapRadius);
    if (ArrTemp_nCount <= 0) return false;
    int best = kNone, bound = kNoDistance;
    for (int i = 0; i < ArrTemp_nCount; ++i) {
        const int candidate = ArrTemp_nList[i];
        const int distance = Char_GetDistance(nSelectedCharacter, candidate);
        if (distance < bound) {
            bound = distance;
            best = candidate;
        }
    }
    if (best != kNone) {
        x = charPool[best].tileX;
        y = charPool[best].tileY;
    }
    return true;
}

// Steps of the walk. Each answers the key to press, None for none.

int arrive(const CharRecord& h) {
    g_fTarget = 0;
    releaseHeldKey();
    if (Map_GetItem(h.tileX, h.tileY)) return GameKey::Ok;
    if (g_targetMon >= 0 || g_targetNPC >= 0) return GameKey::Ok;
    if (const int edge = CheckMovetoMap(); edge >= 0) return edge;
    if (CheckMovetoDoor() == 1 || g_DoubleTouch == 1) return facingKey(h);
    return kNoKey;
}

bool facesOutOfProcessWindow(const CharRecord& h, int nx, int ny) {
    return (nx == Process_nBeginTileX && h.direction == Direction::kLeft) ||
           (ny == Process_nBeginTileY && h.direction == Direction::kUp) ||
           (nx == Process_nEndTileX && h.direction == Direction::kRight) ||
           (ny == Process_nEndTileY && h.direction == Direction::kDown);
}

int stepOn(const CharRecord& h, int nx, int ny) {
    if (facesOutOfProcessWindow(h, nx, ny) && finderPathPos != finderPathCount - 1) {
        // Beyond the window the held key carries the hero on in a straight line.
        finderPathPos = 0;
        return facingKey(h);
    }
    --finderPathPos;
    const int next = finderPath[finderPathPos];
    if (next == kNone) return kNoKey;
    return stepKey(h.tileX, h.tileY, nodeX[next], nodeY[next]);
}

/// The goal is taken by the target: once standing, face it and act.
int besideGoal(CharRecord& h, int nx, int ny) {
    if (!anyTargetKind() || h.currentAction != h.actionSlots[ActSlot::kStand]) return kNoKey;
    if (nx == h.tileX - 1)
        h.direction = Direction::kLeft;
    else if (nx == h.tileX + 1)
        h.direction = Direction::kRight;
    else if (ny == h.tileY - 1)
        h.direction = Direction::kUp;
    else if (ny == h.tileY + 1)
        h.direction = Direction::kDown;
    g_fTarget = 0;
    return GameKey::Ok;
}

/// On the way to a tapped monster: stop at its cell or as soon as the default attack reaches it.
int towardMonster(CharRecord& h, int nx, int ny) {
    const int target = g_TouchedTarget;
    if (!charPool.contains(target) || charPool[target].isFree()) return kNoKey;
    if (nx == charPool[target].tileX && ny == charPool[target].tileY) {
        g_fTarget = 0;
        return GameKey::Ok;
    }
    if (g_PointAttackflag != 1) return kNoKey;
    const int attack = h.actionSlots[ActSlot::kDefaultAttack];
    if (Char_GetDistance(nSelectedCharacter, target) > Char_GetActDistance(nSelectedCharacter, attack))
        return kNoKey;
    if (h.currentAction != attack) {
        Char_SetAction(nSelectedCharacter, attack, target);
        h.inCombat = 1;
    }
    g_fTarget = 0;
    return GameKey::Ok;
}

}  // namespace

const Pool<Pool<FinderStepXY, 4>, 8> finderDir{{
    Pool<FinderStepXY, 4>{{kLeft, kUp, kRight, kDown}},
    Pool<FinderStepXY, 4>{{kLeft, kDown, kRight, kUp}},
    Pool<FinderStepXY, 4>{{kRight, kUp, kLeft, kDown}},
    Pool<FinderStepXY, 4>{{kRight, kDown, kLeft, kUp}},
    Pool<FinderStepXY, 4>{{kUp, kLeft, kDown, kRight}},
    Pool<FinderStepXY, 4>{{kDown, kLeft, kUp, kRight}},
    Pool<FinderStepXY, 4>{{kUp, kRight, kDown, kLeft}},
    Pool<FinderStepXY, 4>{{kDown, kRight, kUp, kLeft}},
}};

// The search

void FinderInit(int) {
    finderStartX = finderStartY = finderGoalX = finderGoalY = 0;
    finderRunning = 0;
    finderPathCount = 0;
    finderPathPos = 0;
    finderDirection = 0;
    FinderClearNodes();
}

void FinderClearNodes() {
    nodeCount = 0;
    finderOpenSetCount = 0;
    finderCloseSetCount = 0;
    finderBestId = kNone;
    finderPath = Pool<int, kFinderNodes>::filled(kNone);
    finderOpenSet = Pool<int, kFinderNodes>::filled(kNone);
    finderCloseSet = Pool<int, kFinderNodes>::filled(kNone);
}

int NodeInit(int node, int x, int y) {
    nodeX[node] = x;
    nodeY[node] = y;
    nodeP[node] = kNone;
    nodeG[node] = nodeH[node] = nodeF[node] = 0;
    return node;
}

void NodeInitialize(int node, int estimate, int cost) {
    nodeH[node] = estimate;
    nodeG[node] = cost;
    nodeF[node] = cost + estimate;
}

int FinderSetupPath(int sx, int sy, int gx, int gy) {
    g_targetNPC = flagOf(CheckNpc(gx, gy) != 0);
    g_targetPlayer = flagOf(CheckPlayers(gx, gy) != 0);
    g_targetMon = flagOf(CheckMonster(gx, gy) != 0);
    g_targetNotice = flagOf(CheckNotice(gx, gy) != 0);
    if (CheckMove(gx, gy) == CellClass::Blocked) return 0;
    finderStartX = sx;
    finderStartY = sy;
    finderGoalX = gx;
    finderGoalY = gy;
    FinderClearNodes();
    finderStartNodeId = NodeInit(nodeCount++, sx, sy);
    NodeInitialize(finderStartNodeId, manhattan(sx, sy, gx, gy), 0);
    finderDirection = directionRow(sx, sy, gx, gy);
    openNode(finderStartNodeId);
    finderRunning = 1;
    return 1;
}

int FinderIteratePath() {
    if (!finderRunning) return FinderStep::NotRunning;
    if (finderOpenSetCount == 0) return FinderStep::NoPath;
    if (nodeCount > kFinderNodeLimit) return FinderStep::TooManyNodes;
    const int node = takeOpenEntry(cheapestOpenEntry());
    finderCloseSet[finderCloseSetCount++] = node;
    finderBestId = node;
    if (nodeX[node] == finderGoalX && nodeY[node] == finderGoalY) return FinderStep::GoalReached;
    for (const FinderStepXY& step : finderDir[finderDirection]) {
        const int x = nodeX[node] + step.dx, y = nodeY[node] + step.dy;
        if (mayEnter(x, y)) FinderProcessAdjacent(node, x, y, 1);
    }
    return FinderStep::Continue;
}

void FinderFinishPath(int) {
    finderPathCount = 0;
    for (int node = finderBestId; node != kNone && finderPathCount < kFinderNodes; node = nodeP[node])
        finderPath[finderPathCount++] = node;
    finderRunning = 0;
}

int FinderFindNodeOpenSet(int x, int y) {
    for (int i = 0; i < finderOpenSetCount; ++i)
        if (nodeX[finderOpenSet[i]] == x && nodeY[finderOpenSet[i]] == y) return finderOpenSet[i];
    return kNone;
}

int FinderFindNodeCloseSet(int x, int y) {
    for (int i = 0; i < finderCloseSetCount; ++i)
        if (nodeX[finderCloseSet[i]] == x && nodeY[finderCloseSet[i]] == y) return finderCloseSet[i];
    return kNone;
}

void FinderProcessAdjacent(int parent, int x, int y, int cost) {
    const int g = nodeG[parent] + cost;
    int node = FinderFindNodeOpenSet(x, y);
    if (node == kNone) node = FinderFindNodeCloseSet(x, y);
    if (node != kNone) {
        // A closed node takes the cheaper way in but is not expanded again.
        if (g < nodeG[node]) {
            nodeP[node] = parent;
            nodeG[node] = g;
            nodeF[node] = nodeH[node] + g;
        }
        return;
    }
    node = NodeInit(nodeCount++, x, y);
    nodeP[node] = parent;
    NodeInitialize(node, manhattan(x, y, finderGoalX, finderGoalY), g);
    openNode(node);
}

// What stands on a cell

void FinderCheckTarget() {
    if (CheckTarget(g_targetX, g_targetY) != CellClass::Free) return;
    const int row = g_targetPY + kHalfTile;
    const int side = g_targetPX < 0 ? -g_targetPX : g_targetPX;
    // Bodies reach into the cell above their own, so a tap is never moved up.
    int x = g_targetX, y = g_targetY, shiftX = 0, shiftY = 0;
    if (row > side) {
        y += 1;
        shiftY = -kTilePixels;
    } else if (g_targetPX < 0) {
        x -= 1;
        shiftX = kTilePixels;
    } else {
        x += 1;
        shiftX = -kTilePixels;
    }
    if (!onMap(x, y) || CheckTarget(x, y) <= CellClass::Free) return;
    g_targetX = x;
    g_targetY = y;
    g_targetPX += shiftX;
    g_targetPY += shiftY;
}

int CheckTarget(int x, int y) {
    if (CheckMonster(x, y)) return CellClass::Monster;
    if (CheckNpc(x, y)) return CellClass::Npc;
    if (CheckPlayers(x, y)) return CellClass::WaitingHero;
    return CellClass::Free;
}

int CheckMove(int x, int y) {
    if (CheckMonster(x, y)) return CellClass::Monster;
    if (CheckNpc(x, y)) return CellClass::Npc;
    if (CheckPlayers(x, y)) return CellClass::WaitingHero;
    if (CheckNotice(x, y)) return CellClass::MapObject;
    if (Map_IsBlocking(x, y)) return CellClass::Blocked;
    if (!Map_IsSpriteBlocking(x, y)) return CellClass::Free;
    // An upper-layer block stops only a hero at its own height; others pass over or under it.
    const CharRecord* h = hero();
    const int height = h ? h->height : 0;
    return Map_GetSpriteTileHeight(x, y) == height ? CellClass::Blocked : CellClass::Free;
}

int CheckMonster(int x, int y) {
    const int row = attackableAt(x, y);
    if (row == kNone) return 0;
    return Map_nID == MapId::Arena ? 1 : row;
}

int CheckMonster2(int x, int y) {
    return attackableAt(x, y);
}

int CheckNpc(int x, int y) {
    const int word = Map_GetObject(x, y);
    if (word == kNone || Map_GetObjectType(word) != MapObject::kNpc) return 0;
    return isDecoration(NPC_GetNPCData(Map_GetObjectID(word))) ? 0 : 1;
}

int CheckNotice(int x, int y) {
    return objectTypeAt(x, y) == MapObject::kMapObject ? 1 : 0;
}

int CheckPlayers(int x, int y) {
    return objectTypeAt(x, y) == MapObject::kWaitingHero ? 1 : 0;
}

// The marker

void DrawTouchTarget() {
    if (g_fTarget != 1 || g_targetAniFrame < 0 || g_targetAniFrame >= kMarkerFrames) {
        g_targetAniFrame = kNone;
        return;
    }
    const int frame = g_targetAniFrame;
    // From the tapped pixel to the cell's centre: the whole offset, four, three and two fifths, none.
    auto slide = [frame](int offset) {
        if (frame == 0) return offset;
        if (frame == kMarkerFrames - 1) return 0;
        return offset / kMarkerFrames * (kMarkerFrames - frame);
    };
    const int x =
        Screen_nBeginX + (g_targetX - Screen_nBeginTileX) * kTilePixels + kHalfTile + slide(g_targetPX);
    const int y =
        Screen_nBeginY + (g_targetY - Screen_nBeginTileY) * kTilePixels + kHalfTile + slide(g_targetPY);
    const int base = g_targetMon == 1 ? kMarkerEnemyBase : 0;
    CopyImageEffect(x, y, imgTarget[base + frame], kNoMirror, kRotateNone, kGrpBlendScreen);
    ++g_targetAniFrame;
}

void InitDirectTarget() {
    g_fTarget = kNone;
    g_targetMon = g_targetNPC = g_targetPlayer = g_targetNotice = kNone;
}

// The tap and the walk

void TapToMove_Search(int x, int y, bool press) {
    g_DoubleTouch = press && g_targetAniFrame >= 0 && g_targetAniFrame < kMarkerFrames ? 1 : 0;
    const int px = x - Screen_nBeginX, py = y - Screen_nBeginY;
    g_targetX = Screen_nBeginTileX + (px >> kTileShift);
    g_targetY = Screen_nBeginTileY + (py >> kTileShift);
    g_targetPX = px % kTilePixels - kHalfTile;
    g_targetPY = py % kTilePixels - kHalfTile;
    if (!Map_CheckCoord(g_targetX, g_targetY)) return;
    const CharRecord* h = hero();
    if (!h || !Map_CheckCoord(h->tileX, h->tileY)) return;
    if (press && g_fTarget == 1 && g_DoubleTouch == 1) {
        if (!nearestMonsterToOldGoal(g_targetX, g_targetY)) return;
    }

    bool found = false;
    FinderInit(0);
    FinderCheckTarget();
    if (FinderSetupPath(h->tileX, h->tileY, g_targetX, g_targetY)) {
        int step = FinderStep::Continue;
        while ((step = FinderIteratePath()) == FinderStep::Continue) {
        }
        if (step == FinderStep::GoalReached) {
            FinderFinishPath(0);
            finderPathPos = finderPathCount - 1;
            g_fTarget = 1;
            g_targetAniFrame = 0;
            found = true;
        }
    }
    if (!found) endWalk();

    if (g_targetMon == kNone) {
        g_TouchedTarget = kNone;
        g_PointAttackflag = 0;
    } else {
        g_TouchedTarget = CheckMonster2(g_targetX, g_targetY);
        g_PointAttackflag = 1;
    }
}

void ChatacterPathManager() {
    swData = kNoKey;
    if (g_fTarget != 1 || finderPathPos < 0) return;
    CharRecord* h = hero();
    if (!h || finderPathPos >= finderPathCount || finderPath[finderPathPos] == kNone) {
        endWalk();
        return;
    }
    const int node = finderPath[finderPathPos];
    const int nx = nodeX[node], ny = nodeY[node];
    const bool onNode = h->tileX == nx && h->tileY == ny;
    int key = kNoKey;
    if (onNode)
        key = finderPathPos == 0 ? arrive(*h) : stepOn(*h, nx, ny);
    else if (finderPathPos == 0)
        key = besideGoal(*h, nx, ny);
    else if (g_targetMon == 1)
        key = towardMonster(*h, nx, ny);
    if (key == kNoKey) return;
    // The key stays held until the walk lets it go, so the hero keeps walking that way.
    S_bKeyPressed = 1;
    S_nKeyCode = key;
    swData = key;
    EVENT_KEYPRESS();
}

void TapToMove_Reset() {
    InitDirectTarget();
    g_targetX = g_targetY = g_targetPX = g_targetPY = 0;
    finderStartNodeId = 0;
    nodeX = nodeY = nodeP = nodeG = nodeH = nodeF = Pool<int, kFinderNodes>{};
    FinderInit(0);
}
