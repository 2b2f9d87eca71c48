/*
 * Covers talking to an NPC, from gathering what it offers to the dialog of a chosen quest. Every
 * offer is one packed word of type, parameter and id. NPC_MakeDlgList collects the offers of the
 * selected NPC, returns their number, leaves the first in State_nParam and says through
 * Text_bOptOn whether a list is shown. The state tests build on this: entering GAMESTATE_NPC_TALK
 * either opens a lone entry at once, waits on the list or does not open at all. The selection and
 * the quest states are globals and must be set before the talk is entered.
 */
#include "game/story/npc_talk.h"

#include <map>

#include "game/data/tables/npcs.h"
#include "game/data/tables/quests.h"
#include "game/shell/game_keys.h"
#include "game/ui/drawing_kit.h"
#include "runtime/key_layout.h"
#include "runtime/random.h"
#include "runtime/strings.h"
#include "story_fixture.h"

namespace story_test {
namespace {

// The values are NPC data ids, used as rows of NPCData and as the NPC columns of the other tables.
// The enum is unscoped so that they convert to int in the table entries and calls.
enum Npc : int {
    Grocer = 20,     // one service that opens at once
    Innkeeper = 21,  // one service that keeps its list
    Farmer = 22,     // only a text page
    Smith = 23,      // a page and a service
    Sage = 24,       // begins and ends quest 7
    Guide = 25,      // begins quest 8, which ends at the Scout
    Scout = 26,
    Gossiper = 28,  // style 1
    Quiet = 29,     // a style no line has
};
constexpr int kSelfQuest = 7, kRelayQuest = 8;

class NpcTalk : public StoryTest {
protected:
    void SetUp() override {
        // NPCSpec ties an NPC to a service type, whereas nOpt sits in the NPCType row of the
        // service itself and so holds for whoever offers it. The second list sets texts, among
        // them the price pattern whose tail the price test searches for.
        load({{NPCSpec, 0, "nNPCData", Grocer},
              {NPCSpec, 0, "nType", NpcFunc::ShopConsumables},
              {NPCSpec, 1, "nNPCData", Innkeeper},
              {NPCSpec, 1, "nType", NpcFunc::Inn},
              {NPCType, NpcFunc::Inn, "nOpt", 1},
              {NPCSpec, 2, "nNPCData", Smith},
              {NPCSpec, 2, "nType", NpcFunc::ShopWeapons},
              {NPCDlg, 0, "nNPC", Farmer},
              {NPCDlg, 1, "nNPC", Smith},
              {QuestData, kSelfQuest, "nType", QuestType::Talk},
              {QuestData, kSelfQuest, "nBeginNPC", Sage},
              {QuestData, kSelfQuest, "nEndNPC", Sage},
              {QuestData, kRelayQuest, "nType", QuestType::Talk},
              {QuestData, kRelayQuest, "nBeginNPC", Guide},
              {QuestData, kRelayQuest, "nEndNPC", Scout},
              {NPCData, Gossiper, "nStyle", 1},
              {NPCData, Quiet, "nStyle", 4},
              {Gossip, 0, "nStyle", 1},
              {Gossip, 1, "nStyle", 2},
              {Gossip, 2, "nStyle", 1}},
             {{"NPCType_strTitle", NpcFunc::Inn, "Rest"},
              {"ConstString_strText", 98, " (%d gold)"},
              {"Symbol_strText", 2, "&"}});
    }

