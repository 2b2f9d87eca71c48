/*
 * Settles what follows a monster's death and keeps the frame that shows the current target.
 * ProcessDeadMonster runs the collection scroll check, loot, experience, spawner, quests and story
 * event while the character row still exists, and frees the row last through Char_Remove.
 * Target_CheckChanged works out name, colour and width once per new target, and Target_Draw reuses
 * them on each call. The skill refund, the scroll list and the portal menu stand on their own
 * beside these.
 */
#include "game/world/deaths.h"

#include <algorithm>

#include "game/character/actions.h"
#include "game/character/attributes.h"
#include "game/character/character_creation.h"
#include "game/character/character_drawing.h"
#include "game/character/character_pool.h"
#include "game/character/party.h"
#include "game/character/party_state.h"
#include "game/data/cells/frames.h"
#include "game/data/ids/items.h"
#include "game/data/ids/maps.h"
#include "game/data/png_resources.h"
#include "game/data/tables/actions.h"
#include "game/data/tables/heroes.h"
#include "game/data/tables/maps.h"
#include "game/data/tables/monsters.h"
#include "game/item/drops.h"
#include "game/item/held_item.h"
#include "game/item/inventory.h"
#include "game/item/item_rules.h"
#include "game/online/connection.h"
#include "game/shell/frame.h"
#include "game/story/events.h"
#include "game/story/npc_pool.h"
#include "game/story/npc_talk.h"
#include "game/story/quests.h"
#include "game/ui/drawing_kit.h"
#include "game/ui/list_widget.h"
#include "game/ui/text_box.h"
#include "game/world/game_state.h"
#include "game/world/map_grid.h"
#include "game/world/quest_state.h"
#include "game/world/spawner.h"
#include "runtime/draw.h"
#include "runtime/key_layout.h"
#include "runtime/media_arena.h"
#include "runtime/screen.h"
#include "runtime/strings.h"

// A row of charPool or kNone. The other Target_ values describe this row and mean nothing while it
// is kNone.
int Target_nIndex = kNone;
MediaHandle Target_strName;
int Target_nColor = 0;
int Target_nWidth = 0;
int Target_bScroll = 0;
// The frame's own marquee state, swapped into the shared Scroll_nInfo while the name is drawn.
uint32_t Target_nScrollInfo = 0;

// Indexed by a monster's image index. drawPortrait subtracts the pair from the drawing position,
// so {4, 16} moves the figure 4 left and 16 up, and a negative second value moves it down.
const Pool<FaceOffset, 52> monsterFace_pos{{
    {4, 16},  {4, 20},  {5, 22}, {4, -14}, {4, 20},   {4, 19},  {4, 5},   {4, -2},  {4, 5},
    {3, -16}, {6, 15},  {4, 20}, {4, -14}, {4, -12},  {4, -5},  {3, -11}, {4, -12}, {0, 4},
    {3, 8},   {5, -18}, {3, 10}, {6, -32}, {0, -10},  {4, -8},  {4, -28}, {4, -25}, {4, -23},
    {4, -14}, {2, 12},  {4, 14}, {4, -30}, {4, -9},   {4, -10}, {4, 2},   {5, 17},  {4, -26},
    {6, 0},   {0, 0},   {0, 0},  {0, 0},   {0, 0},    {0, 0},   {0, 0},   {0, 0},   {6, -11},
    {0, 0},   {0, 0},   {0, 0},  {0, 0},   {33, -15}, {5, -10}, {5, -10},
}};

