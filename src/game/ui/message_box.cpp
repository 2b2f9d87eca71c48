#include "game/ui/message_box.h"

#include <algorithm>
#include <string>

#include "game/data/ids/phrases.h"
#include "game/data/ids/symbols.h"
#include "game/data/png_resources.h"
#include "game/data/tables/texts.h"
#include "game/online/connection.h"
#include "game/shell/analytics.h"
#include "game/shell/frame.h"
#include "game/shell/sound_cues.h"
#include "game/shell/system_events.h"
#include "game/ui/avatar_parts.h"
#include "game/ui/drawing_kit.h"
#include "game/ui/input_form.h"
#include "game/ui/markup.h"
#include "game/ui/text_box.h"
#include "game/ui/widgets.h"
#include "game/world/game_state.h"
#include "platform/text.h"
#include "runtime/draw.h"
#include "runtime/key_layout.h"
#include "runtime/media_arena.h"
#include "runtime/screen.h"
#include "runtime/strings.h"
#include "runtime/text_input.h"

int Msg_bSet = 0;
int Msg_nTextID = kNoMessage;
int Msg_nFormat = 0;
int Msg_nCursor = 0;
int Msg_nFramCount = 0;
MediaHandle Msg_strInput;
int TEdit_bActive = 0;

namespace {

MessageBoxHooks hooks;
/// The server error notice reports its usage event once per opening, not on every frame.
bool errorNoticeReported = false;

constexpr int kOpeningSteps = 5;
constexpr int kLineGap = 8;
constexpr int kCountMargin = 72;
constexpr int kExtraRowHeight = 28;
constexpr int kBoxPadding = 46;
constexpr int kMinBandHeight = 90;
constexpr int kTextTop = 22;
constexpr int kSlotPitch = 22;
constexpr int kClearKey = 13;
constexpr int kPartyPage = 3;
constexpr int kPartySlots = 3, kShortcutSlots = 5;
constexpr int kFieldWidth = 100;

int buttonHeight() {
    return gTextImgArray[0].height;
}

/// The text of the open box, built in g_strCommon.
void buildText() {
    const int id = Msg_nTextID;
    if (id == static_cast<int>(kServerMessageText)) {
        StrCpy(g_strCommon, Net_strMsg);
        return;
    }
    if (!TextStr.contains(id)) {
        StrCpy(g_strCommon, Symbol_strText[Sym::Empty]);
        return;
    }
    const MediaHandle source = TextStr_strText[id];
    switch (static_cast<Text>(id)) {
    case Text::SiegeAttackQuestion:
    case Text::SiegeDefendQuestion: MakeStr1(g_strCommon, source, 3); break;
    case Text::GemPurchaseQuestion: MakeStr1(g_strCommon, source, 1000); break;
    case Text::OnlinePrice: MakeStr1(g_strCommon, source, Net_nPrice); break;
    case Text::GuildMessage:
    case Text::GuildMessageSent: MakeStrStr(g_strCommon, source, Net_strMsg); break;
    case Text::ServerError: {
        MakeStr1(strTemp1, Symbol_strText[Sym::ErrorCode], 0);
        std::string joined(MediaText(source));
        joined += MediaText(strTemp1);
        StrCpy2(g_strCommon, joined.c_str());
        if (!errorNoticeReported) Analytics_Event(2, 8);
        errorNoticeReported = true;
        break;
    }
    default: StrCpy(g_strCommon, source); break;
    }
}

void drawYesNo(int top, int height) {
    const int y = top + height - 43;
    DrawPngPart(gMMenuText2,
                gTextImgArray[TextButton::Yes * kTextButtonLooks + UI_ButtonLook(TextButton::Yes)],
                SCREEN_HALF_WIDTH - 100, y, kAnchorLeft, nullptr);
    DrawPngPart(gMMenuText2, gTextImgArray[TextButton::No * kTextButtonLooks + UI_ButtonLook(TextButton::No)],
                SCREEN_HALF_WIDTH + 100, y, kAnchorRight, nullptr);
}

void drawSlotRow(int y) {
    const int slots =
        nGameState == GAMESTATE_MENU && nGameSubState == kPartyPage ? kPartySlots : kShortcutSlots;
    const int first = UI_nX + (UI_nW - (kSlotPitch * slots - 4)) / 2;
    for (int slot = 0; slot < slots; ++slot) {
        const int x = first + kSlotPitch * slot;
        SetColor(Palette::Black);
        UI_DrawCrossRect(x - 1, y - 1, 20, 20);
        if (slot == Msg_nCursor) UI_DrawCursorRect(x - 3, y - 3, 24, 24, 1);
    }
}

/// Game-server requests that confirmed boxes send.
namespace Request {
enum Id : int { GuildInfo = 2, JoinGuild = 62, RemoveFromGuild = 63, ArenaEnter = 80 };
}
/// Follow-up tasks of the connection that the box hands on or rewrites.
namespace FollowUp {
enum Id : int {
    ConnectForLogin = 1003,
    ConnectToField = 1004,
    LeaveToField = 2000,
    LeaveToLogin = 2003,
    SpecialWarp = 2017,
};
}

// Confirmed actions. A handler answers true when the call ends with it.
struct Answer {
    int key = 0;
    bool ok = false;
    bool clear = false;
    bool yes = false;
    bool no = false;
};
using Action = bool (*)(const Answer&);

bool startNewGame(const Answer& a) {
    if (a.yes) SetCurrentState(ShellState::Game, GAMESTATE_CREATE);
    return false;
}

/// Follow-ups that open a web page instead of a connection.
constexpr int kWebFollowUpFirst = 3000, kWebFollowUpLast = 3002;
/// Follow-ups after which declining to connect goes back to the field.
constexpr int kDeclineToField1 = 1004, kDeclineToField2 = 1007;

bool connectQuestion(const Answer& a) {
    if (a.yes) {
        if (Net_nNextTask >= kWebFollowUpFirst && Net_nNextTask <= kWebFollowUpLast) {
            // The maker's own page has no address in this build: nothing opens for it.
            if (Net_nNextTask != kWebFollowUpFirst)
                BackToBrowser(WV_CONST_STRING[static_cast<int>(Phrase::FirstWebAddress) + Net_nNextTask -
                                              kWebFollowUpFirst]);
            return true;
        }
        DoStopSound(0);
        Msg_InitBox();
        if (hooks.connect) hooks.connect(Net_nNextTask);
        Analytics_Event(2, 6);
        return true;
    }
    if ((Net_nNextTask == kDeclineToField1 || Net_nNextTask == kDeclineToField2) && (a.no || a.clear))
        ChangeGameState(GAMESTATE_FIELD);
    else
        Analytics_Event(2, 9);
    return false;
}

bool backToNpcTalk(const Answer& a) {
    if (a.ok || a.clear) ChangeGameState(GAMESTATE_NPC_TALK);
    return false;
}

bool backToField(const Answer& a) {
    if (a.ok || a.clear) ChangeGameState(GAMESTATE_FIELD);
    return false;
}

bool backToFieldOnYes(const Answer& a) {
    if (a.yes) ChangeGameState(GAMESTATE_FIELD);
    return false;
}

bool leavePartyPage(const Answer& a) {
    if (a.yes) nGameSubState = 0;
    return false;
}

template <int Request>
bool requestOnYes(const Answer& a) {
    if (!a.yes) return false;
    Net_Send(Request, 0);
    return true;
}

bool enterArena(const Answer& a) {
    if (!a.yes) return false;
    Msg_InitBox();
    Net_Send(Request::ArenaEnter, 0);
    return true;
}

bool guildRequest(const Answer& a) {
    if (a.ok || a.clear) Net_Send(Request::GuildInfo, 0);
    return false;
}

bool leaveForSpecialWarp(const Answer& a) {
    if (!a.yes) return false;
    Msg_InitBox();
    Net_Disconnect(FollowUp::SpecialWarp);
    return true;
}

/// Puts the main menu's pictures and cursors back for a return to it.
void prepareMainMenu() {
    nMenuIndex.fill(0);
    if (!gMainMenuBackimg) Load_PNGImage("i_05.png", &gMainMenuBackimg, 1);
    if (!gBackBox) Load_PNGImage("022.png", &gBackBox, 1);
    Parts_Init();
}

bool quitToTitle(const Answer& a) {
    if (!a.yes) return false;
    Msg_InitBox();
    prepareMainMenu();
    DoStopSound(Sound_nBGM_Ambi);
    SetCurrentState(ShellState::MainMenu, kNoGameState);
    return true;
}

bool leaveOnlinePlay(const Answer& a) {
    if (a.yes) {
        Msg_InitBox();
        prepareMainMenu();
        Net_Disconnect(Net_nNextTask);
        return true;
    }
    if (a.no || a.clear) {
        Msg_InitBox();
        if (nGameState == GAMESTATE_REGISTER) {
            // Leaving the registration is refused: its follow-up connects again instead.
            if (Net_nNextTask == FollowUp::LeaveToLogin) Net_nNextTask = FollowUp::ConnectForLogin;
            if (Net_nNextTask == FollowUp::LeaveToField) Net_nNextTask = FollowUp::ConnectToField;
        }
        return true;
    }
    return false;
}

struct MessageAction {
    Text text;
    Action run;
};

// The texts whose confirmation does something of its own; every other text only closes.
constexpr MessageAction kActions[] = {
    {Text::NewGameOverSlot, startNewGame},
    {Text::ConnectQuestion, connectQuestion},
    {Text::PartyNotInTown, leavePartyPage},
    {Text::GuildJoinQuestion, requestOnYes<Request::JoinGuild>},
    {Text::GuildRemoveQuestion, requestOnYes<Request::RemoveFromGuild>},
    {Text::ServerRefused, backToNpcTalk},
    {Text::NeedsGuild, backToField},
    {Text::QuitToTitleQuestion, quitToTitle},
    {Text::ArenaResult, backToFieldOnYes},
    {Text::ArenaReady, enterArena},
    {Text::LeaveOnline, leaveOnlinePlay},
    {Text::GuildWelcome, guildRequest},
    {Text::LeaveForWarp, leaveForSpecialWarp},
};

Action actionOf(int textId) {
    for (const MessageAction& entry : kActions)
        if (static_cast<int>(entry.text) == textId) return entry.run;
    return nullptr;
}

}  // namespace

