/*
 * Owns the character table and the life of its rows: a row is picked, wiped to a known state,
 * filled in for a player, and later released together with what it holds. CharMan_CreatePlayer
 * goes through CharMan_Create, which allocates and then resets; a row counts as taken once its
 * kind is no longer Free. Release cuts links and hands back actions, items, avatar parts and
 * effects before the kind returns to Free. Summon and control pairs share one cutting routine,
 * which differs only in its accessors and in what befalls the linked side.
 */
#include "game/character/character_pool.h"

#include "game/character/actions.h"
#include "game/character/attributes.h"
#include "game/character/character_drawing.h"
#include "game/character/character_images.h"
#include "game/character/character_links.h"
#include "game/character/effects.h"
#include "game/character/hate.h"
#include "game/character/pools.h"
#include "game/character/shortcuts.h"
#include "game/combat/action_objects.h"
#include "game/data/tables/texts.h"
#include "game/item/item_pool.h"
#include "game/item/item_rules.h"
#include "game/ui/avatar_parts.h"
#include "runtime/strings.h"

Pool<CharRecord, kCharPoolSize> charPool;
int CharMan_nProcess = 0;
Pool<MediaHandle, kPlayerRows> Hero_strName;
int Save_nMainPlayer = 0;
int Hero_nIndex = 0;
int g_nMonster = kNone;
int Create_nClass = 0;
Pool<int, kStatCount> Create_nStatus;

