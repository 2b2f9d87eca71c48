/*
 * Turns touches on the overlay's tab pages into tab changes, selections, scrolling and touch
 * effects. Hit tables are built from row and column edges, and a lookup returns the first matching
 * index or kNone. A press in the top strip goes to chooseTab, and one below it goes to the handler
 * of g_uiView.tab; moves and releases follow the same field. The skill and quest pages share the
 * Array_ list and the scroll object g_pViewKey, so a page has to be rebuilt before its touches are
 * read.
 */
#include "game/overlay/tab_input.h"

#include "game/character/actions.h"
#include "game/character/experience.h"
#include "game/character/party_state.h"
#include "game/character/pools.h"
#include "game/data/ids/sounds.h"
#include "game/item/held_item.h"
#include "game/overlay/button_effects.h"
#include "game/overlay/equip_drag.h"
#include "game/overlay/overlay.h"
#include "game/overlay/overlay_drawing.h"
#include "game/overlay/popups.h"
#include "game/shell/sound_cues.h"
#include "game/touch/scroll_object.h"
#include "game/touch/touch_router.h"
#include "game/ui/description_box.h"
#include "game/ui/game_menu.h"
#include "game/ui/list_builders.h"
#include "game/ui/list_widget.h"
#include "game/ui/text_box.h"
#include "game/ui/widgets.h"
#include "game/world/game_state.h"

namespace {

constexpr int kBagColumns = 3;
constexpr int kQuestListTop = 76;

// The index decides the meaning: 0 to 11 are three-column bag cells, 12 to 15 a stacked column, 16
// and 17 the pair above, 18 to 25 two columns on the left, and 26 to 41 four-column bag cells. The
// two bag grids overlap, so __keyButton picks where the search starts.
constexpr Pool<HitRect, 42> makeEquipButtons() {
    Pool<HitRect, 42> table{};
    constexpr uint16_t rows[5] = {87, 133, 177, 221, 265};
    constexpr uint16_t bagRowsEnd[4] = {132, 176, 220, 264};
    constexpr uint16_t bagX[4] = {235, 280, 329, 375};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < kBagColumns; ++c)
            table[r * kBagColumns + c] = {bagX[c], rows[r], bagX[c + 1], bagRowsEnd[r]};
    table[12] = {384, 87, 430, 129};
    table[13] = {384, 129, 430, 173};
    table[14] = {384, 173, 430, 217};
    table[15] = {384, 217, 430, 261};
    table[16] = {254, 55, 316, 85};
    table[17] = {316, 55, 378, 85};
    constexpr uint16_t equipX[2][2] = {{52, 98}, {160, 206}};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 2; ++c)
            table[18 + r * 2 + c] = {equipX[c][0], rows[r], equipX[c][1], bagRowsEnd[r]};
    // The last cell, r = 3 and c = 3, lands on 26 + 12 + 3 = 41, the end of the table.
    constexpr uint16_t bagFourX[5] = {234, 281, 329, 377, 423};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            table[26 + r * 4 + c] = {bagFourX[c], rows[r], bagFourX[c + 1], bagRowsEnd[r]};
    return table;
}

// Cells 0 to 11 run row by row, with two columns on each side of the middle.
// __keyPressedTouchSkill uses that number directly as the list index, so the order must match the
// list.
constexpr Pool<HitRect, 15> makeSkillButtons() {
    Pool<HitRect, 15> table{};
    constexpr uint16_t rows[3][2] = {{94, 142}, {152, 202}, {212, 264}};
    constexpr uint16_t columns[4][2] = {{52, 98}, {102, 150}, {328, 376}, {381, 430}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c) table[r * 4 + c] = {columns[c][0], rows[r][0], columns[c][1], rows[r][1]};
    // The named entries must have indices above 11, or they would overwrite skill cells.
    table[SkillHit::Learn] = {162, 103, 235, 148};
    table[SkillHit::Shortcut] = {247, 103, 320, 148};
    table[SkillHit::Description] = {156, 148, 325, 271};
    return table;
}

