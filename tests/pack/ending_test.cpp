/*
 * Reads the content folder once through shipped() and checks the last event from its raw table
 * rows. rowOf turns a key into a row number, which is also the id other tables refer to, and cell
 * reads one number at that row. The test walks the event's conditions, then its commands in row
 * order, and carries the map and tile it finds there into a freshly built world.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "game/data/ids/event_commands.h"
#include "game/data/tables/events.h"
#include "game/data/tables/maps.h"
#include "game/data/tables/monsters.h"
#include "game/data/tables/quests.h"
#include "game/story/event_script.h"
#include "pack/bundle.h"
#include "pack/content.h"
#include "pack/map_graph.h"
#include "pack/maps.h"

// The story's last scene as it ships: the heart of the Tide's death starts it, it finishes the last
// main quest, plays the ending movie and leaves the party on ground it can walk on from.

namespace {

namespace fs = std::filesystem;

const pack::Content& shipped() {
    static const pack::Content content = [] {
        pack::Problems problems;
        // Three parent steps lead from tests/pack/ending_test.cpp to the folder that holds both
        // tests and content.
        pack::Content read = pack::readContent(
            fs::path(__FILE__).parent_path().parent_path().parent_path() / "content", problems);
        EXPECT_TRUE(problems.empty())
            << problems.list[0].file << ":" << problems.list[0].line << " " << problems.list[0].reason;
        return read;
    }();
    return content;
}

// ADD_FAILURE does not stop the test, so a caller must rule out -1 before it uses the row as an
// index.
int rowOf(const Table& table, const std::string& key) {
    const auto& keys = shipped().tables.at(std::string(table.name)).keys;
    for (size_t row = 0; row < keys.size(); ++row)
        if (keys[row] == key) return static_cast<int>(row);
    ADD_FAILURE() << "no row " << key << " in " << table.name;
    return -1;
}

int cell(const NumberColumn& column, int row) {
    return shipped()
        .tables.at(std::string(column.table.name))
        .cells.at(std::string(column.field))[static_cast<size_t>(row)];
}

TEST(TheEnding, TheHeartsDeathFinishesTheStoryPlaysTheEndingMovieAndBringsThePartyHome) {
    const int ending = rowOf(Evt, "the_ending"), lastQuest = rowOf(QuestData, "the_heart_of_the_tide"),
              heart = rowOf(Monster, "heart_of_the_tide");
    ASSERT_GE(ending, 0);
    EXPECT_EQ(lastQuest, 145) << "the far shore opens once quest 145 is done";

    constexpr int kKillCondition = 4;
    bool waitsForTheHeart = false;
    for (int row = cell(Evt_nCondBegin, ending); row < cell(Evt_nCondEnd, ending); ++row)
        waitsForTheHeart = waitsForTheHeart || (cell(EvtCond_nType, row) == kKillCondition &&
                                                cell(EvtCond_nOption1, row) == heart);
    EXPECT_TRUE(waitsForTheHeart);

    // -1 means not seen yet, because 0 is a valid row.
    int finished = -1, movie = -1, loaded = -1, placed = -1, map = -1, tile = -1;
    const int first = cell(Evt_nDataIndex, ending), last = first + cell(Evt_nDataCount, ending);
    for (int row = first; row < last; ++row) {
        const int command = cell(EvtData_nCmd, row);
        if (command == EvtCmd::QuestFinish && cell(EvtData_nParam1, row) == lastQuest) finished = row;
        if (command == EvtCmd::Caption && cell(EvtData_nParam1, row) == 0) movie = row;
        // A load counts only after the movie, and a placement only after such a load, so this scan
        // depends on row order.
        if (command == EvtCmd::LoadMap && movie >= 0) {
            loaded = row;
            map = cell(EvtData_nParam2, row);
        }
        if (command == EvtCmd::PlaceHero && loaded >= 0) {
            placed = row;
            tile = cell(EvtData_nParam3, row);
        }
    }
    // A movie caption on any row but the opening's plays the ending movie; the movie's end passes
    // over the captions after it, so the quest must be finished before it.
    ASSERT_GE(movie, 0) << "no movie caption";
    EXPECT_NE(movie, kOpeningMovieRow);
    ASSERT_GE(finished, 0) << "the last main quest is never finished";
    EXPECT_LT(finished, movie);
    // A placement was recorded only after a load, so this one check also guarantees that map and
    // tile were set.
    ASSERT_GE(placed, 0) << "no map is loaded and the hero placed after the movie";

    pack::Problems problems;
    const pack::World world = pack::readWorld(shipped(), problems);
    ASSERT_TRUE(problems.empty());
    EXPECT_TRUE(pack::walkableMaps(shipped(), world).contains(map)) << "map " << map;
    const TileRecord laid = pack::laidOutMap(world, map);
    // The tile packs X above Y in one byte each: 0x0906 is (9, 6).
    const int x = (tile >> 8) & 0xFF, y = tile & 0xFF;
    // Must stop the test here, since the next check indexes the tiles row by row as y * width + x.
    ASSERT_TRUE(x < laid.width && y < laid.height);
    EXPECT_FALSE(laid.info[static_cast<size_t>(y * laid.width + x)].blocking)
        << "the hero lands on blocked ground at (" << x << ", " << y << ")";
}

}  // namespace