    // Creates and selects a fresh NPC without a tile and returns the number of its entries. The
    // list and State_nParam are side effects that the caller reads afterwards.
    static int talkTo(int npc, int type = NpcObject::Npc) {
        g_nSelectedNPC = NPCMan_Create(type, npc, 1, kNone, kNone);
        return NPC_MakeDlgList(g_nSelectedNPC);
    }
    static int word(int type, int param, int id) { return NPCDlg_Set(type, param, id); }
};

TEST_F(NpcTalk, TheWordKeepsItsThreeFields) {
    const int w = NPCDlg_Set(TalkOption::Quest, QuestDialog::Report, 194);
    EXPECT_EQ(NPCDlg_GetType(w), TalkOption::Quest);
    EXPECT_EQ(NPCDlg_GetParam(w), QuestDialog::Report);
    EXPECT_EQ(NPCDlg_GetID(w), 194);
    // The top digit of 0x12345 is dropped and must not spill into the type or the parameter.
    EXPECT_EQ(NPCDlg_GetID(NPCDlg_Set(TalkOption::Service, 0, 0x12345)), 0x2345) << "the id keeps 16 bits";
    // A value field narrower than the word would lose part of the type, parameter or id on the way
    // through the list, and choosing the entry would open something else.
    EXPECT_EQ(OptionEntryValue::get(static_cast<uint32_t>(NPCDlg_Set(TalkOption::Notice, 0, 60))),
              static_cast<uint32_t>(NPCDlg_Set(TalkOption::Notice, 0, 60)))
        << "a text option's value holds the whole word";
}

TEST_F(NpcTalk, TheListShowsWhatTheNpcOffers) {
    Quest_SetState(kSelfQuest, QuestState::GoalReached);
    Quest_SetState(kRelayQuest, QuestState::GoalReached);
    // The count is 1 both for an entry that opens at once and for one that is listed, so only
    // Text_bOptOn tells the two apart. A report opens at once at the Scout, who only ends his
    // quest, but stays listed at the Sage, who also begins hers.
    struct Case {
        const char* what;
        int npc, type, count, listed, firstWord;
    } const cases[] = {
        {"a lone service without nOpt opens at once", Grocer, NpcObject::Npc, 1, 0,
         word(TalkOption::Service, 0, NpcFunc::ShopConsumables)},
        {"a lone service with nOpt keeps the list", Innkeeper, NpcObject::Npc, 1, 1,
         word(TalkOption::Service, 0, NpcFunc::Inn)},
        {"a lone page opens at once", Farmer, NpcObject::Npc, 1, 0, word(TalkOption::TextPage, 0, 0)},
        {"a page is never listed beside other entries", Smith, NpcObject::Npc, 1, 0,
         word(TalkOption::Service, 0, NpcFunc::ShopWeapons)},
        {"a quest that ends where it began is reported there", Sage, NpcObject::Npc, 1, 1,
         word(TalkOption::Quest, QuestDialog::Report, kSelfQuest)},
        {"at its begin NPC a reportable quest is only running", Guide, NpcObject::Npc, 1, 1,
         word(TalkOption::Quest, QuestDialog::Running, kRelayQuest)},
        {"and it is reported at its end NPC", Scout, NpcObject::Npc, 1, 0,
         word(TalkOption::Quest, QuestDialog::Report, kRelayQuest)},
        {"a map object shows its notice", Farmer, NpcObject::MapObject, 1, 0,
         word(TalkOption::Notice, 0, Farmer)},
        {"nothing to say", Quiet, NpcObject::Npc, 0, 0, 0},
    };
    for (const Case& c : cases) {
        // Emptying the pool keeps the NPCs of earlier rows out of the way.
        NPCMan_Init();
        // The last row expects 0 here, so the word left by the row before it has to be cleared.
        State_nParam = 0;
        EXPECT_EQ(talkTo(c.npc, c.type), c.count) << c.what;
        EXPECT_EQ(Text_bOptOn, c.listed) << c.what;
        EXPECT_EQ(State_nParam, c.firstWord) << c.what;
    }
}

TEST_F(NpcTalk, PricedServicesShowTheirPrice) {
    talkTo(Innkeeper);
    // Only the fixed tail of the pattern is searched for, because the number before it depends on
    // the price.
    EXPECT_NE(MediaText(Text_strData).find(" gold)"), std::string_view::npos) << MediaText(Text_strData);
}

TEST_F(NpcTalk, GossipIsDrawnEvenlyFromTheNpcsStyle) {
    g_nSelectedNPC = NPCMan_Create(NpcObject::Npc, Gossiper, 1, kNone, kNone);
    // A fixed seed makes the 400 draws repeatable.
    RandSeed(7);
    std::map<int, int> drawn;
    for (int i = 0; i < 400; ++i) ++drawn[Gossip_GetDlg(g_nSelectedNPC)];
    // The size is checked first because drawn[0] and drawn[2] would add missing keys to the map.
    // Rows 0 and 2 have the Gossiper's style, so about 200 draws each are expected, and the floor
    // of 150 leaves room for chance.
    EXPECT_EQ(drawn.size(), 2u);
    EXPECT_GT(drawn[0], 150);
    EXPECT_GT(drawn[2], 150);
    EXPECT_EQ(Gossip_GetDlg(NPCMan_Create(NpcObject::Npc, Quiet, 1, kNone, kNone)), kNone)
        << "padding lines are of no one's style";
}

TEST_F(NpcTalk, TalkingOpensTheSingleEntryOrStaysOnTheList) {
    g_nSelectedNPC = NPCMan_Create(NpcObject::Npc, Farmer, 1, kNone, kNone);
    ChangeGameState(GAMESTATE_NPC_TALK);
    EXPECT_EQ(nGameState, GAMESTATE_TEXT_PAGE);

    // Going back to the field first shows that the refused talk below leaves the state as it was.
    ChangeGameState(GAMESTATE_FIELD);
    g_nSelectedNPC = NPCMan_Create(NpcObject::Npc, Quiet, 1, kNone, kNone);
    ChangeGameState(GAMESTATE_NPC_TALK);
    EXPECT_EQ(nGameState, GAMESTATE_FIELD) << "no entry and no gossip: the talk does not open";

    Quest_SetState(kSelfQuest, QuestState::Running);
    g_nSelectedNPC = NPCMan_Create(NpcObject::Npc, Sage, 1, kNone, kNone);
    ChangeGameState(GAMESTATE_NPC_TALK);
    EXPECT_EQ(nGameState, GAMESTATE_NPC_TALK) << "a running quest keeps the list";
    // OK takes the only entry of the list, and its word in State_nParam tells the quest state what
    // to show.
    NPC_PressKey(GameKey::Ok);
    EXPECT_EQ(nGameState, GAMESTATE_NPC_QUEST);
    EXPECT_EQ(State_nParam, word(TalkOption::Quest, QuestDialog::Running, kSelfQuest));
}

TEST_F(NpcTalk, TheHeroTalksToWhatStandsInFrontOfIt) {
    const int farmer = NPCMan_Create(NpcObject::Npc, Farmer, 1, 3, 3);
    // The meaning of the second argument depends on the first: a pool slot for an NPC, the hero's
    // index for a waiting hero.
    NPC_TalkTo(MapObject::kNpc, farmer);
    EXPECT_EQ(g_nSelectedNPC, farmer);
    EXPECT_EQ(nGameState, GAMESTATE_TEXT_PAGE);

    ChangeGameState(GAMESTATE_FIELD);
    NPC_TalkTo(MapObject::kWaitingHero, 4);
    EXPECT_EQ(Hero_nIndex, 4);
    EXPECT_EQ(g_nSelectedNPC, 0) << "a waiting hero's talk goes to slot 0";
}

TEST_F(NpcTalk, TheQuestDialogBeginsClosesOrGoesBackToTheMenu) {
    ChangeGameState(GAMESTATE_NPC_QUEST);
    UI_nCursor = 0;
    Text_bPageCompleted = 1;
    // The dialog kind is passed in and not read from the quest, so a quest that has not begun can
    // be shown as running. Its stored state stays untouched, which the last check of this test
    // relies on.
    NPC_PressKeyQuest(GameKey::Ok, kSelfQuest, QuestDialog::Running);
    EXPECT_EQ(nGameState, GAMESTATE_FIELD) << "any OK closes a running quest's dialog";

    // The same key handler serves the talk and the menu's quest list, and nGameState tells it
    // where to return.
    nGameState = GAMESTATE_QUEST_DESC;
    NPC_PressKeyQuest(GameKey::Back, kSelfQuest, QuestDialog::Running);
    EXPECT_EQ(nGameState, GAMESTATE_MENU) << "from the menu's quest list, back to the menu";

    nGameState = GAMESTATE_NPC_QUEST;
    UI_nCursor = 0;
    NPC_PressKeyQuest(GameKey::Right, kSelfQuest, QuestDialog::Offer);
    EXPECT_EQ(UI_nCursor, 1);
    NPC_PressKeyQuest(GameKey::Right, kSelfQuest, QuestDialog::Offer);
    EXPECT_EQ(UI_nCursor, 0) << "the cursor wraps over the two buttons";
    // Two steps to the right brought the cursor from 0 over 1 back to 0, the button that accepts.
    NPC_PressKeyQuest(GameKey::Ok, kSelfQuest, QuestDialog::Offer);
    EXPECT_NE(Quest_GetState(kSelfQuest), QuestState::NotStarted) << "accepting the offer begins the quest";
}

}  // namespace
}  // namespace story_test
