/*
 * Keeps the pool of action records and decides what a character does next: learning actions,
 * finding their frame sets, starting them and tracking states. Action slots hold indices into
 * actPool, where some records belong to one character and others are shared. Char_SetAction is the
 * centre: a walk in progress answers first, the follow-up is queued, then the action starts or a
 * walk into reach begins. State changes can force a stand through it, and learning swaps the
 * indices held by characters, shortcuts and action objects. ActMan_Init must fill the shared
 * records before they are used.
 */
#include "game/character/actions.h"

#include "game/character/attributes.h"
#include "game/character/character_creation.h"
#include "game/character/character_pool.h"
#include "game/character/effects.h"
#include "game/character/experience.h"
#include "game/character/hate.h"
#include "game/character/movement.h"
#include "game/character/shortcuts.h"
#include "game/character/targeting.h"
#include "game/combat/action_objects.h"
#include "game/data/ids/texts.h"
#include "game/data/tables/actions.h"
#include "game/data/tables/monsters.h"
#include "game/shell/frame.h"
#include "game/ui/message_box.h"
#include "game/world/deaths.h"
#include "game/world/formula.h"
#include "game/world/game_state.h"
#include "game/world/map_grid.h"
#include "runtime/random.h"

// ActMan_Allocate hands out the records below kCharacterActRecords. Other code holds plain indices
// into this pool, so replacing a record means updating whoever names it.
Pool<ActRecord, kActPoolSize> actPool{};
int Potion_nTime = 0;
int Potion_nCoolTime = 10;
int g_bInvisibleState = 0;

namespace {
constexpr int N = kNone;
}  // namespace

// clang-format off
const Pool<ActFrameSet, kFrameSets> ActFrame{{
    {0, 1, 6, -1, 16, 0, 7, {{N, N, N}}, {{0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7}}},
    {0, 0, 63, -1, 8, 0, 3, {{N, N, N}}, {{0, 0, 1, 1, 2, 2, 3, 3}}},
    {1, 0, 63, -1, 4, 0, 7, {{0, N, N}}, {{4, 5, 6, 7}}},
    {1, 1, 2, -1, 8, 0, 7, {{0, N, N}}, {{0, 1, 2, 3, 4, 5, 6, 7}}},
    {1, 2, 63, -1, 8, 0, 10, {{0, N, N}}, {{3, 4, 5, 6, 7, 8, 9, 10}}},
    {2, 0, 63, -1, 8, 3, 0, {{2, N, N}}, {{12, 13, 13, 13, 13, 13, 13, 13}}},
    {2, 1, 6, -1, 12, 5, 0, {{9, N, N}}, {{0, 1, 2, 3, 8, 8, 9, 8, 9, 8, 9, 0}}},
    {2, 2, 63, -1, 7, 3, 0, {{5, N, N}}, {{1, 1, 1, 1, 1, 1, 0}}},
    {3, 0, 1, 0, 8, 2, 17, {{3, N, N}}, {{12, 13, 13, 14, 15, 15, 16, 17}}},
    {3, 0, 8, 1, 8, 2, 17, {{3, N, N}}, {{12, 13, 13, 14, 15, 15, 16, 17}}},
    {3, 0, 4, 2, 8, 2, 17, {{4, N, N}}, {{12, 13, 14, 14, 15, 15, 16, 17}}},
    {3, 0, 2, 2, 8, 2, 17, {{4, N, N}}, {{12, 13, 14, 14, 15, 15, 16, 17}}},
    {3, 0, 16, 3, 8, 2, 17, {{3, N, N}}, {{12, 13, 13, 14, 15, 15, 16, 17}}},
    {3, 1, 6, -1, 12, 5, 0, {{3, N, N}}, {{0, 1, 2, 3, 8, 8, 9, 8, 9, 8, 9, 0}}},
    {3, 2, 63, -1, 9, 0, 0, {{3, N, N}}, {{3, 4, 5, 6, 7, 8, 9, 10, 0}}},
    {4, 0, 32, 13, 8, 2, 17, {{4, N, N}}, {{12, 13, 14, 14, 15, 16, 17, 17}}},
    {4, 1, 2, -1, 7, 0, 0, {{3, N, N}}, {{0, 0, 0, 0, 0, 0, 0}}},
    {4, 2, 63, -1, 7, 0, 0, {{3, N, N}}, {{0, 0, 1, 1, 1, 1, 0}}},
    {13, 0, 1, 4, 10, 3, 17, {{4, N, N}}, {{12, 13, 13, 13, 14, 15, 15, 15, 16, 17}}},
    {6, 0, 8, 5, 10, 3, 0, {{3, 6, N}}, {{12, 13, 14, 14, 15, 16, 18, 19, 20, 0}}},
    {7, 0, 2, 6, 10, 3, 0, {{8, N, N}}, {{12, 13, 14, 14, 14, 14, 14, 14, 15, 12}}},
    {8, 0, 2, 7, 12, 3, 0, {{8, N, N}}, {{12, 13, 14, 14, 14, 14, 14, 14, 15, 15, 16, 17}}},
    {9, 0, 63, 11, 10, 0, 12, {{2, 5, N}}, {{12, 13, 14, 15, 16, 17, 18, 19, 20, 12}}},
    {10, 0, 4, -1, 10, 3, 0, {{8, N, N}}, {{12, 13, 14, 14, 14, 14, 14, 14, 13, 12}}},
    {10, 0, 16, -1, 10, 3, 0, {{7, N, N}}, {{12, 13, 13, 13, 13, 13, 13, 13, 12, 0}}},
    {11, 0, 63, 8, 11, 3, 0, {{6, N, N}}, {{12, 13, 13, 13, 14, 15, 15, 15, 15, 16, 17}}},
    {12, 0, 63, -1, 4, 0, 16, {{2, N, N}}, {{12, 14, 15, 16}}},
    {14, 0, 1, 10, 2, 2, 15, {{1, N, N}}, {{15, 15}}},
    {15, 0, 8, 12, 9, 2, 17, {{4, N, N}}, {{12, 13, 13, 14, 15, 15, 15, 16, 17}}},
    {0, 1, 0, -1, 8, 0, 1, {{N, N, N}}, {{0, 0, 1, 1, 2, 2, 1, 1}}},
    {0, 1, 2, -1, 8, 0, 7, {{N, N, N}}, {{0, 1, 2, 3, 4, 5, 6, 7}}},
}};
// clang-format on

