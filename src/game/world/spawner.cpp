/*
 * Fills the map from its spawn points and carries out what monsters and opened NPCs leave behind.
 * GenData_Add packs a point; Gen_Process counts its timer down, tries it and records the row or
 * item that came; Gen_Remove finds that handle again and starts the respawn wait or retires the
 * point. Points and timers are parallel pools sharing one index, and clearing the points leaves
 * the timers as they were, so Gen_Init has to run before a new map's first tick. The drop
 * functions roll table rows and turn the result into an item, an ambush or an effect on the party.
 */
#include "game/world/spawner.h"

#include <algorithm>

#include "game/character/ai.h"
#include "game/character/attributes.h"
#include "game/character/buffs.h"
#include "game/character/character_creation.h"
#include "game/character/character_pool.h"
#include "game/character/effects.h"
#include "game/character/pools.h"
#include "game/data/ids/items.h"
#include "game/data/ids/maps.h"
#include "game/data/ids/phrases.h"
#include "game/data/ids/symbols.h"
#include "game/data/ids/texts.h"
#include "game/data/tables/actions.h"
#include "game/data/tables/drops.h"
#include "game/data/tables/maps.h"
#include "game/data/tables/monsters.h"
#include "game/data/tables/quests.h"
#include "game/data/tables/texts.h"
#include "game/item/drops.h"
#include "game/item/item_creation.h"
#include "game/item/map_items.h"
#include "game/save/save_game.h"
#include "game/save/serialiser.h"
#include "game/ui/list_widget.h"
#include "game/world/formula.h"
#include "game/world/game_state.h"
#include "game/world/info_messages.h"
#include "game/world/map_grid.h"
#include "game/world/map_search.h"
#include "game/world/quest_state.h"
#include "runtime/media_arena.h"
#include "runtime/random.h"
#include "runtime/strings.h"

Pool<uint32_t, kSpawnPoints> GenData_nData;
int GenData_nCount = 0;
Pool<uint32_t, kSpawnPoints> Gen_nData;
int Gen_nCheckTime = 0;

