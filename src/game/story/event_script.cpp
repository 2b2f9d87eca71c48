/*
 * Plays scripted scenes row by row from the EvtData table. Evt_Process goes through a solo
 * opening, the rows and an ending; it hands each row to run, whose Step result says whether the
 * row waits, ends or starts again. Commands keep their progress in shared Evt_ variables, chiefly
 * Evt_nFrame, which counts the frames of the current row, and Evt_nObjectID, which holds its
 * subject. Evt_Draw reads the same variables to paint the field, fade, dialogue and explosion.
 * EvtScript_Reset clears the row marker that tells a first frame from later ones.
 */
#include "game/story/event_script.h"

#include <cstdint>

#include "game/character/actions.h"
#include "game/character/attributes.h"
#include "game/character/character_creation.h"
#include "game/character/character_drawing.h"
#include "game/character/character_images.h"
#include "game/character/character_pool.h"
#include "game/character/character_update.h"
#include "game/character/effects.h"
#include "game/character/hate.h"
#include "game/character/movement.h"
#include "game/character/party.h"
#include "game/character/party_state.h"
#include "game/character/pools.h"
#include "game/character/shortcuts.h"
#include "game/combat/action_objects.h"
#include "game/data/cells/illustrations.h"
#include "game/data/ids/items.h"
#include "game/data/ids/texts.h"
#include "game/data/image_packs.h"
#include "game/data/tables/events.h"
#include "game/data/tables/items.h"
#include "game/data/tables/monsters.h"
#include "game/data/tables/npcs.h"
#include "game/data/tables/texts.h"
#include "game/item/inventory.h"
#include "game/item/item_creation.h"
#include "game/item/map_items.h"
#include "game/shell/frame.h"
#include "game/story/events.h"
#include "game/story/npc_pool.h"
#include "game/story/npc_slots.h"
#include "game/story/quests.h"
#include "game/ui/drawing_kit.h"
#include "game/ui/list_widget.h"
#include "game/ui/text_box.h"
#include "game/world/camera.h"
#include "game/world/deaths.h"
#include "game/world/field_drawing.h"
#include "game/world/field_tick.h"
#include "game/world/formula.h"
#include "game/world/game_screen.h"
#include "game/world/game_state.h"
#include "game/world/info_messages.h"
#include "game/world/map_draw.h"
#include "game/world/map_grid.h"
#include "game/world/map_load.h"
#include "game/world/map_search.h"
#include "game/world/spawner.h"
#include "runtime/arena_image.h"
#include "runtime/draw.h"
#include "runtime/media_arena.h"
#include "runtime/random.h"
#include "runtime/screen.h"
#include "runtime/strings.h"

EventSceneHooks g_eventSceneHooks;

