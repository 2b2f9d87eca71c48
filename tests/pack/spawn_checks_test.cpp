/*
 * Runs pack::checkSpawnsAndDrops over drops, map places, scrolls, coats and walking NPCs. world()
 * builds content that passes, and each case changes a few cells of a fresh copy and compares the
 * number of problems and the text of the first. Because the counts are exact, a fault in world()
 * itself would upset nearly every case, so it is checked alone first. Rows that a rule looks at as
 * written are marked through author() after their cells are set.
 */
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
    // The row is used directly as an index into lines and keys, so the table must already be in
    // the content and reach that far.
    pack::TableRows& rows = content.tables[std::string(table.name)];
    rows.lines[static_cast<size_t>(row)] = row + 2;
    rows.keys[static_cast<size_t>(row)] = "row_" + std::to_string(row);
    // This is one past the highest row written and never goes down: after row 12 it is 13, and
    // writing row 3 later leaves it at 13.
    rows.authored = std::max(rows.authored, row + 1);
}

/// A crate that drops through its two events, the common drops, and a world of places.
pack::Content world() {
    pack::Content content = pack::blankContent();
    // The amounts sit exactly on their limits. Events 0 and 1 add up to 6000 + 4000 = 10000, while
    // event 2 has another nType and its 9000 stays out of that sum. The common drops add up to 600
    // + 400 = 1000. One more on either side is a fault, which the broken cases use.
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
    // Place 0 stands for map 10, place 1 for map 11 and so on, so no map repeats and each has a
    // name. Map 9, just below the first, stays without one for a broken case.
    for (int place = 0; place < MiniMap.rows; ++place) {
        pack::edit(content, {{MiniMap, place, "nMap", 10 + place}},
                   {{"MapInfo_strName", 10 + place, "Vale"}});
        author(content, MiniMap, place);
    }
    // Rows 0 to 24 take monsters 20 to 44 without nHigh, and rows 25 to 47 take monsters 45 to 67
    // with it. Row 48 is the first that belongs to no scroll.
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
    // Each edit breaks one rule by as little as it can: 6000 + 4001 is 10001, and 600 + 400 + 1 is
    // 1001. Place 7 set to map 10 collides with place 0, and scroll row 3 set to monster 20
    // collides with row 0.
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
    // Monster 12 stays breakable but no drop event names it any more. All three rows must let go
    // of it, since any one left would still be its drop event.
    for (int row = 0; row < 3; ++row) pack::edit(bare, {{DropEvt, row, "nObject", 0}});
    pack::Problems problems;
    pack::checkSpawnsAndDrops(bare, problems);
    ASSERT_EQ(problems.list.size(), 1u);
    EXPECT_NE(problems.list[0].reason.find("breakable monster 12"), std::string::npos);
}

TEST(SpawnChecks, MonstersWearOnlyCoatsTheirPackHolds) {
    // The fly's pack (row 0) holds two coats, the bear's (row 11) three, the rat's (row 2) four.
    struct Case {
        int monster, row, coat;
        std::string says;  // empty when the coat is one the pack holds
    };
    // Coats count from 0, so coat 2 is the third: too many for the fly's two, but the last of the
    // bear's three. Holding the coat is not always enough, for monster 2 is refused coat 0 of the
    // rat's row, which monster 1 may wear.
    const Case cases[] = {
        {3, 2, 2, ""},
        {3, 0, 2, "monster 3 wears variant 2, but image row 0 has 2"},
        {30, 11, 2, ""},
        {30, 11, 3, "monster 30 wears variant 3, but image row 11 has 3"},
        {2, 2, 0, "monster 2 must wear coat 1, not 0"},
        {1, 2, 0, ""},
    };
    for (const Case& c : cases) {
        pack::Content content = world();
        pack::edit(content,
                   {{Monster, c.monster, "nImageIndex", c.row}, {Monster, c.monster, "nCoat", c.coat}});
        author(content, Monster, c.monster);
        pack::Problems problems;
        pack::checkSpawnsAndDrops(content, problems);
        ASSERT_EQ(problems.list.size(), c.says.empty() ? 0u : 1u)
            << "monster " << c.monster << " coat " << c.coat;
        if (!c.says.empty()) {
            EXPECT_NE(problems.list[0].reason.find(c.says), std::string::npos) << problems.list[0].reason;
        }
    }
}

TEST(SpawnChecks, ABossWearsACoatNoOtherMonsterWears) {
    // Boss 7 wears the rat's fourth coat.
    struct Case {
        int other, row, coat;
        size_t faults;
    };
    const Case cases[] = {
        {11, 2, 3, 1},   // the same row, the same coat
        {11, 4, 3, 0},   // the same coat of another row
        {11, 2, 2, 0},   // another coat of the same row
        {207, 2, 3, 0},  // a monster of the single pictures, which draws its own
    };
    for (const Case& c : cases) {
        pack::Content content = world();
        // Type 8 makes monster 7 a boss. Coat 3 is the rat's fourth, counted from 0.
        pack::edit(content, {{Monster, 7, "nType", 8},
                             {Monster, 7, "nImageIndex", 2},
                             {Monster, 7, "nCoat", 3},
                             {Monster, c.other, "nImageIndex", c.row},
                             {Monster, c.other, "nCoat", c.coat}});
        author(content, Monster, 7);
        author(content, Monster, c.other);
        pack::Problems problems;
        pack::checkSpawnsAndDrops(content, problems);
        ASSERT_EQ(problems.list.size(), c.faults) << "monster " << c.other << " on row " << c.row;
        // Only the first case expects a fault, so the text can name monster 11 outright.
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
    // Walking to the hero excuses NpcWalk alone: NpcWalkWithCamera with the same nParam2 of 1
    // still needs the double. Once monster 214 is authored, walking to a tile passes too.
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
