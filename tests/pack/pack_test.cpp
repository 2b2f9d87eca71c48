#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "content_folder.h"
#include "pack/bundle.h"
#include "pack/content.h"
#include "runtime/lzss.h"

namespace {
namespace fs = std::filesystem;

/// A content folder of a few files under a fresh temporary directory.
using pack_test::ContentFolder;

std::string keys() {
    return pack_test::zeroSaveKeys();
}

struct BrokenSource {
    const char* what;
    std::string file;
    std::string text;
    int line;
    const char* reason;
};

TEST(PackChecks, NameTheFileLineAndReason) {
    const BrokenSource cases[] = {
        {"value too wide", "tables/actions.tsv", "id\tkey\tnMana1\n90\tbolt\t256\n", 2, "does not fit"},
        {"signed range", "tables/actions.tsv", "id\tkey\tnIcon\n90\tbolt\t-129\n", 2, "does not fit"},
        {"unknown column", "tables/actions.tsv", "id\tkey\tnManna\n", 1, "unknown column"},
        {"row outside the table", "tables/actions.tsv", "id\tkey\tnMana1\n97\tbolt\t1\n", 2,
         "not within 0-96"},
        {"row twice", "tables/actions.tsv", "id\tkey\n90\ta\n90\tb\n", 3, "twice"},
        {"not a number", "tables/actions.tsv", "id\tkey\tnMana1\n90\tbolt\tlots\n", 2, "not a number"},
        {"bomb that lays none", "tables/actions.tsv", "id\tkey\tnUnitCount\n13\tbomb\t1\n", 2,
         "lay the bomb"},
        {"volley without its count", "tables/actions.tsv", "id\tkey\tnUnitCount\n8\tvolley\t2\n", 2,
         "needs 3 units"},
        {"unknown text key", "text/en/messages.txt", "not_a_message = Hello\n", 1, "unknown key"},
        {"no such text column", "text/en/actions.txt", "bolt.strNmae = Bolt\n", 1, "no text column"},
        {"placeholders differ", "text/fr/messages.txt", "not_enough_mp = %d manque\n", 1,
         "placeholders differ"},
    };
    for (const BrokenSource& broken : cases) {
        ContentFolder folder({{"tables/save_keys.txt", keys()},
                              {"text/en/messages.txt", "not_enough_mp = Not enough mana.\n"},
                              {broken.file, broken.text}});
        pack::Problems problems;
        pack::readContent(folder.root(), problems);
        ASSERT_EQ(problems.list.size(), 1u) << broken.what;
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

TEST(PackBundle, IsTheSameEveryTime) {
    ContentFolder folder({{"tables/save_keys.txt", keys()},
                          {"tables/actions.tsv", "id\tkey\tnMana1\tnIcon\n90\tbolt\t9\t-1\n"},
                          {"text/en/actions.txt", "bolt.strName = Bolt\n"}});
    pack::Problems problems;
    const pack::Content content = pack::readContent(folder.root(), problems);
    ASSERT_TRUE(problems.empty());
    const pack::Bundle one = pack::buildBundle(content, problems);
    const pack::Bundle two = pack::buildBundle(pack::readContent(folder.root(), problems), problems);
    EXPECT_EQ(one.files, two.files);
    EXPECT_EQ(pack::compiledColumnsSource(content), pack::compiledColumnsSource(content));
}

TEST(PackBundle, ArchiveBlocksCarryTheirLength) {
    pack::Problems problems;
    const pack::Bundle bundle = pack::buildBundle(pack::readContent("/nonexistent", problems), problems);
    const Bytes& bar = bundle.files.at("didedeve.bar");
    size_t at = 0, blocks = 0;
    while (at < bar.size()) {
        ByteReader reader(bar, at + 8);
        const uint32_t length = reader.bigEndian(4);
        ASSERT_TRUE(length >= 20 && length % 4 == 0) << "block " << blocks;
        at += length;
        ++blocks;
    }
    EXPECT_EQ(at, bar.size());
    // The index holds 508 values and the set counts' worth more, then the check code.
    const Bytes& index = bundle.files.at("didedeve.bdx");
    EXPECT_EQ(index.size() % 4, 0u);
    EXPECT_GT(index.size(), 4u * 509);
}

TEST(PackFont, UnpacksToThePaletteWithinItsLimit) {
    // The entries the game draws with by number, white and black among them, and one yellow.
    std::string palette = "index\tname\tcolour\n0\twhite\t#ffffff\n3\tblack\t#000000\n137\tyellow\t#f0d020\n";
    for (int entry : {1, 2, 19, 55, 61, 66, 80, 92, 109, 121, 129})
        palette += std::to_string(entry) + "\tgrey\t#808080\n";
    ContentFolder folder({{"tables/save_keys.txt", keys()}, {"art/palette.tsv", palette}});
    pack::Problems problems;
    const pack::Bundle bundle = pack::buildBundle(pack::readContent(folder.root(), problems), problems);
    ASSERT_TRUE(problems.empty());
    const Bytes& font = bundle.files.at("font.bar");
    EXPECT_LE(font.size(), 21455u);
    Bytes unpacked(37474);
    ASSERT_EQ(WV_readResourceLzss(font, 0, unpacked), unpacked.size());
    const size_t yellow = 4700 + 4 * 137;
    EXPECT_EQ(unpacked[yellow], 0x20);      // blue
    EXPECT_EQ(unpacked[yellow + 1], 0xD0);  // green
    EXPECT_EQ(unpacked[yellow + 2], 0xF0);  // red
    EXPECT_EQ(unpacked[4700], 0xFF);        // entry 0 white
    EXPECT_EQ(unpacked[4700 + 12 + 2], 0);  // entry 3 black
}

}  // namespace