namespace {

constexpr int kTile = 32;
constexpr int kScreenW = 480;
constexpr int kScreenH = 320;
/// Frames of the solo opening and of the members' return at the end.
constexpr int kVanishFrames = 7;
/// Frames of a fade in or out of an NPC: its alpha level steps every two frames.
constexpr int kNpcFadeFrames = 8;
constexpr int kColourFadeFrames = 12;
constexpr int kShakeFrames = 10;
constexpr int kStrikeFrames = 12;
constexpr int kSignFrames = 10;
constexpr int kExplosionFrames = 7;
constexpr int kExplosionImages = 6;
/// A timed caption closes by itself after this many frames.
constexpr int kCaptionFrames = 20;
/// A scripted walk that has not arrived after this many frames stops where it is, so that a walker
/// whose path is blocked for good cannot hold the scene for ever.
constexpr int kWalkFrameLimit = 600;
/// The row no one controls, selected while a walker is moved for the script.
constexpr int kUncontrolledRow = 52;
/// Story bosses hate the main hero from the start.
constexpr int kFirstBossType = 8;
constexpr int kBossHate = 10;
/// The arena stage word of the online match data.
constexpr int kArenaStageWord = 7;
/// Effects the script puts on characters.
constexpr int kHitEffect = 8;
constexpr int kSpeakingEffect = 30;
/// The looks of command 37's signs 1, 2 and 3 over a character.
constexpr int kSignEffect = 30;
constexpr int kSignEffectTwo = 28;
constexpr int kSignEffectThree = 29;
constexpr int kAppearing = 3;
/// A shown-ahead NPC's step parameter.
constexpr int kHalfStep = 0x100;
/// How far a returning member may stand from the main hero and keep its own tile.
constexpr int kReturnReach = 5;
/// Width and lines a page of the dialogue and of the caption text.
constexpr int kDialogueWidth = kScreenW - 100;
constexpr int kDialogueLines = 3;
constexpr int kCaptionWidth = 220;
constexpr int kCaptionLines = 4;
/// The target modes of commands that name a character or an NPC.
namespace Target {
// Inside this namespace kTile is a target mode; the tile size of 32 outside it has the same name,
// so the qualifier matters.
constexpr int kTile = 0;
constexpr int kMainHero = 1;
constexpr int kMonster = 3;
constexpr int kNpc = 4;
}  // namespace Target

struct EvtDataRow {
    int cmd;
    int p1;
    int p2;
    int p3;
    // p3 packs a tile as x * 256 + y: 0x0A14 is tile (10, 20). Other commands read the same column
    // as a monster or NPC id, an item or a colour.
    int tileX() const { return (p3 >> 8) & 0xFF; }
    int tileY() const { return p3 & 0xFF; }
};

/// What a command does to the row loop.
enum class Step {
    Wait,         // the row goes on next frame
    Done,         // the next row runs next frame
    DoneAndNext,  // the next row runs in this step
    Restart,      // the row starts again next frame
};

/// The row whose first frame has run; -1 before it.
int startedRow = kNone;
/// The NPC or character that speaks in the current dialogue, -1 none.
int speaker = kNone;

// Evt_Process sets startedRow only after a command has returned Wait, so this stays true
// throughout a row's first call, in nested helpers too.
bool firstFrame() {
    return startedRow != Evt_nEvtData;
}

EvtDataRow readRow(int index) {
    // An index outside the table gives command -1, which run and the drawing code treat as nothing
    // in particular.
    if (!EvtData.contains(index)) return {kNone, 0, 0, 0};
    return {EvtData_nCmd[index], EvtData_nParam1[index], EvtData_nParam2[index], EvtData_nParam3[index]};
}

int mainHero() {
    return Save_nMainPlayer;
}

bool valid(int row) {
    return charPool.contains(row) && !charPool[row].isFree();
}

// With several live monsters of the same id, the one in the lowest pool row is taken.
int liveMonster(int monster) {
    for (int row = kFirstMonsterRow; row < kCharPoolSize; ++row)
        if (charPool[row].kind == CharKind::Monster && charPool[row].monsterId == monster &&
            Char_CheckValid(row))
            return row;
    return kNone;
}

int characterAt(int x, int y) {
    return Map_GetObjectIDWithType(x, y, MapObject::kCharacter);
}

int npcAt(int x, int y, int npcData) {
    const int slot = Map_GetObjectIDWithType(x, y, MapObject::kNpc);
    int data, type, sx, sy;
    if (slot == kNone || !npcSlot(slot, data, type, sx, sy) || data != npcData) return kNone;
    return slot;
}

bool npcTile(int slot, int& x, int& y) {
    int data, type;
    return npcSlot(slot, data, type, x, y);
}

// The middle of a tile in pixels: tile 3 gives 3 * 32 + 16 = 112.
int cellCentre(int tile) {
    return tile * kTile + kTile / 2;
}

void stand(int row) {
    CharRecord& c = charPool[row];
    c.currentAction = c.actionSlots[ActSlot::kStand];
    Char_SetAction(row, c.currentAction, kNone);
}

// Scripted walks use this as their sign of arrival: the walk action has given way to standing.
bool standing(int row) {
    return charPool[row].currentAction == charPool[row].actionSlots[ActSlot::kStand];
}

void takeOffGrid(int row) {
    const CharRecord& c = charPool[row];
    // The cell is cleared only if the grid still names this row; otherwise another character
    // standing there would be wiped off the map.
    if (characterAt(c.tileX, c.tileY) == row) Map_ResetObject(c.tileX, c.tileY);
}

void removeCharacter(int row) {
    // The grid goes first, because the tile is read from the record that the next call gives up.
    takeOffGrid(row);
    CharMan_Dellocate(row);
}

void startWalk(int row, int x, int y) {
    CharRecord& c = charPool[row];
    c.destX = x;
    c.destY = y;
    Char_SetAction(row, c.actionSlots[ActSlot::kWalk], kNone);
}

/// Every character's frame, as the field would run it.
void updateEveryone() {
    ProcessCharacter();
    ActObjMan_Process();
}

// Solo events: the other members leave at the opening and come back at the end.

void hideOtherMembers() {
    // The members keep their pool rows and their place in the party; they only stand still and
    // lose their grid cell. One whose cell does not name it is left alone.
    for (int row : nPlayerList) {
        if (row == kNone || row == mainHero() || !Char_CheckValid(row)) continue;
        const CharRecord& c = charPool[row];
        if (characterAt(c.tileX, c.tileY) != row) continue;
        stand(row);
        takeOffGrid(row);
    }
}

/// True when any member came back, so the ending shows them appearing.
bool bringBackMembers() {
    const int e = Evt_nEvent;
    if (!Evt_nSolo[e] || Party_GetCount() <= 1 || !valid(mainHero())) return false;
    const CharRecord& hero = charPool[mainHero()];
    bool any = false;
    for (int row : nPlayerList) {
        if (row == kNone || row == mainHero() || !Char_CheckValid(row)) continue;
        CharRecord& c = charPool[row];
        int x = c.tileX, y = c.tileY;
        // A member within reach of the hero returns to its own tile if that is valid. Otherwise a
        // place is sought around the hero, and without one the member is passed over.
        const bool keepsTile =
            Fast_Distance(x, y, hero.tileX, hero.tileY) < kReturnReach && Map_IsValid(x, y);
        if (!keepsTile && !Map_FindBestLoc(hero.tileX, hero.tileY, 0, x, y)) continue;
        // The cell was given up when the member left, so the old tile is forgotten before the new
        // one is set; someone else may stand there by now.
        c.tileX = c.tileY = kNone;
        Char_SetLocation(row, x, y);
        Char_AddEffect(row, row, EffectType::kAppearing, kAppearing);
        Char_ProcessLoc(row);
        Char_ProcessImg(row);
        any = true;
    }
    return any;
}

// Dialogue and captions.

void layDialogue(int dialogue, int width, int lines, int display) {
    // An unknown dialogue shows as empty text rather than whatever the shared Text_strData held
    // before. Format 1 has the main hero's name put into the text.
    if (!EvtDlg.contains(dialogue)) {
        StrCpy2(Text_strData, "");
    } else if (EvtDlg_nFormat[dialogue] == 1 && Hero_strName.contains(mainHero())) {
        MakeStrStr(Text_strData, EvtDlg_strText[dialogue], Hero_strName[mainHero()]);
    } else {
        StrCpy(Text_strData, EvtDlg_strText[dialogue]);
    }
    Text_pstrData = &Text_strData;
    Text_SetType(TextFont::Medium, width, lines, display, TextScroll::Paged, 0);
    Text_SetString();
}

// The first frame lays out the text, finds the speaker and sets the play state to Talking; the row
// then waits until that state is left. An NPC carries an open-dialogue state meanwhile, which is
// taken off at the end.
Step say(const EvtDataRow& r) {
    if (firstFrame()) {
        layDialogue(r.p2, kDialogueWidth, kDialogueLines, TextDisplay::Typewriter);
        speaker = kNone;
        if (r.cmd == EvtCmd::NpcSay) {
            speaker = NPCMan_GetNPC(r.p1);
            NPC_SetState(speaker, NpcState::DialogueOpen);
            Evt_LoadNPCFace(0, r.p1);
        } else if (r.cmd == EvtCmd::MonsterSay) {
            speaker = liveMonster(r.p1);
            Evt_LoadNPCFace(1, r.p1);
        } else {
            speaker = valid(mainHero()) ? mainHero() : kNone;
        }
        Evt_SetPlayState(EvtPlay::Talking);
    }
    if (Evt_nPlayState == EvtPlay::Talking) {
        // Renewed each frame with a length of 1, so the speaking effect is not asked for beyond
        // the dialogue.
        if (r.cmd != EvtCmd::NpcSay && speaker != kNone) Char_AddEffect(speaker, speaker, kSpeakingEffect, 1);
        return Step::Wait;
    }
    if (r.cmd == EvtCmd::NpcSay) NPC_SetState(speaker, NpcState::None);
    return Step::Done;
}

Step caption(const EvtDataRow& r) {
    if (firstFrame()) {
        InfoMsg_Init();
        layDialogue(r.p2, kCaptionWidth, kCaptionLines,
                    r.p1 == 1 ? TextDisplay::Complete : TextDisplay::Typewriter);
        Evt_SetPlayState(EvtPlay::Caption);
        return Step::Wait;
    }
    if (Evt_nPlayState == EvtPlay::Caption) {
        // Only a caption with p1 = 1 closes by time: it still waits at frame 20 and ends at frame
        // 21. Any other stays until the play state changes.
        if (r.p1 != 1 || Evt_nFrame <= kCaptionFrames) return Step::Wait;
        Evt_SetPlayState(EvtPlay::Running);
    }
    return Step::Done;
}

// NPCs.

Step npcAppear(const EvtDataRow& r) {
    if (firstFrame()) {
        Evt_nObjectID = NPCMan_Create(MapObject::kNpc, r.p1, 1, r.tileX(), r.tileY());
        // p2 = 2 shows the NPC at once, and a failed creation ends the row, so the fade below has
        // an NPC to work on.
        if (r.p2 == 2 || Evt_nObjectID == kNone) return Step::Done;
    }
    if (Evt_nFrame < kNpcFadeFrames) {
        NPC_SetState(Evt_nObjectID, NpcState::Fading);
        // The fade level runs 3, 3, 2, 2, 1, 1, 0, 0 over the eight frames; npcVanish counts the
        // same levels upwards.
        npcSetParam(Evt_nObjectID, 3 - Evt_nFrame / 2);
        return Step::Wait;
    }
    NPC_SetState(Evt_nObjectID, NpcState::None);
    return Step::Done;
}

Step npcVanish(const EvtDataRow& r) {
    // Without a tile the row removes all NPCs of this id, one at a time: each removal restarts the
    // row, and it ends when NPCMan_GetNPC finds no more. With a tile, only the NPC on it goes.
    const bool everyOne = r.p3 == 0;
    if (firstFrame()) {
        Evt_nObjectID = everyOne ? NPCMan_GetNPC(r.p1) : npcAt(r.tileX(), r.tileY(), r.p1);
        if (Evt_nObjectID == kNone) return Step::Done;
        if (r.p2 == 2) {
            NPC_Remove(Evt_nObjectID);
            return everyOne ? Step::Restart : Step::DoneAndNext;
        }
    }
    if (Evt_nFrame < kNpcFadeFrames) {
        NPC_SetState(Evt_nObjectID, NpcState::Fading);
        npcSetParam(Evt_nObjectID, Evt_nFrame / 2);
        return Step::Wait;
    }
    NPC_Remove(Evt_nObjectID);
    return everyOne ? Step::Restart : Step::Done;
}

/// Replaces an NPC or a monster that stood at (x, y) by monster or NPC `id`.
void replaceAt(int mode, int id, int x, int y, int facing) {
    // p2 of the replacing row arrives here as the mode. An unknown monster id or another mode puts
    // nothing in place, and the tile stays empty.
    if (mode == Target::kMonster && Monster.contains(id))
        CharMan_CreateMonster(id, Monster_nLevel[id], x, y, facing, true, true);
    else if (mode == Target::kNpc)
        NPCMan_Create(MapObject::kNpc, id, 1, x, y);
}

Step npcReplace(const EvtDataRow& r) {
    const int slot = NPCMan_GetNPC(r.p1);
    int x, y;
    if (slot == kNone || !npcTile(slot, x, y)) return Step::Done;
    // The tile was read above because the slot no longer answers for it after the removal, and the
    // cell must be free for the newcomer.
    NPC_Remove(slot);
    replaceAt(r.p2, r.p3, x, y, Direction::kDown);
    return Step::Done;
}

Step monsterReplace(const EvtDataRow& r) {
    const int row = liveMonster(r.p1);
    if (row == kNone) return Step::Done;
    // Position and facing are copied before the character goes, as the replacement takes them
    // over.
    const int x = charPool[row].tileX, y = charPool[row].tileY, facing = charPool[row].direction;
    Gen_Remove(0, row);
    removeCharacter(row);
    replaceAt(r.p2, r.p3, x, y, facing);
    return Step::Done;
}

int towards(int from, int to, int less, int more) {
    // Gives -1 when both are equal, which npcWalkByTile takes as the sign to try the other axis.
    return to > from ? more : (to < from ? less : kNone);
}

/// The NPC walks as its monster double, which the character update moves.
Step npcWalkAsCharacter(const EvtDataRow& r, int walkerMonster) {
    const bool withCamera = r.cmd == EvtCmd::NpcWalkWithCamera;
    if (firstFrame()) {
        const int slot = NPCMan_GetNPC(r.p1);
        int x, y;
        if (slot == kNone || !npcTile(slot, x, y)) return Step::Done;
        // The double is to stand on the NPC's own tile, so the NPC gives up the cell first; if no
        // double can be made, the cell is given back and the row ends.
        Map_ResetObject(x, y);
        const int row = CharMan_CreateMonster(walkerMonster, 1, x, y, Direction::kDown, false, true);
        if (row == kNone) {
            Map_SetObject(MapObject::kNpc, slot, x, y);
            return Step::Done;
        }
        // Two subjects run side by side: Evt_nObjectID keeps the NPC slot and Hero_nIndex the pool
        // row of its double.
        Evt_nObjectID = slot;
        Hero_nIndex = row;
        Char_SetAttribute(row, Attr::WalkDelay, 0);
        startWalk(row, r.tileX(), r.tileY());
        if (withCamera) {
            // The double becomes the selected character for the walk, and the former selection is
            // put back when it ends.
            Evt_nPrevCharacter = pSelectedCharacter;
            pSelectedCharacter = row;
        }
        return Step::Wait;
    }
    const int row = Hero_nIndex;
    if (!valid(row)) return Step::Done;
    Char_ProcessOneFrame(row);
    if (withCamera) CharMan_ProcessLoc(row);
    if (!standing(row) && Evt_nFrame < kWalkFrameLimit) return Step::Wait;
    // Whether it arrived or ran out of frames, the NPC takes the tile where the double now stands.
    // The double leaves the grid before the NPC is entered there.
    const int x = charPool[row].tileX, y = charPool[row].tileY;
    removeCharacter(row);
    npcSetTile(Evt_nObjectID, x, y);
    Map_SetObject(MapObject::kNpc, Evt_nObjectID, x, y);
    ItemMap_MoveOffHeldCell(x, y);
    if (withCamera) pSelectedCharacter = Evt_nPrevCharacter;
    Hero_nIndex = kNone;
    return Step::Done;
}

/// The NPC walks tile by tile, two frames a step; a cell it passes keeps its former occupant.
Step npcWalkByTile(const EvtDataRow& r) {
    int hx = 0, hy = 0;
    if (valid(pSelectedCharacter)) {
        hx = charPool[pSelectedCharacter].tileX;
        hy = charPool[pSelectedCharacter].tileY;
    }
    int tx = r.tileX(), ty = r.tileY();
    // With p2 = 1 the NPC walks to the selected character and is removed on reaching it. With p2 =
    // 2 and tile (0, 0) it goes to the tile right of that character.
    if (r.p2 == 1) tx = hx, ty = hy;
    if (r.p2 == 2 && r.tileX() == 0 && r.tileY() == 0) tx = hx + 1, ty = hy;

    if (firstFrame()) {
        Evt_nObjectID = NPCMan_GetNPC(r.p1);
        if (Evt_nObjectID == kNone && r.p2 == 2) {
            // An NPC not yet on the map steps out from the selected character's tile. It is
            // created without a position and its tile set afterwards, so the character's own grid
            // entry is not replaced.
            Evt_nObjectID = NPCMan_Create(MapObject::kNpc, r.p1, 1, kNone, kNone);
            npcSetTile(Evt_nObjectID, hx, hy);
        }
        if (Evt_nObjectID == kNone) return Step::Done;
        // Evt_nPvalue holds the grid entry of the cell the NPC covers; nothing is known to lie
        // beneath it at the start.
        Evt_nPvalue = kNone;
    }
    const int slot = Evt_nObjectID;
    int x, y;
    if (!npcTile(slot, x, y)) return Step::Done;
    if (x == tx && y == ty) {
        NPC_SetState(slot, NpcState::None);
        // Where it comes to stand, nothing may lie beneath it.
        ItemMap_MoveOffHeldCell(x, y);
        return Step::Done;
    }
    NPC_SetState(slot, NpcState::Stepping);
    // Columns come before rows: from (2, 5) to (4, 4) the NPC goes right, right, then up.
    int facing = towards(x, tx, Direction::kLeft, Direction::kRight);
    if (facing == kNone) facing = towards(y, ty, Direction::kUp, Direction::kDown);
    // Even frames only show the half step; the tile and the grid change on the odd frame that
    // follows.
    if (Evt_nFrame % 2 == 0) {
        npcSetParam(slot, facing + kHalfStep);
        return Step::Wait;
    }
    // Puts back what the NPC covered, but only while the cell still names this NPC, so an entry
    // made by someone else in the meantime stays.
    if (Map_GetObjectIDWithType(x, y, MapObject::kNpc) == slot) {
        if (Evt_nPvalue != kNone)
            Map_SetObject(Map_GetObjectType(Evt_nPvalue), Map_GetObjectID(Evt_nPvalue), x, y);
        else
            Map_ResetObject(x, y);
    }
    int nx = x, ny = y;
    if (facing == Direction::kLeft || facing == Direction::kRight)
        nx += facing == Direction::kRight ? 1 : -1;
    else
        ny += facing == Direction::kDown ? 1 : -1;
    npcSetParam(slot, 0);
    if (r.p2 == 1 && nx == hx && ny == hy) {
        // The cell it leaves already has its former occupant back: free the NPC off the grid.
        npcSetTile(slot, kUnplaced, kUnplaced);
        NPC_Remove(slot);
        return Step::Done;
    }
    // Read before the NPC is written into the cell, or its former occupant would be lost from the
    // grid.
    Evt_nPvalue = Map_GetObject(nx, ny);
    npcSetTile(slot, nx, ny);
    Map_SetObject(MapObject::kNpc, slot, nx, ny);
    return Step::Wait;
}

Step npcWalk(const EvtDataRow& r) {
    // Evt_nPiter keeps the walker monster for the rest of the row.
    if (firstFrame()) {
        const int walker = Evt_GetMoveNPC(r.p1);
        // The kind of walk is settled once. A walker monster is used for a camera walk or when p2
        // is 0; without one the NPC goes tile by tile.
        Evt_nPiter = walker != kNone && (r.cmd == EvtCmd::NpcWalkWithCamera || r.p2 == 0) ? walker : kNone;
    }
    return Evt_nPiter != kNone ? npcWalkAsCharacter(r, Evt_nPiter) : npcWalkByTile(r);
}

// Characters.

Step monsterAppear(const EvtDataRow& r) {
    // Ending with DoneAndNext lets a run of these rows put a whole group on the map in one step.
    if (!Monster.contains(r.p1)) return Step::DoneAndNext;
    const int row = CharMan_CreateMonster(r.p1, Monster_nLevel[r.p1], r.tileX(), r.tileY(), r.p2, true, true);
    if (row != kNone && Monster_nType[r.p1] >= kFirstBossType && valid(mainHero()))
        Char_CalculateHatePoint(row, mainHero(), 0, kBossHate);
    return Step::DoneAndNext;
}

Step monsterDie(const EvtDataRow& r) {
    if (firstFrame()) {
        // With p3 = 0 the victim is found by monster id, otherwise by the tile packed in p3.
        Evt_nObjectID = r.p3 == 0 ? liveMonster(r.p1) : characterAt(r.tileX(), r.tileY());
        if (!valid(Evt_nObjectID)) return Step::Done;
        Char_SetAttribute(Evt_nObjectID, Attr::Hp, 0);
        charPool[Evt_nObjectID].frameCounter = 0;
        charPool[Evt_nObjectID].states.set(CharState::Dead);
    }
    if (!valid(Evt_nObjectID)) return Step::Done;
    if (Evt_nFrame < kNpcFadeFrames) {
        // This row runs no character update, so it moves the dying character's counter on by
        // itself for eight frames before removal.
        ++charPool[Evt_nObjectID].frameCounter;
        return Step::Wait;
    }
    Gen_Remove(0, Evt_nObjectID);  // a spawned monster's point counts down again
    Char_Remove(Evt_nObjectID);
    return Step::Done;
}

Step characterWalk(const EvtDataRow& r) {
    if (firstFrame()) {
        const int row = r.cmd == EvtCmd::MonsterWalk ? liveMonster(r.p1) : mainHero();
        if (!valid(row)) return Step::Done;
        if (valid(pSelectedCharacter)) charPool[pSelectedCharacter].target = kNone;
        if (r.cmd == EvtCmd::MonsterWalk) Char_SetAttribute(row, Attr::WalkDelay, 0);
        Evt_nObjectID = row;
        startWalk(row, r.tileX(), r.tileY());
        Evt_nPrevCharacter = pSelectedCharacter;
        // Only HeroWalk selects its walker; the other two select the row no one controls. Each way
        // out after this point must restore Evt_nPrevCharacter, the loss of the walker included.
        pSelectedCharacter = r.cmd == EvtCmd::HeroWalk ? row : kUncontrolledRow;
        return Step::Wait;
    }
    const int row = Evt_nObjectID;
    if (!valid(row)) {
        pSelectedCharacter = Evt_nPrevCharacter;
        return Step::Done;
    }
    Char_ProcessOneFrame(row);
    if (r.cmd == EvtCmd::HeroWalk) CharMan_ProcessLoc(row);
    if (!standing(row) && Evt_nFrame < kWalkFrameLimit) return Step::Wait;
    stand(row);
    // The walk delay was forced to 0 for the scene; the recalculation brings the monster's own
    // value back.
    if (r.cmd == EvtCmd::MonsterWalk) Char_SetRecalculate(row, Attr::WalkDelay);
    pSelectedCharacter = Evt_nPrevCharacter;
    return Step::Done;
}

int strikeTarget(const EvtDataRow& r) {
    // p2 decides how p3 is read: as a packed tile or as a monster id. The main hero needs no p3.
    switch (r.p2) {
    case Target::kTile: return characterAt(r.tileX(), r.tileY());
    case Target::kMainHero: return valid(mainHero()) ? mainHero() : kNone;
    case Target::kMonster: return liveMonster(r.p3);
    default: return kNone;
    }
}

Step strike(const EvtDataRow& r) {
    if (firstFrame()) {
        const int target = strikeTarget(r);
        if (target == kNone) return Step::Done;
        // Only HeroStrike with a hero in place plays a real attack; the other strikes just show
        // the hit effect on the target. Without a target the row has already ended.
        if (r.cmd == EvtCmd::HeroStrike && valid(mainHero()))
            Char_SetAction(mainHero(), charPool[mainHero()].actionSlots[ActSlot::kDefaultAttack], target);
        else
            Char_AddEffect(target, target, kHitEffect, 1);
    }
    if (Evt_nFrame >= kStrikeFrames) return Step::Done;
    // Characters and action objects are run here for frames 0 to 11, so that the blow plays out
    // while the row waits.
    updateEveryone();
    return Step::Wait;
}

Step sign(const EvtDataRow& r) {
    if (firstFrame()) {
        Evt_nObjectID = kNone;
        Evt_nPvalue = r.p2;
        if (r.p2 == Target::kNpc) {
            Evt_nObjectID = NPCMan_GetNPC(r.p1);
            if (Evt_nObjectID == kNone) return Step::Done;
            NPC_SetState(Evt_nObjectID, r.p3 == 2 ? NpcState::MarkB : NpcState::MarkA);
        } else {
            const int row = r.p2 == Target::kMainHero ? mainHero() : liveMonster(r.p1);
            if (!valid(row)) return Step::Done;
            const int look = r.p3 == 3 ? kSignEffectThree : (r.p3 == 2 ? kSignEffectTwo : kSignEffect);
            Char_AddEffect(row, row, look, 5);
        }
    }
    if (Evt_nFrame < kSignFrames) return Step::Wait;
    // An NPC's mark is a state and has to be taken off; on a character the sign is an effect with
    // its own length.
    if (r.p2 == Target::kNpc) NPC_SetState(Evt_nObjectID, NpcState::None);
    return Step::Done;
}

// The camera and the screen.

Step cameraCentre(const EvtDataRow& r) {
    int x = r.tileX(), y = r.tileY();
    if (r.p2 == 1 && valid(pSelectedCharacter)) {
        x = charPool[pSelectedCharacter].tileX;
        y = charPool[pSelectedCharacter].tileY;
    }
    // Ends a glide still under way, which would otherwise go on from the new centre.
    Focus_ResetMove();
    Focus_SetLocation(cellCentre(x), cellCentre(y));
    Focus_ChangeLocation();
    CharMan_ProcessLoc(kNone);
    return Step::Done;
}

bool glideTarget(const EvtDataRow& r, int& x, int& y) {
    // The tile is filled in beforehand for the plain tile mode; for monsters and NPCs p3 is an id,
    // and x and y are overwritten.
    x = r.tileX();
    y = r.tileY();
    int row = kNone;
    switch (r.p2) {
    case Target::kTile: return true;
    case Target::kMainHero: row = valid(mainHero()) ? mainHero() : kNone; break;
    case Target::kMonster: row = liveMonster(r.p3); break;
    case Target::kNpc: return npcTileOf(r.p3, x, y);
    default: return false;
    }
    if (row == kNone) return false;
    x = charPool[row].tileX;
    y = charPool[row].tileY;
    return true;
}

Step cameraGlide(const EvtDataRow& r) {
    if (firstFrame()) {
        int x, y;
        // A target that is not on the map cannot appear while the scene runs: the row ends.
        if (!glideTarget(r, x, y)) return Step::Done;
        Focus_SetMove(Focus_nX, Focus_nY, cellCentre(x), cellCentre(y), 16);
    }
    // Tested before moving, so the row ends on the call after the glide has reached its goal, and
    // at once if no move was begun.
    if (!Focus_bMove) return Step::Done;
    Focus_Move();
    Focus_ChangeLocation();
    CharMan_ProcessLoc(kNone);
    return Step::Wait;
}

Step shake(const EvtDataRow&) {
    // Keeps the starting focus in one int, x in the upper half: (300, 200) is stored as 300 *
    // 65536 + 200 = 19661000. Each jolt is measured from it, so the jolts do not add up.
    if (firstFrame()) Evt_nParam = (Focus_nX << 16) | (Focus_nY & 0xFFFF);
    const int keptX = (Evt_nParam >> 16) & 0xFFFF;
    const int keptY = Evt_nParam & 0xFFFF;
    if (Evt_nFrame >= kShakeFrames) return Step::Done;
    // Frames 0 to 8 jolt left and right in turn, frame 9 puts the exact focus back, and frame 10
    // ends the row.
    if (Evt_nFrame == kShakeFrames - 1) {
        Focus_SetLocation(keptX, keptY);
    } else {
        int dx = Rand(4, 8);
        if (Evt_nFrame % 2 == 0) dx = -dx;
        Focus_SetLocation(keptX + dx, keptY + Rand(-4, 4));
    }
    CharMan_ProcessLoc(kNone);
    return Step::Wait;
}

Step freezeField(const EvtDataRow& r) {
    if (firstFrame()) {
        // The field is drawn once and saved; while the state is Frozen, Evt_Draw only restores
        // that picture.
        if (Map_nID != kNone) {
            Map_Draw();
            DrawObject();
        }
        SaveLCD();
        Evt_SetPlayState(EvtPlay::Frozen);
        return Step::Wait;
    }
    // p1 counts four to a frame: 40 holds the picture until frame 10.
    if (4 * Evt_nFrame < r.p1) return Step::Wait;
    Map_nRepaint = 0;
    Evt_SetPlayState(EvtPlay::Running);
    return Step::Done;
}

Step colourFade(const EvtDataRow& r) {
    const bool in = r.cmd == EvtCmd::FadeIn;
    Evt_nColor = r.p3;
    if (Evt_nFrame < kColourFadeFrames) {
        // The level changes every three frames. A fade in goes 0, 1, 2, 3 and ends at -1, with no
        // cover; a fade out goes 3, 2, 1, 0 and stays at 0, so the screen remains covered until
        // another row changes it.
        Evt_nFade = in ? Evt_nFrame / 3 : 3 - Evt_nFrame / 3;
        return Step::Wait;
    }
    Evt_nFade = in ? kNone : 0;
    return Step::Done;
}

Step explosion(const EvtDataRow& r) {
    if (firstFrame()) {
        Evt_SetPlayState(EvtPlay::Explosion);
        // Here the shared variable holds the packed tile of the blast, not an object;
        // drawExplosion unpacks it.
        Evt_nObjectID = r.p3;
        return Step::Wait;
    }
    if (Evt_nFrame < kExplosionFrames) return Step::Wait;
    Evt_SetPlayState(EvtPlay::Running);
    return Step::Done;
}

// The party, items, quests and maps.

Step giveItems(const EvtDataRow& r) {
    if (!ItemData.contains(r.p3)) return Step::Done;
    ItemMan_ProduceSave(r.p3, 0, 1, r.p2);
    MediaHandle notice{};
    MakeStrStr(notice, TextStr_strText[Text::ItemGained], ItemData_strName[r.p3]);
    InfoMsg_Create(kInfoBand, InfoKind::kText, notice, kNone, kNone, kNone);
    SetMediaSize(notice, 0);  // the band keeps its own copy
    return Step::Done;
}

Step takeItems(const EvtDataRow& r) {
    // The count column is unsigned: all bits set is "all of them".
    Inven_RemoveItem(r.p3, r.p2 == 0xFFFF ? -1 : r.p2);
    return Step::Done;
}

Step loadMap(const EvtDataRow& r) {
    Map_Load(r.p2, 0, r.p3 == 0 ? 1 : 0);
    // Tells the next PlaceHero to record the party's starting point. DoneAndNext lets that row run
    // in the same step if it follows directly, before a frame passes with the hero at its old
    // coordinates.
    Evt_bMapChanged = 1;
    return Step::DoneAndNext;
}

Step placeHero(const EvtDataRow& r) {
    const int row = mainHero();
    if (!valid(row)) return Step::Done;
    CharRecord& c = charPool[row];
    c.direction = r.p2 & 3;
    stand(row);
    // After a map change the old coordinates belong to the new map: leave whoever stands there.
    if (characterAt(c.tileX, c.tileY) != row) c.tileX = c.tileY = kNone;
    Char_SetLocation(row, r.tileX(), r.tileY());
    Char_ProcessLoc(row);
    Char_ProcessImg(row);
    // Done once for each map change: the flag is cleared, so later placements on the same map
    // leave the party's starting point as it was.
    if (Evt_bMapChanged) {
        Party_SetBegin(Map_nID, r.tileX(), r.tileY());
        Party_SetCurrentLoc(r.tileX(), r.tileY());
        Evt_bMapChanged = 0;
    }
    return Step::Done;
}

Step heroFalls(const EvtDataRow&) {
    const int row = mainHero();
    if (!valid(row)) return Step::Done;
    takeOffGrid(row);
    // takeOffGrid clears only the grid cell, so the record still gives the tile on which the token
    // is dropped.
    ItemMan_ProduceOnMap(ItemId::FallenHeroToken, 0, row, charPool[row].tileX, charPool[row].tileY, 1);
    return Step::Done;
}

Step heroLeaves(const EvtDataRow&) {
    if (valid(mainHero())) takeOffGrid(mainHero());
    return Step::Done;
}

// The Step returned here sets the pace: rows that only keep records return DoneAndNext and cost no
// frame, while an unknown command is passed over at the cost of one.
Step run(const EvtDataRow& r) {
    switch (r.cmd) {
    case EvtCmd::NpcAppear: return npcAppear(r);
    case EvtCmd::NpcVanish: return npcVanish(r);
    case EvtCmd::NpcRemoveAll: NPCMan_RemoveAll(); return Step::Done;
    case EvtCmd::NpcSay:
    case EvtCmd::MonsterSay:
    case EvtCmd::HeroSay: return say(r);
    case EvtCmd::NpcWalk:
    case EvtCmd::NpcWalkWithCamera: return npcWalk(r);
    case EvtCmd::NpcReplace: return npcReplace(r);
    case EvtCmd::MonsterAppear: return monsterAppear(r);
    case EvtCmd::MonsterDie: return monsterDie(r);
    case EvtCmd::MonsterWalk:
    case EvtCmd::HeroWalk:
    case EvtCmd::HeroWalkAlone: return characterWalk(r);
    case EvtCmd::MonsterReplace: return monsterReplace(r);
    case EvtCmd::CameraCentre: return cameraCentre(r);
    case EvtCmd::CameraGlide: return cameraGlide(r);
    case EvtCmd::Shake: return shake(r);
    case EvtCmd::NpcStrike:
    case EvtCmd::MonsterStrike:
    case EvtCmd::HeroStrike: return strike(r);
    case EvtCmd::FreezeField: return freezeField(r);
    case EvtCmd::QuestBegin: Quest_OnBegin(r.p1); return Step::Done;
    case EvtCmd::QuestFinish: Quest_OnFinish(r.p1); return Step::Done;
    case EvtCmd::RecordNpcPlaced:
    case EvtCmd::RecordNpcGone:
        // Map 0 in the row stands for the map now loaded.
        NPCLoc_Add(r.p1, r.p2 == 0 ? Map_nID : r.p2, r.tileX(), r.tileY(),
                   r.cmd == EvtCmd::RecordNpcPlaced ? NPCLocKind::Placed : NPCLocKind::Gone);
        return Step::DoneAndNext;
    case EvtCmd::RecordMapEmptied:
        NPCLoc_Add(0, r.p2, 0, 0, NPCLocKind::MapEmptied);
        return Step::DoneAndNext;
    case EvtCmd::ForgetNpc: NPCLoc_Remove(NPCLocRemove::ByNpc, r.p1); return Step::DoneAndNext;
    case EvtCmd::ForgetMap: NPCLoc_Remove(NPCLocRemove::ByMap, r.p2); return Step::DoneAndNext;
    case EvtCmd::FadeIn:
    case EvtCmd::FadeOut: return colourFade(r);
    case EvtCmd::Sign: return sign(r);
    case EvtCmd::Caption: return caption(r);
    case EvtCmd::CaptionEnd: Evt_SetPlayState(EvtPlay::Running); return Step::Done;
    case EvtCmd::GiveItems: return giveItems(r);
    case EvtCmd::TakeItems: return takeItems(r);
    case EvtCmd::LoadMap: return loadMap(r);
    case EvtCmd::PlaceHero: return placeHero(r);
    case EvtCmd::HeroFalls: return heroFalls(r);
    case EvtCmd::HeroLeaves: return heroLeaves(r);
    case EvtCmd::Explosion: return explosion(r);
    case EvtCmd::MarkEventDone:
        Evt_SetState(r.p1, 1);
        Evt_ClearAreas(r.p1);
        return Step::Done;
    case EvtCmd::ArenaStage: Net_nDataInfo[kArenaStageWord] = r.p1; return Step::Done;
    default: return Step::Done;
    }
}

void beginEnding() {
    Evt_SetPlayState(EvtPlay::Ending);
    // Frame 10 lies beyond the seven frames of the return, so with no member to show, the next
    // Evt_Process finishes the event at once.
    if (!bringBackMembers()) Evt_nFrame = 10;
}

int lastRow(int e) {
    // Rows 40 to 44 for index 40 and count 5. With a count of 0 this lies before the first row,
    // and the event goes straight to its ending.
    return Evt_nDataIndex[e] + Evt_nDataCount[e] - 1;
}

void nextRow() {
    ++Evt_nEvtData;
    Evt_nFrame = 0;
    // Needed besides the frame count, so that the next row gets its first-frame work.
    startedRow = kNone;
}

bool skipsInSkipMode(int cmd) {
    return cmd == EvtCmd::Caption || cmd == EvtCmd::CaptionEnd;
}

using illustration::Part;
using illustration::Picture;

int speakerFace(int cmd, int id) {
    if (cmd == EvtCmd::NpcSay) return Evt_GetNPCFace(id);
    if (cmd == EvtCmd::MonsterSay) return Evt_GetMonsterFace(id);
    return kNone;
}

MediaHandle speakerName(const EvtDataRow& r) {
    if (r.cmd == EvtCmd::NpcSay && NPCData.contains(r.p1)) return NPCData_strName[r.p1];
    if (r.cmd == EvtCmd::MonsterSay && Monster.contains(r.p1)) return Monster_strName[r.p1];
    return {};
}

void startMovieOnce(const EvtDataRow& r) {
    // Evt_Draw calls this for every frame of a caption; Evt_nParam remembers that the movie was
    // started. Timed captions (p1 = 1) start none.
    if (r.p1 == 1 || Evt_nParam != 0) return;
    Evt_nParam = 1;
    const int kind = Evt_nEvtData == kOpeningMovieRow ? 0 : 1;
    if (g_eventSceneHooks.startMovie) g_eventSceneHooks.startMovie(kind);
    if (g_eventSceneHooks.silenceSound) g_eventSceneHooks.silenceSound();
}

void drawExplosion() {
    // Pictures exist for frames 0 to 5; the seventh frame of the command draws nothing.
    if (Evt_nFrame > 5 || !imgEffect_Bomb[Evt_nFrame % kExplosionImages]) return;
    const int x = ((Evt_nObjectID >> 8) & 0xFF) - Screen_nBeginTileX;
    const int y = (Evt_nObjectID & 0xFF) - Screen_nBeginTileY;
    CopyImage(x * kTile + Screen_nBeginX, y * kTile + Screen_nBeginY - kNpcRaise,
              imgEffect_Bomb[Evt_nFrame % kExplosionImages]);
}

}  // namespace

