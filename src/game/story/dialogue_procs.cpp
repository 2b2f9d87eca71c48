/*
 * Runs scripted NPC texts whose answers can give items and move quests on. DlgProc_Begin decides
 * whether a procedure is offered, DlgProc_MakePage lays out its text and answers, and
 * DlgProc_PressKey drives it from there. A chosen answer is a run of adjacent DlgSel rows that is
 * first checked against the bags and then performed in order. DlgProc_nStatus tells the key
 * handler which page is open, and DlgProc_OnFinish records the result in the done bits that
 * DlgProc_Begin reads again.
 */
#include "game/story/dialogue_procs.h"

#include <charconv>
#include <string_view>

#include "game/character/character_pool.h"
#include "game/data/ids/items.h"
#include "game/data/ids/texts.h"
#include "game/data/tables/items.h"
#include "game/data/tables/npcs.h"
#include "game/data/tables/quests.h"
#include "game/data/tables/texts.h"
#include "game/item/inventory.h"
#include "game/item/item_creation.h"
#include "game/item/item_rules.h"
#include "game/save/device_settings.h"
#include "game/shell/game_keys.h"
#include "game/story/events.h"
#include "game/story/npc_pool.h"
#include "game/story/npc_talk.h"
#include "game/story/quests.h"
#include "game/touch/virtual_pad.h"
#include "game/ui/message_box.h"
#include "game/ui/text_box.h"
#include "game/world/game_state.h"
#include "game/world/info_messages.h"
#include "game/world/quest_state.h"
#include "game/world/world_links.h"
#include "runtime/strings.h"

int DlgProc_nStatus = DlgPage::Text;

