/*
 * Picks the story event that is due, prepares the field for its scene and restores the field
 * afterwards. Evt_CheckAll, Evt_FindOnLoc and Evt_OnKill find an event by its conditions,
 * Evt_Begin sets up the one named in Evt_nEvent, and Evt_OnFinish marks it done and looks for a
 * follower. Between those two calls, ordinary monsters and some NPCs keep their records but give
 * up their map cells, so both calls must happen for each event. The NPCLoc functions keep packed
 * records of changed map NPCs and replay them on the current map.
 */
#include "game/story/events.h"

#include <cstdio>

#include "game/character/actions.h"
#include "game/character/attributes.h"
#include "game/character/character_drawing.h"
#include "game/character/character_images.h"
#include "game/character/character_pool.h"
#include "game/character/effects.h"
#include "game/character/experience.h"
#include "game/character/party.h"
#include "game/character/party_state.h"
#include "game/character/pools.h"
#include "game/combat/action_objects.h"
#include "game/data/ids/events.h"
#include "game/data/png_resources.h"
#include "game/data/tables/events.h"
#include "game/data/tables/monsters.h"
#include "game/item/map_items.h"
#include "game/shell/analytics.h"
#include "game/shell/sound_cues.h"
#include "game/story/event_script.h"
#include "game/story/npc_pool.h"
#include "game/story/npc_slots.h"
#include "game/story/quests.h"
#include "game/touch/virtual_pad.h"
#include "game/ui/text_box.h"
#include "game/world/camera.h"
#include "game/world/game_state.h"
#include "game/world/info_messages.h"
#include "game/world/map_grid.h"
#include "game/world/spawner.h"
#include "runtime/key_layout.h"

// Row of the current script command; Evt_Begin points it at the event's first row.
int Evt_nEvtData = 0;
int Evt_nPlayState = 0;
int Evt_nFrame = 0;
int Evt_nParam = 0;
int Evt_nObjectID = kNone;
int Evt_nColor = 0;
int Evt_nFade = kNone;
// Raised by the skip key, lowered when an event begins and when it finishes.
int Evt_bSkip = 0;
int Evt_bMapChanged = 0;
int Evt_nPrevCharacter = kNone;
int Evt_nPiter = 0;
int Evt_nPvalue = 0;
// Number of the picture file loaded for the speaker, not of the face: several faces share one
// file.
int prevNpcFace = kNone;

namespace {

constexpr int kTile = 32;
/// Monsters of this type and above are story bosses, who stay on the field during an event.
constexpr int kFirstBossType = 8;
/// The analytics category of a story event.
constexpr int kStoryAnalytics = 5;
/// The vanishing and appearing looks of effect type 1.
constexpr int kVanishing = 2;
/// Keys that act as the OK key in the event scene, and the key that skips.
constexpr int kOkKeyA = 5;
constexpr int kOkKeyB = 20;
constexpr int kSkipKey = 12;
constexpr int kCameraGlide = 16;
/// The illustration handles of the main hero and of the speaker.
constexpr int kHeroPicture = 0;
constexpr int kSpeakerPicture = 1;

bool isEvent(int e) {
    return e >= 0 && e < kEventCount;
}

bool isCondition(int c) {
    return c >= 0 && c < kEventConditionCount;
}

// These NPCs leave the grid in quietNpcs; npcsBack puts them back or frees them.
bool isRandomExtra(int npcData) {
    return (npcData >= 138 && npcData <= 147) || npcData == 9;
}

// Tile 3 gives 3 * 32 + 16 = 112.
int cellCentre(int tile) {
    return tile * kTile + kTile / 2;
}

int condOption2(int c) {
    return EvtCond_nOption2[c];
}

/// One row of the condition table.
struct EvtCondRow {
    int type;
    // The meaning of the options follows the type: quest and state, event and flag, map and packed
    // area, or the monster of a kill.
    int option1;
    int option2;
};

EvtCondRow readCondition(int c) {
    return {EvtCond_nType[c], EvtCond_nOption1[c], condOption2(c)};
}

// Unpacks the corners from option 2, so it makes sense only for MapArea rows. Both corners belong
// to the area.
void areaOf(int c, int& x1, int& y1, int& x2, int& y2) {
    const auto word = static_cast<uint32_t>(condOption2(c));
    x1 = EvtAreaWord::X1::get(word);
    y1 = EvtAreaWord::Y1::get(word);
    x2 = EvtAreaWord::X2::get(word);
    y2 = EvtAreaWord::Y2::get(word);
}

// The end index is exclusive, and the walk stops at the first row outside the condition table.
template <class F>
void forEachCondition(int e, F&& visit) {
    for (int c = Evt_nCondBegin[e]; c < Evt_nCondEnd[e] && isCondition(c); ++c) visit(c);
}

}  // namespace