namespace {

/// The fallback frame sets when none fits.
constexpr int kDefaultMonsterFrameSet = 7;
// The defaults are row numbers in ActFrame, so adding or removing rows above them changes the
// fallback.
constexpr int kDefaultHeroFrameSet = 5;
/// A monster image type drawn like a hero.
constexpr int kHeroLikeImageType = 5;
constexpr int kMaxLevelSlowSkill = 15;

/// Fields of a skill-list entry.
struct SkillEntry {
    using Action = BitField<31, 24>;
    using Hidden = BitFlag<3>;
    using AtMaxLevel = BitFlag<2>;
};

// `who` is read as ActMan_GetFrameIndex reads it: an image type for monster frames, a class number
// for hero frames.
struct SharedRecord {
    int record, act, frameKind, who;
};
constexpr SharedRecord kSharedRecords[] = {
    {SharedAct::kLowStand, ActionId::Stand, FrameSetKind::kMonster, 2},
    {SharedAct::kMonsterStand, ActionId::Stand, FrameSetKind::kMonster, 0},
    {195, ActionId::OffHandAttack, FrameSetKind::kHero, 0},
    {SharedAct::kHeroWalk, ActionId::Walk, FrameSetKind::kHero, 0},
    {SharedAct::kMonsterWalk, ActionId::Walk, FrameSetKind::kMonster, 0},
    {SharedAct::kLowWalk, ActionId::Walk, FrameSetKind::kMonster, 2},
    {SharedAct::kHeroStand, ActionId::Stand, FrameSetKind::kHero, 0},
};
// Must match the OffHandAttack row above, since applyPlayerAttackRules switches to this record by
// number.
constexpr int kOffHandRecord = 195;

CharRecord& rec(int row) {
    return charPool[row];
}
bool isPlayerRow(int row) {
    return row >= 0 && row < kPlayerRows;
}
bool validRecord(int record) {
    return actPool.contains(record) && !actPool[record].isFree();
}
// An empty or freed record gives kNone, so callers can compare the result with an ActionId without
// testing the record first.
int actOf(int record) {
    return validRecord(record) ? actPool[record].actionId : kNone;
}
// An action's units lie next to each other in the unit tables: with a start index of 40, unit 2 is
// row 42. The caller keeps the unit within the action's own range.
int unitRow(int act, int unit) {
    return ActData_nUnitIndex[act] + unit;
}
int monsterImageType(int row) {
    const int image = Monster_nImageIndex[rec(row).monsterId];
    return MonImg_nType.contains(image) ? MonImg_nType[image] : 0;
}

// The request passes through Char_SetAction, so outside field play a character still on the way to
// its destination may keep walking instead of standing at once.
void setStand(int row) {
    Char_SetAction(row, rec(row).actionSlots[ActSlot::kStand], kNone);
}

/// Learning replaces a record: whatever pointed at the old one now points at the new one.
void retargetRecord(int row, int oldRecord, int newRecord) {
    CharRecord& c = rec(row);
    // The old record can be waiting as the next or pending action without being the current one,
    // so all three fields are checked.
    for (int* field : {&c.currentAction, &c.nextAction, &c.pendingAction})
        if (*field == oldRecord) *field = newRecord;
    if (isPlayerRow(row)) Player_ChangeSCKey(row, SCKeyKind::Action, oldRecord, newRecord);
    ActObjMan_ReplaceRecord(oldRecord, newRecord);
}

// Setting an action: the walk that is under way first decides whether the request waits.
bool inReach(int row, int record, int target) {
    return Char_GetActDistance(row, record) >= Char_GetDistance(row, target);
}
// Index 0 counts as used up. Char_SetAction leaves it there, with pathX[0] at kNone, until a new
// path is set.
bool pathUsedUp(const CharRecord& c) {
    const int i = c.pathIndex;
    return i < 1 || i >= kPathSteps || c.pathX[i] == kNone;
}
bool pathStale(int row, int target) {
    const CharRecord& c = rec(row);
    if (pathUsedUp(c)) return true;
    // A target that has left the tile the path leads to also makes the path stale, so a chase
    // follows a moving target.
    return charPool[target].tileX != c.destX || charPool[target].tileY != c.destY;
}
void restartFrames(CharRecord& c) {
    c.frameCounter = 0;
    c.activeFramesDone = 0;
}

// The answer of a walk to a new request: KeepWalking drops the request, Take lets it replace the
// walk, TakeArrived does so knowing the goal was reached, and GiveUp ends a walk that gets no
// nearer.
enum class WalkVerdict { KeepWalking, Take, TakeArrived, GiveUp };

WalkVerdict continueWalk(int row, int record, int target) {
    CharRecord& c = rec(row);
    if (target == kNone) {
        const bool atDest = c.tileX == c.destX && c.tileY == c.destY;
        if (nGameState != GAMESTATE_FIELD && !atDest) {
            // Away from field play a walk gets new paths until it arrives. When the last one brought
            // the walker no nearer (someone stands on the destination, say), it would circle for ever.
            if (pathUsedUp(c)) {
                // If the path began 6 away, ending it 6 or more away gives up, while ending it 4
                // away earns a new path.
                if (Fast_Distance(c.tileX, c.tileY, c.destX, c.destY) >= c.pathStartDistance)
                    return WalkVerdict::GiveUp;
                Char_SetPath(row, c.destX, c.destY, 0);
            }
            restartFrames(c);
            return WalkVerdict::KeepWalking;
        }
        return atDest ? WalkVerdict::TakeArrived : WalkVerdict::Take;
    }
    // The request repeats the action this walk was made for: it starts once the target is in
    // reach, and until then only the path is renewed.
    if (record == c.pendingAction && target == c.target) {
        if (inReach(row, record, target)) return WalkVerdict::TakeArrived;
        if (pathStale(row, target)) Char_SetRealPath(row, target, Char_GetActDistance(row, record));
        restartFrames(c);
        return WalkVerdict::KeepWalking;
    }
    // Characters other than the selected one can follow a target as a goal in itself. They arrive
    // at distance 2, which agrees with the test for less than 3 in startWithTarget.
    if (actOf(record) == ActionId::Walk && row != pSelectedCharacter && target == c.target) {
        if (Char_GetDistance(row, target) <= 2) return WalkVerdict::TakeArrived;
        if (pathStale(row, target)) Char_SetRealPath(row, target, 2);
        restartFrames(c);
        return WalkVerdict::KeepWalking;
    }
    // A different action or target abandons the walk.
    return WalkVerdict::Take;
}

// Fills nextAction and nextTarget from the action's after-action rule. It compares the request
// with the character's current action and target, so both must still hold the old values when it
// is called.
void queueNext(int row, int record, int target) {
    CharRecord& c = rec(row);
    const int act = actPool[record].actionId;
    const int attack = c.actionSlots[ActSlot::kDefaultAttack];
    const int stand = c.actionSlots[ActSlot::kStand];
    auto queue = [&c](int next, int on) {
        c.nextAction = next;
        c.nextTarget = on;
    };
    switch (ActData_nAfterAction[act]) {
    case AfterAction::kAttackOn:
        if (ActData_nTargetType[act] == TargetType::kSingleEnemy) {
            queue(attack, target);
        } else if (c.currentAction == attack) {
            // An action not aimed at a single enemy lets the interrupted attack resume on its old
            // target.
            queue(attack, c.target);
        } else if (c.target == kNone) {
            if (target == kNone || !Char_IsHostile(row, target)) {
                // With no target of its own and none hostile in the request, the character turns
                // to the first entry of its target list, if that one is hostile. Otherwise the
                // queued action stays as it was.
                const int first = c.targetCount > 0 ? c.targetList[0] : kNone;
                if (first != kNone && Char_IsHostile(row, first)) queue(attack, first);
            } else {
                queue(attack, target);
            }
        } else if (c.currentAction == c.actionSlots[ActSlot::kWalk] || c.currentAction == stand) {
            // This covers only walking and standing; during other actions the earlier queue entry
            // is kept.
            queue(stand, kNone);
        }
        break;
    case AfterAction::kStand: queue(stand, kNone); break;
    case AfterAction::kRepeat:
        // In field play a targetless walk lasts for one run and then stands. Other repeating
        // actions queue themselves again with the same target.
        if (act == ActionId::Walk && target == kNone && nGameState == GAMESTATE_FIELD)
            queue(stand, kNone);
        else
            queue(record, target);
        break;
    case AfterAction::kBackToTarget:
        // An action used on someone else returns to the fight: a character attacking row 7 that
        // acts on row 2 queues an attack on row 7. When the action was aimed at the current
        // target, or there was none, it stands.
        if (target == c.target || c.target == kNone)
            queue(stand, kNone);
        else
            queue(attack, c.target);
        break;
    default: break;
    }
}

void faceTarget(int row, int target) {
    CharRecord& c = rec(row);
    const CharRecord& t = charPool[target];
    c.direction =
        GetDirectionFromLocation(c.direction, c.tileX, c.tileY, t.tileX, t.tileY, c.bodySize, t.bodySize);
}

void startWithoutTarget(int row, bool arrived) {
    CharRecord& c = rec(row);
    // In field play no path is made here; the only effect is that the selected character leaves
    // combat.
    if (nGameState == GAMESTATE_FIELD) {
        if (row == pSelectedCharacter) c.inCombat = 0;
        return;
    }
    const int stand = c.actionSlots[ActSlot::kStand];
    // An arrival without a target ends in a stand, whichever action was requested.
    if (arrived) c.currentAction = stand;
    if (actOf(c.currentAction) != ActionId::Walk) return;
    // The walk heads for destX and destY, so the caller must set them before asking for it.
    // Already being there ends in a stand, which also drops the target list.
    if (c.tileX == c.destX && c.tileY == c.destY) {
        c.currentAction = stand;
        c.nextAction = stand;
        c.nextTarget = kNone;
        Char_ResetTargetList(row);
    } else {
        Char_SetPath(row, c.destX, c.destY, 0);
    }
}

// Starts the action when the target is in reach, otherwise parks it and walks. A plain walk
// towards a target by anyone but the selected character takes the shorter branch at the end, where
// coming near is itself the goal.
void startWithTarget(int row, int record, int target, bool arrived) {
    CharRecord& c = rec(row);
    const bool walk = actOf(record) == ActionId::Walk;
    if (!walk || row == pSelectedCharacter) {
        if (arrived && c.pendingAction != kNone) {
            // The walk has arrived, so the action parked in pendingAction starts now. Clearing it
            // keeps a later walk from starting it again.
            c.currentAction = c.pendingAction;
            c.pendingAction = kNone;
        } else if (!arrived && !inReach(row, record, target)) {
            Char_SetRealPath(row, target, Char_GetActDistance(row, record));
            // The request is parked and the walk takes its place. continueWalk recognises the same
            // record and target on later requests and reports arrival once they are in reach.
            c.pendingAction = record;
            c.currentAction = c.actionSlots[ActSlot::kWalk];
            return;
        }
        faceTarget(row, target);
        return;
    }
    // At distance 2 the character stands and forgets the target; at distance 3 it gets a path that
    // ends 2 away.
    if (arrived || Char_GetDistance(row, target) < 3) {
        c.currentAction = c.actionSlots[ActSlot::kStand];
        c.target = kNone;
        Char_ResetTargetList(row);
    } else {
        Char_SetRealPath(row, target, 2);
    }
}

void applyPlayerAttackRules(int row) {
    CharRecord& c = rec(row);
    // The start may have put a walk in place of the request, so the rules look at currentAction
    // and not at the record asked for.
    if (!validRecord(c.currentAction)) return;
    ActRecord& a = actPool[c.currentAction];
    if (a.actionId == ActionId::Attack) {
        if (a.effectIndex == kEnchantStrikeEffect) {
            // A record still marked with the enchant strike gets its frame set's own effect back,
            // and this attack makes no off-hand roll.
            a.effectIndex = ActFrame[a.frameSet].effectIndex;
        } else {
            const int chance = Char_GetAttribute(row, Attr::OffHandChance);
            // A chance of 25 succeeds on draws 0 to 24. Only currentAction changes, so the queued
            // follow-up stays.
            if (chance > 0 && Rand(0, 100) < chance) c.currentAction = kOffHandRecord;
        }
    } else if (a.actionId == ActionId::Volley) {
        if (c.repeatCounter == kNone) c.repeatCounter = 0;
    } else if (a.actionId == ActionId::Spin) {
        // Each start of the spin counts one repeat and turns the character one direction on,
        // wrapping after the last.
        ++c.repeatCounter;
        c.direction = (c.direction + 1) % Direction::kCount;
    }
}

void showCastEffect(int row, int record) {
    const int act = actOf(record);
    if (act == kNone) return;
    if (rec(row).kind == CharKind::Monster) {
        // Monsters share one cast effect, shown only for skills numbered up to
        // kLastShownMonsterCast. Other characters use the cast type of the action, where kNone
        // shows nothing.
        if (ActData_nSkill[act] && act <= kLastShownMonsterCast)
            Char_AddEffect(row, row, kMonsterCastEffect, 0);
    } else if (ActData_nCastType[act] != kNone) {
        Char_AddEffect(row, row, ActData_nCastType[act], 0);
    }
}

}  // namespace

