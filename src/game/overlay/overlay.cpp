/*
 * Opens, closes and draws the in-game menu overlay and passes touches to the part that should have
 * them. The menu corner suspends play, switches the game state and opens the overlay, and closing
 * undoes this. While it is open, touches are offered to the count box, then the pop-up, then the
 * corner and the page, and the drawing runs from the window through the page to the pop-up and the
 * button effect. Both sides share g_uiView, whose pictures InitializeUIView must fill in before
 * anything is drawn.
 */
#include "game/overlay/overlay.h"

#include "game/character/character_images.h"
#include "game/character/party.h"
#include "game/character/party_state.h"
#include "game/character/pools.h"
#include "game/data/cells/overlay.h"
#include "game/data/cells/pad.h"
#include "game/data/cells/skills.h"
#include "game/data/ids/maps.h"
#include "game/data/ids/sounds.h"
#include "game/data/png_resources.h"
#include "game/item/held_item.h"
#include "game/overlay/button_effects.h"
#include "game/overlay/equip_drag.h"
#include "game/overlay/overlay_drawing.h"
#include "game/overlay/popups.h"
#include "game/overlay/tab_input.h"
#include "game/save/save_game.h"
#include "game/shell/frame.h"
#include "game/shell/game_keys.h"
#include "game/shell/save_slots.h"
#include "game/shell/sound_cues.h"
#include "game/touch/virtual_pad.h"
#include "game/ui/avatar_parts.h"
#include "game/ui/divide_box.h"
#include "game/ui/game_menu.h"
#include "game/ui/info_popup.h"
#include "game/world/game_state.h"
#include "runtime/screen.h"

UIViewState g_uiView{};
// Draws the current page. It has to agree with g_uiView.tab, so opening the overlay sets both to
// the status page.
OverlayPageDraw __drawStatusUIView = __drawStatus;
int curBag = kFirstBagCell;
// The hero row the overlay is showing, taken from nSelectedCharacter on opening. FocusHeroRow
// checks that it is still in the party.
int g_FocusChar = 0;

namespace {

constexpr int kSlideFrames = 4;
constexpr int kTabBarTop = 0;
constexpr int kPortraitAlpha = 160;
// Parts of a face picture: the small face, the same face fallen.
constexpr Cell PortraitFace{102, 2, 47, 47};
constexpr Cell PortraitFaceFallen{152, 2, 47, 47};

bool onArena() {
    return Map_nID == MapId::Arena;
}

// The counter is raised before this is asked, so frames 1 to 4 slide and frame 5 is the first with
// the full page.
bool slidIn() {
    return g_uiView.slideCounter > kSlideFrames;
}

void drawSheetCell(GrpImage* sheet, const Cell& cell, int x, int y, GrpContext* context) {
    // A picture that is not loaded is skipped, and the rest of the overlay is still drawn.
    if (!sheet) return;
    TK_grpDrawImage(g_uiView.frameBuffer, x, y, cell.width, cell.height, sheet, cell.x, cell.y, context);
}

void closeOverlay() {
    VP_UIresume();
    SetUIViewOpen(0);
    ChangeGameState(GAMESTATE_FIELD);
}

/// The divide box takes the overlay's presses while the cursor chooses a count to drop.
int touchDivideBox(int type, int x, int y) {
    // Moves and releases are swallowed as well, so they can't reach the page behind the box.
    if (type != TouchPhase::Press) return 1;
    // Indexed by the hit number, so the order must match the divide box's hit table.
    static constexpr int kKeys[4] = {GameKey::Left, GameKey::Right, GameKey::Ok, GameKey::Back};
    const int hit = __keyButton(&g_uiView, HitTable::Divide, x, y);
    if (hit == kNone) return 1;
    Cursor_PressKey(kKeys[hit]);
    DoPlaySound(SoundId::MenuMove);
    if (hit == DivideHit::Ok || hit == DivideHit::Cancel) Divide_bOn = 0;
    return 1;
}

void drawPortraits(GrpContext* context) {
    // Lifts faces and frame together by 7: a face given at 284 appears at 277. The offset is
    // cleared at the end because the caller goes on using this context.
    const int offset[2] = {0, -7};
    TK_grpSetContext(context, kGrpKeyOffset, offset);
    for (int i = 0; i < kPartySize; ++i) {
        const int row = nPlayerList[i];
        if (row == kNone) continue;
        // A fallen hero gets the second face of the same picture; the selected hero is opaque and
        // framed, the others half faded.
        const bool dead = charPool[row].has(CharState::Dead);
        const Cell& face = dead ? PortraitFaceFallen : PortraitFace;
        const bool selected = row == pSelectedCharacter;
        TK_grpSetContext(context, kGrpKeyAlpha, selected ? 255 : kPortraitAlpha);
        GrpImage* faces = g_FaceImage.contains(row) ? g_FaceImage[row] : nullptr;
        drawSheetCell(faces, face, 137 + 79 * i, 284, context);
        if (selected) drawSheetCell(g_uiView.frameImage, PadSheet::PortraitFrame, 130 + 79 * i, 274, context);
    }
    const int none[2] = {0, 0};
    TK_grpSetContext(context, kGrpKeyOffset, none);
}

}  // namespace

