/*
 * Sends each touch point to the handler of the layer or screen that owns it and turns it into a
 * game key, a scroll event or a cursor change. A press sets the cursor or index first and the key
 * second, since keys carry no position. Keys reach the game in two ways: feedKey runs the key
 * handler at once, while pressButton arms the shared gButtonTouchState, whose key follows after
 * some drawn frames. Scrolling lists receive press, move and release through their scroll object,
 * and the recipe and progress lists choose an entry on release. Handlers that return bool answer
 * true when the touch is used up, so the order of their calls decides which box wins.
 */
#include "game/touch/touch_router.h"

#include "game/data/ids/services.h"
#include "game/data/tables/events.h"
#include "game/item/held_item.h"
#include "game/online/connection.h"
#include "game/overlay/button_effects.h"
#include "game/overlay/tab_input.h"
#include "game/shell/creation.h"
#include "game/shell/frame.h"
#include "game/shell/game_keys.h"
#include "game/shell/main_menu.h"
#include "game/shell/sound_cues.h"
#include "game/story/events.h"
#include "game/story/npc_services.h"
#include "game/story/npc_talk.h"
#include "game/touch/scroll_object.h"
#include "game/touch/tap_to_move.h"
#include "game/touch/virtual_pad.h"
#include "game/ui/description_box.h"
#include "game/ui/divide_box.h"
#include "game/ui/drawing_kit.h"
#include "game/ui/item_popup.h"
#include "game/ui/list_widget.h"
#include "game/ui/message_box.h"
#include "game/ui/text_box.h"
#include "game/ui/widgets.h"
#include "game/world/game_state.h"
#include "game/world/mini_map.h"

int nTouchPress_prev_X = 0;
int nTouchPress_prev_Y = 0;
int g_TouchedTarget = kNone;
int g_PointAttackflag = 0;
const Pool<int, 4> gDirectKeyData{{GameKey::Down, GameKey::Left, GameKey::Up, GameKey::Right}};
// Tops and heights in pixels: slot 0 takes y 75 to 117, and y 118 to 137 belongs to no slot. The
// index doubles as the value stored in gSaveSlotCursor, so the order of the rows matters.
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
// Cells repeat every 41 pixels but are hit-tested 38 wide and high, which leaves a strip of 3
// pixels between neighbours that chooses nothing.
constexpr int kRecipeColumns = 5;
constexpr int kRecipePitch = 41;
constexpr int kProgressRowPitch = 28;

/// Feeds a key to the game as the keypad would.
void feedKey(int key) {
    // EVENT_KEYPRESS takes no argument; the key travels in swData and has to be stored before the
    // call.
    swData = key;
    EVENT_KEYPRESS();
}

/// A touch button: its key arrives once the press has been drawn for its frames.
void pressButton(int frameCount, int firstFrame, int button, int key) {
    // The state is cleared before it is set, so a new press replaces one still being drawn instead
    // of mixing with it.
    InitButtonTouchState();
    SetButtonTouchState(1, frameCount, firstFrame, button, key);
}

// The box flag and its repaint flag are raised together here and dropped together in
// closeDescription; an open box whose entry changes needs the repaint flag alone.
void openDescription() {
    Desc_bOn = 1;
    Desc_SetRepaint(1);
}
void closeDescription() {
    Desc_bOn = 0;
    Desc_SetRepaint(0);
}

// In these four states drags and releases belong to g_pNPCKey. A release here ends with the scroll
// object and feeds no key release to the game.
bool npcScrollState() {
    return nGameState == GAMESTATE_NPC_QUEST || nGameState == GAMESTATE_TEXT_PAGE ||
           nGameState == GAMESTATE_DLGPROC || nGameState == GAMESTATE_QUEST_DESC;
}

