/*
 * Lays out, scrolls and draws the one shared grid of entry words, and cuts single fields out of
 * '&'-separated texts. A caller writes its entries first; Array_SetInfo then fixes the grid's
 * shape, Array_MoveIndex shifts the cursor and the window, and Array_Draw sends the visible cells
 * through Array_DrawDetail to Array_DrawID, which picks a painter by list type. The state is
 * global, so laying out a new list replaces the one before. Labels, parallel words and row numbers
 * are looked up by a cell's position, not by its entry word. Drawing the selected cell also
 * records its entry and place in the Desc_ globals.
 */
#include "game/ui/list_widget.h"

#include <algorithm>

#include "game/character/actions.h"
#include "game/character/character_images.h"
#include "game/character/character_pool.h"
#include "game/data/cells/boxes.h"
#include "game/data/cells/frames.h"
#include "game/data/cells/labels.h"
#include "game/data/ids/items.h"
#include "game/data/ids/phrases.h"
#include "game/data/ids/symbols.h"
#include "game/data/png_resources.h"
#include "game/data/registrations.h"
#include "game/data/tables/items.h"
#include "game/data/tables/maps.h"
#include "game/data/tables/monsters.h"
#include "game/data/tables/quests.h"
#include "game/data/tables/texts.h"
#include "game/item/held_item.h"
#include "game/item/inventory.h"
#include "game/item/item_icons.h"
#include "game/item/item_pool.h"
#include "game/item/item_rules.h"
#include "game/online/connection.h"
#include "game/online/online_screens.h"
#include "game/overlay/overlay_drawing.h"
#include "game/shell/frame.h"
#include "game/shell/system_events.h"
#include "game/touch/touch_router.h"
#include "game/ui/bitmap_font.h"
#include "game/ui/description_box.h"
#include "game/ui/drawing_kit.h"
#include "game/ui/game_menu.h"
#include "game/ui/hero_panels.h"
#include "game/ui/input_form.h"
#include "game/ui/markup.h"
#include "game/ui/message_box.h"
#include "game/ui/popup_menu.h"
#include "game/world/deaths.h"
#include "game/world/game_state.h"
#include "game/world/quest_state.h"
#include "runtime/arena_image.h"
#include "runtime/draw.h"
#include "runtime/screen.h"
#include "runtime/strings.h"

Pool<int, kListCells> Array_nList{};
int Array_nCount = 0;
int Array_nIndex = 0;
int Array_nType = 0;
int Array_nWidth = 0;
int Array_nHeight = 0;
int Array_nViewWidth = 0;
int Array_nViewHeight = 0;
int Array_nBeginX = 0;
int Array_nBeginY = 0;
int Array_nExpand = 0;
Pool<MediaHandle, kListLabels> Array_strList{};
// The message box reads the word at Array_nIndex as a price when the player buys from a price list
// or buys a cash item.
Pool<int, kListEntries> ArrTemp_nList{};
int ArrTemp_nCount = 0;
int Desc_nDataX = 0;
// Shared with the message box: a market purchase writes the item kind to word 0 and the cost to
// word 1, over whatever a list had put there.
Pool<int, kListEntries> Net_nDataInfo{};
int Desc_nDataY = 0;

