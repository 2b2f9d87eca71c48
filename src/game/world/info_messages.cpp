/*
 * Shows short-lived messages over the game: a dark band across the screen and a balloon tied to a
 * tile, a character or a screen point. Creating a message claims its slot, builds the text and
 * sets a deadline; the process calls free slots past that deadline, and the draw calls show what
 * is left. The balloon's text is laid out once, in the shared text box, and both placement and
 * drawing read the box's width and line count from there. Laying out other text in that box while
 * a balloon is up therefore changes the balloon too.
 */
#include "game/world/info_messages.h"

#include <algorithm>
#include <string>

#include "game/character/character_pool.h"
#include "game/data/ids/items.h"
#include "game/data/ids/phrases.h"
#include "game/data/image_packs.h"
#include "game/data/tables/items.h"
#include "game/data/tables/monsters.h"
#include "game/data/tables/quests.h"
#include "game/data/tables/texts.h"
#include "game/item/item_rules.h"
#include "game/item/map_items.h"
#include "game/shell/frame.h"
#include "game/ui/drawing_kit.h"
#include "game/ui/markup.h"
#include "game/ui/text_box.h"
#include "game/world/camera.h"
#include "game/world/game_state.h"
#include "runtime/arena_image.h"
#include "runtime/clock.h"
#include "runtime/draw.h"
#include "runtime/media_arena.h"
#include "runtime/screen.h"
#include "runtime/strings.h"

// A slot is free exactly when its packed word is -1; the other fields of a free slot mean nothing.
Pool<InfoMsg, kInfoSlots> infomsgPool;
int InfoMsg_bOn = 0;
// Step of the band's animation. It advances once per drawn frame, not by the clock, and goes back
// to 0 when a band message is created.
int InfoMsgCnt = 0;
// Tick before which the balloon is not drawn.
int InfoMsg_nTime = 0;
int InfoMsg_pPinfo = 0;
int InfoMsg_nPiter = 0;
MediaHandle Talk_strData;
int32_t Talk_nInfo = -1;
int Talk_nCreateTime = 0;

// One entry per drawn frame: the band grows over the first steps, holds, shrinks again and ends on
// empty steps, where a finished band rests unseen.
const Pool<InfoBandStep, kInfoBandSteps> InfoMsgBoxAni{{
    {77, 10},  {87, 15},  {97, 20},  {107, 25}, {117, 30}, {127, 30}, {127, 30}, {127, 30},
    {127, 30}, {127, 30}, {127, 30}, {127, 30}, {127, 30}, {127, 30}, {127, 30}, {127, 30},
    {127, 30}, {127, 30}, {127, 30}, {127, 30}, {127, 30}, {127, 30}, {127, 30}, {117, 30},
    {107, 25}, {97, 20},  {87, 15},  {77, 20},  {0, 0},    {0, 0},
}};

