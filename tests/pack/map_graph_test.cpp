/*
 * Builds tiny worlds on disk, varies a few things in each, and checks what the map graph says
 * about them: the first problem reported and the set of maps the party can walk to. A World holds
 * the variable parts with sound defaults; check() turns it into content files, reads them through
 * the pack's own readers and runs the graph check; a single test then goes through a table of
 * cases. Problems met while reading count as test failures, so a case cannot quietly pass on them.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "content_folder.h"
#include "pack/map_graph.h"

namespace {
namespace fs = std::filesystem;

using pack_test::ContentFolder;

std::string keys() {
    return pack_test::zeroSaveKeys();
}

// Three small fields: the game starts on 152, whose east edge runs into 153, and a door on 153's
// east side leads into 154.
const std::string kOpen = ".....\n.....\n.....\n";
// The key ties a row to its map file and is also how event scripts name a map: load_map map=meadow
// means map 152.
const std::string kMaps = "id\tkey\tnWood\n152\tmeadow\t0\n153\tslope\t0\n154\tcave\t0\n";
// The opening script fixes where the walk begins, tile (1, 1) of the meadow. This is the start
// that the party has to be able to get back to.
const std::string kOpening =
    "event 0 opening\nsolo\nscript\nfade_out colour=#000000\ncaption movie line=p: Long ago.\n"
    "load_map map=meadow\nplace_hero tile=1,1\n";
const std::string kLinkHead = "id\tkey\tnMap1\tnMap2\tnDirection\tnBegin1\tnEnd1\tnBegin2\tnEnd2\n";
const std::string kWarpHead = "id\tkey\tnMap1\tnX1\tnY1\tnDir1\tnMap2\tnX2\tnY2\tnDir2\n";
// Cells 0 to 2 of the meadow's edge meet cells 0 to 2 of the slope's. Both stretches must be
// equally long; 0 to 2 against 0 to 1 is one of the faulty cases.
const std::string kEdge = "0\tmeadow_slope\t152\t153\t0\t0\t2\t0\t2\n";
// Row 0 is the ferry service (29) of NPC 5; its landings are on the cave and on the slope.
const std::string kFerry = "0\tferry\t5\t29\n";
// Both landings belong to NPC 5: (1, 1) of map 154 and (2, 2) of map 153.
const std::string kLandings = "0\tto_cave\t5\t154\t1\t1\n1\tto_slope\t5\t153\t2\t2\n";
// Joins (4, 1) of the slope to (1, 1) of the cave and is used in both directions, which is what
// lets the party out of the cave again.
const std::string kDoor = "0\tcave_door\t153\t4\t1\t3\t154\t1\t1\t3\n";

std::string mapOf(int id, const std::string& key, const std::string& grid, const std::string& objects = "",
                  bool stairs = false) {
    // The objects heading is written only when there are objects, and the stair sign only when the
    // caller says the terrain list knows stairs, so the legend never names a terrain that check()
    // left out.
    return "map " + std::to_string(id) + " " + key + "\nlegend\n. grass\n~ water\n" +
           (stairs ? "/ stairs\n" : "") + "grid\n" + grid + (objects.empty() ? "" : "objects\n" + objects);
}

// The cases fill this with designated initialisers, which C++ accepts only in the order the fields
// are declared, so moving a field can stop the cases from compiling. Fields left out keep their
// defaults: three open maps, one edge and one door.
struct World {
    std::string meadow = kOpen, slope = kOpen, cave = kOpen;
    // Lines as they stand under the objects heading, such as "npc 5 1 1" for NPC 5 on (1, 1).
    std::string slopeObjects, caveObjects;
    // Rows without their heading, which check() puts in front.
    std::string links = kEdge, warps = kDoor;
    std::string services, portals;  // rows of npc_services.tsv and portals.tsv
    std::string extraEvent;         // a second event script
    std::string places;             // rows of places.tsv
    bool ordinaryMonster = false;   // whether monster 1 is authored, of an ordinary kind
    bool stairs = false;            // whether the terrains know a stair, so that warps must show one
    std::vector<std::pair<std::string, std::string>> more;  // further files: path, text
};

// Two pattern-built maps that show the same open piece, and one that shows it alone.
const std::string kOpenPiece = "piece 0 room\nlegend\n. grass\ngrid\n" + [] {
    // A piece of 16 by 16 cells, all grass. The lambda runs while this file's constants are
    // initialised, which happens in the order they are written, so the pairs that use the result
    // have to stay below it.
    std::string rows;
    for (int y = 0; y < 16; ++y) rows += "................\n";
    return rows;
}();
const std::pair<std::string, std::string> kRoom{"maps/room.map", kOpenPiece};
const std::pair<std::string, std::string> kHall{"maps/hall.map", "map 1 hall\npieces\nroom\n"};
const std::pair<std::string, std::string> kAnnex{"maps/annex.map", "map 2 annex\npieces\nroom\n"};
// Leaves the slope by the same cell as the cave door but leads to (1, 1) of map 1. Used in place
// of the cave door, it leaves the cave without a way in, hence the expected maps 152, 153 and 1.
const std::string kHallDoor = "0\thall_door\t153\t4\t1\t3\t1\t1\t1\t3\n";

/// The world with a ferryman (NPC 5) serving the slope and the cave in place of the door; the
/// landings are the usual ones unless the world names its own.
World ferried(World w) {
    // With the door gone, the ferry is the one way into the cave, so the cave is reached only if
    // the service, the ferryman and the landing all work.
    w.warps.clear();
    w.services = kFerry;
    if (w.portals.empty()) w.portals = kLandings;
    return w;
}

// The reasons keep the order in which they were reported, and the test relies on it.
struct Checked {
    std::vector<std::string> reasons;
    std::set<int> walkable;
};

// Writes the world out as a content folder, reads it back and puts both questions to it. The fixed
// files suffice for the default world to raise no problem, so a reason that turns up comes from
// what the case changed.
Checked check(const World& w) {
    std::vector<std::pair<std::string, std::string>> files = {
        {"tables/save_keys.txt", keys()},
        {"tables/tile_groups.tsv", "id\tkey\tnBegin\tnEnd\n0\tall\t0\t1000\n"},
        {"tables/maps.tsv", kMaps},
        {"tables/map_links.tsv", kLinkHead + w.links},
        {"tables/map_warps.tsv", kWarpHead + w.warps},
        {"maps/terrains.tsv", std::string("grass\t#40a040\t0\t0\t0\nwater\t#2050a0\t0\t1\t1\n") +
                                  (w.stairs ? "stairs\t#503018\t0\t0\t0\n" : "")},
        {"maps/meadow.map", mapOf(152, "meadow", w.meadow, "", w.stairs)},
        {"maps/slope.map", mapOf(153, "slope", w.slope, w.slopeObjects, w.stairs)},
        {"maps/cave.map", mapOf(154, "cave", w.cave, w.caveObjects, w.stairs)},
        {"events/000_opening.evt", kOpening},
    };
    // Optional files are added only when a case fills them: the default world has no second event,
    // no world-map places and no NPC tables.
    if (!w.extraEvent.empty()) files.push_back({"events/001_more.evt", w.extraEvent});
    files.insert(files.end(), w.more.begin(), w.more.end());
    if (!w.places.empty()) {
        files.push_back({"tables/places.tsv", "id\tkey\tnMap\n" + w.places});
        files.push_back(
            {"text/en/maps.txt", "meadow.strName = Meadow\nslope.strName = Slope\ncave.strName = Cave\n"});
    }
    if (!w.services.empty()) {
        files.push_back({"tables/npcs.tsv", "id\tkey\n5\tferryman\n"});
        files.push_back({"tables/npc_services.tsv", "id\tkey\tnNPCData\tnType\n" + w.services});
        files.push_back({"tables/portals.tsv", "id\tkey\tnNPCData\tnMap\tnX\tnY\n" + w.portals});
    }
    ContentFolder folder(files);
    pack::Problems problems;
    pack::Content content = pack::readContent(folder.root(), problems);
    // Patched in memory between reading the content and the world, since the files above include
    // no monster table. The key makes row 1 an authored monster.
    if (w.ordinaryMonster) content.tables.at("Monster").keys[1] = "rat";  // its type stays 0
    const pack::World world = pack::readWorld(content, problems);
    Checked out;
    // Reading has to be without problems. The same list goes on to checkMapGraph, which adds to
    // it, so without this loop a reading problem could pass for a finding about the graph.
    for (const pack::Problem& problem : problems.list) ADD_FAILURE() << "content: " << problem.reason;
    pack::checkMapGraph(content, world, problems);
    for (const pack::Problem& problem : problems.list) out.reasons.push_back(problem.reason);
    out.walkable = pack::walkableMaps(content, world);
    return out;
}

TEST(PackMapGraph, EveryWayLandsOnOpenGroundAndLeadsBackToTheStart) {
    struct Case {
        const char* what;
        World world;
        const char* reason;  // empty: the world is sound
        // Compared in each case, sound or not. A way in that fails takes the map behind it out of
        // the set, while a fault inside a map that can be reached leaves it there.
        std::set<int> walkable;
    };
    // Two cases by their numbers. The arrival that steps off the map is written as (4, 2) with
    // direction 0 and comes out on (4, 3), below the last row, 2. In the walled pocket, water at x
    // 1 cuts the cave in two: the door is at x 0 but the event sets the party down at x 2, so the
    // cave counts as walkable and the party is still stranded there.
    const Case cases[] = {
        {"an edge and a door", {}, "", {152, 153, 154}},
        {"a door in the water is never made",
         {.slope = "....~\n....~\n....~\n"},
         "cell (4, 1) of map 153 is outside, blocked or taken",
         {152, 153}},
        {"a door that lands on an NPC",
         {.caveObjects = "npc 5 1 1\n"},
         "it lands on (1, 1) of map 154, which is outside, blocked or taken",
         {152, 153}},
        {"an arrival stepped off the map",
         {.warps = "0\tcave_door\t153\t4\t1\t3\t154\t4\t2\t0\n"},
         "it lands on (4, 3) of map 154",
         {152, 153}},
        {"edge stretches of different lengths",
         {.links = "0\tmeadow_slope\t152\t153\t0\t0\t2\t0\t1\n"},
         "differ in length",
         {152}},
        {"an edge that runs into water on the far side",
         {.slope = "~....\n.....\n.....\n"},
         "it lands on (0, 0) of map 153",
         {152}},
        {"world-map places on every map",
         {.places = "0\tmeadow_place\t152\n1\tslope_place\t153\n2\tcave_place\t154\n"},
         "",
         {152, 153, 154}},
        {"a world-map place with no way to it",
         {.warps = "", .places = "0\tmeadow_place\t152\n1\tcave_place\t154\n"},
         "world-map place 1 stands for map 154, which the party can never walk to",
         {152, 153}},
        {"no world-map place for the first map",
         {.places = "0\tslope_place\t153\n"},
         "the first map, 152, is no world-map place",
         {152, 153, 154}},
        {"a door to a map nobody authored",
         {.warps = "0\tcave_door\t153\t4\t1\t3\t160\t1\t1\t3\n"},
         "leads to map 160, which nobody authored",
         {152, 153}},
        {"an event that strands the party in a walled pocket",
         {.cave = ".~.\n.~.\n.~.\n",
          .warps = "0\tcave_door\t153\t4\t1\t3\t154\t0\t1\t3\n",
          .extraEvent =
              "event 1 stranded\nsolo\nwhen always\nscript\nload_map map=cave\nplace_hero tile=2,1\n"},
         "a party that comes to (2, 1) of map 154 can never get back",
         {152, 153, 154}},
        {"a coffer walled in behind the water",
         {.cave = "...~.\n...~.\n...~.\n", .caveObjects = "npc 5 4 1\n"},
         "an NPC (5) at (4, 1) stands where the party can never come beside it",
         {152, 153, 154}},
        {"a spawn point on ground nobody can walk to",
         {.cave = "...~.\n...~.\n...~.\n", .caveObjects = "monster 1 4 1\n"},
         "a spawn point (1) at (4, 1) stands where the party can never come beside it",
         {152, 153, 154}},
        // The only way from the edge to the door runs through the spawn point.
        {"a spawn point in the neck between the edge and the door",
         {.slope = "..~..\n.....\n..~..\n", .slopeObjects = "monster 1 2 1\n"},
         "the spawn point (1) at (2, 1) stands in a neck",
         {152, 153, 154}},
        {"ordinary spawns with no wisp to stand in for them",
         {.slopeObjects = "monster 1 2 2\n", .ordinaryMonster = true},
         "brings monster 206 in its place, which nobody authored",
         {152, 153, 154}},
        // A ferryman on the slope and in the cave, with no door between them.
        {"a ferry between two maps",
         ferried({.slopeObjects = "npc 5 1 1\n", .caveObjects = "npc 5 3 1\n"}),
         "",
         {152, 153, 154}},
        {"a ferryman whom a scene places",
         ferried({.caveObjects = "npc 5 3 1\n",
                  .extraEvent = "event 1 ferry\nwhen always\nscript\nrecord_npc_placed npc=ferryman "
                                "tile=1,1 map=slope\n"}),
         "",
         {152, 153, 154}},
        {"a ferry landing in the water",
         ferried({.cave = ".~...\n.....\n.....\n",
                  .slopeObjects = "npc 5 1 1\n",
                  .caveObjects = "npc 5 3 1\n",
                  .portals = "0\tto_cave\t5\t154\t1\t0\n1\tto_slope\t5\t153\t2\t2\n"}),
         "portal row 0: it lands on (1, 0) of map 154",
         {152, 153}},
        // The door is walked onto eastwards at the slope's east edge, and left westwards from
        // (1, 1) of the cave.
        {"a warp on open ground that shows no way",
         {.stairs = true},
         "its cell (1, 1) of map 154 shows no stair",
         {152, 153, 154}},
        {"a warp on a stair", {.cave = ".....\n./...\n.....\n", .stairs = true}, "", {152, 153, 154}},
        {"a warp beside a stair", {.cave = "./...\n.....\n.....\n", .stairs = true}, "", {152, 153, 154}},
        {"a warp in an opening of the wall",
         {.cave = ".~...\n~....\n.~...\n", .stairs = true},
         "",
         {152, 153, 154}},
        {"a warp walled on one side only",
         {.cave = ".~...\n~....\n.....\n", .stairs = true},
         "its cell (1, 1) of map 154 shows no stair",
         {152, 153, 154}},
        {"a warp walked onto along the edge",
         {.cave = "./...\n.....\n.....\n",
          .warps = "0\tcave_door\t153\t4\t1\t2\t154\t1\t1\t3\n",
          .stairs = true},
         "its cell (4, 1) of map 153 shows no stair",
         {152, 153, 154}},
        // A mark in a piece that two maps show would stand on both, so the piece's warp is let be.
        {"a warp in a piece that two maps show",
         {.warps = kHallDoor, .stairs = true, .more = {kRoom, kHall, kAnnex}},
         "",
         {152, 153, 1}},
        {"a warp in a piece of one map",
         {.warps = kHallDoor, .stairs = true, .more = {kRoom, kHall}},
         "its cell (1, 1) of map 1 shows no stair",
         {152, 153, 1}},
        {"a ferryman walled in by water",
         ferried(
             {.slope = "...~.\n....~\n.....\n", .slopeObjects = "npc 5 4 0\n", .caveObjects = "npc 5 3 1\n"}),
         "no free ground beside it",
         {152, 153}},
    };
    for (const Case& c : cases) {
        const Checked checked = check(c.world);
        EXPECT_EQ(checked.walkable, c.walkable) << c.what;
        // An empty reason stands for a sound world: no problem at all is accepted, and the checks
        // below, which need a first problem, are skipped.
        if (!*c.reason) {
            EXPECT_TRUE(checked.reasons.empty()) << c.what << ": " << checked.reasons[0];
            continue;
        }
        // Has to be an ASSERT, because reasons[0] is read next. A failure ends the whole test and
        // leaves the later cases unrun.
        ASSERT_FALSE(checked.reasons.empty()) << c.what;
        // Only the first reason is matched, so when a change raises several problems the text in
        // the table must be from the one reported first.
        EXPECT_NE(checked.reasons[0].find(c.reason), std::string::npos)
            << c.what << ": " << checked.reasons[0];
    }
}

}  // namespace