void pressGameOver(int x, int y) {
    // Every page but the two-choice page takes a touch at any point as Ok.
    if (nGameSubState != kGameOverChoicePage) {
        feedKey(GameKey::Ok);
        return;
    }
    // EVENT_POINT_PRESS hands over game-over touches before it looks at message boxes and pop-ups,
    // so the choice page has to test both itself, in the same order.
    if (Msg_bSet == 1) {
        TouchPress_MsgBox(x, y);
    } else if (GetOpenUIViewPopup()) {
        KeyPressedUIViewPopup(TouchPhase::Press, x, y);
    } else if (chekPixelToBox(x, y, 136, 66, 212, 46)) {
        // The cursor is set first because feedKey runs the key handler at once. The boxes cover y
        // 66 to 111 and y 173 to 218; a touch between them does nothing.
        UI_nCursor = 0;
        feedKey(GameKey::Ok);
    } else if (chekPixelToBox(x, y, 136, 173, 212, 46)) {
        UI_nCursor = 1;
        feedKey(GameKey::Ok);
    }
}

/// The recipe grid scrolls by whole rows of five cells of 41 pixels.
void releaseOnRecipeGrid(int x, int y) {
    // The scroll object sees the release first; any answer but 1 ends it here without choosing a
    // cell.
    if (g_pPopupKey->__KeyEvent(g_pPopupKey, ScrollEvent::Release, y) != 1) return;
    const int p = g_pPopupKey->__GetPosition(g_pPopupKey);
    // The grid is tested as at least four rows of five, so with 7 recipes the cells up to 19 still
    // react.
    const int n = Array_nCount < 20 ? 20 : Array_nCount;
    // Scrolling down makes p negative. With p = -50 the remainder is -9 and the quotient -1: a
    // touch at y 100 is tested at 109, falls in row 0 of the unscrolled grid, and five is added to
    // give entry 5 for the first column. Division and remainder both round toward zero, so the two
    // parts belong together.
    const int py = y - p % kRecipePitch;
    for (int i = 0; i < n; ++i) {
        const int left = i % kRecipeColumns * kRecipePitch + 137;
        const int top = i / kRecipeColumns * kRecipePitch + 91;
        if (!chekPixelToBox(x, py, left, top, 38, 38)) continue;
        const int entry = i - kRecipeColumns * (p / kRecipePitch);
        // Rounds n up to full rows: n = 23 gives 25, so cells 23 and 24 of the begun row still
        // count, while a scrolled touch on entry 27 is dropped.
        const int wholeRows =
            n / kRecipeColumns * kRecipeColumns + (n % kRecipeColumns != 0 ? kRecipeColumns : 0);
        if (entry >= wholeRows) return;
        openDescription();
        // The index is stored before the button is armed, because the Ok key that follows says
        // nothing about which cell was touched.
        Array_nIndex = entry;
        pressButton(4, 1, kNone, GameKey::Ok);
        return;
    }
}

/// The progress list; a tap beside every row, or on a row past the list's end, closes the description.
void releaseOnProgressList(int x, int y) {
    if (g_pPopupKey->__KeyEvent(g_pPopupKey, ScrollEvent::Release, y) != 1) return;
    const int p = g_pPopupKey->__GetPosition(g_pPopupKey);
    // Same split of the scroll position as in the recipe grid, with rows of 28 pixels: p = -30 and
    // y = 80 test y 82, which is row 0, and the quotient -1 makes it entry 1.
    const int row =
        SellectkeyButtonBox(x, y - p % kProgressRowPitch, 136, 342, 74, 101, kProgressRowPitch, Array_nCount);
    const int entry = row - p / kProgressRowPitch;
    // The row needs its own test: with p = -30 a miss gives row -1 but entry 0, which would pass
    // as the first entry.
    if (row == kNone || entry < 0 || entry >= Array_nCount) {
        closeDescription();
        return;
    }
    // The old index is kept so that touching the entry already described does not repaint the box.
    // A closed box is opened even for the same entry.
    const int old = Array_nIndex;
    Array_nIndex = entry;
    if (!Desc_bOn)
        openDescription();
    else if (entry != old)
        Desc_SetRepaint(1);
    pressButton(2, 1, kNone, GameKey::Ok);
}

