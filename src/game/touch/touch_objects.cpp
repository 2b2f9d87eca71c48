/*
 * Turns taps on certain screens into actions through a fixed table of rectangles.
 * makeTouchObjectList fills the table for the current screen, pointPressTouchObj marks the
 * rectangle under a tap, and repeated procTouchObj calls count down its delay before execTouchObj
 * acts. The action is a text field, a description, a server request or a key press left in swData.
 * The rectangles are a snapshot, so the table has to be rebuilt when the screen or the list's
 * scroll position changes.
 */
#include "game/touch/touch_objects.h"

#include "game/item/item_pool.h"
#include "game/online/connection.h"
#include "game/shell/frame.h"
#include "game/shell/game_keys.h"
#include "game/shell/system_events.h"
#include "game/ui/description_box.h"
#include "game/ui/drawing_kit.h"
#include "game/ui/list_widget.h"
#include "game/ui/widgets.h"
#include "game/world/game_state.h"
#include "platform/graphics.h"

Pool<TouchObject, kTouchObjectCount> TOUCH_OBJ;

namespace {

/// List kinds of the ranking screen's first page.
enum RankingList : int { ScoreRows = 15, HeroCells = 16 };
/// Requests to the game server.
constexpr int kRankingDetailRequest = 113;
constexpr int kPressDelay = 5;

/// Rows of the mail screen: each opens a field or sends OK.
enum MailRow : int { Receiver = 0, Body = 1, Attach = 2, Money = 3, Send = 4, Cancel = 5 };

// The ids are the MailRow values that fireOnMailScreen switches on, so the two must stay in step.
void setMailRectangles() {
    setTouchObj(Send, 170, 280, 30, 25, GameKey::Ok, kPressDelay);
    setTouchObj(Cancel, 248, 280, 72, 25, GameKey::Back, kPressDelay);
    setTouchObj(Attach, 135, 230, 38, 38, GameKey::Ok, kPressDelay);
    setTouchObj(Receiver, 135, 90, 208, 24, GameKey::Ok, kPressDelay);
    setTouchObj(Body, 135, 120, 208, 100, GameKey::Ok, kPressDelay);
    setTouchObj(Money, 185, 240, 158, 24, GameKey::Ok, kPressDelay);
}

// Both buttons share one id and differ only by key; the field's key of -1 is never reached, as its
// id is handled first.
void setRegistrationRectangles() {
    setTouchObj(TouchObjectId::TextField, 163, 190, 155, 48, -1, 1);
    setTouchObj(TouchObjectId::Button, 136, 240, 47, 36, GameKey::Ok, kPressDelay);
    setTouchObj(TouchObjectId::Button, 258, 240, 86, 36, GameKey::Back, kPressDelay);
}

void setRankingListRectangles() {
    const int first = Array_nBeginY;
    const int visible = Array_nViewHeight;
    if (Array_nType == ScoreRows) {
        // Ids are absolute list rows, so a tap can go straight into Array_nIndex. With
        // Array_nBeginY at 4, the third visible row gets id 6 and y 95 + 48 = 143.
        for (int k = 0; k < visible; ++k)
            setTouchObj(first + k, (SCREEN_WIDTH - 180) / 2, 95 + 24 * k, 180, 21, GameKey::Ok, 3);
    } else if (Array_nType == HeroCells) {
        for (int k = 0; k < visible && k < 3; ++k) setTouchObj(first + k, 200, 93 + 39 * k, 43, 37, -1, 1);
    }
}

// Ids run left to right, then down: row 2, column 1 gives id 5 at x 295, y 187.
void setRankingDetailRectangles() {
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 2; ++column)
            setTouchObj(2 * row + column, 149 + 146 * column, 97 + 45 * row, 36, 36, -1, 1);
}

/// The detail page keeps its cursor in the low byte of Cursor_nInfo.
void setDetailCursor(int id) {
    // The higher bits survive: 0x1203 with id 5 becomes 0x1205.
    Cursor_nInfo = (Cursor_nInfo & ~0xFF) | (id & 0xFF);
}

void openDescription() {
    Desc_bOn = 1;
    Desc_SetRepaint(1);
}