void EventScene_SetHooks(const EventSceneHooks& hooks) {
    g_eventSceneHooks = hooks;
}

void EvtScript_Reset() {
    // Without this, an event that begins at the very row index left here would miss its
    // first-frame work.
    startedRow = kNone;
    speaker = kNone;
}

void Evt_Process() {
    const int e = Evt_nEvent;
    if (e < 0 || e >= kEventCount) return;
    if (Evt_nPlayState == EvtPlay::SoloOpening) {
        if (Evt_nFrame < kVanishFrames) {
            ++Evt_nFrame;
            return;
        }
        // The members leave once the opening has run its frames, and the first rows are then
        // processed in the same call.
        hideOtherMembers();
        Evt_SetPlayState(EvtPlay::Running);
    }
    if (Evt_nPlayState == EvtPlay::Ending) {
        if (Evt_nFrame < kVanishFrames) {
            ++Evt_nFrame;
            return;
        }
        Evt_OnFinish(e);
        return;
    }
    for (;;) {
        if (Evt_nEvtData > lastRow(e) || !EvtData.contains(Evt_nEvtData)) {
            beginEnding();
            return;
        }
        const EvtDataRow r = readRow(Evt_nEvtData);
        // In skip mode captions are passed over without costing a frame; the play state is set to
        // Running in case one was already open.
        if (Evt_bSkip && skipsInSkipMode(r.cmd)) {
            Evt_SetPlayState(EvtPlay::Running);
            nextRow();
            continue;
        }
        // Kept for the check after run, since a command may itself move Evt_nEvtData.
        const int row = Evt_nEvtData;
        const Step step = run(r);
        if (step == Step::Wait) {
            startedRow = row;
            ++Evt_nFrame;
            return;
        }
        if (step == Step::Restart) {
            // The row index stays, so the same command runs again from frame 0 and looks for its
            // subject anew.
            Evt_nFrame = 0;
            startedRow = kNone;
            return;
        }
        // A command may have ended the scene or chained another event (a quest's own event).
        if (Evt_nEvent != e || nGameState != GAMESTATE_EVENT || Evt_nEvtData != row) return;
        nextRow();
        if (step != Step::DoneAndNext) return;
    }
}

