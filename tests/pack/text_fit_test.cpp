/*
 * Checks that pack's line counts agree with the game's own text box, then that texts too big for
 * their boxes are refused. The first test lays out each text both ways, before and after a switch
 * to Korean. The second starts each case from blank content, compiles a script if there is one,
 * lays text edits over it, runs checkTextBoxes and hands the problems to expectVerdict. The edits
 * must come after compiling, since they replace texts the script brought in.
 */
#include "pack/text_fit.h"

#include <gtest/gtest.h>

#include "game/data/tables/events.h"
#include "game/data/tables/heroes.h"
#include "pack/event_scripts.h"
#include "pack/fixture.h"
#include "ui/ui_fixture.h"
#include "verdict.h"

namespace {

using TextFit = UiTest;

// pack counts the lines of a text as the game's own text box lays it out; were the two to differ,
// pack would pass texts that overflow or refuse texts that fit.
TEST_F(TextFit, CountsTheLinesTheTextBoxLaysOut) {
    host::SystemFont* font = host::SystemFont::shared();
    ASSERT_NE(font, nullptr);
    const std::string ga = "\xea\xb0\x80";  // a Korean syllable
    const struct {
        std::string text;
        int width;
    } cases[] = {
        {"For a thousand years the seven beacons have held back the Hollow Tide.", 220},
        {"Then the beacon is failing, as I feared. Go to Tolla at the inn and ask what the carters have "
         "seen.",
         194},
        {"One&Two&&Four", 380},
        {"$1Red words$0 and $B2indented words that run on past the end of the line", 120},
        {"Averyveryverylongwordthatcannotfitonanylineatall and more", 90},
        {"Join$O00 Yes&$O01 No", 60},
        {"glue^ x^ y^ z at every gap^ of the text", 70},
        {"&leading break and   many    blanks", 80},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(pack::textBoxLines(*font, 13, c.text, c.width, true), layOut(c.text, c.width, 50))
            << c.text << " at " << c.width;
    }
    // The variable has to change before the reset, which would otherwise run under the old locale.
    // A case added below this point runs in Korean.
    setenv("LC_ALL", "ko_KR.UTF-8", 1);
    ResetLangConfig();
    // The box is exactly two syllables wide, so the five of the first text cannot share a line.
    // The last text is wrapped in std::string because a braced list needs one common type to be
    // deduced.
    for (const std::string& text :
         {ga + ga + " " + ga + ga + ga, ga + ga + ga + ga + "&" + ga, std::string("ab cd ef")})
        EXPECT_EQ(pack::textBoxLines(*font, 13, text, width(ga + ga), false),
                  layOut(text, width(ga + ga), 50))
            << text;
}

TEST(TextBoxChecks, RefuseTextsThatOverflowTheirBoxes) {
    ASSERT_NE(host::SystemFont::shared(), nullptr);
    // Serves both sides: as a plain timed caption it is refused, while the last case passes the
    // same words with `movie`, so the limit depends on the kind of caption.
    const std::string longCaption =
        "For a thousand years the seven beacons have held back the Hollow Tide, and for a thousand "
        "years the keepers have trimmed their wicks at dusk and at dawn, until the night the north "
        "beacon went dark and nobody in the valley could say who had put it out.";
    const struct {
        const char* what;
        std::string script;
        std::vector<pack::TextEdit> texts;
        // The file the problem must name. It also names the script when it ends in .evt.
        const char* file;
        int line;
        // Empty means the texts must pass; the fitting case has twelve message lines where
        // thirteen are refused. Breaks written as & and wrapped ones both count: the long sign has
        // four &, hence five lines, and reaches seven by wrapping.
        const char* reason;
    } cases[] = {
        {"timed caption longer than its page",
         "event 5 dusk\nscript\ncaption line=dusk: " + longCaption + "\n",
         {},
         "005_dusk.evt",
         3,
         "a caption that closes by itself, takes"},
        {"translated timed caption longer than its page",
         "event 5 dusk\nscript\ncaption line=dusk: Dusk.\n",
         {{"EvtDlg_strText", 0, longCaption}},
         "event_lines.txt",
         0,
         "takes"},
        {"class description of five lines",
         "",
         {{"Class_strDesc", 1, longCaption}},
         "classes.txt",
         0,
         "the description of class 1 takes"},
        {"hero name wider than its field",
         "",
         {{"HeroN_strName", 3, "Wwwwwwwwwwww"}},
         "named_heroes.txt",
         0,
         "the name field has 90"},
        {"storage page line wider than the tab",
         "",
         {{"ConstString_strText", 99, "Page %d (%d/%d)"}},
         "phrases.txt",
         0,
         "between the storage tab's arrows"},
        {"message of thirteen lines",
         "",
         {{"TextStr_strText", 5, "One&Two&Three&Four&Five&Six&Seven&Eight&Nine&Ten&Eleven&Twelve&Thirteen"}},
         "messages.txt",
         0,
         "message 5 takes 13 lines"},
        {"sign of seven lines",
         "",
         {{"Notice_strText", 2,
           "The Mill.&North: the weir.&East: the bridge.&South: the meadows, the long "
           "road to the sea and the old stones.&West: the wood."}},
         "signs.txt",
         0,
         "the text of sign 2 takes 7 lines"},
        {"server notice wider than its window",
         "",
         {{"ConstString_strText", 9, "Waiting for the server..."}},
         "phrases.txt",
         0,
         "its window has 92"},
        {"fitting texts",
         "event 5 dusk\nscript\ncaption movie line=dusk: " + longCaption + "\n",
         {{"Class_strDesc", 1, "A sword and a steady arm."},
          {"HeroN_strName", 3, "Orla"},
          {"ConstString_strText", 99, "#%d (%d/%d)"},
          {"ConstString_strText", 9, "Please wait..."},
          {"Notice_strText", 2,
           "The Mill.&North: the weir.&East: the bridge.&South: the meadows.&West: the wood."},
          {"TextStr_strText", 5, "One&Two&Three&Four&Five&Six&Seven&Eight&Nine&Ten&Eleven&Twelve"}},
         "",
         0,
         ""},
    };
    for (const auto& c : cases) {
        pack::Content content = pack::blankContent();
        content.root = "/content";
        pack::Problems problems;
        if (!c.script.empty())
            pack::compileEventScripts(
                content, {{std::string(c.file).ends_with(".evt") ? c.file : "005_dusk.evt", c.script}},
                problems);
        // Stops the test here, because expectVerdict counts problems and one left by the compiler
        // would be taken for a verdict on the boxes.
        ASSERT_TRUE(problems.empty()) << c.what << ": " << problems.list[0].reason;
        // Edits of an event line stand for a translation of it.
        for (const pack::TextEdit& text : c.texts)
            content.texts[text.column == "EvtDlg_strText" ? "ko" : "en"][text.column][text.row] = text.text;
        pack::checkTextBoxes(content, problems);
        // Null for a passing case and for a wrong number of problems, so file and line are
        // compared only when there is one problem to look at.
        if (const pack::Problem* problem = pack_test::expectVerdict(problems, c.reason, c.what)) {
            EXPECT_EQ(problem->file.filename(), c.file) << c.what;
            EXPECT_EQ(problem->line, c.line) << c.what;
        }
    }
}

}  // namespace