void pressEventScript(int x, int y) {
    const int play = Evt_nPlayState;
    // contains() is asked first so that the parameter table is not read with an index outside the
    // event data. A caption whose parameter is 1 ignores touches.
    const bool timedCaption = EvtData.contains(Evt_nEvtData) && EvtData_nParam1[Evt_nEvtData] == 1;
    if (play == EvtPlay::Caption && !timedCaption) {
        // The bottom right corner, 100 by 50 pixels, sends Hash; the rest of the screen sends Ok.
        const bool skip = chekPixelToBox(x, y, SCREEN_WIDTH - 100, SCREEN_HEIGHT - 50, 100, 50);
        feedKey(skip ? GameKey::Hash : GameKey::Ok);
    } else if (play == EvtPlay::Talking) {
        feedKey(GameKey::Ok);
    }
}

/// The close button that most game screens share.
bool pressClose() {
    // Tests the stored point, not an argument, so it is valid only below EVENT_POINT_PRESS, which
    // stores the point before routing it.
    if (!chekPixelToBox(nTouchPress_prev_X, nTouchPress_prev_Y, 200, 276, 85, 30)) return false;
    pressButton(4, 1, 0, GameKey::Back);
    return true;
}

void pressGameMenu(int x, int y) {
    if (Popup_nType == RecipeGrid || Popup_nType == ProgressList) {
        // A press inside the list area merely starts the scroll object; the entry is chosen in the
        // release handlers, after the scroll object has answered.
        if (chekPixelToBox(x, y, 136, 62, 206, 206)) {
            g_pPopupKey->__KeyEvent(g_pPopupKey, ScrollEvent::Press, y);
            return;
        }
        // The sub-state changes at once, while the Back key arrives after the button's frames.
        if (pressClose()) nGameSubState = 2;
    }
}

void pressQuestDescription(int x, int y) {
    // These bounds are inclusive, unlike those of chekPixelToBox: x 341 and y 270 still scroll the
    // list.
    if (x >= 136 && x <= 341 && y >= 70 && y <= 270) {
        g_pNPCKey->__KeyEvent(g_pNPCKey, ScrollEvent::Press, y);
        return;
    }
    pressClose();
}

/// While the text box still types its page, a press anywhere finishes it and nothing else is tested.
bool pressUnfinishedPage() {
    // Callers that test this first keep the list, the options and the close button out of reach
    // until the page is complete.
    if (Text_bPageCompleted != 0) return false;
    pressButton(-1, -1, kNone, GameKey::Ok);
    return true;
}

/// The drawn option lines of the text box; the first hit chooses its line.
bool pressOptionLines(int x, int y) {
    // The second bound keeps the index inside Text_nTouchPos if more options are counted than it
    // has places.
    for (int i = 0; i < Text_nOptCount && i < kTextMaxOptions; ++i) {
        const TouchPos& at = Text_nTouchPos[i];
        // The box begins 6 pixels above the line's stored position and is 28 high: a line at y 100
        // takes y 94 to 121.
        if (!chekPixelToBox(x, y, at.x, at.y - 6, 195, 28)) continue;
        Text_nOptSIndex = i;
        pressButton(4, 1, kNone, GameKey::Ok);
        return true;
    }
    return false;
}

/// The NPC list scrolls under the finger while its scroll object is enabled.
bool pressNpcList(int x, int y) {
    // False means the touch is still free: callers go on to their buttons when the point lies
    // outside the list or its scroll object is missing or disabled.
    if (!chekPixelToBox(x, y, 136, 70, 206, 200)) return false;
    if (g_pNPCKey == nullptr || g_pNPCKey->__GetEnable(g_pNPCKey) != 1) return false;
    g_pNPCKey->__KeyEvent(g_pNPCKey, ScrollEvent::Press, y);
    return true;
}

/// The lower close button of the service screens.
bool pressCloseLow(int x, int y) {
    // Covers x 195 to 294 and y 280 to 314. Unlike pressClose it tests the point it is given.
    if (!chekPixelToBox(x, y, 195, 280, 100, 35)) return false;
    pressButton(4, 1, 0, GameKey::Back);
    return true;
}

