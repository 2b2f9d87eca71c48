#pragma once

#include "runtime/media_handle.h"
#include "runtime/pool.h"

// The one scrolling grid of the game. It holds one list at a time: entry words laid out row by row,
// a cursor, a scroll window and a list type that decides how a cell is drawn. A screen fills
// Array_nList (and the labels or the parallel words its type reads), calls Array_SetInfo and draws
// it each frame with Array_Draw.

/// How a cell is drawn (`Array_nType`).
namespace ListType {
enum Id : int {
    Items = 0,
    Quests = 1,
    Skills = 2,
    Recipes = 4,
    Scrolls = 5,
    EquipSlots = 6,
    Bags = 7,
    Market = 11,
    Ranking = 15,
    ItemRanking = 16,
    SaveSlots = 17,
    WideSkills = 21,
};
}

/// The entries a builder lists at most.
inline constexpr int kListEntries = 100;
/// Room for a full list's grid: a layout fills up its last row and the view with empty cells.
inline constexpr int kListCells = 128;
inline constexpr int kListLabels = 10;

/// Entry words, row-major: entry (column, row) is at column + row x Array_nWidth; -1 is empty.
extern Pool<int, kListCells> Array_nList;
/// The builders' count of real entries; some types read it while drawing.
extern int Array_nCount;
/// The cursor's entry, -1 none.
extern int Array_nIndex;

extern int Array_nType;
extern int Array_nWidth;
extern int Array_nHeight;
extern int Array_nViewWidth;
extern int Array_nViewHeight;
extern int Array_nBeginX;
extern int Array_nBeginY;
/// 1: the grid grows downwards with a fixed width; 0: it grows sideways with a fixed height.
extern int Array_nExpand;
/// The label of entry 0-9, for the types that show one.
extern Pool<MediaHandle, kListLabels> Array_strList;
/// Scratch words; for the ranking types word i belongs to entry i.
extern Pool<int, kListEntries> ArrTemp_nList;
extern int ArrTemp_nCount;
/// The numbers beside the rows: four words a save slot (class, score, best enchant, item), or one
/// value a ranking row.
extern Pool<int, kListEntries> Net_nDataInfo;
/// Where the selected cell was last drawn, for the description box.
extern int Desc_nDataX;
extern int Desc_nDataY;

/// Empties the list: no entries, no grid, no cursor.
void Array_Init();
/// Lays out `count` entries that the caller has written; the cursor goes to entry 0. Answers 0.
int Array_SetInfo(int type, int count, int viewWidth, int viewHeight, int expand, int width);
/// Moves the cursor by a direction key with wrap-around and scrolls it into view; 1 when it moved.
int Array_MoveIndex(int key);
/// Draws the visible window of the current list.
void Array_Draw(int x, int y, int cellWidth, int cellHeight, int gapX, int gapY, int selected);
/// Draws any grid of entry words; answers the row after the last one drawn.
int Array_DrawDetail(const int* entries, int type, int firstColumn, int firstRow, int columns, int rows,
                     int stride, int x, int y, int cellWidth, int cellHeight, int gapX, int gapY,
                     int selected);
/// Draws one cell; the cell under the cursor publishes itself to the description box.
void Array_DrawID(int type, int entry, int x, int y, int width, int height, int index, int selected);
void Array_DrawID2(int type, int entry, int x, int y, int width, int height, int index, int selected);
/// Field n of a text whose fields are separated by '&', into g_strCommon; empty when there is none.
void Str_Split(MediaHandle text, int n);

/// The list and its labels back to their values at launch.
void ListWidget_Reset();
