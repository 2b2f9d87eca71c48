/*
 * Draws the main menu and the score screen from the shell's globals, back to front, and handles
 * presses on the score screen. A press does not act at once: TouchPress_Score passes it to the
 * page's handler, which parks a button id in g_effect. DrawScorePart shows the pressed look while
 * it counts the effect down, and a later draw runs the button before painting anything. The score
 * button handlers are therefore entered from the drawing path, and they may change the page or
 * even the shell state there. Both screens share the image loading, the backdrop and the overlays.
 */
#include "game/shell/main_menu.h"

#include <algorithm>

#include "game/character/character_drawing.h"
#include "game/character/character_pool.h"
#include "game/character/pools.h"
#include "game/data/cells/backdrop.h"
#include "game/data/cells/boxes.h"
#include "game/data/cells/frames.h"
#include "game/data/cells/labels.h"
#include "game/data/cells/overlay.h"
#include "game/data/ids/symbols.h"
#include "game/data/ids/texts.h"
#include "game/data/png_resources.h"
#include "game/data/tables/texts.h"
#include "game/online/connection.h"
#include "game/overlay/button_effects.h"
#include "game/save/prefs.h"
#include "game/shell/frame.h"
#include "game/shell/save_slots.h"
#include "game/shell/sound_cues.h"
#include "game/shell/system_events.h"
#include "game/touch/touch_objects.h"
#include "game/touch/virtual_pad.h"
#include "game/ui/bitmap_font.h"
#include "game/ui/description_box.h"
#include "game/ui/drawing_kit.h"
#include "game/ui/hero_panels.h"
#include "game/ui/list_widget.h"
#include "game/ui/markup.h"
#include "game/ui/message_box.h"
#include "platform/graphics.h"
#include "platform/sound.h"
#include "runtime/draw.h"
#include "runtime/screen.h"
#include "runtime/strings.h"

// Indexes 5 to 9 name the same cells as 0 to 4, so what sets the selected entry apart on screen is
// the box drawn beneath its caption.
const Pool<Cell, 10> MMTextLoc{
    BoxesSheet::MenuCaptionStart,   BoxesSheet::MenuCaptionOnline,  BoxesSheet::MenuCaptionRanking,
    BoxesSheet::MenuCaptionOptions, BoxesSheet::MenuCaptionHelp,    BoxesSheet::MenuCaptionStart,
    BoxesSheet::MenuCaptionOnline,  BoxesSheet::MenuCaptionRanking, BoxesSheet::MenuCaptionOptions,
    BoxesSheet::MenuCaptionHelp,
};
// Three looks of three captions each, so the index is the look's first entry plus the row: index 7
// is 6 + 1, the "new game" caption in the third look.
const Pool<Cell, 9> MMTextLoc2{
    LabelsSheet::StartCaptionLoad, LabelsSheet::StartCaptionNew, LabelsSheet::StartCaptionBack,
    LabelsSheet::StartCaptionLoad, LabelsSheet::StartCaptionNew, LabelsSheet::StartCaptionBack,
    LabelsSheet::StartCaptionLoad, LabelsSheet::StartCaptionNew, LabelsSheet::StartCaptionBack,
};

