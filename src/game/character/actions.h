#pragma once

#include "game/character/character_record.h"
#include "game/data/ids/actions.h"
#include "runtime/pool.h"

// Learned actions: the records of `actPool` that a character holds in its sixteen action slots,
// the frame sets they play, learning and upgrading with skill points, cool-downs, the timed
// states, and choosing what a character does next when an action is set.

/// Monster skills above this id show no cast effect.
inline constexpr int kLastShownMonsterCast = 94;

/// What `ActData_nAfterAction` queues once an action has been set.
namespace AfterAction {
inline constexpr int kAttackOn = 0;
inline constexpr int kStand = 1;
inline constexpr int kRepeat = 2;
inline constexpr int kBackToTarget = 3;
}  // namespace AfterAction

/// `ActData_nTargetType`: whom an action is aimed at.
namespace TargetType {
inline constexpr int kNone = 0;
inline constexpr int kSelf = 1;
inline constexpr int kSingleEnemy = 2;
inline constexpr int kAreaAllies = 3;
inline constexpr int kAreaEnemies = 4;
inline constexpr int kAreaAll = 5;
inline constexpr int kAreaOtherAllies = 6;
inline constexpr int kHeal = 7;
inline constexpr int kHealOthers = 8;
inline constexpr int kMez = 9;
inline constexpr int kControl = 10;
}  // namespace TargetType

/// State masks for `Char_CheckState`.
namespace StateMask {
inline constexpr uint32_t kCannotAct = 326;         // dead, stunned, asleep, rising
inline constexpr uint32_t kCannotMove = 334;        // the above and rooted
inline constexpr uint32_t kUntargetable = 386;      // dead, invisible, rising
inline constexpr uint32_t kNoKeyControl = 1862;     // cannot act, summoned or controlled
inline constexpr uint32_t kNoLearnedAction = 1878;  // the above and held
inline constexpr uint32_t kTimed = 0x7FE;           // states 1-10
}  // namespace StateMask

/// Effect index of a record that shows the enchant strike.
inline constexpr int kEnchantStrikeEffect = 9;
/// The cast effect a monster shows when it starts a skill.
inline constexpr int kMonsterCastEffect = 17;

struct ActRecord {
    int level = 0;
    /// Game-clock ms at which the cool-down ends; 0 = ready.
    int readyTime = 0;
    /// ActData row; -1 for a free record.
    int actionId = kNone;
    /// Row of `ActFrame`.
    int frameSet = 0;
    /// The frame set's effect index, which an enchant strike changes.
    int effectIndex = kNone;

    bool isFree() const { return actionId == kNone; }
};

inline constexpr int kActPoolSize = 200;
/// Records from here on are shared and set once per game start.
inline constexpr int kCharacterActRecords = 193;
extern Pool<ActRecord, kActPoolSize> actPool;

/// Who a frame set is for.
namespace FrameSetKind {
inline constexpr int kHero = 0;     // class mask
inline constexpr int kMonster = 1;  // image type
inline constexpr int kAny = 2;
}  // namespace FrameSetKind

inline constexpr int kActiveFramesPerSet = 3;
inline constexpr int kFramesPerSet = 16;

/// A frame set: frames played, then wait frames showing the last frame; the action takes effect at
/// each active frame.
struct ActFrameSet {
    int id;
    int kind;
    /// FrameSetKind::kHero: bit c for class c; FrameSetKind::kMonster: the image type.
    int who;
    int effectIndex;
    int frameCount;
    int waitFrames;
    int lastFrame;
    Pool<int, kActiveFramesPerSet> activeFrames;
    Pool<int, kFramesPerSet> frames;
};
inline constexpr int kFrameSets = 31;
extern const Pool<ActFrameSet, kFrameSets> ActFrame;

/// The time potions are usable again, and their cool-down in seconds.
extern int Potion_nTime;
extern int Potion_nCoolTime;
/// Set when someone turns invisible, so that the screen redraws its veil.
extern int g_bInvisibleState;

// Tables and records.
int ActData_GetProperLevel(int act, int level);
int ActData_GetLevelLimit(int act, int skillLevel);
int ActData_GetValue1(int act, int skillLevel, int unit);
int ActData_GetValue2(int act, int skillLevel, int unit);
/// The MP an action costs at a skill level.
int ActData_GetMana(int act, int skillLevel);
int Action_GetValue1(int record, int unit);
int Action_GetValue2(int record, int unit);
/// Seconds.
int Action_GetCoolTime(int row, int record);
void Action_SetTime(int row, int record);
/// The action data id of a record, -1 for none or a free record.
int Action_GetId(int record);
/// The first active frame, frame count and wait frames of a record's frame set; false for none.
bool Action_GetFrameTiming(int record, int& firstActive, int& frames, int& wait);
/// Frees every record and sets up the shared ones.
void ActMan_Init();
int ActMan_Allocate();
void ActMan_Set(int record, int act, int level, int frameKind, int who);
int ActMan_GetFrameIndex(int frameKind, int who, int frameId);
int ActMan_Create(int row, int act, int level);
/// Frees a record; the shared records and -1 are ignored.
void ActMan_Free(int record);

// Learning.
/// 1 when the hero's level allows that skill level (a hidden skill is never learned at level 1).
int Char_CheckLearn(int row, int act, int level);
int Char_AddAction(int row, int act, int level, int toShortcut);
int Char_SearchAction(int row, int act);
int Char_PutSkillPoint(int row, uint32_t entry);
/// The character's own stand record for the odd monster that needs one; the record or -1.
int Char_CreateOwnStand(int row);

// States.
bool Char_CheckState(int row, uint32_t mask);
int Char_SetState(int row, int state, int seconds);
void Char_ResetState(int row, int state);
void Char_AddPauseTime(int row, int ms);
void Char_ResetTargetList(int row);

// Setting the next action.
int Char_SetAction(int row, int record, int target);
