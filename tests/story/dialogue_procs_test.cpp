/*
 * Runs the dialogue procedures against small tables that each fixture loads, from the done flags
 * through the opening conditions to the effects of an answer. The condition tests call
 * DlgProc_Begin directly and look only at whether it opens. The answer tests go through the game
 * state instead: open puts a procedure on screen, choose picks an answer and presses OK, and a
 * further key closes the reply if there is one. The done flags link the two halves, because
 * closing one dialogue can open another that waits for it.
 */
#include "game/story/dialogue_procs.h"

#include "game/data/tables/items.h"
#include "game/data/tables/npcs.h"
#include "game/data/tables/quests.h"
#include "game/shell/game_keys.h"
#include "game/story/events.h"
#include "game/story/npc_talk.h"
#include "runtime/key_layout.h"
#include "runtime/strings.h"
#include "story_fixture.h"

namespace story_test {
namespace {

constexpr int kHermit = 30, kWell = 31, kOther = 32;
constexpr int kQuest = 9, kEvent = 2, kPotion = 293, kReward = 294;

TEST(DialogueFlags, EachProcedureHasItsOwnBitInTwoWords) {
    DlgProc_Init();
    DlgProc_SetState(30, 1);
    DlgProc_SetState(5, 1);
    // Procedure p owns bit p of the first word, so 30 and 5 together give 0x40000020.
    EXPECT_EQ(DlgProc_nState[0], (1u << 30) | (1u << 5));
    EXPECT_EQ(DlgProc_nState[1], 0u) << "procedures 0-30 fit the first word";
    EXPECT_EQ(DlgProc_GetState(30), 1);
    DlgProc_SetState(5, 0);
    EXPECT_EQ(DlgProc_GetState(5), 0);
    EXPECT_EQ(DlgProc_GetState(31), 0) << "past the last procedure";
}

// Rows 0 to 6 all belong to the hermit and differ in their condition. Rows 2 and 3 ask for the
// same quest state and differ only in nRemove, so any difference between their results comes from
// that flag.
class DialogueConditions : public StoryTest {
protected:
    void SetUp() override {
        load({{DlgProc, 0, "nNPC", kHermit},
              {DlgProc, 0, "nCondType", DlgCond::Always},
              {DlgProc, 1, "nNPC", kHermit},
              {DlgProc, 1, "nCondType", DlgCond::QuestFinished},
              {DlgProc, 1, "nCondValue", kQuest},
              {DlgProc, 2, "nNPC", kHermit},
              {DlgProc, 2, "nCondType", DlgCond::QuestBegun},
              {DlgProc, 2, "nCondValue", kQuest},
              {DlgProc, 3, "nNPC", kHermit},
              {DlgProc, 3, "nCondType", DlgCond::QuestBegun},
              {DlgProc, 3, "nCondValue", kQuest},
              {DlgProc, 3, "nRemove", 1},
              {DlgProc, 4, "nNPC", kHermit},
              {DlgProc, 4, "nCondType", DlgCond::EventDone},
              {DlgProc, 4, "nCondValue", kEvent},
              {DlgProc, 5, "nNPC", kHermit},
              {DlgProc, 5, "nCondType", DlgCond::DialogueDone},
              {DlgProc, 5, "nCondValue", 0},
              {DlgProc, 6, "nNPC", kHermit},
              {DlgProc, 6, "nCondType", DlgCond::Never},
              {QuestData, kQuest, "nType", QuestType::Talk}});
    }
};

TEST_F(DialogueConditions, EachKindOpensOnItsOwnCondition) {
    struct Case {
        const char* what;
        int p, questState, eventDone, firstDone, opens;
    } const cases[] = {
        {"always", 0, 0, 0, 0, 1},
        {"quest finished: not yet", 1, QuestState::Running, 0, 0, 0},
        {"quest finished", 1, QuestState::Finished, 0, 0, 1},
        {"quest begun: not yet", 2, QuestState::NotStarted, 0, 0, 0},
        {"quest begun", 2, QuestState::GoalReached, 0, 0, 1},
        {"quest begun, but finished", 2, QuestState::Finished, 0, 0, 0},
        {"quest begun and finished, staying on offer", 3, QuestState::Finished, 0, 0, 1},
        {"event not done", 4, 0, 0, 0, 0},
        {"event done", 4, 0, 1, 0, 1},
        {"dialogue not done", 5, 0, 0, 0, 0},
        {"dialogue done", 5, 0, 0, 1, 1},
        {"never", 6, QuestState::Finished, 1, 1, 0},
    };
    // Quest, event and flag are all written again for each case, because the cases share one
    // fixture and would otherwise inherit the state of the case before.
    for (const Case& c : cases) {
        Quest_SetState(kQuest, c.questState);
        Evt_SetState(kEvent, c.eventDone);
        // Procedure 0 is the one that row 5 waits for, through its nCondValue of 0.
        DlgProc_SetState(0, c.firstDone);
        EXPECT_EQ(DlgProc_Begin(c.p, kHermit), c.opens) << c.what;
        EXPECT_EQ(DlgProc_Begin(c.p, kOther), 0) << c.what << ", at another NPC";
    }
}

TEST_F(DialogueConditions, ADoneProcedureOpensOnlyWhenItStaysOnOffer) {
    // A running quest meets the condition of both rows, so only the done flag and nRemove can
    // decide the outcome.
    Quest_SetState(kQuest, QuestState::Running);
    DlgProc_SetState(2, 1);
    DlgProc_SetState(3, 1);
    EXPECT_EQ(DlgProc_Begin(2, kHermit), 0);
    EXPECT_EQ(DlgProc_Begin(3, kHermit), 1);
}

// Dialogue 0 at the well: answer 0 gives a potion and thanks, answer 1 only replies. Dialogue 1
// there has no answers and stays on offer; dialogue 2 opens once dialogue 0 is done.
class DialogueAnswers : public StoryTest {
protected:
    void SetUp() override {
        // A procedure's nSelect holds the index of its first DlgSel row, or -1 when it has no
        // answers. In a DlgSel row, nSelect is the number of the answer instead, and rows that
        // share it run together: rows 0 and 1 are both answer 0, row 2 is answer 1.
        load({{DlgProc, 0, "nNPC", kWell},
              {DlgProc, 0, "nCondType", DlgCond::Always},
              {DlgProc, 0, "nSelect", 0},
              {DlgSel, 0, "nDlgProc", 0},
              {DlgSel, 0, "nSelect", 0},
              {DlgSel, 0, "nType", DlgAnswer::GiveItem},
              {DlgSel, 1, "nDlgProc", 0},
              {DlgSel, 1, "nSelect", 0},
              {DlgSel, 1, "nType", DlgAnswer::Reply},
              {DlgSel, 2, "nDlgProc", 0},
              {DlgSel, 2, "nSelect", 1},
              {DlgSel, 2, "nType", DlgAnswer::Reply},
              {DlgProc, 1, "nNPC", kWell},
              {DlgProc, 1, "nCondType", DlgCond::Always},
              {DlgProc, 1, "nSelect", -1},
              {DlgProc, 1, "nRemove", 1},
              {DlgProc, 2, "nNPC", kHermit},
              {DlgProc, 2, "nCondType", DlgCond::DialogueDone},
              {DlgProc, 2, "nCondValue", 0},
              {ItemData, kPotion, "nClass", 12},
              {DlgProc, 3, "nNPC", kWell},
              {DlgProc, 3, "nCondType", DlgCond::QuestBegun},
              {DlgProc, 3, "nCondValue", kQuest},
              {DlgProc, 3, "nSelect", 3},
              {DlgSel, 3, "nDlgProc", 3},
              {DlgSel, 3, "nType", DlgAnswer::GiveItem},
              {DlgSel, 4, "nDlgProc", 3},
              {DlgSel, 4, "nType", DlgAnswer::FinishQuest},
              {QuestData, kQuest, "nType", QuestType::Talk},
              {QuestF, 0, "nQuestData", kQuest},
              {QuestF, 0, "nOption", kReward},
              {QuestF, 0, "nValue", 2},
              {QuestF, 0, "nClass", 1}},
             {{"DlgSel_strOption", 0, "293"},
              {"DlgSel_strOption", 3, "293"},
              {"DlgSel_strOption", 4, "9"},
              {"DlgSel_strOption", 1, "Thank you."},
              {"DlgSel_strOption", 2, "Later, then."},
              {"DlgProc_strText", 0, "Help me?&$O00Yes.&$O01No."}});
        fitBags();
        // The NPC is created without a tile. Its pool row has to be the selected one, since the
        // list of dialogues is built for that NPC.
        g_nSelectedNPC = NPCMan_Create(NpcObject::Npc, kWell, 1, kNone, kNone);
    }

