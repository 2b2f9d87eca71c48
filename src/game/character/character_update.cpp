/*
 * Advances one character by one frame and carries out its death. A rising, dead or dying character
 * uses up the frame by itself; otherwise regeneration and buffs run, a finished action is
 * replaced, timed states expire, the action fires on its active frames, and image and screen
 * position are set last. The record's frame counter ties this together, as it selects the picture,
 * the active frame, the walk offset and the end of an action. Buffs, actions and the death
 * aftermath can change or free the row, so the order of the steps and the checks between them
 * matter.
 */
#include "game/character/character_update.h"

#include "game/character/actions.h"
#include "game/character/ai.h"
#include "game/character/attributes.h"
#include "game/character/character_pool.h"
#include "game/character/combat_hits.h"
#include "game/character/effects.h"
#include "game/character/experience.h"
#include "game/character/party.h"
#include "game/character/pools.h"
#include "game/character/shortcuts.h"
#include "game/character/targeting.h"
#include "game/data/character_packs.h"
#include "game/data/ids/items.h"
#include "game/data/ids/maps.h"
#include "game/data/ids/sounds.h"
#include "game/data/ids/symbols.h"
#include "game/data/tables/actions.h"
#include "game/data/tables/monsters.h"
#include "game/data/tables/texts.h"
#include "game/item/item_creation.h"
#include "game/online/connection.h"
#include "game/shell/frame.h"
#include "game/shell/save_slots.h"
#include "game/shell/sound_cues.h"
#include "game/story/events.h"
#include "game/story/npc_pool.h"
#include "game/ui/list_widget.h"
#include "game/world/camera.h"
#include "game/world/deaths.h"
#include "game/world/formula.h"
#include "game/world/game_over.h"
#include "game/world/game_state.h"
#include "game/world/map_grid.h"
#include "game/world/spawner.h"
#include "runtime/strings.h"

// HP and MP regenerate only on frames where this is exactly 1.
int Time_bAttrRegen = 0;
// Entry 0 is for those who walk like heroes, entry 1 for other monsters. In both, steps times
// pixels is 32, one full tile.
const Pool<WalkStep, 2> walkstep{{{4, 8}, {8, 4}}};