// Goods cells fill 0 to 11 and bag cells 16 to 27. Entries 30 to 33 and Craft lie over the goods
// area, which __keyButton2 resolves by skipping the goods while crafting.
constexpr Pool<HitRect, 35> makeDealButtons() {
    Pool<HitRect, 35> table{};
    constexpr uint16_t rows[5] = {80, 125, 169, 215, 260};
    constexpr uint16_t goodsX[4] = {56, 104, 153, 201};
    constexpr uint16_t bagX[4] = {225, 272, 321, 370};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 3; ++c) {
            table[r * 3 + c] = {goodsX[c], rows[r], goodsX[c + 1], rows[r + 1]};
            table[16 + r * 3 + c] = {bagX[c], rows[r], bagX[c + 1], rows[r + 1]};
        }
    // Four boxes 45 apart and 35 high: k = 3 covers y 220 to 255.
    for (int k = 0; k < 4; ++k)
        table[12 + k] = {377, static_cast<uint16_t>(85 + 45 * k), 419, static_cast<uint16_t>(120 + 45 * k)};
    table[DealHit::PrevTab] = {70, 267, 105, 303};
    table[DealHit::NextTab] = {159, 267, 194, 303};
    table[30] = {85, 112, 130, 157};
    table[31] = {130, 112, 175, 157};
    table[32] = {85, 159, 130, 204};
    table[33] = {130, 159, 175, 204};
    table[DealHit::Craft] = {75, 234, 186, 266};
    return table;
}

// Where rectangles overlap the lowest index wins, so table order is part of the behaviour. Entries
// before from are not tested.
template <int N>
int firstRaisedHit(const Pool<HitRect, N>& table, int from, int x, int y) {
    for (int i = from; i < N; ++i)
        if (table[i].containsRaised(x, y)) return i;
    return kNone;
}

void playClick() {
    DoPlaySound(SoundId::MenuMove);
}

// A negative index is caught before the list is read. With no skill under the cursor the
// description is switched off; otherwise the scroll range is set last, from the line count as it
// stands after Desc_Set.
void describeSkillAtCursor() {
    const int entry = Array_nIndex >= 0 ? Array_nList[Array_nIndex] : kNone;
    if (entry == kNone) {
        Desc_SetRepaint(0);
        Desc_bDisplay = 0;
        return;
    }
    Desc_Set(164, 148, DescKind::OverlaySkill, entry);
    Desc_bDisplay = 1;
    __SetSkillTextScroll(Text_nLineCount);
}

/// Keeps the list's visible window around the cursor.
void followCursor(int cell) {
    // A width of zero would divide by zero in the next line.
    if (Array_nWidth <= 0) return;
    // With a width of 4, cell 9 is column 1, row 2. If two rows are visible from row 0, row 2 lies
    // past the end, so the window moves to start at 2 - 2 + 1 = 1.
    const int column = cell % Array_nWidth, row = cell / Array_nWidth;
    if (column < Array_nBeginX) Array_nBeginX = column;
    if (column > Array_nBeginX + Array_nViewWidth - 1) Array_nBeginX = column - Array_nViewWidth + 1;
    if (row < Array_nBeginY) Array_nBeginY = row;
    if (row > Array_nBeginY + Array_nViewHeight - 1) Array_nBeginY = row - Array_nViewHeight + 1;
}

// Pressing the current tab again installs its draw function once more but mostly skips the setup
// and the click sound. Equipment and System also repeat part of their setup.
void chooseTab(int tab) {
    const int from = g_uiView.tab;
    const bool fresh = from != tab;
    switch (tab) {
    case OverlayTab::Status:
        if (fresh) {
            Menu_Init(MenuPage::Hero);
            playClick();
        }
        __drawStatusUIView = __drawStatus;
        break;
    case OverlayTab::Equipment:
        if (fresh) {
            Menu_Init(MenuPage::Hero);
            playClick();
        }
        // Runs on a repeated press too, so touching the Equipment tab leads back from another view
        // to the plain bags, with the first bag chosen and the drag state reset.
        g_uiView.equipmentView = EquipView::Bags;
        curBag = kFirstBagCell;
        // Keeps the cursor's mode and only moves its position to the start of the bag.
        Cursor_nInfo = CursorWord::make(CursorWord::mode(Cursor_nInfo), CursorSource::Bag, 0, 0);
        Desc_bOn = 0;
        Desc_SetRepaint(0);
        InitDragUIViewEquip();
        __drawStatusUIView = __drawEquip;
        break;
    case OverlayTab::Skill:
        if (fresh) {
            Menu_Init(MenuPage::Hero);
            playClick();
            RebuildSkillPage();
        }
        __drawStatusUIView = __drawSkill;
        break;
    case OverlayTab::Quest:
        if (fresh) {
            if (Desc_bOn) Desc_bOn = 0;
            playClick();
            Menu_Init(MenuPage::Quests);
            TK_grpInitContext(Quest_GetContext());
            g_pViewKey->__Initialize(g_pViewKey);
            // Array_nCount is read after Menu_Init has set up the quest page. Rows are tested as
            // 36 high, so five take up the 180 subtracted here; up to five quests need no
            // scrolling.
            if (Array_nCount > 5) {
                g_pViewKey->__SetEnable(g_pViewKey, 1);
                g_pViewKey->__SetViewSize(g_pViewKey, kQuestRowPitch * Array_nCount - 180);
            }
        }
        __drawStatusUIView = __drawQuest;
        break;
    case OverlayTab::System:
        if (fresh) playClick();
        // Outside the fresh test, so a second press on the tab sets the page up again.
        Menu_Init(MenuPage::System);
        __drawStatusUIView = __drawSystem;
        break;
    default: return;
    }
    // An unknown tab has already returned, so the stored tab keeps its last valid value.
    g_uiView.tab = tab;
}

