/*
 * Breaks game content in one small way at a time and verifies that the pack checks report that
 * break, and nothing else, with the right file and reason. Small builders write maps, tables and
 * palettes as text; ContentFolder turns them into a folder, readContent and readWorld parse it,
 * and a check appends to a pack::Problems list that the test then inspects. Other tests skip the
 * folder and start from blankContent, or damage the bytes of a finished bundle. In the
 * table-driven tests every case builds its own content or copy, so one break can't leak into the
 * next.
 */
#include <gtest/gtest.h>

#include <cairo.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>

#include "content_folder.h"
#include "game/character/character_pool.h"
#include "game/character/pools.h"
#include "game/data/character_packs.h"
#include "game/data/image_packs.h"
#include "game/data/map_records.h"
#include "game/data/registrations.h"
#include "game/data/strings.h"
#include "game/data/tables/events.h"
#include "game/data/tables/items.h"
#include "game/data/tables/maps.h"
#include "game/data/tables/npcs.h"
#include "game/data/tables/quests.h"
#include "game/data/tables/texts.h"
#include "pack/bundle.h"
#include "pack/checks.h"
#include "pack/content.h"
#include "pack/fixture.h"
#include "pack/maps.h"
#include "runtime/arena_image.h"
#include "runtime/media_arena.h"
#include "verdict.h"