namespace {

constexpr int kMessageFont = 2;
constexpr int kSecondColour = 4;
/// Balloons are white, so their text is laid out and drawn in black; the cream of the floating
/// messages is for dark backgrounds.
constexpr int kBalloonTextColour = 3;
constexpr int kBalloonPageLines = 10;
constexpr int kItemLines = 6;
/// Item lists keep this much of the screen's width free.
constexpr int kItemListMargin = 48;
/// A balloon opened outside character creation waits this long, so the frame that opened it is
/// drawn first.
constexpr int kBalloonDelayMs = 100;
/// The band shows its text between these steps.
constexpr int kBandTextFirst = 5, kBandTextLast = 23;
constexpr int kBandLastStep = kInfoBandSteps - 1;
/// Balloons of a tile: a line is a tile high, and the text leaves room for the item icons.
constexpr int kTileLineHeight = 28;
constexpr int kTileBoxExtra = 38, kTileTextInset = 35;
constexpr int kBoxExtra = 8, kTextInset = 5;
constexpr int kPointerOffset = 13;
constexpr int kQuestProgress = 1;

int now() {
    return GetTick(0);
}

// Does not check the range, so callers test the slot against the pool first.
bool freeSlot(int slot) {
    return infomsgPool[slot].packed == -1;
}

void setText(InfoMsg& message, const std::string& text) {
    StrCpy2(message.text, text.c_str());
}

/// The item list of a tile into the text box; false when nothing lies there.
bool listItemsOn(int x, int y) {
    g_nifoMsg = 1;
    TextOpt_Begin();
    int lines = 0;
    for (const int entry : ItemMap_nInfo) {
        if (lines >= kItemLines) break;
        // Free entries are skipped before their fields are unpacked. Bombs on the tile are left
        // out further down and do not use up one of the six lines.
        if (entry == ItemMapEntry::kFree) continue;
        if (ItemMapEntry::column(entry) != x || ItemMapEntry::row(entry) != y) continue;
        const int item = ItemMapEntry::item(entry);
        if (Item_GetItemData(item) == ItemId::Bomb) continue;
        Item_GetDisplayName(item);
        TextOpt_Add(OptionKind::Item, item, g_strCommon);
        ++lines;
    }
    Text_nDisplayWidth = std::min(Text_nDisplayWidth, SCREEN_WIDTH - kItemListMargin);
    if (lines == 0) return false;
    TextOpt_End();
    return true;
}

// The quest row must already be valid, as questText ensures; the condition is checked here and
// gives an empty name when out of range.
std::string targetName(int quest, int condition) {
    if (!QuestC.contains(condition)) return {};
    const int id = QuestC_nOption[condition];
    switch (QuestData_nType[quest]) {
    case 0:
    case 1:
    case 5: return ItemData.contains(id) ? std::string(MediaText(ItemData_strName[id])) : std::string();
    case 3: return Monster.contains(id) ? std::string(MediaText(Monster_strName[id])) : std::string();
    default: return std::string(MediaText(WV_CONST_STRING[Phrase::BlankStart]));
    }
}

// The low byte of a selects the text. With 1 it is progress and the higher bits are the condition
// row: a = 0x0501 reports on condition 5, with b as the count and c as the goal. Otherwise a = 0
// announces the start and any other value the completion.
void questText(InfoMsg& message, int quest, int a, int b, int c) {
    if (!QuestData.contains(quest)) return;
    if ((a & 0xFF) != kQuestProgress) {
        const bool begun = a == 0;
        if (!begun) message.colour = kInfoDoneColour;
        std::string text(MediaText(WV_CONST_STRING[begun ? Phrase::QuestBegun : Phrase::QuestComplete]));
        text += MediaText(QuestData_strTitle[quest]);
        setText(message, text);
        return;
    }
    std::string text = targetName(quest, a >> 8);
    MediaHandle count;
    if (QuestData_nTime[quest] == 1) {
        MakeStr1(count, WV_CONST_STRING[Phrase::QuestCountOnly], b);
    } else {
        MakeStr2(count, WV_CONST_STRING[Phrase::QuestCountOfGoal], b, c);
        if (b == c) message.colour = kInfoDoneColour;
    }
    text += MediaText(count);
    // The count string is a temporary in media memory and is released once its text has been
    // copied.
    SetMediaSize(count, 0);
    setText(message, text);
}

// An item list is already in the text box, put there by listItemsOn, so its width is taken as it
// stands. Other kinds copy their text in and wrap at half the screen's width.
void layOutBalloon(int kind, const InfoMsg& message) {
    int width = Text_nDisplayWidth;
    if (kind != InfoKind::kItems) {
        StrCpy(Text_strData, message.text);
        Text_pstrData = &Text_strData;
        width = std::min(SCREEN_WIDTH / 2, Text_GetStrWidth(message.text));
    }
    Text_SetType(kMessageFont, width, kBalloonPageLines, TextDisplay::Complete, TextScroll::Paged,
                 kBalloonTextColour);
    Text_SetString();
}

void drawBand(const InfoMsg& message) {
    const InfoBandStep step = InfoMsgBoxAni[std::clamp(InfoMsgCnt, 0, kBandLastStep)];
    const int y = SCREEN_HEIGHT / 3;
    SetFont(kMessageFont);
    // Centres the bar on the text line whatever its height: a bar of 30 with a font of 12 starts 9
    // pixels above the text.
    const int top = y - ((step.height - GetFontHeight()) >> 1);
    DrawFillRectEx(0, top, SCREEN_WIDTH, step.height, 0, 0, 0, step.alpha);
    if (InfoMsgCnt >= kBandTextFirst && InfoMsgCnt <= kBandTextLast) {
        SetFontType(kMessageFont, message.colour, kSecondColour, kAlignCenter);
        DrawStr(SCREEN_HALF_WIDTH, y, message.text);
    }
    // The step stops at the last entry, so a message that outlives the animation stays in its slot
    // with nothing visible.
    if (now() <= message.endTime && InfoMsgCnt < kBandLastStep) ++InfoMsgCnt;
}

// Needs the text box as layOutBalloon left it. A character's balloon goes above the figure when it
// fits there; the others go below the anchor and flip above it if they would cross the bottom of
// the screen.
InfoBalloon placeBalloon(const InfoMsg& message) {
    const int anchor = message.anchorKind, a = message.anchorA, b = message.anchorB;
    // The font must be set before its height is measured; the line gap depends on it.
    SetFont(kMessageFont);
    const int gap = kTileLineHeight - GetFontHeight();
    InfoBalloon box;
    int x = 0, y = 0;
    if (anchor == InfoAnchor::kTile) {
        box.width = Text_nDisplayWidth + kTileBoxExtra;
        box.height = Text_nLineCount * kTileLineHeight + 4;
        box.inset = kTileTextInset;
        x = (a - Screen_nBeginTileX) * 32 + Screen_nBeginX;
        y = (b - Screen_nBeginTileY) * 32 + Screen_nBeginY;
    } else {
        box.width = Text_nDisplayWidth + kBoxExtra;
        // Font height plus gap is again 28, so three lines give 3 x 28 + 4 = 88 pixels.
        box.height = (GetFontHeight() + gap) * Text_nLineCount + 4;
        box.inset = kTextInset;
        if (anchor == InfoAnchor::kCharacter && charPool.contains(a)) {
            x = charPool[a].screenX;
            y = charPool[a].screenY;
            if (box.height < y) {
                box.top = y - box.height;
                box.above = true;
            }
        } else {
            x = a;
            y = b;
        }
    }
    // Centres the box on a 32-pixel tile, then keeps it on screen: x = 10 with a width of 100
    // gives -24, moved to 0. The inner max matters for a box wider than the screen, since
    // std::clamp requires an upper bound not below the lower one.
    box.left = std::clamp(x + 16 - box.width / 2, 0, std::max(0, SCREEN_WIDTH - box.width));
    if (!box.above) {
        box.top = y + 32;
        if (box.top + box.height > SCREEN_HEIGHT) {
            box.top = y - box.height;
            box.above = true;
        }
    }
    // Taken from the anchor, not from the box, so the pointer still marks the target when the box
    // was pushed in from an edge.
    box.pointerX = x + kPointerOffset;
    return box;
}

void drawBalloon(const InfoMsg& message) {
    if (now() < InfoMsg_nTime) return;
    const InfoBalloon box = placeBalloon(message);
    const int gap = kTileLineHeight - GetFontHeight();
    SetColorRGB(90, 73, 57);
    UI_DrawBalloonRect(box.left, box.top, box.width, box.height);
    SetColor(0);
    UI_DrawCrossRect(box.left + 1, box.top + 1, box.width - 2, box.height - 2);
    // FillRect takes two corners, unlike the calls before it, which take a width and height.
    FillRect(box.left + 2, box.top + 2, box.left + box.width - 3, box.top + box.height - 3);
    SetFontType(kMessageFont, kBalloonTextColour, kSecondColour, kAlignLeft);
    Text_Draw(box.left + box.inset, box.top + 2 + gap / 2, gap);
    if (box.above) {
        // Without its picture loaded the balloon is drawn with no pointer.
        if (imgBalloonR.contains(0)) CopyImage(box.pointerX, box.top + box.height - 1, imgBalloonR[0]);
    } else if (imgBalloon.contains(0)) {
        CopyImage(box.pointerX, box.top - 4, imgBalloon[0]);
    }
}
}  // namespace