// The ends are inclusive: x 137 is still tab 0 and 138 is tab 1. Left of 62 or right of 417 there
// is no tab.
int tabAt(int x) {
    static constexpr int kTabEnds[OverlayTab::Count] = {137, 203, 272, 342, 417};
    if (x < 62) return kNone;
    for (int tab = 0; tab < OverlayTab::Count; ++tab)
        if (x <= kTabEnds[tab]) return tab;
    return kNone;
}

// Portraits are 79 apart: x 135 to 182, 214 to 261 and 293 to 340. Empty party places are skipped,
// so a touch there keeps the current character.
void pressPortraits(int x, int y) {
    if (y <= 278) return;
    for (int i = 0; i < 3; ++i) {
        if (nPlayerList[i] == kNone) continue;
        if (x < 135 + 79 * i || x > 182 + 79 * i) continue;
        nSelectedCharacter = pSelectedCharacter = nPlayerList[i];
        // The skill list belongs to one character, so it is rebuilt after the selection has
        // changed; RebuildSkillPage reads pSelectedCharacter.
        if (g_uiView.tab == OverlayTab::Skill) RebuildSkillPage();
        Desc_SetRepaint(0);
        playClick();
    }
}

}  // namespace

const Pool<HitRect, 42> g_equipButton = makeEquipButtons();
const Pool<HitRect, 15> g_skillButton = makeSkillButtons();
// Fixed rows 36 apart, without scrolling. The quest page itself uses __keyButtonQuest, which takes
// the number of rows.
const Pool<HitRect, 5> g_questButton{
    {{80, 90, 392, 117}, {80, 126, 392, 153}, {80, 162, 392, 189}, {80, 198, 392, 225}, {80, 234, 392, 261}}};
const Pool<HitRect, 4> g_dropItem{
    {{175, 124, 233, 163}, {256, 124, 312, 163}, {172, 166, 232, 202}, {246, 166, 314, 202}}};
const Pool<HitRect, 35> g_dealButton = makeDealButtons();
const Pool<HitRect, 5> g_popupHelpButton{{{128, 58, 188, 108},
                                          {290, 58, 354, 108},
                                          {116, 88, 361, 271},
                                          {364, 88, 408, 271},
                                          {196, 274, 278, 320}}};
const Pool<HitRect, 11> g_popupSettingButton{{{187, 81, 368, 117},
                                              {187, 118, 368, 155},
                                              {182, 159, 266, 213},
                                              {286, 159, 369, 213},
                                              {182, 219, 266, 273},
                                              {286, 219, 369, 273},
                                              {182, 279, 266, 333},
                                              {286, 279, 369, 333},
                                              {182, 339, 266, 393},
                                              {286, 339, 369, 393},
                                              {487, 207, 568, 239}}};

