#include "game/ui/message_box.h"
#include "game/online/backup_screens.h"

#include <algorithm>
#include <string>

#include "game/character/character_drawing.h"
#include "game/character/character_pool.h"
#include "game/character/party_state.h"
#include "game/character/pools.h"
#include "game/character/shortcuts.h"
#include "game/data/cells/frames.h"
#include "game/data/ids/items.h"
#include "game/data/ids/phrases.h"
#include "game/data/ids/symbols.h"
#include "game/data/png_resources.h"
#include "game/data/registrations.h"
#include "game/data/tables/actions.h"
#include "game/data/tables/heroes.h"
#include "game/data/tables/texts.h"
#include "game/item/held_item.h"
#include "game/item/inventory.h"
#include "game/item/item_pool.h"
#include "game/item/item_rules.h"
#include "game/item/item_use.h"
#include "game/online/connection.h"
#include "game/online/online_screens.h"
#include "game/shell/analytics.h"
#include "game/shell/frame.h"
#include "game/shell/game_keys.h"
#include "game/shell/system_events.h"
#include "game/ui/description_box.h"
#include "game/ui/drawing_kit.h"
#include "game/ui/game_menu.h"
#include "game/ui/input_form.h"
#include "game/ui/list_widget.h"
#include "game/ui/markup.h"
#include "game/ui/text_box.h"
#include "game/world/game_state.h"
#include "platform/text.h"
#include "runtime/arena_image.h"
#include "runtime/draw.h"
#include "runtime/key_layout.h"
#include "runtime/media_arena.h"
#include "runtime/screen.h"
#include "runtime/strings.h"

int Msg_bSet = 0;
int Msg_nTextID = kNoMessage;
int Msg_nFormat = 0;
int Msg_nCursor = 0;
int Msg_nFramCount = 0;
MediaHandle Msg_strInput;
int TEdit_bActive = 0;

