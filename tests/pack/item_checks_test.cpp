/*
 * Runs the item table checks on small hand-built contents and compares the problems found with
 * what each change ought to cause. A case is a sound set of cells, authored rows and English texts
 * with a change laid on top; problemsOf writes it all into blank content, calls
 * pack::checkItemTables and returns the reasons in the order they were reported. Writing order
 * matters, because a later value for the same cell or text replaces the earlier one. A faulty case
 * in the big table must yield exactly one problem, so it has to be sound in every other respect.
 * Separate tests cover a limit counted over several rows and the number of lines a description
 * takes.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "game/data/tables/actions.h"
#include "game/data/tables/drops.h"
#include "game/data/tables/events.h"
#include "game/data/tables/heroes.h"
#include "game/data/tables/items.h"
#include "game/data/tables/monsters.h"
#include "game/data/tables/npcs.h"
#include "game/data/tables/quests.h"
#include "pack/checks.h"
#include "pack/content.h"
#include "pack/fixture.h"

namespace {

// Names one row of one table. The table is held by address, and with() recognises item rows by
// comparing that address with &ItemData, so it has to point at the table object itself and not at
// a copy.
struct Row {
    const Table* table;
    int row;
};

/// A few rows written on blank content; `texts` are English texts by column and row.
struct Case {
    const char* name;
    // Writing a cell does not author its row. A change to a row that the sound set lacks must also
    // list that row in `authored`.
    std::vector<pack::CellEdit> cells;
    std::vector<Row> authored;
    std::vector<std::tuple<std::string, int, std::string>> texts;
    const char* fault;  // a part of the one problem expected, or empty for none
};

void author(pack::Content& content, const Table& table, int row) {
    pack::TableRows& rows = content.tables[std::string(table.name)];
    rows.lines[static_cast<size_t>(row)] = row + 2;
    rows.keys[static_cast<size_t>(row)] = "row_" + std::to_string(row);
}

// Builds the content for a case, runs the item table checks and keeps only the reasons. The name
// and the fault of the case are not read here, so callers that compare the result themselves may
// pass an empty fault.
std::vector<std::string> problemsOf(const Case& c) {
    pack::Content content = pack::blankContent();
    for (const pack::CellEdit& cell : c.cells) {
        pack::TableRows& rows = content.tables[std::string(cell.table.name)];
        // Cells are written in list order, so the last edit of a cell wins. This is how a case
        // overrides a sound value: nImageIndex of item 532 is first 63, then 64 in the bomb icon
        // case.
        rows.cells[cell.field][static_cast<size_t>(cell.row)] = cell.value;
    }
    for (const Row& row : c.authored) author(content, *row.table, row.row);
    // Texts follow the same rule: a second text for the same column and row replaces the first.
    for (const auto& [column, row, text] : c.texts) content.texts["en"][column][row] = text;
    pack::Problems problems;
    pack::checkItemTables(content, problems);
    std::vector<std::string> reasons;
    for (const auto& problem : problems.list) reasons.push_back(problem.reason);
    return reasons;
}

// A sword, a magic dust, a class with a plain skill: all as the code needs them.
const std::vector<pack::CellEdit> kSound{
    {ItemData, 0, "nClass", 0},         {ItemData, 0, "nVarVal", 1},     {ItemData, 0, "nPriceExp", 1},
    {ItemData, 0, "nPriceIndex", 2},    {ItemClass, 0, "nType", 30},     {ItemData, 326, "nClass", 22},
    {ItemData, 326, "nType", 1},        {Class, 0, "nSkillIndex", 20},   {Class, 0, "nSkillCount", 2},
    {ActData, 20, "nMaxLevel", 5},      {ActData, 21, "nMaxLevel", 20},  {ItemData, 532, "nClass", 17},
    {ItemData, 532, "nImageIndex", 63}, {ItemDesc, 0, "nItemData", 326}, {ItemDesc, 1, "nItemData", 532},
};
// The rows of kSound that count as authored. The skill rows 20 and 21 of ActData have cells there
// but are not listed here. The class reaches them through nSkillIndex 20 and nSkillCount 2, and
// hiding row 21 is enough to leave it without a teachable skill.
const std::vector<Row> kSoundRows{{&ItemData, 0}, {&ItemData, 326}, {&ItemData, 532}, {&ItemClass, 0},
                                  {&Class, 0},    {&ItemDesc, 0},   {&ItemDesc, 1}};
// The formula is in postfix order with V as the level, so level 10 gives 10 * 3 + 12 = 42. It
// rises with the level, which keeps the rule against falling values quiet.
const std::tuple<std::string, int, std::string> kSwordFormula{"ItemClass_strExpress", 0, "V 3 * 12 +"};
// Rows 0 and 1 of ItemDesc describe items 326 and 532. The sword, item 0, has no description
// because equipment needs none.
const std::vector<std::tuple<std::string, int, std::string>> kSoundTexts{
    kSwordFormula, {"ItemDesc_strText", 0, "Glittering dust."}, {"ItemDesc_strText", 1, "A pot of fire."}};

/// A stacking material of the fields at 412, which kills leave now and then.
const std::vector<pack::CellEdit> kPelt{
    {ItemData, 412, "nClass", 17}, {ItemData, 412, "nType", 1}, {Drop, 5, "nItemData", 412}};
// The drop row is authored along with the material. Without a source for item 412, a recipe that
// takes it would be refused because nothing hands the material out.
const std::vector<Row> kPeltRows{{&ItemData, 412}, {&Drop, 5}};

// Joins two lists into a new one. The left side is taken by value, so shared constants such as
// kPelt stay unchanged, and edits from the right side come later and win. A bare braced list
// cannot be an operand of +, which is why the cases spell out std::vector<pack::CellEdit>{...}.
template <class T>
std::vector<T> operator+(std::vector<T> a, const std::vector<T>& b) {
    for (const T& item : b) a.push_back(item);
    return a;
}

/// Recipe 7 makes magic dust (326) from the materials given as (kind, count) pairs.
std::vector<pack::CellEdit> dustRecipe(int row, std::vector<std::pair<int, int>> materials, int made = 1) {
    // Item 326 is already authored and described in the sound rows, so a case has to add only its
    // materials and the recipe row itself.
    return pack::recipe(row, 326, materials, made);
}

/// A recipe of wolf fangs (a material at 412), and the plain wolf (monster 3) that carries them.
const std::vector<pack::CellEdit> kFang =
    dustRecipe(7, {{412, 3}}) +
    std::vector<pack::CellEdit>{{ItemData, 412, "nClass", 17}, {ItemData, 412, "nType", 1}};
// These rows give the fang no source on purpose. Each case that uses them adds one, such as a
// chest, a monster's drop or a burst, and so tests whether that source counts.
const std::vector<Row> kFangRows{{&ItemData, 412}, {&MixInfo, 7}};
// Puts item 412 on row 0 of DropMon for monster 3. kWolfRows has to go with it, as it authors both
// that drop row and the monster.
const std::vector<pack::CellEdit> kWolfCarriesFang = pack::monsterDrop(0, 3, 412, 20);
const std::vector<Row> kWolfRows{{&Monster, 3}, {&DropMon, 0}};

/// The sound rows with a change on top, as written.
Case bare(const char* name, std::vector<pack::CellEdit> cells, std::vector<Row> rows, const char* fault,
          std::vector<std::tuple<std::string, int, std::string>> texts = {}) {
    // The change goes after the sound cells so that its values replace theirs. Rows can only be
    // added: a case has no way to take back a sound row, only to alter its cells.
    std::vector<pack::CellEdit> all = kSound;
    for (const pack::CellEdit& cell : cells) all.push_back(cell);
    std::vector<Row> authored = kSoundRows;
    authored.insert(authored.end(), rows.begin(), rows.end());
    std::vector<std::tuple<std::string, int, std::string>> worded = kSoundTexts;
    // A case may reuse the place of a sound text. A formula given for row 0 of
    // ItemClass_strExpress, for example, takes the place of the sword's.
    worded.insert(worded.end(), texts.begin(), texts.end());
    return {name, all, authored, worded, fault};
}

/// The same, with a description for each kind the change authors, so that a rule about something
/// else is not also refused for a missing description.
Case with(const char* name, std::vector<pack::CellEdit> cells, std::vector<Row> rows, const char* fault,
          std::vector<std::tuple<std::string, int, std::string>> texts = {}) {
    // Generated descriptions start at row 100 of ItemDesc, clear of rows 0 and 1 of the sound set
    // and of row 2, which some cases write themselves.
    constexpr int kFirstFreeRow = 100;
    int next = kFirstFreeRow;
    // The loop runs over a copy because its body appends to `rows`, which could move the elements
    // and leave the loop's iterators dangling. Three new items such as 314, 315 and 316 get the
    // description rows 100, 101 and 102.
    for (const Row row : std::vector<Row>(rows))
        if (row.table == &ItemData) {
            cells.push_back({ItemDesc, next, "nItemData", row.row});
            rows.push_back({&ItemDesc, next});
            // `next` moves on only here, after the cell and the authored row have used the same
            // number.
            texts.emplace_back("ItemDesc_strText", next++, "Described.");
        }
    // bare() puts the sound set in front, so the generated descriptions follow the same order of
    // writing as the case's own cells.
    return bare(name, cells, rows, fault, texts);
}

// Goes through the rules one change at a time; a case with an empty fault shows what must still
// pass. Cases about descriptions use bare(), since with() would add one and hide or double the
// fault. The pelt in equipment id 401 is also bare: it brings its own description, and a second
// one for the same item would be a problem of its own.
TEST(ItemChecks, EachRuleRefusesWhatBreaksIt) {
    // Several cases sit close to a limit or to a passing twin. "100 V 50 / -" divides in whole
    // numbers, so level 49 gives 100 - 0 = 100 and level 50 gives 100 - 1 = 99, a fall. Stacks of
    // 3 and 2 of item 412 are refused as one, while 30 and 30 pass. Recipes 7 and 12 count as
    // alike in another slot order, with empty slots between, or with item 1 asked for once and
    // twice, and the problem names the lower row. The quest drop case puts material 412 between
    // 293 and 296 on one monster.
    const Case cases[] = {
        with("sound", {}, {}, ""),
        with("equipment id of a potion class", {{ItemData, 10, "nClass", 21}}, {{&ItemData, 10}},
             "lies among the equipment"),
        with("material range", {{ItemData, 420, "nClass", 24}}, {{&ItemData, 420}},
             "lies among the materials"),
        with("money of another class", {{ItemData, 292, "nClass", 24}}, {{&ItemData, 292}},
             "item 292 must be of class 25"),
        with("too many bags",
             {{ItemData, 314, "nClass", 19}, {ItemData, 315, "nClass", 19}, {ItemData, 316, "nClass", 19}},
             {{&ItemData, 314}, {&ItemData, 315}, {&ItemData, 316}}, "class 19 has 3 kinds, more than its 2"),
        with("bomb icon elsewhere", {{ItemData, 1, "nImageIndex", 145}}, {{&ItemData, 1}}, "lit bomb's"),
        with("bomb without its icon", {{ItemData, 532, "nImageIndex", 64}}, {}, "the bomb must show icon 63"),
        with("sparkle cell", {{ItemData, 1, "nImageIndex", 209}}, {{&ItemData, 1}}, "holds the sparkles"),
        with("dust that does not stack", {{ItemData, 326, "nType", 0}}, {}, "item 326 must stack"),
        with("stacking seal", {{ItemData, 312, "nClass", 23}, {ItemData, 312, "nType", 1}},
             {{&ItemData, 312}}, "must not stack"),
        with("potion kept after use", {{ItemData, 293, "nClass", 21}, {ItemData, 293, "nType", 1}},
             {{&ItemData, 293}}, "is used up when used"),
        with("fixed value on a box", {{ItemData, 336, "nClass", 25}, {ItemData, 336, "nType", 8}},
             {{&ItemData, 336}}, "has no fixed value"),
        with("varying curio",
             {{ItemData, 311, "nClass", 24}, {ItemData, 311, "nType", 3}, {ItemData, 311, "nVarVal", 1}},
             {{&ItemData, 311}}, "only equipment varies"),
        with("price divisor 3", {{ItemData, 0, "nPriceIndex", 3}}, {}, "divisor 0, 1 or 2"),
        with("falling class value", {}, {}, "its value falls from level 49 to 50",
             {{"ItemClass_strExpress", 0, "100 V 50 / -"}}),
        with("class value of L", {}, {}, "must read the level as V", {{"ItemClass_strExpress", 0, "L 3 *"}}),
        with("one fixed option",
             {{OptItem, 0, "nItemData", 344}, {OptItem, 0, "nOptionID", 3}, {OptItem, 0, "nMaxValue", 4}},
             {{&OptItem, 0}}, ""),
        with("fixed option value too large",
             {{OptItem, 0, "nItemData", 344}, {OptItem, 0, "nOptionID", 3}, {OptItem, 0, "nMaxValue", 1024}},
             {{&OptItem, 0}}, "stay below 1024"),
        with("legacy option on 214",
             {{OptItem, 0, "nItemData", 214}, {OptItem, 0, "nOptionID", 23}, {OptItem, 0, "nMaxValue", 2}},
             {{&OptItem, 0}}, "turns option 23"),
        with("common drop of a badge", {{Drop, 0, "nItemData", 313}}, {{&Drop, 0}}, "must never drop"),
        with("big bag as a reward", {{QuestF, 0, "nOption", 318}}, {{&QuestF, 0}}, "sixteen-slot bag"),
        with("charm as a reward", {{ItemData, 86, "nClass", 16}, {QuestF, 0, "nOption", 86}},
             {{&ItemData, 86}, {&QuestF, 0}}, "a charm, which the game never makes"),
        with("charm as a boss's drop",
             std::vector<pack::CellEdit>{{ItemData, 405, "nClass", 16}} + pack::monsterDrop(0, 9, 405, 100),
             {{&ItemData, 405}, {&DropMon, 0}}, "a charm, which the game never makes"),
        with("big bag from a dialogue", {{DlgSel, 0, "nType", 1}}, {{&DlgSel, 0}}, "sixteen-slot bag",
             {{"DlgSel_strOption", 0, "318"}}),
        with("a script stack past seven bits",
             {{ItemData, 293, "nClass", 21},
              {ItemData, 293, "nType", 3},
              {EvtData, 0, "nCmd", 43},
              {EvtData, 0, "nParam3", 293},
              {EvtData, 0, "nParam2", 140}},
             {{&ItemData, 293}, {&EvtData, 0}}, "a stack holds at most 127"),
        with("quest drop between own drops",
             std::vector<pack::CellEdit>{{ItemData, 412, "nClass", 17}} + pack::monsterDrop(0, 4, 293, 10) +
                 pack::monsterDrop(1, 4, 412, 10) + pack::monsterDrop(2, 4, 296, 10),
             {{&ItemData, 412}, {&DropMon, 0}, {&DropMon, 1}, {&DropMon, 2}}, "stands between the own drops"),
        with("no teachable skill", {{ActData, 21, "nHidden", 1}}, {}, "searches for ever"),
        with("chaos recipe without any equipment", pack::recipe(4, 11000, {{326, 2}}), {{&MixInfo, 4}},
             "first material is 10000"),
        with("half-empty slot", dustRecipe(7, {{0, 3}}), {{&MixInfo, 7}}, "an empty slot has material 0"),
        with("money beyond its count", dustRecipe(7, {{292, 128}}), {{&MixInfo, 7}}, "up to 127"),
        with("recipe of the fields", kPelt + dustRecipe(7, {{412, 3}, {292, 2}, {0, 0}, {0, 0}}, 2),
             kPeltRows + std::vector<Row>{{&MixInfo, 7}}, ""),
        with("recipe of a result nobody authored", kPelt + pack::recipe(0, 319, {{412, 3}}),
             kPeltRows + std::vector<Row>{{&MixInfo, 0}}, "makes item 319, which nobody authored"),
        with("material that nothing hands out",
             dustRecipe(7, {{412, 3}}) +
                 std::vector<pack::CellEdit>{{ItemData, 412, "nClass", 17}, {ItemData, 412, "nType", 1}},
             {{&ItemData, 412}, {&MixInfo, 7}}, "which no drop, reward, gift, shop or recipe hands out"),
        with("material of a chest", kFang + pack::dropEvent(0, 140, 1, 412, 100, 1),
             kFangRows + std::vector<Row>{{&DropEvt, 0}}, ""),
        // A material on a monster's own rows drops only while a collecting quest asks for it.
        with("material only a plain monster carries", kFang + kWolfCarriesFang, kFangRows + kWolfRows,
             "which no drop, reward, gift, shop or recipe hands out"),
        with("material a collecting quest asks for",
             kFang + kWolfCarriesFang +
                 std::vector<pack::CellEdit>{{QuestData, 9, "nType", 0},
                                             {QuestData, 9, "nCBegin", 4},
                                             {QuestData, 9, "nCEnd", 5},
                                             {QuestC, 4, "nOption", 412},
                                             {QuestC, 4, "nValue", 5}},
             kFangRows + kWolfRows + std::vector<Row>{{&QuestData, 9}, {&QuestC, 4}}, ""),
        with("material of a breakable monster's burst",
             kFang + std::vector<pack::CellEdit>{{Monster, 205, "nType", 1}} +
                 pack::dropEvent(0, 205, 1, 412, 100),
             kFangRows + std::vector<Row>{{&Monster, 205}, {&DropEvt, 0}}, ""),
        with("drop event of a monster that does not break", pack::dropEvent(0, 3, 0, 293, 100),
             kWolfRows + std::vector<Row>{{&DropEvt, 0}}, "does not break"),
        with("own drop of a breakable monster",
             std::vector<pack::CellEdit>{{Monster, 205, "nType", 1}} + pack::monsterDrop(0, 205, 293, 60),
             {{&Monster, 205}, {&DropMon, 0}}, "rolls its drop events instead"),
        with("own drop of the heart of the Tide",
             std::vector<pack::CellEdit>{{Monster, 203, "nType", 8}} + pack::monsterDrop(0, 203, 293, 100),
             {{&Monster, 203}, {&DropMon, 0}}, "leaves nothing"),
        with("material nobody authored", dustRecipe(7, {{413, 3}}), {{&MixInfo, 7}},
             "takes item 413, which nobody authored"),
        with("pieces of a result that does not stack",
             kPelt + std::vector<pack::CellEdit>{{ItemData, 319, "nClass", 24}, {ItemData, 319, "nType", 2}} +
                 pack::recipe(0, 319, {{412, 3}}, 4),
             kPeltRows + std::vector<Row>{{&ItemData, 319}, {&MixInfo, 0}}, "made as one piece, not 4"),
        with("one stack in two slots", kPelt + dustRecipe(7, {{412, 3}, {412, 2}}),
             kPeltRows + std::vector<Row>{{&MixInfo, 7}}, "which the grid joins into one"),
        with("two stacks too large to join", kPelt + dustRecipe(7, {{412, 30}, {412, 30}}),
             kPeltRows + std::vector<Row>{{&MixInfo, 7}}, ""),
        with("two recipes alike",
             kPelt + dustRecipe(7, {{412, 3}, {10000, 1}}) + dustRecipe(12, {{10000, 1}, {412, 3}}),
             kPeltRows + std::vector<Row>{{&MixInfo, 7}, {&MixInfo, 12}}, "same materials as recipe 7"),
        with("the same equipment in other counts",
             kPelt + dustRecipe(7, {{0, 0}, {412, 3}, {1, 1}}) + dustRecipe(12, {{1, 2}, {412, 3}}),
             kPeltRows + std::vector<Row>{{&ItemData, 1}, {&MixInfo, 7}, {&MixInfo, 12}},
             "same materials as recipe 7"),
        bare("material in an equipment id", {{ItemData, 401, "nClass", 17}, {ItemDesc, 2, "nItemData", 401}},
             {{&ItemData, 401}, {&ItemDesc, 2}}, "is a material (class 17) among the equipment (344-411)",
             {{"ItemDesc_strText", 2, "A pelt."}}),
        bare("material without a description", {{ItemData, 412, "nClass", 17}}, {{&ItemData, 412}},
             "item 412 cannot be worn"),
        with("equipment needs no description", {{ItemData, 1, "nClass", 0}}, {{&ItemData, 1}}, ""),
        bare("description of nothing", {{ItemDesc, 2, "nItemData", 413}}, {{&ItemDesc, 2}},
             "describes item 413, which nobody authored", {{"ItemDesc_strText", 2, "A fang."}}),
        bare("second description", {{ItemDesc, 2, "nItemData", 326}}, {{&ItemDesc, 2}},
             "the box shows only row 0", {{"ItemDesc_strText", 2, "More dust."}}),
        bare("description without words",
             kPelt + std::vector<pack::CellEdit>{{ItemDesc, 2, "nItemData", 412}},
             kPeltRows + std::vector<Row>{{&ItemDesc, 2}}, "has no English text"),
    };
    for (const Case& c : cases) {
        const std::vector<std::string> reasons = problemsOf(c);
        // A passing case must give no problem at all, and the first reason is printed if it does.
        // The loop then moves on, as there is no text to look for.
        if (std::string(c.fault).empty()) {
            EXPECT_TRUE(reasons.empty()) << c.name << ": " << (reasons.empty() ? "" : reasons[0]);
            continue;
        }
        // An assertion that ends the test, because the next line reads reasons[0]. Requiring
        // exactly one also catches a change that breaks a second rule by accident. The message has
        // to allow for an empty list, since finding no problem fails here too.
        ASSERT_EQ(reasons.size(), 1u) << c.name << (reasons.empty() ? "" : ": " + reasons[0]);
        // Only a part of the reason is compared, so a case quotes just the words or numbers that
        // tell its rule from the others.
        EXPECT_NE(reasons[0].find(c.fault), std::string::npos) << c.name << ": " << reasons[0];
    }
}

// Needs two problems from one content, so it calls problemsOf directly instead of joining the
// table above, where a faulty case must have exactly one.
TEST(ItemChecks, AFixedOptionKindHoldsAtMostFiveDistinctOptions) {
    std::vector<pack::CellEdit> cells = kSound;
    std::vector<Row> rows = kSoundRows;
    for (int r = 0; r < 6; ++r) {
        cells.push_back({OptItem, r, "nItemData", 344});
        // The six rows hold the options 0, 1, 2, 3, 4 and again 0. That is five distinct options
        // with one repeat, and also one row more than the five allowed, so both rules speak.
        cells.push_back({OptItem, r, "nOptionID", r == 5 ? 0 : r});
        rows.push_back({&OptItem, r});
    }
    const std::vector<std::string> reasons = problemsOf({"six", cells, rows, kSoundTexts, ""});
    ASSERT_EQ(reasons.size(), 2u);
    // The order is part of what is tested: the repeat is reported before the count.
    EXPECT_NE(reasons[0].find("repeats option 0"), std::string::npos) << reasons[0];
    EXPECT_NE(reasons[1].find("at most 5"), std::string::npos) << reasons[1];
}

}  // namespace

namespace {

TEST(ItemChecks, ADescriptionFitsTheNarrowestBox) {
    // Six lines of the 198-pixel text still leave the box and its buttons on the screen.
    const std::string line = "Dust.&";
    // Builds a description of the given number of short lines and returns the problems it causes.
    // The text goes to row 0 of ItemDesc and so replaces the sound description of item 326.
    auto problemsWith = [&](int lines) {
        std::string text;
        for (int i = 0; i < lines; ++i) text += line;
        // Drops the last "&", the line break, so that six copies hold five breaks and make exactly
        // six lines.
        text.pop_back();
        return problemsOf(with("long", {}, {}, "", {{"ItemDesc_strText", 0, text}}));
    };
    // Six lines pass and seven fail, which pins the limit from both sides.
    EXPECT_TRUE(problemsWith(6).empty());
    const std::vector<std::string> reasons = problemsWith(7);
    ASSERT_EQ(reasons.size(), 1u);
    EXPECT_NE(reasons[0].find("takes 7 lines of 198 pixels"), std::string::npos) << reasons[0];
    // Words wrap at the box's width, not only at breaks.
    std::string words;
    // Eight sentences of 45 characters give 360 characters without a single break. To fit in six
    // lines they would need 60 characters on each, or about 3.3 pixels a character in a width of
    // 198.
    for (int i = 0; i < 8; ++i) words += "The quick brown fox jumps over the lazy dog. ";
    // Only the number of problems is compared, so the test does not depend on how many lines the
    // words happen to fill.
    EXPECT_EQ(problemsOf(with("wrapped", {}, {}, "", {{"ItemDesc_strText", 0, words}})).size(), 1u);
}

}  // namespace