namespace {

constexpr int kRisingFrames = 31;
constexpr int kPlayerDeathFrame = 2;
constexpr int kStillDeathFrames = 6;
constexpr int kDeathFrames = 12;
constexpr int kTile = 32;
constexpr int kSpriteRise = 26;
constexpr int kSharedWalkStride = 12;
constexpr int kCloneMonster = 203;
/// Maps where a fallen party ends the game on the spot, even in an online game.
constexpr int kFirstTrainingMap = 245;
constexpr int kLastTrainingMap = 254;
/// An arena or keep match is won with more wins than this.
constexpr int kMatchWins = 4;
/// The guards of the siege, who leave once its first defenders have fallen.
constexpr int kSiegeGuards[] = {148, 149, 150};

CharRecord& rec(int row) {
    return charPool[row];
}
bool isPlayer(int row) {
    return rec(row).kind == CharKind::Player;
}
// Facing right borrows the left pictures, so a set has three facings; this matches the multiplier
// of 3 in chooseImage.
int drawnDirection(const CharRecord& c) {
    return c.direction == Direction::kRight ? Direction::kLeft : c.direction;
}
// Null stands for -1 and for a freed record alike. Char_GetActionFrame reports it as a finished
// action, so a character whose action has vanished goes on to pick another.
const ActFrameSet* frameSetOf(int record) {
    if (!actPool.contains(record) || actPool[record].isFree()) return nullptr;
    return &ActFrame[actPool[record].frameSet];
}

/// The sprite at its tile, pushed `lunge` pixels toward its facing.
void placeAtTile(int row, int lunge) {
    CharRecord& c = rec(row);
    // With a screen origin of -8 and first visible tile 5, tile 7 lands at -8 + 2 * 32 = 56. The y
    // value is a further 26 pixels up, which raises the sprite above its tile's top edge.
    c.screenX = Screen_nBeginX + (c.tileX - Screen_nBeginTileX) * kTile;
    c.screenY = Screen_nBeginY + (c.tileY - Screen_nBeginTileY) * kTile - kSpriteRise;
    switch (c.direction) {
    case Direction::kDown: c.screenY += lunge; break;
    case Direction::kLeft: c.screenX -= lunge; break;
    case Direction::kUp: c.screenY -= lunge; break;
    default: c.screenX += lunge; break;
    }
}

// Pixels toward the facing for the current frame. Negative values draw the sprite back before the
// blow: Blind gives -3 on frames 0-1, 3 on frames 2-5, 5 on frame 6, then 0.
int lungeOf(int row) {
    const CharRecord& c = rec(row);
    const int act = Action_GetId(c.currentAction);
    const int f = c.frameCounter;
    if (isPlayer(row) || Char_GetImageType(row) == 5) {
        if (act == ActionId::Blind) return f <= 1 ? -3 : f <= 5 ? 3 : f == 6 ? 5 : 0;
        if (act == ActionId::Justice) return f <= 3 ? -3 : f <= 6 ? 3 : f <= 8 ? 5 : 0;
        return 0;
    }
    if (c.monsterId != kCloneMonster && c.currentAction == c.actionSlots[ActSlot::kDefaultAttack] && f == 3)
        return 5;
    return 0;
}

bool revive(int row) {
    CharRecord& c = rec(row);
    if (!c.has(CharState::Rising)) return false;
    // Counting from 0, the 32nd call ends the rising. That frame still belongs to it, so the
    // caller stops there and the stand action starts on the next one.
    if (++c.frameCounter > kRisingFrames) {
        Char_SetState(row, static_cast<int>(CharState::Normal), 0);
        Char_SetAction(row, c.actionSlots[ActSlot::kStand], kNone);
    }
    placeAtTile(row, 0);
    return true;
}

bool lieDead(int row) {
    CharRecord& c = rec(row);
    if (!c.has(CharState::Dead)) return false;
    if (isPlayer(row)) {
        // die() leaves the counter at 0, so the first frame lying dead makes it 1 and the second
        // makes it 2 and runs the aftermath. It then rests at 3, where neither test holds.
        if (c.frameCounter < kPlayerDeathFrame) ++c.frameCounter;
        if (c.frameCounter == kPlayerDeathFrame) {
            Char_ProcessDead(row);
            // The aftermath frees a fallen opponent's row, and a freed record must not be written
            // to or placed.
            if (c.isFree()) return true;
            // Leaving combat restarts the frame count; the aftermath must not run again.
            c.frameCounter = kPlayerDeathFrame + 1;
        }
    } else {
        const int last = Char_GetImageType(row) == 1 ? kStillDeathFrames : kDeathFrames;
        // The increment is part of the test, so the last frame is met once: with 12 frames, 11
        // becomes 12 and the death is processed, and later frames fail the first half.
        if (c.frameCounter < last && ++c.frameCounter == last) {
            ProcessDeadMonster(row);
            return true;
        }
    }
    placeAtTile(row, 0);
    return true;
}

bool anotherMemberStands(int row) {
    for (const int m : nPlayerList)
        if (m != row && Char_CheckValid(m)) return true;
    return false;
}

bool die(int row) {
    CharRecord& c = rec(row);
    if (Char_GetAttribute(row, Attr::Hp) >= 1) return false;
    if (isPlayer(row)) {
        c.shownImage = c.firstImage - 1;
        // Control passes on only while another member can take it; when nobody stands, the
        // selection stays on the fallen one.
        if (row == pSelectedCharacter && anotherMemberStands(row)) SetNextSelectedCharacter();
    }
    // lieDead times the aftermath with this count, so it has to start from 0 whatever action was
    // cut short.
    c.frameCounter = 0;
    placeAtTile(row, 0);
    Char_SetState(row, static_cast<int>(CharState::Dead), 0);
    return true;
}

void regenerate(int row) {
    if (Time_bAttrRegen != 1) return;
    Char_AddAttribute(row, Attr::Hp, Char_GetAttribute(row, Attr::HpRegen));
    Char_AddAttribute(row, Attr::Mp, Char_GetAttribute(row, Attr::MpRegen));
}

void tickBuff(int row, int slot) {
    CharRecord& c = rec(row);
    uint32_t& word = c.buffs[slot];
    const int unit = BuffSlot::Unit::get(word);
    const int value = BuffSlot::Value::get(word);
    // One table names the attribute, the other how the value is applied to it. An option outside
    // the attribute range changes nothing, yet the tick is still used up and its effects and sound
    // still play.
    const int option = ActUnit_nOption2[unit];
    if (option >= 0 && option < kAttrCount) {
        const Attr a = static_cast<Attr>(option);
        Char_SetAttribute(row, a, CalculateValue(ActUnit_nOption1[unit], Char_GetAttribute(row, a), value));
    }
    // The next tick is counted from when this one was due, not from now, so a late frame does not
    // stretch the buff; the lag is made up one tick per frame.
    c.buffTimers[slot] += kBuffTickMs;
    BuffFields::Ticks::set(word, BuffFields::Ticks::get(word) - 1);
    Char_AddEffect(pSelectedCharacter, row, EffectType::kHit, 0);
    Char_AddEffect(pSelectedCharacter, row, EffectType::kDamage, value);
    Char_AddEffect(pSelectedCharacter, row, EffectType::kOverTime, 0);
    DoPlaySound(SoundId::DotDamage);
}

void runBuffs(int row) {
    CharRecord& c = rec(row);
    if (!c.anyBuff()) return;
    bool anyActive = false;
    for (int s = 0; s < kBuffSlots; ++s) {
        const uint32_t word = c.buffs[s];
        if (!BuffSlot::Active::get(word)) continue;
        const bool periodic = BuffFields::Periodic::get(word);
        // Plain buffs end by the clock, periodic ones by their tick count. A periodic buff with
        // one tick left deals it, drops to 0 and is dispelled on the following frame.
        if ((!periodic && g_nCurrentTime >= c.buffTimers[s]) ||
            (periodic && BuffFields::Ticks::get(word) == 0)) {
            Char_Dispell(row, s);
            continue;
        }
        anyActive = true;
        if (periodic && g_nCurrentTime >= c.buffTimers[s]) tickBuff(row, s);
    }
    if (!anyActive) {
        // Zeroing slot 0 drops the any-buff bit, so later frames return at the top until a new
        // buff is set.
        c.buffs[0] = 0;
        Char_AddAttribute(row, Attr::Hp, 0);
        Char_AddAttribute(row, Attr::Mp, 0);
    }
}

/// False when the frame ends here (a summon's time ran out).
bool expireStates(int row) {
    CharRecord& c = rec(row);
    if (c.has(CharState::Normal)) return true;
    // Starts after Normal and Dead, which do not run out by the clock.
    for (int s = static_cast<int>(CharState::Stunned); s < kStateCount; ++s) {
        const CharState state = static_cast<CharState>(s);
        if (!c.has(state) || c.stateEnds[s] > g_nCurrentTime) continue;
        // A summon whose time is up gets 0 HP and so dies by the same path as one that was killed:
        // die() picks it up on its next frame.
        if (state == CharState::Summoned) {
            Char_SetAttribute(row, Attr::Hp, 0);
            placeAtTile(row, 0);
            return false;
        }
        Char_ResetState(row, s);
    }
    return true;
}

bool frozen(int row) {
    CharRecord& c = rec(row);
    if (c.has(CharState::Normal) || Char_CheckState(row, StateMask::kCannotAct)) return false;
    // The picture is the plain one of the current facing. The caller returns without advancing the
    // frame counter, so the action resumes from the frame it had reached.
    c.shownImage = c.firstImage + drawnDirection(c);
    placeAtTile(row, 0);
    return true;
}

/// True when the walk action took its step on this frame.
bool runActiveFrame(int row) {
    CharRecord& c = rec(row);
    const ActFrameSet* f = frameSetOf(c.currentAction);
    if (f == nullptr || c.activeFramesDone >= kActiveFramesPerSet) return false;
    // Active frames are taken in order, activeFramesDone pointing at the next one awaited. With
    // active frames 3 and 6 the action fires when the counter is 3 and again when it is 6.
    if (f->activeFrames[c.activeFramesDone] != c.frameCounter) return false;
    Char_ProcessAction(row);
    // Carrying out the action can free the character itself.
    if (rec(row).isFree()) return false;
    ++c.activeFramesDone;
    return c.currentAction == c.actionSlots[ActSlot::kWalk];
}

// The image is the first of the set, plus the facing, plus the action frame times the multiplier:
// facing left (1) on frame 2 with multiplier 3 gives firstImage + 7. Heroes advance their
// animation phase only when a step was taken, while several monster looks advance it on each
// frame.
void chooseImage(int row, bool walkStepped) {
    CharRecord& c = rec(row);
    int w = Char_GetActionFrame(row, c.currentAction, c.frameCounter, 0);
    // A finished or missing action gives -1, which would point before the set.
    if (w < 0) w = 0;
    int multiplier = 3;
    const bool attacking = c.currentAction == c.actionSlots[ActSlot::kDefaultAttack];
    if (isPlayer(row)) {
        if (walkStepped) c.animationPhase = (c.animationPhase + 1) % 4;
    } else {
        switch (Char_GetImageType(row)) {
        // This look has a single still picture: facing down is 0 and the frame is forced to 0, so
        // firstImage itself is shown.
        case 1:
            w = 0;
            multiplier = 1;
            c.direction = Direction::kDown;
            break;
        case 2:
            // Attack frames are numbered three higher than this look's pictures, so frame 4 shows
            // picture 1; 0 stays the resting picture.
            if (attacking && w != 0) w -= 3;
            c.animationPhase = (c.animationPhase + 1) % 4;
            break;
        case 3:
        case 4:
            if (attacking && w != 0) w -= 3;
            break;
        case 5:
            if (walkStepped) c.animationPhase = (c.animationPhase + 1) % 4;
            break;
        // No facings here, so the direction is forced to down and the frame alone selects the
        // picture.
        case 6:
            multiplier = 1;
            c.direction = Direction::kDown;
            c.animationPhase = (c.animationPhase + 1) % 6;
            break;
        default: c.animationPhase = (c.animationPhase + 1) % 4; break;
        }
    }
    c.shownImage = c.firstImage + drawnDirection(c) + w * multiplier;
}

bool usesPlayerWalk(const CharRecord& c) {
    if (c.kind == CharKind::Player) return true;
    // Monsters drawn as heroes take the heroes' steps; a row that holds a monster pack of its own
    // (50 is Ysolde walking) steps as the monsters' walk frames do.
    constexpr int kHeroLikeLook = 5;
    const int image = Monster_nImageIndex[c.monsterId];
    return MonImg_nType.contains(image) && MonImg_nType[image] == kHeroLikeLook;
}

void placeWalking(int row) {
    CharRecord& c = rec(row);
    // Every second phase shows the other stride. This relies on chooseImage having just written
    // shownImage afresh; otherwise the shift would add up from frame to frame.
    if (c.currentAction == SharedAct::kHeroWalk && (c.animationPhase == 1 || c.animationPhase == 3))
        c.shownImage += kSharedWalkStride;
    const WalkStep& step = walkstep[usesPlayerWalk(c) ? 0 : 1];
    placeAtTile(row, 0);
    if (c.frameCounter >= step.steps) return;
    // The tile is already the one being entered, so the sprite is set back toward where it came
    // from and closes in. A step of 4 frames at 8 pixels gives 24, 16, 8 and 0 on frames 0 to 3.
    const int offset = step.pixels * (step.steps - 1 - c.frameCounter);
    int ox = 0, oy = 0;
    switch (c.direction) {
    case Direction::kDown: oy = -offset; break;
    case Direction::kLeft: ox = offset; break;
    case Direction::kUp: oy = offset; break;
    default: ox = -offset; break;
    }
    c.screenX += ox;
    c.screenY += oy;
    if (row != pSelectedCharacter) return;
    // The same offset goes into the camera focus, so the view glides with the sprite instead of
    // jumping a tile at a time.
    Focus_SetLocation(c.tileX * kTile + ox + 8, c.tileY * kTile + oy + 8);
    // A step looks for the cell's event on its second frame; a step quickened to a single frame (a
    // swift draught takes 30 off the walk's wait) never reaches it, so it looks on its only one.
    const bool singleFrameStep =
        c.frameCounter == 0 && Char_GetActionFrame(row, c.currentAction, 1, 0) == kNone;
    // An event already under way is not replaced by one on the cell just entered.
    if ((c.frameCounter == 1 || singleFrameStep) && Evt_nEvent == kNone && Map_GetEvent(c.tileX, c.tileY)) {
        const int event = Evt_FindOnLoc(c.tileX, c.tileY);
        if (event != kNone) {
            Evt_nEvent = event;
            ChangeGameState(GAMESTATE_EVENT);
        }
    }
}

// Lets the selected hero leave the stand at once when the pressed key has something to do, instead
// of waiting for the stand's frames to run out.
bool keyCutsStand(int row) {
    const int key = S_nKeyCode;
    if (key >= 16 && key <= 20) return true;
    return key >= kFirstShortcutKey && key <= kFirstShortcutKey + kShortcutSlots &&
           Player_CheckSkill(row, key - kFirstShortcutKey) == 1;
}

}  // namespace