namespace {

/// The palette colour of the player's own row on a ranking list.
constexpr int kOwnRowColour = 129;
/// The fonts of a save-slot row's name and date.
constexpr int kSlotNameFont = 4;
constexpr int kSlotDateFont = 3;
constexpr int kSlotDateDrop = 24;
/// The part of a face portrait that a save-slot row shows.
constexpr Cell kSlotFace{2, 3, 47, 46};
constexpr int kSlotBackdropAlpha = 100;
/// The row after the three save slots is the automatic save.
constexpr int kAutoSaveRow = 3;
constexpr int kAutoSaveCaption = 0xFFF7B6;

/// The rank phrases of the two ranking types: first, second, third, and any other place.
constexpr Phrase kRankPhrases[2][4] = {
    {Phrase::RankFirst, Phrase::RankSecond, Phrase::RankThird, Phrase::RankOther},
    {Phrase::ItemRankFirst, Phrase::ItemRankSecond, Phrase::ItemRankThird, Phrase::ItemRankOther},
};

// Ranks 1 to 3 use columns 0 to 2, and any other rank, 0 and negatives included, uses column 3.
// `table` is not checked and must be 0 or 1.
MediaHandle rankPhrase(int table, int rank) {
    const int place = rank >= 1 && rank <= 3 ? rank - 1 : 3;
    return WV_CONST_STRING[kRankPhrases[table][place]];
}

// Positions outside 0 to 127 count as empty cells, so a window may reach past the grid. The bound
// is kListCells whatever array is passed, so a caller of Array_DrawDetail with its own array must
// keep the window inside that array.
int entryAt(const int* entries, int position) {
    return position >= 0 && position < kListCells ? entries[position] : kNone;
}

// Only ten labels exist, so a position from 10 upwards gets an empty handle.
MediaHandle labelOf(int index) {
    return Array_strList.contains(index) ? Array_strList[index] : MediaHandle{};
}

// A grid can hold 128 cells but there are only 100 parallel words; positions beyond them read as
// 0.
int parallelWord(int index) {
    return ArrTemp_nList.contains(index) ? ArrTemp_nList[index] : 0;
}

void drawText(int x, int y, MediaHandle text, int font, int colour, int align) {
    SetFontType(font, colour, -1, align);
    DrawStr(x, y, text);
}

/// The last row a type draws: some types stop at the real entries, whatever the view holds.
int lastRowFor(int type, int firstRow, int rows) {
    // The bound is exclusive: first row 2 with 5 rows in view stops before row 7.
    int last = firstRow + rows;
    // The cap compares row numbers with the entry count, which fits a list one column wide. There
    // the player's own row, at index Array_nCount, lies just outside the loop and takes a separate
    // call to be drawn.
    if (nState == ShellState::Score && nGameSubState == ScorePage::Ranking)
        last = std::min(last, Array_nCount);
    switch (type) {
    case ListType::Quests:
    case ListType::Scrolls: last = std::min(last, Array_nCount); break;
    case ListType::Recipes:
        // Recipes stand five to a row: 23 entries give (23 + 4) / 5 = 5 rows. With 20 or fewer the
        // view keeps its full height and shows empty slots.
        if (Array_nCount > 20) last = std::min(last, (Array_nCount + 4) / 5);
        break;
    case ListType::ItemRanking: last = std::min(last, 3); break;
    default: break;
    }
    return last;
}

/// Extra room before the third column of the skill grids.
int thirdColumnShift(int type, int gapX) {
    if (type == ListType::Skills) return 16;
    // The grid loop has already added gapX after the second column, so taking it off here makes
    // the space before the third column 188 pixels whatever the gap.
    if (type == ListType::WideSkills) return 188 - gapX;
    return 0;
}

void drawRankingRow(int entry, int x, int y, int width, int index) {
    (void)entry;
    // The index just past the counted entries is the player's own row: with five entries counted,
    // that is index 5.
    const int colour = index == Array_nCount ? kOwnRowColour : kColorWhite;
    const int word = parallelWord(index);
    // The word packs two values, the rank in the low 24 bits and the level in the top 8:
    // 0x0C000002 is rank 2, level 12. The unsigned casts keep a level of 128 or more from turning
    // negative when it is shifted down.
    const int rank = static_cast<int>(static_cast<uint32_t>(word) & 0xFFFFFF);
    const int nudge = rank == 1 ? 1 : rank == 2 || rank == 3 ? 2 : 0;
    MakeStr1(strTemp1, rankPhrase(0, rank), rank);
    drawText(x + 26 + nudge, y + 8, strTemp1, kFontMedium, colour, kAlignRight);
    // Only the part of the label before the first '&' is shown. It lands in g_strCommon, so it has
    // to be drawn before anything else writes that scratch text.
    Str_Split(labelOf(index), 0);
    drawText(x + 40, y + 8, g_strCommon, kFontMedium, colour, kAlignLeft);
    if (Net_nType == 0)
        MakeStr1(strTemp1, Symbol_strText[Sym::RankingLevel],
                 static_cast<int>(static_cast<uint32_t>(word) >> 24));
    else
        MakeStr1(strTemp1, Symbol_strText[Sym::CountFormat], Net_nDataInfo[index]);
    drawText(x + width + 6, y + 8, strTemp1, kFontMedium, colour, kAlignRight);
}

void drawItemRankingRow(int item, int x, int y, int width, int index, int selected) {
    const int colour = index == Array_nCount ? kOwnRowColour : kColorWhite;
    // Here the whole word is the rank; unlike the plain ranking, no level is packed into it.
    const int rank = parallelWord(index);
    MakeStr1(strTemp1, rankPhrase(1, rank), rank);
    drawText(x + 12, y + 8, strTemp1, kFontMedium, colour, kAlignRight);
    // A row without a real item still shows enchant 0 and an empty slot.
    const int enchant = Item_IsIndex(item) ? Item_GetEnchantLevel(item) : 0;
    MakeStr1(strTemp1, WV_CONST_STRING[Phrase::ItemRankEnchant], enchant);
    drawText(x + 19, y + 8, strTemp1, kFontMedium, colour, kAlignLeft);
    UI_DrawSlot(x + 43, y);
    if (Item_IsIndex(item)) Item_Draw(item, x + 47, y + 3, 0);
    if (index == selected) UI_DrawHeroCursor(x + 39, y - 4, HeroCursor::Item);
    drawText(x + width + 20, y + 8, labelOf(index), kFontMedium, colour, kAlignRight);
}

GrpContext plain() {
    GrpContext context;
    TK_grpInitContext(&context);
    return context;
}

bool onItemsPage() {
    return nState == ShellState::Game && nGameState == GAMESTATE_MENU && nGameSubState == MenuPage::Items;
}

bool isPotion(int item) {
    if (!Item_IsIndex(item)) return false;
    const int data = itemPool[item].dataId();
    // Relies on the potion ids forming one unbroken run, both ends included; an id added between
    // them would count as a potion as well.
    return data >= ItemId::HealthPotionSmall && data <= ItemId::RestorativeLarge;
}

/// The icon of an item kind; the table's byte is unsigned.
int iconOf(int dataId) {
    // A kind outside the table falls back to icon 0.
    return ItemData.contains(dataId) ? ItemData_nImageIndex[dataId] & 0xFF : 0;
}

void drawSlotFrame(int x, int y) {
    GrpContext context = plain();
    DrawPngPart(gMMenuBack, FramesSheet::SlotFrame, x, y, kAnchorLeft, &context);
}

void drawItemCell(int item, int x, int y) {
    drawSlotFrame(x, y);
    if (!Item_IsIndex(item)) return;
    Item_Draw(item, x + 5, y + 5, 0);
    // One pair of potion timers serves all potions, so each potion cell on the items page shows
    // the same cool-down.
    if (onItemsPage() && isPotion(item))
        UI_DrawCoolTime(x + 1, y + 1, 36, Potion_nTime, Potion_nCoolTime * 1000, Pause_nTime);
}

void drawRecipeCell(int entry, int x, int y) {
    drawSlotFrame(x, y);
    // The entry word only tells filled from empty; each filled cell carries the same recipe icon.
    if (entry == kNone) return;
    GrpContext context = plain();
    Item_ImageDrawEx(x + 5, y + 5, iconOf(ItemId::Recipe), &context);
}

/// The faint pictures that tell which equipment slot is which, by slot.
constexpr Cell equipImgRect[8] = {
    FramesSheet::EquipHelmSlot,   FramesSheet::EquipGlovesSlot, FramesSheet::EquipRingSlot,
    FramesSheet::EquipAmuletSlot, FramesSheet::EquipArmourSlot, FramesSheet::EquipBootsSlot,
    FramesSheet::EquipWeaponSlot, FramesSheet::EquipShieldSlot,
};

void drawEquipSlotCell(int item, int x, int y, int index) {
    drawSlotFrame(x, y);
    // The faint picture is drawn even when the slot is filled, and the item is then painted over
    // it at the same spot, so this order matters.
    if (index >= 0 && index < 8) {
        GrpContext context = plain();
        DrawPngPart(gMMenuBack, equipImgRect[index], x + 5, y + 5, kAnchorLeft, &context);
    }
    if (Item_IsIndex(item)) Item_Draw(item, x + 5, y + 5, 0);
}

void drawBagCell(int bagItem, int x, int y, int index) {
    GrpContext context = plain();
    if (!Item_IsIndex(bagItem)) {
        DrawPngPart(gMMenuBack, FramesSheet::EmptyBagMark, x + 5, y + 5, kAnchorLeft, &context);
        return;
    }
    // Two icons cover the bags: Satchel12 has its own and any other kind borrows the one of
    // Satchel3.
    const int kind = itemPool[bagItem].dataId() == ItemId::Satchel12 ? ItemId::Satchel12 : ItemId::Satchel3;
    // The icon after a bag's own is the same bag opened.
    const int opened = index == CursorWord::bag(Cursor_nInfo) ? 1 : 0;
    Item_ImageDrawEx(x + 5, y + 5, iconOf(kind) + opened, &context);
}

constexpr int kReachedQuestColour = 0xFDD900;

void drawQuestRow(int quest, int x, int y) {
    if (!QuestData.contains(quest)) return;
    // Copied by value, so the colour set for a reached goal does not leak into the shared quest
    // context and tint later rows.
    GrpContext context = *Quest_GetContext();
    const bool reached = QuestWord::State::get(Quest_nData[quest]) == QuestState::GoalReached;
    if (reached) {
        DrawPngPart(gMMenuText2, LabelsSheet::OptionQuestDone, x + 11, y + 6, kAnchorLeft, &context);
        context.color = kReachedQuestColour;
    } else {
        DrawPngPart(gMMenuText2, LabelsSheet::QuestListRunning, x + 13, y + 6, kAnchorLeft, &context);
    }
    DrawPngPart(gMMenuBack, FramesSheet::QuestArrow, x + 282, y + 6, kAnchorLeft, &context);
    // Two pixels higher than the marks: the letters sit low in their line, and so sat on the row
    // box's lower edge.
    DrawStr_New(x + 29, y + 5, QuestData_strTitle[quest], kAlignLeft, &context);
}

void drawSkillCell(int type, int entry, int x, int y) {
    // Tested before unpacking, because the bits of -1 would read as a skill with every field at
    // its highest value.
    if (entry == kNone) {
        UI_DrawSkillIcon(x, y, kNone, 0, 0, 0, 0, type);
        return;
    }
    const auto word = static_cast<uint32_t>(entry);
    // The icon is enabled only for a learned skill that can still rise; at its maximum level a
    // learned skill passes 0 too.
    const int enabled =
        SkillEntry::AtMaximum::get(word) ? 0 : static_cast<int>(SkillEntry::Learned::get(word));
    UI_DrawSkillIcon(x, y, static_cast<int>(SkillEntry::Action::get(word)),
                     static_cast<int>(SkillEntry::Level::get(word)), enabled,
                     static_cast<int>(SkillEntry::HiddenUnlearned::get(word)), 0, type);
}

/// A scroll's row is centred on x: the pop-up lays the list out down the middle of its window,
/// under the selection bar. On the red bar an entry not yet collected is written in parchment, since
/// its grey would hardly show there.
void drawScrollRow(int row, int x, int y, bool chosen) {
    if (!NScroll.contains(row)) return;
    // The mask reads the table's byte as unsigned, so monster numbers above 127 do not become
    // negative.
    const int monster = NScroll_nMonster[row] & 0xFF;
    if (!Monster.contains(monster)) return;
    const int colour = NScroll_GetComplete(row) ? Palette::Collected
                       : chosen                 ? Palette::Readable
                                                : Palette::Grey;
    drawText(x, y, Monster_strName[monster], kFontMedium, colour, kAlignCenter);
}

/// The market's rows by its filter group: a plain label, an item class with its icon, or a centred
/// label between two marks.
namespace MarketGroup {
enum Id : int { Centred = 1, ItemClass = 2, Plain = 3 };
}

void drawMarketRow(int entry, int x, int y, int width, int height, int index) {
    DrawFillRectEx(x, y, width, height, 0xFB, 0xF5, 0xD4, 255);
    CopyImage(x + 3, y + 7, imgUI_HeadMark);
    const MediaHandle label = labelOf(index);
    // A filter group other than these three leaves the row with just its background and left mark.
    switch (NetDeal_GetGroup()) {
    case MarketGroup::Plain: drawText(x + 10, y + 3, label, kFontMedium, Palette::Black, kAlignLeft); break;
    case MarketGroup::ItemClass:
        // An entry outside the item classes loses only its icon; the label is still written.
        if (ItemClass.contains(entry)) {
            GrpContext context = plain();
            Item_ImageDrawEx(x, y, ItemClass_nImage[entry] & 0xFF, &context);
        }
        drawText(x + 34, y + 3, label, kFontMedium, Palette::Black, kAlignLeft);
        CopyImage(x + width - 7, y + 7, imgUI_HeadMark);
        break;
    case MarketGroup::Centred:
        drawText(x + width / 2, y + 3, label, kFontMedium, Palette::Black, kAlignCenter);
        CopyImage(x + width - 7, y + 7, imgUI_HeadMark);
        break;
    default: break;
    }
}

// A row counts as pressed only while a touch is active on the cursor's slot and no message box is
// set, so touching a box does not light up the row behind it.
bool slotRowPressed(int index) {
    return gSaveSlotCursor == index && gButtonTouchState.active && Msg_bSet != 1;
}

/// The automatic save's row: its hero's name, or "None", over the words that say what it is.
void drawAutoSaveRow(int level, int y) {
    if (level == kNone)
        ImageFont_Draw("None", SCREEN_HALF_WIDTH, y + 5, 0, kAlignCenter, 0);
    else
        drawText(SCREEN_HALF_WIDTH, y + 8, Hero_strName[kAutoSaveRow], kSlotNameFont, kColorWhite,
                 kAlignCenter);
    DrawString(SCREEN_HALF_WIDTH, y + 27, "(Auto Save)", kAlignCenter, kAutoSaveCaption >> 16 & 0xFF,
               kAutoSaveCaption >> 8 & 0xFF, kAutoSaveCaption & 0xFF);
}

void drawSaveSlotRow(int level, int x, int y, int width, int index) {
    // The pressed row shows itself by going without the faint backdrop.
    if (!slotRowPressed(index)) {
        GrpContext faded;
        TK_grpInitContext(&faded);
        faded.alpha = kSlotBackdropAlpha;
        DrawPngPart(gBackBox, BoxesSheet::SlotRowBackdrop, x, y, kAnchorLeft, &faded);
    }
    if (index == kAutoSaveRow) {
        drawAutoSaveRow(level, y);
        return;
    }
    // An empty slot has no leader, so it shows no face: its stored class is only a default.
    if (level == kNone) {
        ImageFont_Draw("None", SCREEN_HALF_WIDTH, y + 15, 0, kAlignCenter, 0);
        return;
    }
    // Each slot owns four words and the first is the class, so slot 2 reads word 8.
    const int heroClass = Net_nDataInfo[index * 4];
    // A class out of range or a face that is not loaded leaves the portrait out, and the name and
    // date are still drawn.
    if (GrpImage* face = g_FaceImage.contains(heroClass) ? g_FaceImage[heroClass] : nullptr)
        DrawPngPart(face, kSlotFace, x + 3, y - 5, kAnchorLeft, nullptr);
    drawText(x + width - 10, y + 8, Hero_strName[index], kSlotNameFont, kColorWhite, kAlignRight);
    // Drawn a little higher than the name's row pitch suggests, so that it clears the row's frame.
    drawText(SCREEN_HALF_WIDTH, y + kSlotDateDrop, labelOf(index), kSlotDateFont, kColorWhite, kAlignCenter);
}

/// Moves the window so that the cursor's cell is visible.
void scrollIntoView() {
    // Array_Init leaves the width at 0, which would divide by zero below.
    if (Array_nWidth <= 0) return;
    const int column = Array_nIndex % Array_nWidth, row = Array_nIndex / Array_nWidth;
    if (column < Array_nBeginX) Array_nBeginX = column;
    if (column > Array_nBeginX + Array_nViewWidth - 1) Array_nBeginX = column - Array_nViewWidth + 1;
    if (row < Array_nBeginY) Array_nBeginY = row;
    // Scrolls just far enough to make the cursor's row the last visible one: row 7 in a view of 5
    // rows gives 7 - 5 + 1 = 3, so rows 3 to 7 show. Columns work the same way.
    if (row > Array_nBeginY + Array_nViewHeight - 1) Array_nBeginY = row - Array_nViewHeight + 1;
}

}  // namespace