namespace {

/// Monster types and ids that the death handling singles out.
constexpr int kBreakableType = 1;
constexpr int kDropsNothing[] = {203, 192};
/// The collection scrolls and the quests they complete.
constexpr int kScroll1Quest = 167, kScroll2Quest = 168;
/// Refunds of one skill at most.
constexpr int kMaxRefund = 15;
/// The game-server command that reports the arena opponent's fall.
constexpr int kArenaOpponentFell = 86;
/// The image type of breakable monsters, whose names are drawn plain.
constexpr int kPlainNameColour = 1;

// The target frame, centred at the top of the screen.
constexpr int kFrameWidth = 154;
constexpr int kNameWindow = 85, kNarrowestName = 60;
constexpr int kMarqueeSpeed = 3, kMarqueeDelay = 10;
constexpr int kNameFont = 2, kSecondColour = 4;
constexpr const Cell& kPortraitBack = FramesSheet::TargetPortraitBack;
constexpr const Cell& kTargetFrame = FramesSheet::TargetFrame;
constexpr const Cell& kTargetHpBar = FramesSheet::TargetHpBar;

constexpr int kPortalBoxSide = 184;

// These characters are removed without loot, experience, quest or event when they die.
bool controlledOrSummoned(const CharRecord& c) {
    return c.has(CharState::Summoned) || c.has(CharState::Controlled);
}

bool questRunning(int quest) {
    return Quest_nData.contains(quest) && QuestWord::State::get(Quest_nData[quest]) == QuestState::Running;
}

// The row is one of the NScroll table, not of charPool.
int scrollItemOf(int row) {
    return NScroll_nHigh[row] == 0 ? ItemId::CollectionScroll1 : ItemId::CollectionScroll2;
}

// The rows of the first scroll come before those of the second in one table. Any other item
// answers 0 too, but has a count of 0 in Scroll_GetCount.
int firstRowOf(int item) {
    return item == ItemId::CollectionScroll2 ? kScroll1Rows : 0;
}

/// A breakable monster bursts into its drop events, any other leaves its loot (but for the two that
/// leave nothing); every kill shares its experience.
void dropsAndExperience(int row) {
    const CharRecord& c = charPool[row];
    if (Monster_nType[c.monsterId] == kBreakableType)
        DropEvt_OnEvent(DropObject::kMonster, c.monsterId, c.level(), c.tileX, c.tileY);
    else if (std::find(std::begin(kDropsNothing), std::end(kDropsNothing), c.monsterId) ==
             std::end(kDropsNothing))
        ItemMan_Generate(row);
    Party_AddExperience(c.experience, c.level());
}

int colourOfTarget(int row) {
    const CharRecord& t = charPool[row];
    if (t.kind == CharKind::Monster && MonImg_GetType(Monster_nImageIndex[t.monsterId]) == kBreakableType)
        return kPlainNameColour;
    // Without a selected character the gap is the target's whole level, so a level 10 target gets
    // the colour for a gap of 10.
    const int own = charPool.contains(pSelectedCharacter) ? charPool[pSelectedCharacter].level() : 0;
    return Target_ColourOfGap(t.level() - own);
}

void drawPortrait(int x0, int y0) {
    const CharRecord& t = charPool[Target_nIndex];
    const int image = t.kind == CharKind::Monster ? Monster_nImageIndex[t.monsterId] : kNone;
    // Characters other than monsters, and images outside the table, are drawn without a shift.
    const FaceOffset face = monsterFace_pos.contains(image) ? monsterFace_pos[image] : FaceOffset{0, 0};
    DrawPngPartEx(gMMenuBack, kPortraitBack.x, kPortraitBack.y, kPortraitBack.width, kPortraitBack.height,
                  x0 + 20, y0 + 4, kAnchorLeft, nullptr);
    // Cuts the figure to the portrait window. The clip has to be lifted again afterwards, or the
    // frame and name drawn next would be cut as well.
    SetClip(x0 + 19, y0 + 4, x0 + 41, y0 + 26);
    // In the arena the figure starts 30 pixels lower within the same window.
    const int top = Map_nID == MapId::Arena ? y0 + 34 : y0 + 4;
    Char_DrawPlayerDefault(Target_nIndex, x0 + 19 - face.dx, top - face.dy, 0);
    ResetClip();
}

void drawName(int x0, int y0) {
    SetFontType(kNameFont, Target_nColor, kSecondColour, Target_bScroll ? kAlignLeft : kAlignCenter);
    if (!Target_bScroll) {
        DrawStr(x0 + 89, y0 + 3, Target_strName);
        return;
    }
    // Scroll_Draw works on the shared Scroll_nInfo. The frame lends it its own state, keeps what
    // the call made of it for the next drawing, and gives other users of the marquee their value
    // back.
    const uint32_t shared = Scroll_nInfo;
    Scroll_nInfo = Target_nScrollInfo;
    Scroll_Draw(x0 + 48, y0 + 3, kNameWindow, Target_strName);
    Target_nScrollInfo = Scroll_nInfo;
    Scroll_nInfo = shared;
}
}  // namespace

