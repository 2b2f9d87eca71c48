/*
 * Keeps the NPC slots of the current map in step with the object grid, the quests and the
 * dialogues. NPCMan_Create takes the lowest free slot, resets its record, computes its mark and
 * then puts it on the grid. NPC_Remove undoes this, clearing the cell before the slot is freed.
 * NPC_InitState works out a mark from scratch by asking NPC_GetStateForQuest about each quest and
 * then the dialogue table. That visit is not a pure query, since it can move a finished collection
 * quest to its reached goal.
 */
#include "game/story/npc_pool.h"

#include "game/character/character_pool.h"
#include "game/data/tables/npcs.h"
#include "game/data/tables/quests.h"
#include "game/item/item_rules.h"
#include "game/item/map_items.h"
#include "game/story/dialogue_procs.h"
#include "game/story/quests.h"
#include "game/world/game_state.h"
#include "game/world/map_grid.h"
#include "game/world/map_search.h"

Pool<NPCRecord, kNpcPoolSize> npcPool;

namespace {

/// A character found on the tile of a new NPC is moved towards this facing's search order.
constexpr int kMoveAsideFacing = Direction::kRight;

bool isMapObject(int i) {
    return npcPool[i].objectType == NpcObject::MapObject;
}

/// Puts the character whose cell the new NPC took on the nearest free tile, keeping its record in
/// step with the grid. With no free tile it keeps its place in its record only.
void moveAside(int row, int x, int y) {
    int toX = 0, toY = 0;
    if (!charPool.contains(row) || !Map_FindBestLoc(x, y, kMoveAsideFacing, toX, toY)) return;
    // The old cell needs no reset, because it already belongs to the new NPC.
    Map_SetObject(MapObject::kCharacter, row, toX, toY);
    charPool[row].tileX = toX;
    charPool[row].tileY = toY;
}

void placeOnGrid(int slot, int x, int y) {
    // Read before the cell is overwritten: afterwards the grid no longer tells which character
    // stood there.
    const int standing = Map_GetObjectIDWithType(x, y, MapObject::kCharacter);
    Map_SetObject(npcPool[slot].objectType, slot, x, y);
    if (standing != kNone) moveAside(standing, x, y);
    // A monster that turns into a person where it fell would otherwise stand on its own loot.
    ItemMap_MoveOffHeldCell(x, y);
}

/// A collection quest whose first goal is an ordinary item is met as soon as the items are held.
bool collectedAlready(int quest) {
    const int goal = QuestData_nCBegin[quest];
    if (QuestData_nType[quest] != QuestType::Collect || !QuestC.contains(goal)) return false;
    const int item = QuestC_nOption[goal];
    // Items of the material class are left out, so a quest for them stays running here even when
    // Quest_CheckEnd would answer 1.
    return ItemData_GetClass(item) != ItemClassId::Material && Quest_CheckEnd(quest) == 1;
}

// True as soon as one dialogue still in state 0 can begin with this NPC; the search stops there,
// so later dialogues are not asked.
bool isFirstOpenDialogue(int npcData) {
    for (int p = 0; p < kDialogueCount; ++p)
        if (DlgProc_GetState(p) == 0 && DlgProc_Begin(p, npcData) == 1) return true;
    return false;
}
}  // namespace

int NPC_GetObjectType(int i) {
    return npcPool[i].objectType;
}
int NPC_GetTileX(int i) {
    return npcPool[i].tileX;
}
int NPC_GetTileY(int i) {
    return npcPool[i].tileY;
}
int NPC_GetNPCData(int i) {
    return npcPool[i].npcData;
}
int NPC_GetState(int i) {
    return npcPool[i].state;
}
int NPC_GetLevel(int i) {
    return npcPool[i].level;
}
int NPC_GetParam(int i) {
    return npcPool[i].param;
}
void NPC_SetObjectType(int i, int type) {
    npcPool[i].objectType = static_cast<uint8_t>(type);
}
void NPC_SetTileX(int i, int x) {
    npcPool[i].tileX = static_cast<uint8_t>(x);
}
void NPC_SetTileY(int i, int y) {
    npcPool[i].tileY = static_cast<uint8_t>(y);
}
// The mark is not recomputed, so a caller that turns one NPC into another follows up with
// NPC_InitState. Writing 255 frees the slot.
void NPC_SetNPCData(int i, int npcData) {
    npcPool[i].npcData = static_cast<uint8_t>(npcData);
}
int NPC_SetState(int i, int state) {
    if (i == kNone) return kNone;
    npcPool[i].state = static_cast<uint8_t>(state);
    return state;
}
void NPC_SetParam(int i, int value) {
    npcPool[i].param = static_cast<uint16_t>(value);
}
// A data id without an NPCData row answers kNone instead of indexing outside the table.
int NPC_GetImageIndex(int i) {
    const int npcData = npcPool[i].npcData;
    return NPCData.contains(npcData) ? NPCData_nImageIndex[npcData] : kNone;
}