/// The ranking screen runs outside a game, where nGameState holds kNoGameState.
bool fireOnRankingScreen(const TouchObject& object) {
    if (nGameState != kNoGameState) return false;
    if (nGameSubState == ScorePage::Ranking) {
        if (Array_nType == HeroCells) {
            Array_nIndex = object.id;
            openDescription();
            setDetailCursor(object.id);
        } else if (Array_nType == ScoreRows && (Net_nType == 0 || Net_nType == 2)) {
            Array_nIndex = object.id;
            Net_Send(kRankingDetailRequest, 0);
        }
        // Also reached when no branch above acted, so a tap on this page never goes on to the key
        // handling in execTouchObj.
        return true;
    }
    if (nGameSubState == ScorePage::Detail) {
        openDescription();
        setDetailCursor(object.id);
        return true;
    }
    return false;
}

/// The mail screen's rows open the field of their kind; the others send their key.
void fireOnMailScreen(const TouchObject& object) {
    UI_nCursor = object.id;
    switch (object.id) {
    case Receiver: textFieldOpen(TextField::WideName); break;
    case Body: textFieldOpen(TextField::Message); break;
    case Money: textFieldOpen(TextField::Number); break;
    // Attach, Send and Cancel end here; execTouchObj has already stored their key in swData.
    default: EVENT_KEYPRESS(); break;
    }
}

}  // namespace

void initTouchObj() {
    for (TouchObject& object : TOUCH_OBJ) object = TouchObject{};
}

int getNewTouchObj() {
    for (int i = 0; i < kTouchObjectCount; ++i)
        if (TOUCH_OBJ[i].inUse == 0) return i;
    return -1;
}

// Takes the first empty slot; when the table is full the rectangle is silently dropped.
void setTouchObj(int id, int x, int y, int w, int h, int key, int delay) {
    const int n = getNewTouchObj();
    if (n < 0) return;
    TOUCH_OBJ[n] = TouchObject{.inUse = 1,
                               .id = id,
                               .pressed = 0,
                               .x = x,
                               .y = y,
                               .w = w,
                               .h = h,
                               .delay = delay,
                               .counter = 0,
                               .key = key};
}

void makeTouchObjectList(int) {
    // Clearing first also discards a press still waiting to fire, and leaves the table empty on
    // screens not handled below.
    initTouchObj();
    if (nState == ShellState::Game && nGameState == GAMESTATE_MAIL) {
        setMailRectangles();
    } else if (nState == ShellState::Game && nGameState == GAMESTATE_REGISTER) {
        setRegistrationRectangles();
    } else if (nState == ShellState::Score && nGameState == kNoGameState) {
        if (nGameSubState == ScorePage::Ranking) setRankingListRectangles();
        if (nGameSubState == ScorePage::Detail) setRankingDetailRectangles();
    }
}

int pointPressTouchObj(int x, int y) {
    // Where rectangles overlap, the lowest slot wins, which is the one added first.
    for (TouchObject& object : TOUCH_OBJ) {
        if (object.inUse && object.contains(x, y)) {
            object.pressed = 1;
            return 1;
        }
    }
    return 0;
}

int procTouchObj() {
    for (int i = 0; i < kTouchObjectCount; ++i) {
        TouchObject& object = TOUCH_OBJ[i];
        if (!object.inUse || !object.pressed) continue;
        // With a delay of 5, five calls raise the counter from 0 to 5 and the sixth fires.
        if (object.counter >= object.delay) {
            object.pressed = 0;
            execTouchObj(i);
            // At most one object fires per call; leaving here also avoids walking on through a
            // table the action may have changed.
            return 1;
        }
        ++object.counter;
    }
    return 0;
}

void execTouchObj(int n) {
    const TouchObject& object = TOUCH_OBJ[n];
    if (fireOnRankingScreen(object)) return;
    if (object.id == TouchObjectId::TextField) {
        textFieldOpen(TextField::WideName);
        return;
    }
    Array_nIndex = object.id;
    Desc_SetRepaint(1);
    swData = object.key;
    // A key of -1 still moves the list index and asks for a repaint, but sends no key press.
    if (object.key == -1) return;
    if (nGameState == GAMESTATE_MAIL) {
        fireOnMailScreen(object);
        return;
    }
    EVENT_KEYPRESS();
}
