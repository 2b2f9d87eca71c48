#include "game/touch/touch_router.h"

#include "game/online/connection.h"
#include "game/shell/creation.h"
#include "game/shell/frame.h"
#include "game/shell/game_keys.h"
#include "game/shell/main_menu.h"
#include "game/shell/sound_cues.h"
#include "game/touch/scroll_object.h"
#include "game/touch/touch_links.h"
#include "game/touch/virtual_pad.h"
#include "game/ui/drawing_kit.h"
#include "game/ui/message_box.h"
#include "game/ui/widgets.h"
#include "game/world/game_state.h"

int nTouchPress_prev_X = 0;
int nTouchPress_prev_Y = 0;
int g_TouchedTarget = kNone;
int g_PointAttackflag = 0;
const Pool<int, 4> gDirectKeyData{{GameKey::Down, GameKey::Left, GameKey::Up, GameKey::Right}};
const Pool<TouchRect, 4> MMrect2{{
    {144, 75, 197, 43},
    {144, 138, 197, 43},
    {144, 200, 197, 43},
    {144, 267, 197, 24},
}};
int gSaveSlotCursor = kNone;

namespace {

/// Pages of the game-over screen; the two-choice page asks whether to go on.
constexpr int kGameOverChoicePage = 11;
/// Kinds of the game menu's information pop-up.
enum InfoPopup : int { RecipeGrid = 0, ProgressList = 1 };
/// Play states of the event interpreter.
enum EventPlay : int { WaitingForKey = 2, Talking = 3 };
constexpr int kRecipeColumns = 5;
constexpr int kRecipePitch = 41;
constexpr int kProgressRowPitch = 28;

/// Feeds a key to the game as the keypad would.
void feedKey(int key) {
    swData = key;
    EVENT_KEYPRESS();
}

/// A touch button: its key arrives once the press has been drawn for its frames.
void pressButton(int frameCount, int firstFrame, int button, int key) {
    InitButtonTouchState();
    SetButtonTouchState(1, frameCount, firstFrame, button, key);
}

void openDescription() {
    Desc_bOn = 1;
    g_touchLinks.descSetRepaint(1);
}
void closeDescription() {
    Desc_bOn = 0;
    g_touchLinks.descSetRepaint(0);
}

bool npcScrollState() {
    return nGameState == GAMESTATE_NPC_QUEST || nGameState == GAMESTATE_TEXT_PAGE ||
           nGameState == GAMESTATE_DLGPROC || nGameState == GAMESTATE_QUEST_DESC;
}

void pressGameOver(int x, int y) {
    if (nGameSubState != kGameOverChoicePage) {
        feedKey(GameKey::Ok);
        return;
    }
    if (Msg_bSet == 1) {
        TouchPress_MsgBox(x, y);
    } else if (g_touchLinks.popupShown()) {
        g_touchLinks.popupTouch(TouchPhase::Press, x, y);
    } else if (chekPixelToBox(x, y, 136, 66, 212, 46)) {
        UI_nCursor = 0;
        feedKey(GameKey::Ok);
    } else if (chekPixelToBox(x, y, 136, 173, 212, 46)) {
        UI_nCursor = 1;
        feedKey(GameKey::Ok);
    }
}

/// The recipe grid scrolls by whole rows of five cells of 41 pixels.
void releaseOnRecipeGrid(int x, int y) {
    if (g_pPopupKey->__KeyEvent(g_pPopupKey, ScrollEvent::Release, y) != 1) return;
    const int p = g_pPopupKey->__GetPosition(g_pPopupKey);
    const int n = Array_nCount < 20 ? 20 : Array_nCount;
    const int py = y - p % kRecipePitch;
    for (int i = 0; i < n; ++i) {
        const int left = i % kRecipeColumns * kRecipePitch + 137;
        const int top = i / kRecipeColumns * kRecipePitch + 91;
        if (!chekPixelToBox(x, py, left, top, 38, 38)) continue;
        const int entry = i - kRecipeColumns * (p / kRecipePitch);
        const int wholeRows =
            n / kRecipeColumns * kRecipeColumns + (n % kRecipeColumns != 0 ? kRecipeColumns : 0);
        if (entry >= wholeRows) return;
        openDescription();
        Array_nIndex = entry;
        pressButton(4, 1, kNone, GameKey::Ok);
        return;
    }
}

/// The progress list; a tap beside every row, or on a row past the list's end, closes the description.
void releaseOnProgressList(int x, int y) {
    if (g_pPopupKey->__KeyEvent(g_pPopupKey, ScrollEvent::Release, y) != 1) return;
    const int p = g_pPopupKey->__GetPosition(g_pPopupKey);
    const int row =
        SellectkeyButtonBox(x, y - p % kProgressRowPitch, 136, 342, 74, 101, kProgressRowPitch, Array_nCount);
    const int entry = row - p / kProgressRowPitch;
    if (row == kNone || entry < 0 || entry >= Array_nCount) {
        closeDescription();
        return;
    }
    const int old = Array_nIndex;
    Array_nIndex = entry;
    if (!Desc_bOn)
        openDescription();
    else if (entry != old)
        g_touchLinks.descSetRepaint(1);
    pressButton(2, 1, kNone, GameKey::Ok);
}

void pressEventScript(int x, int y) {
    const int play = g_touchLinks.eventPlayState();
    if (play == Talking && g_touchLinks.eventParam1() != 1) {
        const bool skip = chekPixelToBox(x, y, SCREEN_WIDTH - 100, SCREEN_HEIGHT - 50, 100, 50);
        feedKey(skip ? GameKey::Hash : GameKey::Ok);
    } else if (play == WaitingForKey) {
        feedKey(GameKey::Ok);
    }
}

/// The close button that most game screens share.
bool pressClose() {
    if (!chekPixelToBox(nTouchPress_prev_X, nTouchPress_prev_Y, 200, 276, 85, 30)) return false;
    pressButton(4, 1, 0, GameKey::Back);
    return true;
}

void pressGameMenu(int x, int y) {
    if (Popup_nType == RecipeGrid || Popup_nType == ProgressList) {
        if (chekPixelToBox(x, y, 136, 62, 206, 206)) {
            g_pPopupKey->__KeyEvent(g_pPopupKey, ScrollEvent::Press, y);
            return;
        }
        if (pressClose()) nGameSubState = 2;
    }
}

void pressQuestDescription(int x, int y) {
    if (x >= 136 && x <= 341 && y >= 70 && y <= 270) {
        g_pNPCKey->__KeyEvent(g_pNPCKey, ScrollEvent::Press, y);
        return;
    }
    pressClose();
}

}  // namespace