// Areas on other maps are skipped, because the grid holds the current map only.
void Evt_ClearAreas(int e) {
    if (!isEvent(e)) return;
    forEachCondition(e, [](int c) {
        if (EvtCond_nType[c] != EvtCondKind::MapArea || EvtCond_nOption1[c] != Map_nID) return;
        int x1, y1, x2, y2;
        areaOf(c, x1, y1, x2, y2);
        Map_ResetEventArea(x1, y1, x2, y2);
    });
}

namespace {

// A record's tile alone proves nothing, since another object may hold that cell; the grid has to
// name this row.
bool onGridAt(int row) {
    const CharRecord& c = charPool[row];
    return Map_GetObjectIDWithType(c.tileX, c.tileY, MapObject::kCharacter) == row;
}

// Without the ownership test this would wipe out whoever else holds the cell.
void takeOffGrid(int row) {
    if (onGridAt(row)) Map_ResetObject(charPool[row].tileX, charPool[row].tileY);
}

void stand(int row) {
    CharRecord& c = charPool[row];
    c.currentAction = c.actionSlots[ActSlot::kStand];
    Char_SetAction(row, c.currentAction, kNone);
}

// Party slots can hold kNone, which must be ruled out before the row is checked.
bool isLivingMember(int row) {
    return row != kNone && Char_CheckValid(row);
}

void stopEveryone() {
    for (int row = 0; row < kCharPoolSize; ++row) {
        CharRecord& c = charPool[row];
        if (c.isFree()) continue;
        // The monster keeps its tile in the record, and monstersBack uses that to put it back.
        if (c.kind == CharKind::Monster && Monster_nType[c.monsterId] < kFirstBossType) takeOffGrid(row);
        stand(row);
        c.effectRow = kNone;
    }
}

void quietNpcs() {
    for (int slot = 0; slot < kNpcPoolSize; ++slot) {
        int data, type, x, y;
        if (!npcSlot(slot, data, type, x, y) || type != MapObject::kNpc) continue;
        NPC_SetState(slot, NpcState::None);
        // The cell is cleared only if the grid still names this slot there.
        if (isRandomExtra(data) && Map_GetObjectIDWithType(x, y, MapObject::kNpc) == slot)
            Map_ResetObject(x, y);
    }
}

// Does nothing if the hero is alive or no valid hero is selected. Otherwise the main hero rises on
// the selected hero's tile with half of both maximums, rounded down: 101 gives 50.
void reviveMainHero() {
    const int hero = Save_nMainPlayer;
    if (!charPool.contains(hero) || charPool[hero].isFree() || Char_CheckValid(hero)) return;
    if (!charPool.contains(pSelectedCharacter)) return;
    const CharRecord& selected = charPool[pSelectedCharacter];
    Char_Revive(hero, selected.tileX, selected.tileY, selected.direction,
                Char_GetAttribute(hero, Attr::MaxHp) / 2, Char_GetAttribute(hero, Attr::MaxMp) / 2);
}

// Fallen members are skipped, so the main hero has to be revived first to be included. States
// numbered below Stunned are left alone.
void calmParty() {
    for (int row : nPlayerList) {
        if (!isLivingMember(row)) continue;
        Char_ClearBuf(row, kNone);
        for (int state = static_cast<int>(CharState::Stunned); state < kStateCount; ++state)
            Char_ResetState(row, state);
    }
}

/// The main hero is the selected hero in every selection word, so that taps, the pad and the
/// party panel all steer the same hero once the scene ends.
void selectMainHero() {
    pSelectedCharacter = Save_nMainPlayer;
    for (int slot = 0; slot < nPlayerList.size(); ++slot) {
        if (nPlayerList[slot] != Save_nMainPlayer) continue;
        // These two words change only if the main hero is in the party list; pSelectedCharacter
        // changes regardless.
        nSelectedCharacter = Save_nMainPlayer;
        nSelectedCharIndex = slot;
    }
}

void centreOnMainHero() {
    selectMainHero();
    if (!charPool.contains(pSelectedCharacter)) return;
    const CharRecord& hero = charPool[pSelectedCharacter];
    Focus_ResetMove();
    Focus_SetLocation(cellCentre(hero.tileX), cellCentre(hero.tileY));
    Focus_ChangeLocation();
    CharMan_ProcessLoc(kNone);
}

/// Other living members vanish for a solo event; true when any had to.
bool hideOthersForSolo(int e) {
    if (!Evt_nSolo[e] || Party_GetCount() <= 1) return false;
    for (int row : nPlayerList)
        if (isLivingMember(row) && row != Save_nMainPlayer)
            Char_AddEffect(row, row, EffectType::kAppearing, kVanishing);
    // True makes Evt_Begin open with SoloOpening instead of going straight to Running.
    return true;
}

// Each monster meets one of three cases: its cell is empty and it takes it again, it still holds
// the cell as bosses do, or something else moved in and the monster is freed.
void monstersBack() {
    for (int row = kFirstMonsterRow; row < kCharPoolSize; ++row) {
        CharRecord& c = charPool[row];
        if (c.kind != CharKind::Monster) continue;
        const int held = Map_GetObject(c.tileX, c.tileY);
        if (held == kNone)
            Map_SetObject(MapObject::kCharacter, row, c.tileX, c.tileY);
        else if (!onGridAt(row)) {
            Gen_Remove(0, row);  // its spawn point brings another later
            CharMan_Dellocate(row);
        }
    }
    CharMan_ProcessLoc(kNone);
}

void npcsBack() {
    for (int slot = 0; slot < kNpcPoolSize; ++slot) {
        int data, type, x, y;
        if (!npcSlot(slot, data, type, x, y) || type != MapObject::kNpc) continue;
        // Gives every NPC a state again after quietNpcs set it to None; only the extras below also
        // need their cell back.
        NPC_InitState(slot);
        if (!isRandomExtra(data)) continue;
        const int held = Map_GetObject(x, y);
        if (held == kNone) {
            Map_SetObject(MapObject::kNpc, slot, x, y);
            // Called once the NPC holds the cell, so that an item lying there does not stay under
            // it.
            ItemMap_MoveOffHeldCell(x, y);
        } else if (Map_GetObjectIDWithType(x, y, MapObject::kNpc) != slot)
            NPCMan_Dellocate(slot);  // the cell keeps whoever took it
    }
}

// The fields are cut from an unsigned word so that a set top bit cannot spread as a sign. Callers
// rule out kNone first, as it is no packed record.
uint32_t locWord(int entry) {
    return static_cast<uint32_t>(entry);
}
int locNpc(int entry) {
    return NPCLocWord::Npc::get(locWord(entry));
}
int locMap(int entry) {
    return NPCLocWord::Map::get(locWord(entry));
}
int locX(int entry) {
    return NPCLocWord::X::get(locWord(entry));
}
int locY(int entry) {
    return NPCLocWord::Y::get(locWord(entry));
}
int locKind(int entry) {
    return NPCLocWord::Kind::get(locWord(entry));
}

}  // namespace