namespace {

/// Monster types: breakable objects, and those that come once a map visit.
constexpr int kBreakableType = 1;
constexpr int kOncePerVisitFirst = 4, kOncePerVisitLast = 7;
/// Monsters that stand in for 5% of the ordinary spawns, in woods and elsewhere.
constexpr int kWoodStandIn = 205, kFieldStandIn = 206;
constexpr int kStandInChance = 5;
/// The bonus fields, whose monsters are ten levels stronger.
constexpr int kBonusFirst = 245, kBonusLast = 254, kBonusLevels = 10;
/// A try that found its random tile taken waits this long.
constexpr int kQuickRetryTicks = 2;
/// The first character row of monsters and opponents.
constexpr int kFirstMonsterRow = 6;
// The siege lets in at most five opponents, and only in stage 2. The two chances below are percent
// per try, once a first opponent has come.
constexpr int kSiegeOpponents = 5;
constexpr int kSiegeFightingStage = 2;
constexpr int kSiegeChance = 40, kKeepChance = 10;
/// The bytes that give a received record's length.
constexpr int kRecordLengthBytes = 2;

// Ten-thousandths: a DropEvt_nProb of 250 is 2.5%. The miscellaneous table below counts in
// thousandths, where 25 is 2.5%.
constexpr int kDropRollRange = 10000;
constexpr int kMiscRollRange = 1000;
constexpr int kEquipRollRange = 216;
/// Luck boxes grow with the level: one step every 20 levels.
constexpr int kLuckBoxLevels = 20;
constexpr int kBonusLuckBoxChance = 7;
/// Containers by level, whose emptiness is told.
constexpr int kFirstChestNpc = 140, kLastChestNpc = 146;
// Passed as the count to Monster_RegenSudden, which makes two or three monsters of it.
constexpr int kTrapAmbush = 3;

// Looks of the drop outcomes.
constexpr int kEffectHealed = 16;
constexpr int kEffectBlessed = 18;
constexpr int kEffectManaRestored = 36;
constexpr int kEffectHitFlash = 2;
constexpr int kEffectHitNumber = 3;

bool onBonusField() {
    return Map_nID >= kBonusFirst && Map_nID <= kBonusLast;
}

bool questRunning(int quest) {
    return Quest_nData.contains(quest) && QuestWord::State::get(Quest_nData[quest]) == QuestState::Running;
}

bool oncePerVisit(int monster) {
    const int type = Monster_nType[monster];
    return type >= kOncePerVisitFirst && type <= kOncePerVisitLast;
}

// On maps 245 to 254 a level 30 monster comes at level 40.
int monsterLevel(int monster) {
    return Monster_nLevel[monster] + (onBonusField() ? kBonusLevels : 0);
}

/// The row of what came, or -1.
int spawnMonster(uint32_t point, uint32_t& timer) {
    int monster = GenDataWord::Id::get(point);
    if (!Monster.contains(monster)) return kNone;
    const int level = monsterLevel(monster);
    if (Monster_nType[monster] < kOncePerVisitFirst && Rand(0, 100) < kStandInChance)
        monster = MapInfo.contains(Map_nID) && MapInfo_nWood[Map_nID] ? kWoodStandIn : kFieldStandIn;
    if (!Monster.contains(monster)) return kNone;
    const bool exact = Monster_nType[monster] == kBreakableType;
    const int row = CharMan_CreateMonster(monster, level, GenDataWord::X::get(point),
                                          GenDataWord::Y::get(point), Direction::kDown, true, exact);
    // The point is switched off while its monster still lives: after the removal Gen_Process skips
    // it until the next Gen_Init. A failed creation leaves it active, so it tries again.
    if (row != kNone && oncePerVisit(GenDataWord::Id::get(point))) GenTimerWord::Active::set(timer, false);
    return row;
}

/// The item or row of what came, or -1; `retry` is set when the point should try again soon.
int spawnQuestThing(uint32_t point, int& retry) {
    const int row = GenDataWord::Id::get(point);
    // A point whose quest is not running waits the full 60 ticks, five minutes of field play,
    // before it looks again.
    if (!QuestGen.contains(row) || !questRunning(QuestGen_nQuest[row])) return kNone;
    int x = QuestGen_nX[row], y = QuestGen_nY[row];
    // An x of -1 asks for a random tile. Rand leaves out its upper bound, so a map 30 tiles wide
    // gives 1 to 28 and the outermost tiles are not drawn. Fixed coordinates skip the test for a
    // taken tile.
    if (x == kNone) {
        x = Rand(1, Map_nRowTileCnt - 1);
        y = Rand(1, Map_nColTileCnt - 1);
        if (Map_GetValidHeight(x, y) != 0 || Map_GetObject(x, y) != kNone) {
            retry = kQuickRetryTicks;
            return kNone;
        }
    }
    const int id = QuestGen_nID[row];
    constexpr int kQuestItem = 0;
    if (QuestGen_nType[row] == kQuestItem) return ItemMan_ProduceOnMap(id, 0, 1, x, y, 1);
    if (!Monster.contains(id)) return kNone;
    return CharMan_CreateMonster(id, Monster_nLevel[id], x, y, Direction::kDown, true, true);
}

bool opponentDue() {
    // The first opponent needs no dice roll, though on the siege map it still waits for the
    // fighting stage.
    const bool first = Net_nDataInfo[MatchWord::kSentIn] == 0;
    if (Map_nID == MapId::Siege) {
        if (Net_nDataInfo[MatchWord::kSentIn] >= kSiegeOpponents ||
            Net_nDataInfo[MatchWord::kStage] != kSiegeFightingStage)
            return false;
        return first || Rand(0, 100) < kSiegeChance;
    }
    if (Map_nID == MapId::SiegeKeep) return first || Rand(0, 100) < kKeepChance;
    return false;
}

/// Brings in the next received character; a record that does not lie inside the buffer, or one that
/// cannot be read, brings nobody.
void spawnOpponent(uint32_t point) {
    if (!opponentDue()) return;
    // Once all received records are used, reading starts over at the first, so the same characters
    // can come again.
    if (Net_nDataInfo[MatchWord::kNextRecord] >= Net_nDataInfo[MatchWord::kReceived]) {
        Net_nDataInfo[MatchWord::kNextRecord] = 0;
        Net_nDataInfo[MatchWord::kReadOffset] = 0;
    }
    int x = 0, y = 0;
    // The place is settled before a row is allocated or the record read, so a try without room
    // leaves the record for later.
    if (!Map_FindBestLoc(GenDataWord::X::get(point), GenDataWord::Y::get(point), Direction::kDown, x, y))
        return;
    const int offset = Net_nDataInfo[MatchWord::kReadOffset];
    if (offset < 0 || offset + kRecordLengthBytes > kSaveBufferBytes) return;
    const int length = Data_GetIntDirect(Save_pData.records, offset, kRecordLengthBytes);
    // The length counts its own two bytes: a record of 120 bytes at offset 300 puts the next one
    // at 420.
    if (length < kRecordLengthBytes || offset + length > kSaveBufferBytes) return;
    const int row = CharMan_Allocate(kFirstMonsterRow, kNone);
    if (row == kNone) return;
    Data_nIndex = offset;
    // On a failed load the row is given back and the read offset stays, so the next try meets the
    // same record.
    if (Save_DoCharacter(SaveKind::kLoad, row) != row) {
        CharMan_Dellocate(row);
        return;
    }
    Char_SetToMap(row, x, y, Direction::kDown, true);
    Net_nDataInfo[MatchWord::kReadOffset] = offset + length;
    ++Net_nDataInfo[MatchWord::kNextRecord];
    ++Net_nDataInfo[MatchWord::kSentIn];
    // HP and MP are filled after this call, from the maxima as they stand then.
    Char_DoBeforeCombat(row);
    Char_SetAttribute(row, Attr::Hp, Char_GetAttribute(row, Attr::MaxHp));
    Char_SetAttribute(row, Attr::Mp, Char_GetAttribute(row, Attr::MaxMp));
}

// Tries one due point and writes the result into its timer: a countdown when nothing came,
// otherwise Alive and the handle Gen_Remove will look for.
void tryPoint(int i) {
    const uint32_t point = GenData_nData[i];
    uint32_t& timer = Gen_nData[i];
    int retry = kSpawnRetryTicks;
    int spawned = kNone;
    switch (GenDataWord::Kind::get(point)) {
    case SpawnKind::kMonster: spawned = spawnMonster(point, timer); break;
    case SpawnKind::kQuest: spawned = spawnQuestThing(point, retry); break;
    // `spawned` stays -1 here even when somebody came, so Alive is not set: the point tries again
    // after two ticks, and Gen_Remove does not match it.
    case SpawnKind::kOpponent:
        spawnOpponent(point);
        retry = kQuickRetryTicks;
        break;
    default: break;
    }
    if (spawned == kNone) {
        GenTimerWord::Countdown::set(timer, retry);
        return;
    }
    GenTimerWord::Alive::set(timer, true);
    GenTimerWord::Spawned::set(timer, spawned);
}

// A character row and an item handle can be the same number, so the mode decides which points may
// match: 0 takes map monsters and quest monsters, 1 only quest items.
bool matchesRemoval(uint32_t point, int mode) {
    const int kind = GenDataWord::Kind::get(point);
    if (mode == 0 && kind == SpawnKind::kMonster) return true;
    if (kind != SpawnKind::kQuest) return false;
    const int row = GenDataWord::Id::get(point);
    if (!QuestGen.contains(row)) return false;
    constexpr int kQuestMonster = 1;
    const bool monsterRow = QuestGen_nType[row] == kQuestMonster;
    return mode == 0 ? monsterRow : !monsterRow;
}

// Drop events.

template <class F>
void forPartyMembers(F&& visit) {
    for (const int row : nPlayerList)
        if (charPool.contains(row) && !charPool[row].isFree()) visit(row);
}

// Multiplies in 64 bits so that a large maximum cannot overflow, and cuts the fraction: 15% of 333
// is 49.
int percentOf(int row, Attr maximum, int percent) {
    return static_cast<int>(int64_t{Char_GetAttribute(row, maximum)} * percent / 100);
}

void notice(MediaHandle text) {
    InfoMsg_Create(kInfoBand, InfoKind::kText, text, kNone, kNone, kNone);
}

// The loss is a share of the maximum HP, not of what is left: at 10 percent, members with maxima
// of 400 and 900 lose 40 and 90.
void trap(int percent) {
    forPartyMembers([&](int row) {
        const int loss = percentOf(row, Attr::MaxHp, percent);
        Char_AddAttribute(row, Attr::Hp, -loss);
        Char_AddEffect(row, row, kEffectHitFlash, loss);
        Char_AddEffect(row, row, kEffectHitNumber, loss);
    });
}

// The value is worked out once, so each member gets the same one.
void bless(int unit) {
    if (!ActUnit.contains(unit)) return;
    const int value = Cal_GetValue(ActUnit_strValueExp1[unit], 0, 0);
    forPartyMembers([&](int row) {
        Char_GiveBuf(row, row, unit, value);
        Char_AddEffect(row, row, kEffectBlessed, 0);
    });
    notice(ActUnit_strDesc[unit]);
}

// Goes to the main player alone, unlike the healing, blessing and trap outcomes. The stat's name
// is found by counting on from StatName0, so those symbols must stay consecutive and in stat
// order.
void raiseStatus(int stat) {
    if (stat < 0 || stat >= kStatCount || !charPool.contains(Save_nMainPlayer)) return;
    Char_AddStatusMain(Save_nMainPlayer, stat, 1);
    Char_AddEffect(Save_nMainPlayer, Save_nMainPlayer, kEffectHealed, 0);
    MediaHandle text;
    MakeStrStr(text, WV_CONST_STRING[Phrase::StatPointGained],
               Symbol_strText[static_cast<int>(Sym::StatName0) + stat]);
    notice(text);
    SetMediaSize(text, 0);
}

// Kinds that make no item, such as Nothing, give -1, and DropEvt_Drop then leaves the ground
// empty. Only money carries an amount, taken from the default maximum HP at that level.
int makeItem(int kind, int option, int level) {
    switch (kind) {
    case DropOutcome::Item:
    case DropOutcome::ExtraItem: {
        const int amount =
            option == ItemId::Money ? Item_CalMoneyFromMon(Mon_GetDefaultAttr(Attr::MaxHp, level)) : 0;
        return ItemMan_Produce(option, amount, 1);
    }
    case DropOutcome::Equipment:
    case DropOutcome::ExtraEquipment: return ItemMan_MakeEquip(Rand(0, kEquipRollRange), level, -1);
    case DropOutcome::Miscellaneous: return Drop_GetItemEtc(level);
    default: return kNone;
    }
}
}  // namespace