// A null view is allowed and counts as the plain bag view. In the four-column view the search
// starts at BagsButton, so the three-column cells cannot catch the touch.
int __keyButton(UIViewState* view, int table, int x, int y) {
    switch (table) {
    case HitTable::Equipment: {
        const bool bagFour = view && view->equipmentView == EquipView::BagFour;
        return firstRaisedHit(g_equipButton, bagFour ? EquipHit::BagsButton : 0, x, y);
    }
    case HitTable::Skill: return firstRaisedHit(g_skillButton, 0, x, y);
    case HitTable::Quest: return firstRaisedHit(g_questButton, 0, x, y);
    case HitTable::Divide: return firstRaisedHit(g_dropItem, 0, x, y);
    default: return kNone;
    }
}

// Expects y to be already corrected by the part-row scroll offset. The result counts from the top
// of the shown list and is not yet a list index.
int __keyButtonQuest(int count, int x, int y) {
    if (x < 70 || x > 399) return kNone;
    for (int i = 0; i < count; ++i)
        if (y >= 80 + kQuestRowPitch * i && y < 116 + kQuestRowPitch * i) return i;
    return kNone;
}

int __keyButton2(int, int x, int y) {
    const bool crafting = NPC_nFuncType == 5;
    for (int i = 0; i < g_dealButton.size(); ++i) {
        // Example: the point (90, 120) lies in goods cell 0 and also in entry 30. Without this
        // skip the goods cell would win while crafting.
        if (crafting && (i <= DealHit::LastGoods || i == DealHit::PrevTab || i == DealHit::NextTab)) continue;
        if (g_dealButton[i].contains(x, y)) return i;
    }
    return kNone;
}

int __keyButtonPopup(int type, int x, int y) {
    if (type == PopupTable::Settings) return firstRaisedHit(g_popupSettingButton, 0, x, y);
    if (type == PopupTable::Help) return firstRaisedHit(g_popupHelpButton, 0, x, y);
    return kNone;
}

// The order matters: the list is made first, because the description reads it, and the scroll
// object is initialised before describeSkillAtCursor gives it a new range.
void RebuildSkillPage() {
    Skill_MakeArray(pSelectedCharacter, ListType::WideSkills);
    Desc_bDisplay = 0;
    Desc_SetRepaint(1);
    g_pViewKey->__Initialize(g_pViewKey);
    describeSkillAtCursor();
    g_SkillFlag = 0;
}

void __keyPressedTouch(int x, int y) {
    // A running touch effect blocks new presses, so a second press cannot start another action
    // before the first has finished.
    if (GetTouchEffectEnable()) return;
    if (y < 41) {
        // A press in the strip clears the pop-up even when it falls beside the tabs.
        OpenPopup(PopupKind::None);
        g_uiView.pulseCounter = 0;
        const int tab = tabAt(x);
        if (tab != kNone) chooseTab(tab);
    } else {
        switch (g_uiView.tab) {
        case OverlayTab::Status:
            if (chekPixelToBox(x, y, 365, 62, 74, 36)) {
                playClick();
                SetTouchEffect(0, 0, 0, kTouchEffectFrames, EffectType::Party);
            }
            break;
        case OverlayTab::Equipment: __keyPressedTouchEquit(x, y); break;
        case OverlayTab::Skill: __keyPressedTouchSkill(x, y); break;
        case OverlayTab::Quest: __keyPressedTouchQuest(x, y); break;
        case OverlayTab::System: __keyPressedTouchSystem(x, y); break;
        default: break;
        }
    }
    // Called for any tab; pressPortraits itself rejects touches at y 278 or above on the screen.
    pressPortraits(x, y);
}

// Unlike a press, moves and releases are not held back by a running touch effect, so a drag
// already under way still reaches its handler. Status and System have nothing to drag.
void __keyPressedMove(int x, int y) {
    switch (g_uiView.tab) {
    case OverlayTab::Equipment: __keyPressedMoveEquit(x, y); break;
    case OverlayTab::Skill: __keyPressedMoveSkill(x, y); break;
    case OverlayTab::Quest: __keyPressedMoveQuest(x, y); break;
    default: break;
    }
}

void __keyPressedRelese(int x, int y) {
    switch (g_uiView.tab) {
    case OverlayTab::Equipment: __keyPressedReleseEquit(x, y); break;
    case OverlayTab::Skill: __keyPressedReleseSkill(x, y); break;
    case OverlayTab::Quest: __keyPressedReleseQuest(x, y); break;
    default: break;
    }
}

