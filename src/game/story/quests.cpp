/*
 * Carries quests from not started through running and goal reached to finished, and hands out the
 * rewards. State and counters are packed into a quest's word in Quest_nData; its goals are the
 * QuestC rows from condBegin up to condEnd, and counter k belongs to the k-th of those rows.
 * Quest_OnBegin starts a quest, Quest_OnEvent feeds it game events, Quest_OnComplete marks the
 * goal reached, and Quest_OnFinish takes items back and pays out. Held items are not stored with
 * the quest but counted in the bags by Quest_CheckEnd. During a scripted event the checks for bag
 * space and the changes of game state are skipped.
 */
#include "game/story/quests.h"

#include <algorithm>
#include <string>

#include "game/character/attributes.h"
#include "game/character/character_pool.h"
#include "game/character/experience.h"
#include "game/character/party.h"
#include "game/character/pools.h"
#include "game/data/ids/items.h"
#include "game/data/ids/phrases.h"
#include "game/data/ids/quests.h"
#include "game/data/ids/sounds.h"
#include "game/data/ids/symbols.h"
#include "game/data/ids/texts.h"
#include "game/data/tables/drops.h"
#include "game/data/tables/events.h"
#include "game/data/tables/items.h"
#include "game/data/tables/monsters.h"
#include "game/data/tables/npcs.h"
#include "game/data/tables/quests.h"
#include "game/data/tables/texts.h"
#include "game/item/drops.h"
#include "game/item/inventory.h"
#include "game/item/item_creation.h"
#include "game/item/item_pool.h"
#include "game/item/item_rules.h"
#include "game/item/map_items.h"
#include "game/online/connection.h"
#include "game/save/save_game.h"
#include "game/shell/save_slots.h"
#include "game/shell/sound_cues.h"
#include "game/story/events.h"
#include "game/story/npc_pool.h"
#include "game/story/npc_slots.h"
#include "game/touch/scroll_object.h"
#include "game/touch/virtual_pad.h"
#include "game/ui/markup.h"
#include "game/ui/message_box.h"
#include "game/ui/text_box.h"
#include "game/world/formula.h"
#include "game/world/game_state.h"
#include "game/world/info_messages.h"
#include "game/world/spawner.h"
#include "runtime/draw.h"
#include "runtime/media_arena.h"
#include "runtime/random.h"
#include "runtime/strings.h"