/// A yes / no pair of buttons at the foot of a window; each press carries its own button frame.
bool pressChoice(int x, int y, int yesButton, int noButton, int noKey) {
    // The left button takes x 149 to 218 and the right one x 261 to 330; the gap between them
    // answers false. With Ok as noKey both buttons send the same key and UI_nCursor alone tells
    // them apart; the recruitment page passes Back instead.
    if (chekPixelToBox(x, y, 149, 278, 70, 20)) {
        UI_nCursor = 0;
        pressButton(4, 1, yesButton, GameKey::Ok);
        return true;
    }
    if (chekPixelToBox(x, y, 261, 278, 70, 20)) {
        UI_nCursor = 1;
        pressButton(4, 1, noButton, noKey);
        return true;
    }
    return false;
}

void pressNpcTalk(int x, int y) {
    // Options come before the unfinished page here, so a touch on an option line chooses it even
    // while the page still types.
    if (Text_nOptCount > 0 && pressOptionLines(x, y)) return;
    if (pressUnfinishedPage()) return;
    pressClose();
}

void pressNpcQuest(int x, int y) {
    if (pressUnfinishedPage() || pressNpcList(x, y)) return;
    // The kind of dialog decides which buttons exist. Offer has a pair that both send Ok, Report
    // one button that sends Ok, and the running kinds one that sends Back.
    switch (NPCDlg_GetParam(State_nParam)) {
    case QuestDialog::Offer: pressChoice(x, y, 1, 6, GameKey::Ok); break;
    case QuestDialog::Report:
        if (chekPixelToBox(x, y, 200, 276, 85, 30)) pressButton(4, 1, 3, GameKey::Ok);
        break;
    case QuestDialog::Running:
    case 3:  // kinds 3 and 4 are shown with the one close button as well
    case 4: pressClose(); break;
    default: break;
    }
}

void pressTextPage(int x, int y) {
    // The calls stop at the first that uses the touch. Options come last, the reverse of
    // pressNpcTalk, and a single option cannot be chosen by touch on these pages.
    if (pressUnfinishedPage() || pressNpcList(x, y) || pressClose()) return;
    if (Text_nOptCount >= 2) pressOptionLines(x, y);
}

/// Moves the list's view window so that its current entry shows.
void showListEntry() {
    // A list without columns would divide by zero below.
    if (Array_nWidth <= 0) return;
    // The window moves just far enough. With 5 columns, 3 of them in view from column 0, entry 9
    // lies in column 4 and row 1, so Array_nBeginX becomes 4 - 3 + 1 = 2 and columns 2 to 4 show.
    const int column = Array_nIndex % Array_nWidth;
    const int row = Array_nIndex / Array_nWidth;
    if (column < Array_nBeginX) Array_nBeginX = column;
    if (column > Array_nBeginX + Array_nViewWidth - 1) Array_nBeginX = column - Array_nViewWidth + 1;
    if (row < Array_nBeginY) Array_nBeginY = row;
    if (row > Array_nBeginY + Array_nViewHeight - 1) Array_nBeginY = row - Array_nViewHeight + 1;
}

/// The recruitment page shows three heroes of the seal list at a time; answers true when the touch
/// ends here.
bool pressRecruit(int x, int y) {
    constexpr int kShown = 3;
    if (chekPixelToBox(x, y, UI_nX + 8, UI_nY + 104, 36, 40)) {
        // The window is worked out from the index as it stands before the Left key arrives. With
        // five heroes, index 0 wraps the window to 2; index 2 at window 2 moves it to 1; index 3
        // at window 2 leaves it. Three heroes or fewer never scroll.
        if (Array_nCount > kShown) {
            if (Array_nIndex == 0)
                g_selectHero_Recruit = Array_nCount - kShown;
            else if (Array_nIndex <= g_selectHero_Recruit)
                --g_selectHero_Recruit;
        }
        pressButton(4, 2, 100, GameKey::Left);
        return true;
    }
    if (chekPixelToBox(x, y, UI_nX + UI_nW - 52, UI_nY + 104, 36, 40)) {
        // Mirror of the left arrow: with five heroes, index 4 wraps the window to 0, index 2 at
        // window 0 moves it to 1, and index 1 at window 0 leaves it.
        if (Array_nCount > kShown) {
            if (Array_nIndex == Array_nCount - 1)
                g_selectHero_Recruit = 0;
            else if (Array_nIndex - g_selectHero_Recruit > 1)
                ++g_selectHero_Recruit;
        }
        pressButton(4, 2, 101, GameKey::Right);
        return true;
    }
    for (int k = 0; k < kShown; ++k) {
        if (!chekPixelToBox(x, y, 164 + 50 * k, 115, 40, 45)) continue;
        // The place on screen plus the first hero shown gives the list index. No key is sent for
        // this choice, so the list view and the click sound are handled here.
        Array_nIndex = k + g_selectHero_Recruit;
        showListEntry();
        DoPlaySound(Sfx::Click);
        return true;
    }
    return pressChoice(x, y, 8, 2, GameKey::Back);
}