// Turns a level on a scale of 100 into a skill level. With a maximum of 15, level 50 gives 50 * 15
// / 100 = 7, level 3 gives 0 and is raised to 1, and anything above 100 is held at 15.
int ActData_GetProperLevel(int act, int level) {
    const int maxLevel = ActData_nMaxLevel[act];
    const int v = level * maxLevel / 100;
    if (v > maxLevel) return maxLevel;
    return v < 1 ? 1 : v;
}

// The character level needed rises by 5 with each skill level, or by 3 for actions whose maximum
// level is 15. From a begin level of 10, skill level 4 needs 10 + 5 * 3 = 25, or 19 with the
// smaller step.
int ActData_GetLevelLimit(int act, int skillLevel) {
    const int step = ActData_nMaxLevel[act] == kMaxLevelSlowSkill ? 3 : 5;
    return ActData_nBeginLevel[act] + step * (skillLevel - 1);
}

int ActData_GetValue1(int act, int skillLevel, int unit) {
    return Cal_GetValue(ActUnit_strValueExp1[unitRow(act, unit)], 0, skillLevel);
}

int ActData_GetValue2(int act, int skillLevel, int unit) {
    return Cal_GetValue(ActUnit_strValueExp2[unitRow(act, unit)], 0, skillLevel);
}