namespace {

/// The quest bag, which holds the items of class 17.
constexpr int kQuestBag = kMaterialBag;
/// Item classes that count as quest items for the progress reports.
constexpr int kQuestItemClassA = ItemClassId::Material;
constexpr int kQuestItemClassB = 22;
/// Reward items made as one piece whose value is the reward's amount.
constexpr bool madeWithValue(int id) {
    return id == ItemId::SkillBook || id == ItemId::Recipe;
}
/// An item value above this completes an item-value quest.
constexpr int kTopItemValue = 100;
/// How near the end NPC a delivery item must be used, in tiles.
constexpr int kDeliveryReach = 3;
// Quest_SetCounter clamps to this, so a repeatable hunt at 255 kills stays at 255.
constexpr int kMaxCounter = 255;
// Only the first three condition rows of a quest have a counter. A later row of a hunt or delivery
// quest is never counted and never met, so such quests must keep to three rows.
constexpr int kQuestCondRows = 3;
/// The spawn-point kind of a quest's spawns.
constexpr int kQuestSpawnKind = 1;
/// A dialogue procedure's opening condition on a quest's begin.
constexpr int kDialogueOnQuestBegun = 2;

// One bit per procedure, 32 to a word: procedure 37 is bit 5 of word 1. A number outside the array
// counts as not done.
bool dialogueDone(int procedure) {
    if (procedure < 0 || procedure >= DlgProc_nState.size() * 32) return false;
    return (DlgProc_nState[procedure / 32] >> (procedure % 32)) & 1u;
}

/// The progress notice's code for condition row `row`.
int progressCode(int row) {
    // The low byte tells the notice kinds apart: 0 when a quest begins, 1 for progress, 2 when it
    // finishes without reward text. The row is the QuestC row, not the counter index, so row 2
    // gives 513.
    return row * 256 + 1;
}

bool isQuest(int q) {
    return q >= 0 && q < kQuestCount;
}

int typeOf(int q) {
    return QuestData_nType[q];
}

// A repeatable quest goes on counting beyond its goal, and Quest_OnFinish never sets it to
// finished.
bool repeatable(int q) {
    return QuestData_nTime[q] == 1;
}

int condBegin(int q) {
    return QuestData_nCBegin[q];
}

// Exclusive end, capped at the table size so that the loops over conditions cannot run past
// QuestC. A quest whose end is not above its begin has no conditions.
int condEnd(int q) {
    return std::min<int>(QuestData_nCEnd[q], QuestC.rows);
}

int required(int row) {
    return QuestC_nValue[row];
}

int option(int row) {
    return QuestC_nOption[row];
}

bool inEventState() {
    return nGameState == GAMESTATE_EVENT;
}

int mainHeroLevel() {
    return Char_GetStatus(Save_nMainPlayer, static_cast<int>(Stat::Level));
}

int mainHeroClass() {
    return charPool.contains(Save_nMainPlayer) ? charPool[Save_nMainPlayer].heroClass : 0;
}

// The class column is a bit mask with one bit per hero class: 5 (binary 101) covers classes 0 and
// 2. The main hero's class decides for the whole party.
bool appliesToMainHero(int rewardRow) {
    return (QuestF_nClass[rewardRow] >> mainHeroClass()) & 1;
}

bool isQuestItemClass(int itemClass) {
    return itemClass == kQuestItemClassA || itemClass == kQuestItemClassB;
}

void showNotice(int q, int code, int count, int goal) {
    InfoMsg_Create(kInfoBand, InfoKind::kQuest, q, code, count, goal);
}

void refreshNpcMark(int npcData) {
    NPC_InitState(NPCMan_GetNPC(npcData));
}

void saveWhileOnline() {
    if (Net_nState != 0) Save_Do(SaveKind::kSave, SaveSlot_nIndex);
}

void clearPadMarks() {
    if (CheckControlPad()) ResetAliveObject();
}

/// Starts the first pending event with script rows, else returns to the field; true for an event.
bool startPendingEventOrField() {
    const int event = Evt_CheckAll();
    // An event without script rows counts as none, and the game goes to the field.
    if (event != kNone && Evt_nDataCount[event] != 0) {
        Evt_nEvent = event;
        ChangeGameState(GAMESTATE_EVENT);
        return true;
    }
    ChangeGameState(GAMESTATE_FIELD);
    return false;
}

bool handsOutItems(int type) {
    return type == QuestType::Carry || type == QuestType::Deliver || type == QuestType::ItemValue;
}

// Handed-out items are returned at the end, and so are those the player gathered for a collecting
// quest, which Quest_OnBegin does not hand out.
bool takesItemsBack(int type) {
    return type == QuestType::Collect || handsOutItems(type);
}

/// The begin NPCs of the quests that `q` opens with the given link condition get new marks.
void refreshLinkedBeginNpcs(int q, int condition) {
    // Condition 1 asks for the earlier quest to be finished, 0 only for it to be begun, so
    // Quest_OnBegin passes 0 and Quest_OnFinish passes 1.
    for (int link = 0; link < QuestLink.rows; ++link)
        if (QuestLink_nPreQuest[link] == q && QuestLink_nCondition[link] == condition &&
            isQuest(QuestLink_nQuest[link]))
            refreshNpcMark(QuestData_nBeginNPC[QuestLink_nQuest[link]]);
}

/// A held count as a goal line shows it: capped at the requirement unless the quest repeats.
int shownCount(int q, int held, int goal) {
    // With 7 held and 5 needed, a one-time quest shows 5 and a repeatable one 7, since the surplus
    // counts towards the next report.
    return repeatable(q) ? held : std::min(held, goal);
}

std::string text(MediaHandle h) {
    return std::string(MediaText(h));
}

/// The text of a block made only to be read once; the block goes back to the arena.
std::string takeText(MediaHandle& h) {
    std::string out = text(h);
    SetMediaSize(h, 0);
    return out;
}

std::string formatNumber(Phrase phrase, int a) {
    MediaHandle out{};
    MakeStr1(out, WV_CONST_STRING[phrase], a);
    return takeText(out);
}

std::string formatNumbers(Phrase phrase, int a, int b) {
    MediaHandle out{};
    MakeStr2(out, WV_CONST_STRING[phrase], a, b);
    return takeText(out);
}

std::string formatName(Phrase phrase, MediaHandle name) {
    MediaHandle out{};
    MakeStrStr(out, WV_CONST_STRING[phrase], name);
    return takeText(out);
}

std::string colourCode(int n) {
    // The code is left in the shared g_strCommon, so it is copied out at once, before another call
    // can overwrite it.
    StrClr_GetFormat(n);
    return text(g_strCommon);
}

std::string lineBreak() {
    return text(Symbol_strText[Sym::LineBreak]);
}

// Event kinds, one quest at a time. Each answers whether the quest took the event and sets
// `reached` when the quest's goal now counts as reached.

bool onItemsGained(int q, int id, int pieces, bool& reached) {
    if (typeOf(q) != QuestType::Collect && typeOf(q) != QuestType::Carry) return false;
    for (int row = condBegin(q); row < condEnd(q); ++row) {
        if (option(row) != id) continue;
        const int held = Inven_GetItemCount(id);
        const int goal = required(row);
        // The bags already hold the new pieces, so held minus pieces is the count before. With a
        // goal of 5, going from 5 to 6 changes nothing and leaves the event for another quest;
        // going from 4 to 5 reaches the goal.
        if (held - pieces >= goal && !repeatable(q)) return false;
        // A repeatable quest whose goal was reached before gets the notice but is not completed a
        // second time.
        if (Quest_GetState(q) == QuestState::Running && held >= goal) reached = true;
        showNotice(q, progressCode(row), shownCount(q, held, goal), goal);
        return true;
    }
    return false;
}

// Lives for one Quest_OnEvent call and is shared by the quests in it, so a kill advances at most
// one hunt and leaves at most one quest item.
struct KillScan {
    bool huntAdvanced = false;
    bool dropMade = false;
};

void onKillHunt(int q, int monster, KillScan& scan, bool& reached) {
    for (int row = condBegin(q); row < condEnd(q); ++row) {
        if (option(row) != monster) continue;
        const int k = row - condBegin(q);
        if (k >= kQuestCondRows) return;
        const int next = Quest_GetCounter(q, k) + 1;
        const int goal = required(row);
        // With a goal of 10, the eleventh kill does nothing for a one-time quest, and the flag
        // stays clear so that another hunt for the same monster can use it.
        if (next <= goal || repeatable(q)) {
            Quest_SetCounter(q, k, std::min(next, kMaxCounter));
            if (Quest_GetState(q) == QuestState::Running && next >= goal) reached = true;
            showNotice(q, progressCode(row), Quest_GetCounter(q, k), goal);
            scan.huntAdvanced = true;
        }
        return;
    }
}

// Looks for the first wanted item that the drop table ties to this monster; only that row is tried
// for the quest, whatever comes of it.
void onKillDrop(int q, int deadRow, int monster, KillScan& scan) {
    for (int row = condBegin(q); row < condEnd(q); ++row) {
        const int entry = DropMon_Find(option(row), monster);
        if (entry == kNone) continue;
        // A one-time quest stops dropping once the bags hold enough. Pieces still lying on the map
        // do not count, so a few more than needed can be dropped.
        if (Inven_GetItemCount(option(row)) < required(row) || repeatable(q)) {
            if (Rand(0, 100) < DropMon_nProb[entry]) {
                const CharRecord& dead = charPool[deadRow];
                ItemMan_ProduceOnMap(option(row), 0, 1, dead.tileX, dead.tileY, 0);
                // Set only when a piece was made, so after a failed roll a later collecting quest
                // still gets its own try at this kill.
                scan.dropMade = true;
            }
        }
        return;
    }
}

// Also false when the end NPC has no tile on the map or no hero is selected. A distance of exactly
// 3 tiles is still near enough.
bool endNpcWithinReach(int q) {
    int x = kNone, y = kNone;
    if (!npcTileOf(QuestData_nEndNPC[q], x, y)) return false;
    if (!charPool.contains(pSelectedCharacter)) return false;
    const CharRecord& hero = charPool[pSelectedCharacter];
    return Fast_Distance(x, y, hero.tileX, hero.tileY) <= kDeliveryReach;
}

bool onDelivery(int q, int item, int deliver, bool& reached) {
    if (typeOf(q) != QuestType::Deliver) return false;
    const int id = Item_GetItemData(item);
    for (int row = condBegin(q); row < condEnd(q); ++row) {
        if (option(row) != id) continue;
        // Any value but 1 is only a question: it reports that the item belongs to this quest,
        // without counting a piece or checking the distance.
        if (deliver != 1) return true;
        const int k = row - condBegin(q);
        if (k >= kQuestCondRows) return false;
        const int counter = Quest_GetCounter(q, k);
        // Returning false lets Quest_OnEvent go on to another delivery quest that wants the same
        // item.
        if (counter >= required(row) || !endNpcWithinReach(q)) return false;
        Quest_SetCounter(q, k, counter + 1);
        showNotice(q, progressCode(row), counter + 1, required(row));
        ChangeGameState(GAMESTATE_FIELD);
        // Set for each piece handed over; Quest_OnEvent then asks Quest_CheckEnd, which keeps the
        // quest running until the rows are met. With 3 pieces needed, the first two change only
        // the counter.
        reached = true;
        return true;
    }
    return false;
}

// Sends a quest from goal reached back to running when the bags no longer cover one of its rows.
// It counts what is held now, so the items must have left the bags before the event is sent.
void onItemsLost(int q, int id) {
    if (typeOf(q) != QuestType::Collect && typeOf(q) != QuestType::Carry) return;
    const int held = Inven_GetItemCount(id);
    for (int row = condBegin(q); row < condEnd(q); ++row) {
        if (option(row) == id && required(row) > held) {
            Quest_SetState(q, QuestState::Running);
            refreshNpcMark(QuestData_nEndNPC[q]);
            return;
        }
    }
}

bool onDialogueDone(int q, int procedure, bool& reached) {
    if (typeOf(q) != QuestType::Dialogue) return false;
    for (int row = condBegin(q); row < condEnd(q); ++row) {
        if (option(row) == procedure) {
            // One matching procedure is enough to ask for completion; Quest_CheckEnd then tests
            // the done bits of all the quest's procedures.
            reached = true;
            return true;
        }
    }
    return false;
}

bool qualifies(int q, int kind) {
    const int state = Quest_GetState(q);
    switch (kind) {
    case QuestEvent::ItemsGained:
    case QuestEvent::MonsterKilled:
        // A repeatable quest goes on gathering items and kills after its goal is reached, for
        // further reports.
        return state == QuestState::Running || (state == QuestState::GoalReached && repeatable(q));
    case QuestEvent::DeliveryUsed: return state == QuestState::Running;
    case QuestEvent::ItemsLost: return state == QuestState::GoalReached;
    case QuestEvent::DialogueDone: return true;
    default: return false;
    }
}

// Tests a single condition row against live data: the bags, the quest's counters or the dialogue
// bits. Types that Quest_CheckEnd settles by itself, such as talking, fall to false here.
bool rowMet(int q, int row) {
    const int goal = required(row);
    const int k = row - condBegin(q);
    switch (typeOf(q)) {
    case QuestType::Collect:
    case QuestType::Carry: return Inven_GetItemCount(option(row)) >= goal;
    case QuestType::Hunt:
    case QuestType::Deliver: return k < kQuestCondRows && Quest_GetCounter(q, k) >= goal;
    case QuestType::Dialogue: return dialogueDone(option(row));
    case QuestType::ItemValue: {
        const int item = Inven_FindItem(option(row));
        // The comparison is strict: a value of 100 does not meet it, 101 does. The row's required
        // count plays no part in this test.
        return item != kNone && Item_GetValue(item) > kTopItemValue;
    }
    default: return false;
    }
}

/// Reward slots needed by the main hero's rows of quest q: quest bag and the other bags.
void rewardSlots(int q, int& questBag, int& otherBags) {
    questBag = otherBags = 0;
    for (int row = 0; row < QuestF.rows; ++row) {
        // Rows for other classes are left out, exactly as in Quest_ProcessReward, so that the
        // space asked for matches what is given.
        if (QuestF_nQuestData[row] != q || !appliesToMainHero(row)) continue;
        const int id = QuestF_nOption[row];
        if (id == ItemId::Money) continue;
        if (ItemData_GetClass(id) == ItemClassId::Material)
            questBag += QuestF_GetSlotCount(row);
        else
            otherBags += QuestF_GetSlotCount(row);
    }
}

void takeItemsBack(int q) {
    for (int row = condBegin(q); row < condEnd(q); ++row) {
        const int id = option(row);
        // This branch takes just the required count and reports the loss, so another quest relying
        // on the same items can fall back to running. The caller has already changed this quest's
        // own state.
        if (repeatable(q) || ItemData_GetClass(id) != ItemClassId::Material) {
            const int taken = Inven_RemoveItem(id, required(row));
            Quest_OnEvent(QuestEvent::ItemsLost, id, taken);
        } else {
            Inven_RemoveItem(id, -1);
        }
    }
}

/// A repeatable hunt or delivery quest spends one set of its counts on each report.
void spendCounters(int q) {
    for (int row = condBegin(q); row < condEnd(q); ++row) {
        const int k = row - condBegin(q);
        if (k >= kQuestCondRows) break;
        // With 23 kills counted and 10 needed, 13 remain for the next report. The floor of 0
        // covers a quest finished before its counters were full.
        Quest_SetCounter(q, k, std::max(0, Quest_GetCounter(q, k) - required(row)));
    }
}

void appendRewardText(std::string& out, const std::string& line) {
    // Without a text block the line is dropped, but Quest_ProcessReward still gives the reward
    // itself.
    if (!Text_strData) return;
    out += line;
    out += lineBreak();
}

void giveValuedItem(int id, int value) {
    const int item = ItemMan_Produce(id, 0, 1);
    if (item == kNone) return;
    Item_SetValue(item, value);
    // If the bags do not take the item, it is dropped at the selected hero. This matters in a
    // scripted event, where Quest_OnFinish does not check for space first.
    if (!Inven_SaveItem(item)) Char_DropItem(pSelectedCharacter, item);
}

// The option column changes meaning with the quest type: an item for collecting, carrying and
// delivering, a monster for hunting, an NPC for talking. Other types give an empty line, which
// ends the goal list in Quest_SetDesc.
std::string goalLine(int q, int row) {
    const int k = row - condBegin(q);
    const int goal = required(row);
    const MediaHandle endNpc = NPCData_strName[QuestData_nEndNPC[q]];
    switch (typeOf(q)) {
    case QuestType::Collect:
        return formatName(Phrase::QuestCollectGoal, ItemData_strName[option(row)]) +
               formatNumbers(Phrase::QuestGoalCount, shownCount(q, Inven_GetItemCount(option(row)), goal),
                             goal);
    case QuestType::Hunt:
        return formatName(Phrase::QuestHuntGoal, Monster_strName[option(row)]) +
               formatNumbers(Phrase::QuestGoalCount, shownCount(q, Quest_GetCounter(q, k), goal), goal);
    case QuestType::Carry:
        return formatName(Phrase::QuestCarryTo, endNpc) +
               formatName(Phrase::QuestCarryItem, ItemData_strName[option(row)]);
    case QuestType::Talk: return formatName(Phrase::QuestTalkTo, NPCData_strName[option(row)]);
    case QuestType::Deliver:
        return formatName(Phrase::QuestDeliverTo, endNpc) +
               formatName(Phrase::QuestDeliverItem, ItemData_strName[option(row)]) +
               formatNumbers(Phrase::QuestDeliverCount, k < kQuestCondRows ? Quest_GetCounter(q, k) : 0,
                             goal);
    default: return {};
    }
}

}  // namespace