namespace {
namespace fs = std::filesystem;

using pack_test::ContentFolder;

// The loops that write a ContentFolder put this text at tables/save_keys.txt, so the file is there
// in every case and can't add a problem of its own.
std::string keys() {
    return pack_test::zeroSaveKeys();
}

// Tab-separated and without a header row. The third column is the height, which the fence test
// relies on with hill at 1 and ramp at 6. The last two columns are 1 for water, the terrain these
// tests use to block a tile.
const std::string kTerrains = "grass\t#40a040\t0\t0\t0\nwater\t#2050a0\t0\t1\t1\n";
// A complete first event: it shows a caption, loads a map and then places the hero. Cases that
// break some other event include it so that event 0 raises no problem beside the one under test.
const std::string kOpening =
    "event 0 opening\nsolo\nscript\nfade_out colour=#000000\ncaption movie line=p: Long ago.\n"
    "load_map map=village\nplace_hero tile=1,1\n";
// One group that takes in the tiles of every map drawn here. The case "tile outside every group"
// replaces it with a row ending at 5 to make a tile fall outside.
const std::string kAllTiles = "id\tkey\tnBegin\tnEnd\n0\tall\t0\t1000\n";

std::string plainMap(int id, const std::string& key, const std::string& grid,
                     const std::string& objects = "") {
    // The objects text is appended straight after the grid, so the grid must end with a line break
    // or its last row would run into the word "objects".
    return "map " + std::to_string(id) + " " + key + "\nlegend\n. grass\n~ water\ngrid\n" + grid + objects;
}

// Repeats one row 16 times, the height a piece must have; the caller supplies the width, normally
// 16 as well.
std::string piece(const std::string& rowText) {
    // The id sits at index 6, right after "piece ". The filler id case overwrites that one
    // character with "255", so changing this prefix would make it damage something else.
    std::string text = "piece 3 meadow\nlegend\n. grass\ngrid\n";
    for (int y = 0; y < 16; ++y) text += rowText + "\n";
    return text;
}

/// A palette that words every entry but one.
std::string paletteWithout(int missing) {
    std::string text = "index\tname\tcolour\n";
    for (int i = 0; i < 256; ++i)
        if (i != missing) text += std::to_string(i) + "\tc" + std::to_string(i) + "\t#102030\n";
    return text;
}

/// The ten text colours with digit codes, but colour `row`'s code is `code`.
std::string textColoursWithCode(int row, char code) {
    std::string text = "id\tkey\tnCode\tnColor\n";
    for (int i = 0; i < 10; ++i)
        text += std::to_string(i) + "\tcolour" + std::to_string(i) + "\t" +
                std::to_string(i == row ? code : '0' + i) + "\t0\n";
    return text;
}

// One broken content folder and the single problem it must raise. Two tests share it, each with
// its own set of default files underneath.
struct BrokenSource {
    // Label printed when the case fails; it is never compared.
    const char* what;
    // Pairs of path below the content root and file text. A path that the defaults also use
    // replaces the default instead of adding a second copy.
    std::vector<std::pair<std::string, std::string>> files;
    // Only the last part of the reported path, without its folders. For a missing map it is the
    // folder name "maps".
    const char* file;
    int line;
    // A part of the reported message, not all of it, so the wording around it may change freely.
    const char* reason;
};

// Sends each case through both readContent and buildBundle, so a problem may come from parsing or
// from a later check and the case need not say which.
TEST(PackChecks, EachContentCheckFiresWithFileLineAndReason) {
    // Three columns by two rows, so x runs from 0 to 2 and y from 0 to 1. An object at (3, 1) is
    // therefore the first one past the right edge.
    const std::string grid3 = "...\n...\n";
    // One column more than the 48 a map may have.
    const std::string wide(49, '.');
    // Each case must be sound apart from its one break, so many bring helper tables along. Ranges
    // in those tables exclude their end: nCBegin 0 with nCEnd 4 gives the quest goals 0 to 3, four
    // goals where three are allowed, while nCEnd 1 gives it goal 0 alone.
    const BrokenSource cases[] = {
        {"formula token",
         {{"text/en/item_classes.txt", "3.strExpress = V 2 x\n"}},
         "item_classes.txt",
         1,
         "\"x\" is not a number"},
        {"formula underflow",
         {{"text/en/item_classes.txt", "3.strExpress = V *\n"}},
         "item_classes.txt",
         1,
         "needs two values"},
        {"formula left over",
         {{"text/en/item_classes.txt", "3.strExpress = V 2\n"}},
         "item_classes.txt",
         1,
         "leaves 2 values"},
        {"formula divides by zero",
         {{"text/en/item_classes.txt", "3.strExpress = V 0 /\n"}},
         "item_classes.txt",
         1,
         "divides by zero"},
        {"translated formula",
         {{"text/en/item_classes.txt", "3.strExpress = V 2 *\n"},
          {"text/fr/item_classes.txt", "3.strExpress = V 3 *\n"}},
         "item_classes.txt",
         1,
         "differs from the English formula"},
        {"named key at another row",
         {{"tables/maps.tsv", "id\tkey\n5\tcreation_stage\n"}},
         "maps.tsv",
         2,
         "ids/maps.h names it 238"},
        {"named row with another key",
         {{"tables/maps.tsv", "id\tkey\n238\tyard\n"}},
         "maps.tsv",
         2,
         "names it \"creation_stage\""},
        {"character not in the legend",
         {{"maps/a.map", plainMap(152, "a", "..?\n")}},
         "a.map",
         6,
         "'?' is not in"},
        {"ragged grid", {{"maps/a.map", plainMap(152, "a", "...\n..\n")}}, "a.map", 7, "differ in length"},
        {"map too wide", {{"maps/a.map", plainMap(152, "a", wide + "\n")}}, "a.map", 6, "1-48 a side"},
        {"grid on a pattern-built id",
         {{"maps/a.map", plainMap(10, "a", grid3)}},
         "a.map",
         6,
         "built from pieces"},
        {"pieces on a plain id", {{"maps/a.map", "map 152 a\npieces\nmeadow\n"}}, "a.map", 3, "stored whole"},
        {"unknown piece", {{"maps/a.map", "map 10 a\npieces\nmeadow\n"}}, "a.map", 3, "unknown piece"},
        {"piece not 16 a side",
         {{"maps/p.map", "piece 3 meadow\nlegend\n. grass\ngrid\n....\n"}},
         "p.map",
         5,
         "a piece is 16 x 16"},
        {"filler piece id",
         {{"maps/p.map", piece(std::string(16, '.')).replace(6, 1, "255")}},
         "p.map",
         1,
         "not within 0-254"},
        {"object outside",
         {{"maps/a.map", plainMap(152, "a", grid3, "objects\nnpc 4 3 1\n")}},
         "a.map",
         9,
         "lies outside the 3 x 2 map"},
        {"unknown monster",
         {{"maps/a.map", plainMap(152, "a", grid3, "objects\nmonster wolf 1 1\n")}},
         "a.map",
         9,
         "unknown monster \"wolf\""},
        {"npc past its table",
         {{"maps/a.map", plainMap(152, "a", grid3, "objects\nnpc 200 1 1\n")}},
         "a.map",
         9,
         "unknown npc \"200\""},
        {"monster past its table",
         {{"maps/a.map", plainMap(152, "a", grid3, "objects\nmonster 230 1 1\n")}},
         "a.map",
         9,
         "unknown monster \"230\""},
        {"unknown terrain",
         {{"maps/a.map", "map 152 a\nlegend\n. lava\ngrid\n.\n"}},
         "a.map",
         3,
         "unknown terrain"},
        {"map authored twice",
         {{"maps/a.map", plainMap(152, "a", grid3)}, {"maps/b.map", plainMap(152, "b", grid3)}},
         "b.map",
         1,
         "also authored in a.map"},
        {"tile outside every group",
         {{"maps/a.map", plainMap(152, "a", ".~.\n")},
          {"tables/tile_groups.tsv", "id\tkey\tnBegin\tnEnd\n0\tall\t0\t5\n"}},
         "a.map",
         0,
         "lies in no row of TileGrp"},
        {"blank in the default name",
         {{"text/en/messages.txt", "default_name = Ash Vale\n"}},
         "messages.txt",
         1,
         "holds a blank"},
        {"default name too wide",
         {{"text/en/messages.txt", "default_name = WWWWWWWWWWWWWWWW\n"}},
         "messages.txt",
         1,
         "wider than the 90-pixel"},
        {"named heroes alike",
         {{"text/en/named_heroes.txt", "0.strName = Orla\n5.strName = Orla\n"}},
         "named_heroes.txt",
         2,
         "hero 5 \"Orla\" shares its name"},
        {"named hero called like a class",
         {{"text/en/classes.txt", "1.strName = Warden\n"},
          {"text/en/named_heroes.txt", "2.strName = Warden\n"}},
         "named_heroes.txt",
         1,
         "hero 2 \"Warden\""},
        {"name where the code fills in a number",
         {{"text/en/messages.txt", "100 = Join %d?\n"}},
         "messages.txt",
         1,
         "\"%d\" stands where the code fills in a name"},
        {"fewer placeholders than the code fills in",
         {{"text/en/symbols.txt", "page_of_pages = page %d\n"}},
         "symbols.txt",
         1,
         "holds 1 placeholders where the code fills in 2"},
        {"unit line with a name where its value goes",
         {{"text/en/action_units.txt", "0.strDesc = Deals %s%% of attack.\n"}},
         "action_units.txt",
         1,
         "\"%s\" stands where the code fills in a number"},
        {"number wider than the formatter takes",
         {{"text/en/phrases.txt", "date_month = .%016d\n"}},
         "phrases.txt",
         1,
         "at most 15 wide"},
        {"placeholder in a plain text",
         {{"text/en/phrases.txt", "second_web_address = https://a.example/%d\n"}},
         "phrases.txt",
         1,
         "where the code fills in none"},
        {"doubled percent in a name template",
         {{"text/en/messages.txt", "arena_result = 100%% : %s\n"}},
         "messages.txt",
         1,
         "shows \"%%\" as it stands"},
        {"description line without its break",
         {{"text/en/phrases.txt", "44 = Level %d\n"}},
         "phrases.txt",
         1,
         "[44] must begin with \"&\""},
        {"marker worded otherwise",
         {{"text/en/symbols.txt", "line_break = |\n"}},
         "symbols.txt",
         1,
         "must read \"&\""},
        {"palette entry drawn with but not worded",
         {{"art/palette.tsv", paletteWithout(55)}},
         "palette.tsv",
         0,
         "entry 55 is drawn with, but not worded"},
        {"colour code that is no digit",
         {{"tables/text_colours.tsv", textColoursWithCode(1, 'T')}},
         "text_colours.tsv",
         3,
         "colour 1: nCode 84 is no digit"},
        {"map tune the game does not play",
         {{"tables/maps.tsv", "id\tkey\tnSound\n152\tyard\t20\n"}},
         "maps.tsv",
         2,
         "MapInfo_nSound: 20 is not a map's tune"},
        {"class name longer than a hero's name",
         {{"text/en/classes.txt", "2.strName = Lightbringer\n"}},
         "classes.txt",
         1,
         "takes 12 bytes, more than its 8"},
        {"map loaded but hero never placed",
         {{"tables/maps.tsv", "id\tkey\n45\tvillage\n"},
          {"events/000_opening.evt",
           "event 0 opening\nsolo\nscript\nload_map map=village\ncaption movie line=p: Long ago.\n"}},
         "000_opening.evt",
         1,
         "never places the hero (place_hero) after it"},
        {"map changed by an event that does not run alone",
         {{"tables/maps.tsv", "id\tkey\n45\tvillage\n"},
          {"events/000_opening.evt", kOpening},
          {"events/005_warp.evt", "event 5 warp\nscript\nload_map map=village\nplace_hero tile=1,1\n"}},
         "005_warp.evt",
         1,
         "must be solo"},
        {"first event on no map",
         {{"events/000_opening.evt",
           "event 0 opening\nsolo\nscript\nfade_out colour=#000000\ncaption movie line=p: Long ago.\n"}},
         "000_opening.evt",
         1,
         "event 0 starts a new game on no map"},
        {"map loaded twice before placing",
         {{"tables/maps.tsv", "id\tkey\n45\tvillage\n"},
          {"events/000_opening.evt",
           "event 0 opening\nsolo\nscript\nload_map map=village\ncaption movie line=p: Long ago.\n"
           "load_map map=village\nplace_hero tile=1,1\n"}},
         "000_opening.evt",
         6,
         "loads a map again before placing the hero"},
        {"hunt with more goals than counters",
         {{"tables/quests.tsv", "id\tkey\tnType\tnCBegin\tnCEnd\n0\twolves\t3\t0\t4\n"},
          {"tables/quest_goals.tsv", "id\tkey\tnValue\n0\ta\t1\n1\tb\t1\n2\tc\t1\n3\td\t1\n"}},
         "quests.tsv",
         2,
         "counts more than 3 goals"},
        {"goal count out of range",
         {{"tables/quests.tsv", "id\tkey\tnType\tnCBegin\tnCEnd\n0\twolves\t3\t0\t1\n"},
          {"tables/quest_goals.tsv", "id\tkey\tnValue\n0\ta\t0\n"}},
         "quest_goals.tsv",
         2,
         "not 1-127"},
        {"dialogue quest whose dialogue waits for another quest",
         {{"tables/quests.tsv", "id\tkey\tnType\tnCBegin\tnCEnd\n0\task\t6\t0\t1\n5\toil\t1\t0\t0\n"},
          {"tables/quest_goals.tsv", "id\tkey\tnOption\tnValue\n0\ta\t3\t1\n"},
          {"tables/dialogues.tsv", "id\tkey\tnNPC\tnCondType\tnCondValue\n3\tstory\t1\t2\t5\n"}},
         "dialogues.tsv",
         2,
         "offered only once quest 5 has begun"},
        {"scripted quest that pays",
         {{"tables/quests.tsv", "id\tkey\tnType\n0\tstory\t7\n"},
          {"tables/quest_rewards.tsv", "id\tkey\tnQuestData\tnOption\tnValue\n0\tgold\t0\t292\t5\n"}},
         "quest_rewards.tsv",
         2,
         "pays nothing"},
        {"collected item that no quest hears of",
         {{"tables/quests.tsv", "id\tkey\tnType\tnCBegin\tnCEnd\n0\therbs\t0\t0\t1\n"},
          {"tables/quest_goals.tsv", "id\tkey\tnOption\tnValue\n0\ta\t5\t1\n"},
          {"tables/items.tsv", "id\tkey\tnClass\n5\tsword\t0\n"}},
         "quest_goals.tsv",
         2,
         "only classes 17 and 22"},
        {"reward larger than a stack",
         {{"tables/quest_rewards.tsv", "id\tkey\tnQuestData\tnOption\tnValue\n0\tpotions\t0\t293\t60\n"},
          {"tables/items.tsv", "id\tkey\tnClass\tnType\n293\thealth_potion_small\t21\t3\n"}},
         "quest_rewards.tsv",
         2,
         "more than the 50"},
        {"two events waiting for one death",
         {{"tables/monsters.tsv", "id\tkey\tnImageIndex\n40\tboss\t2\n"},
          {"tables/monster_images.tsv", "id\tkey\n2\tboss_look\n"},
          {"events/005_a.evt", "event 5 a\nwhen killed boss\nscript\n"},
          {"events/006_b.evt", "event 6 b\nwhen killed boss\nscript\n"}},
         "006_b.evt",
         2,
         "only the first event of a kill starts"},
        {"a quest that a scene begins, offered by its giver before the scene",
         {{"tables/quests.tsv", "id\tkey\tnType\n1\tfirst\t2\n2\tnext\t2\n"},
          {"events/005_on.evt", "event 5 on\nwhen quest first finished\nscript\nquest_begin quest=next\n"}},
         "005_on.evt",
         4,
         "no link keeps its giver from offering it before"},
        {"area that is no rectangle",
         {{"tables/maps.tsv", "id\tkey\n45\tvillage\n"},
          {"events/005_gate.evt", "event 5 gate\nwhen on village 5,2 to 3,4\nscript\n"}},
         "005_gate.evt",
         2,
         "no rectangle"},
        {"opening movie row taken",
         {{"tables/maps.tsv", "id\tkey\n45\tvillage\n"},
          {"events/000_opening.evt",
           "event 0 opening\nsolo\nscript\nload_map map=village\nplace_hero tile=1,1\n"}},
         "000_opening.evt",
         5,
         "opening movie plays"},
        {"gold taken by a script",
         {{"tables/items.tsv", "id\tkey\tnClass\n292\tmoney\t25\n"},
          {"events/005_pay.evt", "event 5 pay\nscript\ntake_items item=money count=5\n"}},
         "005_pay.evt",
         3,
         "cannot take money"},
        {"map key differs from its row",
         {{"maps/a.map", plainMap(152, "a", grid3)}, {"tables/maps.tsv", "id\tkey\n152\tb\n"}},
         "a.map",
         1,
         "is \"b\" in MapInfo"},
    };
    // Runs every case even after one has failed, since the assertions in the loop don't end the
    // test.
    for (const BrokenSource& broken : cases) {
        // The least a case needs to be read without unrelated problems: keys, terrains and a tile
        // group. Anything added here reaches every case in the table.
        std::vector<std::pair<std::string, std::string>> files = {{"tables/save_keys.txt", keys()},
                                                                  {"maps/terrains.tsv", kTerrains},
                                                                  {"tables/tile_groups.tsv", kAllTiles}};
        for (const auto& file : broken.files) {
            // Drops the default with the same path first, so the list never names one file twice.
            // A case with its own tile_groups.tsv is then read with that table alone.
            std::erase_if(files, [&](const auto& other) { return other.first == file.first; });
            files.push_back(file);
        }
        ContentFolder folder(files);
        pack::Problems problems;
        // The same problem list goes on to buildBundle. Problems from both steps add up, and the
        // count below covers them together.
        const pack::Content content = pack::readContent(folder.root(), problems);
        // The bundle itself is dropped; only the problems found while building it matter here.
        pack::buildBundle(content, problems);
        // Exactly one, not at least one: a break that sets off a second check is a failure too,
        // because an author would then see two messages for one mistake.
        EXPECT_EQ(problems.list.size(), 1u)
            << broken.what << (problems.empty() ? "" : ": " + problems.list[0].reason);
        // Without exactly one problem the comparisons below mean nothing, and with none list[0]
        // would read past the end. Moving on to the next case keeps the rest of the table running.
        if (problems.list.size() != 1) continue;
        // Compares the name without its folder. For the translated formula the English and the
        // French file are both called item_classes.txt, so this line can't tell which of them was
        // reported.
        EXPECT_EQ(problems.list[0].file.filename(), broken.file) << broken.what;
        EXPECT_EQ(problems.list[0].line, broken.line) << broken.what;
        EXPECT_NE(problems.list[0].reason.find(broken.reason), std::string::npos)
            << broken.what << ": " << problems.list[0].reason;
    }
}

// Rows that nobody authored still carry values. This test first shows that the blank ones are
// inert, then edits single cells to show which values, alone or together, would be acted on.
TEST(PackChecks, UnauthoredRowsAreInertUnlessTheirValuesWouldBeActedOn) {
    pack::Problems problems;
    pack::checkInertPadding(pack::blankContent(), problems);
    // The message after << is evaluated only when the expectation fails, and then the list has an
    // entry, so list[0] is never read from an empty list. The same pattern recurs throughout the
    // tests.
    EXPECT_TRUE(problems.empty()) << problems.list[0].reason;

    // Each case changes unauthored rows as a careless blank would leave them; "" means still inert.
    const struct {
        const char* what;
        // Several edits in one case show that a value may matter only in company: spawn map 12
        // alone is inert, but with quest 5 beside it the row is reported. The condition range of
        // an event excludes its end, so 0 to 0 is empty and the event fires at once, while 3 to 5
        // covers rows 3 and 4.
        std::vector<pack::CellEdit> cells;
        const char* reason;
    } cases[] = {
        {"chain on quest 0", {{QuestLink, 4, "nQuest", 0}}, "QuestLink_nQuest names quest 0"},
        {"chain after quest 3", {{QuestLink, 4, "nPreQuest", 3}}, "names quest 3"},
        {"spawn map alone", {{QuestGen, 2, "nMap", 12}}, ""},
        {"spawn map and quest", {{QuestGen, 2, "nMap", 12}, {QuestGen, 2, "nQuest", 5}}, "names map 12 and"},
        {"quest of type 0", {{QuestData, 9, "nType", 0}}, "not scripted"},
        {"page of NPC 0", {{NPCDlg, 1, "nNPC", 0}}, "NPCDlg_nNPC names NPC 0"},
        {"service of NPC 4", {{NPCSpec, 0, "nNPCData", 4}}, "names NPC 4"},
        {"portal of NPC 0", {{Portal, 12, "nNPCData", 0}}, "names NPC 0"},
        {"dialogue that opens, of no NPC", {{DlgProc, 3, "nCondType", 0}}, ""},
        {"dialogue that opens for NPC 3",
         {{DlgProc, 3, "nCondType", 0}, {DlgProc, 3, "nNPC", 3}},
         "condition 0"},
        {"link from map 0", {{MapLink, 7, "nMap2", 0}}, "MapLink_nMap2 names map 0"},
        {"scroll entry of monster 0", {{NScroll, 48, "nMonster", 0}}, "names monster 0"},
        {"event with no conditions", {{Evt, 5, "nCondBegin", 0}, {Evt, 5, "nCondEnd", 0}}, "fires at once"},
        {"event on an unauthored condition", {{Evt, 5, "nCondBegin", 3}, {Evt, 5, "nCondEnd", 4}}, ""},
        {"event on a condition that holds",
         {{Evt, 5, "nCondBegin", 3},
          {Evt, 5, "nCondEnd", 5},
          {EvtCond, 3, "nType", 2},
          {EvtCond, 4, "nType", 0}},
         "rows 3-4 is of kind 5"},
    };
    for (const auto& broken : cases) {
        // Fresh content for every case, since edits would otherwise pile up from one case to the
        // next.
        pack::Content content = pack::blankContent();
        for (const pack::CellEdit& cell : broken.cells) pack::edit(content, {cell});
        pack::Problems found;
        pack::checkInertPadding(content, found);
        // An empty reason asks for no problem at all; any other must be found in the report.
        pack_test::expectVerdict(found, broken.reason, broken.what);
    }
}

// Formulas are in postfix order: values are put aside and an operator takes the last two. With V
// at 10, "100 V 3 * - 2 /" gives 30, then 100 - 30 = 70, then 70 / 2 = 35. Extra blanks around a
// value do no harm.
TEST(PackChecks, FormulasThatEvaluatePass) {
    for (const char* formula : {"V", "V 2 * L +", "100 V 3 * - 2 /", "  7  ", "10 V 1 - /"})
        EXPECT_EQ(pack::formulaFault(formula), "") << formula;
    // An empty formula leaves no value to show, so it must be a fault, though the wording is left
    // open.
    EXPECT_NE(pack::formulaFault(""), "");
}

// The accepted side of the placeholder rules whose faults are in the first table. The width 15 is
// the widest that passes; 16 is refused there.
TEST(PackChecks, TemplatesThatTakeWhatTheCodeFillsInPass) {
    const struct {
        const char* text;
        // One letter for each value the code fills in, in order: "dd" stands for two numbers, "s"
        // for one text and "" for none. A doubled percent takes no value, so "100%% of %d" needs
        // just one "d".
        const char* fills;
        // Lets a text leave its value out. "first" passes with "d" only because this is true; a
        // placeholder that is present, as in "%3dth", still has to fit.
        bool mayOmit;
    } cases[] = {{"%d gold", "d", false}, {".%02d", "d", false},     {"%15d", "d", false},
                 {"%d/%d", "dd", false},  {"[%s] ", "s", false},     {"100%% of %d", "d", false},
                 {"first", "d", true},    {"Empty Slot", "", false}, {"%3dth", "d", true}};
    for (const auto& good : cases)
        EXPECT_EQ(pack::templateFault(good.text, good.fills, good.mayOmit), "") << good.text;
}

// The shipped texts word every row the code names; one taken out is reported by its key and file.
TEST(PackChecks, EveryTextTheCodeShowsIsWorded) {
    pack::Problems problems;
    // Three steps up from tests/pack/checks_test.cpp lead to the project root. The path comes from
    // __FILE__, so the source tree must still be where it was compiled, and moving this file to
    // another depth means changing the number of steps.
    pack::Content content =
        pack::readContent(fs::path(__FILE__).parent_path().parent_path().parent_path() / "content", problems);
    // Stops the test here: a folder that doesn't read without problems would blur what
    // checkCodeTexts finds next.
    ASSERT_TRUE(problems.empty()) << problems.list[0].reason;
    pack::checkCodeTexts(content, problems);
    EXPECT_TRUE(problems.empty()) << problems.list[0].reason;

    const struct {
        // The column's name, used as the key into both text maps below.
        std::string column;
        int row;
        const char* file;
        const char* reason;
    } cases[] = {
        {TextStr_strText.name(), 49, "messages.txt", "\"level_too_low\" (row 49)"},
        {Symbol_strText.name(), 0, "symbols.txt", "\"empty\" (row 0)"},
        {WV_CONST_STRING.name(), 115, "phrases.txt", "\"quest_log_empty\" (row 115)"},
    };
    for (const auto& c : cases) {
        // A full copy, so each case lacks one row only and the count of one problem can hold.
        pack::Content missing = content;
        // A worded row is held twice, its source line in textLines and its wording in texts. Both
        // go, leaving the content as if the row had never been written.
        missing.textLines["en"][c.column].erase(c.row);
        missing.texts["en"][c.column].erase(c.row);
        pack::Problems found;
        pack::checkCodeTexts(missing, found);
        // A fatal assertion, because the two lines after it read list[0].
        ASSERT_EQ(found.list.size(), 1u) << c.reason;
        EXPECT_EQ(found.list[0].file.filename(), c.file);
        EXPECT_NE(found.list[0].reason.find(c.reason), std::string::npos) << found.list[0].reason;
    }
}

const std::string kRequiredMapRows =
    "id\tkey\tnNotSave\n0\theroes_room\t1\n238\tcreation_stage\t1\n240\tonline_town\t0\n241\tarena\t1\n"
    "242\tsiege\t1\n243\tsiege_keep\t1\n244\tbonus_hub\t1\n";

// Lays out nothing but grass, so no tile is blocked until a test overwrites one. Each row takes
// width + 1 characters because of its line break, which matters for finding a tile in the text.
std::string filledMap(int id, const std::string& key, int width, int height,
                      const std::string& objects = "") {
    std::string grid;
    for (int y = 0; y < height; ++y) grid += std::string(static_cast<size_t>(width), '.') + "\n";
    return plainMap(id, key, grid, objects);
}

// Calls checkRequiredMaps directly on a world that has been read without problems. The default
// files satisfy it, and each case swaps or adds what breaks one rule.
TEST(PackChecks, TheRequiredMapsAreLaidOutAsTheCodeEntersThem) {
    std::string blockedStreet = filledMap(240, "online_town", 16, 16);
    // The grid starts 5 characters after the "grid" line is found. A 16-wide row takes 17
    // characters with its line break, so (12, 14) lies 14 * 17 + 12 = 250 characters into the
    // grid.
    blockedStreet[blockedStreet.find("grid\n") + 5 + 14 * 17 + 12] = '~';  // (12, 14) is water
    std::string blockedStand = filledMap(238, "creation_stage", 15, 10);
    // The stage is 15 wide, so its rows take 16 characters and the tile lies 6 * 16 + 3 = 99
    // characters into the grid.
    blockedStand[blockedStand.find("grid\n") + 5 + 6 * 16 + 3] = '~';  // (3, 6)
    std::string savingArena = kRequiredMapRows;
    savingArena.replace(savingArena.find("arena\t1"), 7, "arena\t0");
    std::string noSaveTown = kRequiredMapRows;
    noSaveTown.replace(noSaveTown.find("online_town\t0"), 13, "online_town\t1");
    // The last two cases put the same boss on the same map by different routes, once as an object
    // in the map file and once through a quest spawn. Both must lead to the same message at the
    // map's row, not at the map file or the spawn table.
    const BrokenSource cases[] = {
        {"creation stage of another size",
         {{"maps/stage.map", filledMap(238, "creation_stage", 14, 10)}},
         "stage.map",
         1,
         "is 14 x 10, not 15 x 10"},
        {"creation stand blocked",
         {{"maps/stage.map", blockedStand}},
         "stage.map",
         0,
         "on (3, 6), which is blocked"},
        {"monster on the creation stage",
         {{"maps/stage.map", filledMap(238, "creation_stage", 15, 10, "objects\nmonster 3 8 8\n")}},
         "stage.map",
         0,
         "may hold no monster"},
        {"arrival street blocked", {{"maps/town.map", blockedStreet}}, "town.map", 0, "on (12, 14)"},
        {"object in the heroes' room",
         {{"maps/home.map", filledMap(0, "heroes_room", 12, 12, "objects\nnpc 4 1 1\n")}},
         "home.map",
         0,
         "may hold no NPC, sign or spawn point"},
        {"creation stage missing",
         {{"maps/stage.map", filledMap(152, "yard", 3, 2)}},
         "maps",
         0,
         "map 238 is not authored"},
        {"arena without the no-save bit",
         {{"tables/maps.tsv", savingArena}},
         "maps.tsv",
         5,
         "map 241 needs nNotSave 1"},
        {"town that refuses saving",
         {{"tables/maps.tsv", noSaveTown}},
         "maps.tsv",
         4,
         "map 240 must allow saving"},
        {"boss den that allows saving",
         {{"tables/maps.tsv", kRequiredMapRows + "152\tden\t0\n"},
          {"maps/den.map", filledMap(152, "den", 8, 8, "objects\nmonster 11 3 3\n")}},
         "maps.tsv",
         9,
         "map 152 holds boss 11 and needs nNotSave 1"},
        {"boss that a quest brings onto a map that allows saving",
         {{"tables/maps.tsv", kRequiredMapRows + "152\tden\t0\n"},
          {"maps/den.map", filledMap(152, "den", 8, 8)},
          {"tables/quest_spawns.tsv",
           "id\tkey\tnMap\tnType\tnID\tnX\tnY\tnQuest\n0\togre_comes\t152\t1\t11\t3\t3\t0\n"}},
         "maps.tsv",
         9,
         "map 152 holds boss 11 and needs nNotSave 1"},
    };
    for (const BrokenSource& broken : cases) {
        // A base that passes the check as it stands. Monster 11 is defined for the boss cases and
        // harmless elsewhere, as no default map holds it.
        std::vector<std::pair<std::string, std::string>> files = {
            {"tables/save_keys.txt", keys()},
            {"maps/terrains.tsv", kTerrains},
            {"tables/tile_groups.tsv", kAllTiles},
            {"tables/maps.tsv", kRequiredMapRows},
            {"tables/monsters.tsv", "id\tkey\tnType\tnImageIndex\n11\togre\t8\t3\n"},
            {"tables/strong_monsters.tsv", "id\tkey\tnID\n0\togre_values\t11\n"},
            {"maps/stage.map", filledMap(238, "creation_stage", 15, 10)},
            {"maps/town.map", filledMap(240, "online_town", 16, 16)}};
        for (const auto& file : broken.files) {
            // A case that gives maps/stage.map takes the default stage away. "creation stage
            // missing" works that way: its stage.map holds map 152, which leaves 238 unauthored.
            std::erase_if(files, [&](const auto& other) { return other.first == file.first; });
            files.push_back(file);
        }
        ContentFolder folder(files);
        pack::Problems problems;
        const pack::Content content = pack::readContent(folder.root(), problems);
        const pack::World world = pack::readWorld(content, problems);
        // Reading must raise nothing, so the one problem counted after the check can only come
        // from the check.
        ASSERT_TRUE(problems.empty()) << broken.what << ": " << problems.list[0].reason;
        pack::checkRequiredMaps(content, world, problems);
        ASSERT_EQ(problems.list.size(), 1u)
            << broken.what << (problems.empty() ? "" : ": " + problems.list[0].reason);
        EXPECT_EQ(problems.list[0].file.filename(), broken.file) << broken.what;
        EXPECT_EQ(problems.list[0].line, broken.line) << broken.what;
        EXPECT_NE(problems.list[0].reason.find(broken.reason), std::string::npos)
            << broken.what << ": " << problems.list[0].reason;
    }
}

/// Where the first image of a pack's named set lies in the pack.
size_t firstImageOf(const Bytes& pack, std::string_view name) {
    TvePackEntry entry;
    // The loop ends when readTvePackEntry returns false, past the last entry.
    for (uint32_t i = 0; readTvePackEntry(pack, i, entry); ++i)
        if (entry.name == name) return entry.offset[0];
    // Records a failure without ending the test; the function then returns 0 so the caller has
    // some offset to go on with.
    ADD_FAILURE() << "no set " << name;
    return 0;
}

/// Lowers the image count of a pack's named set.
void shrinkSet(Bytes& pack, std::string_view name, uint32_t images) {
    TvePackEntry entry;
    for (uint32_t i = 0; readTvePackEntry(pack, i, entry); ++i)
        if (entry.name == name) {
            // Entries follow a 4-byte lead, so entry i ends at 4 + (i + 1) * kEntrySize, and the
            // count is the 4 bytes before that end. For entry 0 the sum comes to kEntrySize
            // itself.
            const size_t count = 4 + (i + 1) * tve::kEntrySize - 4;  // the entry's last field
            // Writes the count with its lowest byte first, so 8 becomes 08 00 00 00. The images
            // stay in the pack; only the number the entry claims changes.
            for (size_t b = 0; b < 4; ++b) pack[count + b] = static_cast<uint8_t>(images >> (8 * b));
            return;
        }
    ADD_FAILURE() << "no set " << name;
}

/// Where the first single image of the archive lies in it.
size_t firstArchiveImage(const pack::Bundle& bundle) {
    ByteReader index(bundle.files.at("didedeve.bdx"));
    // The index has no labels, so its values make sense only when read in the order of the
    // registrations. Every entry before the first image has to be stepped over exactly, or the
    // later handles would be misread.
    for (const Registration& entry : registrations()) {
        // A set begins with a 4-byte count; a single entry has no count and counts as one.
        const uint32_t count = entry.isSet() ? index.littleEndian(4) : 1;
        // An empty set has no handles, so nothing more may be read for it.
        const uint32_t handle = count ? index.littleEndian(4) : 0;
        if (entry.kind == RegistrationKind::Image) return handle;
        // One handle has already been read. A set of 3 skips 4 * 2 = 8 bytes more. The test for
        // more than one also keeps 0 - 1 from wrapping to a huge unsigned skip.
        if (count > 1) index.skip(size_t{4} * (count - 1));
    }
    ADD_FAILURE() << "no image registered";
    return 0;
}

// Builds one good bundle, shows that both checks accept it, then damages a few bytes of a copy for
// each case.
TEST(PackChecks, BrokenBundleImagesAndIndexAreFound) {
    const pack::Content content = pack::blankContent();
    pack::Problems problems;
    const pack::Bundle built = pack::buildBundle(content, problems);
    ASSERT_TRUE(problems.empty());
    pack::checkIndex(built, problems);
    pack::checkArenaImages(built, problems);
    // Needed before the cases: if the undamaged bundle had a problem, the count of one below would
    // prove nothing.
    ASSERT_TRUE(problems.empty()) << problems.list[0].file << ": " << problems.list[0].reason;

    // In the case of an extra value the 4 appended bytes make the message count 8, since the built
    // index already ends with 4 bytes after the registrations.
    const struct {
        const char* what;
        // Changes the copy in place. Offsets are looked up in the bundle at run time rather than
        // fixed here, so the cases keep working when the layout of the built files shifts.
        std::function<void(pack::Bundle&)> breakIt;
        const char* file;
        const char* reason;
    } cases[] = {
        {"grey image in a pack",
         [](pack::Bundle& b) { b.files.at("npc.tve")[firstImageOf(b.files.at("npc.tve"), "imgNPC")] = 3; },
         "npc.tve", "imgNPC[0]: kind below 9"},
        {"pixel beyond the palette",
         [](pack::Bundle& b) {
             Bytes& bar = b.files.at("didedeve.bar");
             const size_t image = firstArchiveImage(b);
             // The pixels follow the head and a palette of three bytes an entry, with the number
             // of entries in byte 6. With 10 entries the first pixel would lie 30 bytes past the
             // head. The value 200 is beyond the palette of this image.
             bar[image + kArenaImageHeadSize + 3 * bar[image + 6]] = 200;
         },
         "didedeve.bar", "pixel outside the palette"},
        {"see-through ground tile",
         [](pack::Bundle& b) {
             Bytes& tiles = b.files.at("tile0.dat");
             const auto image = tileSetImage(tiles, 0);
             // tileSetImage gives a view into the tile bytes themselves, so subtracting the two
             // data pointers yields the tile's offset in the file.
             tiles[static_cast<size_t>(image->data() - tiles.data()) + 5] = 1;
         },
         "tile0.dat", "tile 0 is not a 32 x 32 opaque ground tile"},
        {"set renamed",
         [](pack::Bundle& b) {
             Bytes& pack = b.files.at("npc.tve");
             // Byte 4 is the first after the lead and so the first letter of the first entry's
             // name. The set is still there, but no longer under the name the code looks for.
             pack[4] = 'X';
         },
         "npc.tve", "no entry \"imgNPC\""},
        {"set with fewer images than the code shows",
         [](pack::Bundle& b) { shrinkSet(b.files.at("effect_common.tve"), "imgTarget", 8); },
         "effect_common.tve", "imgTarget holds 8 images; the code shows image 9"},
        {"index with a value too many",
         [](pack::Bundle& b) { appendLittleEndian(b.files.at("didedeve.bdx"), 0, 4); }, "didedeve.bdx",
         "8 bytes after the registrations"},
        {"index cut short", [](pack::Bundle& b) { b.files.at("didedeve.bdx").resize(400); }, "didedeve.bdx",
         "the index ends"},
    };
    for (const auto& broken : cases) {
        // Copies the good bundle, which is built just once because building is the same for every
        // case.
        pack::Bundle bundle = built;
        broken.breakIt(bundle);
        pack::Problems found;
        pack::checkIndex(bundle, found);
        pack::checkArenaImages(bundle, found);
        // Both checks ran on the damaged copy, so damage to the index must not make the image
        // check complain as well, nor the other way round.
        ASSERT_EQ(found.list.size(), 1u) << broken.what << (found.empty() ? "" : ": " + found.list[0].reason);
        // A whole comparison this time: bundle files are reported by their key, with no folder to
        // strip.
        EXPECT_EQ(found.list[0].file, broken.file) << broken.what;
        EXPECT_NE(found.list[0].reason.find(broken.reason), std::string::npos)
            << broken.what << ": " << found.list[0].reason;
    }
}

/// The surface as PNG bytes; the surface is destroyed.
Bytes pngOf(cairo_surface_t* surface) {
    Bytes png;
    // Cairo takes a plain function pointer, so the lambda can't capture; png travels through the
    // closure argument instead. The function may be called many times for one picture, and each
    // call appends its piece.
    cairo_surface_write_to_png_stream(
        surface,
        [](void* closure, const unsigned char* data, unsigned int length) {
            static_cast<Bytes*>(closure)->insert(static_cast<Bytes*>(closure)->end(), data, data + length);
            return CAIRO_STATUS_SUCCESS;
        },
        &png);
    // Callers hand the surface over and must not use it afterwards. A drawing context on it has to
    // be finished and destroyed before the call.
    cairo_surface_destroy(surface);
    return png;
}

/// A transparent picture of that size, with one opaque pixel of `colour` (0xAARRGGBB) at (1, 1).
Bytes pictureOf(int width, int height, uint32_t colour = 0xFF204060) {
    // A new ARGB32 surface starts fully transparent, so only the pixel written below is visible.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    // Cairo wants a flush before its pixel memory is touched directly, and mark_dirty after, so
    // that it doesn't work from outdated contents.
    cairo_surface_flush(surface);
    // One stride leads to row 1 and 4 bytes to column 1, so the picture must be at least 2 x 2.
    // ARGB32 stores colours multiplied by their alpha, which changes nothing for an opaque colour.
    std::memcpy(cairo_image_surface_get_data(surface) + cairo_image_surface_get_stride(surface) + 4, &colour,
                4);
    cairo_surface_mark_dirty(surface);
    return pngOf(surface);
}

// The required sizes are minimums: i_04.png passes at 500 x 430, above the 494 x 425 the code
// needs. A name without a required size, such as free.png, is still examined for magenta.
TEST(PackChecks, PicturesHaveTheirSizesRealAlphaAndOnePlace) {
    const struct {
        const char* what;
        // Becomes the whole bundle, with the path as key. A language's picture has a folder in
        // front, and the same name without one is the top-level picture that would take its place.
        std::map<std::string, Bytes> files;
        const char* reason;  // empty: no fault
    } cases[] = {
        {"sizes that fit",
         {{"logo.png", pictureOf(256, 64)},
          {"en/i_04.png", pictureOf(500, 430)},
          {"free.png", pictureOf(3, 3)}},
         ""},
        {"wrong size",
         {{"agree.png", pictureOf(480, 300)}},
         "is 480 x 300, but the code needs at least 480 x 320"},
        {"too small", {{"ja/i_04.png", pictureOf(494, 400)}}, "needs at least 494 x 425"},
        {"opaque magenta", {{"free.png", pictureOf(3, 3, 0xFFFF00FF)}}, "opaque magenta at (1, 1)"},
        {"also at the top level",
         {{"ja/i_04.png", pictureOf(494, 425)}, {"i_04.png", pictureOf(494, 425)}},
         "i_04.png at the top level would win"},
    };
    for (const auto& picture : cases) {
        pack::Bundle bundle;
        bundle.files = picture.files;
        pack::Problems problems;
        pack::checkPictures(bundle, problems);
        pack_test::expectVerdict(problems, picture.reason, picture.what);
    }
    // A stand-in is magenta on purpose.
    pack::Bundle standIn;
    standIn.files["free.png"] = pictureOf(3, 3, 0xFFFF00FF);
    // Only this entry in standIns makes the difference: the same picture under the same name is a
    // fault in the table above.
    standIn.standIns.insert("free.png");
    pack::Problems problems;
    pack::checkPictures(standIn, problems);
    EXPECT_TRUE(problems.empty());
}

/// A picture with one opaque square at (4, 4) to (11, 11).
Bytes pictureWithASquare() {
    // The picture is 32 x 16 and empty right of x = 11, which gives the cell test both blank space
    // and an edge to cross.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 32, 16);
    cairo_t* cr = cairo_create(surface);
    // No colour is set, as Cairo's default source is opaque black. Whole-number edges keep the
    // square free of half-transparent border pixels.
    cairo_rectangle(cr, 4, 4, 8, 8);
    cairo_fill(cr);
    cairo_destroy(cr);
    return pngOf(surface);
}

TEST(PackChecks, SheetCellsMustBeDrawnAndInside) {
    // Cells are given as x, y, width and height. "square" covers 2 to 5 and so only overlaps the
    // drawn area, which is enough. "empty" covers 20 to 25, where nothing is drawn. "past" would
    // reach 28 + 8 = 36 on a sheet 32 wide.
    const NamedCell cells[] = {
        {"square", {2, 2, 4, 4}, ""}, {"empty", {20, 2, 6, 6}, ""}, {"past", {28, 8, 8, 8}, ""}};
    pack::Problems problems;
    pack::checkSheetCells("sheet.svg", "sheet.png", pictureWithASquare(), cells, problems);
    // Problems come in the order of the cells, which the fixed positions 0 and 1 below rely on.
    // The cell past the edge is reported once, as outside, and not also as blank.
    ASSERT_EQ(problems.list.size(), 2u);
    EXPECT_NE(problems.list[0].reason.find("empty is blank"), std::string::npos) << problems.list[0].reason;
    EXPECT_NE(problems.list[1].reason.find("past lies outside the 32 x 16"), std::string::npos);
}

TEST(PackChecks, EveryItemShowsAnIconTheSheetDraws) {
    // A sheet of two cells whose first icon is drawn: icon 1 beside it is clear and icon 40 lies
    // below the sheet.
    pack::Content content = pack::blankContent();
    // Three items, one for each outcome: item 3 has the drawn icon, item 4 a blank one and item 5
    // one that is off the sheet.
    pack::authorRow(content, ItemData, 3);
    pack::authorRow(content, ItemData, 4);
    pack::authorRow(content, ItemData, 5);
    pack::edit(
        content,
        {{ItemData, 3, "nImageIndex", 0}, {ItemData, 4, "nImageIndex", 1}, {ItemData, 5, "nImageIndex", 40}});
    // The 64 x 32 sheet holds two icons side by side, 0 on the left and 1 on the right. The square
    // drawn below stays inside icon 0.
    cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 64, 32);
    cairo_t* cr = cairo_create(sheet);
    cairo_rectangle(cr, 4, 4, 8, 8);
    cairo_fill(cr);
    cairo_destroy(cr);
    pack::Bundle bundle;
    bundle.files["item.png"] = pngOf(sheet);
    pack::Problems problems;
    pack::checkItemIcons(content, bundle, problems);
    // Item 3 adds nothing to the list, so items 4 and 5 hold positions 0 and 1.
    ASSERT_EQ(problems.list.size(), 2u);
    EXPECT_NE(problems.list[0].reason.find("icon 1 of item 4"), std::string::npos) << problems.list[0].reason;
    EXPECT_NE(problems.list[0].reason.find("is blank"), std::string::npos);
    EXPECT_NE(problems.list[1].reason.find("icon 40 of item 5"), std::string::npos);
    EXPECT_NE(problems.list[1].reason.find("lies outside"), std::string::npos);
}