// The entry words, labels, type and window origin stay as they were. The view of zero rows is what
// keeps Array_Draw from drawing the old cells.
void Array_Init() {
    Array_nCount = Array_nWidth = Array_nHeight = Array_nViewWidth = Array_nViewHeight = 0;
    Array_nIndex = kNone;
}

int Array_SetInfo(int type, int count, int viewWidth, int viewHeight, int expand, int width) {
    Array_nType = type;
    Array_nCount = count;
    Array_nViewWidth = viewWidth;
    Array_nViewHeight = viewHeight;
    Array_nExpand = expand;
    // Rounds up, so 7 entries at width 3 make 3 rows. A width of 0 or less gives 0 rows and avoids
    // the division.
    const int rows = width > 0 ? count / width + (count % width != 0 ? 1 : 0) : 0;
    if (expand == 1) {
        Array_nWidth = width;
        Array_nHeight = std::max(rows, viewHeight);
    } else {
        // When the grid grows sideways, `width` is the fixed height and the rounded-up count
        // becomes the number of columns. Either way the growing side is at least as long as the
        // view.
        Array_nHeight = width;
        Array_nWidth = std::max(rows, viewWidth);
    }
    Array_nBeginX = Array_nBeginY = 0;
    const int cells = std::min(Array_nWidth * Array_nHeight, kListCells);
    // Blanks the cells after the last entry, or leftovers of the previous list would show there.
    // With 7 entries in a grid of 3 by 5, cells 7 to 14 become empty.
    for (int i = std::max(count, 0); i < cells; ++i) Array_nList[i] = kNone;
    Array_nIndex = 0;
    return 0;
}