int Quest_GetState(int quest) {
    return isQuest(quest) ? QuestWord::State::get(Quest_nData[quest]) : QuestState::NotStarted;
}

void Quest_SetState(int quest, int state) {
    if (isQuest(quest)) QuestWord::State::set(Quest_nData[quest], state);
}

int Quest_GetCounter(int quest, int k) {
    if (!isQuest(quest)) return 0;
    switch (k) {
    case 0: return QuestWord::Counter0::get(Quest_nData[quest]);
    case 1: return QuestWord::Counter1::get(Quest_nData[quest]);
    case 2: return QuestWord::Counter2::get(Quest_nData[quest]);
    default: return 0;
    }
}

void Quest_SetCounter(int quest, int k, int value) {
    if (!isQuest(quest)) return;
    // Clamped before packing, so a value outside 0-255 cannot reach the counter field.
    value = std::clamp(value, 0, kMaxCounter);
    switch (k) {
    case 0: QuestWord::Counter0::set(Quest_nData[quest], value); break;
    case 1: QuestWord::Counter1::set(Quest_nData[quest], value); break;
    case 2: QuestWord::Counter2::set(Quest_nData[quest], value); break;
    default: break;
    }
}

void QuestMan_Init() {
    Quest_nData.fill(0);
    NScroll_nInfo.fill(0);
}

