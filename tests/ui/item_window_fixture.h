/*
 * Builds a small game world for window tests: a few table cells and captions, a colour table,
 * empty item stores and one hero with the menu open. A test gets this world from SetUp, makes
 * items with make or holdInBag, runs the code under test, and reads back the built text or the
 * pixels of the picture. Items, bags, cursor and hero are globals shared with the game code, which
 * is why SetUp resets them. The real frame image is a separate step, loadFrameSheet, and TearDown
 * releases it.
 */
#pragma once

#include <algorithm>
#include <filesystem>
#include <initializer_list>
#include <string>

#include "game/character/character_pool.h"
#include "game/character/party_state.h"
#include "game/data/png_resources.h"
#include "game/data/tables/heroes.h"
#include "game/data/tables/items.h"
#include "game/data/tables/quests.h"
#include "game/item/held_item.h"
#include "game/item/inventory.h"
#include "game/item/item_links.h"
#include "game/item/item_pool.h"
// The item rules and the text box each name an OptionKind; the tests use neither.
#define OptionKind ItemOptionKind
#include "game/item/item_rules.h"
#undef OptionKind
#include "game/item/item_use.h"
#include "game/online/connection.h"
#include "game/shell/frame.h"
#include "game/shell/game_keys.h"
#include "game/ui/description_box.h"
#include "game/ui/popup_menu.h"
#include "game/ui/widgets.h"
#include "game/world/game_state.h"
#include "host/files.h"
#include "host/png.h"
#include "pack/fixture.h"
#include "ui_fixture.h"

// A few item kinds, English captions for the commands and description lines, one hero, and the real
// frame sheet of the description box, over the offscreen GL target.

