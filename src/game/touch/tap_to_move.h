#pragma once

#include "runtime/pool.h"

// Tap-to-move: the tapped cell and what stands on it, the nudge that moves a tap on an empty cell
// onto a neighbouring target, a best-first search over the map's cells with fixed node tables, the
// rule of which cells a walk may cross, the walk itself and the marker drawn on the target cell.

inline constexpr int kFinderNodes = 2048;
/// Above this many nodes the search gives up; a step adds at most four, so the tables never overflow.
inline constexpr int kFinderNodeLimit = 2032;

/// Answers of FinderIteratePath.
namespace FinderStep {
enum Id : int { Continue = 0, GoalReached = 1, NotRunning = 2, NoPath = 3, TooManyNodes = 4 };
}

/// What CheckMove and CheckTarget say about a cell.
namespace CellClass {
enum Id : int { Blocked = 0, Free = 1, Monster = 2, Npc = 3, WaitingHero = 4, MapObject = 5 };
}

// The tapped target.
/// 1 while a found path is walked, 0 once the walk ended, -1 after a map load.
extern int g_fTarget;
extern int g_targetX;
extern int g_targetY;
/// Where in the cell the tap landed, relative to its centre: -16 to 15 each.
extern int g_targetPX;
extern int g_targetPY;
/// 1 when the goal cell holds that kind of target, else -1.
extern int g_targetMon;
extern int g_targetNPC;
extern int g_targetPlayer;
extern int g_targetNotice;
// The marker's frame (g_targetAniFrame) and the double-tap flag (g_DoubleTouch) belong to the field
// tick, which clears them between games.

// The search.
extern Pool<int, kFinderNodes> nodeX;
extern Pool<int, kFinderNodes> nodeY;
/// Parent node, -1 for none.
extern Pool<int, kFinderNodes> nodeP;
extern Pool<int, kFinderNodes> nodeG;
extern Pool<int, kFinderNodes> nodeH;
extern Pool<int, kFinderNodes> nodeF;
extern int nodeCount;
/// Open nodes in the order they were added; unused entries -1.
extern Pool<int, kFinderNodes> finderOpenSet;
extern int finderOpenSetCount;
/// Closed nodes in the order they were expanded.
extern Pool<int, kFinderNodes> finderCloseSet;
extern int finderCloseSetCount;
extern int finderBestId;
extern int finderStartNodeId;
extern int finderStartX;
extern int finderStartY;
extern int finderGoalX;
extern int finderGoalY;
/// Row of finderDir: the neighbour order picked from where the goal lies.
extern int finderDirection;
extern int finderRunning;
/// Node numbers from the goal (entry 0) back to the start (the last entry, node 0).
extern Pool<int, kFinderNodes> finderPath;
extern int finderPathCount;
/// The next entry of finderPath to walk to; counts down.
extern int finderPathPos;

/// One step on the grid.
struct FinderStepXY {
    int dx = 0, dy = 0;
};
/// Eight neighbour orders of four steps each: the goal's main direction, its second, then the rest.
extern const Pool<Pool<FinderStepXY, 4>, 8> finderDir;

void FinderInit(int unused = 0);
void FinderClearNodes();
/// 1 when a search was started, 0 when the goal cell cannot be entered.
int FinderSetupPath(int startX, int startY, int goalX, int goalY);
/// One expansion; a FinderStep answer.
int FinderIteratePath();
/// Writes finderPath from the last expanded node back to the start, and stops the search.
void FinderFinishPath(int unused = 0);
/// The node of the cell on the open or the closed list, first in list order; -1 none.
int FinderFindNodeOpenSet(int x, int y);
int FinderFindNodeCloseSet(int x, int y);
/// Adds the neighbour (x, y) of `parent`, or gives a known one a cheaper way in.
void FinderProcessAdjacent(int parent, int x, int y, int cost);
int NodeInit(int node, int x, int y);
void NodeInitialize(int node, int estimate, int cost);

/// Moves a tap on an empty cell down, left or right onto a neighbouring target.
void FinderCheckTarget();
/// CellClass Monster, Npc or WaitingHero, else Free.
int CheckTarget(int x, int y);
/// The cell's CellClass for a walk.
int CheckMove(int x, int y);
/// Non-zero when an attackable character stands on the cell.
int CheckMonster(int x, int y);
/// The row of that character, -1 none.
int CheckMonster2(int x, int y);
int CheckNpc(int x, int y);
int CheckNotice(int x, int y);
int CheckPlayers(int x, int y);

/// Draws the marker and moves it on a frame.
void DrawTouchTarget();
/// Forgets the target: g_fTarget and the four kind flags become -1.
void InitDirectTarget();

/// Plans a walk to the screen point (x, y) from the selected hero. A press may re-aim a second tap at
/// the nearest monster around the old goal; a drag never does.
void TapToMove_Search(int x, int y, bool press);
/// One step of a tapped walk, once a frame in touch mode.
void ChatacterPathManager();

/// Every global of this file back to its value at launch.
void TapToMove_Reset();