int Array_MoveIndex(int key) {
    // The move is given the size of the grid, not the number of entries, so the cursor can come to
    // rest on an empty cell. Code that acts on Array_nIndex has to expect kNone there.
    if (Cursor_Move(key, Array_nIndex, Array_nWidth, Array_nHeight) != 1) return 0;
    scrollIntoView();
    return 1;
}

void Array_Draw(int x, int y, int cellWidth, int cellHeight, int gapX, int gapY, int selected) {
    Array_DrawDetail(Array_nList.records, Array_nType, Array_nBeginX, Array_nBeginY, Array_nViewWidth,
                     Array_nViewHeight, Array_nWidth, x, y, cellWidth, cellHeight, gapX, gapY, selected);
}

int Array_DrawDetail(const int* entries, int type, int firstColumn, int firstRow, int columns, int rows,
                     int stride, int x, int y, int cellWidth, int cellHeight, int gapX, int gapY,
                     int selected) {
    const int lastRow = lastRowFor(type, firstRow, rows);
    int row = firstRow;
    for (; row < lastRow; ++row) {
        int cellX = x;
        for (int column = firstColumn; column < firstColumn + columns; ++column) {
            // Tests the column of the grid, not the place in the window, so a window that starts
            // beyond column 2 gets no extra room.
            if (column == 2) cellX += thirdColumnShift(type, gapX);
            // Row-major: column 2 of row 3 with a stride of 5 is position 17.
            const int position = column + stride * row;
            Array_DrawID(type, entryAt(entries, position), cellX, y, cellWidth, cellHeight, position,
                         selected);
            cellX += cellWidth + gapX;
        }
        y += cellHeight + gapY;
    }
    // Equals firstRow when nothing was drawn.
    return row;
}

