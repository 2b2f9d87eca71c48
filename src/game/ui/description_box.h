#pragma once

#include <cstdint>

#include "game/data/cell.h"
#include "runtime/media_handle.h"
#include "runtime/pool.h"

// The description box: the framed window beside the selected cell of a game list that tells what
// the cell holds (an item, a skill or a collection-scroll entry), with the item's action buttons
// and, for worn things, a second box with what the hero wears in the same place. Screens publish
// the cell (Desc_nDataID, Desc_nDataX, Desc_nDataY), ask Desc_IsShow each frame and draw it last.

/// What a description describes (the kind argument of Desc_Set and Desc_Draw).
namespace DescKind {
enum Id : int { Item = 0, Skill = 1, OverlaySkill = 2, CollectionScroll = 3, ItemWithActions = 5 };
}

/// The action buttons the box may offer for an item.
namespace DescButton {
enum Id : int {
    Drop = 0,
    Equip = 1,
    Unequip = 2,
    Use = 3,
    Open = 4,
    RegisterShortcut = 5,
    ClearShortcut = 6,
    Buy = 7,
    Sell = 8,
    PutIn = 9,
    Compare = 10,
};
}
inline constexpr int kDescButtons = 3;

/// One offered button; disabled ones are shown dimmed and cannot be pressed.
struct DescButtonOffer {
    int kind = -1;
    int disabled = 0;
};

/// The second box, showing the worn item that a described one would replace.
struct CompareItemView {
    /// 1 while the second box is open; the compare buttons write it.
    int shown = 0;
    int wornItem = 0;
    /// Pixel width of the worn item's name.
    int nameWidth = 0;
    int width = 0;
    int height = 0;
    /// Lines of the worn item's description at the box's text width.
    int lines = 0;
};

extern int Desc_bOn;
extern int Desc_bDisplay;
/// 1 asks the description box to lay itself out again.
extern int Desc_bRepaint;
/// Game-clock time after which the box may show; 0 when no delay is pending.
extern int Desc_nTime;
/// What is described: an item pool index, a skill entry word or a collection-scroll row; -1 none.
extern int Desc_nDataID;
extern int Desc_nX;
extern int Desc_nY;
extern int Desc_nWidth;
extern int Desc_nHeight;
extern int Desc_nLineCount;
/// The buttons the last build offered, in the order they were offered.
extern Pool<DescButtonOffer, kDescButtons> Desc_Buttons;
extern int Desc_nButtonCount;

extern CompareItemView g_CompareItemView;
extern MediaHandle g_strWearItemName;
extern MediaHandle g_strWearItemDesc;
/// Width of the first line of the last description built.
extern int g_ntextWidth;

/// The box's frame pieces on the in-game menu frame sheet.
extern const Pool<Cell, 8> MagBoxpos;
extern const Pool<Cell, 1> ClosBoxPos;

int Desc_IsShow();
void Desc_SetRepaint(int mark);
/// 1 when the key was used (scrolling the text or turning descriptions on and off).
int Desc_PressKey(int key);
void Desc_Set(int x, int y, int kind, int id);
void Desc_Draw(int x, int y, int kind, int id);
/// Appends the lines of one level of a skill to Text_strData.
void Desc_SetSkill(int hero, int act, int level, int next);
/// Builds the comparison texts of a worn item; answers the width of its name.
int SetWearItemDesc(int item);
int GetCompareWearSlotItem(int item, int* worn);
int GetCompareWearSlotItemReverse(int item, int* worn);
/// The first description row of an item kind, or -1.
int ItemDesc_Find(int dataId);
/// A press on a shown box's close mark (a 40-pixel square around it) turns descriptions off; 1 when
/// it did, for the game screen's touch handler, which offers the press to the buttons first.
int Desc_PressClose(int x, int y);
void Desc_drawBox(int x, int y, int w, int h, int closeMark);
void Desc_drawBoxEx(int x, int y, int w, int h, int closeMark, int alpha);

/// The box, its texts and its links back to their values at launch.
void DescriptionBox_Reset();
