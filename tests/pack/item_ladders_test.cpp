/*
 * Tests how a family of equipment written on one line becomes item rows, and how the resulting
 * ladder of levels is judged. The first tests write small folders of tables and texts to disk and
 * load them with pack::readContent, because a family is expanded while its file is read. The later
 * ones fill blank content in memory through ladderOf and pass it to pack::checkItemLadders. These
 * start from a ladder known to raise no problem, so that whatever is reported comes from the
 * change.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "game/data/tables/items.h"
#include "pack/checks.h"
#include "pack/content.h"
#include "pack/fixture.h"
#include "pack/item_ladders.h"

namespace {
namespace fs = std::filesystem;

// A temporary folder that exists as long as the object does. Its name depends only on the process
// id, so a process may hold just one at a time: a second would wipe the files of the first.
class ContentFolder {
public:
    explicit ContentFolder(const std::vector<std::pair<std::string, std::string>>& files)
        : root_(fs::temp_directory_path() / ("velmor-ladders-" + std::to_string(getpid()))) {
        // Clears what a run that ended early may have left under the same process id. A missing
        // folder is no error here.
        fs::remove_all(root_);
        for (const auto& [name, text] : files) {
            // An output stream does not create folders, so the parents of names such as
            // "text/en/items.txt" must exist first.
            fs::create_directories((root_ / name).parent_path());
            // The stream is a temporary that closes at the end of this statement, so the text is
            // on disk before anything reads the folder.
            std::ofstream(root_ / name) << text;
        }
    }
    ~ContentFolder() { fs::remove_all(root_); }
    const fs::path& root() const { return root_; }

private:
    fs::path root_;
};

// The ten tab-separated columns of a family line, with "-" for a list that is left out. It ends in
// a line break, so a family can be appended directly.
const std::string kHeader =
    "family\tnClass\tids\tlevels\tnType\tnImageIndex\tnPriceIndex\tlooks\toptions\trungs\n";
// The id column is what ends up in nLook: "plain" gives 0 and "fancy" gives 1.
const std::string kLooks = "id\tkey\tnPart\n0\tplain\t3\n1\tfancy\t3\n";
const std::string kOptions = "id\tkey\tnPercent\tnType\tnOption\tnCalculateType\n0\tattack\t0\t0\t0\t3\n";

// Reads one cell. An unknown table or column throws from at() and fails the test, where operator[]
// would quietly add an empty entry.
int cell(const pack::Content& content, const Table& table, const std::string& field, int row) {
    return content.tables.at(std::string(table.name)).cells.at(field)[static_cast<size_t>(row)];
}

std::vector<std::string> reasons(const pack::Problems& problems) {
    std::vector<std::string> out;
    for (const auto& p : problems.list) out.push_back(p.reason);
    return out;
}

// True if at least one reason contains the part. Callers that care about the number of problems
// check it separately.
bool mentions(const std::vector<std::string>& list, const std::string& part) {
    for (const std::string& r : list)
        if (r.find(part) != std::string::npos) return true;
    return false;
}

// Loads three families that differ in shape: one with a split id range and two looks, one of a
// single rung with a fixed option, and one with an icon for each rung.
TEST(ItemLadders, AFamilyBecomesRowsSpreadOverItsLevels) {
    ContentFolder folder({
        {"tables/item_looks.tsv", kLooks},
        {"tables/item_options.tsv", kOptions},
        {"tables/items.tsv", "id\tkey\tnClass\n0\told_sword\t0\n"},
        {"tables/item_ladders.tsv", "# swords\n" + kHeader +
                                        "swords\t0\t1-2,5\t10-30\t0\t7\t1\tplain,fancy\t-\tone,two,three\n" +
                                        "keen\t0\t344\t55\t4\t8\t2\t-\tattack 20-40\tkeen_sword\n" +
                                        "axes\t0\t6-8\t40-60\t0\t20,21,20\t1\t-\t-\taxe_a,axe_b,axe_c\n"},
        {"text/en/items.txt", "one.strName = First\nkeen_sword.strName = Keen\n"},
    });
    pack::Problems problems;
    const pack::Content content = pack::readContent(folder.root(), problems);
    const pack::TableRows& items = content.tables.at("ItemData");
    EXPECT_EQ(items.keys[0], "old_sword");
    // The ids are taken in the order written, the levels evenly from the first to the last.
    const std::pair<int, int> rungs[] = {{1, 10}, {2, 20}, {5, 30}};
    // The ids "1-2,5" give three rungs, so levels 10-30 rise by (30 - 10) / 2 = 10 and become 10,
    // 20 and 30. The one icon, 7, serves the whole family.
    for (const auto& [id, level] : rungs) {
        EXPECT_EQ(cell(content, ItemData, "nLevelLimit", id), level) << id;
        EXPECT_EQ(cell(content, ItemData, "nImageIndex", id), 7) << id;
        EXPECT_EQ(cell(content, ItemData, "nVarVal", id), 1) << id;
        EXPECT_EQ(cell(content, ItemData, "nPriceExp", id), 1) << id;
        EXPECT_EQ(cell(content, ItemData, "nPriceIndex", id), 1) << id;
        EXPECT_EQ(items.fileOf(id).filename(), "item_ladders.tsv");
        EXPECT_EQ(items.lineOf(id), 3);
    }
    // Keys go by rung and not by id: the third key belongs to the third id, which is 5.
    EXPECT_EQ(items.keys[5], "three");
    EXPECT_EQ(cell(content, ItemData, "nLevelLimit", 3), 0) << "ids between ranges stay unauthored";
    // Two looks over three rungs: the lower two have the first, the top one the second.
    EXPECT_EQ(cell(content, ItemData, "nLook", 1), 0);
    // The looks agree with rung * 2 / 3 in whole numbers, counting rungs from 0: 0, 0 and 1.
    EXPECT_EQ(cell(content, ItemData, "nLook", 2), 0);
    EXPECT_EQ(cell(content, ItemData, "nLook", 5), 1);
    // The text file names the item by its key "one", which exists only in the family, so texts
    // must be matched after the rungs have their ids.
    EXPECT_EQ(content.texts.at("en").at("ItemData_strName").at(1), "First");
    // The fixed option is scaled from level 110 down to the rung's 55.
    EXPECT_EQ(cell(content, ItemData, "nType", 344), 4);
    EXPECT_EQ(cell(content, OptItem, "nItemData", 0), 344);
    EXPECT_EQ(cell(content, OptItem, "nOptionID", 0), 0);
    // Half of level 110 halves the option "attack 20-40": 20 * 55 / 110 = 10 and 40 * 55 / 110 =
    // 20.
    EXPECT_EQ(cell(content, OptItem, "nMinValue", 0), 10);
    EXPECT_EQ(cell(content, OptItem, "nMaxValue", 0), 20);
    EXPECT_EQ(content.tables.at("OptItem").lineOf(1), 0);
    // A family that lists an icon for every rung gives each its own, in rung order.
    const std::pair<int, int> icons[] = {{6, 20}, {7, 21}, {8, 20}};
    for (const auto& [id, icon] : icons) EXPECT_EQ(cell(content, ItemData, "nImageIndex", id), icon) << id;
    // Only problems that speak of a family matter here; others that so small a folder may raise
    // are let through.
    EXPECT_FALSE(mentions(reasons(problems), "family"));
}

TEST(ItemLadders, FaultyFamiliesAreRefusedWithTheirLine) {
    // Each pair is a family line and a part of the reason it must give. The level limits are tried
    // at both ends, with 0 and with 111, and an icon that is too large is tried alone and as the
    // second in a list. The last line has nine columns instead of ten.
    const std::pair<std::string, std::string> cases[] = {
        {"swords\t0\t1-3\t10-30\t0\t7\t1\t-\t-\tone,two", "gives 3 ids to 2 rungs"},
        {"swords\t0\t0\t10\t0\t7\t1\t-\t-\tone", "item 0 is already old_sword"},
        {"swords\t0\t300\t10\t0\t7\t1\t-\t-\tone", "id 300 is no equipment id"},
        {"swords\t0\t1\t10\t0\t7\t1\tshiny\t-\tone", "unknown look \"shiny\""},
        {"swords\t0\t1\t10\t4\t7\t1\t-\tspeed 1-2\tone", "unknown option \"speed\""},
        {"swords\t0\t1\tten\t0\t7\t1\t-\t-\tone", "must be numbers or ranges"},
        {"swords\t0\t1-2\t10\t0\t7\t1\t-\t-\told_sword,two", "the key \"old_sword\" is taken"},
        {"swords\t0\t1\t0\t0\t7\t1\t-\t-\tone", "levels lie within 1-110"},
        {"swords\t0\t1-2\t100-111\t0\t7\t1\t-\t-\tone,two", "levels lie within 1-110"},
        {"swords\t0\t1\t10\t0\t256\t1\t-\t-\tone", "nImageIndex: 256 does not fit"},
        {"swords\t0\t1-3\t10-30\t0\t7,8\t1\t-\t-\tone,two,three", "gives 2 icons to 3 rungs"},
        {"swords\t0\t1-2\t10-30\t0\t7,300\t1\t-\t-\tone,two", "nImageIndex: 300 does not fit"},
        {"swords\t0\t1\t10\t0\t7\t1\t-\tone", "columns"},
    };
    for (const auto& [family, fault] : cases) {
        // Built inside the loop, so the folder of one case is removed before the next case uses
        // the same path.
        ContentFolder folder({{"tables/item_looks.tsv", kLooks},
                              {"tables/item_options.tsv", kOptions},
                              {"tables/items.tsv", "id\tkey\tnClass\n0\told_sword\t0\n"},
                              {"tables/item_ladders.tsv", kHeader + family + "\n"}});
        pack::Problems problems;
        pack::readContent(folder.root(), problems);
        bool found = false;
        for (const auto& p : problems.list)
            if (p.reason.find(fault) != std::string::npos) {
                found = true;
                EXPECT_EQ(p.file.filename(), "item_ladders.tsv") << fault;
                EXPECT_EQ(p.line, 2) << fault;
            }
        EXPECT_TRUE(found) << fault;
    }
}

/// One worn class for every hero, and the levels of its kinds; each kind has a name of its own.
pack::Content ladderOf(const std::vector<int>& levels) {
    pack::Content content = pack::blankContent();
    // The value 63 has the six lowest bits set (1 + 2 + 4 + 8 + 16 + 32), one for each hero class
    // from 0 to 5. Wear slot 2 is the slot that the reports name.
    pack::edit(content, {{ItemClass, 14, "nType", 10},
                         {ItemClass, 14, "nCharacterClass", 63},
                         {ItemClass, 14, "nWearSlot", 2}});
    pack::TableRows& items = content.tables.at("ItemData");
    for (size_t i = 0; i < levels.size(); ++i) {
        // Ids count up from 172 in the order of the levels, so sixteen levels fill 172 to 187.
        const int id = 172 + static_cast<int>(i);
        // Any number but 0 marks the row as authored; the id serves as well as a real line.
        items.lines[static_cast<size_t>(id)] = id;
        items.keys[static_cast<size_t>(id)] = "ring_" + std::to_string(id);
        items.cells["nClass"][static_cast<size_t>(id)] = 14;
        items.cells["nLevelLimit"][static_cast<size_t>(id)] = levels[i];
        content.texts["en"]["ItemData_strName"][id] = "Ring " + std::to_string(id);
    }
    return content;
}

std::vector<std::string> ladderProblems(const pack::Content& content) {
    pack::Problems problems;
    pack::checkItemLadders(content, problems);
    return reasons(problems);
}

TEST(ItemLadders, EveryHeroClimbsEachSlotWithoutLongGaps) {
    std::vector<int> steady;
    // Gives sixteen levels, 1, 8, 15 and so on up to 106. With steps of 7, any eight levels in a
    // row up to the top hold at least one piece.
    for (int level = 1; level <= 106; level += 7) steady.push_back(level);
    EXPECT_TRUE(ladderProblems(ladderOf(steady)).empty());

    // With a single class, a long gap or a late start also leaves a random drop window empty.
    struct Case {
        std::vector<int> levels;
        const char* fault;
        // How many problems the ladder raises in total, not only those that match the fault.
        size_t problems;
    };
    // Leaving out 71 opens a gap of 14 levels, from 64 to 78, which breaks the gap rule and
    // empties a drop window as well. In the last case the step from 88 to 97 is only 9 levels, but
    // the eight levels 89-96 between them hold nothing, so the window rule alone speaks.
    const Case cases[] = {
        {{1, 8, 15, 22, 29, 36, 43, 50, 57, 64, 78, 85, 92, 99, 106},
         "nothing to find between levels 64 and 78",
         2},
        {{5, 8, 15, 22, 29, 36, 43, 50, 57, 64, 71, 78, 85, 92, 99, 106}, "first piece asks for level 5", 2},
        {{1, 8, 15, 22, 29, 36, 43, 50, 57, 64, 71, 78, 85, 92, 99}, "gear stops at level 99, below 100", 1},
        // Gaps of at most twelve levels, yet a random drop looking at 89-96 finds nothing.
        {{1, 8, 15, 22, 29, 36, 43, 50, 57, 64, 71, 78, 85, 88, 97, 104}, "looking at levels 89-96", 1},
    };
    for (const Case& c : cases) {
        const std::vector<std::string> found = ladderProblems(ladderOf(c.levels));
        EXPECT_EQ(found.size(), c.problems) << c.fault;
        EXPECT_TRUE(mentions(found, c.fault)) << c.fault << (found.empty() ? "" : ": " + found[0]);
    }
    // Every hero wears the ring, so all six share the one report.
    EXPECT_TRUE(mentions(ladderProblems(ladderOf({1, 8})), "hero class 0, 1, 2, 3, 4, 5, slot 2"));
}

// Every case applies one change to content that has just passed and expects one problem from it.
TEST(ItemLadders, FixedOptionsNamesAndFlagsAgree) {
    std::vector<int> steady;
    for (int level = 1; level <= 106; level += 7) steady.push_back(level);
    struct Case {
        const char* name;
        std::function<void(pack::Content&)> change;
        const char* fault;
    };
    // Authors a row of OptItem and ties it to an item. Cases must pick a row other than 0 unless
    // they mean to replace the one the test sets up.
    auto fixedRow = [](pack::Content& content, int row, int item) {
        pack::TableRows& fixed = content.tables.at("OptItem");
        fixed.lines[static_cast<size_t>(row)] = row + 2;
        fixed.cells["nItemData"][static_cast<size_t>(row)] = item;
    };
    // The first case takes away the authored mark of row 0, which leaves item 200 flagged but
    // without options. The second does the reverse, giving options to ring 173, whose type lacks
    // the flag. Items 180 and 175 are rings of the ladder, so the name cases touch kinds that had
    // good names before.
    const Case cases[] = {
        {"fixed options without rows", [](pack::Content& c) { c.tables.at("OptItem").lines[0] = 0; },
         "no row of them"},
        {"rows without the flag", [&](pack::Content& c) { fixedRow(c, 1, 173); },
         "nothing reads without flag 4"},
        {"two kinds of one name",
         [](pack::Content& c) { c.texts["en"]["ItemData_strName"][180] = "Ring 172"; }, "as item 172 is"},
        {"a kind without a name", [](pack::Content& c) { c.texts["en"]["ItemData_strName"].erase(175); },
         "equipment without a name"},
    };
    for (const Case& c : cases) {
        std::vector<int> levels = steady;
        // Built anew for each case, so that one change does not carry over into the next.
        pack::Content content = ladderOf(levels);
        // An extra kind with fixed options that the ladder leaves out.
        pack::TableRows& items = content.tables.at("ItemData");
        // Id 200 lies beyond the sixteen rings, which end at 187, so none of them is overwritten.
        items.lines[200] = 200;
        items.cells["nClass"][200] = 14;
        // Type 4 is the flag for fixed options, and it must agree with the row of OptItem written
        // below.
        items.cells["nType"][200] = 4;
        content.texts["en"]["ItemData_strName"][200] = "Fixed ring";
        fixedRow(content, 0, 200);
        // Proves the starting point before the change. Without it, a problem of the setup could
        // pass for the one expected.
        EXPECT_TRUE(ladderProblems(content).empty()) << c.name;
        c.change(content);
        const std::vector<std::string> found = ladderProblems(content);
        EXPECT_EQ(found.size(), 1u) << c.name;
        EXPECT_TRUE(mentions(found, c.fault)) << c.name << (found.empty() ? "" : ": " + found[0]);
    }
}

}  // namespace