// Compares two estimates of the same bundle, before and after one huge string block is added, and
// then shows that checkBundle turns the second into a problem.
TEST(PackChecks, TheArenaBudgetCountsEveryStringBlock) {
    pack::Problems problems;
    // The folder doesn't exist, so the content comes without authored rows. Problems this may
    // raise are of no interest, and the list is cleared before it is used for a verdict.
    pack::Content content = pack::readContent("/nonexistent", problems);
    // With no folder there are no keys to read, so the 256 entries are filled in before the bundle
    // is built.
    content.saveKeys.assign(256, 0);
    pack::Bundle bundle = pack::buildBundle(content, problems);
    const pack::ArenaEstimate before = pack::estimateArena(content, bundle);
    EXPECT_GT(before.mapTiles, 0);
    // The starting point has to fit into the arena, otherwise the problem at the end would not
    // show that the added block caused it.
    EXPECT_LT(before.total(), kMediaFreeSpace);
    // One more entry in the Korean string index, of 7 MiB: the largest language is what counts.
    Bytes& index = bundle.files.at(std::string(strResourceIndex(1)));
    // An index entry is a name padded to kNameSize, followed by two 4-byte values, the second of
    // which is the length of the block. Only the index grows; no text is added, so the estimate
    // must work from the lengths in the index.
    appendText(index, "Huge[0]", strfile::kNameSize);
    appendLittleEndian(index, 0, 4);
    appendLittleEndian(index, static_cast<uint32_t>(kMediaFreeSpace), 4);
    const pack::ArenaEstimate after = pack::estimateArena(content, bundle);
    // The block costs its length plus one header. The sum also requires that the Korean strings
    // were already as large as those of any other language, because the whole block is added on
    // top of the earlier maximum.
    EXPECT_EQ(after.strings, std::max(before.strings, int64_t{0}) + kMediaFreeSpace + kMediaHeaderSize);
    // Removes what reading the absent folder may have left, so the count below belongs to
    // checkBundle.
    problems.list.clear();
    pack::checkBundle(content, bundle, problems);
    ASSERT_EQ(problems.list.size(), 1u);
    EXPECT_NE(problems.list[0].reason.find("media arena would need"), std::string::npos);
}

