/*
 * Keeps one shared table of who hates whom and how much, from which a hater's strongest target is
 * chosen. Char_CalculateHatePoint makes, changes and frees entries, and Char_GetMaxHateSlot scans
 * them for the highest amount. Each pair of hater and target is looked up first, so it keeps a
 * single entry. The hate levels of party members are separate and live in playerData.
 */
#include "game/character/hate.h"

#include "game/character/actions.h"
#include "game/character/character_pool.h"
#include "game/character/shortcuts.h"
#include "game/world/camera.h"
#include "game/world/formula.h"
#include "game/world/game_state.h"

// Filled with the free mark because a word of 0 would read as a taken entry, with row 0 hating row
// 0.
Pool<uint32_t, kHateEntries> Hate_nInfo = Pool<uint32_t, kHateEntries>::filled(HateEntry::kFree);

namespace {

constexpr int kMaxHateLevel = 7;

bool isFree(int index) {
    return Hate_nInfo[index] == HateEntry::kFree;
}

bool onSelectedSide(int row) {
    const int side =
        charPool.contains(pSelectedCharacter) ? charPool[pSelectedCharacter].side : Side::kPlayer;
    return charPool[row].side == side;
}

int findEntry(int hater, int target) {
    for (int i = 0; i < kHateEntries; ++i)
        if (!isFree(i) && Hate_GetWho(i) == hater && Hate_GetTarget(i) == target) return i;
    return kNone;
}

int firstFree() {
    for (int i = 0; i < kHateEntries; ++i)
        if (isFree(i)) return i;
    return kNone;
}

/// With the table full, haters off the processing window give up their entries.
int reclaimOffWindow() {
    int first = kNone;
    for (int i = 0; i < kHateEntries; ++i) {
        // Meant for a full table: a free entry has no real hater whose position could be read. All
        // entries of haters outside the window are freed, and the first is returned.
        const CharRecord& c = charPool[Hate_GetWho(i)];
        if (c.tileX < Process_nBeginTileX || c.tileX > Process_nEndTileX || c.tileY < Process_nBeginTileY ||
            c.tileY > Process_nEndTileY) {
            Hate_nInfo[i] = HateEntry::kFree;
            if (first == kNone) first = i;
        }
    }
    return first;
}

}  // namespace

void Hate_Init() {
    Hate_nInfo.fill(HateEntry::kFree);
}

int Hate_GetWho(int index) {
    return HateEntry::Who::get(Hate_nInfo[index]);
}
int Hate_GetTarget(int index) {
    return HateEntry::Target::get(Hate_nInfo[index]);
}
int Hate_GetAmount(int index) {
    return HateEntry::Amount::get(Hate_nInfo[index]);
}

void Hate_Set(int index, int hater, int target, int amount) {
    uint32_t word = 0;
    HateEntry::Who::set(word, hater);
    HateEntry::Target::set(word, target);
    HateEntry::Amount::set(word, static_cast<uint32_t>(amount) & 0xFFFF);
    Hate_nInfo[index] = word;
}

int Hate_GetDefaultValue(int level) {
    // Level 1 gives 10 and level 10 gives 23, as the division drops the half.
    return (level * 3 + 17) / 2;
}

int Char_GetHatePoint(int hater, int target) {
    const int i = findEntry(hater, target);
    return i == kNone ? 0 : Hate_GetAmount(i);
}

void Char_ResetHate(int row, int withTargets) {
    for (int i = 0; i < kHateEntries; ++i) {
        if (isFree(i)) continue;
        if (Hate_GetWho(i) == row || (withTargets == 1 && Hate_GetTarget(i) == row))
            Hate_nInfo[i] = HateEntry::kFree;
    }
}

int Char_CalculateHatePoint(int hater, int target, int code, int value) {
    // Characters on the selected side build up no hate.
    if (!charPool.contains(hater) || !charPool.contains(target) || onSelectedSide(hater)) return kNone;
    int index = findEntry(hater, target);
    const int current = index == kNone ? 0 : Hate_GetAmount(index);
    // The pair's own entry comes first, then a free one, and only then are entries taken from
    // distant haters.
    if (index == kNone) index = firstFree();
    if (index == kNone) index = reclaimOffWindow();
    if (index == kNone) return kNone;
    // Hate added against a summoned target counts four times; other operations use the value as it
    // is.
    if (code == static_cast<int>(CalcOp::Add) && charPool[target].has(CharState::Summoned)) value *= 4;
    const int amount = CalculateValue(code, current, value);
    if (amount > 0) {
        charPool[hater].inCombat = 1;
        Hate_Set(index, hater, target, amount);
    } else {
        // An amount of 0 or less ends the hate and frees the entry. The index is still returned,
        // and inCombat is left alone.
        Hate_nInfo[index] = HateEntry::kFree;
    }
    return index;
}

int Char_GetMaxHateSlot(int hater) {
    int best = kNone;
    for (int i = 0; i < kHateEntries; ++i) {
        if (isFree(i) || Hate_GetWho(i) != hater || Hate_GetAmount(i) <= 0) continue;
        // Targets that fail the state check are passed over but keep their entry, so they can be
        // chosen again later.
        if (!Char_CheckState(Hate_GetTarget(i), StateMask::kUntargetable)) continue;
        // On equal amounts the entry with the lower index stays the choice.
        if (best == kNone || Hate_GetAmount(i) > Hate_GetAmount(best)) best = i;
    }
    return best;
}

int Char_GetMaxHateCharacter(int hater) {
    const int slot = Char_GetMaxHateSlot(hater);
    return slot == kNone ? kNone : Hate_GetTarget(slot);
}

void Player_AddHate(int row) {
    if (row < 0 || row >= kPlayerRows) return;
    uint32_t& info = playerData[row].info;
    const int level = PlayerInfo::HateLevel::get(info);
    // The level stops rising at kMaxHateLevel.
    if (level < kMaxHateLevel) PlayerInfo::HateLevel::set(info, level + 1);
}

void Player_InitHate(int row) {
    if (row < 0 || row >= kPlayerRows) return;
    PlayerInfo::HateLevel::set(playerData[row].info, 0);
    charPool[row].lastAttacker = kNone;
}