void NPCMan_Init() {
    for (NPCRecord& npc : npcPool) npc = NPCRecord{};
    g_nSelectedNPC = kNone;
}

int NPCMan_Allocate() {
    for (int i = 0; i < kNpcPoolSize; ++i)
        if (npcPool[i].isFree()) return i;
    return kNone;
}

// Only the data id changes. The other fields keep their old values until NPCMan_Create resets the
// record.
void NPCMan_Dellocate(int i) {
    npcPool[i].npcData = kFreeNpcData;
}

int NPCMan_GetNPC(int npcData) {
    for (int i = 0; i < kNpcPoolSize; ++i)
        if (!npcPool[i].isFree() && npcPool[i].npcData == npcData && !isMapObject(i)) return i;
    return kNone;
}

void NPC_Remove(int i) {
    Map_ResetObject(npcPool[i].tileX, npcPool[i].tileY);  // nothing for an unplaced NPC
    NPCMan_Dellocate(i);
}

// Several slots may share one data id, so the scan goes on after a hit, unlike NPCMan_GetNPC.
void NPCData_RemoveAll(int npcData) {
    for (int i = 0; i < kNpcPoolSize; ++i)
        if (!npcPool[i].isFree() && npcPool[i].npcData == npcData && !isMapObject(i)) NPC_Remove(i);
}

void NPCMan_RemoveAll() {
    for (int i = 0; i < kNpcPoolSize; ++i)
        if (!npcPool[i].isFree() && !isMapObject(i)) NPC_Remove(i);
}

int NPCMan_Create(int type, int npcData, int level, int x, int y) {
    const int slot = NPCMan_Allocate();
    if (slot == kNone) return kNone;
    NPCRecord& npc = npcPool[slot];
    npc = NPCRecord{};
    npc.objectType = static_cast<uint8_t>(type);
    npc.npcData = static_cast<uint8_t>(npcData);
    npc.level = static_cast<uint8_t>(level);
    // A coordinate of -1 is cut to 255 here, which is kUnplaced. The test before placeOnGrid
    // therefore uses the arguments and not the record.
    npc.tileX = static_cast<uint8_t>(x);
    npc.tileY = static_cast<uint8_t>(y);
    NPC_InitState(slot);
    if (x != kNone && y != kNone) placeOnGrid(slot, x, y);
    return slot;
}

// The quest's own state picks the branch, so an NPC that both begins and ends a quest gets one
// mark from it: 2 before the start, 1 while it runs, 3 once the goal is reached.
int NPC_GetStateForQuest(int i, int quest) {
    if (isMapObject(i)) return NpcState::None;
    const int npcData = npcPool[i].npcData;
    const int state = Quest_GetState(quest);
    const bool endsHere = QuestData_nEndNPC[quest] == npcData;
    if (state == QuestState::GoalReached && endsHere) return NpcState::QuestReportable;
    if (state == QuestState::Running && endsHere) {
        if (!collectedAlready(quest)) return NpcState::QuestRunning;
        Quest_SetState(quest, QuestState::GoalReached);
        return NpcState::QuestReportable;
    }
    if (state == QuestState::NotStarted && QuestData_nBeginNPC[quest] == npcData &&
        Quest_CheckBegin(quest) == 1)
        return NpcState::QuestOffered;
    return NpcState::None;
}

// The highest quest mark wins: quests giving 1, 3 and 2 leave 3. Any fading, stepping or script
// mark in the slot is overwritten.
void NPC_InitState(int i) {
    if (i == kNone) return;
    NPCRecord& npc = npcPool[i];
    npc.state = NpcState::None;
    if (isMapObject(i)) return;
    // Every quest is visited, even after the highest mark is found: a visit may advance it.
    for (int quest = 0; quest < kQuestCount; ++quest) {
        const int mark = NPC_GetStateForQuest(i, quest);
        if (mark > npc.state) npc.state = static_cast<uint8_t>(mark);
    }
    // A dialogue replaces no mark or a running quest (0 or 1), but not an offer or a report (2 or
    // 3), although DialogueOpen is the larger number.
    if (npc.state <= NpcState::QuestRunning && isFirstOpenDialogue(npc.npcData))
        npc.state = NpcState::DialogueOpen;
}

// The limit must equal the new level: reaching level 10 visits quests with limit 10, not those
// with limit 9. A begin NPC absent from this map gives slot -1, which NPC_InitState ignores.
void NPCMan_OnLevelUp(int /*row*/, int level) {
    for (int quest = 0; quest < kQuestCount; ++quest)
        if (Quest_GetState(quest) == QuestState::NotStarted && QuestData_nLevelLimit[quest] == level &&
            Quest_CheckBegin(quest) == 1)
            NPC_InitState(NPCMan_GetNPC(QuestData_nBeginNPC[quest]));
}

void NpcPool_Reset() {
    NPCMan_Init();
}