/// Opens the description of a newly touched cell; touching the described cell again keeps it.
void describeCell(bool sameCell) {
    // The callers compare the touched cell with the stored one, so they have to call this before
    // they store the new cell.
    if (sameCell && Desc_bOn) return;
    Desc_bOn = 1;
    Desc_SetRepaint(1);
}

void pressEquipmentSlots(int x, int y) {
    for (int k = 0; k < 8; ++k) {
        // Two columns 147 pixels apart and four rows 48 apart: slot 5 is column 1 of row 2, at
        // UI_nX + 170 and UI_nY + 176.
        if (!chekPixelToBox(x, y, UI_nX + 23 + 147 * (k % 2), UI_nY + 80 + 48 * (k / 2), 40, 40)) continue;
        describeCell(CursorWord::slot(Cursor_nInfo) == k);
        // The cursor word is edited in a copy and written back whole; slot and source are the two
        // fields replaced here.
        uint32_t word = static_cast<uint32_t>(Cursor_nInfo);
        CursorWord::Slot::set(word, static_cast<uint32_t>(k));
        CursorWord::Source::set(word, CursorSource::Equipment);
        Cursor_nInfo = static_cast<int>(word);
        return;
    }
}

void pressSkillCells(int x, int y) {
    for (int j = 0; j < 12; ++j) {
        const int column = j % 4;
        // Four columns by three rows, with 16 extra pixels before the third column: cell 6 is
        // column 2 of row 1, at UI_nX + 136 and UI_nY + 162.
        const int left = UI_nX + 20 + 50 * column + (column >= 2 ? 16 : 0);
        if (!chekPixelToBox(x, y, left, UI_nY + 108 + 54 * (j / 4), 44, 44)) continue;
        describeCell(j == Array_nIndex);
        Array_nIndex = j;
        return;
    }
}

/// The services that show the bag screen.
bool onBagScreen(int type) {
    return type == NpcFunc::ShopWeapons || type == NpcFunc::ShopArmour || type == NpcFunc::ShopConsumables ||
           type == NpcFunc::Crafting || type == NpcFunc::NetworkShop || type == NpcFunc::Stall;
}

void pressNpcService(int x, int y) {
    if (pressUnfinishedPage()) return;
    // The hit boxes of the recruitment, equipment and skill pages are offsets from UI_nX, UI_nY
    // and UI_nW, so the window is placed before any of them is tested.
    UI_SetCoord(241, 303, 0, 0, SCREEN_WIDTH, SCREEN_HEIGHT);
    const int type = NPC_nFuncType;
    if (onBagScreen(type)) {
        // While the divide box is open it takes the whole touch; not even the close button below
        // is tested.
        if (Divide_bOn == 1) {
            DivideKeyPress(x, y);
            return;
        }
        keyPressedNPCFunc(x, y);
    } else if (type == NpcFunc::HeroSeal) {
        // The recruitment page belongs to state 3 of this service; in other states the touch goes
        // straight to the close button.
        if (NPC_nState == 3 && pressRecruit(x, y)) return;
    } else if (type == NpcFunc::HeroEquipment) {
        pressEquipmentSlots(x, y);
    } else if (type == NpcFunc::HeroSkills) {
        pressSkillCells(x, y);
    } else if (type == NpcFunc::Portal) {
        if (Text_nOptCount > 0 && !gButtonTouchState.active && pressOptionLines(x, y)) return;
    }
    pressCloseLow(x, y);
}