namespace {

/// An answer's option entry: the kind that makes a text an option text, and its first row.
constexpr int kAnswerOptionKind = 2;
/// The info message that tells of an item gained.
constexpr int kGainSlot = 1;
constexpr int kGainKind = 3;
constexpr int kFlagsPerWord = 32;

bool isDialogue(int p) {
    return p >= 0 && p < kDialogueCount;
}

/// The number written in an answer row's option text; -1 when it holds none.
int rowNumber(int row) {
    // Reads leading digits and ignores what follows them. Text without a number, or one too large
    // for an int, gives -1, which the callers' table checks turn into a row that does nothing.
    const std::string_view text = MediaText(DlgSel_strOption[row]);
    int value = kNone;
    const auto [end, fault] = std::from_chars(text.data(), text.data() + text.size(), value);
    return fault == std::errc{} && end != text.data() ? value : kNone;
}

/// The rows of answer `first`'s answer: from its first row while the procedure and answer hold.
template <class Each>
void eachRowOfAnswer(int firstRow, Each&& each) {
    if (!DlgSel.contains(firstRow)) return;
    const int p = DlgSel_nDlgProc[firstRow], answer = DlgSel_nSelect[firstRow];
    // Relies on the rows of one answer lying next to each other; the first row of another answer
    // or procedure ends the walk, as does a callback that returns false.
    for (int row = firstRow; row < DlgSel.rows; ++row) {
        if (DlgSel_nDlgProc[row] != p || DlgSel_nSelect[row] != answer) return;
        if (!each(row)) return;
    }
}

int mainHeroClass() {
    return charPool.contains(Save_nMainPlayer) ? charPool[Save_nMainPlayer].heroClass : 0;
}

/// The slots that finishing quest q fills with rewards for the main hero.
void countQuestRewards(int q, int& questBag, int& otherBags) {
    for (int row = 0; row < QuestF.rows; ++row) {
        // QuestF_nClass is a mask with one bit for each hero class: class 2 gets the row only if
        // bit 2 (value 4) is set. Money is passed over below because it fills no slot.
        if (QuestF_nQuestData[row] != q || !((QuestF_nClass[row] >> mainHeroClass()) & 1)) continue;
        const int id = QuestF_nOption[row];
        if (id == ItemId::Money) continue;
        (ItemData_GetClass(id) == ItemClassId::Material ? questBag : otherBags) += QuestF_GetSlotCount(row);
    }
}

/// Whether the bags take everything the answer gives, rewards of quests it finishes included.
bool answerFits(int firstRow) {
    // Counts before anything is given, so an answer is performed whole or not at all. Each item
    // given counts as one full slot, and materials are counted apart because they go to their own
    // bag. The walk stops at a reply, as performAnswer does, so rows behind one are not counted.
    int questBag = 0, otherBags = 0;
    eachRowOfAnswer(firstRow, [&](int row) {
        const int value = rowNumber(row);
        if (DlgSel_nType[row] == DlgAnswer::GiveItem && ItemData.contains(value))
            ++(ItemData_GetClass(value) == ItemClassId::Material ? questBag : otherBags);
        else if (DlgSel_nType[row] == DlgAnswer::FinishQuest && QuestData.contains(value))
            countQuestRewards(value, questBag, otherBags);
        return DlgSel_nType[row] != DlgAnswer::Reply;
    });
    return Inven_CheckEmptySlot(questBag, 1) == 1 && Inven_CheckEmptySlot(otherBags, 0) == 1;
}

void giveItem(int id) {
    ItemMan_ProduceSave(id, 0, 0, 1);
    MakeStrStr(Text_strData, TextStr_strText[Text::ItemGained], ItemData_strName[id]);
    InfoMsg_Create(kGainSlot, kGainKind, Text_strData, kNone, kNone, kNone);
}

// The answer number decides what closing the reply does: after answer 0 DlgProc_PressKey completes
// the procedure, after the others it goes back to the talk and the procedure stays open.
void showReply(int row, int answer) {
    StrCpy(Text_strData, DlgSel_strOption[row]);
    Text_pstrData = &Text_strData;
    Text_nOptCount = 0;
    Text_SetString();
    Text_nType = TextType::Plain;
    DlgProc_nStatus = answer == 0 ? DlgPage::FirstReply : DlgPage::OtherReply;
}

/// Performs the rows of the answer in order; false when a reply was shown, which ends the walk.
bool performAnswer(int firstRow, int answer) {
    bool replied = false;
    eachRowOfAnswer(firstRow, [&](int row) {
        const int value = rowNumber(row);
        switch (DlgSel_nType[row]) {
        case DlgAnswer::GiveItem:
            if (ItemData.contains(value)) giveItem(value);
            return true;
        case DlgAnswer::CompleteQuest:
            if (QuestData.contains(value)) Quest_OnComplete(value);
            return true;
        case DlgAnswer::FinishQuest:
            if (QuestData.contains(value)) Quest_OnFinish(value);
            return true;
        case DlgAnswer::Reply:
            showReply(row, answer);
            replied = true;
            return false;
        default: return true;
        }
    });
    return !replied;
}

void reopenTalk() {
    ChangeGameState(GAMESTATE_NPC_TALK);
    // The talk state may not be taken up; the field is then the fallback, so the player is not
    // left in the dialogue.
    if (nGameState != GAMESTATE_NPC_TALK) ChangeGameState(GAMESTATE_FIELD);
}

/// The procedure is done. A quest finished on the way may have opened a message or started an
/// event; the game then stays where that put it.
void complete(int p) {
    DlgProc_OnFinish(p);
    if (nGameState != GAMESTATE_DLGPROC || Msg_bSet) return;
    if (DlgProc_nRemove[p] == 1)
        reopenTalk();
    else
        ChangeGameState(GAMESTATE_FIELD);
}
}  // namespace

void DlgProc_Init() {
    DlgProc_nState.fill(0);
}

void DlgProc_SetState(int p, int value) {
    if (!isDialogue(p)) return;
    // One bit for each procedure: p = 30 is bit 30 of word 0.
    uint32_t& word = DlgProc_nState[p / kFlagsPerWord];
    const uint32_t bit = 1u << (p % kFlagsPerWord);
    word = value ? word | bit : word & ~bit;
}

