/*
 * Drives the message box from both sides: MessageActions answers boxes and checks what happens to
 * money, items, names, party and game state, while MessageBoxLooks draws them and checks pixels
 * and touches. A test opens a box with Msg_SetText, may move Msg_nCursor, and answers through
 * MsgBox_PressKey. Afterwards Msg_bSet is 0 if the box closed, or Msg_nTextID holds the refusal
 * that took its place. All of this runs on game globals, so the order of setting up state, opening
 * and answering matters.
 */
#include <cstdlib>
#include <string>

#include "game/character/ai.h"
#include "game/character/pools.h"
#include "game/data/cells/labels.h"
#include "game/data/tables/texts.h"
#include "game/shell/system_events.h"
#include "game/ui/game_menu.h"
#include "game/ui/message_box.h"
#include "game/world/info_messages.h"
#include "runtime/key_layout.h"
#include "ui/item_window_fixture.h"

namespace {

using namespace item_window;

// Gold for one potion as the buying tests expect it; five pieces cost 550.
constexpr int kPrice = 110;

class MessageActions : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // These texts are templates that get joined: the price goes through "%d gold" into the buy
        // question, and the error suffix follows the connection text.
        ASSERT_TRUE(pack::loadTables(
            {
                {ItemData, Potion, "nClass", 21},
                {ItemData, Potion, "nType", 75},
                {ItemData, Potion, "nPriceIndex", kPrice},
                {ItemData, Satchel, "nClass", 19},
            },
            {
                {"TextStr_strText", 3, "Buy this for %s?"},
                {"TextStr_strText", 158, "The connection failed."},
                {"ConstString_strText", 76, "%d gold"},
                {"Symbol_strText", 47, " (error %d)"},
            }));
        ItemMan_Init();
        Inven_Init();
        Cursor_Init();
        Bag_nItem[0] = make(Satchel, 1, 16);
        nState = ShellState::Game;
        nGameState = GAMESTATE_NPC_FUNC;
        NPC_nFuncType = 0;
        ForceStateChange = 0;
        // What a key means depends on the game state. The reader fetches the globals on each call,
        // so a test may change nGameState after SetUp and the keys follow.
        KeySet_setStateReader([] { return KeyStateView{nState, nGameState, nGameSubState}; });
    }
    void TearDown() override {
        KeySet_setStateReader(nullptr);
        nState = ShellState::StartUp;
        UiTest::TearDown();
    }

    // This fixture derives from UiTest directly, so it has no make from ItemWindowTest and brings
    // its own.
    static int make(int kind, int count = 1, int value = 0) {
        const int item = ItemMan_Allocate();
        Item_SetItemData(item, kind);
        Item_SetCumCount(item, count);
        Item_SetEtherIndex(item, kNoEtherSlot);
        Item_SetValue(item, value);
        return item;
    }
    /// Points the cursor at `count` pieces of a stack of potions in bag 0 slot 1.
    int holdPotions(int stack, int count) {
        const int item = make(Potion, stack);
        Inven_nItem[0][1] = item;
        Cursor_nInfo = CursorWord::make(CursorMode::Point, CursorSource::Bag, 0, 1);
        // The count is separate from the stack's size: the buying test holds a stack of 1 and asks
        // for 5.
        Cursor_nCount = count;
        return item;
    }
    // Presses the confirm key, which accepts whatever the cursor is on. After a move to the right
    // the same call declines, and in a text field it needs the cursor on button 1.
    static void answerYes() { MsgBox_PressKey(KeySet_nData[kKeyRoleOk]); }
    static std::string built() {
        // Placeholders are filled in during drawing, so the finished text exists only after this
        // call.
        Msg_Draw();
        return std::string(MediaText(g_strCommon));
    }
};

