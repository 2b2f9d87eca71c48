/*
 * Answers for the online screens while no server can fill them. Their Init, PressKey and Draw
 * handlers share one helper, notAvailable, which freezes the game state, sets the error code and
 * raises a message, so whichever handler is reached first has the same result. The market
 * functions return fixed values, and UI_DrawTextField is a drawing helper that keeps no state.
 */
#include "game/online/online_screens.h"

#include "game/data/ids/texts.h"
#include "game/data/tables/texts.h"
#include "game/online/connection.h"
#include "game/ui/drawing_kit.h"
#include "game/ui/markup.h"
#include "game/ui/message_box.h"
#include "game/ui/text_box.h"
#include "game/world/game_state.h"
#include "runtime/draw.h"
#include "runtime/screen.h"

int g_NetworkShopTab = 0;

namespace {

constexpr int kFieldHeight = 24;
constexpr int kCaptionGap = 8;
constexpr int kTextInset = 4;
constexpr int kFirstMarketGroup = 1;

/// Every online screen ends here: the field waits behind a message that the server is out of
/// reach, and OK on it returns to the field.
void notAvailable() {
    // A Draw handler can come here again while the message is up; leaving early keeps it from
    // being set anew each time. A frozen state without a message still gets one.
    if (nGameState == GAMESTATE_FROZEN && Msg_bSet) return;
    Net_nErrorCode = NetNextTask::ConnectionError;
    ChangeGameState(GAMESTATE_FROZEN);
    Msg_SetText(Text::ServerError, MsgFormat::TouchToClose);
}

}  // namespace

void Mail_Init(int) {
    notAvailable();
}
void NetDeal_Init() {
    notAvailable();
}
void NetMoney_Init() {
    notAvailable();
}
void Guild_Init(int) {
    notAvailable();
}

void Mail_PressKey(int) {
    notAvailable();
}
void NetInven_PressKey(int) {
    notAvailable();
}
void NetDeal_PressKey(int) {
    notAvailable();
}
void Register_PressKey(int) {
    notAvailable();
}
void Login_PressKey(int) {
    notAvailable();
}
void Castle_PressKey(int) {
    notAvailable();
}
void NetMoney_PressKey(int) {
    notAvailable();
}
void Guild_PressKey(int) {
    notAvailable();
}
void CashItem_PressKey(int) {
    notAvailable();
}

// Drawing is the first thing a screen without an Init does, so it hands control back too.
void Mail_Draw() {
    notAvailable();
}
void Register_Draw() {
    notAvailable();
}
void NetInven_Draw() {
    notAvailable();
}
void NetDeal_Draw() {
    notAvailable();
}
void Login_Draw() {
    notAvailable();
}
void Castle_Draw() {
    notAvailable();
}
void NetMoney_Draw() {
    notAvailable();
}
void Guild_Draw() {
    notAvailable();
}
void CashItem_Draw() {
    notAvailable();
}

int NetDeal_GetPrice(int) {
    return 0;
}

void NetDeal_MakeShop() {
    // Any tab value other than 1 becomes 0; no goods are built.
    g_NetworkShopTab = g_NetworkShopTab == 1 ? 1 : 0;
}

int NetDeal_GetGroup() {
    return kFirstMarketGroup;
}

void drawNotice() {}

void UI_DrawTextField(int x, int y, int caption, MediaHandle text, int width, int selected) {
    SetColor(Palette::White);
    // Fill and border take inclusive corners, hence the - 1: at x 10 and width 100 they span 10 to
    // 109. The cursor frame takes a size instead and lies two pixels outside, so its width is 104.
    FillRect(x, y, x + width - 1, y + kFieldHeight - 1);
    SetColor(Palette::Black);
    DrawRect(x, y, x + width - 1, y + kFieldHeight - 1);
    Text_DrawStr(text, x + kTextInset, y + kTextInset, Palette::Black, Palette::Black, 0);
    if (selected) UI_DrawCursorRect(x - 2, y - 2, width + 4, kFieldHeight + 4, 1);
    // Rules out -1 for no caption and also an id outside the text table.
    if (caption >= 0 && TextStr.contains(caption))
        Text_DrawStr(TextStr_strText[caption], x + width + kCaptionGap, y + kTextInset, Palette::Readable,
                     Palette::Readable, 0);
}

void OnlineScreens_Reset() {
    g_NetworkShopTab = 0;
}
