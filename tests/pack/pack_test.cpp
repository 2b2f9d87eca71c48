/*
 * Tests the way from content sources to the files the game loads. Small folders are written to
 * disk and read by pack::readContent, which collects faults in a Problems list, and
 * pack::buildBundle turns the result into named files held in memory. The column tests check the
 * packed bits and that number columns are bound from the right place. The last test goes the whole
 * way round, serving a bundle to the game's own string loader and reading the texts back.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "content_folder.h"
#include "game/data/compiled_columns.h"
#include "game/data/registrations.h"
#include "game/data/strings.h"
#include "game/data/tables/heroes.h"
#include "game/data/tables/npcs.h"
#include "game/data/tables/texts.h"
#include "pack/bundle.h"
#include "pack/content.h"
#include "pack/fixture.h"
#include "platform/kernel.h"
#include "runtime/lzss.h"
#include "runtime/media_arena.h"

namespace {
namespace fs = std::filesystem;

/// A content folder of a few files under a fresh temporary directory.
using pack_test::ContentFolder;

// The folders below include this key table even when a test is about something else, because a
// table that is too short is reported as a problem of its own.
std::string keys() {
    return pack_test::zeroSaveKeys();
}

// One faulty source file and the single problem it must raise. The path is relative to the content
// folder, the line counts from 1 with the header included, and the reason is only a part of the
// full message. The label appears in failure output alone.
struct BrokenSource {
    const char* what;
    std::string file;
    std::string text;
    int line;
    const char* reason;
};

TEST(PackChecks, NameTheFileLineAndReason) {
    // The range cases sit one step past the edge: 256 for an unsigned byte, -129 for a signed one,
    // row 97 where the last is 96. For a row or key given twice, the expected line is that of the
    // second one.
    const BrokenSource cases[] = {
        {"value too wide", "tables/actions.tsv", "id\tkey\tnMana1\n90\tbolt\t256\n", 2, "does not fit"},
        {"signed range", "tables/actions.tsv", "id\tkey\tnIcon\n90\tbolt\t-129\n", 2, "does not fit"},
        {"unknown column", "tables/actions.tsv", "id\tkey\tnManna\n", 1, "unknown column"},
        {"row outside the table", "tables/actions.tsv", "id\tkey\tnMana1\n97\tbolt\t1\n", 2,
         "not within 0-96"},
        {"row twice", "tables/actions.tsv", "id\tkey\n90\ta\n90\tb\n", 3, "twice"},
        {"row without a key", "tables/actions.tsv", "id\tkey\tnMana1\n90\t\t1\n", 2, "has no key"},
        {"key twice", "tables/actions.tsv", "id\tkey\n89\tbolt\n90\tbolt\n", 3, "also row 89"},
        {"palette colour not hex", "art/palette.tsv", "index\tname\tcolour\n5\tmoss\t#12zz00\n", 2,
         "expected index"},
        {"not a number", "tables/actions.tsv", "id\tkey\tnMana1\n90\tbolt\tlots\n", 2, "not a number"},
        {"bomb that lays none", "tables/actions.tsv", "id\tkey\tnUnitCount\n13\tbomb\t1\n", 2,
         "lay the bomb"},
        {"volley without its count", "tables/actions.tsv", "id\tkey\tnUnitCount\n8\tvolley\t2\n", 2,
         "needs 3 units"},
        {"unknown text key", "text/en/messages.txt", "not_a_message = Hello\n", 1, "unknown key"},
        {"unknown key of the table a column refers to", "tables/items.tsv",
         "id\tkey\tnClass\tnLook\n5\tknife\t0\tno_such_look\n", 2,
         "unknown key \"no_such_look\" of ItemLook"},
        {"no such text column", "text/en/actions.txt", "bolt.strNmae = Bolt\n", 1, "no text column"},
        {"placeholders differ", "text/fr/messages.txt", "not_enough_mp = %d manque\n", 1,
         "placeholders differ"},
    };
    // Each case gets a fresh folder that is otherwise in order, so the one problem found must come
    // from the broken file. The English message has no placeholder, which is what the French one
    // with its %d is compared against.
    for (const BrokenSource& broken : cases) {
        ContentFolder folder({{"tables/save_keys.txt", keys()},
                              {"text/en/messages.txt", "not_enough_mp = Not enough mana.\n"},
                              {broken.file, broken.text}});
        pack::Problems problems;
        pack::readContent(folder.root(), problems);
        // A second, follow-on report fails the case as much as a missing one. The assertion leaves
        // the whole test at the first such case, and the check for an empty list keeps back() from
        // being called on nothing.
        ASSERT_EQ(problems.list.size(), 1u)
            << broken.what << ": " << (problems.empty() ? "" : problems.list.back().reason);
        // Only the file name is compared, since the folder lies under a temporary path.
        EXPECT_EQ(problems.list[0].file.filename(), fs::path(broken.file).filename()) << broken.what;
        EXPECT_EQ(problems.list[0].line, broken.line) << broken.what;
        EXPECT_NE(problems.list[0].reason.find(broken.reason), std::string::npos)
            << broken.what << ": " << problems.list[0].reason;
    }
}

TEST(PackChecks, RefuseAShortKeyTable) {
    ContentFolder folder({{"tables/save_keys.txt", "00 11\n"}});
    pack::Problems problems;
    pack::readContent(folder.root(), problems);
    ASSERT_EQ(problems.list.size(), 1u);
    EXPECT_NE(problems.list[0].reason.find("256"), std::string::npos);
}

// The first element takes the highest bits, and an unfinished last byte is filled with zeros. Nine
// one-bit values thus give 1011 0000 and 1000 0000, or B0 80, and the two-bit values 3, 0, 2, 1
// give 11 00 10 01, or C9. Sixteen-bit values go high byte first. The sign is a matter of reading:
// the same byte FF is -1 as S8 and 255 as U8.
TEST(PackColumns, PackNarrowElementsFromTheHighBits) {
    EXPECT_EQ(pack::packColumn({1, 0, 1, 1, 0, 0, 0, 0, 1}, U1), (Bytes{0xB0, 0x80}));
    EXPECT_EQ(pack::packColumn({3, 0, 2, 1}, U2), (Bytes{0xC9}));
    EXPECT_EQ(pack::packColumn({0xA, 0x5, 0xF}, U4), (Bytes{0xA5, 0xF0}));
    EXPECT_EQ(pack::packColumn({-2, 0x1234}, S16), (Bytes{0xFF, 0xFE, 0x12, 0x34}));
    const Bytes column = pack::packColumn({-1, 5, -128}, S8);
    EXPECT_EQ(readColumnElement(column, S8, 0), -1);
    EXPECT_EQ(readColumnElement(column, U8, 0), 255);
    EXPECT_EQ(readColumnElement(column, S8, 2), -128);
}

// A column marked compiled reads only the bytes the program binds: left off the compiled list, or
// written to the archive instead, it would read its blank value in every row without a word.
TEST(PackColumns, CompiledColumnsAreBoundFromTheProgramAndNeverFromTheArchive) {
    // Checked both ways: what is on the compiled list carries the mark, a column registered for
    // the archive does not, and one registered as compiled is on the list.
    const std::span<NumberColumn* const> compiled = compiledColumns();
    for (const NumberColumn* column : compiled) EXPECT_TRUE(column->options.compiled) << column->name();
    for (const Registration& entry : registrations()) {
        if (entry.kind == RegistrationKind::Column) {
            EXPECT_FALSE(entry.column->options.compiled) << entry.name;
        } else if (entry.kind == RegistrationKind::Compiled) {
            // The search compares addresses, so the very same column object must be listed, not
            // one of equal name.
            EXPECT_NE(std::ranges::find(compiled, entry.column), compiled.end()) << entry.name;
        }
    }
}

// Padding takes each column's blank value; one its column cannot hold would read back as another
// number, and the row would no longer be inert.
TEST(PackColumns, EveryBlankFitsItsColumn) {
    // Compiled columns come from their own list and archive columns from the registrations, so the
    // loop skips the compiled registrations rather than adding them again.
    std::vector<const NumberColumn*> columns(compiledColumns().begin(), compiledColumns().end());
    for (const Registration& entry : registrations())
        if (entry.kind == RegistrationKind::Column) columns.push_back(entry.column);
    for (const NumberColumn* column : columns)
        EXPECT_TRUE(pack::fits(column->width, column->options.blank))
            << column->name() << ": blank " << column->options.blank;
}

TEST(PackBundle, IsTheSameEveryTime) {
    ContentFolder folder({{"tables/save_keys.txt", keys()},
                          {"tables/actions.tsv", "id\tkey\tnMana1\tnIcon\n90\tbolt\t9\t-1\n"},
                          {"text/en/actions.txt", "bolt.strName = Bolt\n"}});
    pack::Problems problems;
    const pack::Content content = pack::readContent(folder.root(), problems);
    ASSERT_TRUE(problems.empty());
    const pack::Bundle one = pack::buildBundle(content, problems);
    // The folder is read again for the second bundle, so reading as well as building must give the
    // same result each time.
    const pack::Bundle two = pack::buildBundle(pack::readContent(folder.root(), problems), problems);
    EXPECT_EQ(one.files, two.files);
    EXPECT_EQ(pack::compiledColumnsSource(content), pack::compiledColumnsSource(content));
}

TEST(PackBundle, AFileThatCannotBeWrittenStopsTheBuild) {
    // The process number keeps test runs going on at the same time out of each other's folder.
    const fs::path folder = fs::temp_directory_path() / ("velmor-unwritable-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    // A directory already holds the temporary name, so opening it as a file to write fails. The
    // error must surface as an exception, and the real file must not appear.
    fs::create_directories(folder / "strdata.dat.new");  // where the file's new bytes would go
    EXPECT_THROW(pack::writeIfChanged(folder / "strdata.dat", "text"), std::runtime_error);
    EXPECT_FALSE(fs::exists(folder / "strdata.dat"));
    fs::remove_all(folder);
}

TEST(PackBundle, ArchiveBlocksCarryTheirLength) {
    pack::Problems problems;
    // The folder does not exist, and the problems are deliberately not looked at: a bundle is
    // built all the same, and only its layout matters here.
    const pack::Bundle bundle = pack::buildBundle(pack::readContent("/nonexistent", problems), problems);
    const Bytes& bar = bundle.files.at("didedeve.bar");
    size_t at = 0, blocks = 0;
    // Walks the archive from block to block. The length stands big-endian at byte 8 of a block and
    // counts the whole block, so adding it leads to the next one.
    while (at < bar.size()) {
        ByteReader reader(bar, at + 8);
        const uint32_t length = reader.bigEndian(4);
        // Must stop the test rather than only note the failure: with a length of 0 the walk would
        // never move on.
        ASSERT_TRUE(length >= 20 && length % 4 == 0) << "block " << blocks;
        at += length;
        ++blocks;
    }
    // Landing exactly on the end shows that no block runs past the file and no stray bytes follow
    // the last one.
    EXPECT_EQ(at, bar.size());
    // The index holds 508 values and the set counts' worth more, then the check code.
    const Bytes& index = bundle.files.at("didedeve.bdx");
    EXPECT_EQ(index.size() % 4, 0u);
    // The 508 values and the check code make 509 words of four bytes, 2036 bytes; the set counts
    // must push the size beyond that.
    EXPECT_GT(index.size(), 4u * 509);
}

/// The entries the game draws with by number, white and black among them, and one yellow.
std::string drawnPalette() {
    std::string palette = "index\tname\tcolour\n0\twhite\t#ffffff\n3\tblack\t#000000\n137\tyellow\t#f0d020\n";
    for (int entry : {1, 2, 19, 55, 61, 66, 80, 92, 109, 121, 129})
        palette += std::to_string(entry) + "\tgrey\t#808080\n";
    return palette;
}

TEST(PackFont, RefusesAPaletteEntryGivenTwice) {
    ContentFolder folder(
        {{"tables/save_keys.txt", keys()}, {"art/palette.tsv", drawnPalette() + "137\tgold\t#f0c000\n"}});
    pack::Problems problems;
    pack::readContent(folder.root(), problems);
    ASSERT_EQ(problems.list.size(), 1u);
    EXPECT_EQ(problems.list[0].line, 16);
    EXPECT_NE(problems.list[0].reason.find("entry 137 is given twice"), std::string::npos);
}

TEST(PackFont, UnpacksToThePaletteWithinItsLimit) {
    ContentFolder folder({{"tables/save_keys.txt", keys()}, {"art/palette.tsv", drawnPalette()}});
    pack::Problems problems;
    const pack::Bundle bundle = pack::buildBundle(pack::readContent(folder.root(), problems), problems);
    ASSERT_TRUE(problems.empty());
    const Bytes& font = bundle.files.at("font.bar");
    EXPECT_LE(font.size(), 21455u);
    Bytes unpacked(37474);
    // The reader must fill the buffer exactly; the offsets below rely on that full size.
    ASSERT_EQ(WV_readResourceLzss(font, 0, unpacked), unpacked.size());
    // The palette starts at byte 4700 with four bytes an entry, so entry 137 is at 4700 + 548 =
    // 5248. Colours are stored blue, green, red: #f0d020 reads back as 20 D0 F0.
    const size_t yellow = 4700 + 4 * 137;
    EXPECT_EQ(unpacked[yellow], 0x20);      // blue
    EXPECT_EQ(unpacked[yellow + 1], 0xD0);  // green
    EXPECT_EQ(unpacked[yellow + 2], 0xF0);  // red
    EXPECT_EQ(unpacked[4700], 0xFF);        // entry 0 white
    EXPECT_EQ(unpacked[4700 + 12 + 2], 0);  // entry 3 black
}

}  // namespace

namespace {
// The game's own loader, over the string files pack wrote, in French: translated texts, English
// where a translation is missing, the colour codes the string files carry, the named heroes of the
// three languages a save may use, and the one phrase that keeps the archive's text.
TEST(PackStrings, TheGamesLoaderReadsBackEveryLanguagesFiles) {
    pack::Content content = pack::blankContent();
    pack::edit(content, {{StrClr, 0, "nColor", 137}, {StrClr, 0, "nCode", 1}},
               {{"Gossip_strText", 0, "Nice day."},
                {"Gossip_strText", 1, "Bye."},
                {"HeroN_strName", 2, "Tavish"},
                {"ConstString_strText", 117, "page %d"},
                {"ConstString_strText", 118, "v%d.%d"}});
    // Only row 0 is translated, so row 1 has to come back in English. Phrase 118 does get a French
    // text, to show that the loader passes it over.
    content.texts["fr"]["Gossip_strText"][0] = "Belle journée.";
    content.texts["fr"]["ConstString_strText"][118] = "version %d.%d";
    content.texts["ko"]["HeroN_strName"][2] = "타비시";
    pack::Problems problems;
    const pack::Bundle bundle = pack::buildBundle(content, problems);
    // Both assertions stand before the locale is changed and the bundle is served, so leaving
    // early here has neither to undo. From there on the checks are EXPECTs, which let the clean-up
    // at the end run even when one fails.
    ASSERT_TRUE(problems.empty()) << problems.list[0].reason;
    ASSERT_TRUE(pack::loadIntoArena(content, bundle));
    pack::serveBundle(&bundle);
    const char* const locale = std::getenv("LC_ALL");
    // The value is copied because setenv may invalidate the pointer that getenv gave. Afterwards
    // the pointer only tells whether the variable was set at all.
    const std::string kept = locale ? locale : "";
    setenv("LC_ALL", "fr_FR.UTF-8", 1);
    // Has to follow the change of LC_ALL, so that the language is worked out again from the new
    // value before the strings are loaded.
    ResetLangConfig();

    LoadString();
    EXPECT_EQ(WV_mediaText(Gossip_strText[0]), "Belle journée.");
    EXPECT_EQ(WV_mediaText(Gossip_strText[1]), "Bye.");
    EXPECT_EQ(WV_mediaText(WV_CONST_STRING[117]), "page %d");
    EXPECT_EQ(WV_mediaText(WV_CONST_STRING[118]), "v%d.%d") << "the last phrase keeps the archive's text";
    EXPECT_EQ(WV_mediaText(SAVE_FILE_NAME), "save%d.dat");
    EXPECT_EQ(StrClr_nColor[0], 137);
    EXPECT_EQ(StrClr_nCode[0], 1);
    // The compare table holds HeroN.rows names per language, one language after the other, so hero
    // 2 is found at 2, rows + 2 and 2 * rows + 2. Only Korean was given a name of its own; the
    // other two places read the English one.
    EXPECT_EQ(WV_mediaText(HeroN_strNameCompare[2]), "Tavish");
    EXPECT_EQ(WV_mediaText(HeroN_strNameCompare[HeroN.rows + 2]), "타비시");
    EXPECT_EQ(WV_mediaText(HeroN_strNameCompare[2 * HeroN.rows + 2]), "Tavish");
    UnLoadString();
    EXPECT_FALSE(Gossip_strText[0]);

    // An unset variable is removed again rather than set to an empty text, so later tests find the
    // environment as it was.
    if (locale)
        setenv("LC_ALL", kept.c_str(), 1);
    else
        unsetenv("LC_ALL");
    ResetLangConfig();
    // The bundle is a local that was served by address, so it is withdrawn before it goes out of
    // scope.
    pack::serveBundle(nullptr);
    WV_releaseMediaData();
}
}  // namespace