TEST_F(MessageActions, BuyingRefusesWithoutMoneyOrRoomAndChangesNothing) {
    struct Case {
        int money;
        bool fillPool;
        Text refusal;
    };
    // The first case is one gold short, 549 of 550. The second can pay exactly, so the refusal can
    // come only from the missing room.
    for (const Case& c :
         {Case{5 * kPrice - 1, false, Text::NotEnoughMoney}, Case{5 * kPrice, true, Text::NoRoom}}) {
        // Each case starts from empty stores; otherwise the first case's money would add to the
        // second's.
        ItemMan_Init();
        Inven_Init();
        Bag_nItem[0] = make(Satchel, 1, 16);
        Inven_AddMoney(c.money);
        // Has to come before the pool is filled, because it needs a free entry itself.
        holdPotions(1, 5);
        if (c.fillPool)
            for (int spare = ItemMan_Allocate(); spare != kNone; spare = ItemMan_Allocate())
                Item_SetItemData(spare, Potion);
        // Counted after the filling, so an equal count later shows that the refused purchase left
        // no item behind.
        const int used = ItemMan_CountUsed();
        Msg_SetText(Text::BuyQuestion, MsgFormat::YesNo);
        answerYes();
        SCOPED_TRACE(c.money);
        // The refusal takes the question's place in the same box, so the text's number is what
        // shows the outcome.
        EXPECT_EQ(Msg_nTextID, static_cast<int>(c.refusal));
        EXPECT_EQ(Inven_GetMoney(), c.money);
        EXPECT_EQ(ItemMan_CountUsed(), used);
    }
}

TEST_F(MessageActions, BuyingCopiesTheShopItemIntoTheBagsAndCharges) {
    Inven_AddMoney(1000);
    // The shop's own list holds what it offers.
    const int offered = make(Potion);
    Array_nList[0] = offered;
    // The cursor points into the shop's list rather than a bag, at the entry just set in
    // Array_nList[0].
    Cursor_nInfo = CursorWord::make(CursorMode::Point, 2, 0, 0);
    Cursor_nCount = 5;
    Msg_SetText(Text::BuyQuestion, MsgFormat::YesNo);
    EXPECT_EQ(built(), "Buy this for 550 gold?");
    answerYes();
    EXPECT_EQ(Msg_bSet, 0);
    EXPECT_EQ(Inven_GetMoney(), 1000 - 5 * kPrice);
    // Five pieces arrive although the offered item holds one, so the amount comes from
    // Cursor_nCount and not from the shop's stack.
    EXPECT_EQ(Inven_GetItemCount(Potion), 5);
    EXPECT_EQ(Item_GetCumCount(offered), 1) << "the shop keeps its piece";
    EXPECT_EQ(Array_nList[0], offered);
}

TEST_F(MessageActions, DecliningBuysNothing) {
    Inven_AddMoney(1000);
    holdPotions(1, 1);
    Msg_SetText(Text::BuyQuestion, MsgFormat::YesNo);
    // Moves from yes to no, so the confirm that follows declines.
    MsgBox_PressKey(KeySet_nData[kKeyRoleRight]);
    answerYes();
    EXPECT_EQ(Msg_bSet, 0);
    EXPECT_EQ(Inven_GetMoney(), 1000);
}

TEST_F(MessageActions, SellingPaysForTheSoldPartOnly) {
    Inven_AddMoney(10);
    const int stack = holdPotions(3, 3);
    // The price is read before answering, because the sale frees the item and there would be
    // nothing left to ask.
    const int piecePrice = Item_GetDealPrice(stack);
    Msg_SetText(Text::SellQuestion, MsgFormat::YesNo);
    answerYes();
    EXPECT_EQ(Inven_GetMoney(), 10 + 3 * piecePrice);
    EXPECT_EQ(Inven_nItem[0][1], kNone) << "the whole stack was sold";
    // A complete sale must empty the bag slot and also return the pool entry; with only the first,
    // the pool would slowly fill up.
    EXPECT_TRUE(itemPool[stack].isFree());

    const int kept = holdPotions(3, 0);  // no pieces chosen: nothing can be split off
    const int money = Inven_GetMoney();
    Msg_SetText(Text::SellQuestion, MsgFormat::YesNo);
    answerYes();
    EXPECT_EQ(Inven_GetMoney(), money);
    EXPECT_EQ(Item_GetCumCount(kept), 3);
    // The box closes even when nothing was sold, so the player is not held in it.
    EXPECT_EQ(Msg_bSet, 0);
}

TEST_F(MessageActions, HeroNamesOfMoreThanEightBytesAreRefused) {
    Hero_nIndex = 1;
    struct Case {
        const char* name;
        Text refusal;
    };
    // Nine bytes are one too many, and an empty name has a refusal of its own. The eight-byte name
    // further down is the longest that passes.
    for (const Case& c : {Case{"Alexandra", Text::HeroNameTooLong}, Case{"", Text::HeroNameEmpty}}) {
        Msg_SetText(Text::NamePrompt, MsgFormat::TextField);
        // Button 1 of a text field is the one that confirms, as the touch test at the end of the
        // file shows.
        Msg_nCursor = 1;
        StrCpy2(Msg_strInput, c.name);
        answerYes();
        EXPECT_EQ(Msg_nTextID, static_cast<int>(c.refusal)) << c.name;
    }
    Msg_SetText(Text::NamePrompt, MsgFormat::TextField);
    Msg_nCursor = 1;
    StrCpy2(Msg_strInput, "Alexandr");
    answerYes();
    // The name lands in the row chosen by Hero_nIndex, which was set to 1 at the start.
    EXPECT_EQ(std::string(MediaText(Hero_strName[1])), "Alexandr");
    // Closed before the game goes back to the service, where an unseen box would take every touch.
    EXPECT_EQ(Msg_bSet, 0);
    EXPECT_EQ(nGameState, GAMESTATE_NPC_FUNC);
}