// The cost is linear in the skill level: with factors 2 and 5, level 3 costs 2 * 3 + 5 = 11.
int ActData_GetMana(int act, int skillLevel) {
    return static_cast<int>(ActData_nMana1[act]) * skillLevel + static_cast<int>(ActData_nMana2[act]);
}

int Action_GetValue1(int record, int unit) {
    if (!validRecord(record)) return 0;
    return ActData_GetValue1(actPool[record].actionId, actPool[record].level, unit);
}

int Action_GetValue2(int record, int unit) {
    if (!validRecord(record)) return 0;
    return ActData_GetValue2(actPool[record].actionId, actPool[record].level, unit);
}

int Action_GetCoolTime(int row, int record) {
    const int fixed = Char_GetAttribute(row, Attr::FixedCoolDown);
    // A non-zero fixed cool time replaces the action's own, even when the record is not valid.
    if (fixed != 0) return fixed;
    return validRecord(record) ? static_cast<int>(ActData_nCoolTime[actPool[record].actionId]) : 0;
}

void Action_SetTime(int row, int record) {
    if (!validRecord(record)) return;
    // Cool times are multiplied by 1000 to fit the clock: at time 50000 a cool time of 12 makes
    // the record ready at 62000.
    actPool[record].readyTime = g_nCurrentTime + Action_GetCoolTime(row, record) * 1000;
}