void CharUpdate_Reset() {
    Time_bAttrRegen = 0;
}

// An action shows its own frames and then holds lastFrame for the wait. With 4 frames and a wait
// of 10, counts 0-3 come from the frames, 4-13 show lastFrame and 14 gives -1, meaning the action
// is over.
int Char_GetActionFrame(int row, int record, int count, int check) {
    const ActFrameSet* f = frameSetOf(record);
    if (f == nullptr) return kNone;
    const CharRecord& c = rec(row);
    int wait = f->waitFrames;
    // The delay attributes may be negative. They can take the total below the action's own frame
    // count, in which case it ends before all its frames are shown.
    if (record == c.actionSlots[ActSlot::kWalk]) wait += Char_GetAttribute(row, Attr::WalkDelay);
    if (record == c.actionSlots[ActSlot::kDefaultAttack]) wait += Char_GetAttribute(row, Attr::AttackDelay);
    if (count >= f->frameCount + wait) return kNone;
    const bool heldByHero = row == pSelectedCharacter && S_bKeyPressed;
    if (count < f->frameCount) {
        // Only a caller passing 1 asks whether the stand should end; callers that want just the
        // picture pass 0 and are not affected by the key.
        if (check == 1 && heldByHero && record == c.actionSlots[ActSlot::kStand] && keyCutsStand(row))
            return kNone;
        return f->frames[count];
    }
    // Past the blow's own frames, a held key whose skill can be used cuts the remaining wait, so
    // attacks can be chained.
    if (heldByHero && record == c.actionSlots[ActSlot::kDefaultAttack] &&
        Player_CheckSkill(row, SCKey_GetIndexFromKey(S_nKeyCode)) == 1)
        return kNone;
    return f->lastFrame;
}

