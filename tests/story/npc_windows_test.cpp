#include "game/data/ids/items.h"
#include "game/data/ids/npcs.h"
#include "game/data/ids/texts.h"
#include "game/data/tables/npcs.h"
#include "game/story/npc_pool.h"
#include "game/story/npc_services.h"
#include "game/story/npc_talk.h"
#include "game/touch/scroll_object.h"
#include "game/ui/dialogue_window.h"
#include "game/ui/list_builders.h"
#include "ui/item_window_fixture.h"

// What the talk and service windows put on the screen, drawn with the real frame sheet. Set
// VELMOR_UI_SHOTS to a folder to look at them.

namespace story_test {
namespace {

constexpr int kSmith = 2;

class NpcWindows : public item_window::ItemWindowTest {
protected:
    void SetUp() override {
        ItemWindowTest::SetUp();
        loadFrameSheet();
        Load_PNGImage("011.png", &gMMenuText2, 0);
        ScrollObject_Initialize();
        NPCMan_Init();
        StrCpy2(NPCData_strName.handles[kSmith], "Brannoc the Smith");
        StrCpy2(NPCDlg_strText.handles[0],
                "Iron wants fire and patience. I have plenty of both, if you have coin.");
        StrCpy2(NPCType_strTitle.handles[NpcFunc::HeroSeal], "Hero Seals");
        slot = NPCMan_Create(NpcObject::Npc, kSmith, 1, kNone, kNone);
        g_nSelectedNPC = slot;
    }
    void TearDown() override {
        NPCData_strName.handles[kSmith] = {};
        NPCDlg_strText.handles[0] = {};
        NPCType_strTitle.handles[NpcFunc::HeroSeal] = {};
        UnLoad_PNGImage(&gMMenuText2);
        ItemWindowTest::TearDown();
    }

    /// The dialogue window's box, centred on the screen.
    static constexpr int kLeft = (480 - kDialogueWidth) / 2, kTop = (320 - kDialogueHeight) / 2;
    int slot = kNone;
};

TEST_F(NpcWindows, ATextPageShowsInTheNpcsWindow) {
    NPC_MakeDlg(NPCDlg_Set(TalkOption::TextPage, 0, 0));
    Text_bPageCompleted = 1;
    NPC_DrawTell(slot, kNone, kNone);
    keepShot("npc_text_page");
    EXPECT_GT(litPixels(kLeft, kTop, kDialogueWidth, kDialogueHeight), kDialogueWidth * kDialogueHeight / 2)
        << "the window is drawn";
    EXPECT_EQ(litPixels(0, 0, kLeft - 2, 320), 0) << "nothing beside it";
}

TEST_F(NpcWindows, TheArenaHeraldDrawsNoWindow) {
    g_nSelectedNPC = NPCMan_Create(NpcObject::Npc, NpcId::ArenaHerald, 1, kNone, kNone);
    NPC_DrawTell(g_nSelectedNPC, kNone, kNone);
    EXPECT_EQ(litPixels(0, 0, 480, 320), 0);
}

TEST_F(NpcWindows, TheSealScreenFramesTheListAndTheClass) {
    holdInBag(make(ItemId::RewardSeal, 1, 2));
    Seal_MakeArray();
    ASSERT_EQ(Array_nCount, 1);
    NPC_nFuncType = NpcFunc::HeroSeal;
    NPC_nState = SealPage::List;
    StrCpy2(TextStr_strText.handles[static_cast<int>(Text::SealChoose)], "Choose a seal.");
    StrCpy2(Class_strDesc.handles[2], "Masters of the old words, frail in body and strong in will.");
    NPC_DrawFunc();
    TextStr_strText.handles[static_cast<int>(Text::SealChoose)] = {};
    Class_strDesc.handles[2] = {};
    keepShot("seal_screen");
    EXPECT_GT(litPixels(kLeft, kTop, kDialogueWidth, kDialogueHeight), kDialogueWidth * kDialogueHeight / 2);
    EXPECT_EQ(litPixels(0, 0, kLeft - 2, 320), 0);
}

}  // namespace
}  // namespace story_test