// Answers whether the quest may be offered now: not scripted, not started, main hero's level high
// enough, and its links satisfied. A quest without link rows needs only the first three.
int Quest_CheckBegin(int quest) {
    if (!isQuest(quest)) return 0;
    if (typeOf(quest) == QuestType::Scripted || Quest_GetState(quest) != QuestState::NotStarted) return 0;
    if (mainHeroLevel() < QuestData_nLevelLimit[quest]) return 0;
    for (int link = 0; link < QuestLink.rows; ++link) {
        if (QuestLink_nQuest[link] != quest) continue;
        const int before = Quest_GetState(QuestLink_nPreQuest[link]);
        // Condition 1 wants the earlier quest finished; any other value is content once it has
        // been started. One unmet link is enough to refuse, so several links must all hold.
        if (QuestLink_nCondition[link] == 1 ? before != QuestState::Finished
                                            : before == QuestState::NotStarted)
            return 0;
    }
    return 1;
}

// Judges the goal from current data without looking at the quest's state, so Quest_OnBegin can ask
// before it sets one. A quest of a row-based type without any rows counts as met.
int Quest_CheckEnd(int quest) {
    if (!isQuest(quest)) return 0;
    switch (typeOf(quest)) {
    case QuestType::Scripted: return 0;
    case QuestType::Party: return quest == QuestId::Recruit && Party_GetCount() > 1 ? 1 : 0;
    // Talking needs no further condition, so Quest_OnBegin puts such a quest straight into goal
    // reached and it can be reported at once.
    case QuestType::Talk: return 1;
    case QuestType::Collect:
    case QuestType::Carry:
    case QuestType::Hunt:
    case QuestType::Deliver:
    case QuestType::Dialogue:
    case QuestType::ItemValue:
        for (int row = condBegin(quest); row < condEnd(quest); ++row)
            if (!rowMet(quest, row)) return 0;
        return 1;
    // Other types are met only if they have no condition rows; with rows, this function never
    // calls them done.
    default: return condBegin(quest) < condEnd(quest) ? 0 : 1;
    }
}