void Gen_Init() {
    Gen_nCheckTime = 0;
    // Covers all the timers, not just the first GenData_nCount, so a point added later in the
    // visit is already active with no countdown and tries on the next tick.
    for (uint32_t& timer : Gen_nData) {
        timer = 0;
        GenTimerWord::Active::set(timer, true);
    }
}

// The packed fields set the limits: x and y hold 0 to 63, respawn and id 0 to 511. The timer at
// the same index is not touched.
void GenData_Add(int kind, int x, int y, int respawn, int id) {
    if (GenData_nCount >= kSpawnPoints) return;
    uint32_t point = 0;
    GenDataWord::Kind::set(point, kind);
    GenDataWord::X::set(point, x);
    GenDataWord::Y::set(point, y);
    GenDataWord::Respawn::set(point, respawn);
    GenDataWord::Id::set(point, id);
    GenData_nData[GenData_nCount++] = point;
}

void GenData_Clear() {
    GenData_nCount = 0;
}

// Spends one tick on each active point that has nothing out. A countdown of 1 drops to 0 and is
// tried in the same tick, so a wait of 20 ends on the 20th tick.
void Gen_Process() {
    for (int i = 0; i < GenData_nCount; ++i) {
        uint32_t& timer = Gen_nData[i];
        if (!GenTimerWord::Active::get(timer) || GenTimerWord::Alive::get(timer)) continue;
        int countdown = GenTimerWord::Countdown::get(timer);
        if (countdown > 0) --countdown;
        GenTimerWord::Countdown::set(timer, countdown);
        if (countdown > 0) continue;
        tryPoint(i);
    }
}