TEST_F(MessageActions, APartyKeySwapsTheSelectedHeroIntoThatPlace) {
    for (int row : {0, 1}) {
        charPool[row] = CharRecord{};
        charPool[row].kind = CharKind::Player;
    }
    // Two heroes fill the first places and the third is empty, yet the party page still offers
    // three slots.
    nPlayerList[0] = 0, nPlayerList[1] = 1, nPlayerList[2] = kNone;
    nSelectedCharacter = pSelectedCharacter = 0;
    nSelectedCharIndex = 0;
    nGameState = GAMESTATE_MENU;
    nGameSubState = MenuPage::Party;
    Msg_SetText(Text::ChooseShortcutSlot, MsgFormat::SlotRow);
    EXPECT_EQ(Msg_SlotCount(), 3);
    // This key stands for the second place. Hero 0 moves there from the first place, hero 1 takes
    // the place left free, and the selection index follows hero 0 to 1.
    MsgBox_PressKey(KeySet_nData[kKeyRoleMember0 + 1]);
    EXPECT_EQ(nPlayerList[0], 1);
    EXPECT_EQ(nPlayerList[1], 0);
    EXPECT_EQ(nSelectedCharIndex, 1);
    EXPECT_EQ(Msg_bSet, 0);
    nGameSubState = MenuPage::Items;
    // The number of slots depends on the menu page as well as the box: the same kind of box has
    // five on the items page.
    EXPECT_EQ(Msg_SlotCount(), 5);
}

TEST_F(MessageActions, QuestRewardsClosedInAnEventScriptStayInTheScript) {
    // Starts with no notices, so the one found in use afterwards comes from closing the box.
    InfoMsg_Init();
    nGameState = GAMESTATE_EVENT;
    Msg_SetText(Text::QuestRewards, MsgFormat::TouchToClose);
    Msg_nCursor = 12;
    answerYes();
    EXPECT_TRUE(InfoMsg_InUse(1));
    // Leaving the event state here would cut the running script short.
    EXPECT_EQ(nGameState, GAMESTATE_EVENT);
    EXPECT_EQ(Msg_bSet, 0);
}

TEST_F(MessageActions, ClosingABoxOfASpecialWarpReturnsToTheField) {
    nGameState = GAMESTATE_NPC_TALK;
    ForceStateChange = 100;
    Msg_SetText(Text::NoRoom, MsgFormat::TouchToClose);
    MsgBox_PressKey(13);
    EXPECT_EQ(nGameState, GAMESTATE_FIELD);
    // Closing uses up the pending state change along with the switch to the field, so it cannot
    // act on a later box.
    EXPECT_EQ(ForceStateChange, 0);
}

TEST_F(MessageActions, OkAnswersTheTipsQuestionEitherWay) {
    // Asked over the help pop-up of the menu overlay; there is no board to open, yet yes must close.
    nGameState = GAMESTATE_MENU;
    // Cursor 0 is yes and 1 is no; both have to end with the box closed.
    for (const int cursor : {0, 1}) {
        Msg_SetText(Text::TipsQuestion, MsgFormat::YesNo);
        Msg_nCursor = cursor;
        answerYes();
        EXPECT_EQ(Msg_bSet, 0) << "cursor " << cursor;
    }
}

TEST_F(MessageActions, ServerTextsAreFilledInWhenDrawn) {
    StrCpy2(Net_strMsg, "Maintenance at noon.");
    // This number stands for the text received in Net_strMsg instead of a row of the text table.
    Msg_SetText(static_cast<int>(kServerMessageText), MsgFormat::TouchToClose);
    EXPECT_EQ(built(), "Maintenance at noon.");
    Net_nErrorCode = 203;
    Msg_SetText(Text::ServerError, MsgFormat::TouchToClose);
    // Three parts meet here: text row 158, the suffix from symbol row 47, and the code 203 put
    // into its placeholder.
    EXPECT_EQ(built(), "The connection failed. (error 203)");
}

}  // namespace