void Evt_Draw() {
    if (Evt_nPlayState == EvtPlay::Frozen) {
        nPrevGameState = kNone;
        RestoreLCD();
        return;
    }
    // The backdrop shows the field once field play has been drawn; a new game's first map is
    // drawn here.
    if (Map_nID != kNone && nPrevGameState == 0) {
        Map_Draw();
        DrawObject();
    }
    // The cover is painted after the field and before the text, so dialogue stays readable on a
    // faded screen.
    if (Evt_nFade != kNone) {
        SetColorRGB((Evt_nColor >> 16) & 0xFF, (Evt_nColor >> 8) & 0xFF, Evt_nColor & 0xFF);
        // Alpha levels 1-3 let a quarter, a half and three quarters of the field show through.
        FillRectEx(0, 0, kScreenW - 1, kScreenH - 1, Evt_nFade);
    }
    if (Evt_nPlayState == EvtPlay::Talking || Evt_nPlayState == EvtPlay::Caption) {
        Evt_DrawDlg();
        if (Evt_nPlayState == EvtPlay::Caption) startMovieOnce(readRow(Evt_nEvtData));
    }
    if (Evt_nPlayState == EvtPlay::Explosion) drawExplosion();
}

void Evt_DrawDlg() {
    const EvtDataRow r = readRow(Evt_nEvtData);
    int x = (kScreenW - kCaptionWidth) / 2;
    int y = kScreenH / 3;
    if (Evt_nPlayState == EvtPlay::Talking) {
        SetFont(TextFont::Medium);
        // Room for three lines and a margin: a font height of 16 gives a box of 84 and a top edge
        // at 320 - 84 - 1 = 235.
        const int boxH = 3 * GetFontHeight() + 36;
        const int boxY = kScreenH - boxH - 1;
        if (r.cmd == EvtCmd::HeroSay) {
            if (valid(mainHero())) NpcIllust_Draw(0, charPool[mainHero()].heroClass);
            UI_DrawTransBox(0, boxY, kScreenW, boxH);
            if (Hero_strName.contains(mainHero()))
                UI_DrawNameBox(13, boxY - 25, 80, 29, Hero_strName[mainHero()]);
            x = 13;
        } else {
            NpcIllust_Draw(1, speakerFace(r.cmd, r.p1));
            UI_DrawTransBox(0, boxY, kScreenW, boxH);
            SetFontType(TextFont::Medium, 0, 4, 0);
            const MediaHandle name = speakerName(r);
            // The name box is left out when the speaker is not on the map; the face and the text
            // are drawn all the same.
            const bool present =
                r.cmd == EvtCmd::NpcSay ? NPCMan_GetNPC(r.p1) != kNone : liveMonster(r.p1) != kNone;
            if (present && name) UI_DrawNameBox(360, boxY - 25, GetStrWidth(name), 29, name);
            x = 23;
        }
        y = boxY + 15;
    }
    Text_DrawEx(x, y, 2);
}

void NpcIllust_Draw(int kind, int index) {
    // A speaker without a face arrives as a negative index and draws nothing, as does a sheet that
    // is not loaded. A picture is put together from several parts of one sheet, each with its own
    // place on the screen.
    if (index < 0) return;
    const bool hero = kind == 0;
    if (hero ? index >= kHeroClasses : index >= 8) return;
    GrpImage* sheet = g_IllustImage[hero ? 0 : 1];
    if (!sheet) return;
    const Picture& picture = hero ? g_IllustImagePlayerInfo[index] : g_IllustImageNpcInfo[index];
    for (int i = 0; i < picture.parts; ++i) {
        const Part& p = picture.part[i];
        DrawPngPartEx(sheet, p.sx, p.sy, p.w, p.h, p.x, p.y, 0, nullptr);
    }
}