namespace item_window {

// The values are row numbers in ItemData, used both for the cells in SetUp and as the kind given
// to Item_SetItemData. Sword gets no nClass cell there, unlike the other kinds, while row 0 of
// ItemClass carries the sword's cells.
enum Kind : int {
    Sword = 0,
    Cloak = 86,
    Mantle = 87,
    Money = 292,
    Potion = 293,
    StatStone = 305,
    SkillBook = 308,
    Satchel = 316,
    RecipeBook = 323,
    Recipe = 324,
    LuckBox = 338,
    GreatWeaponScroll = 535,
    /// A quest item that quest 0 asks to be handed over.
    Letter = 400,
};

// Row of the test hero in charPool; SetUp clears this row and selects it.
inline constexpr int kHero = 0;
/// The class the test sword allows, and the hero's own class when a test does not change it.
inline constexpr int kSwordClass = 1;

class ItemWindowTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // Number cells are table, row, column, value; text cells are table, row, text. An item's
        // nClass names its row in ItemClass: the cloak's 16 leads to the row with nWearSlot 7.
        // nCharacterClass is a bit mask, so 1 << 1 = 2 admits class 1 alone, and 63 sets bits 0 to
        // 5. Quest 0 reaches its Letter through nCBegin 0 and nCEnd 1, which span QuestC row 0. A
        // failed load ends SetUp here; GoogleTest then skips the test body but still runs
        // TearDown.
        ASSERT_TRUE(pack::loadTables(
            {
                {ItemClass, 0, "nCategory", 1},
                {ItemClass, 0, "nWearSlot", 6},
                {ItemClass, 0, "nType", 30},
                {ItemClass, 0, "nCharacterClass", 1 << kSwordClass},
                {ItemClass, 16, "nCategory", 8},
                {ItemClass, 16, "nWearSlot", 7},
                {ItemClass, 16, "nType", 11},
                {ItemClass, 16, "nCharacterClass", 63},
                {ItemData, Cloak, "nClass", 16},
                {ItemData, Mantle, "nClass", 16},
                {ItemData, Money, "nClass", 25},
                {ItemData, Potion, "nClass", 21},
                {ItemData, Potion, "nType", 75},
                {ItemData, StatStone, "nClass", 24},
                {ItemData, SkillBook, "nClass", 23},
                {ItemData, Satchel, "nClass", 19},
                {ItemData, RecipeBook, "nClass", 24},
                {ItemData, Recipe, "nClass", 24},
                {ItemData, LuckBox, "nClass", 24},
                {ItemData, GreatWeaponScroll, "nClass", 20},
                {ItemData, GreatWeaponScroll, "nType", 3},
                {ItemData, Letter, "nClass", 17},
                {ItemData, Letter, "nType", 2},
                {QuestData, 0, "nType", 5},
                {QuestData, 0, "nCBegin", 0},
                {QuestData, 0, "nCEnd", 1},
                {QuestC, 0, "nOption", Letter},
                {QuestC, 0, "nValue", 1},
                {StrClr, 0, "nCode", '0'},
                {StrClr, 1, "nCode", '1'},
                {StrClr, 3, "nCode", '3'},
                {StrClr, 4, "nCode", '4'},
                {StrClr, 5, "nCode", '5'},
                {StrClr, 6, "nCode", '6'},
                {StrClr, 7, "nCode", '7'},
                {StrClr, 8, "nCode", '8'},
                {StrClr, 9, "nCode", '9'},
            },
            {
                {"Symbol_strText", 2, "&"},
                {"Symbol_strText", 9, ","},
                {"Symbol_strText", 46, "%d"},
                {"Symbol_strText", 6, "%"},
                {"ConstString_strText", 33, "$0"},
                {"ConstString_strText", 99, "#%d (%d/%d)"},
                {"ItemClass_strName", 2, "Bow"},
                {"ItemClass_strName", 4, "Greatsword"},
                {"ItemClass_strName", 7, "Leather armour"},
                {"ConstString_strText", 44, "&Level %d or higher"},
                {"ConstString_strText", 48, "&Kind: %s"},
                {"ConstString_strText", 49, "&For the %s"},
                {"ConstString_strText", 51, "&Teaches %s"},
                {"ConstString_strText", 53, "&Raises %s"},
                {"ConstString_strText", 54, "&Attack %d"},
                {"ConstString_strText", 57, "%s +"},
                {"ConstString_strText", 34, "&Level %d"},
                {"ConstString_strText", 36, "&Mana %d"},
                {"ConstString_strText", 37, ", cool-down %d s"},
                {"TextStr_strText", 173, "All classes"},
                {"TextStr_strText", 177, "A skill still hidden from you."},
                {"TextStr_strText", 27, "Use"},
                {"TextStr_strText", 28, "Drop"},
                {"TextStr_strText", 29, "Wear"},
                {"TextStr_strText", 30, "Take off"},
                {"TextStr_strText", 31, "Set shortcut"},
                {"TextStr_strText", 33, "Learn"},
                {"TextStr_strText", 35, "Open"},
                {"TextStr_strText", 36, "Pick up"},
                {"TextStr_strText", 38, "Remove bag"},
                {"TextStr_strText", 45, "Open with weapon scroll"},
                {"Class_strName", 0, "Knight"},
                {"Class_strName", 1, "Ranger"},
                {"Class_strName", 2, "Mage"},
                {"ItemClass_strName", 0, "Sword"},
                {"ItemData_strName", Sword, "Plain sword"},
                {"ItemData_strName", Cloak, "Traveller's cloak"},
                {"ItemData_strName", Mantle, "Wool mantle"},
                {"ItemData_strName", Potion, "Small healing draught"},
                {"ItemOpt_strName", 3, "Strength"},
                {"ItemOpt_strName", 4, "Agility"},
                {"ActData_strName", 7, "Fire bolt"},
                {"TextStr_strText", 174, "Not collected"},
                {"TextStr_strText", 176, "Status"},
                {"Symbol_strText", 10, ": "},
                {"Monster_strName", 0, "Grey wolf"},
                {"NScroll_strDesc", 0, "Wolves of the northern woods."},
                {"ActData_strDesc", 7, "Hurls a bolt of fire."},
            }));
        buildPalette();
        // The lambda looks into charPool when it is called, so equipment that a test changes after
        // SetUp is seen too.
        g_itemLinks.equipment = [](int row, int slot) { return charPool[row].equipment[slot]; };
        PopupMenu_Reset();
        DescriptionBox_Reset();
        // These stores outlive a single test; items left by an earlier one would change the counts
        // and free slots that the next one checks.
        ItemMan_Init();
        Inven_Init();
        Cursor_Init();
        // The fresh record wipes what an earlier test left, equipment included, so class and level
        // have to be set after it.
        charPool[kHero] = CharRecord{};
        charPool[kHero].heroClass = kSwordClass;
        charPool[kHero].levelWord.word = 40;
        pSelectedCharacter = kHero;
        // A derived fixture that wants another state must set it after calling this SetUp, or
        // these lines overwrite its choice.
        nState = ShellState::Game;
        nGameState = GAMESTATE_MENU;
        nGameSubState = 0;
        g_nCurrentTime = 1000;
    }
    void TearDown() override {
        // The image goes while the base fixture is still up, and the empty path takes back the
        // folder set by loadFrameSheet.
        UnLoad_PNGImage(&gMMenuBack);
        host::setBundleDir({});
        UiTest::TearDown();
    }

    /// Every palette entry a light colour of its own, but white (0), black (3), the menu's dark brown
    /// (4) and the medium blue of the menu texts (55).
    static void buildPalette() {
        // Only the palette part of the font data is filled in; the rest stays zero. An entry takes
        // four bytes: blue, green, red, and a fourth that is left at zero.
        std::vector<uint8_t> font(kFontDataSize, 0);
        for (int i = 0; i < kPaletteEntries; ++i) {
            uint8_t* entry = &font[kFontPaletteOffset + 4 * i];
            // Entry 100, for example, gets blue 120 + 50 = 170, green 230 - 25 = 205 and red 255.
            entry[0] = static_cast<uint8_t>(120 + i / 2);
            entry[1] = static_cast<uint8_t>(230 - i / 4);
            entry[2] = 255;
        }
        // The special entries overwrite what the loop wrote, so they have to follow it.
        for (int b = 0; b < 3; ++b) font[kFontPaletteOffset + 4 * 3 + b] = 0;
        for (int b = 0; b < 3; ++b) font[kFontPaletteOffset + b] = 255;
        font[kFontPaletteOffset + 4 * 55] = 200, font[kFontPaletteOffset + 4 * 55 + 1] = 110;
        font[kFontPaletteOffset + 4 * 55 + 2] = 40;
        // Offset 16 is entry 4, at four bytes each: blue 20, green 40 and red 70 give the dark
        // brown.
        font[kFontPaletteOffset + 16] = 20, font[kFontPaletteOffset + 17] = 40,
                                  font[kFontPaletteOffset + 18] = 70;
        WV_buildColorTable(ByteView(font.data(), font.size()));
    }

    // Fills a new pool entry and gives it no ether slot. The pool must still have room:
    // ItemMan_Allocate yields kNone once it is full, and the index is used at once.
    static int make(int kind, int count = 1, int value = 0) {
        const int item = ItemMan_Allocate();
        Item_SetItemData(item, kind);
        Item_SetCumCount(item, count);
        Item_SetEtherIndex(item, kNoEtherSlot);
        Item_SetValue(item, value);
        return item;
    }
    /// Puts an item into bag 0 and points the cursor at it.
    static int holdInBag(int item, int slot = 1) {
        // Each call makes a new satchel, so the pool's used count grows by one beyond the item
        // itself, and a second call replaces the satchel in bag 0.
        Bag_nItem[0] = make(Satchel, 1, 16);
        Inven_nItem[0][slot] = item;
        // The bag and slot packed here must be the ones filled in the line above, or the code
        // under test would act on another place.
        Cursor_nInfo = CursorWord::make(CursorMode::Point, CursorSource::Bag, 0, slot);
        return item;
    }

    // Returns a copy, so a test can keep one description and compare it after the shared buffer is
    // written again.
    std::string text() const { return std::string(MediaText(Text_strData)); }

    /// The frame sheet from the bundle that the build packs beside the tests.
    void loadFrameSheet() {
        // On Linux this link names the running test binary, so the bundle is found whatever the
        // working directory is.
        const auto exe = std::filesystem::read_symlink("/proc/self/exe").parent_path();
        host::setBundleDir(exe / "bundle");
        Load_PNGImage("033.png", &gMMenuBack, 0);
        // A fatal assertion returns from this helper alone. A SetUp that called it carries on, but
        // GoogleTest then skips the test body.
        ASSERT_NE(gMMenuBack, nullptr);
    }

    /// Pixels in the rectangle that differ from black, or from each of the colours given.
    int litPixels(int x, int y, int w, int h, std::initializer_list<gl_testing::Rgb> ground = {{}}) {
        // Colours passed in replace the default black, so black itself counts as lit unless it is
        // among them.
        const std::vector<uint8_t> rgb = picture();
        int lit = 0;
        // The rectangle is clipped to the screen: y = -5 with h = 20 scans rows 0 to 14, and a
        // height of zero or less counts nothing.
        for (int j = std::max(y, 0); j < std::min(y + h, host::kLogicalHeight); ++j)
            for (int i = std::max(x, 0); i < std::min(x + w, host::kLogicalWidth); ++i)
                lit += std::find(ground.begin(), ground.end(), at(rgb, i, j)) == ground.end();
        return lit;
    }
    /// Pixels with a channel at least `floor`: lettering and lit pieces on a dark window.
    int brightPixels(int x, int y, int w, int h, int floor) {
        const std::vector<uint8_t> rgb = picture();
        int bright = 0;
        for (int j = std::max(y, 0); j < std::min(y + h, host::kLogicalHeight); ++j)
            for (int i = std::max(x, 0); i < std::min(x + w, host::kLogicalWidth); ++i) {
                const gl_testing::Rgb c = at(rgb, i, j);
                // The strongest channel decides: with a floor of 160, brass of 220, 176, 66 counts
                // and a brown of 110, 70, 40 does not.
                bright += std::max({c.r, c.g, c.b}) >= floor;
            }
        return bright;
    }
};

}  // namespace item_window