void Quest_OnBegin(int quest) {
    if (!isQuest(quest)) return;
    const int type = typeOf(quest);
    const int rows = std::max(0, condEnd(quest) - condBegin(quest));
    if (handsOutItems(type)) {
        // Asks for one free slot per handed-out row before anything changes, so a refusal leaves
        // the quest not started and nothing given.
        if (!inEventState() && !Inven_CheckEmptySlot(rows, 1)) {
            Msg_SetText(Text::BagsFull, MsgFormat::TouchToClose);
            return;
        }
        for (int row = condBegin(quest); row < condEnd(quest); ++row)
            ItemMan_ProduceSave(option(row), 0, 1, required(row));
    }

    // Comes after the items are handed out, because they may already meet the goal: a carry quest
    // for 1 item that reached the bag goes directly to goal reached.
    if (Quest_CheckEnd(quest)) {
        Quest_SetState(quest, QuestState::GoalReached);
    } else {
        Quest_SetState(quest, QuestState::Running);
        // Monsters for a collecting or hunting quest are added at once if the hero is on their
        // map. A quest already at its goal gets none.
        if (type == QuestType::Collect || type == QuestType::Hunt)
            for (int row = 0; row < QuestGen.rows; ++row)
                if (QuestGen_nQuest[row] == quest && QuestGen_nMap[row] == Map_nID)
                    GenData_Add(kQuestSpawnKind, 0, 0, QuestGen_nGenTime[row], row);
    }

    refreshLinkedBeginNpcs(quest, 0);
    for (int p = 0; p < DlgProc.rows; ++p) {
        // Only the first dialogue procedure that waits for this quest has its NPC's mark
        // refreshed.
        if (DlgProc_nCondType[p] == kDialogueOnQuestBegun && DlgProc_nCondValue[p] == quest) {
            refreshNpcMark(DlgProc_nNPC[p]);
            break;
        }
    }
    // When one NPC begins and ends the quest, its mark is refreshed once, by the call below.
    if (QuestData_nBeginNPC[quest] != QuestData_nEndNPC[quest]) refreshNpcMark(QuestData_nBeginNPC[quest]);
    refreshNpcMark(QuestData_nEndNPC[quest]);

    // Runs after the items and the new state are in place, so the save contains both.
    saveWhileOnline();
    showNotice(quest, 0, kNone, kNone);
    if (type != QuestType::Scripted) DoPlaySound(SoundId::Quest);

    // Outside a scripted event the game always leaves the quest dialog here, for a pending event
    // or for the field. If an event starts, the pad marks are left as they are.
    if (!inEventState() && startPendingEventOrField()) return;
    clearPadMarks();
}