void Msg_SetHooks(const MessageBoxHooks& newHooks) {
    hooks = newHooks;
}

int Msg_SetText(int textId, int format) {
    if (textId == kNoMessage) return -1;
    Msg_bSet = 1;
    Msg_nTextID = textId;
    Msg_nFormat = format;
    Msg_nCursor = 0;
    Msg_nFramCount = 0;
    if (format == MsgFormat::TextField) StrCpy(Msg_strInput, Symbol_strText[Sym::Empty]);
    InitTBotton(gTButtonMsg);
    errorNoticeReported = false;
    return 0;
}

int Msg_SetText(Text text, int format) {
    return Msg_SetText(static_cast<int>(text), format);
}

void Msg_InitBox() {
    Msg_bSet = 0;
    Msg_nTextID = kNoMessage;
    Desc_bRepaint = 1;
}

void Msg_Draw() {
    TKX_grpEnd();
    TKX_grpBegin();
    buildText();
    g_nReturn = Msg_DrawBox(Msg_nFormat, g_strCommon);
    const int y = UI_nY + g_nReturn + 4;
    if (Msg_nFramCount < kOpeningSteps) return;
    if (Msg_nFormat == MsgFormat::SlotRow) drawSlotRow(y);
    if (Msg_nFormat == MsgFormat::TextField)
        UI_DrawField(UI_nX + (UI_nW - kFieldWidth) / 2, y, kFieldWidth, -1, Msg_strInput, Msg_nCursor == 0);
}