void Array_DrawID(int type, int entry, int x, int y, int width, int height, int index, int selected) {
    switch (type) {
    case ListType::Items: drawItemCell(entry, x, y); break;
    case ListType::Quests:
        // An empty quest row is not offered to the description box either.
        if (entry == kNone) return;
        drawQuestRow(entry, x, y);
        break;
    case ListType::Skills:
    case ListType::WideSkills: drawSkillCell(type, entry, x, y); break;
    case ListType::Recipes: drawRecipeCell(entry, x, y); break;
    // A scroll row counts as chosen only while the description box is on, since that is tested
    // along with the cursor.
    case ListType::Scrolls: drawScrollRow(entry, x, y, index == selected && Desc_bOn == 1); break;
    case ListType::EquipSlots: drawEquipSlotCell(entry, x, y, index); break;
    case ListType::Bags: drawBagCell(entry, x, y, index); break;
    case ListType::Market: drawMarketRow(entry, x, y, width, height, index); break;
    case ListType::Ranking: drawRankingRow(entry, x, y, width, index); break;
    case ListType::ItemRanking: drawItemRankingRow(entry, x, y, width, index, selected); break;
    case ListType::SaveSlots:
        if (index >= 0 && index <= kAutoSaveRow) drawSaveSlotRow(entry, x, y, width, index);
        break;
    default: break;
    }
    // Comes after the painter and applies even if it drew nothing, so a selected empty cell
    // publishes kNone. The selected cell must be drawn for the description box to learn its place.
    if (index == selected) {
        Desc_nDataID = entry;
        Desc_nDataX = x;
        Desc_nDataY = y;
    }
}

