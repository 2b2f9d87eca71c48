#pragma once

#include <cstdint>

#include "platform/graphics.h"
#include "runtime/pool.h"

// The menu overlay: the in-game menu drawn over the frozen field while the game is in its menu
// state. A tab bar of five pages, a bottom bar with the party's portraits and a close box in the
// bottom-left corner; the pages act on touches (tab_input.h) and open the pop-ups (popups.h),
// whose buttons act through short fading effects (button_effects.h).

/// The overlay's pages, in tab order.
namespace OverlayTab {
enum Id : int { Status = 0, Equipment = 1, Skill = 2, Quest = 3, System = 4, Count = 5 };
}

/// What the equipment page shows; the system page reuses the field for its touched row.
namespace EquipView {
enum Id : int { Bags = 0, BagFour = 1 };
}

struct UIViewState {
    uint8_t open = 0;
    int tab = OverlayTab::Status;
    int equipmentView = EquipView::Bags;
    /// Frames of the tab highlight's pulse; a touch on a tab restarts it.
    int pulseCounter = 0;
    /// Frames drawn since the overlay opened; the bars slide in during the first four.
    int slideCounter = 0;
    int screenWidth = 0;
    int screenHeight = 0;
    GrpFrameBuffer* frameBuffer = nullptr;
    GrpImage* frameImage = nullptr;     // "i_01.png"
    GrpImage* boxImage = nullptr;       // "i_03.png"
    GrpImage* iconImage = nullptr;      // "skill_icon.png"
    GrpImage* menuTextImage = nullptr;  // "011.png"
};

extern UIViewState g_uiView;

/// Draws one page of the overlay.
using OverlayPageDraw = void (*)(UIViewState* view, GrpContext* context);
/// The current page's drawing; every opening resets it to the status page.
extern OverlayPageDraw __drawStatusUIView;

/// The shown bag of the equipment page, stored as 12 + bag 0-3 (the bag cells of the hit table).
extern int curBag;
inline constexpr int kFirstBagCell = 12;
/// The character row of the hero selected when the overlay opened.
extern int g_FocusChar;
/// `g_FocusChar` while that hero is still in the party, else -1.
int FocusHeroRow();
/// Saves the current slot. While the overlay is open the hero it opened with is selected for the
/// save, so that the file never records a portrait's choice (perhaps a fallen hero) as the leader.
bool SaveWithFocusHero();
/// How long the field waits after a close before it opens the menu by itself.
inline constexpr int kAutoMenuDelayMs = 180000;

/// The menu corner of the field: x 7-52, y 268-318, both ends inside.
inline constexpr bool InMenuCorner(int x, int y) {
    return x > 6 && x <= 52 && y > 267 && y <= 318;
}

/// Zeroes the record and keeps the screen and the four sheets; the shown bag becomes bag 0.
void InitializeUIView();
/// Opens (non-zero) or closes the overlay; nothing on the arena map.
void SetUIViewOpen(int open);
int GetUIViewOpen();
/// The field's menu corner: opens or closes the overlay on a press.
int keyPressedUIOpenKey(int type, int x, int y);
/// Touches while the overlay is up; 0 lets the game's own point handlers see the point too.
int keyPressedUIView(int type, int x, int y);
/// One frame of the overlay; answers 0.
int DrawUIView();

// The pages.
void __drawStatus(UIViewState* view, GrpContext* context);
void __drawEquip(UIViewState* view, GrpContext* context);
void __drawSkill(UIViewState* view, GrpContext* context);
void __drawQuest(UIViewState* view, GrpContext* context);
void __drawSystem(UIViewState* view, GrpContext* context);
void __drawNormalSystem(UIViewState* view, GrpContext* context);
/// The tab highlight: the current tab pulses, the others rest.
void __drawFocusStatus(UIViewState* view, GrpContext* context);

/// The party slot 0-2 of the selected character row, -1 when it is in none.
int getSelectedSlot();

/// Puts every global of the overlay back to its value at launch.
void Overlay_Reset();
