/*
 * Draws the talk and service windows on the 480 by 320 screen and judges them by counting pixels
 * inside and outside the box where they belong. SetUp loads the images and fills in the few texts
 * needed; a test then sets the globals a window reads, calls its draw function and measures the
 * result. Texts and images are global too, so what is put there is removed again, by TearDown or
 * by the test itself.
 */
#include "game/data/ids/items.h"
#include "game/data/ids/npcs.h"
#include "game/data/ids/texts.h"
#include "game/data/image_packs.h"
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
        // The base fixture comes first here and last in TearDown, so the images and texts of this
        // class exist only while it is set up.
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
    // Id 0 selects the page text that SetUp wrote to row 0.
    NPC_MakeDlg(NPCDlg_Set(TalkOption::TextPage, 0, 0));
    Text_bPageCompleted = 1;
    NPC_DrawTell(slot, kNone, kNone);
    keepShot("npc_text_page");
    // Lines of text alone would not light half of the box, so passing needs the background too.
    EXPECT_GT(litPixels(kLeft, kTop, kDialogueWidth, kDialogueHeight), kDialogueWidth * kDialogueHeight / 2)
        << "the window is drawn";
    // Only the strip to the left is measured, ending 2 pixels short of the box.
    EXPECT_EQ(litPixels(0, 0, kLeft - 2, 320), 0) << "nothing beside it";
}

TEST_F(NpcWindows, TheArenaHeraldDrawsNoWindow) {
    // SetUp has already selected the smith, so the herald gets a slot of its own and replaces him
    // as the selection.
    g_nSelectedNPC = NPCMan_Create(NpcObject::Npc, NpcId::ArenaHerald, 1, kNone, kNone);
    NPC_DrawTell(g_nSelectedNPC, kNone, kNone);
    EXPECT_EQ(litPixels(0, 0, 480, 320), 0);
}

TEST_F(NpcWindows, TheSealScreenFramesTheListAndTheClass) {
    // The 2 given to the seal matches the row of the class description filled in below.
    holdInBag(make(ItemId::RewardSeal, 1, 2));
    Seal_MakeArray();
    ASSERT_EQ(Array_nCount, 1);
    NPC_nFuncType = NpcFunc::HeroSeal;
    NPC_nState = SealPage::List;
    StrCpy2(TextStr_strText.handles[static_cast<int>(Text::SealChoose)], "Choose a seal.");
    StrCpy2(Class_strDesc.handles[2], "Masters of the old words, frail in body and strong in will.");
    NPC_DrawFunc();
    // TearDown does not clear these two texts, so they are emptied right after drawing.
    TextStr_strText.handles[static_cast<int>(Text::SealChoose)] = {};
    Class_strDesc.handles[2] = {};
    keepShot("seal_screen");
    EXPECT_GT(litPixels(kLeft, kTop, kDialogueWidth, kDialogueHeight), kDialogueWidth * kDialogueHeight / 2);
    EXPECT_EQ(litPixels(0, 0, kLeft - 2, 320), 0);
}

TEST_F(NpcWindows, TheFaceIsTheNpcsFigureInThePortraitCorner) {
    LoadImageDataTve_Npc();
    ASSERT_TRUE(imgNPC.contains(NPCData_nImageIndex[kSmith]));
    const auto drawn = [&](int face) {
        fill(0, 0, 480, 320, 0);
        // The plain box is drawn first in both pictures, so they share the same background work
        // and differ only by the face.
        UI_DrawDlgBoxBack(kNone, {});
        UI_DrawDlgBoxBack(face, {});
        return picture();
    };
    const std::vector<uint8_t> plain = drawn(kNone), withFace = drawn(kSmith);
    UnLoadResourceImage(imgNPC.records, g_LoadImgCnt_Npc);
    // Only pixels that differ between the pictures are counted. The corner measures 68 by 50, and
    // 3400 / 6 is 566 in whole numbers, so at least 567 of them must change.
    int inside = 0, outside = 0;
    for (int y = 0; y < 320; ++y)
        for (int x = 0; x < 480; ++x) {
            if (at(plain, x, y) == at(withFace, x, y)) continue;
            // The portrait corner, its corners inclusive.
            const bool portrait = x >= kLeft + 10 && x <= kLeft + 78 && y >= kTop && y <= kTop + 50;
            (portrait ? inside : outside) += 1;
        }
    // A figure's head and shoulders fill a good part of the corner, and nothing of it spills out.
    EXPECT_GT(inside, 68 * 50 / 6);
    EXPECT_EQ(outside, 0);
}

}  // namespace
}  // namespace story_test