// The respawn wait starts at the removal, not at the spawn. Only the first matching point is
// released, and a handle that belongs to no point changes nothing.
void Gen_Remove(int mode, int handle) {
    for (int i = 0; i < GenData_nCount; ++i) {
        uint32_t& timer = Gen_nData[i];
        if (!GenTimerWord::Alive::get(timer) || GenTimerWord::Spawned::get(timer) != handle) continue;
        if (!matchesRemoval(GenData_nData[i], mode)) continue;
        const int respawn = GenDataWord::Respawn::get(GenData_nData[i]);
        GenTimerWord::Alive::set(timer, false);
        if (respawn == 0)
            GenTimerWord::Active::set(timer, false);
        else
            GenTimerWord::Countdown::set(timer, respawn);
        return;
    }
}

// One roll is held against the running sum of the matching rows. With rows of 3000 and 2000, a
// roll of 3500 passes the first, is below 5000 and picks the second; 5000 or more picks none.
void DropEvt_OnEvent(int objectType, int objectId, int level, int x, int y) {
    const int roll = Rand(0, kDropRollRange);
    int sum = 0, chosen = kNone;
    for (int row = 0; row < DropEvt.rows && chosen == kNone; ++row) {
        if (DropEvt_nObjectType[row] != objectType || DropEvt_nObject[row] != objectId) continue;
        // A row skipped for its level adds nothing to the sum, so later rows move down the range
        // and drawing none becomes likelier.
        if (DropEvt_nLevelLimit[row] > level) continue;
        const int kind = DropEvt_nType[row];
        // Extra rows use their own roll and stay out of the sum, so they can drop beside the
        // chosen row. The loop ends at that row, so only extra rows standing before it are rolled.
        if (kind == DropOutcome::ExtraItem || kind == DropOutcome::ExtraEquipment) {
            if (Rand(0, kDropRollRange) < DropEvt_nProb[row])
                DropEvt_Drop(objectType, objectId, level, x, y, row);
            continue;
        }
        sum += DropEvt_nProb[row];
        if (roll < sum) chosen = row;
    }
    if (chosen != kNone) {
        DropEvt_Drop(objectType, objectId, level, x, y, chosen);
        return;
    }
    if (objectType == DropObject::kNpc && objectId >= kFirstChestNpc && objectId <= kLastChestNpc)
        notice(TextStr_strText[Text::ChestEmpty]);
}