// Clears the progress of the scene only; the done flags in Evt_nState and the choice in Evt_nEvent
// stay.
void Events_Reset() {
    Evt_nEvtData = 0;
    Evt_nPlayState = EvtPlay::Running;
    Evt_nFrame = 0;
    Evt_nParam = 0;
    Evt_nObjectID = kNone;
    Evt_nColor = 0;
    Evt_nFade = kNone;
    Evt_bSkip = 0;
    Evt_bMapChanged = 0;
    Evt_nPrevCharacter = kNone;
    Evt_nPiter = 0;
    Evt_nPvalue = 0;
    prevNpcFace = kNone;
    EvtScript_Reset();
}

void Evt_SetState(int event, int value) {
    if (!isEvent(event)) return;
    // Event 37 is bit 5 of word 1.
    const uint32_t bit = 1u << (event % 32);
    uint32_t& word = Evt_nState[event / 32];
    word = value ? (word | bit) : (word & ~bit);
}

int Evt_GetState(int event) {
    if (!isEvent(event)) return 0;
    return (Evt_nState[event / 32] >> (event % 32)) & 1u;
}

int EvtCond_Check(int condition) {
    if (!isCondition(condition)) return 0;
    const EvtCondRow row = readCondition(condition);
    const int option1 = row.option1;
    const int option2 = row.option2;
    switch (row.type) {
    case EvtCondKind::QuestState: {
        const int state = Quest_GetState(option1);
        // A goal already reached still counts as Running, but a condition asking for GoalReached
        // does not accept Running.
        return state == option2 || (option2 == QuestState::Running && state == QuestState::GoalReached);
    }
    case EvtCondKind::EventFlag: return Evt_GetState(option1) == option2;
    case EvtCondKind::Always: return 1;
    // Only the map is tested here; Evt_FindOnLoc compares the position.
    case EvtCondKind::MapArea: return Map_nID == option1;
    case EvtCondKind::Kill:
    // An event with a Kill row therefore never passes Evt_CheckCondition and is found through
    // Evt_OnKill.
    case EvtCondKind::Never: return 0;
    default: return 1;
    }
}

