/*
 * Steps the event interpreter through a table of cases and compares the game state with what each
 * command should leave behind. All the cases are packed into one bundle first, with case e
 * becoming event e. For each case the loop then calls start, setup, a bounded number of
 * Evt_Process steps and check, in that order. The pools, the map, the camera and the event cursor
 * are globals shared by all cases, so start has to reset them before setup places anything. The
 * number of steps is tested as well, since it shows how long a command holds its row.
 */
#include <functional>
#include <string>
#include <vector>

#include "game/character/actions.h"
#include "game/character/attributes.h"
#include "game/character/character_creation.h"
#include "game/character/movement.h"
#include "game/character/party_state.h"
#include "game/data/ids/items.h"
#include "game/data/tables/actions.h"
#include "game/data/tables/events.h"
#include "game/data/tables/items.h"
#include "game/data/tables/monsters.h"
#include "game/data/tables/quests.h"
#include "game/item/item_pool.h"
#include "game/item/map_items.h"
#include "game/online/connection.h"
#include "game/shell/frame.h"
#include "game/story/event_script.h"
#include "game/story/events.h"
#include "game/ui/list_widget.h"
#include "game/world/camera.h"
#include "pack/bundle.h"
#include "runtime/key_layout.h"
#include "runtime/media_arena.h"
#include "story_fixture.h"

// Every command of the script interpreter: each case is an event of its own whose rows run on a
// 16 x 16 map, and what the rows did is checked once the script has moved past them.

namespace {

using namespace story_test;

// The fields go into nCmd and nParam1 to nParam3 of an EvtData row. Parameters left out are zero,
// so a row with only a command passes three zeros.
struct Row {
    int cmd, p1 = 0, p2 = 0, p3 = 0;
};

// Packs x above the low eight bits and y into them: tile(3, 6) is 0x306. y has to stay below 256
// or it would run into x, and bit 16 stays free for a flag while x is below 256 too.
constexpr int tile(int x, int y) {
    return (x << 8) | y;
}
// Tiles are 32 units wide and the camera is compared by the middle of one: centre(12) is 12 * 32 +
// 16 = 400.
constexpr int centre(int t) {
    return t * 32 + 16;
}

constexpr int kGuard = 5;
constexpr int kFarmer = 6;
constexpr int kWolf = 50;
constexpr int kTalkQuest = 0;
constexpr int kScriptedQuest = 1;
constexpr int kPotion = 293;
// The index in Net_nDataInfo where the arena command is expected to leave its stage.
constexpr int kArenaStageWord = 7;
constexpr int kEmptyMap = 238;
// Target modes of the rows that name a character.
constexpr int kOnTile = 0, kOnHero = 1, kOnMonster = 3, kOnNpc = 4;

// Gives the NPC's pool row, not its id, which is why the checks compare it with NPCMan_GetNPC.
int npcAt(int x, int y) {
    return Map_GetObjectIDWithType(x, y, MapObject::kNpc);
}
int characterAt(int x, int y) {
    return Map_GetObjectIDWithType(x, y, MapObject::kCharacter);
}
int npc(int id, int x, int y) {
    return NPCMan_Create(NpcObject::Npc, id, 1, x, y);
}
// Returns the character row. It uses EXPECT_NE because googletest's ASSERT macros can only be used
// in functions that return void.
int wolf(int x, int y) {
    const int row = CharMan_CreateMonster(kWolf, 1, x, y, Direction::kDown, false, true);
    EXPECT_NE(row, kNone);
    return row;
}
// Scans the pool for the first row that has the wolf's kind and id and is still valid, so a wolf
// that has died is not found. A check that indexes charPool with the result relies on a wolf being
// alive.
int liveWolf() {
    for (int row = 0; row < kCharPoolSize; ++row)
        if (charPool[row].kind == CharKind::Monster && charPool[row].monsterId == kWolf &&
            Char_CheckValid(row))
            return row;
    return kNone;
}
/// A fully built hero who leads the party, standing at (x, y).
int hero(int x, int y) {
    Pool<int, kStatCount> stats{};
    stats.fill(5);
    // The character pool is set up afresh here, so a setup that needs both a hero and a wolf has
    // to call hero first.
    CharMan_Init();
    const int row = CharMan_CreatePlayer(0, stats, kHeroLevel, false, kNone, kNone);
    // Both attributes are written directly, and their recalculate flags are cleared so that the 10
    // is not replaced by a value worked out from the stats.
    for (const Attr a : {Attr::Hp, Attr::MaxHp}) {
        charPool[row].attributes[static_cast<int>(a)] = 10;
        charPool[row].recalculate[static_cast<int>(a)] = 0;
    }
    Party_Set(row, 0);
    // The main player and the controlled character start out the same. The walking cases check
    // that they are the same again when the walk is over.
    Save_nMainPlayer = pSelectedCharacter = row;
    // The hero was created without a tile, so he takes his place on the map only here.
    Char_SetLocation(row, x, y);
    return row;
}

// One row of the test table. setup runs after the reset, during after the first step, and check
// only if the script got past the rows. With both step limits left at 1, the rows have to be
// finished within a single Evt_Process call.
struct Case {
    const char* name;
    std::vector<Row> rows;
    std::function<void()> setup;
    std::function<void()> check;
    /// The rows must have run after at most this many steps, and not before `minSteps`.
    int maxSteps = 1;
    int minSteps = 1;
    /// Answers the dialogue with OK whenever the scene waits for it.
    bool answer = false;
    /// Checked after the first step, while the row runs.
    std::function<void()> during = nullptr;
};

class EventCommands : public StoryTest {
protected:
    // Loading a map makes the textures of its tiles, which live in the media arena.
    void TearDown() override { WV_releaseMediaData(); }

