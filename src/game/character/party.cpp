/*
 * Keeps the places of the party list, sends followers and linked characters after the one they
 * follow, and shares out experience. Both kinds of follower use the same two helpers: fightFor
 * tries to join a fight, and walkTowardOrStay picks an action when there is none to join. The list
 * holds rows of charPool, with kNone for an empty place, so a row is tested before its record is
 * read. Removing a member also clears what refers to it: the targets of others, the selection and
 * its map cell.
 */
#include "game/character/party.h"

#include "game/character/actions.h"
#include "game/character/character_drawing.h"
#include "game/character/character_pool.h"
#include "game/character/effects.h"
#include "game/character/experience.h"
#include "game/character/hate.h"
#include "game/character/movement.h"
#include "game/character/party_state.h"
#include "game/character/pools.h"
#include "game/character/shortcuts.h"
#include "game/character/targeting.h"
#include "game/data/ids/maps.h"
#include "game/shell/save_slots.h"
#include "game/world/formula.h"
#include "game/world/game_state.h"
#include "game/world/map_grid.h"
#include "runtime/random.h"

const Pool<int, 6> Hero_nX{5, 2, 4, 6, 8, 8};
const Pool<int, 6> Hero_nY{9, 3, 3, 3, 3, 5};
const Pool<int, 6> Hero_nDir{1, 0, 0, 0, 0, 1};

namespace {

constexpr int kOnlinePotionCoolTime = 30;
constexpr int kPotionCoolTime = 10;
constexpr int kFollowDistance = 2;
// A divisor, not a percentage: 1/50 of the experience goes to the selected hero on top of the
// share by level.
constexpr int kMainHeroShare = 50;

CharRecord& rec(int row) {
    return charPool[row];
}
int stand(int row) {
    return rec(row).actionSlots[ActSlot::kStand];
}
int attack(int row) {
    return rec(row).actionSlots[ActSlot::kDefaultAttack];
}
int tileDistance(int a, int b) {
    return Fast_Distance(rec(a).tileX, rec(a).tileY, rec(b).tileX, rec(b).tileY);
}

/// Joins the master's fight, or defends it; false when there is nothing to fight.
bool fightFor(int row, int master) {
    const CharRecord& m = rec(master);
    // The target is compared with kNone before the hostility test, which reads the target's
    // record.
    if (m.inCombat && m.target != kNone && Char_IsHostile(master, m.target)) {
        Char_SetAction(row, attack(row), m.target);
        rec(row).inCombat = 1;
        return true;
    }
    return false;
}

// The limit itself is near enough: at distance 2 the follower stays, at 3 it walks with the master
// as the action's target.
void walkTowardOrStay(int row, int master, bool wander) {
    if (tileDistance(row, master) > kFollowDistance)
        Char_SetAction(row, rec(row).actionSlots[ActSlot::kWalk], master);
    else if (wander)
        Char_Wander(row);
    else
        Char_SetAction(row, stand(row), kNone);
}

}  // namespace

void Party_Init() {
    Party_nRecipeBook.fill(0);
    nPlayerList.fill(kNone);
    nEnemyList.fill(kNone);
    Party_nLoc = 0;
    Party_nInfo = 0;
    PartyInfo::WorldMapPlace::set(Party_nInfo, kNoPartyMap);
    Potion_nTime = 0;
    // Counted in seconds; SCKey_Draw multiplies it by 1000 for its cool-down bar.
    Potion_nCoolTime = SaveSlot_nFrom == SlotPurpose::Online ? kOnlinePotionCoolTime : kPotionCoolTime;
}

// Takes the first empty place; returns 0 and leaves the list as it was when there is none.
int Party_Add(int row) {
    for (int& slot : nPlayerList)
        if (slot == kNone) {
            slot = row;
            return 1;
        }
    return 0;
}

void Party_Set(int row, int slot) {
    if (nPlayerList.contains(slot)) nPlayerList[slot] = row;
}