// Hit tests

int chekPixelToBox(int x, int y, int left, int top, int width, int height) {
    return x >= left && x < left + width && y >= top && y < top + height ? 1 : 0;
}

int chekPixelToBox2(int x, int y, const TouchRect& rect) {
    return chekPixelToBox(x, y, rect.x, rect.y, rect.width, rect.height);
}

int CheckKeyEvent(int, int x, int y, int left, int top, int width, int height) {
    if (!chekPixelToBox(x, y, left, top, width, height)) return 0;
    InitButtonTouchState();
    return 1;
}

int SellectkeyButtonBox(int x, int y, int x0, int x1, int y0, int y1, int step, int count) {
    if (x < x0 || x >= x1) return kNone;
    for (int i = 0; i < count; ++i)
        if (y >= y0 + step * i && y < y1 + step * i) return i;
    return kNone;
}

// Entry points

void EVENT_POINT_PRESS(int x, int y) {
    nTouchPress_prev_X = x;
    nTouchPress_prev_Y = y;
    if (nGameState == GAMESTATE_GAMEOVER) {
        pressGameOver(x, y);
        return;
    }
    if (Msg_bSet == 1) {
        TouchPress_MsgBox(x, y);
        return;
    }
    if (g_touchLinks.popupShown()) {
        g_touchLinks.popupTouch(TouchPhase::Press, x, y);
        return;
    }
    if (nState == ShellState::Game && nGameState == GAMESTATE_REGISTER) {
        pointPressTouchObj(x, y);
        return;
    }
    switch (nState) {
    case ShellState::Title: TouchPress_Title(x, y); break;
    case ShellState::MainMenu: TouchPress_Mainmenu(x, y); break;
    case ShellState::Score: TouchPress_Score(x, y); break;
    case ShellState::Game: TouchPress_Game(x, y); break;
    default: break;
    }
}

void EVENT_POINT_MOVE(int x, int y) {
    if (g_touchLinks.popupShown()) {
        if (Msg_bSet != 1) g_touchLinks.popupTouch(TouchPhase::Move, x, y);
        return;
    }
    if (nState != ShellState::Game) return;
    if (npcScrollState())
        g_pNPCKey->__KeyEvent(g_pNPCKey, ScrollEvent::Move, y);
    else if (nGameState == GAMESTATE_MENU)
        g_pPopupKey->__KeyEvent(g_pPopupKey, ScrollEvent::Move, y);
    // A drag over the field re-plans the tapped walk once the path finder is in.
}