namespace {

// The lowest free row at or after `start` wins; with start 6 the player rows are not considered,
// even when they are the only free ones.
int allocateFrom(int start) {
    for (int row = start; row < kCharPoolSize; ++row)
        if (charPool[row].isFree()) return row;
    return kNone;
}

// Normal is a state bit of its own, so a cleared record holds that bit rather than an empty word;
// the frame update tests it to skip its timed-state work.
void clearStates(CharRecord& c) {
    c.states = Flags<CharState>(CharState::Normal);
    c.stateEnds.fill(0);
}

// Slot 0 is zeroed whole because its top bit answers for all slots. The other slots lose only
// their active bit; the rest of the word stays behind and is not read while the slot is inactive.
void clearBuffs(CharRecord& c) {
    c.buffs[0] = 0;
    for (uint32_t& buff : c.buffs) BuffSlot::Active::set(buff, false);
}

// The equipment slots go first: marking the off-hand chance looks at the off-hand slot, which must
// not be the previous user's item. The combat words start idle for the same reason.
void resetRecord(int row, CharKind kind) {
    CharRecord& c = charPool[row];
    c.kind = kind;
    c.pathIndex = 0;
    c.pathX[0] = kNone;
    clearStates(c);
    c.pendingAction = kNone;
    c.target = kNone;
    c.nextTarget = kNone;
    c.experience = 0;
    for (StatWord& stat : c.stats) stat.word = 0;
    c.levelWord.word = 0;
    c.equipment.fill(kNone);
    c.actionSlots.fill(kNone);
    // Attributes are marked, not computed, because CharMan_CreatePlayer fills in class, level and
    // stats only after this reset.
    for (int a = 0; a < kAttrCount; ++a) {
        c.attributes[a] = 0;
        Char_SetRecalculate(row, static_cast<Attr>(a));
    }
    c.inCombat = 0;
    c.targetCount = 0;
    c.targetList.fill(kNone);
    c.skillPoints = 0;
    c.repeatCounter = kNone;
    clearBuffs(c);
    c.lastAttacker = kNone;
    c.tileX = kNone;
    c.tileY = 0;
    c.direction = 0;
    // Clearing the roles is enough: cutLink returns on None before it reads the partner row.
    c.setSummonRole(LinkRole::None);
    c.setControlRole(LinkRole::None);
    c.side = Side::kMonsters;
    c.effectRow = kNone;
    // One behind the current stamp, so the new character does not count as already updated in this
    // tick.
    c.processStamp = CharMan_nProcess - 1;
    c.animationPhase = 0;
}

void freeLearnedActions(CharRecord& c) {
    for (int& record : c.actionSlots) {
        if (record != kNone && record < SharedAct::kFirst) ActMan_Free(record);
        record = kNone;
    }
}

// Each slot is set to -1 as its item or part is released, so a second pass finds nothing to
// release twice.
void freeEquipment(CharRecord& c) {
    for (int slot = 0; slot < Equip::kSlots; ++slot) {
        if (c.equipment[slot] == kNone) continue;
        ItemMan_Dellocate(c.equipment[slot]);
        c.equipment[slot] = kNone;
    }
    for (int& part : c.avatarParts) {
        if (part != kNone) Parts_Delete(part);
        part = kNone;
    }
}

// One link of a pair: summon (fall = HP 0) or control (fall = back to its side).
struct LinkBytes {
    // The member pointers let cutLink serve both links, which lie in different bytes of the same
    // word. `fall` takes the row of the linked side, not of the master.
    LinkRole (CharRecord::*role)() const;
    void (CharRecord::*setRole)(LinkRole);
    int (CharRecord::*partner)() const;
    void (*fall)(int row);
};

// Only HP changes here; the death itself starts when the row is next updated and die() finds HP
// below 1.
void fallToZeroHp(int row) {
    Char_SetAttribute(row, Attr::Hp, 0);
}
void returnToSide(int row) {
    Char_ResetState(row, static_cast<int>(CharState::Controlled));
}

constexpr LinkBytes kSummonLink{&CharRecord::summonRole, &CharRecord::setSummonRole,
                                &CharRecord::summonPartner, fallToZeroHp};
constexpr LinkBytes kControlLink{&CharRecord::controlRole, &CharRecord::setControlRole,
                                 &CharRecord::controlPartner, returnToSide};

// Cutting works from either end. With a summoner in row 0 and its creature in row 8, a call for 0
// or for 8 makes row 8 fall and clears both roles.
void cutLink(int row, const LinkBytes& link) {
    CharRecord& c = charPool[row];
    const LinkRole role = (c.*link.role)();
    if (role == LinkRole::None) return;
    const int partner = (c.*link.partner)();
    // A partner that does not point back is left alone, as its row may have a new user; the row's
    // own role is still cleared at the end.
    if (charPool.contains(partner) && (charPool[partner].*link.partner)() == row) {
        CharRecord& p = charPool[partner];
        const LinkRole partnerRole = (p.*link.role)();
        if (role == LinkRole::Linked && partnerRole == LinkRole::Master) {
            link.fall(row);
            (p.*link.setRole)(LinkRole::None);
        } else if (role == LinkRole::Master && partnerRole == LinkRole::Linked) {
            link.fall(partner);
            (p.*link.setRole)(LinkRole::None);
        }
    }
    (charPool[row].*link.setRole)(LinkRole::None);
}

}  // namespace

void CharMan_Init() {
    CharMan_nProcess = 0;
    for (CharRecord& c : charPool) c = CharRecord{};
    for (MediaHandle& name : Hero_strName) StrCpy(name, Symbol_strText[0]);
    Save_nMainPlayer = 0;
    Hero_nIndex = 0;
    g_nMonster = kNone;
    // The creation screen's class and stats outlive the reset: a new game is built from them.
}

// The row is not marked as taken here: its kind stays Free until resetRecord sets it, so two
// searches in a row would give the same row.
int CharMan_Allocate(int start, int row) {
    if (row == kNone) row = allocateFrom(start);
    if (row != kNone) charPool[row].bodySize = 1;
    return row;
}

// A given row is wiped without being released, so one still in use has to go through
// CharMan_Dellocate first or its items and actions are forgotten, not freed.
int CharMan_Create(CharKind kind, int row) {
    row = CharMan_Allocate(kind == CharKind::Monster ? kFirstMonsterRow : 0, row);
    if (row == kNone) return kNone;
    resetRecord(row, kind);
    return row;
}