void __keyPressedTouchSkill(int x, int y) {
    const int hit = __keyButton(&g_uiView, HitTable::Skill, x, y);
    // Dropped before the comparison with LastCell, so kNone cannot be taken for a cell number.
    if (hit == kNone) return;
    if (hit <= SkillHit::LastCell) {
        Array_nIndex = hit;
        followCursor(hit);
        describeSkillAtCursor();
        playClick();
        return;
    }
    const int row = pSelectedCharacter;
    switch (hit) {
    case SkillHit::Learn:
        // The character is checked before it indexes charPool. Having no character and having no
        // points give the same answer.
        if (row == kNone || charPool[row].skillPoints < 1) {
            DoPlaySound(SoundId::Not);
            SetTouchEffect(0, 0, LearnResult::NoPoints, kTouchEffectFrames, EffectType::SkillLearn);
        } else {
            const int entry = Array_nIndex >= 0 ? Array_nList[Array_nIndex] : kNone;
            // The point is put in here, before the effect starts; the effect only carries the
            // result. An empty cell counts as 0 and so ends as Refused, as does any answer other
            // than 1.
            const int learned = entry == kNone ? 0 : Char_PutSkillPoint(row, static_cast<uint32_t>(entry));
            playClick();
            SetTouchEffect(0, 0, learned == 1 ? LearnResult::Learned : LearnResult::Refused,
                           kTouchEffectFrames, EffectType::SkillLearn);
        }
        break;
    case SkillHit::Shortcut:
        playClick();
        SetTouchEffect(0, 0, 0, kTouchEffectFrames, EffectType::SkillShort);
        break;
    // Only the press has to start on the description. The move and release handlers pass y on from
    // anywhere, so the finger may leave the text while scrolling.
    case SkillHit::Description: g_pViewKey->__KeyEvent(g_pViewKey, ScrollEvent::Press, y); break;
    default: break;
    }
}

void __keyPressedMoveSkill(int, int y) {
    g_pViewKey->__KeyEvent(g_pViewKey, ScrollEvent::Move, y);
}

void __keyPressedReleseSkill(int, int y) {
    g_pViewKey->__KeyEvent(g_pViewKey, ScrollEvent::Release, y);
}

void __keyPressedTouchQuest(int x, int y) {
    if (x >= 70 && x <= 399 && y >= kQuestListTop && y <= 264)
        g_pViewKey->__KeyEvent(g_pViewKey, ScrollEvent::Press, y);
}

void __keyPressedMoveQuest(int, int y) {
    g_pViewKey->__KeyEvent(g_pViewKey, ScrollEvent::Move, y);
}

// Acts only when the scroll object answers 1 to the release, so the row is chosen on release and
// not on press.
void __keyPressedReleseQuest(int x, int y) {
    if (g_pViewKey->__KeyEvent(g_pViewKey, ScrollEvent::Release, y) != 1) return;
    // For p = -(kQuestRowPitch + 10) the remainder is -10, so y grows by 10, and the quotient is
    // -1, so shown row 2 becomes list row 3.
    const int p = g_pViewKey->__GetPosition(g_pViewKey);
    const int hit = __keyButtonQuest(Array_nCount, x, y - p % kQuestRowPitch);
    if (hit == kNone) return;
    const int row = hit - p / kQuestRowPitch;
    // A row past the list's end would read a stale word of the list as a quest.
    if (row < 0 || row >= Array_nCount || row >= kListEntries) return;
    Array_nIndex = row;
    // The cursor has already moved to the row, but an empty entry starts no effect and makes no
    // sound.
    if (Array_nList[row] == kNone) return;
    SetTouchEffect(0, 83 + kQuestRowPitch * row, 0, kTouchEffectFrames, EffectType::Quest);
    playClick();
}

// Rows are 40 apart and 36 high, so row 2 starts at y 155 and the narrow gap after it belongs to
// no row.
void __keyPressedTouchSystem(int x, int y) {
    for (int k = 0; k < SystemRow::Count; ++k) {
        if (!chekPixelToBox(x, y, 80, 75 + 40 * k, 312, 36)) continue;
        // On this page the field holds the pressed row, not a bag view. chooseTab sets it back to
        // Bags when Equipment is chosen.
        g_uiView.equipmentView = k;
        SetTouchEffect(80, 75 + 40 * k, k, kTouchEffectFrames, EffectType::System);
        playClick();
        return;
    }
}