TEST(PackChecks, OpenGroundChangesHeightOnlyThroughAFenceOrHeightSix) {
    // Adds a hill of height 1 and a ramp of height 6 to the usual grass and water.
    const std::string terrains =
        "grass\t#40a040\t0\t0\t0\nwater\t#2050a0\t0\t1\t1\nhill\t#60a060\t1\t0\t0\nramp\t#80a080\t6\t0\t0\n";
    // plainMap knows only two legend letters, so this test writes its own header for the four
    // terrains.
    auto mapOf = [](const std::string& grid) {
        return "map 152 yard\nlegend\n. grass\n~ water\n^ hill\n/ ramp\ngrid\n" + grid;
    };
    // Heights are compared both sideways and downwards, as the first two grids show. In "../^" the
    // ramp joins 0 and 1 because its height is 6. In "..~^" water of height 0 touches a hill of
    // height 1, yet that passes because the blocked tile is the fence.
    const struct {
        const char* grid;
        const char* reason;  // empty: no problem
    } cases[] = {
        {"..^^\n..^^\n", "heights 0 and 1 meet at (1, 0) and (2, 0)"},
        {"....\n.^^.\n", "at (1, 0) and (1, 1)"},
        {"../^\n../^\n", ""},
        {"..~^\n..~^\n", ""},
    };
    for (const auto& c : cases) {
        ContentFolder folder({{"tables/save_keys.txt", keys()},
                              {"maps/terrains.tsv", terrains},
                              {"tables/tile_groups.tsv", kAllTiles},
                              {"maps/yard.map", mapOf(c.grid)}});
        pack::Problems problems;
        const pack::Content content = pack::readContent(folder.root(), problems);
        const pack::World world = pack::readWorld(content, problems);
        ASSERT_TRUE(problems.empty()) << c.grid << problems.list[0].reason;
        pack::checkHeightFences(world, problems);
        // expectVerdict returns the problem it matched, or null when none was expected, so the
        // file is compared only for the cases that name a reason.
        if (const pack::Problem* problem = pack_test::expectVerdict(problems, c.reason, c.grid)) {
            EXPECT_EQ(problem->file.filename(), "yard.map");
        }
    }
}

