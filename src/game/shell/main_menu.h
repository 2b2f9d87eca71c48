#pragma once

#include "game/data/cell.h"
#include "runtime/pool.h"

// The main menu (its first page, the start page and the slot list) and the score screen with its
// local page, the world-ranking list and a ranked player's equipment. Both are drawn whole every
// frame from the shell's state; the score screen's touches are handled here too.

/// The captions of the first page in "022.png": five resting, then the same five highlighted.
extern const Pool<Cell, 10> MMTextLoc;
/// The start page's captions in "011.png": load, new game, back, in three looks.
extern const Pool<Cell, 9> MMTextLoc2;

/// Ids of the score screen's touch buttons; each runs the score button of the same number.
namespace ScoreButton {
enum Id : int {
    LocalBack = 0,
    LocalPrevious = 1,
    LocalNext = 2,
    WorldRanking = 3,
    RankingBack = 4,
    RankingPrevious = 5,
    RankingNext = 6,
    RankingEntry = 7,
    DetailBack = 8,
    DetailKey = 9,
};
}

/// The main menu; each frame in the menu, options and help states, and at once after a cursor key.
void DrawMainMenuPart();
/// The score screen; each frame in the score state.
void DrawScorePart();
/// A press on the score screen that nothing above it took.
void TouchPress_Score(int x, int y);
/// Shows the pressed look of score button `id` for two frames, then runs that button.
void SetTouchWorldRanking(int id);

/// The screens' images, effect and links back to their values at launch.
void MainMenu_Reset();