void InitializeUIView() {
    GrpFrameBuffer* screen = TK_grpGetScreenFrameBuffer();
    g_uiView = {};
    // Sizes fall back to the standard screen when there is no frame buffer. The picture pointers
    // are copied, so they must be loaded before this runs and copied again if they are replaced.
    g_uiView.frameBuffer = screen;
    g_uiView.screenWidth = screen ? TK_GRP_GET_FRAME_BUFFER_WIDTH(screen) : SCREEN_WIDTH;
    g_uiView.screenHeight = screen ? TK_GRP_GET_FRAME_BUFFER_HEIGHT(screen) : SCREEN_HEIGHT;
    g_uiView.frameImage = VP_backFrame;
    g_uiView.boxImage = VP_backBox;
    g_uiView.iconImage = VP_SkillIcon;
    g_uiView.menuTextImage = gMMenuText2;
    curBag = kFirstBagCell;
}

void SetUIViewOpen(int open) {
    // On the arena map this neither opens nor closes the overlay.
    if (onArena()) return;
    if (open) {
        // Clears an effect left from before, whose action could otherwise run on the newly opened
        // page.
        InitTouchEffect();
        g_uiView.slideCounter = 0;
        g_uiView.open = 1;
        g_uiView.tab = OverlayTab::Status;
        __drawStatusUIView = __drawStatus;
        g_FocusChar = nSelectedCharacter;
        DoPlaySound(SoundId::MenuOP1);
        return;
    }
    // A drag and a pop-up must not outlive the overlay, so both are ended before it is marked
    // closed.
    InitDragUIViewEquip();
    OpenPopup(PopupKind::None);
    Parts_prevDraw();
    g_uiView.open = 0;
    g_nCurrentTime = Sys_GetCurrentTime();
    // The delay starts from a freshly read time, so the time spent in the menu does not count
    // towards it.
    Key_nAutoHunt = g_nCurrentTime + kAutoMenuDelayMs;
}

int GetUIViewOpen() {
    return g_uiView.open;
}

int keyPressedUIOpenKey(int type, int x, int y) {
    // An open pop-up blocks the corner, so the overlay can't be closed from behind it. Answers 1
    // when the press was used.
    if (type != TouchPhase::Press || onArena() || !InMenuCorner(x, y) || GetOpenPopup()) return 0;
    if (GetUIViewOpen()) {
        closeOverlay();
        return 1;
    }
    // Applies to opening alone; closing has been dealt with above.
    if (Party_IsDeadAllWithHp() == 1 || CheckControlPad() != 0) return 0;
    VP_UIsuspend(1);
    ChangeGameState(GAMESTATE_MENU);
    Menu_Init(MenuPage::Hero);
    SetUIViewOpen(1);
    return 1;
}

int keyPressedUIView(int type, int x, int y) {
    if (!GetUIViewOpen()) return 0;
    // The order of these checks decides who gets a touch: the count box first, then the overlay's
    // pop-up, and the page last.
    if (CursorWord::mode(Cursor_nInfo) == CursorMode::ChooseDropCount && Divide_bOn == 1)
        return touchDivideBox(type, x, y);
    if (GetOpenPopup()) {
        KeyPopup(type, x, y);
        return 1;
    }
    // An information pop-up stops the touch here, but the answer is 0, so the caller sees it as
    // not handled.
    if (Popup_nType != PopupType::Closed) return 0;
    if (type == TouchPhase::Press && InMenuCorner(x, y)) {
        closeOverlay();
        DoPlaySound(SoundId::MenuMove);
        return 1;
    }
    switch (type) {
    case TouchPhase::Release: __keyPressedRelese(x, y); break;
    case TouchPhase::Move: __keyPressedMove(x, y); break;
    case TouchPhase::Press: __keyPressedTouch(x, y); break;
    default: break;
    }
    // Touches handed to the page also answer 0; 1 is kept for the count box, the pop-up and the
    // corner.
    return 0;
}

