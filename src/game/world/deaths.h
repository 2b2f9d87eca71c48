#pragma once

#include <cstdint>

#include "runtime/media_handle.h"
#include "runtime/pool.h"

// What follows a monster's death (collection scrolls, drop events or drops and experience, the
// spawn point, quest and event triggers, removal), the removal of a character from the map, a
// hero's skill reset, the two monster-collection scrolls, the target frame at the top of the game
// screen, and the destinations of a portal NPC.

/// Rows of the collection table and the two scrolls that list them.
inline constexpr int kScrollRows = 50;
inline constexpr int kScroll1Rows = 25;  // rows 0-24
inline constexpr int kScroll2Rows = 23;  // rows 25-47

/// After a monster's death frames have run.
void ProcessDeadMonster(int row);
/// Takes the character off the object grid over its whole body and frees its record.
void Char_Remove(int row);
/// Refunds a hero's learned skills into skill points (hidden skills stay at level 1).
void Char_InitSkill(int row);

/// Entries of a collection scroll item: 25, 23, or 0 for any other item.
int Scroll_GetCount(int item);
/// Fills the list widget with the entries of the scroll item under the cursor.
void Scroll_MakeArray(int listType);
int NScroll_GetComplete(int row);
void NScroll_SetComplete(int row);
/// Collected entries of a scroll item.
int NScroll_GetCCount(int item);
/// Records the dead monster of that row in its collection scroll.
void NScroll_Check(int row);

/// The character shown in the target frame, -1 none.
extern int Target_nIndex;
extern MediaHandle Target_strName;
extern int Target_nColor;
/// Name width for the layout, 60-85.
extern int Target_nWidth;
/// 1 when the name is wider than the frame and scrolls.
extern int Target_bScroll;
/// The target name's own marquee state.
extern uint32_t Target_nScrollInfo;
/// The name colour for a target `levelGap` levels above the selected hero.
int Target_ColourOfGap(int levelGap);

struct FaceOffset {
    int dx, dy;
};
/// How a monster image's standing figure is shifted inside the portrait, by image.
extern const Pool<FaceOffset, 52> monsterFace_pos;

void Target_CheckChanged(int row);
void Target_Draw();
/// A bar of `full` pixels showing value of maximum: 0 for a maximum below 1, never past full.
int Bar_Width(int64_t value, int64_t maximum, int full);

/// Builds the destinations of the selected portal NPC as a choice in the text box.
void Portal_MakeText();

/// No target, for a new game.
void Deaths_Reset();
