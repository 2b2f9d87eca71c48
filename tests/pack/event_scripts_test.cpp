/*
 * Compiles event scripts given as strings into an in-memory Content and reads the resulting table
 * cells back. Each test starts from namedContent, whose fixed row numbers reappear as the expected
 * ids. The tests cover the laid-out rows and texts, the sharing of condition rows between events,
 * and the file, line and reason of each fault gathered in Problems.
 */
#include "pack/event_scripts.h"

#include <gtest/gtest.h>

#include "game/data/ids/event_commands.h"
#include "game/data/tables/events.h"
#include "game/data/tables/items.h"
#include "game/data/tables/maps.h"
#include "game/data/tables/monsters.h"
#include "game/data/tables/npcs.h"
#include "game/data/tables/quests.h"
#include "pack/fixture.h"

namespace {

/// Blank content with a few rows that scripts can name.
pack::Content namedContent() {
    pack::Content content = pack::blankContent();
    // Rows and faults give their file as this root, then events, then the script's name, so the
    // expected paths start with it.
    content.root = "/content";
    auto name = [&](const Table& table, int row, const char* key) {
        // Writes into a row the blank table already has; no row is added. The row chosen is the id
        // that scripts compile to: village becomes 45 and wolf becomes 7.
        content.tables.at(std::string(table.name)).keys[static_cast<size_t>(row)] = key;
    };
    name(NPCData, 3, "elder");
    name(NPCData, 4, "smith");
    name(Monster, 7, "wolf");
    name(MapInfo, 45, "village");
    name(QuestData, 2, "lost_lamp");
    name(ItemData, 292, "money");
    name(ItemData, 10, "lamp_oil");
    return content;
}

int cell(const pack::Content& content, const NumberColumn& column, int row) {
    return content.tables.at(std::string(column.table.name))
        .cells.at(std::string(column.field))[static_cast<size_t>(row)];
}

// One expected row of either table. For a condition, cmd stands for its type, p1 and p2 for its
// two options, and p3 is not compared.
struct Expected {
    int cmd, p1, p2, p3;
};

TEST(EventScripts, CompileIntoTheTablesTheGameReads) {
    pack::Content content = namedContent();
    pack::Problems problems;
    pack::compileEventScripts(content,
                              {{"003_lamp.evt",
                                "# Conditions and settings come first.\n"
                                "event 3 lamp_lit\n"
                                "repeat\n"
                                "sound 8\n"
                                "when quest lost_lamp running\n"
                                "when event opening not_done\n"
                                "when on village 2,3 to 10,12\n"
                                "script\n"
                                "npc_appear npc=smith tile=4,5 no_fade\n"
                                "camera_glide monster=wolf\n"
                                "npc_say npc=smith line=greet\n"
                                "take_items item=lamp_oil count=all\n"
                                "sign npc=elder mark=2\n"
                                "caption line=dawn: Dawn came late.\n"},
                               {"000_opening.evt",
                                "event 0 opening\n"
                                "solo\n"
                                "script\n"
                                "fade_out colour=#102030\n"
                                "caption movie line=prologue: Long ago.\n"
                                "load_map map=village\n"
                                "place_hero tile=9,6 facing=up\n"
                                "camera_centre hero\n"
                                "npc_say npc=elder line=greet: %s, awake?\n"
                                "hero_strike on_monster=wolf\n"}},
                              problems);
    ASSERT_TRUE(problems.empty()) << problems.list[0].file << ":" << problems.list[0].line << ": "
                                  << problems.list[0].reason;

    // Events in id order: event 0 has no conditions and rows 0-6; event 3 follows.
    EXPECT_EQ(cell(content, Evt_nSolo, 0), 1);
    // No conditions is an empty range with begin equal to end.
    EXPECT_EQ(cell(content, Evt_nCondBegin, 0), cell(content, Evt_nCondEnd, 0));
    EXPECT_EQ(cell(content, Evt_nDataIndex, 0), 0);
    // Counts the commands below "script": fade_out, caption, load_map, place_hero, camera_centre,
    // npc_say and hero_strike. The header lines make no command rows, so event 3 starts at row 7.
    EXPECT_EQ(cell(content, Evt_nDataCount, 0), 7);
    EXPECT_EQ(cell(content, Evt_nSolo, 3), 0);
    EXPECT_EQ(cell(content, Evt_nRepeat, 3), 1);
    EXPECT_EQ(cell(content, Evt_nSound, 3), 8);
    EXPECT_EQ(cell(content, Evt_nCondBegin, 3), 0);
    EXPECT_EQ(cell(content, Evt_nCondEnd, 3), 3);
    EXPECT_EQ(cell(content, Evt_nDataIndex, 3), 7);
    EXPECT_EQ(cell(content, Evt_nDataCount, 3), 6);

    // Type 0 is a quest, here lost_lamp in row 2 with running as 1. Type 1 is an event, here
    // opening in row 0 with not_done as 0. Type 3 is an area on village, row 45, with one byte for
    // each corner number: 2,3 to 10,12 gives 02 03 0A 0C.
    const Expected conditions[] = {{0, 2, 1, 0}, {1, 0, 0, 0}, {3, 45, 0x02030A0C, 0}};
    for (int row = 0; row < 3; ++row) {
        EXPECT_EQ(cell(content, EvtCond_nType, row), conditions[row].cmd) << row;
        EXPECT_EQ(cell(content, EvtCond_nOption1, row), conditions[row].p1) << row;
        EXPECT_EQ(cell(content, EvtCond_nOption2, row), conditions[row].p2) << row;
    }

    using namespace EvtCmd;
    // The first seven rows are event 0, the other six event 3. Where a command can aim at
    // different things, the second parameter holds the kind of target and the third the target:
    // hero_strike on_monster=wolf gives 3 and row 7, and camera_centre hero gives 1. A tile is
    // packed as X then Y, so 9,6 is 0x0906, and count=all becomes 0xFFFF.
    const Expected rows[] = {
        {FadeOut, 0, 0, 0x102030}, {Caption, 0, 0, 0}, {LoadMap, 0, 45, 0},        {PlaceHero, 0, 2, 0x0906},
        {CameraCentre, 0, 1, 0},   {NpcSay, 3, 1, 0},  {HeroStrike, 0, 3, 7},      {NpcAppear, 4, 2, 0x0405},
        {CameraGlide, 0, 3, 7},    {NpcSay, 4, 1, 0},  {TakeItems, 0, 0xFFFF, 10}, {Sign, 3, 4, 2},
        {Caption, 1, 2, 0},
    };
    for (int row = 0; row < 13; ++row) {
        EXPECT_EQ(cell(content, EvtData_nCmd, row), rows[row].cmd) << row;
        EXPECT_EQ(cell(content, EvtData_nParam1, row), rows[row].p1) << row;
        EXPECT_EQ(cell(content, EvtData_nParam2, row), rows[row].p2) << row;
        EXPECT_EQ(cell(content, EvtData_nParam3, row), rows[row].p3) << row;
    }

    // Lines in the order they are worded; a line shown again keeps its row, and only a template
    // takes the hero's name.
    const pack::TextSet& english = content.texts.at("en");
    // Row 0 is the prologue although its script comes second in the list, because texts follow the
    // event order as well. The smith's greet in event 3 has no wording of its own and points at
    // row 1, so "Dawn came late." takes row 2 and not 3.
    EXPECT_EQ(english.at(EvtDlg_strText.name()).at(0), "Long ago.");
    EXPECT_EQ(english.at(EvtDlg_strText.name()).at(1), "%s, awake?");
    EXPECT_EQ(english.at(EvtDlg_strText.name()).at(2), "Dawn came late.");
    // The format flag follows the text: "Long ago." has no %s and gets 0, while "%s, awake?" gets
    // 1.
    EXPECT_EQ(cell(content, EvtDlg_nFormat, 0), 0);
    EXPECT_EQ(cell(content, EvtDlg_nFormat, 1), 1);
    EXPECT_EQ(content.tables.at(std::string(EvtDlg.name)).keys[1], "greet");

    // Rows remember where they are written, for the checks that run on the tables.
    const pack::TableRows& script = content.tables.at(std::string(EvtData.name));
    EXPECT_EQ(script.fileOf(9), "/content/events/003_lamp.evt");
    EXPECT_EQ(script.lineOf(9), 11);
    EXPECT_EQ(content.tables.at(std::string(EvtCond.name)).lineOf(2), 7);
    EXPECT_EQ(content.textLine("en", EvtDlg_strText.name(), 2), 14);
}

// The condition rows are few: a script whose quest or event conditions the rows just laid out
// already hold begins its range on them. An area or a kill is its own event's alone.
TEST(EventScripts, ScriptsShareTheQuestAndEventRowsTheLastOneEndsWith) {
    pack::Content content = namedContent();
    pack::Problems problems;
    // Builds the name and text of a script with a single command. The "00" prefix gives three
    // digits for the one-digit ids used here, as in 001_first.evt.
    const auto script = [](int id, const std::string& key, const std::string& conditions) {
        return std::pair<std::string, std::string>{
            "00" + std::to_string(id) + "_" + key + ".evt",
            "event " + std::to_string(id) + " " + key + "\n" + conditions + "script\nshake\n"};
    };
    // The first script lays rows 0 to 2: area, quest, event. The second finds its quest and event
    // in rows 1 and 2 and adds its area as row 3. The third cannot reach back past that area, so
    // it writes its quest again as row 4 and its kill as row 5. The opening is listed last but
    // must be there, since two scripts name it in a condition.
    pack::compileEventScripts(
        content,
        {script(1, "first",
                "when on village 0,0 to 1,1\nwhen quest lost_lamp running\nwhen event opening done\n"),
         // Both rows held already, written in another order: nothing new but its area.
         script(2, "second",
                "when event opening done\nwhen on village 2,2 to 3,3\nwhen quest lost_lamp running\n"),
         // The last row is an area: nothing to share.
         script(3, "third", "when quest lost_lamp running\nwhen killed wolf\n"),
         // The kill before it stays the third's.
         script(4, "fourth", "when killed wolf\n"), script(5, "fifth", "when quest lost_lamp finished\n"),
         script(0, "opening", "")},
        problems);
    ASSERT_TRUE(problems.empty()) << problems.list[0].reason;
    // Begin is included and end is not. Events 1 and 2 overlap on rows 1 and 2, so the ten
    // conditions written take eight rows.
    const struct {
        int event, begin, end;
    } ranges[] = {{1, 0, 3}, {2, 1, 4}, {3, 4, 6}, {4, 6, 7}, {5, 7, 8}};
    for (const auto& r : ranges) {
        EXPECT_EQ(cell(content, Evt_nCondBegin, r.event), r.begin) << r.event;
        EXPECT_EQ(cell(content, Evt_nCondEnd, r.event), r.end) << r.event;
    }
    // Row 3 is the second event's own area, 2,2 to 3,3, and not a copy of the first one's.
    EXPECT_EQ(cell(content, EvtCond_nType, 3), 3);
    EXPECT_EQ(cell(content, EvtCond_nOption2, 3), 0x02020303);
    // The fourth event has its own kill row although row 5 just before it names the same wolf.
    EXPECT_EQ(cell(content, EvtCond_nType, 6), 4);
}

TEST(EventScripts, FaultsNameTheFileLineAndReason) {
    const struct {
        const char* what;
        const char* body;  // after "event 5 gate\n"
        int line;
        const char* reason;
    } cases[] = {
        {"unknown command", "script\nopen_gate\n", 3, "unknown command \"open_gate\""},
        {"unknown argument", "script\nshake hard=1\n", 3, "takes no argument \"hard\""},
        {"unknown NPC", "script\nnpc_vanish npc=baker\n", 3, "unknown NPC \"baker\""},
        {"missing argument", "script\nmonster_walk monster=wolf\n", 3, "needs tile="},
        {"two targets", "script\ncamera_centre hero tile=1,1\n", 3, "not both hero and tile"},
        {"no target", "script\nhero_strike\n", 3, "needs one of on_tile, on_hero, on_monster"},
        {"flag with a value", "script\nload_map map=village quiet=1\n", 3, "\"quiet\" takes no value"},
        {"bad tile", "script\nhero_walk tile=3\n", 3, "is no tile X,Y"},
        {"bad colour", "script\nfade_in colour=black\n", 3, "is no colour #rrggbb"},
        {"bad facing", "script\nplace_hero tile=1,1 facing=north\n", 3, "\"north\" is no facing"},
        {"text on a silent command", "script\nshake: Rumble!\n", 3, "shows no line"},
        {"line worded twice", "script\nhero_say line=a: One.\nhero_say line=a: Two.\n", 4, "worded twice"},
        {"line worded nowhere", "script\nhero_say line=missing\n", 3, "worded nowhere"},
        {"unknown event", "when event gate_shut done\nscript\n", 2, "unknown event \"gate_shut\""},
        {"unknown quest state", "when quest lost_lamp over\nscript\n", 2, "\"over\" is no quest state"},
        {"malformed area", "when on village 1,1 10,10\nscript\n", 2, "when on MAP X1,Y1 to X2,Y2"},
        {"command in the header", "shake\n", 2, "expected solo, repeat"},
        {"value too large for its column", "script\nfreeze_field length=300\n", 3, "does not fit its 8-bit"},
        {"argument without a value", "script\nhero_say line=: Hello.\n", 3, "\"line\" needs a value"},
    };
    for (const auto& broken : cases) {
        // Fresh content for each case, so that nothing a broken script left behind reaches the
        // next one.
        pack::Content content = namedContent();
        pack::Problems problems;
        pack::compileEventScripts(content, {{"005_gate.evt", std::string("event 5 gate\n") + broken.body}},
                                  problems);
        // Exactly one fault: a broken line must not set off further faults about the same script.
        // The message checks for an empty list before it reads the first entry.
        ASSERT_EQ(problems.list.size(), 1u)
            << broken.what << (problems.empty() ? "" : ": " + problems.list[0].reason);
        EXPECT_EQ(problems.list[0].file, "/content/events/005_gate.evt") << broken.what;
        EXPECT_EQ(problems.list[0].line, broken.line) << broken.what;
        // Looks for a part of the reason, so the text around it can change without breaking the
        // case.
        EXPECT_NE(problems.list[0].reason.find(broken.reason), std::string::npos)
            << broken.what << ": " << problems.list[0].reason;
    }
}

TEST(EventScripts, AnEventIsScriptedOnceAndOnlyAsAScript) {
    pack::Content content = namedContent();
    pack::Problems problems;
    // The second file to claim event 5 is the one at fault, although it uses another key. It also
    // has no "script" line, yet the clash is the single fault reported.
    pack::compileEventScripts(content, {{"a.evt", "event 5 gate\nscript\n"}, {"b.evt", "event 5 door\n"}},
                              problems);
    ASSERT_EQ(problems.list.size(), 1u);
    EXPECT_EQ(problems.list[0].file.filename(), "b.evt");
    EXPECT_NE(problems.list[0].reason.find("scripted twice"), std::string::npos);

    pack::Content tabled = namedContent();
    // Sets the key, line and authored fields by hand so that Evt looks as if it had been written
    // as a table. No scripts are passed, so the refusal comes from the row alone and carries its
    // line, 4.
    pack::TableRows& events = tabled.tables.at(std::string(Evt.name));
    events.keys[2] = "old";
    events.lines[2] = 4;
    events.authored = 1;
    pack::Problems refused;
    pack::compileEventScripts(tabled, {}, refused);
    ASSERT_EQ(refused.list.size(), 1u);
    EXPECT_EQ(refused.list[0].line, 4);
    EXPECT_NE(refused.list[0].reason.find("authored as scripts"), std::string::npos);
}

}  // namespace