int Action_GetId(int record) {
    return actOf(record);
}

bool Action_GetFrameTiming(int record, int& firstActive, int& frames, int& wait) {
    // On false the three outputs are left as they were, so the caller must check the result before
    // reading them.
    if (!validRecord(record)) return false;
    const ActFrameSet& f = ActFrame[actPool[record].frameSet];
    firstActive = f.activeFrames[0];
    frames = f.frameCount;
    wait = f.waitFrames;
    return true;
}

void ActMan_Init() {
    // The characters' own records are cleared too, so their slots must be filled again afterwards.
    actPool.fill(ActRecord{});
    for (const SharedRecord& s : kSharedRecords) ActMan_Set(s.record, s.act, 1, s.frameKind, s.who);
}

// Finds the lowest free record but does not reserve it: until ActMan_Set fills it, a second call
// returns the same index.
int ActMan_Allocate() {
    for (int r = 0; r < kCharacterActRecords; ++r)
        if (actPool[r].isFree()) return r;
    return kNone;
}

void ActMan_Set(int record, int act, int level, int frameKind, int who) {
    ActRecord& a = actPool[record];
    a.level = level;
    // A raised skill gets a new record, so the cool time of the old one does not carry over.
    a.readyTime = 0;
    a.actionId = act;
    a.frameSet = ActMan_GetFrameIndex(frameKind, who, ActData_nFrameIndex[act]);
    a.effectIndex = ActFrame[a.frameSet].effectIndex;
}