void Char_Remove(int row) {
    if (!charPool.contains(row) || charPool[row].isFree()) return;
    const CharRecord& c = charPool[row];
    // Only the cells it still holds: someone may have stepped onto a cell of a body being removed.
    for (int dy = 0; dy < c.bodySize; ++dy)
        for (int dx = 0; dx < c.bodySize; ++dx)
            if (Map_GetObjectIDWithType(c.tileX + dx, c.tileY + dy, MapObject::kCharacter) == row)
                Map_ResetObject(c.tileX + dx, c.tileY + dy);
    // Freed last, because the loop above still reads position and body size from the row. A body
    // of size 2 covers four cells.
    CharMan_Dellocate(row);
}

// Rows out of range or already free are ignored, so a second call for the same row does nothing
// until the row is used again.
void ProcessDeadMonster(int row) {
    if (!charPool.contains(row) || charPool[row].isFree()) return;
    const CharRecord& c = charPool[row];
    if (!controlledOrSummoned(c)) {
        // The opponent's fall ends the match: the state changes and the row is deliberately not
        // removed on this path.
        if (Map_nID == MapId::Siege && row == Net_nDataInfo[MatchWord::kOpponent]) {
            Net_Send(kArenaOpponentFell, 1);
            ChangeGameState(GAMESTATE_GAMEOVER);
            return;
        }
        // Other deaths on the siege map give no scroll entry, loot or experience, yet still reach
        // the spawner, quests and events below.
        if (Map_nID != MapId::Siege) {
            NScroll_Check(row);
            dropsAndExperience(row);
        }
        Gen_Remove(0, row);
        // Receives the row rather than the monster id, so the character must still be in the pool
        // here.
        Quest_OnEvent(QuestEvent::MonsterKilled, row, 0);
        const int event = Evt_OnKill(c.monsterId);
        if (event != kNone) {
            Evt_nEvent = event;
            ChangeGameState(GAMESTATE_EVENT);
        }
    }
    Char_Remove(row);
}

// Takes back the learned skills in the action slots and returns their points. A visible skill at
// level 4 refunds 4 and leaves its slot empty; a hidden one at level 4 refunds 3 and is added
// again. Actions not marked as skills stay.
void Char_InitSkill(int row) {
    if (!charPool.contains(row)) return;
    CharRecord& c = charPool[row];
    for (int slot = ActSlot::kDefaultAttack; slot < ActSlot::kCount; ++slot) {
        const int record = c.actionSlots[slot];
        if (record == kNone || !actPool.contains(record)) continue;
        const int act = Action_GetId(record);
        if (!ActData.contains(act) || ActData_nSkill[act] != 1) continue;
        const bool hidden = ActData_nHidden[act] == 1;
        const int level = actPool[record].level;
        // The cap applies per skill: a visible skill at level 20 gives back 15 points. A hidden
        // one at level 1 gives 0.
        c.skillPoints += std::min(hidden ? level - 1 : level, kMaxRefund);
        // Must come before ActMan_Free, since it is handed the record that is about to be
        // released.
        Char_InfluenceFromAction(row, record, false);
        ActMan_Free(record);
        c.actionSlots[slot] = kNone;
        if (hidden) Char_AddAction(row, act, 1, 0);
    }
    if (!playerData.contains(row)) return;
    // Clears each action shortcut, whether or not its action was a skill; shortcuts of other kinds
    // stay.
    for (uint32_t& shortcut : playerData[row].shortcuts)
        if (shortcut != SCKeyWord::kEmpty && SCKeyWord::Kind::get(shortcut) == SCKeyKind::Action)
            shortcut = SCKeyWord::kEmpty;
}