void CharMan_Dellocate(int row) {
    if (!charPool.contains(row)) return;
    CharRecord& c = charPool[row];
    if (c.isFree()) return;
    // Hate held against the row goes too, or the row's next user would inherit it.
    Char_ResetHate(row, 1);
    Char_InitSummon(row);
    Char_InitControl(row);
    ActObjMan_FreeOwner(row);
    freeLearnedActions(c);
    freeEquipment(c);
    Char_FreeEffect(row);
    c.effectRow = kNone;
    // Last step: from here on allocateFrom may hand the row out, and a second release returns at
    // once.
    c.kind = CharKind::Free;
}

int CharMan_FindMonster(int monsterId) {
    for (int row = 0; row < kCharPoolSize; ++row)
        if (charPool[row].kind == CharKind::Monster && charPool[row].monsterId == monsterId) return row;
    return kNone;
}

int CharMan_GetPartyIndex(int row) {
    if (row == kNone) return kNone;  // an empty place is no member
    for (int place = 0; place < kPartySize; ++place)
        if (nPlayerList[place] == row) return place;
    return kNone;
}

int CharMan_GetPlayerCount() {
    int count = 0;
    for (int row = 0; row < kPlayerRows; ++row)
        if (charPool[row].kind == CharKind::Player) ++count;
    return count;
}

// Takes -1 and other bad rows, since the range test comes before the record is touched. HP reaches
// 0 before the Dead state is set, so both are tested.
bool Char_CheckValid(int row) {
    if (!charPool.contains(row) || charPool[row].isFree()) return false;
    return Char_GetAttribute(row, Attr::Hp) >= 1 && !charPool[row].has(CharState::Dead);
}

void Char_InitSummon(int row) {
    if (charPool.contains(row)) cutLink(row, kSummonLink);
}

void Char_InitControl(int row) {
    if (charPool.contains(row)) cutLink(row, kControlLink);
}

int CharMan_CreatePlayer(int heroClass, const Pool<int, kStatCount>& stats, int level, bool loadImages,
                         int row, int heroIndex) {
    g_nMonster = kNone;
    int firstSlot = kNone;
    // Images come before the row, so a failed load returns with no record to undo.
    if (loadImages) {
        firstSlot = CharImg_GetFirstSlot(CharImg_Load(0, heroClass, heroIndex, kNone));
        if (firstSlot == kNone) return kNone;
    }
    row = CharMan_Create(CharKind::Player, row);
    if (row == kNone) return kNone;
    Player_Init(row);
    CharRecord& c = charPool[row];
    c.heroClass = heroClass;
    c.monsterId = 0;
    c.levelWord.setMain(level);
    for (int i = 0; i < kStatCount; ++i) c.stats[i].setMain(stats[i]);
    c.actionSlots[ActSlot::kStand] = SharedAct::kHeroStand;
    c.actionSlots[ActSlot::kWalk] = SharedAct::kHeroWalk;
    if (loadImages) Char_SetImage(row, firstSlot);
    // resetRecord puts a new row on the monsters' side, so a player has to be moved over.
    c.side = Side::kPlayer;
    c.currentAction = c.actionSlots[ActSlot::kStand];
    Char_SetAction(row, c.currentAction, kNone);
    // The reset leaves the avatar parts alone, and freeEquipment deletes whatever it finds there
    // other than -1.
    c.avatarParts.fill(kNone);
    return row;
}

// Values 2 and 3 trade places and the rest pass through: 2 gives 3, 3 gives 2, 5 stays 5.
// Something that is no item gives -1.
int GetSealHeroClass(int item) {
    const int value = Item_IsIndex(item) ? Item_GetValue(item) : kNone;
    if (value == 2) return 3;
    if (value == 3) return 2;
    return value;
}