void pressServerStorage(int x, int y) {
    if (NPC_nFuncType == NpcFunc::ServerStorage) {
        if (Divide_bOn == 1) {
            DivideKeyPress(x, y);
            return;
        }
        // A touch on the open description is kept from the cells it covers, but the close button
        // is still tested afterwards.
        const bool onDescription =
            Desc_bOn && chekPixelToBox(x, y, Desc_nX, Desc_nY, Desc_nWidth, Desc_nHeight);
        if (!onDescription) keyPressedNPCFunc(x, y);
    }
    pressCloseLow(x, y);
}

/// The open description box takes its item buttons first, then its close corner.
bool pressDescription(int x, int y) {
    if (!Desc_bOn || !Desc_bDisplay) return false;
    // The item buttons get the point without ending the touch. Only a hit on the close corner
    // answers true; otherwise the screen beneath is given the same point.
    PressPopup(x, y);
    // The corner is 40 pixels square and juts out of the box by 6 to the right and 4 above: a box
    // at x 100 and 200 wide has it at x 266 to 305.
    if (!CheckKeyEvent(0, x, y, Desc_nX + Desc_nWidth - 34, Desc_nY - 4, 40, 40)) return false;
    DoPlaySound(Sfx::Click);
    Desc_bOn = 0;
    return true;
}

}  // namespace

// Hit tests

int chekPixelToBox(int x, int y, int left, int top, int width, int height) {
    // With the far edges outside, touching boxes never share a point, and a width or height of
    // zero hits nothing.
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
    // With y0 74, y1 101 and step 28, y 102 answers 1, while y 101 lies in the one-pixel gap and
    // answers kNone. A count of zero also answers kNone.
    for (int i = 0; i < count; ++i)
        if (y >= y0 + step * i && y < y1 + step * i) return i;
    return kNone;
}

// Entry points