int Msg_DrawBox(int format, MediaHandle text) {
    UI_nGap = kLineGap;
    // Counted on every frame: other bands advance the animation too, so no frame is sure to be first.
    const int lines = Text_Process(text, TextMode::Count, SCREEN_WIDTH - kCountMargin, TextFont::Medium,
                                   Palette::White, 0, 0, 0);
    const int textHeight = (TK_grpGetFontHeight(kFontMedium) + kLineGap) * lines;
    int content = textHeight;
    if (format == MsgFormat::SlotRow || format == MsgFormat::List || format == MsgFormat::TextField)
        content += kExtraRowHeight;
    if (format == MsgFormat::YesNo) content += buttonHeight();
    const int height = content + kBoxPadding;
    UI_SetCoord(SCREEN_WIDTH, height, 0, 0, SCREEN_WIDTH, SCREEN_HEIGHT);
    UI_DrawMsgBox(UI_nX, UI_nY, UI_nW, height, format);
    if (format == MsgFormat::YesNo) {
        SetTBotton(gTButtonMsg, SCREEN_HALF_WIDTH - 110, UI_nY + height - 46, 66, 36);
        SetTBotton(gTButtonMsg, SCREEN_HALF_WIDTH + 56, UI_nY + height - 43, 66, 36);
    }
    if (Msg_nFramCount >= kOpeningSteps) {
        const bool centred = format == MsgFormat::YesNo || format == MsgFormat::TouchToClose;
        const int align = GetFontAlign();
        SetFontAlign(centred ? kAlignCenter : kAlignLeft);
        Text_Process(text, TextMode::Draw, UI_nW, TextFont::Medium, Palette::White, kLineGap,
                     centred ? SCREEN_HALF_WIDTH : UI_nX, UI_nY + kTextTop);
        SetFontAlign(align);
        if (format == MsgFormat::YesNo) drawYesNo(UI_nY, height);
    }
    return textHeight;
}

