#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "game/data/ids/event_commands.h"
#include "game/data/tables/drops.h"
#include "game/data/tables/events.h"
#include "game/data/tables/maps.h"
#include "game/data/tables/monsters.h"
#include "pack/checks.h"
#include "pack/content.h"
#include "pack/fixture.h"

namespace {

/// Marks a row as written in its table's file, as reading a real file would.
void author(pack::Content& content, const Table& table, int row) {
    pack::TableRows& rows = content.tables[std::string(table.name)];
    rows.lines[static_cast<size_t>(row)] = row + 2;
    rows.keys[static_cast<size_t>(row)] = "row_" + std::to_string(row);
    rows.authored = std::max(rows.authored, row + 1);
}

/// A crate that drops through its two events, the common drops, and a world of places.
pack::Content world() {
    pack::Content content = pack::blankContent();
    pack::edit(content, {{Monster, 12, "nType", 1},
                         {DropEvt, 0, "nObject", 12},
                         {DropEvt, 0, "nProb", 6000},
                         {DropEvt, 1, "nObject", 12},
                         {DropEvt, 1, "nProb", 4000},
                         {DropEvt, 2, "nObject", 12},
                         {DropEvt, 2, "nType", 1},
                         {DropEvt, 2, "nProb", 9000},
                         {Drop, 0, "nProbability", 600},
                         {Drop, 1, "nProbability", 400}});
    author(content, Monster, 12);
    for (int place = 0; place < MiniMap.rows; ++place) {
        pack::edit(content, {{MiniMap, place, "nMap", 10 + place}},
                   {{"MapInfo_strName", 10 + place, "Vale"}});
        author(content, MiniMap, place);
    }
    for (int row = 0; row < 25; ++row) pack::edit(content, {{NScroll, row, "nMonster", 20 + row}});
    for (int row = 25; row < 48; ++row)
        pack::edit(content, {{NScroll, row, "nMonster", 20 + row}, {NScroll, row, "nHigh", 1}});
    return content;
}

TEST(SpawnChecks, EachBrokenRuleIsReported) {
    {
        pack::Problems problems;
        pack::checkSpawnsAndDrops(world(), problems);
        EXPECT_TRUE(problems.empty()) << problems.list[0].reason;
    }
    struct Broken {
        pack::CellEdit edit;
        std::string says;
    };
    const Broken cases[] = {
        {{DropEvt, 1, "nProb", 4001}, "pass 10000"},
        {{Drop, 2, "nProbability", 1}, "more than 1000"},
        {{MiniMap, 7, "nMap", 10}, "repeats map 10"},
        {{MiniMap, 7, "nMap", 255}, "names no map"},
        {{MiniMap, 7, "nMap", 9}, "map 9, which has no name"},
        {{NScroll, 3, "nMonster", 20}, "repeats monster 20"},
        {{NScroll, 30, "nHigh", 0}, "must have nHigh 1"},
        {{NScroll, 48, "nMonster", 5}, "belongs to no scroll"},
    };
    for (const Broken& c : cases) {
        pack::Content content = world();
        pack::edit(content, {c.edit});
        pack::Problems problems;
        pack::checkSpawnsAndDrops(content, problems);
        ASSERT_EQ(problems.list.size(), 1u) << c.says;
        EXPECT_NE(problems.list[0].reason.find(c.says), std::string::npos) << problems.list[0].reason;
    }

    pack::Content bare = world();
    for (int row = 0; row < 3; ++row) pack::edit(bare, {{DropEvt, row, "nObject", 0}});
    pack::Problems problems;
    pack::checkSpawnsAndDrops(bare, problems);
    ASSERT_EQ(problems.list.size(), 1u);
    EXPECT_NE(problems.list[0].reason.find("breakable monster 12"), std::string::npos);
}

TEST(SpawnChecks, MonstersWearOnlyVariantsTheirPackHolds) {
    // Monster 3 wears the third variant: the rat's pack has four, the fly's only two.
    for (const auto& [imageRow, faults] : {std::pair{2, 0u}, std::pair{0, 1u}}) {
        pack::Content content = world();
        pack::edit(content, {{Monster, 3, "nImageIndex", imageRow}});
        author(content, Monster, 3);
        pack::Problems problems;
        pack::checkSpawnsAndDrops(content, problems);
        ASSERT_EQ(problems.list.size(), faults) << "image row " << imageRow;
        if (faults) {
            EXPECT_NE(problems.list[0].reason.find("wears variant 2"), std::string::npos);
        }
    }
}

TEST(SpawnChecks, ABossWearsACoatNoOtherMonsterWears) {
    // Boss 7 wears the rat's fourth coat (7 modulo 4); so does any id of the form 4n + 3.
    struct Case {
        int other, row;
        size_t faults;
    };
    const Case cases[] = {
        {11, 2, 1},   // the same row, the same coat
        {11, 4, 0},   // the same coat of another row
        {10, 2, 0},   // another coat of the same row
        {207, 2, 0},  // a monster of the single pictures, which draws its own
    };
    for (const Case& c : cases) {
        pack::Content content = world();
        pack::edit(content, {{Monster, 7, "nType", 8},
                             {Monster, 7, "nImageIndex", 2},
                             {Monster, c.other, "nImageIndex", c.row}});
        author(content, Monster, 7);
        author(content, Monster, c.other);
        pack::Problems problems;
        pack::checkSpawnsAndDrops(content, problems);
        ASSERT_EQ(problems.list.size(), c.faults) << "monster " << c.other << " on row " << c.row;
        if (c.faults) {
            EXPECT_NE(problems.list[0].reason.find("boss 7 wears coat 3 of image row 2, which monster 11"),
                      std::string::npos)
                << problems.list[0].reason;
        }
    }
}

TEST(SpawnChecks, AnNpcWalksToATileOnlyAsADoubleSomebodyAuthored) {
    // Ysolde (NPC 112) walks in a scene as monster 214; walking to the hero, she goes tile by tile.
    struct Case {
        int command, mode;
        bool doubleAuthored;
        size_t faults;
    };
    constexpr int kToTile = 0, kToHero = 1;
    const Case cases[] = {
        {EvtCmd::NpcWalk, kToTile, false, 1},
        {EvtCmd::NpcWalk, kToHero, false, 0},
        {EvtCmd::NpcWalkWithCamera, kToHero, false, 1},
        {EvtCmd::NpcWalk, kToTile, true, 0},
    };
    for (const Case& c : cases) {
        pack::Content content = world();
        pack::edit(
            content,
            {{EvtData, 3, "nCmd", c.command}, {EvtData, 3, "nParam1", 112}, {EvtData, 3, "nParam2", c.mode}});
        author(content, EvtData, 3);
        if (c.doubleAuthored) {
            pack::edit(content, {{Monster, 214, "nImageIndex", 2}});  // a look with the coat of her id
            author(content, Monster, 214);
        }
        pack::Problems problems;
        pack::checkSpawnsAndDrops(content, problems);
        ASSERT_EQ(problems.list.size(), c.faults) << c.command << " " << c.mode << " " << c.doubleAuthored;
        if (c.faults) {
            EXPECT_NE(problems.list[0].reason.find("monster 214, which nobody authored"), std::string::npos);
        }
    }
}

}  // namespace