    /// One event per case, each with its rows and a closing camera row, in a single bundle.
    static void build(const std::vector<Case>& cases) {
        pack::Content content = pack::blankContent();
        // Counts EvtData rows across all events, so that the events lie one after another in the
        // table.
        int data = 0;
        for (int e = 0; e < static_cast<int>(cases.size()); ++e) {
            std::vector<Row> rows = cases[e].rows;
            // The closing row gives the cursor a place to rest after the case's own rows. The
            // check runs before this row does: its CameraCentre aims at tile (0, 0) and would
            // otherwise spoil the cases that compare the camera's position.
            rows.push_back({EvtCmd::CameraCentre});
            // The count includes the closing row. If case 0 has one row of its own, it takes data
            // rows 0 and 1, and event 1 begins at row 2.
            pack::edit(content, {{Evt, e, "nCondBegin", 0},
                                 {Evt, e, "nCondEnd", 0},
                                 {Evt, e, "nDataIndex", data},
                                 {Evt, e, "nDataCount", static_cast<int>(rows.size())}});
            for (const Row& r : rows) {
                pack::edit(content, {{EvtData, data, "nCmd", r.cmd},
                                     {EvtData, data, "nParam1", r.p1},
                                     {EvtData, data, "nParam2", r.p2},
                                     {EvtData, data, "nParam3", r.p3}});
                ++data;
            }
        }
        // The wolf needs rows in two tables: its Monster row points through nImageIndex to MonImg
        // row 3, which holds its life and size. The two quests differ in type because one case
        // begins a Talk quest and another finishes a Scripted one.
        pack::edit(content, {{Monster, kWolf, "nType", 2},
                             {Monster, kWolf, "nLevel", 1},
                             {Monster, kWolf, "nImageIndex", 3},
                             {MonImg, 3, "nLife", 100},
                             {MonImg, 3, "nSize", 1},
                             {QuestData, kTalkQuest, "nType", QuestType::Talk},
                             {QuestData, kScriptedQuest, "nType", QuestType::Scripted},
                             {ItemData, kPotion, "nClass", 1},
                             // A stand and a walk, so that the scripted walks move.
                             {ActData, 0, "nFrameIndex", 0},
                             {ActData, 0, "nAfterAction", 1},
                             {ActData, 0, "nCastType", -1},
                             {ActData, 0, "nCastParam", -1},
                             {ActData, 1, "nFrameIndex", 1},
                             {ActData, 1, "nAfterAction", 2},
                             {ActData, 1, "nCastType", -1},
                             {ActData, 1, "nCastParam", -1}});
        pack::Problems problems;
        const pack::Bundle bundle = pack::buildBundle(content, problems);
        ASSERT_TRUE(problems.empty());
        ASSERT_TRUE(pack::loadIntoArena(content, bundle));
    }