namespace {

using namespace item_window;

/// Cream lettering and brass stand above this in some channel; the band's leather stays below it.
constexpr int kLettering = 160;

/// The box over a black screen with the real window sheets, for each format.
class MessageBoxLooks : public ItemWindowTest {
protected:
    void SetUp() override {
        ItemWindowTest::SetUp();
        loadFrameSheet();
        Load_PNGImage("011.png", &gMMenuText2, 0);
        ASSERT_NE(gMMenuText2, nullptr);
        // Entries and names for the list format, which takes its rows from the shared list arrays.
        for (int i = 0; i < 5; ++i) Array_nList[i] = i;
        for (int i = 0; i < 5; ++i) StrCpy2(Array_strList[i], ("Guild " + std::to_string(i + 1)).c_str());
        nState = ShellState::Game;
        // The base SetUp leaves the menu state, so the field state has to be set after it.
        nGameState = GAMESTATE_FIELD;
        nSelectedCharacter = kHero;
    }
    void TearDown() override {
        UnLoad_PNGImage(&gMMenuText2);
        nState = ShellState::StartUp;
        ItemWindowTest::TearDown();
    }
};

TEST_F(MessageBoxLooks, EachFormatDrawsInsideItsBand) {
    // Long enough to wrap onto a second line, which the checks on text height and margins rely on.
    StrCpy2(TextStr_strText.handles[static_cast<int>(Text::ConnectQuestion)],
            "Connect to the server? Online play needs a connection, and the game is saved first.");
    struct Case {
        int format;
        const char* name;
    };
    for (const Case& c : {Case{MsgFormat::YesNo, "yes_no"}, Case{MsgFormat::SlotRow, "slot_row"},
                          Case{MsgFormat::TouchToClose, "touch"}, Case{MsgFormat::List, "list"},
                          Case{MsgFormat::TextField, "field"}}) {
        fill(0, 0, 480, 320, 0x000000);
        Msg_SetText(Text::ConnectQuestion, c.format);
        // The list needs a grid of its own, here three entries in one column; the other formats do
        // without.
        if (c.format == MsgFormat::List) Array_SetInfo(ListType::Market, 3, 1, 3, 1, 1);
        for (int frame = 0; frame < 6; ++frame) Msg_Draw();
        keepShot("message_" + std::string(c.name));
        SCOPED_TRACE(c.name);
        // The band is at least 90 high and centred on the box. With UI_nY 130 and UI_nH 60, the
        // spare 30 is split evenly, so it runs from 130 - 3 - 15 = 112 to 202. A taller box gets
        // no extra.
        const int bandTop = UI_nY - 3 - (std::max(UI_nH, 90) - UI_nH) / 2;
        const int bandBottom = bandTop + std::max(UI_nH, 90);
        EXPECT_EQ(litPixels(0, 0, 480, bandTop), 0) << "nothing above the band";
        EXPECT_EQ(litPixels(0, bandBottom, 480, 320 - bandBottom), 0) << "nothing below the band";
        // Leather between brass rims, as the other windows are: warm brown, and the same on both
        // halves of the screen, which show the piece and its mirror image.
        using gl_testing::Rgb;
        // The drawn height is rounded down to a multiple of five and centred in the band: 93 gives
        // 90, starting one pixel lower. The rim checks count from this top, not from the band's.
        const int band = bandBottom - bandTop, shown = band / 5 * 5;
        const int top = bandTop + (band - shown) / 2;
        const auto rgb = picture();
        // Within the renderer's rounding of a fill colour.
        const auto near = [](Rgb a, Rgb b) {
            return std::abs(a.r - b.r) <= 1 && std::abs(a.g - b.g) <= 1 && std::abs(a.b - b.b) <= 1;
        };
        EXPECT_TRUE(near(at(rgb, 5, top + 1), Rgb{255, 240, 176})) << "the top rim's bright face";
        EXPECT_TRUE(near(at(rgb, 5, top + shown - 2), Rgb{220, 176, 66})) << "the bottom rim's face";
        // Twelve rows down is past the rim and on the leather, where brown means red over green
        // over blue.
        const Rgb leather = at(rgb, 20, top + 12);
        EXPECT_TRUE(leather.r > leather.g && leather.g > leather.b && leather.r < kLettering) << leather;
        // Column 459 mirrors column 20 on the 480 wide screen, and a mirrored piece must match
        // exactly.
        EXPECT_EQ(at(rgb, 479 - 20, top + 12), leather);
        // The text's two lines and what the format adds below them lie well inside the band.
        const int below = UI_nY + 22 + g_nReturn;
        EXPECT_GT(brightPixels(0, UI_nY + 22, 480, g_nReturn, kLettering), 200);
        // Centred or not, the lines keep the margin they were counted with, clear of the screen's edges.
        EXPECT_EQ(brightPixels(0, UI_nY + 22, 30, g_nReturn, kLettering), 0) << "left margin";
        EXPECT_EQ(brightPixels(450, UI_nY + 22, 30, g_nReturn, kLettering), 0) << "right margin";
        if (c.format != MsgFormat::TouchToClose) {
            // The search stops 4 pixels above the band's end, because the bright brass of the
            // lower rim would count as lettering.
            EXPECT_GT(brightPixels(0, below, 480, bandBottom - 4 - below, kLettering), 100);
        }
    }
}

TEST_F(MessageBoxLooks, TheDecoratedFramesEdgesMatchItsCornersWithoutAGap) {
    // The creation panel's box: there a stretched edge once began a pixel after its corner ended.
    constexpr int x = 230, y = 8, w = 246, h = 305;
    fill(0, 0, 480, 320, 0x000000);
    DrawDecoBox(x, y, w, h);
    // Ends the drawing pass before the picture is read, then opens a new one for whatever draws
    // next.
    TKX_grpEnd();
    TKX_grpBegin();
    const auto rgb = picture();
    // Each edge's rows (or columns) run on from the corner's in the same brass, all along, from the
    // column (or row) where the corner ends: 48 px in lies on the corners' straight bands, past
    // their ornament.
    for (int across = 0; across < 5; ++across) {
        SCOPED_TRACE(across);
        // Samples just past the corner, in the middle, and at the mirror of the first: 246 - 1 -
        // 55 = 190, which is w - 56. A gap at either end of the edge would show as a colour unlike
        // the corner's.
        for (int along : {55, w / 2, w - 56}) {
            EXPECT_EQ(at(rgb, x + along, y + across), at(rgb, x + 48, y + across)) << "top " << along;
            EXPECT_EQ(at(rgb, x + along, y + h - 1 - across), at(rgb, x + 48, y + h - 1 - across))
                << "bottom " << along;
        }
        for (int along : {55, h / 2, h - 56}) {
            EXPECT_EQ(at(rgb, x + across, y + along), at(rgb, x + across, y + 48)) << "left " << along;
            EXPECT_EQ(at(rgb, x + w - 1 - across, y + along), at(rgb, x + w - 1 - across, y + 48))
                << "right " << along;
        }
    }
}

TEST_F(MessageBoxLooks, TouchesChooseASlotAFieldButtonOrCloseTheBox) {
    Msg_SetText(Text::ChooseShortcutSlot, MsgFormat::SlotRow);
    // The touch rectangles are laid out by drawing, so the box has to be drawn before they are
    // counted or touched.
    for (int frame = 0; frame < 6; ++frame) Msg_Draw();
    ASSERT_EQ(gTButtonMsg.count, 5);
    // Kept as a copy, since drawing the next box writes new rectangles into the same table.
    const TouchRect third = gTButtonMsg.rects[2];
    // Touching a slot moves the cursor onto it and returns the confirm key, so one touch both
    // chooses and answers. A touch outside the slots returns Back.
    EXPECT_EQ(Msg_TouchKey(third.x + 5, third.y + 5), KeySet_nData[kKeyRoleOk]);
    EXPECT_EQ(Msg_nCursor, 2);
    EXPECT_EQ(Msg_TouchKey(5, 5), GameKey::Back);

    Msg_SetText(Text::NamePrompt, MsgFormat::TextField);
    for (int frame = 0; frame < 6; ++frame) Msg_Draw();
    ASSERT_EQ(gTButtonMsg.count, 3);
    const TouchRect ok = gTButtonMsg.rects[1];
    EXPECT_EQ(Msg_TouchKey(ok.x + ok.width / 2, ok.y + ok.height / 2), KeySet_nData[kKeyRoleOk]);
    EXPECT_EQ(Msg_nCursor, 1);

    Msg_SetText(Text::ConnectQuestion, MsgFormat::YesNo);
    // The same corner gave Back for the slot row; here None leaves the touch to the code that owns
    // the two buttons.
    EXPECT_EQ(Msg_TouchKey(5, 5), GameKey::None) << "the yes and no buttons are the router's";
}

}  // namespace