// Every condition must hold, and an event without conditions passes. With several MapArea rows the
// last one ends up in out. On failure out may already hold a row, so callers test the result
// first.
int Evt_CheckCondition(int event, int& out) {
    out = kNone;
    if (!isEvent(event) || Evt_GetState(event)) return 0;
    for (int c = Evt_nCondBegin[event]; c < Evt_nCondEnd[event]; ++c) {
        if (!EvtCond_Check(c)) return 0;
        if (EvtCond_nType[c] == EvtCondKind::MapArea) out = c;
    }
    return 1;
}

// Does two jobs in one pass: it marks the areas of due events on the grid and returns the lowest
// due event without an area. If 4 has an area and 7 and 9 have none, 4 is marked and 7 returned.
// The loop runs on after finding 7 so that later areas are marked too.
int Evt_CheckAll() {
    int first = kNone;
    for (int e = 0; e < kEventCount; ++e) {
        int area = kNone;
        if (!Evt_CheckCondition(e, area)) continue;
        if (area != kNone) {
            int x1, y1, x2, y2;
            areaOf(area, x1, y1, x2, y2);
            Map_SetEventArea(x1, y1, x2, y2);
        } else if (first == kNone) {
            first = e;
        }
    }
    return first;
}

int Evt_FindOnLoc(int x, int y) {
    for (int e = 0; e < kEventCount; ++e) {
        int area = kNone;
        // Conditions are tested afresh, so a marked cell alone does not start an event.
        if (!Evt_CheckCondition(e, area) || area == kNone) continue;
        int x1, y1, x2, y2;
        areaOf(area, x1, y1, x2, y2);
        if (x1 <= x && x <= x2 && y1 <= y && y <= y2) return e;
    }
    return kNone;
}

// Takes the first Kill row for the monster, then the first unfinished event whose range contains
// that row. The event's other conditions are not consulted.
int Evt_OnKill(int monster) {
    int row = kNone;
    for (int c = 0; c < kEventConditionCount; ++c) {
        if (EvtCond_nType[c] == EvtCondKind::Kill && EvtCond_nOption1[c] == monster) {
            row = c;
            break;
        }
    }
    if (row == kNone) return kNone;
    for (int e = 0; e < kEventCount; ++e)
        if (!Evt_GetState(e) && Evt_nCondBegin[e] <= row && row < Evt_nCondEnd[e]) return e;
    return kNone;
}

void Evt_Begin() {
    const int e = Evt_nEvent;
    if (!isEvent(e)) return;
    // Has to come before the picture, the revival and the camera, which all go by
    // Save_nMainPlayer. Evt_OnFinish sets it back to 0.
    if (e == EventId::Siege) Save_nMainPlayer = pSelectedCharacter;
    prevNpcFace = kNone;
    if (charPool.contains(Save_nMainPlayer)) Evt_LoadPlayerFace(charPool[Save_nMainPlayer].heroClass);
    if (CheckControlPad()) ResetAliveObject();
    SetPlayLoopSound(0);
    Evt_bMapChanged = 0;
    Evt_bSkip = 0;
    Map_nRepaint = 0;

    Evt_nEvtData = Evt_nDataIndex[e];
    EvtScript_Reset();
    Analytics_Event(kStoryAnalytics, e);
    Evt_nColor = 0;
    Evt_nFade = kNone;

    ActObjMan_FreeAllButBombs();
    // Effects are reset and everyone's effect row cleared before hideOthersForSolo adds the
    // vanishing effects, which would otherwise be lost.
    Effect_Init();
    stopEveryone();
    quietNpcs();
    reviveMainHero();
    calmParty();
    centreOnMainHero();
    Evt_SetPlayState(hideOthersForSolo(e) ? EvtPlay::SoloOpening : EvtPlay::Running);
}