// Returns the first row that fits, so the order of rows in ActFrame decides between overlapping
// ones.
int ActMan_GetFrameIndex(int frameKind, int who, int frameId) {
    for (int i = 0; i < kFrameSets; ++i) {
        const ActFrameSet& f = ActFrame[i];
        if (f.id != frameId) continue;
        if (f.kind == FrameSetKind::kAny) return i;
        if (f.kind != frameKind) continue;
        // For heroes the row's `who` is a bit mask: class 2 fits masks 4 and 63 but not 1. The
        // range test keeps the shift within the int. For monsters it must equal the image type.
        const bool fits =
            frameKind == FrameSetKind::kHero ? who >= 0 && who < 31 && (f.who >> who & 1) : f.who == who;
        if (fits) return i;
    }
    return frameKind == FrameSetKind::kMonster ? kDefaultMonsterFrameSet : kDefaultHeroFrameSet;
}

int ActMan_Create(int row, int act, int level) {
    const int record = ActMan_Allocate();
    if (record == kNone) return kNone;
    const CharRecord& c = rec(row);
    // A monster with the hero-like image type takes hero frames, picked by its heroClass.
    if (c.kind == CharKind::Monster && monsterImageType(row) != kHeroLikeImageType)
        ActMan_Set(record, act, level, FrameSetKind::kMonster, monsterImageType(row));
    else
        ActMan_Set(record, act, level, FrameSetKind::kHero, c.heroClass);
    return record;
}

void ActMan_Free(int record) {
    // The range test leaves the shared records alone, so a caller may pass one without taking it
    // from the other characters.
    if (record >= 0 && record < kCharacterActRecords) actPool[record] = ActRecord{};
}

int Char_CheckLearn(int row, int act, int level) {
    // A hidden action cannot be learned from nothing, but once held it can be raised to level 2
    // and beyond.
    if (ActData_nHidden[act] && level == 1) return 0;
    return Char_GetStatus(row, static_cast<int>(Stat::Level)) >= ActData_GetLevelLimit(act, level) ? 1 : 0;
}

// Learns an action or raises one already held, and returns the new record, or kNone when nothing
// changed. That happens when the same or a higher level is held, when no slot is free, or when the
// pool is full.
int Char_AddAction(int row, int act, int level, int toShortcut) {
    CharRecord& c = rec(row);
    int slot = kNone;
    int old = kNone;
    for (int s = 0; s < ActSlot::kCount; ++s) {
        const int r = c.actionSlots[s];
        if (r == kNone) {
            // The first empty slot is remembered but the search goes on, since the action may
            // already sit in a later slot.
            if (slot == kNone) slot = s;
            continue;
        }
        if (actOf(r) != act) continue;
        if (actPool[r].level >= level) return kNone;
        slot = s;
        old = r;
        break;
    }
    if (slot == kNone) return kNone;
    // The new record is made while the old one still exists, so raising a skill also needs a free
    // record. If there is none, the old skill stays untouched.
    const int record = ActMan_Create(row, act, level);
    if (record == kNone) return kNone;
    c.actionSlots[slot] = record;
    if (old != kNone) {
        // The references move first, then the old influence is taken back while its record can
        // still be read, and only then is the record freed.
        retargetRecord(row, old, record);
        Char_InfluenceFromAction(row, old, false);
        ActMan_Free(old);
    } else if (toShortcut == 1 && !ActData_nPassive[act] && ActData_nSkill[act] && isPlayerRow(row)) {
        Player_AddSCKey(row, SCKeyKind::Action, record);
    }
    Char_InfluenceFromAction(row, record, true);
    return record;
}