void DropEvt_Drop(int objectType, int, int level, int x, int y, int row) {
    if (!DropEvt.contains(row)) return;
    // What the option means depends on the kind: a percentage for healing and traps, a count for
    // an ambush, an ActUnit row for a blessing, a stat for a status point, an item id for the two
    // item kinds.
    const int option = DropEvt_nOption[row];
    const int kind = DropEvt_nType[row];
    switch (kind) {
    case DropOutcome::Ambush: Monster_RegenSudden(level, option, x, y); return;
    case DropOutcome::HealHp:
        forPartyMembers([&](int member) {
            Char_AddAttribute(member, Attr::Hp, percentOf(member, Attr::MaxHp, option));
            Char_AddEffect(member, member, kEffectHealed, 0);
        });
        return;
    case DropOutcome::HealMp:
        forPartyMembers([&](int member) {
            Char_AddAttribute(member, Attr::Mp, percentOf(member, Attr::MaxMp, option));
            Char_AddEffect(member, member, kEffectManaRestored, 0);
        });
        return;
    case DropOutcome::Blessing: bless(option); return;
    case DropOutcome::Trap: trap(option); return;
    // Rand leaves out its upper bound, so an option of 30 costs 1 to 30 percent.
    case DropOutcome::TrapRandom: trap(Rand(1, option + 1)); return;
    case DropOutcome::TrapAmbush:
        trap(option);
        Monster_RegenSudden(level, kTrapAmbush, x, y);
        return;
    case DropOutcome::StatusPoint: raiseStatus(option); return;
    default: break;
    }
    const int item = makeItem(kind, option, level);
    if (item == kNone) return;
    int dropX = x, dropY = y;
    if (objectType == DropObject::kNpc) Map_GetSafeLocation(x, y, dropX, dropY);
    ItemMap_DropItem(item, dropX, dropY);
}