// Offers one event to the quests in order of their number; the first that takes it ends the scan
// with 1. The meaning of a and b follows the kind: item id and pieces for gains and losses, the
// dead character's row for a kill, item and deliver flag for a delivery, the procedure for a
// dialogue.
int Quest_OnEvent(int kind, int a, int b) {
    KillScan scan;
    int monster = kNone;
    if (kind == QuestEvent::MonsterKilled) {
        if (!charPool.contains(a)) return 0;
        monster = charPool[a].monsterId;
    }
    for (int q = 0; q < kQuestCount; ++q) {
        if (!qualifies(q, kind)) continue;
        bool reached = false;
        bool took = false;
        switch (kind) {
        case QuestEvent::ItemsGained: took = onItemsGained(q, a, b, reached); break;
        case QuestEvent::MonsterKilled:
            if (typeOf(q) == QuestType::Hunt && !scan.huntAdvanced) onKillHunt(q, monster, scan, reached);
            if (typeOf(q) == QuestType::Collect && !scan.dropMade) onKillDrop(q, a, monster, scan);
            // A kill can serve a hunt and a drop in different quests, so the scan ends early only
            // when both have happened. If just one has, the remaining quests are still visited and
            // the answer is 0.
            took = scan.huntAdvanced && scan.dropMade;
            break;
        case QuestEvent::DeliveryUsed:
            if (!Item_IsIndex(a)) return 0;
            took = onDelivery(q, a, b, reached);
            break;
        // A loss is never taken by one quest: several may depend on the same item, and each must
        // be checked again.
        case QuestEvent::ItemsLost: onItemsLost(q, a); break;
        case QuestEvent::DialogueDone: took = onDialogueDone(q, a, reached); break;
        default: return 0;
        }
        // The handlers only suggest completion; a quest with several rows is completed when
        // Quest_CheckEnd finds them all met.
        if (reached && Quest_CheckEnd(q)) Quest_OnComplete(q);
        if (took) return 1;
    }
    return 0;
}

