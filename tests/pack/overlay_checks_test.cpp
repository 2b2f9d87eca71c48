/*
 * Checks what pack::checkOverlayData reports about help texts and about two items. The tests start
 * from blank content and word the help pages with wordHelp. They then change a few rows and look
 * through the collected problems, mostly by a piece of their reason. Content that should pass is
 * checked into a Problems list of its own, so an earlier finding cannot hide in it.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "game/data/ids/items.h"
#include "game/data/tables/help.h"
#include "game/data/tables/items.h"
#include "pack/checks.h"
#include "pack/fixture.h"

namespace {

bool mentions(const pack::Problems& found, const std::string& part) {
    for (const auto& problem : found.list)
        if (problem.reason.find(part) != std::string::npos) return true;
    return false;
}

/// Help pages 0-10 worded, each one short line; the credits page by its title.
void wordHelp(pack::Content& content) {
    // Page numbers run one behind the rows: row 1 is page 0 and row 11 is page 10. Row 11 gets a
    // title but no text, and the list must still come out empty.
    for (int row = 1; row <= 11; ++row) {
        content.tables[std::string(Help.name)].keys[static_cast<size_t>(row)] = "page_" + std::to_string(row);
        content.texts["en"][Help_strTitle.name()][row] = "Page";
        if (row < 11) content.texts["en"][Help_strText.name()][row] = "A short line.";
    }
}

TEST(OverlayChecks, HelpPagesMustBeWordedAndFitTheirWindow) {
    pack::Content content = pack::blankContent();
    wordHelp(content);
    pack::Problems fine;
    pack::checkOverlayData(content, fine);
    EXPECT_TRUE(fine.list.empty()) << fine.list[0].reason;

    // An ampersand breaks the line, so this text takes three lines where page 0 has room for two.
    // Row 4 below is page 3.
    content.texts["en"][Help_strText.name()][1] = "One line.&Two.&Three.";
    content.texts["en"][Help_strText.name()][4] = "";
    pack::Problems found;
    pack::checkOverlayData(content, found);
    EXPECT_TRUE(mentions(found, "help page 0 takes 3 lines; it has room for 2"));
    EXPECT_TRUE(mentions(found, "help page 3 has no text"));

    pack::Problems unauthored;
    pack::checkOverlayData(pack::blankContent(), unauthored);
    EXPECT_TRUE(unauthored.list.empty()) << "content without help pages has nothing to check";
}

TEST(OverlayChecks, TranslatedHelpIsLaidOutAsTheGameLaysOutItsLanguage) {
    pack::Content content = pack::blankContent();
    wordHelp(content);
    // Japanese breaks between any two characters, so a sentence without a blank still wraps.
    const std::string japanese = [] {
        std::string text;
        for (int i = 0; i < 40; ++i) text += "\u3042";
        return text;
    }();
    // Each text needs three lines: the Japanese one has no blank to break at, the French one has
    // ordinary words.
    for (const auto& [language, text] : {std::pair<std::string, std::string>{"ja", japanese},
                                         {"fr",
                                          "Choisissez une image ci-dessous pour voir comment jouer "
                                          "\u00e0 la souris ou au pav\u00e9."}}) {
        content.texts[language][Help_strText.name()][1] = text;
        // The source line is set by hand because no file is read here; the problem must carry the
        // same 5.
        content.textLines[language][Help_strText.name()][1] = 5;
    }
    pack::Problems found;
    pack::checkOverlayData(content, found);
    // One finding per translation: the English page still fits and adds none. The assertion also
    // guards the indexing of both entries below.
    ASSERT_EQ(found.list.size(), 2u);
    for (const auto& problem : found.list) {
        EXPECT_NE(problem.reason.find("help page 0 takes 3 lines"), std::string::npos) << problem.reason;
        EXPECT_EQ(problem.line, 5);
    }
    // The two paths are joined so that the test does not depend on which language is checked
    // first.
    const std::string files = found.list[0].file.string() + " " + found.list[1].file.string();
    EXPECT_NE(files.find("/ja/help.txt"), std::string::npos) << files;
    EXPECT_NE(files.find("/fr/help.txt"), std::string::npos) << files;

    // Short texts fit in either layout.
    content.texts["ja"][Help_strText.name()][1] = "\u3042\u3042 \u3042\u3042";
    content.texts["fr"][Help_strText.name()][1] = "Une ligne.";
    pack::Problems fine;
    pack::checkOverlayData(content, fine);
    EXPECT_TRUE(fine.list.empty()) << fine.list[0].reason;
}

TEST(OverlayChecks, AuthoredProductsMustStackAsTheGrantExpects) {
    pack::Content content = pack::blankContent();
    wordHelp(content);
    // A row counts as authored once it has a key. Item 536 gets nothing else, so it lacks both a
    // name and the stacking type; item 313 is named but gets type 1, which makes it stack. Item
    // 537 stays without a key.
    content.tables[std::string(ItemData.name)].keys[ItemId::GreatArmourScroll] = "great_armour_scroll";
    content.tables[std::string(ItemData.name)].keys[ItemId::HeroBadge] = "hero_badge";
    pack::edit(content, {{ItemData, ItemId::HeroBadge, "nType", 1}},
               {{"ItemData_strName", ItemId::HeroBadge, "Hero seal"}});
    pack::Problems found;
    pack::checkOverlayData(content, found);
    EXPECT_TRUE(mentions(found, "(item 536) must stack"));
    EXPECT_TRUE(mentions(found, "(item 536) has no name"));
    EXPECT_TRUE(mentions(found, "(item 313) must not stack"));
    EXPECT_FALSE(mentions(found, "(item 537)")) << "an unauthored item is not checked";
}

}  // namespace
