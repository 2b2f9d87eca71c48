#pragma once

#include "game/data/cell.h"
#include "runtime/pool.h"

// The touch buttons at the foot of an item description (drop, equip, use, buy, sell, ...): a touch
// marks a button, it flashes for three frames and its action runs on the fourth. Also the icon at
// the top left of a description and the frames of the crafting animation.

inline constexpr int kPopupButtons = 3;
inline constexpr int kPopupButtonKinds = 16;
inline constexpr int kPopupButtonSizes = 4;

/// One button of the pool; kind -1 is a free slot.
struct PopUpButton {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    int kind = -1;
    int disabled = -1;
};

extern Pool<PopUpButton, kPopupButtons> popUpButtonPool;
extern int BTN_Cnt;
/// The slot being pressed, -1 none.
extern int BTN_Cursor;
/// The press animation, 0-3.
extern int BTN_Anicnt;
/// 1 in the frame in which the pressed button's action runs.
extern int BTN_Press;

extern const Pool<Cell, kPopupButtonSizes> popUpButtonSizeRect;
extern const Pool<Cell, kPopupButtonSizes> popUpButtonSizeRectSel;
extern const Pool<int, kPopupButtonKinds> popUpButtonSizeType;
extern const Pool<Cell, kPopupButtonKinds> popUpButtonTextRect;

void InitPopUpButtonPool();
int GetPopUpButtonCount();
/// Adds a button of a kind not yet offered while a slot is free.
void SetPopUpButton(int kind, int disabled);
/// Places the buttons at the foot of the box (x, y, w, h).
void SetPopUpButtonPosition(int x, int y, int w, int h);
void DrawpPopUpButton();
/// A touch on the buttons marks the first enabled one that holds the point.
void PressPopup(int px, int py);
/// Once a frame: the press animation and, on its fourth frame, the action.
void Popup_Process();
/// The icon of what a description describes: a skill entry word (kind 1) or an item.
void Popup_DrawIcon(int x, int y, int kind, int id);
/// Frame 0-5 of the crafting animation, centred near (x, y); other frames draw nothing.
void MixEffect_Draw(int x, int y, int frame);

void ItemPopup_Reset();