namespace {

constexpr int kMainEntries = 5;
constexpr int kStartEntries = 3;
// Offsets into the caption tables, added to the row number; they have to follow the row counts
// above, since each look begins where the one before it ends.
constexpr int kHighlightLook = 5;
constexpr int kSecondLook = 3;
constexpr int kThirdLook = 6;

/// The pressed look of a score button: the frames it is shown, and the button waiting to run.
struct ScoreButtonEffect {
    // kNone means that no button waits. Any other id blocks further presses until the button has
    // run.
    int id = kNone;
    // Counts draws of the score screen, not time. It starts at 2, the first draw leaves 1, the
    // second leaves 0, and the third draw runs the button.
    int framesLeft = 0;
};
ScoreButtonEffect g_effect;
constexpr int kEffectFrames = 2;

struct Rgb {
    int r, g, b;
};
constexpr Rgb kLevelText{255, 247, 182};

// Screen positions, fixed to match the pictures: the close caption drawn at 213,274 and the arrows
// at 156,60 and 305,60 lie within these areas. Moving a picture means moving its rectangle too.
constexpr TouchRect kScoreBack{206, 270, 80, 34};
constexpr TouchRect kScorePrevious{122, 56, 56, 48};
constexpr TouchRect kScoreNext{289, 56, 56, 48};
constexpr TouchRect kWorldRankingButton{155, 230, 170, 34};
constexpr int kCloseCorner = 30;

// The left and top edges belong to the rectangle, the right and bottom ones do not: kScoreBack
// takes x from 206 to 285 and y from 270 to 303.
bool inside(const TouchRect& r, int x, int y) {
    return x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height;
}

// Being connected but idle does not count as busy. The same test shows the busy box and blocks
// presses on the score screen, so the two stay in step.
bool netBusy() {
    return Net_nState != NetState::Offline && Net_nState != NetState::Idle;
}

/// The look of a selection bar while the touch button animates; resting look when none runs.
int touchFrame() {
    // The clamp keeps the frame handed to DrawSelectBox within 0 to 3: a negative frame gives 0,
    // and a longer animation stays on 3.
    return std::clamp(gButtonTouchState.frame, 0, 3);
}

// Called at the start of every draw; the null checks load each image once and fetch it again if
// its pointer has been cleared in the meantime. The other sheets used here, such as gMMenuText2
// and gMMenuBack, are not loaded by this function.
void loadMenuImages() {
    if (!gMainMenuBackimg) Load_PNGImage("i_05.png", &gMainMenuBackimg, 1);
    if (!gBackBox) Load_PNGImage("022.png", &gBackBox, 1);
}

void drawBackdrop() {
    DrawPngPart(gMainMenuBackimg, BackdropSheet::MenuBackdrop, 0, 0, kAnchorLeft, nullptr);
}

void drawFirstPage() {
    for (int i = 0; i < kMainEntries; ++i) {
        // The five rows start at 70, 110, 150, 190 and 230.
        const int y = 70 + 40 * i;
        const bool selected = nMenuIndex[MenuCursor::Main] == i;
        const Cell& caption = MMTextLoc[selected ? kHighlightLook + i : i];
        // The bar comes before the caption, otherwise it would cover the text.
        if (selected) DrawSelectBox(0, touchFrame(), (SCREEN_WIDTH - 268) / 2, y, 268, caption.height);
        DrawPngPart(gBackBox, caption, SCREEN_WIDTH / 2, y, kAnchorCenter, nullptr);
    }
}

void drawStartPage() {
    DrawDecoBox((SCREEN_WIDTH - 220) / 2, (SCREEN_HEIGHT - 150) / 2, 220, 150);
    for (int i = 0; i < kStartEntries; ++i) {
        const int y = 110 + 35 * i;
        int look = i;
        if (UI_nCursor == i) {
            // The selected caption follows the touch animation: up to frame 1 it has the second
            // look, from frame 2 on the third. With the cursor on row 1 and frame 2, look becomes
            // 6 + 1 = 7.
            look = (gButtonTouchState.frame <= 1 ? kSecondLook : kThirdLook) + i;
            DrawSelectBox(1, touchFrame(), (SCREEN_WIDTH - 190) / 2, y, 190, MMTextLoc2[look].height);
        }
        DrawPngPart(gMMenuText2, MMTextLoc2[look], SCREEN_HALF_WIDTH, y, kAnchorCenter, nullptr);
    }
}

void drawSlotPage() {
    SaveSlot_Draw();
    // Entry 2 is the "back" caption in its first look; its pressed state is shown by
    // SaveSlot_Draw, which draws the highlight of the back button.
    DrawPngPart(gMMenuText2, MMTextLoc2[2], SCREEN_WIDTH / 2, 270, kAnchorCenter, nullptr);
    TKX_grpEnd();
    TKX_grpBegin();
}

// Leaves a drawing group open again, so callers can go on drawing straight after it.
void flush() {
    TKX_grpEnd();
    TKX_grpBegin();
}

/// What lies over either screen: the pop-up, the message box and the busy box.
void drawOverlays(bool withFlush) {
    DrawUIViewPopup();
    if (Msg_bSet == 1) {
        Msg_Draw();
        if (withFlush) flush();
    }
    if (netBusy()) {
        Net_Draw();
        if (withFlush) flush();
    }
}

void drawScoreFrame(int bx, int by) {
    drawBackdrop();
    DrawDecoBox(bx, by, 240, 300);
    DrawBrassRule(bx + 26, by + 44, 193, 2);
    // The detail page shows a single character and has nothing to step through, so it gets no
    // arrows; touchDetailPage accordingly tests none.
    if (nGameSubState == ScorePage::Local || nGameSubState == ScorePage::Ranking) {
        DrawLable(bx + 56, 64, 130);
        DrawPngPart(gMMenuBack, FramesSheet::ScoreArrowPrev, 156, 60, kAnchorLeft, nullptr);
        DrawPngPart(gMMenuBack, FramesSheet::ScoreArrowNext, 305, 60, kAnchorLeft, nullptr);
    }
    DrawPngPart(gMMenuText2, LabelsSheet::ButtonClose0, 213, 274, kAnchorLeft, nullptr);
    ImageFont_Draw(nGameSubState == ScorePage::Local ? "Ranking" : "World Ranking", SCREEN_WIDTH / 2, 34, 0,
                   kAlignCenter, 0);
}

// Label at the left edge and number at the right edge of the area held in UI_nX and UI_nW, so
// UI_SetCoord has to run first. The number passes through the shared strTemp1, whose old content
// is lost.
void drawValueLine(int y, Text kind, int value) {
    SetFontType(kFontMedium, kColorWhite, -1, kAlignLeft);
    DrawStr(UI_nX, y, TextStr_strText[kind]);
    MakeStr1(strTemp1, Symbol_strText[Sym::CountFormat], value);
    SetFontAlign(kAlignRight);
    DrawStr(UI_nX + UI_nW - 1, y, strTemp1);
}

void drawLocalPage() {
    UI_SetCoord(160, 98, 0, 30, SCREEN_WIDTH, SCREEN_HEIGHT - 47);
    SetFontType(kFontMedium, kColorWhite, -1, kAlignLeft);
    const int slot = Array_nIndex;
    // The level doubles as the mark of an empty slot: the slot list stores kNone there when a slot
    // could not be read. An index outside the list is treated the same way.
    const int level = Array_nList.contains(slot) ? Array_nList[slot] : kNone;
    if (level > 0) {
        Char_DrawPlayerDefault(Save_nMainPlayer, UI_nX - 5, UI_nY - 5, 0);
        SetFontType(kFontMedium, kColorWhite, -1, kAlignCenter);
        DrawStr(274, 106, Hero_strName[0]);
        const std::string levelText = "LV." + std::to_string(level);
        DrawString(274, 134, levelText.c_str(), kAlignCenter, kLevelText.r, kLevelText.g, kLevelText.b);
    }
    const std::string counter = std::to_string(slot + 1) + " / " + std::to_string(Array_nCount);
    DrawString(SCREEN_WIDTH / 2 + 3, 69, counter.c_str(), kAlignCenter, 255, 255, 255);
    DrawLable(212, 104, 125);
    DrawLable(212, 128, 125);
    // A slot without a game says so on its name plate, as the save slots do, rather than showing
    // two blank plates.
    if (level <= 0) ImageFont_Draw("None", 274, 107, 0, kAlignCenter, 0);
    const bool empty = level == kNone;
    // Each slot owns SlotInfo::Words entries, so slot 2 starts at 2 * 4 = 8 and has its score at
    // 9. The max keeps the base from going negative when no row is selected.
    const int base = std::max(slot, 0) * SlotInfo::Words;
    drawValueLine(UI_nY + 50, Text::RankingScore, empty ? 0 : Net_nDataInfo[base + SlotInfo::Score]);
    drawValueLine(UI_nY + 70, Text::RankingEnchant,
                  empty ? 0 : Net_nDataInfo[base + SlotInfo::HighestEnchant]);
    // The plate appears under the same condition that touchLocalPage sets for pressing it; change
    // both together.
    if (!empty) {
        DrawPngPart(VP_backBox, OverlaySheet::WorldRankingPlate, 157, 233, kAnchorLeft, nullptr);
        DrawString(240, 240, "Go To World Ranking", kAlignCenter, kLevelText.r, kLevelText.g, kLevelText.b);
    }
}

void drawPressedTouchObjects() {
    // Updates the touch objects before their state is read, so the bars below show this draw's
    // animation step.
    procTouchObj();
    for (const TouchObject& object : TOUCH_OBJ.records)
        if (object.inUse && object.pressed)
            DrawSelectBox(3, std::clamp(object.counter, 0, 3), object.x, object.y + 3, object.w, object.h);
}

void drawRankingPage() {
    int y = 66;
    drawPressedTouchObjects();
    SetFontType(kFontMedium, kColorWhite, -1, kAlignCenter);
    // The title is found by adding the list type to the first ranking text, so the ranking texts
    // must keep consecutive ids in the order of the types.
    DrawStr(SCREEN_HALF_WIDTH + 1, 66, TextStr_strText[static_cast<int>(Text::RankingScore) + Net_nType]);
    y += 7;
    const bool enchantKind = Net_nType == 1;
    UI_nW = std::min(SCREEN_WIDTH, 172);
    UI_nX = (SCREEN_WIDTH - UI_nW) / 2;
    // The list's height depends on the type. For type 0 the list starts at 83 + 10 = 93 and the
    // rule comes at 83 + 120 + 22 = 225; for type 1 they are at 83 + 12 = 95 and 83 + 96 + 38 =
    // 217.
    UI_nH = Net_nType == 0 ? 120 : enchantKind ? 96 : 168;
    y += 10;
    Array_Draw(UI_nX + 9, y + (enchantKind ? 12 : 10), UI_nW - 20, enchantKind ? 36 : 21, 0, 3, Array_nIndex);
    y += UI_nH + (enchantKind ? 38 : 0);
    if (Net_nPrice == 1) {
        if (!enchantKind) y += 22;
        DrawFillRectEx(UI_nX + 2, y, UI_nW - 2, 1, 255, 255, 255, 255);
        const int type = enchantKind ? ListType::ItemRanking : ListType::Ranking;
        // One further entry is kept directly behind the counted rows: with 10 rows it is read from
        // index 10. The contains test covers a list with no room behind its last row.
        const int ownEntry = Array_nList.contains(Array_nCount) ? Array_nList[Array_nCount] : kNone;
        Array_DrawID(type, ownEntry, UI_nX + 9, y + (enchantKind ? 11 : 6), UI_nW - 20, 21, Array_nCount,
                     kNone);
    }
    if (enchantKind && Array_nCount > 0 && Desc_IsShow() == 1)
        Desc_Draw(Desc_nDataX, Desc_nDataY, 0, Desc_nDataID);
}

void drawDetailPage() {
    drawPressedTouchObjects();
    // The character comes from nEnemyList[0], which has to be filled before the page switches to
    // the detail view.
    Menu_DrawEquip(nEnemyList[0]);
}

/// The pressed look of the button whose effect runs.
void drawPressedButton() {
    // Drawn over the resting picture. The ids that fall to the default, the three back buttons and
    // DetailKey, share the close button's look; RankingEntry has no picture of its own here.
    switch (g_effect.id) {
    case ScoreButton::LocalPrevious:
    case ScoreButton::RankingPrevious:
        DrawPngPart(gMMenuBack, FramesSheet::ScoreArrowPrevPressed, 156, 61, kAnchorLeft, nullptr);
        break;
    case ScoreButton::LocalNext:
    case ScoreButton::RankingNext:
        DrawPngPart(gMMenuBack, FramesSheet::ScoreArrowNextPressed, 307, 61, kAnchorLeft, nullptr);
        break;
    case ScoreButton::WorldRanking:
        DrawPngPart(VP_backBox, OverlaySheet::WorldRankingPlatePressed, 154, 230, kAnchorLeft, nullptr);
        break;
    case ScoreButton::RankingEntry: break;
    default: DrawPngPart(gMMenuText2, LabelsSheet::ButtonClose2, 212, 274, kAnchorLeft, nullptr); break;
    }
}

// Chooses the handler by id range, which makes the order of ScoreButton binding: 0 to 3 go to the
// local page's handler, 4 to 7 to the ranking list's, and 8 and up to the detail page's. A new id
// must be inserted within its own range.
void runScoreButton(int id) {
    if (id <= ScoreButton::WorldRanking)
        OnKeyPressScore_OffLine(id);
    else if (id <= ScoreButton::RankingEntry)
        OnKeyPressScore_OnLine(id);
    else
        OnKeyPressScore_OnLineInfo(id);
}

/// Runs the button whose pressed look has been shown; true when it did.
bool finishButtonEffect() {
    if (g_effect.id == kNone || g_effect.framesLeft > 0) return false;
    const int id = g_effect.id;
    // Cleared before the button runs, with the id kept in a local: a handler that starts a new
    // effect would otherwise have it wiped on return.
    g_effect = {};
    runScoreButton(id);
    return true;
}

// The click sounds at once, while the action waits until the pressed look has been shown.
void pressEffect(int id) {
    DoPlaySound(Sfx::Click);
    SetTouchWorldRanking(id);
}

// The close area is the 30 by 30 square at the description's top right. A box at x 100 with width
// 150 is closed by presses from x 220 to 249.
bool descCornerHit(int x, int y) {
    if (Desc_IsShow() != 1) return false;
    return inside({Desc_nX + Desc_nWidth - kCloseCorner, Desc_nY, kCloseCorner, kCloseCorner}, x, y);
}

void closeDescription() {
    DoPlaySound(Sfx::Click);
    Desc_bOn = 0;
    Desc_SetRepaint(0);
}

void pressTouchObjects(int x, int y) {
    if (pointPressTouchObj(x, y) == 1) DoPlaySound(Sfx::Click);
}

// The four areas do not overlap, so at most one of these independent tests starts an effect.
void touchLocalPage(int x, int y) {
    if (inside(kScoreBack, x, y)) pressEffect(ScoreButton::LocalBack);
    if (inside(kScorePrevious, x, y)) pressEffect(ScoreButton::LocalPrevious);
    if (inside(kScoreNext, x, y)) pressEffect(ScoreButton::LocalNext);
    const bool holdsGame = Array_nList.contains(Array_nIndex) && Array_nList[Array_nIndex] != kNone;
    if (holdsGame && inside(kWorldRankingButton, x, y)) pressEffect(ScoreButton::WorldRanking);
}

void touchRankingPage(int x, int y) {
    if (inside(kScoreBack, x, y)) {
        // Saved at the moment of the press, before the pressed look is shown and before the page
        // is left.
        SaveData();
        pressEffect(ScoreButton::RankingBack);
    } else if (inside(kScorePrevious, x, y)) {
        pressEffect(ScoreButton::RankingPrevious);
    } else if (inside(kScoreNext, x, y)) {
        pressEffect(ScoreButton::RankingNext);
    } else {
        // Closing the description does not use up the press here: it still goes on to the touch
        // objects. On the detail page it ends with the closing.
        if (descCornerHit(x, y)) closeDescription();
        pressTouchObjects(x, y);
    }
}

void touchDetailPage(int x, int y) {
    if (inside(kScoreBack, x, y))
        pressEffect(ScoreButton::DetailBack);
    else if (descCornerHit(x, y))
        closeDescription();
    else
        pressTouchObjects(x, y);
}

}  // namespace