void InfoMsg_Init() {
    for (InfoMsg& message : infomsgPool) {
        // The text's media memory is released first, because overwriting the record would lose the
        // handle to it.
        SetMediaSize(message.text, 0);
        message = InfoMsg{};
    }
    InfoMsg_bOn = 0;
}

// Claims the slot even if a message is still in it; that message is replaced. The caller checks
// the range.
int InfoMsg_Allocate(int slot) {
    InfoMsg& message = infomsgPool[slot];
    message.endTime = 0;
    uint32_t packed = 0;
    InfoMsgWord::Slot::set(packed, slot);
    message.packed = static_cast<int32_t>(packed);
    InfoMsg_pPinfo = slot;
    return slot;
}

namespace {
// For a balloon, a, b and c also become the anchor: its two values and its kind. Quest progress
// stores only the condition part of a.
void create(int slot, int kind, MediaHandle text, int quest, int a, int b, int c) {
    if (!infomsgPool.contains(slot)) return;
    InfoMsg& message = infomsgPool[InfoMsg_Allocate(slot)];
    g_nifoMsg = 0;
    message.colour = 0;
    if (kind == InfoKind::kText) StrCpy(message.text, text);
    // An empty tile gives the slot back, so no empty balloon appears; whatever the slot showed
    // before is gone as well.
    if (kind == InfoKind::kItems && !listItemsOn(a, b)) {
        message.packed = -1;
        return;
    }
    if (kind == InfoKind::kQuest) questText(message, quest, a, b, c);
    if (slot == kInfoBalloon) {
        layOutBalloon(kind, message);
        const bool progress = kind == InfoKind::kQuest && (a & 0xFF) == kQuestProgress;
        message.anchorA = progress ? a >> 8 : a;
        message.anchorB = b;
        message.anchorKind = c;
        InfoMsg_nTime = now() + (nGameState != GAMESTATE_CREATE ? kBalloonDelayMs : 0);
    } else {
        InfoMsgCnt = 0;
    }
    message.endTime = now() + kInfoShowMs;
    InfoMsg_bOn = 1;
}
}  // namespace