int DlgProc_GetState(int p) {
    if (!isDialogue(p)) return 0;
    return (DlgProc_nState[p / kFlagsPerWord] >> (p % kFlagsPerWord)) & 1u;
}

int DlgProc_Begin(int p, int n) {
    if (!isDialogue(p) || DlgProc_nNPC[p] != n) return 0;
    const bool staysOffered = DlgProc_nRemove[p] == 1;
    // A procedure already done is settled here without testing its condition again: it is offered
    // only if DlgProc_nRemove is 1.
    if (DlgProc_GetState(p) == 1) return staysOffered ? 1 : 0;
    const int v = DlgProc_nCondValue[p];
    switch (DlgProc_nCondType[p]) {
    case DlgCond::Always: return 1;
    case DlgCond::QuestFinished: return QuestData.contains(v) && Quest_GetState(v) == QuestState::Finished;
    case DlgCond::QuestBegun: {
        if (!QuestData.contains(v)) return 0;
        const int state = Quest_GetState(v);
        if (state == QuestState::NotStarted) return 0;
        return state != QuestState::Finished || staysOffered;
    }
    case DlgCond::EventDone: return v < kEventCount && Evt_GetState(v) == 1;
    case DlgCond::DialogueDone: return DlgProc_GetState(v);
    default: return 0;
    }
}

void DlgProc_MakePage(int p) {
    DlgProc_nStatus = DlgPage::Text;
    StrCpy(Text_strData, DlgProc_strText[p]);
    Text_pstrData = &Text_strData;
    int answers = 0;
    const int first = DlgProc_nSelect[p];
    // A row opens a new option only when its answer number equals the options so far. Rows
    // numbered 0, 0, 1 give two options, at the first and third row. The numbers must therefore
    // run from 0 without gaps. The row is kept as the option's value, and DlgProc_PressKey starts
    // from it.
    for (int row = first; first != kNone && DlgSel.contains(row) && DlgSel_nDlgProc[row] == p; ++row)
        if (DlgSel_nSelect[row] == answers && answers < kTextMaxOptions)
            TextOpt_Set(answers++, kAnswerOptionKind, row);
    Text_nOptCount = answers;
}

void DlgProc_PressKey(int key) {
    const int p = NPCDlg_GetID(State_nParam);
    // The text box gets the key first; only what it does not use reaches the page logic.
    if (!isDialogue(p) || Text_PressKey(key) == 1) return;
    const bool ok = key == NPC_OkKey(), closing = ok || key == GameKey::Back;
    switch (DlgProc_nStatus) {
    case DlgPage::FirstReply:
        if (closing) complete(p);
        return;
    case DlgPage::OtherReply:
        if (closing) reopenTalk();
        return;
    default: break;
    }
    if (DlgProc_nSelect[p] == kNone) {
        if (closing) complete(p);
        return;
    }
    // With answers on show, Back leaves without setting the done bit; a text without answers is
    // completed by Back just as by OK.
    if (key == GameKey::Back) {
        ChangeGameState(GAMESTATE_FIELD);
        return;
    }
    if (!ok) return;
    const int answer = Text_nOptSIndex, firstRow = TextOpt_GetValue(answer);
    if (!answerFits(firstRow)) {
        Msg_SetText(Text::BagsFull, MsgFormat::TouchToClose);
        return;
    }
    if (performAnswer(firstRow, answer)) complete(p);
}

void DlgProc_OnFinish(int p) {
    // The bit is set first, so that quests and NPC marks updated below already find the procedure
    // done.
    DlgProc_SetState(p, 1);
    NPC_InitState(g_nSelectedNPC);
    Quest_OnEvent(QuestEvent::DialogueDone, p, 0);
    for (int other = 0; other < kDialogueCount; ++other)
        if (DlgProc_nCondType[other] == DlgCond::DialogueDone && DlgProc_nCondValue[other] == p) {
            NPC_InitState(NPCMan_GetNPC(DlgProc_nNPC[other]));
            break;
        }
    if (GetControlMode() == ControlMode::Pad) ResetAliveObject();
}