void UI_DrawMsgBox(int, int y, int, int h, int) {
    TKX_grpEnd();
    TKX_grpBegin();
    const int band = std::max(h, kMinBandHeight);
    const int bandTop = y - 3 - (band - h) / 2;
    const int step = band / kOpeningSteps;
    const int shown = Msg_nFramCount * step;
    const int top = bandTop + (band - shown) / 2;
    DrawFillRectEx(0, top, SCREEN_WIDTH, shown, 15, 15, 15, 255);
    if (Msg_nFramCount > 1) {
        DrawFillRectEx(0, top, SCREEN_WIDTH, 2, 0, 0, 0, 255);
        DrawFillRectEx(0, top + shown - 2, SCREEN_WIDTH, 2, 0, 0, 0, 255);
        DrawFillRectEx(0, top + 2, SCREEN_WIDTH, 1, 72, 69, 50, 255);
        DrawFillRectEx(0, top + shown - 3, SCREEN_WIDTH, 1, 72, 69, 50, 255);
        DrawFillRectEx(0, top + 3, SCREEN_WIDTH, 1, 142, 136, 98, 255);
        DrawFillRectEx(0, top + shown - 4, SCREEN_WIDTH, 1, 142, 136, 98, 255);
    }
    Msg_nFramCount = std::min(Msg_nFramCount + 1, kOpeningSteps);
}

void MsgBox_PressKey(int key) {
    const int k = KeySet_Redefine(key);
    Answer a;
    a.key = k;
    a.ok = k == KeySet_nData[kKeyRoleOk];
    a.clear = k == kClearKey;
    const bool firstButton =
        Msg_nCursor == 0 || Msg_nFormat == MsgFormat::TouchToClose || Msg_nFormat == MsgFormat::ServerNotice;
    a.yes = a.ok && firstButton;
    a.no = a.ok && !firstButton && Msg_nCursor == 1;
    if (const Action action = actionOf(Msg_nTextID); action && action(a)) return;
    if (nState == ShellState::Game && nGameState == GAMESTATE_FROZEN && (a.ok || a.clear))
        ChangeGameState(GAMESTATE_FIELD);
    bool moved = false;
    if (Msg_nFormat == MsgFormat::YesNo) moved = IForm_PressKeyDir(key, Msg_nCursor, 2) == 1;
    if (Msg_nFormat == MsgFormat::TextField) moved = IForm_PressKeyDir(key, Msg_nCursor, 3) == 1;
    if (Msg_nFormat == MsgFormat::List) moved = Array_MoveIndex(key) == 1;
    if (moved) return;
    if (a.ok || a.clear) Msg_InitBox();
}

void MessageBox_Reset() {
    Msg_bSet = 0;
    Msg_nTextID = kNoMessage;
    Msg_nFormat = 0;
    Msg_nCursor = 0;
    Msg_nFramCount = 0;
    SetMediaSize(Msg_strInput, 0);
    TEdit_bActive = 0;
    hooks = {};
    errorNoticeReported = false;
}
