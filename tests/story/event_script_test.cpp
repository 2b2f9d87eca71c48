/*
 * Runs short event scripts on otherwise blank tables and checks what they leave behind after a
 * counted number of Evt_Process calls. A test first calls script(), which loads its rows, resets
 * the game and makes event 0 current at row 0; the characters, NPCs and grid objects it needs are
 * placed after that. Evt_nEvtData is the progress mark, since it moves past a row only when that
 * row is done. Tests of a scene's opening call Evt_Begin as well, while the others step straight
 * into the rows.
 */
#include <string>
#include <vector>

#include "game/character/attributes.h"
#include "game/character/movement.h"
#include "game/character/party_state.h"
#include "game/data/tables/events.h"
#include "game/data/tables/monsters.h"
#include "game/shell/frame.h"
#include "game/story/event_script.h"
#include "game/story/events.h"
#include "game/world/spawner.h"
#include "pack/bundle.h"
#include "playtest/invariants.h"
#include "runtime/key_layout.h"
#include "story_fixture.h"

namespace {

using namespace story_test;

// Parameters left out are zero, so {EvtCmd::CameraCentre} alone is a complete row.
struct Row {
    int cmd, p1 = 0, p2 = 0, p3 = 0;
};

// Packs x above the low eight bits and y into them: tile(4, 4) is 0x0404, or 1028. A y outside 0
// to 255 would spill into x.
constexpr int tile(int x, int y) {
    return (x << 8) | y;
}

class ScriptTest : public StoryTest {
protected:
    /// Event 0 runs these rows, on otherwise inert tables.
    void script(const std::vector<Row>& rows, bool solo = false,
                std::initializer_list<pack::CellEdit> extra = {}) {
        pack::Content content = pack::blankContent();
        for (int i = 0; i < static_cast<int>(rows.size()); ++i)
            pack::edit(content, {{EvtData, i, "nCmd", rows[i].cmd},
                                 {EvtData, i, "nParam1", rows[i].p1},
                                 {EvtData, i, "nParam2", rows[i].p2},
                                 {EvtData, i, "nParam3", rows[i].p3}});
        // Equal begin and end make an empty condition range, so event 0 has no conditions. Its
        // data starts at row 0, which lets the tests use an index into their row list directly as
        // a value of Evt_nEvtData.
        pack::edit(content, {{Evt, 0, "nCondBegin", 0},
                             {Evt, 0, "nCondEnd", 0},
                             {Evt, 0, "nDataIndex", 0},
                             {Evt, 0, "nDataCount", static_cast<int>(rows.size())},
                             {Evt, 0, "nSolo", solo ? 1 : 0}});
        // The caller's cells have to go in here, because the bundle below is built from the
        // content as it stands.
        pack::edit(content, extra);
        pack::Problems problems;
        const pack::Bundle bundle = pack::buildBundle(content, problems);
        // ASSERT macros return without a value on failure, so this helper has to stay void.
        ASSERT_TRUE(problems.empty());
        ASSERT_TRUE(pack::loadIntoArena(content, bundle));
        resetGame();
        Events_Reset();
        NPCLoc_Init();
        KeySet_Create(0);
        // Event 0 is made current by hand, with no scan and no Evt_Begin, so the first Evt_Process
        // already works on row 0.
        Evt_nEvent = 0;
        nGameState = GAMESTATE_EVENT;
        Evt_nEvtData = 0;
    }

    /// Steps until the script reaches `row`; the number of steps, or -1 after `limit`.
    static int stepsTo(int row, int limit = 100) {
        for (int steps = 1; steps <= limit; ++steps) {
            Evt_Process();
            // The test is >= because one step can run several rows and go past the one asked for.
            // At least one step is taken even if the row was reached before the call, so the
            // smallest result is 1.
            if (Evt_nEvtData >= row) return steps;
        }
        return -1;
    }

    static int ok() { return KeySet_nData[kKeyRoleOk]; }