namespace {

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
constexpr int kSlotFrame = 20;
constexpr int kSlotPicture = 17;
constexpr int kSlotCursor = 24;
constexpr int kPartySlots = 3;
constexpr int kFieldWidth = 100;
/// The form buttons beside the text field: OK and cancel, 34 px each with a gap between them.
constexpr int kFormButton = 34;
constexpr int kFormButtonsWidth = kFormButton * 2 + 8;
constexpr int kFormButtonsGap = 12;
/// Text that is not centred keeps the margin that its lines were counted with.
constexpr int kLeftMargin = kCountMargin / 2;
constexpr int kListRowGap = 2;
/// The band's top reaches 3 px above the box, and its edge lines take 4 px inside it.
constexpr int kBandEdge = 3 + 4;
/// Each row draws its cursor or frame a few pixels above its top.
constexpr int kRowInset = 3;
/// The list rows' font and colour: readable on the dark band.
constexpr int kListColour = 55;
/// Label pictures beside the party slots start at this entry of the key labels.
constexpr int kPartyLabelFirst = 6;
/// The player market's NPC function; its prices are in Gems.
constexpr int kPlayerMarket = 17;
constexpr int kPriceListFirst = 15, kPriceListLast = 16;
constexpr int kArenaWinPrefixes = 5;
constexpr uint32_t kInGuildBit = 0x80000000u;

int buttonHeight() {
    return gTextImgArray[0].height;
}

/// The room under the text: one row, or as many list rows as the list shows.
int extraRowHeight(int format) {
    if (format == MsgFormat::SlotRow || format == MsgFormat::TextField) return kExtraRowHeight;
    if (format != MsgFormat::List) return 0;
    const int rows = (TK_grpGetFontHeight(kFontMedium) + kListRowGap) * std::max(Array_nViewHeight, 1);
    return std::max(kExtraRowHeight, rows + 8);
}

/// Where the text field and its buttons sit, from the row's top.
int fieldX() {
    return UI_nX + (UI_nW - kFieldWidth - kFormButtonsGap - kFormButtonsWidth) / 2;
}

int heldItem() {
    return Cursor_GItem(Cursor_nInfo);
}

/// dst = first followed by second; neither may be dst.
void joinTexts(MediaHandle& dst, MediaHandle first, MediaHandle second) {
    std::string joined(MediaText(first));
    joined += MediaText(second);
    StrCpy2(dst, joined.c_str());
}

/// The price a buy or sell question names, as a text in strTemp1.
void priceText(bool buying) {
    const int item = heldItem();
    if (NPC_nFuncType == kPlayerMarket) {
        const int price = Item_IsIndex(item) ? NetDeal_GetPrice(itemPool[item].dataId()) : 0;
        MakeStr1(strTemp1, WV_CONST_STRING[Phrase::MarketPriceFormat], price * Cursor_nCount);
        return;
    }
    int price = 0;
    if (NPC_nFuncType >= kPriceListFirst && NPC_nFuncType <= kPriceListLast)
        price = ArrTemp_nList.contains(Array_nIndex) ? ArrTemp_nList[Array_nIndex] : 0;
    else if (Item_IsIndex(item))
        price = (buying ? Item_GetPrice(item) : Item_GetDealPrice(item)) * Cursor_nCount;
    MakeStr1(strTemp1, WV_CONST_STRING[Phrase::PriceFormat], price);
}

MediaHandle listLabel() {
    return Array_strList.contains(Array_nIndex) ? Array_strList[Array_nIndex] : MediaHandle{};
}

int selectedRow() {
    return nSelectedCharacter;
}

/// The selected hero's name followed by its class in brackets, in strTemp1.
void heroWithClass() {
    const int row = selectedRow();
    if (row < 0 || row >= kPlayerRows) {
        StrCpy(strTemp1, Symbol_strText[Sym::Empty]);
        return;
    }
    const int heroClass = charPool[row].heroClass;
    MakeStrStr(strTemp2, WV_CONST_STRING[Phrase::ClassInBrackets],
               Class.contains(heroClass) ? Class_strName[heroClass] : MediaHandle{});
    joinTexts(strTemp1, Hero_strName[row], strTemp2);
}

MediaHandle skillName(int action) {
    return ActData.contains(action) ? ActData_strName[action] : Symbol_strText[Sym::Empty];
}

/// A nickname and a date, joined, in strTemp2.
void nicknameAndDate(const char* nickname, const char* date) {
    std::string joined(nickname);
    joined += ' ';
    joined += date;
    StrCpy2(strTemp2, joined.c_str());
}

/// Message 250 names the backup and, when the slot holds a game, first the game it replaces.
void backupLoadText(MediaHandle source) {
    const int slot = LoadSelect_GetSlot();
    nicknameAndDate(LoadSelect_GetNickName(slot), LoadSelect_GetDate(slot));
    MakeStrStr(strTemp1, TextStr_strText[Text::BackupRecord], strTemp2);
    if (!Array_nList.contains(slot) || Array_nList[slot] == kNone) {
        StrCpy(g_strCommon, strTemp1);
        return;
    }
    std::string replaced(MediaText(Hero_strName.contains(slot) ? Hero_strName[slot] : MediaHandle{}));
    replaced += ' ';
    replaced += MediaText(Array_strList.contains(slot) ? Array_strList[slot] : MediaHandle{});
    StrCpy2(strTemp2, replaced.c_str());
    MakeStrStr(g_strCommon, source, strTemp2);
    std::string whole(MediaText(g_strCommon));
    whole += ' ';
    whole += MediaText(strTemp1);
    StrCpy2(g_strCommon, whole.c_str());
}

/// The arena costs the square of a tenth of the main hero's level, times 20, and at least 1.
int arenaFeeOf() {
    const int level = charPool.contains(Save_nMainPlayer) ? charPool[Save_nMainPlayer].level() : 0;
    return std::max(1, (level / 10) * (level / 10) * 20);
}

/// The text of the open box, built in g_strCommon.
void buildText() {
    const int id = Msg_nTextID;
    if (id == static_cast<int>(kServerMessageText)) {
        StrCpy(g_strCommon, Net_strMsg);
        return;
    }
    if (id == static_cast<int>(kHiddenSkillText)) {
        MakeStrStr(g_strCommon, TextStr_strText[Text::SkillBookQuestion], skillName(g_hiddenSkillIndex));
        return;
    }
    if (!TextStr.contains(id)) {
        StrCpy(g_strCommon, Symbol_strText[Sym::Empty]);
        return;
    }
    const MediaHandle source = TextStr_strText[id];
    switch (static_cast<Text>(id)) {
    case Text::BuyQuestion:
    case Text::SellQuestion:
        priceText(id == static_cast<int>(Text::BuyQuestion));
        MakeStrStr(g_strCommon, source, strTemp1);
        break;
    case Text::GuildJoinQuestion:
    case Text::GuildRemoveQuestion: MakeStrStr(g_strCommon, source, listLabel()); break;
    case Text::ArenaFeeQuestion: MakeStr1(g_strCommon, source, arenaFeeOf()); break;
    case Text::SiegeAttackQuestion:
    case Text::SiegeDefendQuestion: MakeStr1(g_strCommon, source, kSiegeCost); break;
    case Text::QuestRewards: MakeStrStr(g_strCommon, source, Text_strData); break;
    case Text::GemPurchaseQuestion: MakeStr1(g_strCommon, source, kGemPurchaseCost); break;
    case Text::SkillResetQuestion:
        heroWithClass();
        MakeStrStr(g_strCommon, source, strTemp1);
        break;
    case Text::SkillBookQuestion: {
        const int item = heldItem();
        MakeStrStr(g_strCommon, source, skillName(Item_IsIndex(item) ? Item_GetValue(item) : kNone));
        break;
    }
    case Text::ServerError:
        MakeStr1(strTemp1, Symbol_strText[Sym::ErrorCode], Net_nErrorCode);
        joinTexts(g_strCommon, source, strTemp1);
        if (!errorNoticeReported) Analytics_Event(2, 8);
        errorNoticeReported = true;
        break;
    case Text::ArenaResult: {
        const int wins = std::clamp(Net_nWinCount, 0, kArenaWinPrefixes - 1);
        MakeStrStr(strTemp1, source, Net_strUser);
        joinTexts(g_strCommon, WV_CONST_STRING[static_cast<int>(Phrase::ArenaPrefixNoWin) + wins], strTemp1);
        break;
    }
    case Text::GuildWelcome:
        if (static_cast<uint32_t>(Net_nGuildInfo) & kInGuildBit)
            MakeStrStr(strTemp2, WV_CONST_STRING[Phrase::GuildPrefix], Net_strGuild);
        else
            StrCpy(strTemp2, Symbol_strText[Sym::Empty]);
        MakeStrStr(strTemp1, source, Net_strID);
        joinTexts(g_strCommon, strTemp2, strTemp1);
        break;
    case Text::GuildMessage:
    case Text::GuildMessageSent: MakeStrStr(g_strCommon, source, Net_strMsg); break;
    case Text::FestivalCoinQuestion:
        MakeStr1(g_strCommon, source, Inven_GetItemCount(ItemId::FestivalCoin));
        break;
    case Text::OnlinePrice: MakeStr1(g_strCommon, source, Net_nPrice); break;
    case Text::BackupSaveQuestion:
    case Text::BackupSaved:
        nicknameAndDate(SaveSelect_GetNickName(), SaveSelect_GetDate());
        MakeStrStr(g_strCommon, source, strTemp2);
        break;
    case Text::BackupLoadQuestion: backupLoadText(source); break;
    case Text::BackupLoaded:
        nicknameAndDate(LoadSelect_GetNickName(LoadSelect_GetSlot()),
                        LoadSelect_GetDate(LoadSelect_GetSlot()));
        MakeStrStr(g_strCommon, source, strTemp2);
        break;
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

bool onPartyPage() {
    return nState == ShellState::Game && nGameState == GAMESTATE_MENU && nGameSubState == MenuPage::Party;
}

void drawPartySlot(int slot, int x, int y) {
    SetColor(Palette::Black);
    UI_DrawCrossRect(x - 1, y - 1, kSlotFrame, kSlotFrame);
    const int row = nPlayerList[slot];
    if (row == kNone) {
        CopyImage(x, y, imgActBlank);
    } else {
        SetClip(x, y, x + kSlotPicture, y + kSlotPicture);
        Char_DrawPlayerDefault(row, x, y, 0);
        ResetClip();
    }
    const int label = KeySet_nImg[kPartyLabelFirst + slot];
    if (imgUI_Num.contains(label)) CopyImage(x - 1, y - 1, imgUI_Num[label]);
}

void drawSlotRow(int y) {
    const int slots = Msg_SlotCount();
    const int first = UI_nX + (UI_nW - (kSlotPitch * slots - 4)) / 2;
    const int hero = selectedRow();
    for (int slot = 0; slot < slots; ++slot) {
        const int x = first + kSlotPitch * slot;
        if (slots == kPartySlots)
            drawPartySlot(slot, x, y);
        else if (hero >= 0 && hero < kPlayerRows)
            SCKey_Draw(x, y, hero, playerData[hero].shortcuts[slot], KeySet_nImg[slot], Pause_nTime);
        if (slot == Msg_nCursor) UI_DrawCursorRect(x - 3, y - 3, kSlotCursor, kSlotCursor, 1);
        SetTBotton(gTButtonMsg, x - 3, y - 3, kSlotCursor, kSlotCursor);
    }
}

/// The band is the windows' leather: the middle of the window centre on the left half of the screen
/// and its mirror image on the right, since the screen is wider than the piece and two cuts side by
/// side would meet at a seam; a band taller than the piece repeats it downwards.
void drawBandLeather(int top, int shown) {
    using FramesSheet::WindowCentre;
    const int half = SCREEN_WIDTH / 2;
    const int sourceLeft = WindowCentre.x + (WindowCentre.width - half) / 2;
    for (int done = 0; done < shown;) {
        const int rows = std::min(shown - done, WindowCentre.height);
        const int sourceTop = WindowCentre.y + (WindowCentre.height - rows) / 2;
        DrawPngPartEx(gMMenuBack, sourceLeft, sourceTop, half, rows, 0, top + done, kAnchorLeft, nullptr);
        GrpContext mirrored;
        TK_grpInitContext(&mirrored);
        const int offset[2] = {SCREEN_WIDTH, top + done};
        const int centre[2] = {0, 0};
        const int scale[2] = {-100, 100};
        TK_grpSetContext(&mirrored, kGrpKeyOffset, offset);
        TK_grpSetContext(&mirrored, kGrpKeyCenter, centre);
        TK_grpSetContext(&mirrored, kGrpKeyScale, scale);
        if (gMMenuBack)
            TK_grpDrawImage(WV_pLBuffer, 0, 0, half, rows, gMMenuBack, sourceLeft, sourceTop, &mirrored);
        done += rows;
    }
}

/// Brass rims along both edges of the band, lit from above as the decorated boxes' edges are:
/// a dark line, the bright face, its shadow and a dark line again.
void drawBandRims(int top, int shown) {
    struct Line {
        int offset, rgb;
    };
    constexpr Line kTopRim[] = {{0, 0x2A1810}, {1, 0xFFF0B0}, {2, 0xE4B846}, {3, 0x9B7323}, {4, 0x2A1810}};
    constexpr Line kBottomRim[] = {{0, 0x2A1810}, {1, 0xDCB042}, {2, 0x9B7323}, {3, 0x6A4A12}, {4, 0x2A1810}};
    for (const Line& line : kTopRim)
        if (line.offset < shown)
            DrawFillRectEx(0, top + line.offset, SCREEN_WIDTH, 1, line.rgb >> 16, line.rgb >> 8 & 0xFF,
                           line.rgb & 0xFF, 255);
    for (const Line& line : kBottomRim)
        if (line.offset < shown)
            DrawFillRectEx(0, top + shown - 1 - line.offset, SCREEN_WIDTH, 1, line.rgb >> 16,
                           line.rgb >> 8 & 0xFF, line.rgb & 0xFF, 255);
}

}  // namespace

int Msg_SlotCount() {
    return onPartyPage() ? kPartySlots : kShortcutSlots;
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
    if (Msg_nFramCount < kOpeningSteps) return;
    // The row is centred between the text's last line and the band's lower edge lines.
    const int textBottom = kTextTop + g_nReturn - kLineGap;
    const int room = UI_nH - kBandEdge - textBottom;
    const int y = UI_nY + textBottom + (room - extraRowHeight(Msg_nFormat)) / 2 + kRowInset;
    // The row's touch areas are laid out anew with the row, on every frame.
    if (Msg_nFormat == MsgFormat::SlotRow || Msg_nFormat == MsgFormat::List ||
        Msg_nFormat == MsgFormat::TextField)
        InitTBotton(gTButtonMsg);
    switch (Msg_nFormat) {
    case MsgFormat::SlotRow: drawSlotRow(y); break;
    case MsgFormat::List: {
        const int pitch = TK_grpGetFontHeight(kFontMedium) + kListRowGap;
        for (int row = 0; row < Array_nViewHeight; ++row)
            SetTBotton(gTButtonMsg, UI_nX + kLeftMargin, y + pitch * row, UI_nW - kCountMargin, pitch);
        const int align = GetFontAlign();
        SetFontType(kFontMedium, kListColour, -1, kAlignLeft);
        Array_Draw(UI_nX + kLeftMargin, y, UI_nW - kCountMargin, TK_grpGetFontHeight(kFontMedium), 0,
                   kListRowGap, Array_nIndex);
        SetFontAlign(align);
        break;
    }
    case MsgFormat::TextField: {
        // The field is the first of three choices; OK and cancel beside it are the other two.
        const int x = fieldX();
        UI_DrawTextField(x, y, -1, Msg_strInput, kFieldWidth, Msg_nCursor == 0);
        const int buttons = x + kFieldWidth + kFormButtonsGap;
        IForm_DrawDefaultButton(buttons, y + 3, kFormButtonsWidth, 3, Msg_nCursor);
        SetTBotton(gTButtonMsg, x, y, kFieldWidth, kExtraRowHeight - 6);
        SetTBotton(gTButtonMsg, buttons - 3, y, kFormButton + 6, kExtraRowHeight - 6);
        SetTBotton(gTButtonMsg, buttons + kFormButtonsWidth - kFormButton - 3, y, kFormButton + 6,
                   kExtraRowHeight - 6);
        break;
    }
    default: break;
    }
}

int Msg_DrawBox(int format, MediaHandle text) {
    UI_nGap = kLineGap;
    // Counted on every frame: other bands advance the animation too, so no frame is sure to be first.
    const int lines = Text_Process(text, TextMode::Count, SCREEN_WIDTH - kCountMargin, TextFont::Medium,
                                   Palette::White, 0, 0, 0);
    const int textHeight = (TK_grpGetFontHeight(kFontMedium) + kLineGap) * lines;
    int content = textHeight + extraRowHeight(format);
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
        // Centred text breaks at the width its lines were counted with too: at the full width it
        // ran to within a few pixels of the screen's edges, on fewer lines than the band was made for.
        if (centred)
            Text_Process(text, TextMode::Draw, UI_nW - kCountMargin, TextFont::Medium, Palette::White,
                         kLineGap, SCREEN_HALF_WIDTH, UI_nY + kTextTop);
        else
            Text_Process(text, TextMode::Draw, UI_nW - kCountMargin, TextFont::Medium, Palette::White,
                         kLineGap, UI_nX + kLeftMargin, UI_nY + kTextTop);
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
    drawBandLeather(top, shown);
    if (Msg_nFramCount > 1) drawBandRims(top, shown);
    Msg_nFramCount = std::min(Msg_nFramCount + 1, kOpeningSteps);
}

int Msg_TouchKey(int x, int y) {
    if (Msg_nFormat != MsgFormat::SlotRow && Msg_nFormat != MsgFormat::List &&
        Msg_nFormat != MsgFormat::TextField)
        return GameKey::None;
    for (int i = 0; i < gTButtonMsg.count; ++i) {
        const TouchRect& r = gTButtonMsg.rects[i];
        if (x < r.x || x >= r.x + r.width || y < r.y || y >= r.y + r.height) continue;
        if (Msg_nFormat == MsgFormat::List)
            Array_nIndex = (Array_nBeginY + i) * std::max(Array_nWidth, 1) + Array_nBeginX;
        else
            Msg_nCursor = i;
        return KeySet_nData[kKeyRoleOk];
    }
    // A touch beside the row puts the box away.
    return GameKey::Back;
}

void MessageBox_Reset() {
    Msg_bSet = 0;
    Msg_nTextID = kNoMessage;
    Msg_nFormat = 0;
    Msg_nCursor = 0;
    Msg_nFramCount = 0;
    SetMediaSize(Msg_strInput, 0);
    TEdit_bActive = 0;
    errorNoticeReported = false;
}