int Char_SearchAction(int row, int act) {
    for (const int r : rec(row).actionSlots)
        if (r != kNone && actOf(r) == act) return r;
    return kNone;
}

int Char_PutSkillPoint(int row, uint32_t entry) {
    if (SkillEntry::AtMaxLevel::get(entry) || SkillEntry::Hidden::get(entry)) return 0;
    CharRecord& c = rec(row);
    if (c.skillPoints <= 0) return 0;
    const int act = SkillEntry::Action::get(entry);
    const int learned = Char_SearchAction(row, act);
    // An action not yet held starts at level 1, otherwise the request is for one level more.
    const int level = learned == kNone ? 1 : actPool[learned].level + 1;
    if (!Char_CheckLearn(row, act, level)) {
        Msg_SetText(Text::LevelTooLow, 3);
        return 0;
    }
    // A full pool or slot list learns nothing, so the point stays.
    if (Char_AddAction(row, act, level, 1) == kNone) return 0;
    --c.skillPoints;
    return 1;
}

int Char_CreateOwnStand(int row) {
    const int record = ActMan_Create(row, ActionId::Stand, 1);
    // When the pool is full the slot keeps the stand it had.
    if (record != kNone) rec(row).actionSlots[ActSlot::kStand] = record;
    return record;
}

// True when none of the masked states is held, so a true result means the character is not
// hindered by them.
bool Char_CheckState(int row, uint32_t mask) {
    return (rec(row).states.bits() & mask) == 0;
}

int Char_SetState(int row, int state, int seconds) {
    CharRecord& c = rec(row);
    // These states break off what the character is doing. The stand is requested before the state
    // is set.
    if (state == static_cast<int>(CharState::Stunned) || state == static_cast<int>(CharState::Withdrawn) ||
        state == static_cast<int>(CharState::Asleep))
        setStand(row);
    auto clearUpTo = [&c](int last) {
        for (int s = 0; s <= last; ++s) {
            c.states.clear(static_cast<CharState>(s));
            c.stateEnds[s] = 0;
        }
    };
    if (state == static_cast<int>(CharState::Normal) || state == static_cast<int>(CharState::Rising)) {
        clearUpTo(static_cast<int>(CharState::Controlled));
    } else if (state == static_cast<int>(CharState::Dead)) {
        // Death clears the states up to Rising with their end times, and the buffs as well.
        clearUpTo(static_cast<int>(CharState::Rising));
        Char_ClearBuf(row, kNone);
    } else {
        // States outside the two branches above are timed: 5 seconds set at time 20000 end at
        // 25000.
        c.stateEnds[state] = g_nCurrentTime + seconds * 1000;
        if (state == static_cast<int>(CharState::Invisible)) {
            g_bInvisibleState = 1;
            // These attributes are recalculated on entering the state, and Char_ResetState does
            // the same on leaving it.
            if (c.heroClass == 3 && c.kind == CharKind::Player)
                for (Attr a : {Attr::Attack, Attr::PhysicalDamageBonus, Attr::CriticalChance,
                               Attr::StunOnCriticalChance})
                    Char_SetRecalculate(row, a);
        }
        c.states.clear(CharState::Normal);
    }
    // Set last, because clearUpTo may just have cleared this same bit.
    c.states.set(static_cast<CharState>(state));
    return 1;
}

namespace {

/// Those of the side who fought the row go back to standing and weigh it again.
void releaseFrom(int row, int side, bool standFirst) {
    for (int i = 0; i < kCharPoolSize; ++i) {
        if (i == row || !Char_CheckValid(i) || charPool[i].side != side) continue;
        if (standFirst && charPool[i].target == row) setStand(i);
        Char_CalculateHatePoint(i, row, 0, 0);
        if (!standFirst && charPool[i].target == row) setStand(i);
    }
}

}  // namespace