void Evt_OnFinish(int event) {
    if (!isEvent(event)) return;
    // Set before Evt_CheckAll runs, so the finished event cannot be chosen again at once.
    Evt_SetState(event, 1);
    // Monsters go first, so an extra NPC whose cell a monster has retaken is freed.
    monstersBack();
    npcsBack();
    // Precedes Evt_CheckAll, which marks again any cells shared with the area of an event still
    // due.
    Evt_ClearAreas(event);
    if (event == EventId::Siege) Save_nMainPlayer = 0;

    Evt_nEvent = Evt_CheckAll();
    const bool chained = Evt_nEvent != kNone;
    ChangeGameState(chained ? GAMESTATE_EVENT : GAMESTATE_FIELD);
    // A repeatable event becomes available again only after the follower is chosen, so it cannot
    // chain into itself.
    if (Evt_nRepeat[event]) Evt_SetState(event, 0);

    Evt_bSkip = 0;
    Key_Clear();
    SetPlayLoopSound(0);
    // A chained event has already loaded its hero picture; only a scene that ends frees them.
    if (!chained) Evt_ReleaseIllust();
    if (CheckControlPad()) ResetAliveObject();
    if (charPool.contains(pSelectedCharacter)) {
        const CharRecord& hero = charPool[pSelectedCharacter];
        Focus_SetMove(Focus_nX, Focus_nY, cellCentre(hero.tileX), cellCentre(hero.tileY), kCameraGlide);
    }
}

// The frame count and parameter restart even when the same state is set again.
void Evt_SetPlayState(int state) {
    Evt_nPlayState = state;
    Evt_nFrame = 0;
    Evt_nParam = 0;
}

void Evt_PressKey(int key) {
    // The skip is noted in every play state, before the test for waiting text.
    if (key == kSkipKey) Evt_bSkip = 1;
    // A caption whose first parameter is 1 does not wait for a key.
    const bool captionWaits = Evt_nPlayState == EvtPlay::Caption && EvtData_nParam1[Evt_nEvtData] != 1;
    if (Evt_nPlayState != EvtPlay::Talking && !captionWaits) return;
    if (key == kOkKeyA || key == kOkKeyB) key = KeySet_nData[kKeyRoleOk];
    // The text box gets the key first, and the scene acts only on what it leaves.
    if (Text_PressKey(key)) return;
    if (key != KeySet_nData[kKeyRoleOk]) return;
    // OK ends a caption at once. In a talk it turns the page, and the script runs on when there is
    // no further page.
    if (Evt_nPlayState == EvtPlay::Caption || !Text_SetPage(Text_nPage + 1))
        Evt_SetPlayState(EvtPlay::Running);
}

int Evt_LoadPlayerFace(int heroClass) {
    CharIllustImg_Load(kHeroPicture, heroClass);
    return 0;
}

int Evt_GetNPCFace(int npcData) {
    switch (npcData) {
    case 32: return 5;
    case 112: return 1;
    case 115: return 2;
    case 117:
    case 118: return 0;
    default: return kNone;
    }
}

// Uses the same face numbers as Evt_GetNPCFace, from 0 to 7; kNone means no picture.
int Evt_GetMonsterFace(int monster) {
    switch (monster) {
    case 189:
    case 197: return 4;
    case 190:
    case 196: return 3;
    case 191:
    case 198: return 6;
    case 192:
    case 215: return 2;
    case 203: return 7;
    case 208: return 5;
    case 213: return 0;
    case 214: return 1;
    default: return kNone;
    }
}

// Where both ids have a face it stays the same: NPC 32 and its counterpart 208 both give face 5.
int Evt_GetMoveNPC(int npcData) {
    switch (npcData) {
    case 32: return 208;
    case 48: return 209;
    case 87:
    case 108: return 210;
    case 109: return 211;
    case 110:
    case 111:
    case 113:
    case 114: return 212;
    case 112: return 214;
    case 117:
    case 118: return 213;
    default: return kNone;
    }
}

