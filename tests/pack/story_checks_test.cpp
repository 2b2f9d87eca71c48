/*
 * Checks pack::checkWorldStory on a small village made of map texts and table rows held in memory.
 * village() builds content that passes, a case's change function alters its own fresh copy, and
 * problemsOf() reads the maps into a World and runs the check on both. One table lists changes
 * that must still pass, the other changes that must give exactly one problem. scene() and
 * huntMonsterSeven() add an event or a quest on rows that village() leaves free.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "game/data/ids/event_commands.h"
#include "game/data/ids/items.h"
#include "game/data/ids/quests.h"
#include "game/data/ids/services.h"
#include "game/data/tables/events.h"
#include "game/data/tables/items.h"
#include "game/data/tables/maps.h"
#include "game/data/tables/npcs.h"
#include "game/data/tables/quests.h"
#include "pack/checks.h"
#include "pack/content.h"
#include "pack/fixture.h"
#include "pack/maps.h"

namespace {

/// A village that hangs together: the elder (NPC 3) offers the talk quest 0 that the innkeeper
/// (NPC 4) takes, and the recruiting quest, whose seal is the talk quest's reward; the smith (NPC 2)
/// keeps a class shop in the smithy 174; a warp leads from the square to the heroes' room. The
/// game starts in the square (12, 12).
pack::Content village() {
    pack::Content content = pack::blankContent();
    content.mapFiles["terrains.tsv"] = "grass\t#40a040\t0\t0\t0\n";
    content.mapFiles["square.map"] =
        "map 152 square\n" + pack::grassRoom("npc 3 2 2\nnpc 4 5 5\nobject 1 9 9\n");
    content.mapFiles["smithy_room.map"] = "piece 200 smithy_room\n" + pack::grassRoom("");
    // The smithy is put together from the piece above, and the smith is placed on the map, not in
    // the piece. That gives him a place on map 174, which the speaking cases rely on.
    content.mapFiles["smithy.map"] = "map 174 smithy\npieces\nsmithy_room\nobjects\nnpc 2 4 4\n";
    // Event 0 runs two script rows from row 10, so 10 and 11. The start tile is packed with one
    // coordinate to a byte: 12 << 8 | 12 is 3084. The warp goes from (1, 1) on map 152 to (5, 9)
    // on map 0, the heroes' room.
    pack::edit(content, {{NPCSpec, 0, "nNPCData", 2},
                         {NPCSpec, 0, "nType", NpcFunc::ShopArmour},
                         {QuestData, 0, "nType", 2},
                         {QuestData, 0, "nBeginNPC", 3},
                         {QuestData, 0, "nEndNPC", 4},
                         {QuestData, QuestId::Recruit, "nType", 4},
                         {QuestData, QuestId::Recruit, "nBeginNPC", 3},
                         {QuestData, QuestId::Recruit, "nEndNPC", 3},
                         {QuestF, 0, "nQuestData", 0},
                         {QuestF, 0, "nOption", ItemId::RewardSeal},
                         {QuestF, 0, "nValue", 1},
                         {MapWarp, 0, "nMap1", 152},
                         {MapWarp, 0, "nX1", 1},
                         {MapWarp, 0, "nY1", 1},
                         {MapWarp, 0, "nMap2", 0},
                         {MapWarp, 0, "nX2", 5},
                         {MapWarp, 0, "nY2", 9},
                         {Evt, 0, "nDataIndex", 10},
                         {Evt, 0, "nDataCount", 2},
                         {EvtData, 10, "nCmd", EvtCmd::LoadMap},
                         {EvtData, 10, "nParam2", 152},
                         {EvtData, 11, "nCmd", EvtCmd::PlaceHero},
                         {EvtData, 11, "nParam3", 12 << 8 | 12}});
    // Filling cells is not enough, since a row whose line is 0 counts as not written. Cases below
    // set a line back to 0 to take the warp or the reward away while its cells stay filled.
    pack::authorRow(content, NPCSpec, 0);
    pack::authorRow(content, QuestData, 0);
    pack::authorRow(content, QuestData, QuestId::Recruit);
    pack::authorRow(content, QuestF, 0);
    pack::authorRow(content, MapWarp, 0);
    // This row answers for object 1 in the square. The sign case puts object 7 there, which has no
    // such row, and is reported.
    pack::authorRow(content, Notice, 1);
    pack::authorRow(content, Evt, 0);
    pack::authorRow(content, EvtData, 10);
    pack::authorRow(content, EvtData, 11);
    return content;
}

/// Event 1, started by its one condition, runs the given commands from script row 20.
void scene(pack::Content& c, int kind, int option1, int option2,
           const std::vector<std::pair<int, int>>& commands) {
    // The end of the condition range is not included, so 0 to 1 means row 0 alone. The script
    // starts at row 20, clear of rows 10 and 11, which event 0 uses.
    pack::edit(c, {{Evt, 1, "nCondBegin", 0},
                   {Evt, 1, "nCondEnd", 1},
                   {Evt, 1, "nDataIndex", 20},
                   {Evt, 1, "nDataCount", static_cast<int>(commands.size())},
                   {EvtCond, 0, "nType", kind},
                   {EvtCond, 0, "nOption1", option1},
                   {EvtCond, 0, "nOption2", option2}});
    pack::authorRow(c, Evt, 1);
    pack::authorRow(c, EvtCond, 0);
    // A pair holds nCmd and nParam1, and the order of the pairs is the order of the script: the
    // second command goes to row 21. An NPC has to be brought by an earlier row than the one where
    // it speaks.
    for (size_t i = 0; i < commands.size(); ++i) {
        const int row = 20 + static_cast<int>(i);
        pack::edit(
            c, {{EvtData, row, "nCmd", commands[i].first}, {EvtData, row, "nParam1", commands[i].second}});
        pack::authorRow(c, EvtData, row);
    }
}

// The two 3s belong to different columns: kAreaCondition is an nType, kFinished an nOption2. For
// an area nOption1 is the map, for a quest it is the quest's number.
constexpr int kAreaCondition = 3, kQuestCondition = 0, kFinished = 3;

/// Quest 1, offered and reported by the elder, hunts three of monster 7.
void huntMonsterSeven(pack::Content& c) {
    // The goals run from nCBegin up to but not including nCEnd, so quest 1 has the single goal in
    // row 0. No spawn comes with it, so on its own this quest is a fault, and a passing case has
    // to add the monster.
    pack::edit(c, {{QuestData, 1, "nType", 3},
                   {QuestData, 1, "nBeginNPC", 3},
                   {QuestData, 1, "nEndNPC", 3},
                   {QuestData, 1, "nCBegin", 0},
                   {QuestData, 1, "nCEnd", 1},
                   {QuestC, 0, "nOption", 7},
                   {QuestC, 0, "nValue", 3}});
    pack::authorRow(c, QuestData, 1);
    pack::authorRow(c, QuestC, 0);
}

std::vector<pack::Problem> problemsOf(const pack::Content& content) {
    pack::Problems problems;
    const pack::World world = pack::readWorld(content, problems);
    // Reading and checking share one list, so a fault in the map texts would be counted as one of
    // the story's. EXPECT is used because ASSERT cannot return from a function that gives back a
    // value.
    EXPECT_TRUE(problems.empty()) << problems.list[0].reason;
    pack::checkWorldStory(content, world, problems);
    return problems.list;
}

TEST(StoryChecks, AVillageThatHangsTogetherPasses) {
    // The tables below count problems exactly, so the unchanged village must have none.
    const auto problems = problemsOf(village());
    EXPECT_TRUE(problems.empty()) << problems[0].reason;
}

TEST(StoryChecks, OtherWaysToMeetTheRulesPass) {
    const struct {
        const char* what;
        // The function gets the case's own village by reference and edits it in place.
        std::function<void(pack::Content&)> change;
    } cases[] = {
        {"an NPC that only an event brings takes the report",
         [](pack::Content& c) {
             // NPC 9 stands on no map. The command that brings him is in row 0, outside the rows
             // that event 0 runs, so an authored script row is enough for this rule.
             pack::edit(c, {{QuestData, 0, "nEndNPC", 9},
                            {EvtData, 0, "nCmd", EvtCmd::NpcAppear},
                            {EvtData, 0, "nParam1", 9}});
             pack::authorRow(c, EvtData, 0);
         }},
        {"the seal is sold where supplies are",
         [](pack::Content& c) {
             // Taking back the quest's reward row leaves the shop as the only source of the seal.
             // That takes both halves: the item has the sold flag 0x40, and NPC 4, who stands in
             // the square, sells consumables.
             c.tables[std::string(QuestF.name)].lines[0] = 0;
             pack::edit(c, {{ItemData, ItemId::RewardSeal, "nType", 0x40},
                            {NPCSpec, 1, "nNPCData", 4},
                            {NPCSpec, 1, "nType", NpcFunc::ShopConsumables}});
             pack::authorRow(c, ItemData, ItemId::RewardSeal);
             pack::authorRow(c, NPCSpec, 1);
         }},
        {"a hunted monster has a spawn point in the square",
         [](pack::Content& c) {
             // The square is written anew with a spawn point for monster 7, which is what the same
             // hunt lacks among the broken cases.
             c.mapFiles["square.map"] =
                 "map 152 square\n" + pack::grassRoom("npc 3 2 2\nnpc 4 5 5\nmonster 7 3 3\n");
             huntMonsterSeven(c);
         }},
        {"a scene in the square lets a newcomer speak once it has brought him",
         [](pack::Content& c) {
             // NpcAppear comes first, so NPC 9 is on map 152 by the time he speaks.
             scene(c, kAreaCondition, 152, 0, {{EvtCmd::NpcAppear, 9}, {EvtCmd::NpcSay, 9}});
         }},
        {"a boss that only its quest brings speaks where the quest brings it",
         [](pack::Content& c) {
             // The spawn row ties monster 7 to quest 0 on map 152, the map of the scene. Without
             // this row the same scene is one of the broken cases.
             pack::edit(c, {{QuestGen, 0, "nMap", 152},
                            {QuestGen, 0, "nType", 1},
                            {QuestGen, 0, "nID", 7},
                            {QuestGen, 0, "nQuest", 0}});
             pack::authorRow(c, QuestGen, 0);
             scene(c, kAreaCondition, 152, 0, {{EvtCmd::MonsterSay, 7}});
         }},
        {"the scene after a report is spoken by the one who took it",
         [](pack::Content& c) {
             // The condition names a quest and no map. Quest 0 is reported to NPC 4, so the scene
             // takes place where he stands.
             scene(c, kQuestCondition, 0, kFinished, {{EvtCmd::NpcSay, 4}});
         }},
        {"a dialogue answer gives the seal",
         [](pack::Content& c) {
             // The reward row goes again, and the answer gives the seal instead: its option text
             // is the item's number, one of the two that the missing seal report names.
             c.tables[std::string(QuestF.name)].lines[0] = 0;
             pack::edit(c, {{DlgSel, 0, "nDlgProc", 0}, {DlgSel, 0, "nType", 1}},
                        {{"DlgSel_strOption", 0, "312"}});
             pack::authorRow(c, DlgSel, 0);
         }},
    };
    for (const auto& passing : cases) {
        pack::Content content = village();
        passing.change(content);
        const auto problems = problemsOf(content);
        EXPECT_TRUE(problems.empty()) << passing.what << ": " << problems[0].reason;
    }
}

TEST(StoryChecks, EachBrokenRuleIsReported) {
    const struct {
        const char* what;
        std::function<void(pack::Content&)> change;
        std::string reason;
    } cases[] = {
        {"the innkeeper stands nowhere",
         [](pack::Content& c) {
             // Unlike the passing case with NPC 9, no script row brings him here.
             pack::edit(c, {{QuestData, 0, "nEndNPC", 9}});
         },
         "quest 0 needs NPC 9, who stands on no map and whom no event brings, so it can never be reported"},
        {"the smith keeps his shop in the square",
         [](pack::Content& c) {
             // The smith still stands in his smithy as well, so only his second place, in the
             // square, is at fault.
             c.mapFiles["square.map"] =
                 "map 152 square\n" + pack::grassRoom("npc 3 2 2\nnpc 4 5 5\nnpc 2 7 7\n");
         },
         "NPC 2 keeps a class shop on map 152, where the shelves stay empty"},
        {"the recruiting quest hunts",
         [](pack::Content& c) {
             pack::edit(c, {{QuestData, QuestId::Recruit, "nType", 3}});
         },
         "quest 14 is the recruiting quest and must be of type 4"},
        {"no seal to be had",
         [](pack::Content& c) {
             // The reward stays but is no longer a seal, and nothing else in the village gives
             // one.
             pack::edit(c, {{QuestF, 0, "nOption", ItemId::HeroBadge}});
         },
         "no seal that makes a hero offline (312 or 343)"},
        {"no way into the heroes' room",
         [](pack::Content& c) { c.tables[std::string(MapWarp.name)].lines[0] = 0; },
         "no warp leads to the heroes' room"},
        {"a hunt for a monster that never comes", [](pack::Content& c) { huntMonsterSeven(c); },
         "quest 1 hunts monster 7, which no map, quest spawn or event brings"},
        {"the innkeeper stands in a yard that no way leads to",
         [](pack::Content& c) {
             // NPC 4 moves from the square to a yard. The village's one warp leads from map 152 to
             // map 0, so he stands on a map and still cannot be reached, which gets a different
             // reason from standing nowhere.
             c.mapFiles["square.map"] = "map 152 square\n" + pack::grassRoom("npc 3 2 2\nobject 1 9 9\n");
             c.mapFiles["yard.map"] = "map 153 yard\n" + pack::grassRoom("npc 4 5 5\n");
         },
         "quest 0 needs NPC 4, who stands only on maps that the party cannot walk to"},
        {"the smith speaks in the square, though he stands in his smithy",
         [](pack::Content& c) {
             // The area condition sets the scene on map 152, while NPC 2 stands only on 174 and no
             // command brings him first.
             scene(c, kAreaCondition, 152, 0, {{EvtCmd::NpcSay, 2}});
         },
         "event 1: NPC 2 speaks on map 152, where it does not stand and no earlier command brings it"},
        {"the scene after the innkeeper's report makes the smith speak",
         [](pack::Content& c) {
             // NPC 4 takes the report of quest 0 on map 152, so the scene is judged there although
             // its condition names no map.
             scene(c, kQuestCondition, 0, kFinished, {{EvtCmd::NpcSay, 2}});
         },
         "event 1: NPC 2 speaks on map 152"},
        {"a monster speaks where it does not spawn",
         [](pack::Content& c) {
             scene(c, kAreaCondition, 152, 0, {{EvtCmd::MonsterSay, 7}});
         },
         "event 1: monster 7 speaks on map 152"},
        {"a sign with no notice",
         [](pack::Content& c) {
             // Object 7 takes the place of object 1, and only notice row 1 was authored. The
             // reason gives the sign's number and its tile.
             c.mapFiles["square.map"] =
                 "map 152 square\n" + pack::grassRoom("npc 3 2 2\nnpc 4 5 5\nobject 7 8 8\n");
         },
         "map 152: the sign 7 at (8, 8) has no row in signs.tsv"},
    };
    for (const auto& broken : cases) {
        pack::Content content = village();
        broken.change(content);
        const auto problems = problemsOf(content);
        // Each change must break one rule and no other. The list may be empty when this fails, so
        // the message looks before it quotes the first problem.
        ASSERT_EQ(problems.size(), 1u) << broken.what << (problems.empty() ? "" : ": " + problems[0].reason);
        EXPECT_NE(problems[0].reason.find(broken.reason), std::string::npos)
            << broken.what << ": " << problems[0].reason;
    }
}

}  // namespace