void Array_DrawID2(int type, int entry, int x, int y, int width, int height, int index, int selected) {
    Array_DrawID(type, entry, x, y, width, height, index, selected);
}

// Walks whole UTF-8 characters and counts '&' until field n begins. For "Bob&12&x" and n = 1,
// begin becomes 4, the walk stops at byte 6, and the two bytes "12" are copied.
void Str_Split(MediaHandle text, int n) {
    const std::string_view bytes = MediaText(text);
    int field = 0;
    size_t begin = 0, i = 0;
    while (i < bytes.size()) {
        const auto lead = static_cast<uint8_t>(bytes[i]);
        if (lead == '&') {
            if (field == n) break;
            ++field;
            begin = ++i;
            continue;
        }
        const int length = lead < 0x80             ? 1
                           : (lead & 0xE0) == 0xC0 ? 2
                           : (lead & 0xF0) == 0xE0 ? 3
                           : (lead & 0xF8) == 0xF0 ? 4
                           : (lead & 0xFC) == 0xF8 ? 5
                           : (lead & 0xFE) == 0xFC ? 6
                                                   : 0;
        // A byte that cannot start a character ends the walk: the wanted field is cut short there,
        // and a later field comes out empty.
        if (length == 0) break;
        // Capped at the end of the text, because a character cut off there would otherwise carry i
        // beyond it.
        i = std::min(bytes.size(), i + static_cast<size_t>(length));
    }
    if (field != n) {
        StrCpy(g_strCommon, Symbol_strText[Sym::Empty]);
        return;
    }
    StrSub(g_strCommon, text, static_cast<int>(begin), static_cast<int>(i - begin));
}

// Goes further than Array_Init by dropping the labels, parallel words and row numbers, and it
// leaves the cursor at 0 instead of none.
void ListWidget_Reset() {
    Array_nType = Array_nWidth = Array_nHeight = Array_nViewWidth = Array_nViewHeight = 0;
    Array_nBeginX = Array_nBeginY = Array_nExpand = 0;
    Array_strList.fill(MediaHandle{});
    ArrTemp_nList.fill(0);
    ArrTemp_nCount = 0;
    Desc_nDataX = Desc_nDataY = 0;
    Net_nDataInfo.fill(0);
    // Filled with kNone and not 0, because 0 is a valid entry word.
    Array_nList.fill(kNone);
    Array_nCount = 0;
    Array_nIndex = 0;
}