    // The parameter is set before the state change, so that it is in place when the dialogue state
    // is entered. No frames run in these tests, so the page is marked complete by hand and the
    // next key acts on it.
    static void open(int p) {
        State_nParam = NPCDlg_Set(TalkOption::Dialogue, 0, p);
        ChangeGameState(GAMESTATE_DLGPROC);
        Text_bPageCompleted = 1;
    }
    // The press may bring up a reply page, so the page is marked complete again for the key that
    // closes it.
    static void choose(int answer) {
        Text_nOptSIndex = answer;
        DlgProc_PressKey(GameKey::Ok);
        Text_bPageCompleted = 1;
    }
};

TEST_F(DialogueAnswers, TheAnswersAreTheProceduresRows) {
    open(0);
    EXPECT_EQ(nGameState, GAMESTATE_DLGPROC);
    // Three rows make only two options, because rows 0 and 1 share answer 0.
    EXPECT_EQ(Text_nOptCount, 2);
    EXPECT_EQ(TextOpt_GetValue(0), 0);
    EXPECT_EQ(TextOpt_GetValue(1), 2) << "answer 1 starts at its first row";
}

TEST_F(DialogueAnswers, AnotherAnswersReplyLeavesTheProcedureOpen) {
    open(0);
    choose(1);
    EXPECT_EQ(DlgProc_nStatus, DlgPage::OtherReply);
    EXPECT_EQ(MediaText(Text_strData), "Later, then.");
    DlgProc_PressKey(GameKey::Ok);
    EXPECT_EQ(DlgProc_GetState(0), 0);
    EXPECT_EQ(nGameState, GAMESTATE_NPC_TALK) << "both dialogues are listed again";
    // The potion row belongs to answer 0 and must not run for answer 1.
    EXPECT_EQ(Inven_GetItemCount(kPotion), 0);
}

TEST_F(DialogueAnswers, TheFirstAnswerGivesItsItemAndIsDoneOnceTheReplyCloses) {
    // The hermit's only procedure is 2, which waits for dialogue 0, so his mark has to change from
    // None when that dialogue is done.
    const int hermit = NPCMan_Create(NpcObject::Npc, kHermit, 1, kNone, kNone);
    EXPECT_EQ(NPC_GetState(hermit), NpcState::None);
    open(0);
    choose(0);
    EXPECT_EQ(Inven_GetItemCount(kPotion), 1);
    EXPECT_EQ(DlgProc_nStatus, DlgPage::FirstReply);
    EXPECT_EQ(DlgProc_GetState(0), 0) << "not before the reply is closed";
    // Back closes the reply just as OK does in the test above, but after the first answer the game
    // returns to the field, not to the list.
    DlgProc_PressKey(GameKey::Back);
    EXPECT_EQ(DlgProc_GetState(0), 1);
    EXPECT_EQ(nGameState, GAMESTATE_FIELD);
    EXPECT_EQ(NPC_GetState(hermit), NpcState::DialogueOpen) << "the dialogue that waited for it is marked";
}

TEST_F(DialogueAnswers, FullBagsRefuseTheAnswerBeforeAnyRowIsDone) {
    // The filler is item 293 + 1 = 294, which is also kReward. A count of rewards would include
    // it, so these tests count potions.
    for (int slot = 1; slot < kBagSlots; ++slot) Inven_nItem[0][slot] = makeItem(kPotion + 1);
    open(0);
    choose(0);
    EXPECT_EQ(Msg_nTextID, static_cast<int>(Text::BagsFull));
    EXPECT_EQ(Inven_GetItemCount(kPotion), 0);
    EXPECT_EQ(DlgProc_nStatus, DlgPage::Text);
    EXPECT_EQ(nGameState, GAMESTATE_DLGPROC) << "the page stays";
}

TEST_F(DialogueAnswers, TheRoomTestCountsTheRewardsOfTheQuestsAnAnswerFinishes) {
    Quest_SetState(kQuest, QuestState::GoalReached);
    // The last slot filled is kBagSlots - 3, which leaves two free where three are needed.
    for (int slot = 1; slot < kBagSlots - 2; ++slot) Inven_nItem[0][slot] = makeItem(kPotion + 1);
    open(3);
    choose(0);
    EXPECT_EQ(Msg_nTextID, static_cast<int>(Text::BagsFull)) << "one potion and two rewards need three slots";
    EXPECT_EQ(Inven_GetItemCount(kPotion), 0) << "no row is done before the refusal";
    EXPECT_EQ(Quest_GetState(kQuest), QuestState::GoalReached);

    // The refusal's message is cleared and slot 1 emptied. That makes three free slots, exactly
    // enough for the same answer to go through.
    MessageBox_Reset();
    Inven_RemoveDirect(0, 1);
    choose(0);
    EXPECT_EQ(Inven_GetItemCount(kPotion), 1);
    EXPECT_EQ(Quest_GetState(kQuest), QuestState::Finished);
    EXPECT_EQ(DlgProc_GetState(3), 1) << "an answer without a reply is done at once";
}

TEST_F(DialogueAnswers, AProcedureWithoutAnswersIsDoneAtOnceAndStaysOnOffer) {
    open(1);
    DlgProc_PressKey(GameKey::Ok);
    EXPECT_EQ(DlgProc_GetState(1), 1);
    EXPECT_EQ(nGameState, GAMESTATE_NPC_TALK) << "the list opens again";
    // Procedures 0 and 1 are listed. Procedure 3 is at the well too, but its quest has not begun.
    EXPECT_EQ(NPC_MakeDlgList(g_nSelectedNPC), 2) << "a done procedure that stays on offer is listed";
}

}  // namespace
}  // namespace story_test