void Monster_RegenSudden(int level, int count, int x, int y) {
    Pool<int, 216> candidates;
    int found = 0;
    for (int monster = 0; monster < Monster.rows && found < candidates.size(); ++monster) {
        const int own = Monster_nLevel[monster];
        // For level 30 this admits monsters of level 20 to 30. They come at their own level,
        // without the bonus fields' ten.
        if (own < level - 10 || own > level) continue;
        if (MonImg_GetType(Monster_nImageIndex[monster]) == kBreakableType) continue;
        if (Monster_nType[monster] >= kOncePerVisitFirst) continue;
        candidates[found++] = monster;
    }
    if (found == 0) return;
    // Counts up to 2 are exact; a count of 5 gives 2 to 5.
    const int n = count > 2 ? Rand(2, count + 1) : count;
    for (int k = 0; k < n; ++k) {
        // Each draw is independent, so one monster can come several times. The first that cannot
        // be created ends the ambush, and those already placed stay.
        const int monster = candidates[Rand(0, found)];
        if (CharMan_CreateMonster(monster, Monster_nLevel[monster], x, y, Rand(0, Direction::kCount), true,
                                  false) == kNone)
            return;
    }
}

int Drop_GetItemEtc(int level) {
    const int roll = Rand(0, kMiscRollRange);
    int sum = 0, id = kNone;
    for (int row = 0; row < Drop.rows; ++row) {
        sum += Drop_nProbability[row];
        if (roll < sum) {
            // The row the roll lands on is final: when its level limit is too high, no later row
            // is tried.
            if (Drop_nLevelLimit[row] <= level) id = Drop_nItemData[row];
            break;
        }
    }
    if (id == kNone) {
        if (!onBonusField() || Rand(0, 100) > kBonusLuckBoxChance) return kNone;
        id = ItemId::LuckBox1;
    }
    if (id == ItemId::LuckBox1)
        id = std::min<int>(ItemId::LuckBox1 + level / kLuckBoxLevels, ItemId::LuckBox5);
    if (id == ItemId::HealthPotionSmall || id == ItemId::ManaPotionSmall || id == ItemId::Satchel3) {
        // Two rolls of 1 to `level` are added. The middle size needs more than 25, possible from
        // level 13, and the largest more than 50, possible from level 26. Each family's three ids
        // must follow one another.
        const int dice = Rand(1, level + 1) + Rand(1, level + 1);
        if (dice > 50)
            id += 2;
        else if (dice > 25)
            id += 1;
    }
    return ItemMan_Produce(id, 0, level);
}

// Unlike Gen_Init this leaves Active clear, so no point tries until Gen_Init has run.
void Spawner_Reset() {
    GenData_nData.fill(0);
    Gen_nData.fill(0);
    GenData_nCount = 0;
    Gen_nCheckTime = 0;
}