void InfoMsg_Create(int slot, int kind, MediaHandle text, int a, int b, int c) {
    create(slot, kind, text, kNone, a, b, c);
}

void InfoMsg_Create(int slot, int kind, int quest, int a, int b, int c) {
    create(slot, kind, MediaHandle{}, quest, a, b, c);
}

int InfoMsg_Process(int slot) {
    if (!infomsgPool.contains(slot) || freeSlot(slot)) return 0;
    // A message is still live on the very tick of its deadline, which agrees with the test in
    // drawBand.
    if (now() > infomsgPool[slot].endTime) {
        infomsgPool[slot].packed = -1;
        return 0;
    }
    return 1;
}

void InfoMsg_ProcessAll() {
    int live = 0;
    for (InfoMsg_nPiter = 0; InfoMsg_nPiter < kInfoSlots; ++InfoMsg_nPiter)
        live += InfoMsg_Process(InfoMsg_nPiter);
    // The flag drops only when both the band and the balloon have run out, not when one of them
    // does.
    if (live == 0) InfoMsg_bOn = 0;
}

bool InfoMsg_InUse(int slot) {
    return infomsgPool.contains(slot) && !freeSlot(slot);
}

// Does not look at the deadline: a message keeps being drawn until InfoMsg_Process frees its slot.
void InfoMsg_Draw(int slot) {
    if (!InfoMsg_InUse(slot)) return;
    if (slot == kInfoBand)
        drawBand(infomsgPool[slot]);
    else
        drawBalloon(infomsgPool[slot]);
}

InfoBalloon InfoMsg_PlaceBalloon() {
    return placeBalloon(infomsgPool[kInfoBalloon]);
}

void Talk_Create(MediaHandle text, int x, int y, int kind, int flag) {
    StrCpy(Talk_strData, text);
    // The word is built from zero, so nothing of the previous talk remains in it.
    uint32_t info = 0;
    TalkWord::Kind::set(info, kind);
    TalkWord::Flag::set(info, flag != 0);
    TalkWord::Frames::set(info, 1);
    TalkWord::Step::set(info, 4);
    TalkWord::X::set(info, x);
    TalkWord::Y::set(info, y);
    Talk_nInfo = static_cast<int32_t>(info);
    Talk_nCreateTime = now();
}