void Party_Remove(int slot) {
    if (!nPlayerList.contains(slot) || nPlayerList[slot] == kNone) return;
    const int r = nPlayerList[slot];
    if (rec(r).has(CharState::Invisible)) Char_ResetState(r, static_cast<int>(CharState::Invisible));
    // Whoever still aims at the leaving member stops fighting, so no record keeps it as a combat
    // target.
    for (int i = 0; i < kCharPoolSize; ++i)
        if (!rec(i).isFree() && rec(i).target == r) Char_StopCombat(i);
    // Emptied before the search below, so the leaving member cannot be picked as the new
    // selection.
    nPlayerList[slot] = kNone;
    if (r == pSelectedCharacter)
        for (int s = 0; s < kPartySize; ++s)
            if (Char_CheckValid(nPlayerList[s])) {
                // The full selection: the camera and the target frame follow the new hero too.
                SetSelectedCharIndex(nPlayerList[s]);
                break;
            }
    Char_SetAction(r, stand(r), kNone);
    // Must come before Hero_SetInRoom, which overwrites the tile: the cell to clear is the old
    // one.
    if (rec(r).tileX != kNone) Map_ResetObject(rec(r).tileX, rec(r).tileY);
    if (Map_nID == MapId::HeroesRoom) Hero_SetInRoom(r);
}

void Party_RemoveSCKey(int kind, int id) {
    for (const int row : nPlayerList)
        if (row != kNone) Player_RemoveSCKey(row, kind, id);
}

// A member may leave only if it is valid, is not the main player and leaves another valid member
// behind.
int Party_CheckRemove(int row) {
    if (!Char_CheckValid(row) || row == Save_nMainPlayer) return 0;
    for (const int m : nPlayerList)
        if (m != row && Char_CheckValid(m)) return 1;
    return 0;
}

int Party_GetCount() {
    int n = 0;
    for (const int row : nPlayerList) n += row != kNone;
    return n;
}

int Party_GetDeadCount() {
    int n = 0;
    for (const int row : nPlayerList) n += row != kNone && rec(row).has(CharState::Dead);
    return n;
}

// Empty places are skipped, so a list without members counts as all dead and gives 1.
int Party_IsDeadAll(int which) {
    const Pool<int, kPartySize>& list = which == 1 ? nPlayerList : nEnemyList;
    for (const int row : list)
        if (row != kNone && !rec(row).has(CharState::Dead)) return 0;
    return 1;
}

int Party_IsDeadAllWithHp() {
    for (const int row : nPlayerList)
        if (Char_CheckValid(row)) return 0;
    return 1;
}

void Party_Follow() {
    const int leader = pSelectedCharacter;
    if (!charPool.contains(leader)) return;
    if (!rec(leader).inCombat) rec(leader).lastAttacker = kNone;
    for (const int m : nPlayerList) {
        if (m == leader || !Char_CheckValid(m)) continue;
        Char_Follow(m);
        Char_AddEffect(leader, m, EffectType::kFollowCall, 5);
    }
}

void Char_Follow(int row) {
    const int leader = pSelectedCharacter;
    if (!charPool.contains(leader) || leader == row) return;
    if (fightFor(row, leader)) return;
    // With no fight to join, an old one is ended and its hate cleared before the follower walks or
    // stands.
    if (rec(row).inCombat) {
        Char_StopCombat(row);
        Player_InitHate(row);
    }
    walkTowardOrStay(row, leader, false);
}

