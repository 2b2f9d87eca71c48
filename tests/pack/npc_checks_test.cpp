#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "content_folder.h"
#include "game/data/ids/event_commands.h"
#include "game/data/ids/npcs.h"
#include "game/data/ids/services.h"
#include "game/data/tables/drops.h"
#include "game/data/tables/events.h"
#include "game/data/tables/npcs.h"
#include "game/data/tables/quests.h"
#include "game/story/dialogue_procs.h"
#include "pack/bundle.h"
#include "pack/checks.h"
#include "pack/content.h"
#include "pack/fixture.h"
#include "pack/maps.h"
#include "verdict.h"

namespace {

/// Marks a row as written in its table's file, as reading a real file would.
void author(pack::Content& content, const Table& table, int row) {
    pack::TableRows& rows = content.tables[std::string(table.name)];
    rows.lines[static_cast<size_t>(row)] = row + 2;
    rows.keys[static_cast<size_t>(row)] = "row_" + std::to_string(row);
}

/// A well-formed talk: an innkeeper with her inn, and a dialogue with two answers at NPC 3.
pack::Content talk() {
    pack::Content content = pack::blankContent();
    // DlgSel rows 0 and 1 together are answer 0, which gives item 293 and then replies; row 2 is
    // answer 1 and finishes quest 12. The procedure's nSelect of 0 points at the first of these
    // rows. Items and quests are given as id numbers in the option text.
    pack::edit(
        content,
        {{NPCData, 3, "nStyle", 1},
         {NPCSpec, 0, "nNPCData", 3},
         {NPCSpec, 0, "nType", NpcFunc::Inn},
         {NPCType, NpcFunc::Inn, "nOpt", 1},
         {DlgProc, 0, "nNPC", 3},
         {DlgProc, 0, "nCondType", DlgCond::QuestBegun},
         {DlgProc, 0, "nCondValue", 12},
         {DlgProc, 0, "nSelect", 0},
         {DlgSel, 0, "nDlgProc", 0},
         {DlgSel, 0, "nType", DlgAnswer::GiveItem},
         {DlgSel, 1, "nDlgProc", 0},
         {DlgSel, 1, "nType", DlgAnswer::Reply},
         {DlgSel, 2, "nDlgProc", 0},
         {DlgSel, 2, "nSelect", 1},
         {DlgSel, 2, "nType", DlgAnswer::FinishQuest}},
        {{"DlgSel_strOption", 0, "293"}, {"DlgSel_strOption", 1, "Thanks."}, {"DlgSel_strOption", 2, "12"}});
    // These marks give the rows the file lines that the broken cases expect; a row set without one
    // is taken for padding.
    author(content, NPCData, 3);
    author(content, NPCSpec, 0);
    author(content, NPCType, NpcFunc::Inn);
    author(content, DlgProc, 0);
    for (int row = 0; row < 3; ++row) author(content, DlgSel, row);
    return content;
}

TEST(NpcChecks, AWellFormedTalkPasses) {
    pack::Problems problems;
    pack::checkNpcTalk(talk(), problems);
    EXPECT_TRUE(problems.empty()) << problems.list[0].reason;
}

// Only the first problem is compared, so a case may set off others after it, but the one it names
// has to come first.
TEST(NpcChecks, EachBrokenRuleIsReportedAtItsRow) {
    struct Broken {
        const char* what;
        std::function<void(pack::Content&)> breakIt;
        std::string file;
        int line;
        std::string reason;
    };
    const Broken cases[] = {
        {"a function type past the last",
         [](pack::Content& c) {
             pack::edit(c, {{NPCSpec, 0, "nType", 40}});
         },
         "npc_services.tsv", 2, "function types are 0-31"},
        {"an asking service opened straight from the field",
         [](pack::Content& c) {
             pack::edit(c, {{NPCType, NpcFunc::Inn, "nOpt", 0}});
         },
         "services.tsv", NpcFunc::Inn + 2, "needs nOpt 1"},
        {"a chest behind a list",
         [](pack::Content& c) {
             pack::edit(c, {{NPCType, NpcFunc::Chest, "nOpt", 1}});
             author(c, NPCType, NpcFunc::Chest);
         },
         "services.tsv", NpcFunc::Chest + 2, "needs nOpt 0"},
        {"a hero's equipment as an NPC's only service",
         [](pack::Content& c) {
             pack::edit(c, {{NPCSpec, 1, "nNPCData", 4}, {NPCSpec, 1, "nType", NpcFunc::HeroEquipment}});
             author(c, NPCSpec, 1);
         },
         "npc_services.tsv", 3, "the player cannot leave it"},
        {"a waiting hero without its services",
         [](pack::Content& c) { author(c, NPCData, NpcId::WaitingHero); }, "npcs.tsv", NpcId::WaitingHero + 2,
         "needs an NPCSpec row of service 6"},
        {"a placed chest without drops",
         [](pack::Content& c) {
             // The chest needs all three parts for this fault: an authored NPC, a map that places
             // it and a chest service. No DropEvt row is added, and that is what gets reported.
             author(c, NPCData, NpcId::LockedChest);
             c.mapFiles["vault.map"] = "npc row_138 3 4\n";
             pack::edit(
                 c, {{NPCSpec, 1, "nNPCData", NpcId::LockedChest}, {NPCSpec, 1, "nType", NpcFunc::Chest}});
         },
         "npcs.tsv", NpcId::LockedChest + 2, "has no drop-event rows"},
        {"a placed coffer leaves the coffers of other levels without drops",
         [](pack::Content& c) {
             // Only the first coffer stands on a map, under the key author() gives row 140, yet
             // the coffers of the other levels are checked too.
             c.mapFiles["cellar.map"] = "npc row_140 2 2\n";
             author(c, NPCData, NpcId::Coffer);
             // Gives seven consecutive coffers their container service, in NPCSpec rows 1 to 7 so
             // that the innkeeper's row 0 stays.
             for (int level = 0; level < 7; ++level) {
                 pack::edit(c, {{NPCSpec, 1 + level, "nNPCData", NpcId::Coffer + level},
                                {NPCSpec, 1 + level, "nType", NpcFunc::Container}});
                 // Level 3 alone goes without drops: 140 + 3 is the chest 143 named in the reason,
                 // while the line reported is that of the placed coffer.
                 if (level == 3) continue;
                 pack::edit(c, {{DropEvt, level, "nObjectType", 1},
                                {DropEvt, level, "nObject", NpcId::Coffer + level}});
             }
         },
         "npcs.tsv", NpcId::Coffer + 2, "chest 143"},
        {"an NPC of the padding's gossip style",
         [](pack::Content& c) {
             pack::edit(c, {{NPCData, 3, "nStyle", kSilentGossipStyle}});
         },
         "npcs.tsv", 5, "no NPC may speak it"},
        {"a condition on a quest that does not exist",
         [](pack::Content& c) {
             pack::edit(c, {{DlgProc, 0, "nCondValue", 200}});
         },
         "dialogues.tsv", 2, "names nothing"},
        {"answers that start past the procedure's own rows",
         [](pack::Content& c) {
             // Row 2 is in the procedure's own rows but belongs to answer 1, so the list would
             // start past answer 0.
             pack::edit(c, {{DlgProc, 0, "nSelect", 2}});
         },
         "dialogues.tsv", 2, "must be -1 or the first row of answer 0"},
        {"an answer number skipped",
         [](pack::Content& c) {
             pack::edit(c, {{DlgSel, 2, "nSelect", 2}});
         },
         "dialogue_answers.tsv", 4, "answers follow one another"},
        {"an item given by name",
         [](pack::Content& c) {
             pack::edit(c, {}, {{"DlgSel_strOption", 0, "potion"}});
         },
         "dialogue_answers.tsv", 2, "holds its id"},
        {"a row after its answer's reply",
         [](pack::Content& c) {
             // Row 2 joins answer 0 behind the reply in row 1. A reply ends its answer, so the
             // quest would not be finished.
             pack::edit(c, {{DlgSel, 2, "nSelect", 0}});
         },
         "dialogue_answers.tsv", 4, "would never be done"},
        {"padding that belongs to a dialogue",
         [](pack::Content& c) {
             pack::edit(c, {{DlgSel, 9, "nDlgProc", 0}});
         },
         "dialogue_answers.tsv", 0, "unauthored answer row"},
    };
    for (const Broken& broken : cases) {
        // A new talk for each case keeps one case's damage out of the next.
        pack::Content content = talk();
        broken.breakIt(content);
        pack::Problems problems;
        pack::checkNpcTalk(content, problems);
        // Guards the list[0] reads below, which need at least one problem.
        ASSERT_FALSE(problems.empty()) << broken.what;
        EXPECT_EQ(problems.list[0].file.filename(), broken.file) << broken.what;
        EXPECT_EQ(problems.list[0].line, broken.line) << broken.what;
        EXPECT_NE(problems.list[0].reason.find(broken.reason), std::string::npos)
            << broken.what << ": " << problems.list[0].reason;
    }
}

/// The NPC pack with only image 3 drawn.
std::vector<Bytes> npcPackDrawingThree() {
    // The other 71 images are the placeholder, and a figure counts as drawn by differing from it.
    std::vector<Bytes> figures(72, pack::placeholderImage());
    figures[3] = {9, 4, 4, 0, 0};
    return figures;
}

// Image 69 lies inside the pack's 72 images and is still refused, so being in range is not enough
// to be a figure.
TEST(NpcChecks, AnNpcMustShowADrawnFigureOnceAnyIsDrawn) {
    struct Case {
        const char* what;
        int image;
        const char* reason;  // empty when it passes
    };
    const Case cases[] = {
        {"a drawn figure", 3, ""},
        {"a stand-in figure", 4, "npcs.rig does not draw"},
        {"a shadow", 69, "no figure of npc.tve"},
        {"below the pack", -1, "no figure of npc.tve"},
    };
    for (const Case& c : cases) {
        pack::Content content = talk();
        pack::edit(content, {{NPCData, 3, "nImageIndex", c.image}});
        pack::Problems problems;
        pack::checkNpcFigures(content, npcPackDrawingThree(), problems);
        // Cases that pass give no problem to look at, so the file and line are checked only when
        // one comes back.
        if (const pack::Problem* problem = pack_test::expectVerdict(problems, c.reason, c.what)) {
            EXPECT_EQ(problem->file.filename(), "npcs.tsv") << c.what;
            EXPECT_EQ(problem->line, 5) << c.what;
        }
    }

    // Until someone draws the NPCs, every one of them is a stand-in alike.
    pack::Content content = talk();
    pack::edit(content, {{NPCData, 3, "nImageIndex", 4}});
    pack::Problems problems;
    // Image 4, refused above beside a drawn image 3, passes once all 72 images are placeholders.
    pack::checkNpcFigures(content, std::vector<Bytes>(72, pack::placeholderImage()), problems);
    EXPECT_TRUE(problems.empty());
}

TEST(NpcChecks, TheImagePacksRefuseAnNpcWithoutItsFigure) {
    // The rig declares 72 images but draws just number 3, so the NPC passes with image 3 and fails
    // with 5. The folder is made outside the loop because both rounds read their art from it.
    const pack_test::ContentFolder art{
        {"art/palette.tsv", "index\tname\tcolour\n0\tstone_0\t#202020\n1\tstone_1\t#a0a0a0\n"},
        {"art/figures/people.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="16" height="16">
<g id="keeper"><rect x="4" y="2" width="6" height="10" fill="#a0a0a0"/></g></svg>)"},
        {"art/figures/npcs.rig",
         "drawing people.svg\ncanvas 16 16\norigin 0 0\nstill npc.tve imgNPC 72\n"
         "image 3 keeper\n"}};
    for (const int image : {3, 5}) {
        pack::Content content = talk();
        content.root = art.root();
        pack::edit(content, {{NPCData, 3, "nImageIndex", image}});
        pack::Bundle bundle;
        pack::Problems problems;
        pack::buildImagePacks(content, bundle, problems);
        if (image == 3) {
            EXPECT_TRUE(problems.empty()) << problems.list[0].reason;
        } else {
            ASSERT_EQ(problems.list.size(), 1u);
            // The reason gives the NPC's number and its key, row_3, which comes from author().
            EXPECT_NE(problems.list[0].reason.find("NPC 3 (row_3) shows image 5"), std::string::npos)
                << problems.list[0].reason;
        }
    }
}

/// The people of the square (map 152): NPCs 3 and 4 in figures 5 and 6, and two coffers of the
/// same figure, one of them placed twice.
pack::Content square() {
    // The coffers 140 and 141 share figure 62 and have a container service, so the unchanged
    // square must pass although they look alike. NPC 5 is authored but placed nowhere; the cases
    // use it as the extra person.
    pack::Content content = pack::blankContent();
    content.mapFiles["terrains.tsv"] = "grass\t#40a040\t0\t0\t0\n";
    content.mapFiles["square.map"] = "map 152 square\n" + pack::grassRoom(
                                                              "npc 3 2 2\nnpc 4 5 5\nnpc 140 7 7\n"
                                                              "npc 140 8 8\nnpc 141 9 9\n");
    pack::edit(content, {{NPCData, 3, "nImageIndex", 5},
                         {NPCData, 4, "nImageIndex", 6},
                         {NPCData, 140, "nImageIndex", 62},
                         {NPCData, 141, "nImageIndex", 62},
                         {NPCSpec, 0, "nNPCData", 140},
                         {NPCSpec, 0, "nType", NpcFunc::Container},
                         {NPCSpec, 1, "nNPCData", 141},
                         {NPCSpec, 1, "nType", NpcFunc::Container}});
    for (const int npc : {3, 4, 5, 140, 141}) author(content, NPCData, npc);
    author(content, NPCSpec, 0);
    author(content, NPCSpec, 1);
    return content;
}

TEST(NpcChecks, TwoPeopleOnOneMapNeverShareAFigure) {
    const struct {
        const char* what;
        std::function<void(pack::Content&)> change;
        int line;  // of npcs.tsv, 0 when nothing is wrong
    } cases[] = {
        {"each in a figure of their own, the coffers alike", [](pack::Content&) {}, 0},
        {"the innkeeper in the elder's figure",
         [](pack::Content& c) {
             pack::edit(c, {{NPCData, 4, "nImageIndex", 5}});
         },
         4 + 2},
        {"the same figure on another map",
         [](pack::Content& c) {
             // NPC 5 now looks like NPC 3, but one stands on map 153 and the other on 152, so they
             // do not meet.
             pack::edit(c, {{NPCData, 5, "nImageIndex", 5}});
             c.mapFiles["lane.map"] = "map 153 lane\n" + pack::grassRoom("npc 5 3 3\n");
         },
         0},
        {"the same figure in a piece of a map built of pieces",
         [](pack::Content& c) {
             pack::edit(c, {{NPCData, 5, "nImageIndex", 6}});
             // The two lookalikes stand in a piece, and map 174 has no npc lines of its own, so
             // they are found only if the people of its pieces count as the map's.
             c.mapFiles["yard_room.map"] =
                 "piece 200 yard_room\n" + pack::grassRoom("npc 5 3 3\nnpc 4 4 4\n");
             c.mapFiles["yard.map"] = "map 174 yard\npieces\nyard_room\n";
         },
         5 + 2},
        {"a scene leaves someone of the same figure on the square",
         [](pack::Content& c) {
             // No map file places NPC 5 here; the event's parameters, NPC 5 and map 152, put it
             // beside NPC 4, who also has figure 6.
             pack::edit(c, {{NPCData, 5, "nImageIndex", 6},
                            {EvtData, 0, "nCmd", EvtCmd::RecordNpcPlaced},
                            {EvtData, 0, "nParam1", 5},
                            {EvtData, 0, "nParam2", 152}});
             pack::authorRow(c, EvtData, 0);
         },
         5 + 2},
    };
    for (const auto& test : cases) {
        pack::Content content = square();
        test.change(content);
        pack::Problems problems;
        const pack::World world = pack::readWorld(content, problems);
        // The same list goes on to the figure check, so it must be empty here for the later count
        // of one to be that check's own.
        ASSERT_TRUE(problems.empty()) << test.what << ": " << problems.list[0].reason;
        pack::checkNpcFiguresApart(content, world, problems);
        if (test.line == 0) {
            EXPECT_TRUE(problems.empty()) << test.what << ": " << problems.list[0].reason;
            continue;
        }
        ASSERT_EQ(problems.list.size(), 1u) << test.what;
        EXPECT_EQ(problems.list[0].file.filename(), "npcs.tsv") << test.what;
        EXPECT_EQ(problems.list[0].line, test.line) << test.what;
        EXPECT_NE(problems.list[0].reason.find("in figure"), std::string::npos) << problems.list[0].reason;
    }
}

}  // namespace