void Quest_OnEventDrop(int item) {
    // Items of other classes are ignored here, so losing them this way does not set a quest back.
    if (!Item_IsIndex(item) || !isQuestItemClass(Item_GetClass(item))) return;
    Quest_OnEvent(QuestEvent::ItemsLost, Item_GetItemData(item), Item_GetCumCount(item));
}

void Quest_OnComplete(int quest) {
    // A finished quest must not return to goal reached, or it could be reported and rewarded
    // again.
    if (!isQuest(quest) || Quest_GetState(quest) == QuestState::Finished) return;
    Quest_SetState(quest, QuestState::GoalReached);
    NPC_SetState(NPCMan_GetNPC(QuestData_nEndNPC[quest]), NpcState::QuestReportable);
}

// Answers how many complete sets of a repeatable quest can be reported; the scarcest row decides.
// With 12 of 5 and 3 of 2 held, the rows give 2 and 1 sets, so the answer is 1. A one-time quest
// answers 1 without looking at its rows.
int Quest_GetRepCount(int quest) {
    if (!isQuest(quest)) return 0;
    if (!repeatable(quest)) return 1;
    if (condBegin(quest) >= condEnd(quest)) return 0;
    int sets = INT32_MAX;
    for (int row = condBegin(quest); row < condEnd(quest); ++row) {
        const int k = row - condBegin(quest);
        int held = 0;
        if (typeOf(quest) == QuestType::Collect) held = Inven_GetItemCount(option(row));
        if (typeOf(quest) == QuestType::Hunt && k < kQuestCondRows) held = Quest_GetCounter(quest, k);
        // A requirement below 1 would divide by zero; such a row never limits the sets.
        if (required(row) < 1) continue;
        sets = std::min(sets, held / required(row));
    }
    return sets == INT32_MAX ? 0 : sets;
}

void Quest_OnFinish(int quest) {
    if (!isQuest(quest)) return;
    int questBag = 0, otherBags = 0;
    rewardSlots(quest, questBag, otherBags);
    // Both kinds of bag must have room before anything is changed. On refusal the quest stays as
    // it was and can be reported again after space is made.
    if (!inEventState() && (!Inven_CheckEmptySlot(questBag, 1) || !Inven_CheckEmptySlot(otherBags, 0))) {
        Msg_SetText(Text::BagsFull, MsgFormat::TouchToClose);
        return;
    }

    if (repeatable(quest)) {
        // The sets are counted before this report's share is taken, hence more than 1 and not at
        // least 1. Holding 10 with 5 needed gives 2 sets, so one remains and the quest stays
        // reportable; holding 9 gives 1 and the quest can be begun anew.
        Quest_SetState(quest,
                       Quest_GetRepCount(quest) > 1 ? QuestState::GoalReached : QuestState::NotStarted);
        if (typeOf(quest) == QuestType::Hunt || typeOf(quest) == QuestType::Deliver) spendCounters(quest);
    } else {
        // The state has to change before takeItemsBack runs. Its loss event would otherwise find
        // this quest still at goal reached and set it back to running.
        Quest_SetState(quest, QuestState::Finished);
    }
    refreshNpcMark(QuestData_nEndNPC[quest]);
    refreshLinkedBeginNpcs(quest, 1);

    if (typeOf(quest) != QuestType::Scripted) {
        // Taking comes before giving, so a reward that is the same item as a goal is not removed
        // again.
        if (takesItemsBack(typeOf(quest))) takeItemsBack(quest);
        StrCpy(Text_strData, Symbol_strText[Sym::Empty]);
        Quest_ProcessReward(quest);
        saveWhileOnline();
        DoPlaySound(SoundId::QuestComplete);
        // The reward lines decide how the quest closes. With text, the game freezes behind a
        // message box and no pending event is started here; without it, a short notice appears and
        // the game moves on at once.
        if (StrLen(Text_strData) > 0) {
            if (!inEventState()) ChangeGameState(GAMESTATE_FROZEN);
            // The box words its text from the reward lines left in Text_strData.
            Msg_SetText(Text::QuestRewards, MsgFormat::TouchToClose);
            Msg_nCursor = quest;
        } else {
            showNotice(quest, 2, kNone, kNone);
            if (!inEventState()) startPendingEventOrField();
        }
    }
    clearPadMarks();
}