// Items that are no collection scroll, kNone included, answer 0, which leaves the loops of
// Scroll_MakeArray and NScroll_GetCCount empty.
int Scroll_GetCount(int item) {
    if (item == ItemId::CollectionScroll1) return kScroll1Rows;
    if (item == ItemId::CollectionScroll2) return kScroll2Rows;
    return 0;
}

void Scroll_MakeArray(int listType) {
    const int item = Cursor_GItem(Cursor_nInfo);
    const int id = item == kNone ? kNone : Item_GetItemData(item);
    const int count = Scroll_GetCount(id);
    const int first = firstRowOf(id);
    // The list holds NScroll row numbers, not positions within the scroll, so the second scroll's
    // list starts at kScroll1Rows. Array_nList has 100 entries, which a scroll's count must not
    // exceed.
    for (int i = 0; i < count; ++i) Array_nList[i] = first + i;
    Array_SetInfo(listType, count, 1, std::min(7, count), 1, 1);
}

// One bit per table row, 32 to a word: row 37 is bit 5 of word 1. Rows outside the table read as
// not complete.
int NScroll_GetComplete(int row) {
    if (!NScroll.contains(row)) return 0;
    return (NScroll_nInfo[row / 32] >> (row % 32)) & 1u;
}

void NScroll_SetComplete(int row) {
    if (NScroll.contains(row)) NScroll_nInfo[row / 32] |= 1u << (row % 32);
}

int NScroll_GetCCount(int item) {
    const int first = firstRowOf(item), count = Scroll_GetCount(item);
    int collected = 0;
    for (int row = first; row < first + count; ++row) collected += NScroll_GetComplete(row);
    return collected;
}

// Records a kill for the collection scrolls; the argument is a row of charPool. One running quest
// of the two is enough to go on, and the first table row naming the monster is the one marked.
void NScroll_Check(int row) {
    if (!questRunning(kScroll1Quest) && !questRunning(kScroll2Quest)) return;
    if (!charPool.contains(row)) return;
    const int monster = charPool[row].monsterId;
    int entry = kNone;
    for (int r = 0; r < NScroll.rows && entry == kNone; ++r)
        if (NScroll_nMonster[r] == monster) entry = r;
    // A monster already recorded stops here, so completing the quest is not triggered again by
    // later kills.
    if (entry == kNone || NScroll_GetComplete(entry)) return;
    const int scroll = scrollItemOf(entry);
    const int held = Inven_FindItem(scroll);
    // Without the matching scroll in the inventory nothing is marked, so a later kill can still
    // count.
    if (held == kNone) return;
    NScroll_SetComplete(entry);
    // Counted after marking, so this kill is included. The item's value is a percentage rounded
    // down: 7 of 30 gives 23, and 100 is reached only with the full set.
    const int collected = NScroll_GetCCount(scroll), total = Scroll_GetCount(scroll);
    Item_SetValue(held, collected * 100 / total);
    if (collected == total)
        Quest_OnComplete(scroll == ItemId::CollectionScroll1 ? kScroll1Quest : kScroll2Quest);
}

// Tests run from the highest gap down and the first match wins: a gap of 3 gives 121, 0 gives 137,
// -5 gives 61 and -8 gives 1.
int Target_ColourOfGap(int levelGap) {
    if (levelGap >= 8) return 80;
    if (levelGap >= 4) return 109;
    if (levelGap >= 2) return 121;
    if (levelGap >= -1) return 137;
    if (levelGap >= -3) return 66;
    if (levelGap >= -7) return 61;
    return 1;
}