    // Puts the shared state back and points the interpreter at event e. The event tables must
    // already be loaded, because the first data row is read from Evt_nDataIndex.
    static void start(int e) {
        resetGame();
        Events_Reset();
        NPCLoc_Init();
        EvtScript_Reset();
        // Fills the key table from which the test loop takes its OK key.
        KeySet_Create(0);
        ActMan_Init();
        // Tiles 0 to 15 in both directions cover the whole 16 x 16 map.
        Process_nBeginTileX = Process_nBeginTileY = 0;
        Process_nEndTileX = Process_nEndTileY = 15;
        g_nCurrentTime = 1000;
        // A camera that can centre on any tile of the middle of the map.
        Focus_SetLimits(48, 48);
        Char_SetLocation(kHeroRow, 1, 1);
        Map_nID = kNone;
        // The event is made current by hand instead of through its begin condition. The cursor
        // starts on the event's first data row and moves on as rows finish.
        Evt_nEvent = e;
        nGameState = GAMESTATE_EVENT;
        Evt_SetPlayState(EvtPlay::Running);
        Evt_nEvtData = Evt_nDataIndex[e];
    }
};

TEST_F(EventCommands, EachCommandDoesItsWorkAndHandsOnToTheNextRow) {
    const std::vector<Case> cases = {
        {"an NPC appears and fades in",
         {{EvtCmd::NpcAppear, kGuard, 0, tile(3, 3)}},
         [] {},
         [] {
             // With a second parameter of 0 the fade holds the row for exactly nine steps. The
             // next case passes 2 and must finish in one.
             EXPECT_EQ(npcAt(3, 3), NPCMan_GetNPC(kGuard));
             EXPECT_EQ(NPC_GetState(NPCMan_GetNPC(kGuard)), NpcState::None);
         },
         9,
         9},
        {"an NPC appears at once",
         {{EvtCmd::NpcAppear, kGuard, 2, tile(3, 3)}},
         [] {},
         [] { EXPECT_NE(npcAt(3, 3), kNone); }},
        {"an NPC vanishes",
         {{EvtCmd::NpcVanish, kGuard, 2, 0}},
         [] { npc(kGuard, 2, 2); },
         [] { EXPECT_EQ(NPCMan_GetNPC(kGuard), kNone); },
         2,
         2},
        {"every NPC is removed",
         {{EvtCmd::NpcRemoveAll}},
         [] {
             // Two NPCs with different ids on different tiles show that the command, which is
             // given no id, removes more than one.
             npc(kGuard, 2, 2);
             npc(kFarmer, 4, 2);
         },
         [] {
             EXPECT_EQ(npcAt(2, 2), kNone);
             EXPECT_EQ(npcAt(4, 2), kNone);
         }},
        {"an NPC speaks until the player answers",
         {{EvtCmd::NpcSay, kGuard, 0}},
         [] { npc(kGuard, 2, 2); },
         [] {
             EXPECT_EQ(Evt_nPlayState, EvtPlay::Running);
             EXPECT_EQ(NPC_GetState(NPCMan_GetNPC(kGuard)), NpcState::None);
         },
         4,
         2,
         true,
         [] {
             // This runs after the first step but before the loop presses OK, so the scene is
             // still waiting and the speaker still carries his mark. The check afterwards wants
             // both gone.
             EXPECT_EQ(Evt_nPlayState, EvtPlay::Talking);
             EXPECT_EQ(NPC_GetState(NPCMan_GetNPC(kGuard)), NpcState::DialogueOpen);
         }},
        {"a missing NPC's line is still shown",
         {{EvtCmd::NpcSay, kGuard, 0}},
         [] {},
         [] { EXPECT_EQ(Evt_nPlayState, EvtPlay::Running); },
         4,
         2,
         true},
        {"an NPC walks tile by tile",
         {{EvtCmd::NpcWalk, kGuard, 0, tile(4, 2)}},
         [] { npc(kGuard, 2, 2); },
         [] {
             // Two tiles take exactly five steps, and the tile he started from must be free again.
             EXPECT_EQ(npcAt(4, 2), NPCMan_GetNPC(kGuard));
             EXPECT_EQ(npcAt(2, 2), kNone);
         },
         5,
         5},
        {"an NPC that walks onto loot lays it beside itself",
         {{EvtCmd::NpcWalk, kGuard, 0, tile(4, 2)}},
         [] {
             npc(kGuard, 2, 2);
             ItemMap_Init();
             // The loot lies on the last tile of the walk, so it has to move before the NPC can
             // end there.
             const int item = ItemMan_Allocate();
             Item_SetItemData(item, kMoneyItem);
             ItemMap_DropItem(item, 4, 2);
         },
         [] {
             EXPECT_EQ(npcAt(4, 2), NPCMan_GetNPC(kGuard));
             EXPECT_FALSE(Map_GetItem(4, 2));
             EXPECT_EQ(ItemMap_GetCount(4, 1), 1) << "the first free neighbour in row order";
         },
         5,
         5},
        {"a missing walker ends the row",
         {{EvtCmd::NpcWalk, kGuard, 0, tile(4, 2)}},
         [] {},
         [] { EXPECT_EQ(NPCMan_GetNPC(kGuard), kNone); }},
        {"an NPC turns into another",
         {{EvtCmd::NpcReplace, kGuard, kOnNpc, kFarmer}},
         [] { npc(kGuard, 3, 3); },
         [] {
             // The new NPC has to take over the old one's tile, since the row's three parameters
             // hold the old id, the target mode and the new id and leave no room for a position.
             EXPECT_EQ(NPCMan_GetNPC(kGuard), kNone);
             EXPECT_EQ(npcAt(3, 3), NPCMan_GetNPC(kFarmer));
         }},
        {"an NPC turns into a monster",
         {{EvtCmd::NpcReplace, kGuard, kOnMonster, kWolf}},
         [] { npc(kGuard, 3, 3); },
         [] {
             EXPECT_EQ(npcAt(3, 3), kNone);
             // This would also hold if both sides were kNone, so the next line asks for a living
             // wolf.
             EXPECT_EQ(characterAt(3, 3), liveWolf());
             EXPECT_NE(liveWolf(), kNone);
         }},
        {"a monster appears",
         {{EvtCmd::MonsterAppear, kWolf, Direction::kLeft, tile(5, 5)}},
         [] {},
         [] {
             // The ASSERT leaves only this lambda, and does so before two kNone values could
             // compare as equal.
             ASSERT_NE(liveWolf(), kNone);
             EXPECT_EQ(characterAt(5, 5), liveWolf());
         }},
        {"a monster dies",
         {{EvtCmd::MonsterDie, kWolf, 0, 0}},
         [] { wolf(5, 5); },
         [] {
             // The victim is found by its monster id here. The next case names no monster: it sets
             // bit 16 on the tile, 0x505 | 0x10000 = 0x10505, and whoever stands there dies.
             EXPECT_EQ(liveWolf(), kNone);
             EXPECT_EQ(characterAt(5, 5), kNone);
         },
         9,
         9},
        {"whoever stands on a tile dies",
         {{EvtCmd::MonsterDie, 0, 0, tile(5, 5) | (1 << 16)}},
         [] { wolf(5, 5); },
         [] { EXPECT_EQ(characterAt(5, 5), kNone); },
         9,
         9},
        {"a monster speaks until the player answers",
         {{EvtCmd::MonsterSay, kWolf, 0}},
         [] { wolf(5, 5); },
         [] { EXPECT_EQ(Evt_nPlayState, EvtPlay::Running); },
         4,
         2,
         true},
        {"a monster walks",
         {{EvtCmd::MonsterWalk, kWolf, 0, tile(7, 5)}},
         [] {
             // The hero stands away from the wolf's path. The limit of 600 steps is only a cap for
             // a walk driven by action frames, while the minimum of 2 rules out a jump straight to
             // the goal.
             hero(1, 1);
             wolf(5, 5);
         },
         [] {
             EXPECT_EQ(charPool[liveWolf()].tileX, 7);
             EXPECT_EQ(charPool[liveWolf()].tileY, 5);
         },
         600,
         2},
        {"a missing monster does not walk",
         {{EvtCmd::MonsterWalk, kWolf, 0, tile(7, 5)}},
         [] {},
         [] { EXPECT_EQ(liveWolf(), kNone); }},
        {"a monster turns into an NPC",
         {{EvtCmd::MonsterReplace, kWolf, kOnNpc, kFarmer}},
         [] { wolf(5, 5); },
         [] {
             // The reverse of the NPC's change into a monster: the character goes and an NPC holds
             // its tile.
             EXPECT_EQ(liveWolf(), kNone);
             EXPECT_EQ(npcAt(5, 5), NPCMan_GetNPC(kFarmer));
         }},
        {"the camera centres on a tile",
         {{EvtCmd::CameraCentre, 0, 0, tile(12, 13)}},
         [] {},
         [] {
             EXPECT_EQ(Focus_nX, centre(12));
             EXPECT_EQ(Focus_nY, centre(13));
         }},
        {"the camera glides to a tile",
         {{EvtCmd::CameraGlide, 0, kOnTile, tile(13, 12)}},
         [] { Focus_SetLocation(centre(8), centre(8)); },
         [] {
             // From centre(8) = 272 the camera has 160 units to go in x but only 128 in y, and it
             // must land exactly on both.
             EXPECT_EQ(Focus_nX, centre(13));
             EXPECT_EQ(Focus_nY, centre(12));
         },
         40,
         3},
        {"the camera glides to an NPC",
         {{EvtCmd::CameraGlide, 0, kOnNpc, kFarmer}},
         [] {
             // The target lies at smaller coordinates in both directions, 400 to 272 and 400 to
             // 208, so this glide runs backwards, and its goal comes from the NPC's tile.
             Focus_SetLocation(centre(12), centre(12));
             npc(kFarmer, 8, 6);
         },
         [] {
             EXPECT_EQ(Focus_nX, centre(8));
             EXPECT_EQ(Focus_nY, centre(6));
         },
         40,
         3},
        {"a glide to a missing monster ends the row",
         {{EvtCmd::CameraGlide, 0, kOnMonster, kWolf}},
         [] {},
         [] {}},
        {"the screen shakes and settles where it was",
         {{EvtCmd::Shake}},
         [] { Focus_SetLocation(centre(10), centre(10)); },
         [] {
             // After exactly eleven steps no offset from the shaking may remain.
             EXPECT_EQ(Focus_nX, centre(10));
             EXPECT_EQ(Focus_nY, centre(10));
         },
         11,
         11},
        {"an NPC strikes the hero",
         {{EvtCmd::NpcStrike, kGuard, kOnHero}},
         [] { hero(3, 3); },
         [] {},
         13,
         13,
         false,
         [] { EXPECT_NE(charPool[Save_nMainPlayer].effectRow, kNone) << "the hero is hit"; }},
        {"a monster strikes a monster",
         {{EvtCmd::MonsterStrike, kWolf, kOnMonster, kWolf}},
         [] {
             // The row names the wolf as striker and as target, so a single wolf serves for both.
             // The hero has to be created first because that sets up the character pool again.
             hero(1, 1);
             wolf(5, 5);
         },
         [] {},
         13,
         13,
         false,
         [] { EXPECT_NE(charPool[liveWolf()].effectRow, kNone) << "the wolf is hit"; }},
        {"a strike at nobody ends the row",
         {{EvtCmd::MonsterStrike, kWolf, kOnTile, tile(9, 9)}},
         [] {},
         [] {}},
        {"the hero strikes a monster",
         {{EvtCmd::HeroStrike, 0, kOnMonster, kWolf}},
         [] {
             // The hero stands on the tile next to the wolf. The strike holds its row for 13
             // steps, like the other two strikes that find a target.
             hero(4, 5);
             wolf(5, 5);
         },
         [] {},
         13,
         13},
        {"the field freezes for a while",
         {{EvtCmd::FreezeField, 8}},
         [] {},
         [] { EXPECT_EQ(Evt_nPlayState, EvtPlay::Running); },
         3,
         3,
         false,
         [] { EXPECT_EQ(Evt_nPlayState, EvtPlay::Frozen); }},
        {"a quest begins",
         {{EvtCmd::QuestBegin, kTalkQuest}},
         [] {},
         [] { EXPECT_EQ(Quest_GetState(kTalkQuest), QuestState::GoalReached); }},
        {"a quest is finished",
         {{EvtCmd::QuestFinish, kScriptedQuest}},
         [] { Quest_SetState(kScriptedQuest, QuestState::Running); },
         [] { EXPECT_EQ(Quest_GetState(kScriptedQuest), QuestState::Finished); }},
        {"an NPC's place is recorded",
         {{EvtCmd::RecordNpcPlaced, kGuard, 3, tile(4, 4)}},
         [] {},
         [] {
             // start has emptied the records, so the new one lands in entry 0. The command passes
             // the NPC, the map and the tile, and the record packs them into one word.
             EXPECT_EQ(NPCLocWord::Kind::get(NPCLoc_nData[0]), NPCLocKind::Placed);
             EXPECT_EQ(NPCLocWord::Npc::get(NPCLoc_nData[0]), kGuard);
             EXPECT_EQ(NPCLocWord::Map::get(NPCLoc_nData[0]), 3);
             EXPECT_EQ(NPCLocWord::X::get(NPCLoc_nData[0]), 4);
         }},
        {"an NPC's absence is recorded",
         {{EvtCmd::RecordNpcGone, kGuard, 3, tile(4, 4)}},
         [] {},
         [] { EXPECT_EQ(NPCLocWord::Kind::get(NPCLoc_nData[0]), NPCLocKind::Gone); }},
        {"an emptied map is recorded",
         {{EvtCmd::RecordMapEmptied, 0, 4}},
         [] {},
         [] {
             // This record belongs to a map and not to an NPC, so only its kind and map are
             // compared.
             EXPECT_EQ(NPCLocWord::Kind::get(NPCLoc_nData[0]), NPCLocKind::MapEmptied);
             EXPECT_EQ(NPCLocWord::Map::get(NPCLoc_nData[0]), 4);
         }},
        {"an NPC's records are forgotten",
         {{EvtCmd::ForgetNpc, kGuard}},
         [] {
             // Both records are on map 3, so the farmer's survives only if the command goes by NPC
             // and not by map.
             NPCLoc_Add(kGuard, 3, 4, 4, NPCLocKind::Placed);
             NPCLoc_Add(kFarmer, 3, 5, 5, NPCLocKind::Placed);
         },
         [] {
             int kept = 0;
             for (int entry : NPCLoc_nData) {
                 // An entry of kNone is unused. The survivor may be in any entry, so the loop
                 // looks at all of them and counts.
                 if (entry == kNone) continue;
                 ++kept;
                 EXPECT_EQ(NPCLocWord::Npc::get(entry), kFarmer);
             }
             EXPECT_EQ(kept, 1);
         }},
        {"a map's records are forgotten",
         {{EvtCmd::ForgetMap, 0, 3}},
         [] {
             // Here the maps differ, 3 and 8, and the record on map 8 has to be the one that
             // stays.
             NPCLoc_Add(kGuard, 3, 4, 4, NPCLocKind::Placed);
             NPCLoc_Add(kFarmer, 8, 5, 5, NPCLocKind::Placed);
         },
         [] {
             int kept = 0;
             for (int entry : NPCLoc_nData) {
                 if (entry == kNone) continue;
                 ++kept;
                 EXPECT_EQ(NPCLocWord::Map::get(entry), 8);
             }
             EXPECT_EQ(kept, 1);
         }},
        {"the screen fades out to a colour",
         {{EvtCmd::FadeOut, 0, 0, 0x102030}},
         [] {},
         [] {
             // A fade of 0 means the screen is fully covered, while kNone, which the next case
             // expects, means that no fade is active. The colour comes from the third parameter.
             EXPECT_EQ(Evt_nFade, 0);
             EXPECT_EQ(Evt_nColor, 0x102030);
         },
         13,
         13},
        {"the screen fades back in",
         {{EvtCmd::FadeIn, 0, 0, 0x102030}},
         [] { Evt_nFade = 0; },
         [] { EXPECT_EQ(Evt_nFade, kNone); },
         13,
         13},
        {"a sign over an NPC",
         {{EvtCmd::Sign, kGuard, kOnNpc, 1}},
         [] { npc(kGuard, 2, 2); },
         [] { EXPECT_EQ(NPC_GetState(NPCMan_GetNPC(kGuard)), NpcState::None); },
         11,
         11,
         false,
         [] { EXPECT_EQ(NPC_GetState(NPCMan_GetNPC(kGuard)), NpcState::MarkA); }},
        {"a sign over the hero",
         {{EvtCmd::Sign, 0, kOnHero, 2}},
         [] { hero(3, 3); },
         [] {},
         11,
         11,
         false,
         [] { EXPECT_NE(charPool[Save_nMainPlayer].effectRow, kNone); }},
        {"a sign over a missing NPC ends the row", {{EvtCmd::Sign, kGuard, kOnNpc, 1}}, [] {}, [] {}},
        {"an NPC walks with the camera",
         {{EvtCmd::NpcWalkWithCamera, kGuard, 0, tile(2, 4)}},
         [] { npc(kGuard, 2, 2); },
         [] { EXPECT_EQ(npcAt(2, 4), NPCMan_GetNPC(kGuard)); },
         5,
         5},
        {"the hero walks with the camera",
         {{EvtCmd::HeroWalk, 0, 0, tile(6, 3)}},
         [] { hero(3, 3); },
         [] {
             // The walk covers three tiles from (3, 3). Its exact length is left open, but it must
             // take more than one step.
             EXPECT_EQ(charPool[Save_nMainPlayer].tileX, 6);
             EXPECT_EQ(pSelectedCharacter, Save_nMainPlayer) << "control comes back";
         },
         600,
         2},
        {"a caption waits for OK",
         {{EvtCmd::Caption, 0, 0}},
         [] {},
         [] { EXPECT_EQ(Evt_nPlayState, EvtPlay::Running); },
         4,
         2,
         true},
        {"the caption is taken down",
         {{EvtCmd::CaptionEnd}},
         [] { Evt_SetPlayState(EvtPlay::Caption); },
         [] { EXPECT_EQ(Evt_nPlayState, EvtPlay::Running); }},
        {"items are given",
         {{EvtCmd::GiveItems, 0, 3, kPotion}},
         [] { fitBags(); },
         [] { EXPECT_EQ(Inven_GetItemCount(kPotion), 3); }},
        {"money is given",
         {{EvtCmd::GiveItems, 0, 120, kMoneyItem}},
         [] { fitBags(30); },
         [] { EXPECT_EQ(Inven_GetMoney(), 150); }},
        {"some items are taken",
         {{EvtCmd::TakeItems, 0, 2, kPotion}},
         [] {
             fitBags();
             // Five slots hold one potion each, so taking two leaves three. Filling starts at slot
             // 1 and leaves slot 0 as fitBags set it up.
             for (int slot = 1; slot <= 5; ++slot) Inven_nItem[0][slot] = makeItem(kPotion);
         },
         [] { EXPECT_EQ(Inven_GetItemCount(kPotion), 3); }},
        {"all of an item is taken",
         {{EvtCmd::TakeItems, 0, 0xFFFF, kPotion}},
         [] {
             fitBags();
             // The count 0xFFFF asks for all there are: with five potions held, none may remain,
             // although 65535 were named.
             for (int slot = 1; slot <= 5; ++slot) Inven_nItem[0][slot] = makeItem(kPotion);
         },
         [] { EXPECT_EQ(Inven_GetItemCount(kPotion), 0); }},
        {"the hero is placed",
         {{EvtCmd::PlaceHero, 0, Direction::kLeft, tile(4, 6)}},
         [] { hero(1, 1); },
         [] {
             // The second parameter is the direction to face. The hero's old tile has to be
             // released as well, or the map would show him in two places.
             EXPECT_EQ(characterAt(4, 6), Save_nMainPlayer);
             EXPECT_EQ(characterAt(1, 1), kNone);
             EXPECT_EQ(charPool[Save_nMainPlayer].direction, Direction::kLeft);
         }},
        {"a map is loaded and the hero placed on it, which records the return point",
         {{EvtCmd::LoadMap, 0, kEmptyMap, 1}, {EvtCmd::PlaceHero, 0, Direction::kDown, tile(3, 6)}},
         [] { hero(1, 1); },
         [] {
             // Both rows must run within one step, so loading hands straight on to placing. The
             // row order matters: the hero is placed on the new map, and by then the party's
             // location names that map and the map-changed flag is down again.
             EXPECT_EQ(Map_nID, kEmptyMap);
             EXPECT_EQ(characterAt(3, 6), Save_nMainPlayer);
             EXPECT_EQ(PartyLoc::Map::get(Party_nLoc), kEmptyMap);
             EXPECT_EQ(Evt_bMapChanged, 0);
         },
         1,
         1},
        {"the hero walks alone",
         {{EvtCmd::HeroWalkAlone, 0, 0, tile(3, 6)}},
         [] { hero(3, 3); },
         [] {
             // This walk runs along y where the earlier one ran along x, and control must return
             // to the main player here too.
             EXPECT_EQ(charPool[Save_nMainPlayer].tileY, 6);
             EXPECT_EQ(pSelectedCharacter, Save_nMainPlayer);
         },
         600,
         2},
        {"the hero falls and leaves a token",
         {{EvtCmd::HeroFalls}},
         [] { hero(4, 4); },
         [] {
             // Falling and leaving both take the hero off his tile. They differ in what remains:
             // an item lies on (4, 4) after a fall, and nothing does in the next case.
             EXPECT_EQ(characterAt(4, 4), kNone);
             EXPECT_TRUE(Map_GetItem(4, 4));
         }},
        {"the hero leaves the field",
         {{EvtCmd::HeroLeaves}},
         [] { hero(4, 4); },
         [] {
             EXPECT_EQ(characterAt(4, 4), kNone);
             EXPECT_FALSE(Map_GetItem(4, 4));
         }},
        {"the hero speaks until the player answers",
         {{EvtCmd::HeroSay, 0, 0}},
         [] { hero(4, 4); },
         [] { EXPECT_EQ(Evt_nPlayState, EvtPlay::Running); },
         4,
         2,
         true},
        {"an explosion",
         {{EvtCmd::Explosion, 0, 0, tile(3, 3)}},
         [] {},
         [] { EXPECT_EQ(Evt_nPlayState, EvtPlay::Running); },
         8,
         8,
         false,
         [] { EXPECT_EQ(Evt_nPlayState, EvtPlay::Explosion); }},
        {"an event is marked done",
         {{EvtCmd::MarkEventDone, 60}},
         [] {},
         [] { EXPECT_EQ(Evt_GetState(60), 1); }},
        {"the arena's stage is set",
         {{EvtCmd::ArenaStage, 3}},
         [] {},
         [] { EXPECT_EQ(Net_nDataInfo[kArenaStageWord], 3); }},
        {"a code without a command does nothing",
         {{8, kGuard, 0, tile(3, 3)}, {30, kGuard, 0, tile(3, 3)}, {47, kGuard, 0, tile(3, 3)}},
         [] {},
         [] { EXPECT_EQ(npcAt(3, 3), kNone); },
         3,
         3},
    };
    // One build serves all the cases. start resets the game state for each of them but leaves the
    // loaded tables in use.
    build(cases);
    for (int e = 0; e < static_cast<int>(cases.size()); ++e) {
        const Case& c = cases[e];
        SCOPED_TRACE(c.name);
        start(e);
        c.setup();
        // c.rows does not contain the closing row, because build added that to a copy. For the
        // last case, with three codes that have no command, end is three past the first row and
        // each code uses up one step.
        const int end = Evt_nDataIndex[e] + static_cast<int>(c.rows.size());
        int steps = 0;
        // The step limit keeps a command that never finishes from hanging the test; the case then
        // fails below under its own name.
        while (Evt_nEvtData < end && steps < c.maxSteps) {
            Evt_Process();
            ++steps;
            // The order matters: during has to see the scene before OK is pressed, because the key
            // may already end the waiting state it looks for.
            if (steps == 1 && c.during) c.during();
            // OK is pressed only while the scene is not running. A line of speech therefore needs
            // at least two steps, one to show it and one to move on after the answer.
            if (c.answer && Evt_nPlayState != EvtPlay::Running) Evt_PressKey(KeySet_nData[kKeyRoleOk]);
        }
        // EXPECT is used so that a failing case does not stop the ones after it.
        EXPECT_GE(Evt_nEvtData, end) << "still on its rows after " << steps << " steps";
        EXPECT_GE(steps, c.minSteps);
        // The check is skipped when the rows did not finish, since a half-done command would only
        // add misleading failures.
        if (Evt_nEvtData >= end) c.check();
    }
}

}  // namespace