int DrawUIView() {
    if (!GetUIViewOpen()) return 0;
    ++g_uiView.slideCounter;
    const int w = g_uiView.screenWidth ? g_uiView.screenWidth : SCREEN_WIDTH;
    const int h = g_uiView.screenHeight ? g_uiView.screenHeight : SCREEN_HEIGHT;
    GrpContext context;
    TK_grpInitContext(&context);
    const bool in = slidIn();
    if (in)
        drawSheetCell(g_uiView.boxImage, OverlaySheet::WindowBody, (w - OverlaySheet::WindowBody.width) / 2,
                      41, &context);
    // The tab bar comes down 16 per frame, at -48, -32, -16 and 0, so it meets its resting place
    // on frame 4. The bottom bar rises 11 per frame in the same time.
    const int barTop = in ? kTabBarTop : 16 * g_uiView.slideCounter - 64;
    drawSheetCell(g_uiView.frameImage, PadSheet::OverlayTabBar, (w - PadSheet::OverlayTabBar.width) / 2,
                  barTop, &context);
    if (in) __drawFocusStatus(&g_uiView, &context);
    const int bottomTop = in ? h - PadSheet::OverlayBottomBar.height : h - 11 * g_uiView.slideCounter;
    drawSheetCell(g_uiView.frameImage, PadSheet::OverlayBottomBar, (w - PadSheet::OverlayBottomBar.width) / 2,
                  bottomTop, &context);
    drawSheetCell(g_uiView.frameImage, PadSheet::OverlayCloseBox, 0, 262, &context);
    // During the slide just the bars and the close box are drawn; page, pop-up and effect wait for
    // the window.
    if (!in) return 0;

    drawPortraits(&context);
    // The portraits leave the alpha of the last hero drawn, which may be faded, so it is set back
    // before the page uses the context.
    TK_grpSetContext(&context, kGrpKeyAlpha, 255);
    if (__drawStatusUIView) __drawStatusUIView(&g_uiView, &context);
    if (GetOpenPopup()) {
        // The page's texts are queued until the batch ends; end it so that they lie under the pop-up.
        TKX_grpEnd();
        TKX_grpBegin();
    }
    DrawPopup();
    // Comes last so that the pressed look lies over the page and the pop-up. A button's action may
    // run in here, after this frame's page is drawn.
    DrawTouchEffect();
    return 0;
}

void __drawFocusStatus(UIViewState* view, GrpContext* context) {
    using namespace SkillsSheet;
    const Cell rest[OverlayTab::Count] = {TabStatus, TabEquipment, TabSkill, TabQuest, TabSystem};
    const Cell lit[OverlayTab::Count] = {TabStatusLit, TabEquipmentLit, TabSkillLit, TabQuestLit,
                                         TabSystemLit};
    const Cell glow[OverlayTab::Count] = {TabStatusGlow, TabEquipmentGlow, TabSkillGlow, TabQuestGlow,
                                          TabSystemGlow};
    static constexpr int kTabX[OverlayTab::Count] = {67, 137, 203, 270, 342};
    // Works on a copy, so the pulsing alpha does not leak into the caller's context.
    GrpContext own = *context;
    // Halving the counter slows the pulse: the value passed on changes every second frame.
    TK_grpSetContext(&own, kGrpKeyAlpha, PulseAlpha(view->pulseCounter / 2));
    const int current = view->tab;
    if (current >= 0 && current < OverlayTab::Count) {
        drawSheetCell(view->iconImage, lit[current], kTabX[current], 4, &own);
        drawSheetCell(view->iconImage, glow[current], kTabX[current], 4, &own);
    }
    TK_grpSetContext(&own, kGrpKeyAlpha, 255);
    for (int tab = 0; tab < OverlayTab::Count; ++tab)
        if (tab != current) drawSheetCell(view->iconImage, rest[tab], kTabX[tab], 4, &own);
    ++view->pulseCounter;
}

// Answers kNone when the focused hero is no longer in the party, so that callers don't use a stale
// row.
int FocusHeroRow() {
    for (int i = 0; i < kPartySize; ++i)
        if (nPlayerList[i] != kNone && nPlayerList[i] == g_FocusChar) return g_FocusChar;
    return kNone;
}

bool SaveWithFocusHero() {
    const int savedSelected = nSelectedCharacter, savedRow = pSelectedCharacter;
    const int focus = GetUIViewOpen() == 1 ? FocusHeroRow() : kNone;
    // The save is made with the hero shown in the overlay as the selected one. Both variables are
    // put back whether or not the save succeeds, so play goes on with the former hero.
    if (focus != kNone) nSelectedCharacter = pSelectedCharacter = focus;
    const bool saved = Save_Do(SaveKind::kSave, SaveSlot_nIndex) == 1;
    nSelectedCharacter = savedSelected;
    pSelectedCharacter = savedRow;
    return saved;
}

// Answers the place in the party, not the hero's row: with rows 4, 7 and 2 in the list and 7
// selected, the answer is 1.
int getSelectedSlot() {
    for (int i = 0; i < kPartySize; ++i)
        if (nPlayerList[i] != kNone && nPlayerList[i] == pSelectedCharacter) return i;
    return kNone;
}

void Overlay_Reset() {
    // Clears the frame buffer and picture pointers too, so InitializeUIView has to run again
    // before the overlay is drawn.
    g_uiView = {};
    __drawStatusUIView = __drawStatus;
    curBag = kFirstBagCell;
    g_FocusChar = 0;
    OverlayDrawing_Reset();
}