    /// The main hero at (5,5) with a second member beside him at (6,5), both alive; the member.
    static int heroAndMember() {
        const int member = 1;
        charPool[member].kind = CharKind::Player;
        nPlayerList[1] = member;
        for (int row : {kHeroRow, member}) Char_SetAttribute(row, Attr::Hp, 10);
        Char_SetLocation(kHeroRow, 5, 5);
        Char_SetLocation(member, 6, 5);
        return member;
    }

    /// A living monster of table row `id` at (x, y); its character row.
    static int monsterAt(int id, int x, int y) {
        const int row = CharMan_Create(CharKind::Monster, kNone);
        charPool[row].monsterId = id;
        Char_SetAttribute(row, Attr::Hp, 10);
        Char_SetLocation(row, x, y);
        return row;
    }
};

TEST_F(ScriptTest, RecordsRunWithTheNextRowAndTheSceneEnds) {
    script({{EvtCmd::RecordNpcPlaced, 5, 3, tile(4, 4)},
            {EvtCmd::RecordNpcGone, 6, 3, tile(5, 5)},
            {EvtCmd::ForgetMap, 0, 3},
            {EvtCmd::CameraCentre, 0, 0, tile(2, 2)},
            {EvtCmd::RecordMapEmptied, 0, 4},
            {EvtCmd::ForgetNpc, 9},
            {EvtCmd::CaptionEnd},
            {EvtCmd::CaptionEnd}});
    // The three record rows do not end the step but the camera row does, so one call goes from row
    // 0 to row 4. The second call runs rows 4 and 5 and stops after the CaptionEnd in row 6, which
    // leaves the last CaptionEnd for a third call.
    Evt_Process();
    EXPECT_EQ(Evt_nEvtData, 4) << "rows 24, 25 and 28 ran with the camera row";
    for (int entry : NPCLoc_nData) EXPECT_EQ(entry, kNone) << "map 3's records are forgotten";
    Evt_Process();
    EXPECT_EQ(Evt_nEvtData, 7);
    // The low two bits of a record hold its kind. ForgetNpc for NPC 9 ran in the same step and
    // left this record alone.
    EXPECT_EQ(NPCLoc_nData[0] & 3, NPCLocKind::MapEmptied);
    Evt_Process();
    EXPECT_EQ(Evt_nEvtData, 8);

    // All eight rows are done, so this step only switches to Ending; the flag, the field state and
    // the cleared event come with the step after it.
    Evt_Process();
    EXPECT_EQ(Evt_nPlayState, EvtPlay::Ending);
    Evt_Process();
    EXPECT_EQ(Evt_GetState(0), 1) << "with nobody to bring back the end comes on the next step";
    EXPECT_EQ(nGameState, GAMESTATE_FIELD);
    EXPECT_EQ(Evt_nEvent, kNone);
}

TEST_F(ScriptTest, SkipModePassesOverCaptionsButRunsEveryOtherRow) {
    script({{EvtCmd::Caption, 1, 0},
            {EvtCmd::CaptionEnd},
            {EvtCmd::Caption, 0, 0},
            {EvtCmd::CameraCentre},
            {EvtCmd::CameraCentre}});
    // Without skip mode a CaptionEnd ends the step. Here the first call goes through rows 0 to 2
    // and ends only after the camera row 3, so the mark is at 4; the second camera row still takes
    // a step of its own.
    Evt_bSkip = 1;
    EXPECT_EQ(stepsTo(4), 1);
    EXPECT_EQ(stepsTo(5), 1);
}

TEST_F(ScriptTest, ATimedCaptionClosesByItselfAndAnotherWaitsForOk) {
    // The first parameter makes the difference: the caption with 1 closes unaided, the one with 0
    // stays open until a key is pressed.
    script({{EvtCmd::Caption, 1, 0}, {EvtCmd::Caption, 0, 0}, {EvtCmd::CameraCentre}});
    const int steps = stepsTo(1);
    EXPECT_GE(steps, 20);
    EXPECT_LE(steps, 23);

    EXPECT_EQ(stepsTo(2, 40), -1) << "the second caption waits";
    EXPECT_EQ(Evt_nPlayState, EvtPlay::Caption);
    // A single press need not close the caption, so up to three are sent. The loop stops as soon
    // as the state changes, so no spare press reaches the running script.
    for (int press = 0; press < 3 && Evt_nPlayState == EvtPlay::Caption; ++press) Evt_PressKey(ok());
    EXPECT_EQ(Evt_nPlayState, EvtPlay::Running);
    EXPECT_EQ(stepsTo(2, 1), 1);
}

TEST_F(ScriptTest, AFadeOutLeavesTheScreenCoveredUntilAFadeIn) {
    script({{EvtCmd::FadeOut, 0, 0, 0x203040},
            {EvtCmd::CameraCentre},
            {EvtCmd::FadeIn, 0, 0, 0x203040},
            {EvtCmd::CameraCentre}});
    Evt_Process();
    EXPECT_EQ(Evt_nFade, 3) << "it starts nearly clear";
    // Together with the step taken above, the fade out lasts 13 steps, the same as the fade in
    // measured below. Level 0 is full cover, and kNone means that no overlay is drawn.
    EXPECT_EQ(stepsTo(1), 12);
    EXPECT_EQ(Evt_nFade, 0);
    EXPECT_EQ(Evt_nColor, 0x203040);
    EXPECT_EQ(stepsTo(2), 1);
    EXPECT_EQ(Evt_nFade, 0) << "still covered";
    EXPECT_EQ(stepsTo(3), 13);
    EXPECT_EQ(Evt_nFade, kNone);
}

TEST_F(ScriptTest, EveryNpcOfAnIdVanishesOneAfterAnother) {
    struct Case {
        int fade;
        int steps;
    };
    // Two NPCs share the id. In mode 0 each takes nine steps and one more ends the row, which
    // makes 19; in mode 2 each takes a single step, which makes 3.
    for (const Case c : {Case{0, 2 * 9 + 1}, Case{2, 2 + 1}}) {
        // Building the script again inside the loop puts the row mark back to 0 and gives the
        // second case a fresh game.
        script({{EvtCmd::NpcVanish, 5, c.fade, 0}, {EvtCmd::CameraCentre}});
        ASSERT_NE(NPCMan_Create(NpcObject::Npc, 5, 1, 2, 2), kNone);
        ASSERT_NE(NPCMan_Create(NpcObject::Npc, 5, 1, 6, 2), kNone);
        EXPECT_EQ(stepsTo(1), c.steps) << "fade mode " << c.fade;
        EXPECT_EQ(NPCMan_GetNPC(5), kNone);
        EXPECT_EQ(Map_GetObject(2, 2), kNone);
        EXPECT_EQ(Map_GetObject(6, 2), kNone);
    }
}

TEST_F(ScriptTest, AnNpcWalksTileByTileAndLeavesEachCellAsItFoundIt) {
    script(
        {{EvtCmd::NpcWalk, 5, 0, tile(4, 4)}, {EvtCmd::NpcWalk, 5, 0, tile(6, 4)}, {EvtCmd::CameraCentre}});
    const int npc = NPCMan_Create(NpcObject::Npc, 5, 1, 4, 4);
    // Character 3 exists only as a grid entry here, on the one cell between the NPC's start and
    // its target. The NPC has to put that entry back when it moves on.
    Map_SetObject(MapObject::kCharacter, 3, 5, 4);
    EXPECT_EQ(stepsTo(1), 1) << "already on its target";
    // From x 4 to x 6 is two tiles: 2 * 2 + 1 = 5.
    EXPECT_EQ(stepsTo(2), 5) << "two frames a tile, and one to stand";
    EXPECT_EQ(NPC_GetTileX(npc), 6);
    EXPECT_EQ(Map_GetObjectIDWithType(6, 4, MapObject::kNpc), npc);
    EXPECT_EQ(Map_GetObject(4, 4), kNone);
    EXPECT_EQ(Map_GetObjectIDWithType(5, 4, MapObject::kCharacter), 3)
        << "the character it passed is still there";
}

TEST_F(ScriptTest, AnNpcWalkingToTheHeroVanishesAndLeavesThePassedCellAsItWas) {
    // The row names no tile: with the second parameter at 1 the NPC heads for the main hero, who
    // is put at (6,4) below.
    script({{EvtCmd::NpcWalk, 5, 1}, {EvtCmd::CameraCentre}});
    const int npc = NPCMan_Create(NpcObject::Npc, 5, 1, 4, 4);
    Map_SetObject(MapObject::kCharacter, 3, 5, 4);
    Char_SetLocation(kHeroRow, 6, 4);
    // Two tiles at two steps each make 4. The extra standing step of an ordinary walk is missing,
    // because the NPC is freed on arrival.
    EXPECT_EQ(stepsTo(1), 4) << "one tile, then the step onto the hero";
    EXPECT_EQ(NPC_GetNPCData(npc), kFreeNpcData);
    EXPECT_EQ(Map_GetObjectIDWithType(5, 4, MapObject::kCharacter), 3) << "the cell it left last";
    EXPECT_EQ(Map_GetObject(4, 4), kNone);
    // The NPC's last step goes onto this cell, so its removal must not take the hero off the grid.
    EXPECT_EQ(Map_GetObjectIDWithType(6, 4, MapObject::kCharacter), kHeroRow);
}

TEST_F(ScriptTest, AScriptedDeathOrReplacementLetsTheSpawnPointCountDown) {
    constexpr int kWolf = 50, kBat = 51;
    script({{EvtCmd::MonsterDie, kWolf, 0, tile(3, 3)},
            {EvtCmd::MonsterReplace, kBat, 4, 9},
            {EvtCmd::CameraCentre}},
           false,
           // Breakable, so that each stands on its point's own tile, like the odd stand-in.
           {{Monster, kWolf, "nType", 1},
            {Monster, kBat, "nType", 1},
            {Monster, 206, "nType", 1},
            {Monster, 206, "nImageIndex", 3},
            {Monster, kWolf, "nLevel", 5},
            {Monster, kWolf, "nImageIndex", 3},
            {Monster, kBat, "nLevel", 5},
            {Monster, kBat, "nImageIndex", 3},
            {MonImg, 3, "nLife", 100},
            {MonImg, 3, "nSize", 1}});
    Spawner_Reset();
    GenData_Add(SpawnKind::kMonster, 3, 3, kMonsterRespawnTicks, kWolf);
    GenData_Add(SpawnKind::kMonster, 9, 9, kMonsterRespawnTicks, kBat);
    Gen_Init();
    Gen_Process();
    // Point 0 at (3,3) has to hold the wolf and point 1 at (9,9) the bat. The ids are written over
    // whatever the points spawned, so that the two script rows find their monsters.
    for (int point : {0, 1}) {
        ASSERT_TRUE(GenTimerWord::Alive::get(Gen_nData[point]));
        charPool[GenTimerWord::Spawned::get(Gen_nData[point])].monsterId = point == 0 ? kWolf : kBat;
    }
    EXPECT_GT(stepsTo(2, 20), 0);
    for (int point : {0, 1}) {
        EXPECT_FALSE(GenTimerWord::Alive::get(Gen_nData[point])) << "point " << point;
        // The countdown begins at the full period that was given to GenData_Add.
        EXPECT_EQ(GenTimerWord::Countdown::get(Gen_nData[point]), kMonsterRespawnTicks) << "point " << point;
    }
}

TEST_F(ScriptTest, RowsNamingWhatIsNotThereEndAtOnce) {
    script({{EvtCmd::CameraGlide, 0, 3, 77},
            {EvtCmd::NpcWalk, 5, 0, tile(3, 3)},
            {EvtCmd::MonsterDie, 77, 0, 0},
            {EvtCmd::Sign, 5, 4, 1},
            {EvtCmd::NpcVanish, 5, 0, tile(1, 1)},
            {EvtCmd::CameraCentre}});
    // A limit of one step turns a row that waits for its missing NPC or monster into -1, so this
    // loop fails at the row that would hang a scene.
    for (int row = 1; row <= 5; ++row) EXPECT_EQ(stepsTo(row, 1), 1) << "row " << row - 1;
}

TEST_F(ScriptTest, PlacingTheHeroAfterAMapChangeRecordsTheReturnPoint) {
    script({{EvtCmd::PlaceHero, 0, 1, tile(3, 5)}, {EvtCmd::CameraCentre}});
    Map_nID = 9;
    Evt_bMapChanged = 1;
    // The hero's old coordinates belong to the old map; someone else stands there on this one.
    charPool[kHeroRow].tileX = 7;
    charPool[kHeroRow].tileY = 7;
    Map_SetObject(MapObject::kCharacter, 4, 7, 7);
    Party_nLoc = 0;

    EXPECT_EQ(stepsTo(1), 1);
    EXPECT_EQ(charPool[kHeroRow].tileX, 3);
    EXPECT_EQ(charPool[kHeroRow].tileY, 5);
    EXPECT_EQ(charPool[kHeroRow].direction, 1);
    EXPECT_EQ(Map_GetObjectIDWithType(3, 5, MapObject::kCharacter), kHeroRow);
    // Clearing the cell at the hero's old coordinates would have taken character 4 off the new
    // map.
    EXPECT_EQ(Map_GetObjectIDWithType(7, 7, MapObject::kCharacter), 4);
    EXPECT_EQ(PartyLoc::Map::get(Party_nLoc), 9);
    EXPECT_EQ(PartyLoc::EntryX::get(Party_nLoc), 3);
    EXPECT_EQ(PartyLoc::EntryY::get(Party_nLoc), 5);
    // The placement uses up the flag once the return point has been recorded.
    EXPECT_EQ(Evt_bMapChanged, 0);
}

TEST_F(ScriptTest, ASoloEventSendsTheOthersAwayAndBringsThemBack) {
    script({{EvtCmd::CameraCentre}}, true);
    const int member = heroAndMember();
    // The selection starts on the member, so that the switch to the main hero shows in all three
    // variables.
    nSelectedCharacter = pSelectedCharacter = member;
    nSelectedCharIndex = 1;

    Evt_Begin();
    ASSERT_EQ(Evt_nPlayState, EvtPlay::SoloOpening);
    EXPECT_EQ(pSelectedCharacter, kHeroRow) << "the main hero leads the scene";
    EXPECT_EQ(nSelectedCharacter, kHeroRow) << "and taps steer the same hero";
    EXPECT_EQ(nSelectedCharIndex, 0);
    // Seven steps only play the vanishing. The eighth takes the member off the grid and runs the
    // single row too, which is why the mark is at 1 right after it.
    for (int step = 0; step < 7; ++step) Evt_Process();
    EXPECT_EQ(Map_GetObjectIDWithType(6, 5, MapObject::kCharacter), member) << "still vanishing";
    Evt_Process();
    EXPECT_EQ(Map_GetObject(6, 5), kNone) << "gone while the rows run";
    EXPECT_EQ(Evt_nEvtData, 1);
    // The rows are used up, so this step turns to Ending and puts the member back on the grid at
    // once. Seven more steps show him appearing, and the one after them sets the flag.
    Evt_Process();
    EXPECT_EQ(Evt_nPlayState, EvtPlay::Ending);
    EXPECT_EQ(Map_GetObjectIDWithType(6, 5, MapObject::kCharacter), member) << "back on its own tile";
    for (int step = 0; step < 7; ++step) Evt_Process();
    EXPECT_EQ(Evt_GetState(0), 0) << "the members take seven frames to appear";
    Evt_Process();
    EXPECT_EQ(Evt_GetState(0), 1);
}

TEST_F(ScriptTest, TheSceneClearsTheFieldButKeepsItsBossesAndComesBackAfter) {
    constexpr int kWolf = 50, kBoss = 51, kCoffer = 140, kElder = 3;
    // The monster type decides who leaves: type 2 is lifted off the grid, type 8 stays on it.
    script({{EvtCmd::CameraCentre}}, false, {{Monster, kWolf, "nType", 2}, {Monster, kBoss, "nType", 8}});
    const int wolf = monsterAt(kWolf, 2, 2);
    const int boss = monsterAt(kBoss, 3, 2);
    const int coffer = NPCMan_Create(NpcObject::Npc, kCoffer, 1, 4, 2);
    const int elder = NPCMan_Create(NpcObject::Npc, kElder, 1, 5, 2);
    NPC_SetState(elder, NpcState::QuestOffered);

    Evt_Begin();
    EXPECT_EQ(Map_GetObject(2, 2), kNone) << "an ordinary monster leaves the field";
    EXPECT_EQ(Map_GetObjectIDWithType(3, 2, MapObject::kCharacter), boss) << "a story boss stays";
    EXPECT_EQ(Map_GetObject(4, 2), kNone) << "a chance visitor leaves";
    EXPECT_EQ(NPC_GetState(elder), NpcState::None) << "no marks while the scene runs";
    EXPECT_EQ(pSelectedCharacter, kHeroRow);

    // This is the row's own step. The two calls after it switch to Ending and finish the event;
    // with no solo members to bring back there is nothing to wait for.
    EXPECT_EQ(stepsTo(1), 1);
    Evt_Process();
    Evt_Process();
    ASSERT_EQ(Evt_GetState(0), 1);
    EXPECT_EQ(Map_GetObjectIDWithType(2, 2, MapObject::kCharacter), wolf) << "back on its empty cell";
    EXPECT_EQ(Map_GetObjectIDWithType(4, 2, MapObject::kNpc), coffer);
}

TEST_F(ScriptTest, TheFieldCheckLetsAScenesLiftedMonstersAndMembersBeButNotTheMainHero) {
    constexpr int kWolf = 50;
    script({{EvtCmd::CameraCentre}}, true, {{Monster, kWolf, "nType", 2}});
    heroAndMember();
    monsterAt(kWolf, 2, 2);
    // The shell state is changed for the check and put back at the end, so that it does not leak
    // into other tests.
    const int shell = nState;
    nState = ShellState::Game;
    nGameState = GAMESTATE_EVENT;
    auto faults = [] {
        std::vector<std::string> found;
        playtest::checkGrid(&found);
        return found;
    };

    Evt_Begin();
    // Eight steps are what the solo opening needs before the member is off the grid; the wolf has
    // been lifted as well by then.
    for (int step = 0; step < 8; ++step) Evt_Process();
    ASSERT_EQ(Map_GetObject(2, 2), kNone);
    ASSERT_EQ(Map_GetObject(6, 5), kNone);
    EXPECT_EQ(faults(), std::vector<std::string>{});

    // The main hero is not lifted by a scene, so an empty cell under him must still be reported,
    // and as the only fault.
    Map_ResetObject(5, 5);
    EXPECT_EQ(faults(), std::vector<std::string>{"character 0 stands at 5,5 but the grid holds -1 there"});
    nState = shell;
}

TEST_F(ScriptTest, AnEventThatEndsStartsTheNextOneWaitingForIt) {
    script({{EvtCmd::CameraCentre}}, false,
           {{Evt, 1, "nCondBegin", 0},
            {Evt, 1, "nCondEnd", 1},
            {Evt, 1, "nDataIndex", 0},
            {Evt, 1, "nDataCount", 1},
            {EvtCond, 0, "nType", EvtCondKind::EventFlag},
            {EvtCond, 0, "nOption1", 0},
            {EvtCond, 0, "nOption2", 1}});
    // Event 1 shares data row 0, and its one condition asks for event 0's flag to be 1. It can
    // therefore start only if that flag is set before the closing scan runs.
    EXPECT_EQ(stepsTo(1), 1);
    Evt_Process();
    Evt_Process();
    EXPECT_EQ(Evt_GetState(0), 1);
    EXPECT_EQ(Evt_nEvent, 1) << "the scan at the end found the event that waited for this one";
    EXPECT_EQ(nGameState, GAMESTATE_EVENT);
    EXPECT_EQ(Evt_nEvtData, 0) << "and it begins at its first row";
}

}  // namespace