void EVENT_POINT_RELEASE(int x, int y) {
    if (g_touchLinks.popupShown()) {
        if (Msg_bSet != 1) g_touchLinks.popupTouch(TouchPhase::Release, x, y);
        return;
    }
    if (nState == ShellState::Game && npcScrollState()) {
        g_pNPCKey->__KeyEvent(g_pNPCKey, ScrollEvent::Release, y);
        return;
    }
    if (nState == ShellState::Game && nGameState == GAMESTATE_MENU && Popup_nType == RecipeGrid) {
        releaseOnRecipeGrid(x, y);
        return;
    }
    if (nState == ShellState::Game && nGameState == GAMESTATE_MENU && Popup_nType == ProgressList) {
        releaseOnProgressList(x, y);
        return;
    }
    swData = GameKey::Released;
    EVENT_KEYRELEASE();
}

// Screens

void TouchPress_MsgBox(int x, int y) {
    switch (Msg_nFormat) {
    case MsgFormat::YesNo:
        if (gTButtonMsg.count > 0 && chekPixelToBox2(x, y, gTButtonMsg.rects[0])) {
            Msg_nCursor = 0;
            pressButton(4, 1, 4, GameKey::Ok);
        } else if (gTButtonMsg.count > 1 && chekPixelToBox2(x, y, gTButtonMsg.rects[1])) {
            Msg_nCursor = 1;
            pressButton(4, 1, 5, GameKey::Ok);
        }
        break;
    case MsgFormat::TouchToClose: pressButton(-1, -1, kNone, GameKey::Ok); break;
    default: break;
    }
}

void TouchPress_Title(int, int) {
    DoPlaySound(Sfx::Click);
    feedKey(GameKey::Ok);
}

void TouchPress_Mainmenu(int x, int y) {
    switch (nGameSubState) {
    case MainMenuPage::First:
        for (int i = 0; i < 5; ++i) {
            if (!chekPixelToBox(x, y, 134, 65 + 40 * i, 210, 36)) continue;
            nMenuIndex[MenuCursor::Main] = i;
            pressButton(4, -1, kNone, GameKey::Ok);
            return;
        }
        break;
    case MainMenuPage::Start:
        for (int i = 0; i < 3; ++i) {
            if (!chekPixelToBox(x, y, 185, 110 + 35 * i, 109, 30)) continue;
            UI_nCursor = i;
            gSaveSlotCursor = kNone;
            pressButton(4, -1, kNone, i == 2 ? GameKey::Back : GameKey::Ok);
            return;
        }
        break;
    case MainMenuPage::SlotList:
        // While the game server answers, the slots it is about to fill stay untouchable.
        if (Net_nState != NetState::Offline && Net_nState != NetState::Idle) return;
        if (chekPixelToBox2(x, y, MMrect2[3])) {
            UI_nCursor = kNone;
            Array_nIndex = 0;
            gSaveSlotCursor = 3;
            pressButton(4, -1, kNone, GameKey::Back);
            return;
        }
        for (int slot = 0; slot < 3; ++slot) {
            if (!chekPixelToBox2(x, y, MMrect2[slot])) continue;
            Array_nIndex = slot;
            gSaveSlotCursor = slot;
            pressButton(4, -1, kNone, GameKey::Ok);
            return;
        }
        break;
    default: break;
    }
}

void TouchPress_Game(int x, int y) {
    switch (nGameState) {
    case GAMESTATE_EVENT: pressEventScript(x, y); return;
    case GAMESTATE_CREATE: Create_TouchPress(x, y); return;
    case GAMESTATE_FIELD: return;  // the tapped walk waits for the path finder
    default: break;
    }
    if (gButtonTouchState.active) return;
    switch (nGameState) {
    case GAMESTATE_MENU: pressGameMenu(x, y); break;
    case GAMESTATE_FROZEN: pressButton(-1, -1, kNone, GameKey::Ok); break;
    case GAMESTATE_QUEST_DESC: pressQuestDescription(x, y); break;
    case GAMESTATE_WORLDMAP:
        g_touchLinks.setMinimapState(0);
        ChangeGameState(GAMESTATE_FIELD);
        break;
    default: break;
    }
}

void ChatacterPathManager() {
    // No walk starts until the path finder is in, so there is nothing to step.
}

void TouchRouter_Reset() {
    nTouchPress_prev_X = 0;
    nTouchPress_prev_Y = 0;
    g_TouchedTarget = kNone;
    g_PointAttackflag = 0;
    gSaveSlotCursor = kNone;
    initTouchObj();
}