void DrawMainMenuPart() {
    loadMenuImages();
    drawBackdrop();
    DrawPngPart(gBackBox, BoxesSheet::MainMenuBox, (SCREEN_WIDTH - BoxesSheet::MainMenuBox.width) / 2,
                (SCREEN_HEIGHT - BoxesSheet::MainMenuBox.height) / 2, kAnchorLeft, nullptr);
    switch (nGameSubState) {
    case MainMenuPage::First: drawFirstPage(); break;
    case MainMenuPage::Start: drawStartPage(); break;
    case MainMenuPage::SlotList: drawSlotPage(); break;
    default: break;
    }
    drawOverlays(true);
}

void DrawScorePart() {
    // Runs before any drawing, so a button that changes the page already shows the new page in
    // this call. If it left the score state, nothing more is drawn, because this screen is no
    // longer the current one.
    if (finishButtonEffect() && nState != ShellState::Score) return;
    loadMenuImages();
    const int bx = (SCREEN_WIDTH - 240) / 2, by = (SCREEN_HEIGHT - 300) / 2;
    drawScoreFrame(bx, by);
    switch (nGameSubState) {
    case ScorePage::Local: drawLocalPage(); break;
    case ScorePage::Ranking: drawRankingPage(); break;
    case ScorePage::Detail: drawDetailPage(); break;
    default: break;
    }
    // The only place that counts the effect down, so a waiting button does not run while the score
    // screen is not being drawn.
    if (g_effect.id != kNone) {
        drawPressedButton();
        --g_effect.framesLeft;
    }
    drawOverlays(false);
}

void TouchPress_Score(int x, int y) {
    // A press during a waiting effect is dropped; otherwise it would replace the button that has
    // not run yet.
    if (netBusy() || g_effect.id != kNone) return;
    switch (nGameSubState) {
    case ScorePage::Local: touchLocalPage(x, y); break;
    case ScorePage::Ranking: touchRankingPage(x, y); break;
    case ScorePage::Detail: touchDetailPage(x, y); break;
    default: break;
    }
}

// Replaces whatever effect is waiting without running it. Callers other than TouchPress_Score have
// to check for themselves if that matters.
void SetTouchWorldRanking(int id) {
    g_effect = {id, kEffectFrames};
}

// A button still waiting is dropped, not run.
void MainMenu_Reset() {
    g_effect = {};
}