int Char_ProcessOneFrame(int row) {
    if (!charPool.contains(row) || rec(row).isFree()) return 0;
    CharRecord& c = rec(row);
    c.processStamp = CharMan_nProcess;
    // The order matters: a dead character still has HP below 1, so testing die() before lieDead()
    // would restart the death count on each frame.
    if (revive(row) || lieDead(row) || die(row)) return 1;
    regenerate(row);
    runBuffs(row);
    // The AI has the first say once the action is over; when it answers 0, the queued action and
    // target are started.
    if (Char_GetActionFrame(row, c.currentAction, c.frameCounter, 1) == kNone && Char_ProcessAI(row) == 0)
        Char_SetAction(row, c.nextAction, c.nextTarget);
    // The free test stands first because the other two read the record, and the steps above may
    // have released the row.
    if (c.isFree() || !expireStates(row) || frozen(row)) return 1;
    const bool walkStepped = runActiveFrame(row);
    if (c.isFree()) return 1;
    chooseImage(row, walkStepped);
    if (c.currentAction == c.actionSlots[ActSlot::kWalk])
        placeWalking(row);
    else
        placeAtTile(row, lungeOf(row));
    ++c.frameCounter;
    return 1;
}

namespace {

/// The whole party has fallen in field play: the game is over, and an online match is lost.
void partyFallen() {
    ChangeGameState(GAMESTATE_GAMEOVER);
    const bool training = Map_nID >= kFirstTrainingMap && Map_nID <= kLastTrainingMap;
    // Only a live online match has a result to report. In the other cases the game-over page is
    // shown directly; otherwise the message depends on the map and the page waits for the result.
    if (training || Net_nState == NetState::Offline || SaveSlot_nFrom != SlotPurpose::Online) {
        nGameSubState = GameOverPage::Fallen;
        return;
    }
    if (Map_nID == MapId::Arena) Net_Send(NetCommand::ArenaResult, 0);
    if (Map_nID == MapId::SiegeKeep) Net_Send(NetCommand::ArenaEnd, 1);
    if (Map_nID == MapId::Siege) Net_Send(NetCommand::ArenaDamage, 1);
    Net_nState = NetState::Idle;
    nGameSubState = GameOverPage::AwaitingResult;
}

void leaveEnemyList(int row) {
    for (int& r : nEnemyList)
        if (r == row) r = kNone;
}

/// An arena opponent has fallen; false when the record is to stay (the last one, outside play).
bool arenaOpponentFell() {
    // While other opponents still stand, nothing is counted and the fallen one is simply removed.
    if (Party_IsDeadAll(0)) {
        if (nGameState != GAMESTATE_FIELD) return false;
        // A win is a whole round here: the first four end only the round, the fifth ends the
        // match.
        if (++Net_nWinCount > kMatchWins) {
            ChangeGameState(GAMESTATE_GAMEOVER);
            Net_Send(NetCommand::ArenaResult, 1);
        } else {
            StrCpy(Net_strUser, Symbol_strText[static_cast<int>(Sym::Empty)]);
            ChangeGameState(GAMESTATE_FROZEN);
            Net_Send(NetCommand::ArenaRoundOver, 0);
        }
    }
    return true;
}

void keepDefenderFell() {
    // Unlike in the arena, each fallen defender counts, so the fifth ends the match. The tally of
    // those sent in drops either way.
    if (++Net_nWinCount > kMatchWins) {
        Net_Send(NetCommand::ArenaEnd, 0);
        Net_nState = NetState::Idle;
        Net_nWinCount = 0;
    }
    --Net_nDataInfo[MatchWord::kSentIn];
}

void siegeDefenderFell() {
    // At stage 0 a fall matters only once the whole side is down, which moves the siege to stage
    // 1. From then on each fall just lowers the tally.
    if (Net_nDataInfo[MatchWord::kStage] != 0) {
        --Net_nDataInfo[MatchWord::kSentIn];
    } else if (Party_IsDeadAll(0)) {
        Net_nDataInfo[MatchWord::kStage] = 1;
        for (const int guard : kSiegeGuards) NPCData_RemoveAll(guard);
        Evt_nEvent = Evt_CheckAll();
    }
}

/// A player-kind character of the other side (an online opponent) has died.
void opponentFell(int row) {
    if (Map_nID == MapId::Arena && !arenaOpponentFell()) return;
    if (Map_nID == MapId::SiegeKeep) keepDefenderFell();
    if (Map_nID == MapId::Siege) siegeDefenderFell();
    // The row is freed below; a list that kept it would name whoever takes the row next.
    leaveEnemyList(row);
    Char_Remove(row);
}

void reportPartyFallen() {
    if (nGameState == GAMESTATE_FIELD && Party_IsDeadAll(1)) partyFallen();
}

}  // namespace

void Char_ProcessDead(int row) {
    // The links go first because cutting a control link can return the character to its own side,
    // and the side decides which branch below is taken.
    Char_InitSummon(row);
    Char_InitControl(row);
    CharRecord& c = rec(row);
    if (c.side == Side::kPlayer) {
        Char_StopCombat(row);
        // A column of -1 means the character is not on the map, so there is no cell to clear.
        if (c.tileX != kNone) Map_ResetObject(c.tileX, c.tileY);
        Char_ClearBuf(row, kNone);
        Char_FreeEffect(row);
        Char_Action_InitSkill(row, row);
        ItemMan_ProduceOnMap(ItemId::FallenHeroToken, 0, row, c.tileX, c.tileY, 1);
        // Checked after this member has been dealt with. Its row is not freed here, and lieDead
        // keeps showing it.
        reportPartyFallen();
        return;
    }
    opponentFell(row);
}
