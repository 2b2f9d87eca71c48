/*
 * Keeps the pool of effect rows, fills their entries and ends buffs. Char_AddEffect filters a
 * request by who is selected, gives the target a row on first use and passes the entry to
 * Effect_Add. A character holds its row by index in effectRow, and a row is free exactly when its
 * count is 0, so count has to follow each entry that turns from empty to filled or back.
 */
#include "game/character/effects.h"

#include "game/character/attributes.h"
#include "game/character/character_pool.h"
#include "game/character/party_state.h"
#include "game/data/ids/actions.h"
#include "game/data/tables/actions.h"
#include "game/world/camera.h"
#include "game/world/game_state.h"

Pool<EffectRow, kEffectRows> effectPool{};

namespace {

constexpr int kLastEntry = kEffectWords - 1;
/// The unit that raises all six stats.
constexpr int kAllStatsUnit = 173;

bool outsideWindow(const CharRecord& c) {
    return c.tileX < Process_nBeginTileX || c.tileX > Process_nEndTileX || c.tileY < Process_nBeginTileY ||
           c.tileY > Process_nEndTileY;
}

// Falls back to the player side while no valid character is selected.
int selectedSide() {
    return charPool.contains(pSelectedCharacter) ? charPool[pSelectedCharacter].side : Side::kPlayer;
}

}  // namespace

void Effect_Init() {
    for (EffectRow& r : effectPool) r.count = 0;
}

// A row handed out still has count 0, so an entry must be added before the next allocation, or the
// same row is given out again.
int Effect_Allocate() {
    int found = kNone;
    for (int i = 0; i < kEffectRows && found == kNone; ++i)
        if (effectPool[i].count == 0) found = i;
    if (found == kNone) {
        // Every row is taken: monsters off the processing window give theirs back.
        for (int row = kFirstMonsterRow; row < kCharPoolSize; ++row) {
            CharRecord& c = charPool[row];
            if (c.isFree() || c.effectRow == kNone || !outsideWindow(c)) continue;
            // The loop does not stop at the first find: one shortage frees the rows of all
            // monsters outside the window, and the first of them is reused.
            Effect_Dellocate(c.effectRow);
            if (found == kNone) found = c.effectRow;
            c.effectRow = kNone;
        }
    }
    // Effect_Dellocate only zeroes the count, so old entry words are still there and have to be
    // wiped.
    if (found != kNone) effectPool[found] = EffectRow{};
    return found;
}

void Effect_Dellocate(int row) {
    if (effectPool.contains(row)) effectPool[row].count = 0;
}

void Effect_Add(int row, int type, int value) {
    if (!effectPool.contains(row) || type <= 0) return;
    EffectRow& r = effectPool[row];
    int index = kNone;
    // Types 1 and 2 own the entry of their number, and a repeat overwrites it. Types from 3 up
    // take the first empty entry of 3 to 9 and are dropped when none is left.
    if (type < kFirstSharedEntry) {
        index = type;
    } else {
        for (int i = kFirstSharedEntry; i <= kLastEntry && index == kNone; ++i)
            if (r.entry(i) == 0) index = i;
        if (index == kNone) return;
    }
    if (r.entry(index) == 0) ++r.count;
    uint32_t word = 0;
    EffectEntry::Type::set(word, type);
    // Only the low 16 bits are kept, so -1 is stored as 65535. The age starts at 0 because the
    // word does.
    EffectEntry::Value::set(word, static_cast<uint32_t>(value) & 0xFFFF);
    r.entry(index) = word;
}

void Effect_Reset(int row, int index) {
    if (!effectPool.contains(row) || index < 1 || index > kLastEntry) return;
    EffectRow& r = effectPool[row];
    if (r.entry(index) != 0 && r.count > 0) --r.count;
    r.entry(index) = 0;
}

void Effect_AddFrame(int row, int index) {
    if (!effectPool.contains(row) || index < 1 || index > kLastEntry) return;
    uint32_t& word = effectPool[row].entry(index);
    EffectEntry::Age::set(word, (EffectEntry::Age::get(word) + 1) & 0xFF);
}

int Char_AddEffect(int source, int target, int type, int value) {
    // Type 0 has no entry; a row taken for it would count as free and be handed out twice.
    if (type <= 0 || !charPool.contains(target) || charPool[target].isFree()) return kNone;
    const int selected = pSelectedCharacter;
    CharRecord& t = charPool[target];
    if ((type == EffectType::kDamage || type == EffectType::kHeroDamage) && source != selected &&
        target != selected)
        return kNone;
    // One-tile bodies of the other side get no hit flash; larger ones do.
    if (type == EffectType::kHitFlash && t.side != selectedSide() && t.bodySize == 1) return kNone;
    if ((type == EffectType::kHit || type == EffectType::kCriticalHit) &&
        (!charPool.contains(source) || charPool[source].side != selectedSide()))
        return kNone;
    if (type == EffectType::kHeroDamage && target == selected) type = EffectType::kDamage;
    if (t.effectRow == kNone) {
        t.effectRow = Effect_Allocate();
        if (t.effectRow == kNone) return kNone;
    }
    Effect_Add(t.effectRow, type, value);
    return t.effectRow;
}

void Char_FreeEffect(int row) {
    CharRecord& c = charPool[row];
    // Harmless for a character without a row, since Effect_Dellocate ignores an index outside the
    // pool.
    Effect_Dellocate(c.effectRow);
    c.effectRow = kNone;
}

void Char_ClearBuf(int row, int unit) {
    CharRecord& c = charPool[row];
    if (!c.anyBuff()) return;
    bool anyLeft = false;
    for (int s = 0; s < kBuffSlots; ++s) {
        if (!BuffSlot::Active::get(c.buffs[s])) continue;
        if (unit == kNone || static_cast<int>(BuffSlot::Unit::get(c.buffs[s])) == unit)
            Char_Dispell(row, s);
        else
            anyLeft = true;
    }
    // Char_Dispell clears just the active bit and leaves the unit and value in place; slot 0 is
    // wiped whole once no active buff remains.
    if (!anyLeft) c.buffs[0] = 0;
}

void Char_Dispell(int row, int slot) {
    CharRecord& c = charPool[row];
    uint32_t& word = c.buffs[slot];
    const int unit = BuffSlot::Unit::get(word);
    const int value = BuffSlot::Value::get(word);
    const int option = ActUnit_nOption2[unit];
    // Stat buffs are undone by adding the negated value, so a value of 5 adds -5. Other units only
    // mark their attribute for recalculation, and Hp and Mp are left out of that.
    if (unit == kAllStatsUnit) {
        for (int s = 0; s < kStatCount; ++s) Char_AddStatusSub(row, s, -value);
    } else if (ActUnit_nType[unit] == UnitKind::StatBuff) {
        Char_AddStatusSub(row, option, -value);
    } else if (option >= 0 && option < kAttrCount && option != static_cast<int>(Attr::Hp) &&
               option != static_cast<int>(Attr::Mp)) {
        Char_SetRecalculate(row, static_cast<Attr>(option));
    }
    BuffSlot::Active::set(word, false);
}