int Char_FollowSummoner(int row) {
    const CharRecord& c = rec(row);
    int master = kNone;
    // A summon link is looked at before a control link; with neither, master stays kNone and the
    // function returns 0.
    if (c.summonRole() == LinkRole::Linked)
        master = c.summonPartner();
    else if (c.controlRole() == LinkRole::Linked)
        master = c.controlPartner();
    // Only a standing character is given a new action, so a walk or an attack under way is not cut
    // short. The 0 tells the caller that nothing was chosen here.
    if (master == kNone || !charPool.contains(master) || rec(master).isFree() ||
        c.currentAction != stand(row))
        return 0;
    if (fightFor(row, master)) return 1;
    // A yes from Char_CheckAttacked means that lastAttacker is valid and is fighting the master,
    // so it can be used as a target directly.
    if (Char_CheckAttacked(master)) {
        Char_SetAction(row, attack(row), rec(master).lastAttacker);
        rec(row).inCombat = 1;
        return 1;
    }
    if (c.inCombat) Char_StopCombat(row);
    walkTowardOrStay(row, master, true);
    return 1;
}

void Char_Wander(int row) {
    CharRecord& c = rec(row);
    // Every way through ends in an action, or the idle monster would sit on an exhausted frame.
    int action = stand(row);
    // The roll is made only by a standing character that may move. One that is walking falls
    // through to the stand action, so two wander steps never follow each other directly.
    if (Char_CheckState(row, StateMask::kCannotMove) && c.currentAction == stand(row) && Rand(0, 100) > 90) {
        const int d = Rand(0, 4);
        // Set before the step is tried, so a blocked character still turns to face the new way.
        c.direction = d;
        if (Char_MoveByDir(row, c.tileX, c.tileY, d)) action = c.actionSlots[ActSlot::kWalk];
    }
    Char_SetAction(row, action, kNone);
}

void Hero_SetInRoom(int row) {
    if (row < 0 || row >= kPlayerRows) return;
    CharRecord& c = rec(row);
    // The row indexes the position tables: row 0 waits at (5, 9) facing left, row 1 at (2, 3)
    // facing down.
    c.tileX = Hero_nX[row];
    c.tileY = Hero_nY[row];
    c.height = 0;
    c.direction = Hero_nDir[row];
    Map_SetObject(MapObject::kWaitingHero, row, c.tileX, c.tileY);
    Char_ProcessLoc(row);
    Char_ProcessImg(row);
}

// Example: 1000 experience, monster level 12, main hero level 10, other members level 10 and 20,
// all valid. The total is 1000 + 2 * 50 = 1100, e is 4 and f is 1144. Of that, 22 is set aside and
// 1122 shared over 40 levels: 561 for level 20 and 280 for each level 10, with 22 more for the
// selected hero.
void Party_AddExperience(int exp, int monsterLevel) {
    int64_t total = exp;
    int64_t levels = 0;
    for (const int m : nPlayerList) {
        if (!Char_CheckValid(m)) continue;
        levels += rec(m).level();
        // Each valid member besides the main player adds a twentieth; the division is whole, so
        // under 20 experience it adds nothing.
        if (m != Save_nMainPlayer) total += exp / 20;
    }
    // With no valid member there is nobody to pay, and the division by levels further down would
    // be by zero.
    if (levels == 0) return;
    const int mainLevel = charPool.contains(Save_nMainPlayer) ? rec(Save_nMainPlayer).level() : 1;
    int e = 0;
    // A stronger monster adds 2 percent a level up to 30, reached at 15 levels. A weaker one takes
    // off 5 percent a level down to -70, reached at 14 levels, so 30 percent is always left.
    if (monsterLevel > mainLevel)
        e = std::min(2 * (monsterLevel - mainLevel), 30);
    else
        e = std::max(5 * (monsterLevel - mainLevel), -70);
    int64_t f = total * (e + 100) / 100;
    if (mainLevel > 99) f /= 5;
    const int64_t shared = f - f / kMainHeroShare;
    for (const int m : nPlayerList) {
        if (!Char_CheckValid(m)) continue;
        int64_t gain = shared * rec(m).level() / levels;
        if (m == pSelectedCharacter) gain += f / kMainHeroShare;
        Char_AddExperience(m, static_cast<int>(gain));
    }
}