// A wall on the bottom row of a piece needs the house to go on in the piece below, or a doorway
// there. Each case joins two pieces into one map and varies the two rows that meet.
TEST(PackChecks, AHouseInAPieceKeepsGroundUnderItsFront) {
    // The doorway is open like grass but a terrain of its own, which is what lets the check tell a
    // real doorway from a gap at a house's corner.
    const std::string terrains =
        "grass\t#40a040\t0\t0\t0\nwall\t#806040\t0\t1\t1\ndoorway\t#4a2e1a\t0\t0\t0\n";
    // A piece of grass whose first and last rows are given.
    auto pieceWith = [](int id, const std::string& key, const std::string& top, const std::string& bottom) {
        // "D" and "." both stand for grass, so the letter only marks for the reader where a door
        // is meant; the check sees plain ground.
        std::string text = "piece " + std::to_string(id) + " " + key +
                           "\nlegend\n. grass\n# wall\nD grass\nd doorway\ngrid\n" + top + "\n";
        // Rows 1 to 14 are plain, which with the given first and last row makes the 16 a piece
        // must have.
        for (int y = 1; y < 15; ++y) text += std::string(16, '.') + "\n";
        return text + bottom + "\n";
    };
    const std::string open(16, '.');
    // Walls in columns 4 to 7. The columns named in the expected messages are counted from this
    // row.
    const std::string house = "....####........";
    const struct {
        const char* name;
        // Row 15 of the upper piece lies against row 0 of the lower one, so faults are reported at
        // y = 15. Ground between walls passes as a door, as at column 6 in "....##D#", but at the
        // corner, column 7, only a real doorway does. With walls in 4 to 8 above and 4 to 7 below,
        // column 8 is the one left over.
        std::string upperBottom, lowerTop;  // the meeting rows of the map's two pieces
        const char* reason;                 // empty: no problem
    } cases[] = {
        {"ground under the house", open, house, ""},
        {"the house goes on below", house, house, ""},
        {"its door is below", house, "....##D#........", ""},
        {"its doorway is below, at the corner", house, "....###d........", ""},
        {"a gap at the corner is no door", house, "....###D........", "at (7, 15)"},
        {"grass below the house", house, open, "bottom row at (4, 15)"},
        {"only part goes on", "....#####.......", house, "at (8, 15)"},
    };
    for (const auto& c : cases) {
        ContentFolder folder({{"tables/save_keys.txt", keys()},
                              {"maps/terrains.tsv", terrains},
                              {"tables/tile_groups.tsv", kAllTiles},
                              {"maps/upper.map", pieceWith(3, "upper", open, c.upperBottom)},
                              {"maps/lower.map", pieceWith(4, "lower", c.lowerTop, open)},
                              {"maps/lane.map", "map 10 lane\npieces\nupper\nlower\n"}});
        pack::Problems problems;
        const pack::Content content = pack::readContent(folder.root(), problems);
        const pack::World world = pack::readWorld(content, problems);
        ASSERT_TRUE(problems.empty()) << c.name << ": " << problems.list[0].reason;
        pack::checkHouseFronts(world, problems);
        // The blame falls on the upper piece, whose wall has nothing under it, even where a case
        // changes only the lower one.
        if (const pack::Problem* problem = pack_test::expectVerdict(problems, c.reason, c.name)) {
            EXPECT_EQ(problem->file.filename(), "upper.map");
        }
    }
    // The lower piece's own bottom row is the map's edge: nothing goes on below it.
    ContentFolder folder({{"tables/save_keys.txt", keys()},
                          {"maps/terrains.tsv", terrains},
                          {"tables/tile_groups.tsv", kAllTiles},
                          {"maps/lower.map", pieceWith(4, "lower", open, house)},
                          {"maps/lane.map", "map 10 lane\npieces\nlower\n"}});
    pack::Problems problems;
    const pack::Content content = pack::readContent(folder.root(), problems);
    const pack::World world = pack::readWorld(content, problems);
    pack::checkHouseFronts(world, problems);
    // One list ran through reading and checking, so this count also shows that the folder was read
    // without problems. The message names the piece and the map, because a piece is judged by
    // where a map puts it.
    ASSERT_EQ(problems.list.size(), 1u);
    EXPECT_NE(problems.list[0].reason.find("piece 4 on map 10"), std::string::npos)
        << problems.list[0].reason;
}

}  // namespace