void Quest_ProcessReward(int quest) {
    if (!isQuest(quest)) return;
    // Lines are added to a copy of the text already there and written back at the end, so the
    // caller must clear Text_strData first, as Quest_OnFinish does.
    std::string out = text(Text_strData);
    const int exp = QuestData_nExp[quest];
    if (exp > 0) {
        appendRewardText(out, formatNumber(Phrase::QuestExpReward, exp));
        // Each party member receives the full amount; it is not shared out. Empty places in the
        // list are skipped.
        for (int member : nPlayerList)
            if (member != kNone) Char_AddExperience(member, exp);
    }
    for (int row = 0; row < QuestF.rows; ++row) {
        if (QuestF_nQuestData[row] != quest || !appliesToMainHero(row)) continue;
        const int id = QuestF_nOption[row];
        const int value = QuestF_nValue[row];
        if (id == ItemId::Money) {
            appendRewardText(out, formatNumber(Phrase::QuestMoneyReward, value));
            ItemMan_ProduceSave(id, 0, 0, value);
            continue;
        }
        std::string line = text(ItemData_strName[id]);
        // Three pieces of an ordinary item show their number, a single one only its name. For a
        // skill book or recipe the number is the item's value, so it is not shown as pieces.
        if (value >= 2 && !madeWithValue(id)) line += formatNumber(Phrase::QuestPiecesReward, value);
        appendRewardText(out, line);
        if (madeWithValue(id)) {
            giveValuedItem(id, value);
        } else if (QuestF_nRandom[row]) {
            // A random reward gets its option count and level from the main hero's level; a fixed
            // one is made with 0 for both.
            ItemMan_ProduceSave(id, ItemMan_CalOptCnt(id, mainHeroLevel(), kNone), mainHeroLevel(), value);
        } else {
            ItemMan_ProduceSave(id, 0, 0, value);
        }
    }
    const std::string br = lineBreak();
    // Each reward line ends with a break, so the last one is cut off to avoid a blank line at the
    // foot of the box.
    if (!br.empty() && out.size() >= br.size() && out.ends_with(br)) out.resize(out.size() - br.size());
    if (Text_strData) StrCpy2(Text_strData, out.c_str());
}

int QuestF_GetSlotCount(int row) {
    if (!QuestF.contains(row)) return 0;
    const int id = QuestF_nOption[row];
    if (id == ItemId::Money) return 0;
    // Stacked pieces are counted as one slot whatever their number, and so is an item made with a
    // value. Otherwise each piece needs its own: 3 unstackable pieces ask for 3 slots.
    if (madeWithValue(id) || ItemData_HasFlag(id, ItemKindFlag::Stacks)) return 1;
    return QuestF_nValue[row];
}

void Quest_SetDesc(int quest, int kind, int goals) {
    if (!isQuest(quest)) return;
    std::string out = text(Symbol_strText[Sym::Empty]);
    if (kind == QuestDesc::Offer) {
        std::string lines;
        if (goals == 1) {
            for (int row = condBegin(quest); row < condEnd(quest); ++row) {
                const std::string line = goalLine(quest, row);
                // The first row without a line ends the goal list, so a type that goalLine does
                // not word shows no goals at all.
                if (line.empty()) break;
                lines += line + lineBreak();
            }
        }
        // The goal block and its colour codes are added only when there is at least one line, so a
        // quest without goals starts directly with its description.
        if (!lines.empty()) out += colourCode(4) + lines + colourCode(0) + lineBreak();
        out += colourCode(1) + text(QuestData_strBeginDesc[quest]);
    } else {
        out = text(QuestData_strEndDesc[quest]);
    }
    StrCpy2(Text_strData, out.c_str());
    Text_pstrData = &Text_strData;

    // The box of 184, the gap of 5 and the 18 px per line repeat the measures of NPC_LayOutPage.
    // They need changing together, or quest texts would break and scroll differently from the
    // other NPC pages.
    constexpr int kBox = 184;
    SetFont(TextFont::Medium);
    const int perPage = kBox / (GetFontHeight() + 5);
    Text_SetType(TextFont::Medium, kBox, perPage,
                 goals == 1 ? TextDisplay::Complete : TextDisplay::Typewriter, TextScroll::Scrolled, 0);
    Text_SetString();
    g_pNPCKey->__Initialize(g_pNPCKey);
    // Dragging is enabled only for a text longer than a page: two lines too many give a range of
    // 36 px.
    if (Text_nLineCount > perPage) {
        g_pNPCKey->__SetEnable(g_pNPCKey, 1);
        g_pNPCKey->__SetViewSize(g_pNPCKey, (Text_nLineCount - perPage) * 18);
    }
}