// Makes the row the current target, or clears the target if the row is invalid, free or on the
// selected character's side.
void Target_CheckChanged(int row) {
    const bool ownSide = charPool.contains(row) && charPool.contains(pSelectedCharacter) &&
                         charPool[row].side == charPool[pSelectedCharacter].side;
    if (!charPool.contains(row) || charPool[row].isFree() || ownSide) {
        Target_nIndex = kNone;
        return;
    }
    // An unchanged target returns early; going on would restart its marquee on every call.
    if (row == Target_nIndex) return;
    Target_nIndex = row;
    Scroll_Set(kMarqueeSpeed, kMarqueeDelay);
    Target_nScrollInfo = Scroll_nInfo;
    Target_nColor = colourOfTarget(row);
    const CharRecord& t = charPool[row];
    StrCpy(Target_strName,
           t.kind == CharKind::Monster ? Monster_strName[t.monsterId] : Class_strName[t.heroClass]);
    // The width depends on the font, so the one drawName uses has to be set before measuring.
    SetFont(kNameFont);
    const int width = GetStrWidth(Target_strName);
    Target_bScroll = width > kNameWindow ? 1 : 0;
    // Kept within 60 to 85: a name 40 wide gives 60, one of 72 stays 72, and one of 120 gives 85
    // and scrolls.
    Target_nWidth = std::clamp(width, kNarrowestName, kNameWindow);
}

// Multiplies before dividing, in 64 bits, to keep precision without int overflow: 30 of 120 on a
// bar of 50 gives 12. Negative values give 0, values above the maximum the full width, and a
// maximum below 1 an empty bar.
int Bar_Width(int64_t value, int64_t maximum, int full) {
    if (maximum < 1) return 0;
    return static_cast<int>(std::clamp<int64_t>(value * full / maximum, 0, full));
}

void Target_Draw() {
    // Checked again on each drawing, since the row may have been freed after it was chosen.
    if (!charPool.contains(Target_nIndex) || charPool[Target_nIndex].isFree()) return;
    if (charPool[Target_nIndex].has(CharState::Dead)) return;
    const int x0 = (SCREEN_WIDTH - kFrameWidth) / 2, y0 = 0;
    // The order makes the layers: the portrait lies under the frame, and name and bar go on top.
    drawPortrait(x0, y0);
    DrawPngPartEx(gMMenuBack, kTargetFrame.x, kTargetFrame.y, kTargetFrame.width, kTargetFrame.height, x0, y0,
                  kAnchorLeft, nullptr);
    drawName(x0, y0);
    const int width = Bar_Width(Char_GetAttribute(Target_nIndex, Attr::Hp),
                                Char_GetAttribute(Target_nIndex, Attr::MaxHp), kTargetHpBar.width);
    DrawPngPartEx(gMMenuBack, kTargetHpBar.x, kTargetHpBar.y, width, kTargetHpBar.height, x0 + 51, y0 + 20,
                  kAnchorLeft, nullptr);
}

// Builds the selected NPC's list of destinations in the shared text box, replacing the text it
// held. A map missing from MapInfo is still listed, with an empty handle for its name.
void Portal_MakeText() {
    TextOpt_Begin();
    const int npcData = NPC_GetNPCData(g_nSelectedNPC);
    constexpr int kPortalDialogue = 3;
    for (int row = 0; row < Portal.rows; ++row) {
        // Leaves out the map the player is on and the portals of other NPCs.
        if (Portal_nMap[row] == Map_nID || Portal_nNPCData[row] != npcData) continue;
        const int map = Portal_nMap[row];
        TextOpt_Add(OptionKind::Dialogue, NPCDlg_Set(kPortalDialogue, 0, row),
                    MapInfo.contains(map) ? MapInfo_strName[map] : MediaHandle{});
    }
    TextOpt_End();
    UI_SetCoord(kPortalBoxSide, kPortalBoxSide, 0, 0, SCREEN_WIDTH, SCREEN_HEIGHT);
    // GetFontHeight goes by the current font, so it is set before the lines per page are worked
    // out. A height of 14 would give 184 / 16 = 11 lines.
    SetFont(kNameFont);
    Text_SetType(kNameFont, kPortalBoxSide, kPortalBoxSide / (GetFontHeight() + 2), TextDisplay::Typewriter,
                 TextScroll::Scrolled, 0);
    // Lays the text out with the width and font just given, so it has to follow Text_SetType.
    Text_SetString();
}

// Clears the target frame's state; characters, quests and the marks of the collection scrolls are
// not touched.
void Deaths_Reset() {
    Target_nIndex = kNone;
    SetMediaSize(Target_strName, 0);
    Target_nColor = Target_nWidth = Target_bScroll = 0;
    Target_nScrollInfo = 0;
}