// Returns 1 only when a file was loaded. An id without a face leaves the present picture in
// memory.
int Evt_LoadNPCFace(int kind, int id) {
    const int face = kind == 0 ? Evt_GetNPCFace(id) : Evt_GetMonsterFace(id);
    if (face == kNone) return 0;
    // Three faces share a file: 0 to 2 use 1, 3 to 5 use 2, and 6 and 7 use 3. Face 5 thus loads
    // npc_02.png.
    const int picture = face / 3 + 1;
    if (g_IllustImage[kSpeakerPicture]) {
        if (prevNpcFace == picture) return 0;
        // The old picture is freed before its handle is reused for the new one.
        UnLoad_PNGImage(&g_IllustImage[kSpeakerPicture]);
    }
    prevNpcFace = picture;
    char name[32];
    std::snprintf(name, sizeof name, "npc_0%d.png", picture);
    Load_PNGImage(name, &g_IllustImage[kSpeakerPicture], 0);
    return 1;
}

void Evt_ReleaseIllust() {
    CharIllustImg_Release();
    // Forgotten so that the number does not outlive the pictures it describes.
    prevNpcFace = kNone;
}

void NPCLoc_Init() {
    NPCLoc_nData.fill(kNone);
}

void NPCLoc_Load() {
    // All removals come before any creation. In a single pass, a second Placed entry for the same
    // NPC could remove the one just created for the first.
    for (int entry : NPCLoc_nData)
        if (entry != kNone && locMap(entry) == Map_nID && locKind(entry) == NPCLocKind::Placed)
            NPCData_RemoveAll(locNpc(entry));
    for (int entry : NPCLoc_nData) {
        if (entry == kNone || locMap(entry) != Map_nID) continue;
        switch (locKind(entry)) {
        case NPCLocKind::MapEmptied: NPCMan_RemoveAll(); return;
        case NPCLocKind::Gone: {
            const int slot = Map_GetObjectIDWithType(locX(entry), locY(entry), MapObject::kNpc);
            int data, type, x, y;
            // Someone else may stand on the recorded cell, so the NPC's data must match before it
            // is removed.
            if (slot != kNone && npcSlot(slot, data, type, x, y) && data == locNpc(entry)) NPC_Remove(slot);
            break;
        }
        case NPCLocKind::Placed:
            NPCMan_Create(MapObject::kNpc, locNpc(entry), 1, locX(entry), locY(entry));
            break;
        default: break;
        }
    }
}

// Keeps at most one entry per NPC, map and cell, and a single MapEmptied entry in place of all
// others for a map. A new entry goes into the first free slot found; with none free, nothing is
// stored.
void NPCLoc_Add(int npc, int map, int x, int y, int kind) {
    int free = kNone;
    for (int i = 0; i < kNpcLocCount; ++i) {
        const int entry = NPCLoc_nData[i];
        if (entry == kNone) {
            if (free == kNone) free = i;
            continue;
        }
        if (locMap(entry) != map) continue;
        // An emptied map needs no further entries, so later changes to it are ignored.
        if (locKind(entry) == NPCLocKind::MapEmptied) return;
        if (kind == NPCLocKind::MapEmptied) {
            // The new entry covers the whole map, so each older one for it is dropped and the scan
            // goes on.
            NPCLoc_nData[i] = kNone;
            if (free == kNone) free = i;
            continue;
        }
        if (locNpc(entry) != npc || locX(entry) != x || locY(entry) != y) continue;
        if (locKind(entry) == kind) return;
        if (kind == NPCLocKind::Gone) {
            // A placement recorded earlier is undone; the map's own NPC is still gone.
            NPCLoc_nData[i] = kNone;
            if (free == kNone) free = i;
            // A slot is certainly free by now, so Gone is stored below. With a gap at 2 and the
            // placement at 5, slot 5 is cleared and 2 is filled.
            break;
        }
        // The same NPC on the same cell with another kind is overwritten in place.
        NPCLoc_nData[i] = NPCLocWord::make(npc, map, x, y, kind);
        return;
    }
    if (free != kNone) NPCLoc_nData[free] = NPCLocWord::make(npc, map, x, y, kind);
}

void NPCLoc_Remove(int mode, int value) {
    for (int& entry : NPCLoc_nData) {
        if (entry == kNone) continue;
        // MapEmptied entries stand for a whole map, so removal by NPC passes them over; removal by
        // map takes every kind.
        if (mode == NPCLocRemove::ByNpc && locNpc(entry) == value && locKind(entry) != NPCLocKind::MapEmptied)
            entry = kNone;
        else if (mode == NPCLocRemove::ByMap && locMap(entry) == value)
            entry = kNone;
    }
}