void Char_ResetState(int row, int state) {
    CharRecord& c = rec(row);
    // Control swaps the sides back, so it is undone only when it is held: scenes reset every state.
    const bool wasControlled = c.has(CharState::Controlled);
    c.states.clear(static_cast<CharState>(state));
    if (state == static_cast<int>(CharState::Withdrawn)) {
        Char_StopCombat(row);
        releaseFrom(row, c.side, true);
    } else if (state == static_cast<int>(CharState::Invisible)) {
        if (c.heroClass == 3 && c.kind == CharKind::Player)
            for (Attr a :
                 {Attr::Attack, Attr::PhysicalDamageBonus, Attr::CriticalChance, Attr::StunOnCriticalChance})
                Char_SetRecalculate(row, a);
    } else if (state == static_cast<int>(CharState::Controlled) && wasControlled) {
        Char_AddEffect(pSelectedCharacter, row, EffectType::kCast, 0);
        Char_StopCombat(row);
        Char_SetRecalculate(row, Attr::WalkDelay);
        c.side = c.side == Side::kPlayer ? Side::kMonsters : Side::kPlayer;
        // The sides have been swapped by now, so this reaches the members of the side the
        // character has rejoined, who may still be fighting it.
        releaseFrom(row, c.side, true);
        // The partner is read before the role is cleared, then both ends of the link are released.
        const int partner = c.controlPartner();
        c.setControlRole(LinkRole::None);
        if (charPool.contains(partner)) charPool[partner].setControlRole(LinkRole::None);
    }
    // Normal comes back only when no timed state is left; while one remains, ending another must
    // not hide it.
    if ((c.states.bits() & StateMask::kTimed) == 0) c.states.set(CharState::Normal);
}

void Char_AddPauseTime(int row, int ms) {
    CharRecord& c = rec(row);
    // Deadlines are moved on by the length of the pause: 3000 ms turns an end at 25000 into 28000.
    // Buff timers at 0 are left at 0.
    if (c.anyBuff())
        for (int s = 0; s < kBuffSlots; ++s)
            if (BuffSlot::Active::get(c.buffs[s]) && c.buffTimers[s] > 0) c.buffTimers[s] += ms;
    for (const int r : c.actionSlots)
        // The shared records belong to everyone; moving them once per character would run away.
        if (r >= 0 && r < kCharacterActRecords) actPool[r].readyTime += ms;
    // The potion timer is a single global, so it moves only with the selected character and not
    // once for each one paused.
    if (row == pSelectedCharacter) Potion_nTime += ms;
    for (int s = static_cast<int>(CharState::Stunned); s < kStateCount; ++s)
        if (c.states.has(static_cast<CharState>(s))) c.stateEnds[s] += ms;
}

void Char_ResetTargetList(int row) {
    CharRecord& c = rec(row);
    c.targetCount = 0;
    c.targetList.fill(kNone);
}

// Returns 1 when the request was taken, even if a walk now stands in for it, and 0 when the record
// is not valid or the walk in progress goes on.
int Char_SetAction(int row, int record, int target) {
    if (!validRecord(record)) return 0;
    CharRecord& c = rec(row);
    // A target that is out of range or free does not fail the request, which goes on without a
    // target.
    if (!charPool.contains(target) || charPool[target].isFree()) target = kNone;
    bool arrived = false;
    if (c.currentAction != kNone && c.currentAction == c.actionSlots[ActSlot::kWalk]) {
        const WalkVerdict v = continueWalk(row, record, target);
        if (v == WalkVerdict::KeepWalking) return 0;
        // A walk given up ends standing, even when the walk itself asked to go on.
        if (v == WalkVerdict::GiveUp && record == c.actionSlots[ActSlot::kWalk])
            record = c.actionSlots[ActSlot::kStand];
        arrived = v == WalkVerdict::TakeArrived;
    }
    // This must come before the assignments below, since it reads the old action and target.
    queueNext(row, record, target);
    c.currentAction = record;
    c.target = target;
    restartFrames(c);
    // The old path is dropped before the start functions run, because they may lay a new one.
    c.pathIndex = 0;
    c.pathX[0] = kNone;
    const int act = actPool[record].actionId;
    if (target == kNone) {
        // Only actions that take no target empty the list here; others keep the targets gathered
        // so far.
        if (ActData_nTargetType[act] == TargetType::kNone) Char_ResetTargetList(row);
        startWithoutTarget(row, arrived);
    } else {
        Char_ResetTargetList(row);
        c.targetList[0] = target;
        c.targetCount = 1;
        startWithTarget(row, record, target, arrived);
    }
    if (c.kind == CharKind::Player) applyPlayerAttackRules(row);
    // The target frame names whom the controlled hero now goes for.
    if (row == pSelectedCharacter) Target_CheckChanged(target);
    // Uses currentAction, which may now be a walk or the off-hand blow, so a skill that still has
    // to walk into reach does not show its cast effect yet.
    showCastEffect(row, c.currentAction);
    return 1;
}