void EVENT_POINT_PRESS(int x, int y) {
    // Stored before any routing, because pressClose reads the point from here.
    nTouchPress_prev_X = x;
    nTouchPress_prev_Y = y;
    // Game over comes before the message box, so on its plain pages a touch feeds Ok even while a
    // box is open.
    if (nGameState == GAMESTATE_GAMEOVER) {
        pressGameOver(x, y);
        return;
    }
    if (Msg_bSet == 1) {
        TouchPress_MsgBox(x, y);
        return;
    }
    if (GetOpenUIViewPopup()) {
        KeyPressedUIViewPopup(TouchPhase::Press, x, y);
        return;
    }
    if (nState == ShellState::Game && nGameState == GAMESTATE_REGISTER) {
        // This merely marks the rectangle; procTouchObj fires it in a later frame.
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
    if (GetOpenUIViewPopup()) {
        // A message box over the pop-up swallows the move, so the pop-up does not scroll behind
        // it. Releases are treated alike.
        if (Msg_bSet != 1) KeyPressedUIViewPopup(TouchPhase::Move, x, y);
        return;
    }
    if (nState != ShellState::Game) return;
    if (npcScrollState())
        g_pNPCKey->__KeyEvent(g_pNPCKey, ScrollEvent::Move, y);
    else if (nGameState == GAMESTATE_NPC_FUNC && movedNPCFunc(y))
        return;
    else if (nGameState == GAMESTATE_MENU)
        g_pPopupKey->__KeyEvent(g_pPopupKey, ScrollEvent::Move, y);
    else if (nGameState == GAMESTATE_FIELD && CheckControlPad() == 0)
        TapToMove_Search(x, y, false);  // a drag re-plans the walk at every move
}

void EVENT_POINT_RELEASE(int x, int y) {
    if (GetOpenUIViewPopup()) {
        if (Msg_bSet != 1) KeyPressedUIViewPopup(TouchPhase::Release, x, y);
        return;
    }
    if (nState == ShellState::Game && npcScrollState()) {
        g_pNPCKey->__KeyEvent(g_pNPCKey, ScrollEvent::Release, y);
        return;
    }
    // There is no return here, unlike the list branches around it: the service screens also get
    // the key release at the end.
    if (nState == ShellState::Game && nGameState == GAMESTATE_NPC_FUNC) releasedNPCFunc(y);
    if (nState == ShellState::Game && nGameState == GAMESTATE_MENU && Popup_nType == RecipeGrid) {
        releaseOnRecipeGrid(x, y);
        return;
    }
    if (nState == ShellState::Game && nGameState == GAMESTATE_MENU && Popup_nType == ProgressList) {
        releaseOnProgressList(x, y);
        return;
    }
    // Reached when no scrolling list or pop-up took the release.
    swData = GameKey::Released;
    EVENT_KEYRELEASE();
}

// Screens

void TouchPress_MsgBox(int x, int y) {
    switch (Msg_nFormat) {
    case MsgFormat::YesNo:
        // The count is tested before each rectangle is read, so a box with a single button has no
        // second answer. Both answers send Ok; Msg_nCursor carries the choice.
        if (gTButtonMsg.count > 0 && chekPixelToBox2(x, y, gTButtonMsg.rects[0])) {
            Msg_nCursor = 0;
            pressButton(4, 1, 4, GameKey::Ok);
        } else if (gTButtonMsg.count > 1 && chekPixelToBox2(x, y, gTButtonMsg.rects[1])) {
            Msg_nCursor = 1;
            pressButton(4, 1, 5, GameKey::Ok);
        }
        break;
    case MsgFormat::TouchToClose: pressButton(-1, -1, kNone, GameKey::Ok); break;
    default:
        // The remaining formats look up the key for the point themselves; a point that yields no
        // key arms nothing.
        if (const int key = Msg_TouchKey(x, y); key != GameKey::None) pressButton(-1, -1, kNone, key);
        break;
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
            // Rows are 36 pixels high at a distance of 40: y 150 hits row 2, which covers y 145 to
            // 180, and the 4 pixels between rows hit nothing.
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
            // Forgets a slot pressed on an earlier visit. The third row of this page means back,
            // hence its different key below.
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
    // These states deal with the touch before the description box and the button state are looked
    // at.
    case GAMESTATE_EVENT: pressEventScript(x, y); return;
    case GAMESTATE_CREATE: Create_TouchPress(x, y); return;
    case GAMESTATE_FIELD:
        // With the on-screen pad switched on, touches on the field do not plan a walk.
        if (CheckControlPad() == 0) TapToMove_Search(x, y, true);
        return;
    default: break;
    }
    // The description comes before the test for a running button, so its close corner also works
    // during a press, which CheckKeyEvent then clears.
    if (pressDescription(x, y)) return;
    // A second touch is ignored until the running press ends; otherwise pressButton would replace
    // it before its key was sent.
    if (gButtonTouchState.active) return;
    switch (nGameState) {
    case GAMESTATE_MENU: pressGameMenu(x, y); break;
    case GAMESTATE_FROZEN: pressButton(-1, -1, kNone, GameKey::Ok); break;
    case GAMESTATE_NPC_TALK: pressNpcTalk(x, y); break;
    case GAMESTATE_NPC_QUEST: pressNpcQuest(x, y); break;
    case GAMESTATE_TEXT_PAGE:
    case GAMESTATE_DLGPROC: pressTextPage(x, y); break;
    case GAMESTATE_NPC_FUNC: pressNpcService(x, y); break;
    case GAMESTATE_QUEST_DESC: pressQuestDescription(x, y); break;
    case GAMESTATE_NET_INVEN: pressServerStorage(x, y); break;
    case GAMESTATE_WORLDMAP:
        // A touch anywhere leaves the map. The map state goes back to off along with the return to
        // the field.
        g_MinimapState = MinimapState::kOff;
        ChangeGameState(GAMESTATE_FIELD);
        break;
    default: break;
    }
}

void TouchRouter_Reset() {
    nTouchPress_prev_X = 0;
    nTouchPress_prev_Y = 0;
    g_TouchedTarget = kNone;
    g_PointAttackflag = 0;
    gSaveSlotCursor = kNone;
    // The rectangle table and the tapped walk hold touch state of their own and are emptied along
    // with the globals.
    initTouchObj();
    TapToMove_Reset();
}
