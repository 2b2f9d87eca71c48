/*
 * Builds new item records and picks at random which kind to build. The pickers for equipment,
 * unique items, monster drops and luck box equipment collect fitting kinds from the data tables,
 * choose one and hand it to ItemMan_Produce, which takes a record from the pool and fills in level
 * limit, value and options in that order. A result of kNone means nothing was made and is passed
 * up through the calls. ItemMan_ProduceSave and ItemMan_ProduceOnMap also place what they make;
 * the other makers return an item that lies nowhere yet, so the caller must place or free it.
 */
#include "game/item/item_creation.h"

#include <vector>

#include "game/data/ids/items.h"
#include "game/data/tables/actions.h"
#include "game/data/tables/drops.h"
#include "game/data/tables/heroes.h"
#include "game/data/tables/items.h"
#include "game/data/tables/monsters.h"
#include "game/item/drops.h"
#include "game/item/inventory.h"
#include "game/item/item_links.h"
#include "game/item/item_pool.h"
#include "game/item/item_rules.h"
#include "game/item/map_items.h"
#include "game/world/game_state.h"
#include "game/world/spawner.h"
#include "runtime/random.h"

namespace {

constexpr int kHeroClasses = 6;
/// Set as the level of a skill book whose n is the action itself.
constexpr int kChosenSkillLevel = 10308;
constexpr int kMaxStackField = ItemRecord::StackCount::kMax;
/// Random equipment picks keep at most this many candidates.
constexpr int kEquipCandidates = 100;
// ItemMan_Produce cuts n to this, so random options leave at least one option slot of the record
// free.
constexpr int kMaxRandomOptions = kItemOptionSlots - 1;
/// Kinds up to here are equipment; the special items follow.
constexpr int kLastEquipmentKind = 290;

// kNone must not index the table; its answer 0 fails the "> 3" test in ItemMan_CalOptCnt.
int monsterType(int monster) {
    return monster == kNone ? 0 : Monster_nType[monster];
}

// A class outside the table gives 0, which matches none of the categories ItemMan_CalOptCnt
// singles out.
int categoryOf(int id) {
    const int itemClass = ItemData_GetClass(id);
    return itemClass >= 0 && itemClass < kItemClassCount ? ItemClass_nCategory[itemClass] : 0;
}

// Rand leaves out its upper bound, which the index picks below rely on too. The draws 0 to 59
// therefore give each of the six classes ten values.
int heroClassRoll() {
    return Rand(0, 60) % kHeroClasses;
}

bool teachableSkill(int action) {
    return ActData_nMaxLevel[action] != 5 && ActData_nHidden[action] == 0;
}

int skillOfClass(int heroClass) {
    const int first = Class_nSkillIndex[heroClass];
    const int count = Class_nSkillCount[heroClass];
    bool any = false;
    for (int action = first; action < first + count; ++action) any = any || teachableSkill(action);
    if (!any) return first;
    int action = 0;
    // Ends because the pass above found a teachable skill. Redrawing, rather than stepping to the
    // next skill, keeps the teachable ones equally likely.
    do {
        action = Rand(first, first + count);
    } while (!teachableSkill(action));
    return action;
}

/// A recipe that can be learnt at level b; the easiest one when none can.
int recipeForLevel(int b) {
    std::vector<int> fitting;
    int easiest = 0;
    for (int recipe = 0; recipe < MixInfo.rows; ++recipe) {
        const int level = MixInfo_nLevel[recipe];
        if (level == 0) continue;
        if (level <= b) fitting.push_back(recipe);
        // Row 0 is only a starting value and may itself have level 0, so the first recipe with a
        // level replaces it. Levels 0, 12, 7 with b = 5 move easiest from row 0 to 1 to 2, and row
        // 2 is returned since nothing fits.
        if (MixInfo_nLevel[easiest] == 0 || level < MixInfo_nLevel[easiest]) easiest = recipe;
    }
    return fitting.empty() ? easiest : fitting[Rand(0, static_cast<int>(fitting.size()))];
}

// Each id after Satchel3 adds three slots: the first gives 3, the next id 6. Sixteen is no
// multiple of three, so it is tested by itself.
int bagCapacity(int id) {
    return id == ItemId::Satchel16 ? kBagSlots : 3 * (id - ItemId::Satchel3 + 1);
}

/// The main value of a new item; may consume n, as money and luck boxes carry it as their value.
int initialValue(int id, int& n, int b, int levelLimit) {
    if (ItemData_HasFlag(id, ItemKindFlag::FixedValue)) return ItemAttr_FindValue(id);
    switch (id) {
    case ItemId::FallenHeroToken:
    case ItemId::HeroBadge:
    case ItemId::HeroBadgeBox: return b;
    case ItemId::Money:
    case ItemId::LuckBox1:
    case ItemId::LuckBox2:
    case ItemId::LuckBox3:
    case ItemId::LuckBox4:
    case ItemId::LuckBox5: {
        const int value = n;
        // n is the caller's variable. Clearing it keeps an amount such as 500 from being read
        // afterwards as a number of options.
        n = 0;
        return value;
    }
    case ItemId::StatStone: return Rand(0, kHeroClasses);
    case ItemId::RewardSeal:
    case ItemId::ClassCharm: return heroClassRoll();
    case ItemId::SkillBook: {
        const int heroClass = heroClassRoll();
        return b == kChosenSkillLevel ? n : skillOfClass(heroClass);
    }
    case ItemId::Satchel3:
    case ItemId::Satchel6:
    case ItemId::Satchel9:
    case ItemId::Satchel12:
    case ItemId::Satchel16: return bagCapacity(id);
    case ItemId::Recipe: return recipeForLevel(b);
    default: {
        // A kind without its own limit is valued by the limit just rolled for this item, so the
        // record's level limit must be known before this call.
        const int kindLevel = ItemData_nLevelLimit[id];
        return ItemData_GetValue(id, kindLevel == 0 ? levelLimit : kindLevel);
    }
    }
}

// Hands the dice bounds of 90 and 110 percent: 100 gives 90 and 110. Division rounds down, so 5
// gives 4 and 5, and values from 1 to 9 get no room upwards.
int varyValue(int id, int value) {
    if (value == 0 || ItemData_nVarVal[id] == 0) return value;
    return Dice_Play(value * 9 / 10, value * 11 / 10, 2) / 2;
}

void addFixedOptions(int item, int id) {
    int rows = 0;
    for (int row = 0; row < OptItem.rows; ++row) rows += OptItem_nItemData[row] == id ? 1 : 0;
    Item_SetOptionCount(item, rows < kMaxRandomOptions ? rows : kMaxRandomOptions);
    for (int row = 0; row < OptItem.rows; ++row) {
        if (OptItem_nItemData[row] != id) continue;
        // The + 1 makes up for Rand's excluded upper bound: a row of 3 to 5 can yield 3, 4 or 5.
        Item_AddOption(item, OptItem_nOptionID[row],
                       Rand(OptItem_nMinValue[row], OptItem_nMaxValue[row] + 1));
    }
}

std::vector<int> optionCandidates(int id) {
    std::vector<int> candidates;
    const bool ether = ItemData_IsEtherStone(id);
    const int itemClass = ItemData_GetClass(id);
    for (int option = 0; option < kItemOptionCount; ++option) {
        const int mask = ItemOpt_nClass[option];
        // The mask holds one bit per item class, so class 3 needs bit 3 (value 8). The limit of 32
        // keeps the shift within the word. An ether stone has no bit of its own and takes any
        // option that some class may carry.
        if (ether ? mask != 0 : (itemClass >= 0 && itemClass < 32 && (mask >> itemClass & 1) != 0))
            candidates.push_back(option);
    }
    return candidates;
}

void addRandomOptions(int item, int id, int n, int b) {
    const std::vector<int> candidates = optionCandidates(id);
    const int count = static_cast<int>(candidates.size());
    // The count is known before drawing, so the options fill the slots below it without a gap.
    const int drawn = n < count ? n : count;
    Item_SetOptionCount(item, drawn);
    std::vector<bool> used(candidates.size(), false);
    for (int i = 0; i < drawn; ++i) {
        // A repeated draw steps on to the next unused candidate and wraps round: with five
        // candidates, a used 4 leads to 0. There is always one left because drawn never exceeds
        // count, and with no candidates the loop is not entered, so the modulo never sees zero.
        int pick = Rand(0, count);
        while (used[pick]) pick = (pick + 1) % count;
        used[pick] = true;
        const int option = candidates[pick];
        // Reads the level limit back from the record, so it must have been set before options are
        // added.
        Item_AddOption(item, option, ItemOpt_DecideValue(id, option, Item_GetLevelLimit(item), b, 0));
    }
}

// Rolls a limit just for wearable kinds that have none in the table; other kinds keep the table's
// number, even when it is 0.
int levelLimitFor(int id, int b) {
    const int kindLevel = ItemData_nLevelLimit[id];
    if (!ItemData_ClassHasFlag(id, ItemClassFlag::Wearable) || kindLevel != 0) return kindLevel;
    const int level = Dice_Play(1, b, 2) / 2;
    return level > kMaxItemLevel ? kMaxItemLevel : level;
}

int makeStack(int id, int n, int b, int pieces) {
    const int item = ItemMan_Produce(id, n, b);
    // ItemMan_Produce leaves the count at 1, so the real number of pieces is written afterwards.
    if (item != kNone) Item_SetCumCount(item, pieces);
    return item;
}

void storeOrDrop(int item) {
    // Takes kNone so that callers can pass on the result of a making call unchecked.
    if (item == kNone) return;
    if (Inven_SaveItem(item) == InvenPos::kNone) Char_DropItem(pSelectedCharacter, item);
}

bool isWearableClass(int itemClass) {
    return itemClass >= 0 && itemClass < kItemClassCount &&
           (ItemClass_nType[itemClass] >> ItemClassFlag::Wearable & 1);
}

// The list must not be empty; each caller tests that first.
int pick(const std::vector<int>& candidates) {
    return candidates[Rand(0, static_cast<int>(candidates.size()))];
}

// Indexes by distance from the first box, so the five box ids must stay consecutive and the caller
// must have checked the range. LuckBox3 gives 30.
int luckBoxLevel(int box) {
    constexpr int kLevels[] = {1, 10, 30, 50, 70};
    return kLevels[box - ItemId::LuckBox1];
}

struct LuckBoxRoll {
    // Divides the odds in luckBoxEquipment: 1 means one in 20 for unique and one in 50 for epic
    // kinds, 5 means one in 4 and one in 10.
    int luck = 1;
    int extraOption = 0;
    // The upper end of a band that starts at 20, not its width: 50 gives other items 30 chances in
    // 100, 70 gives them 50. The rest becomes money.
    int miscChance = 50;
    int moneyLevelBonus = 0;
    int usedScroll = kNone;
};

LuckBoxRoll luckOf(int opening) {
    switch (opening) {
    case LuckBoxOpening::WithWeaponScroll: return {2, 1, 60, 5, ItemId::GreatWeaponScroll};
    case LuckBoxOpening::WithArmourScroll: return {5, 1, 70, 10, ItemId::GreatArmourScroll};
    default: return {};
    }
}

int luckBoxEquipment(int box, int level, const LuckBoxRoll& roll) {
    // These rolls are made once per opening, before the scan, so each admits or shuts out its
    // whole group instead of single kinds.
    const bool unique = Rand(0, 20 / roll.luck) == 0;
    const bool epic = Rand(0, 50 / roll.luck) == 0;
    const bool secondLook = Rand(0, 20 / roll.luck) == 0;
    const int high = box == ItemId::LuckBox1 ? level + 29 : level + 30;
    std::vector<int> candidates;
    for (int id = 0; id <= kLastEquipmentKind; ++id) {
        const int itemClass = ItemData_GetClass(id);
        // A cloak has to be left out here because ItemMan_Produce refuses that class, and the pick
        // would come to nothing.
        if (!isWearableClass(itemClass) || itemClass == 14 || itemClass == 15 ||
            itemClass == ItemClassId::Cloak)
            continue;
        const bool isUnique = ItemData_HasFlag(id, ItemKindFlag::Unique);
        const bool isEpic = ItemData_HasFlag(id, ItemKindFlag::Epic);
        if (ItemData_HasFlag(id, ItemKindFlag::FixedOptions) && !isUnique && !isEpic) continue;
        // A kind that is both unique and epic needs both rolls to succeed.
        if ((isUnique && !unique) || (isEpic && !epic) || (itemClass == 18 && !secondLook)) continue;
        const int limit = ItemData_nLevelLimit[id];
        // Kinds without a limit fit any box, since they get one from the level they are made at.
        if (limit == 0 || (limit >= level && limit <= high)) candidates.push_back(id);
    }
    if (candidates.empty()) return kNone;
    const int madeLevel = Rand(level, high);
    const int kind = pick(candidates);
    // For a kind with fixed options this number has no effect: ItemMan_Produce fills those from
    // the table.
    int options = ItemMan_CalOptCnt(kind, madeLevel, kNone);
    if (options == 0 && box >= ItemId::LuckBox3) options = 1;
    if (options < 4) options += roll.extraOption;
    return ItemMan_Produce(kind, options, madeLevel);
}

}  // namespace

// Searches a short table by id. An unlisted kind gets 0, which varyValue leaves at 0.
int ItemAttr_FindValue(int id) {
    struct Fixed {
        int id, value;
    };
    // The restoratives heal by these amounts; the buff items last or act by the smaller ones.
    static constexpr Fixed kFixedValues[] = {
        {ItemId::HealthPotionSmall, 900},  {ItemId::ManaPotionSmall, 900},
        {ItemId::HealthPotion, 2700},      {ItemId::ManaPotion, 2700},
        {ItemId::HealthPotionLarge, 8100}, {ItemId::ManaPotionLarge, 8100},
        {ItemId::RestorativeSmall, 30},    {ItemId::SwiftDraught, 30},
        {ItemId::WardDraught, 30},         {ItemId::Restorative, 50},
        {ItemId::RestorativeLarge, 100},   {ItemId::ReviveFeatherGreat, 100},
        {ItemId::FocusDraught, 5},         {ItemId::ReviveFeather, 20}};
    for (const Fixed& fixed : kFixedValues)
        if (fixed.id == id) return fixed.value;
    return 0;
}

int ItemMan_Produce(int id, int n, int b) {
    // Refusing bad kinds before allocating means that no record has to be given back.
    if (id < 0 || id >= kItemDataCount || ItemData_GetClass(id) == ItemClassId::Cloak) return kNone;
    const int item = ItemMan_Allocate();
    if (item == kNone) return kNone;
    Item_SetItemData(item, id);
    if (ItemData_IsEtherStone(id)) {
        const int stone = id - ItemId::EtherStone1;
        // Replaces the caller's level with the stone's own band of 25: the first stone draws 1 to
        // 25, the second 26 to 50.
        b = Rand(25 * stone + 1, 25 * stone + 26);
        n = 1;
    }
    // The order matters from here on: the value and the random options read this limit, and
    // finding the value may clear n before the options are drawn.
    Item_SetLevelLimit(item, levelLimitFor(id, b));
    const int value = initialValue(id, n, b, Item_GetLevelLimit(item));
    Item_SetValue(item, varyValue(id, value));
    if (ItemData_HasFlag(id, ItemKindFlag::FixedOptions))
        addFixedOptions(item, id);
    else
        addRandomOptions(item, id, n > kMaxRandomOptions ? kMaxRandomOptions : n, b);
    Item_SetEtherIndex(item, ItemData_IsEtherStone(id) ? 0 : kNoEtherSlot);
    Item_SetCumCount(item, 1);
    return item;
}

void ItemMan_ProduceSave(int id, int n, int b, int count) {
    if (id == ItemId::Money) {
        Inven_AddMoney(count);
        return;
    }
    if (ItemData_HasFlag(id, ItemKindFlag::Stacks)) {
        // One stack, unless more pieces are granted than a record can count.
        for (int left = count; left > 0; left -= kMaxStackField)
            storeOrDrop(makeStack(id, n, b, left < kMaxStackField ? left : kMaxStackField));
        return;
    }
    // Each piece is a record of its own with its own rolls.
    for (int piece = 0; piece < count; ++piece) storeOrDrop(ItemMan_Produce(id, n, b));
}

int ItemMan_ProduceOnMap(int id, int n, int b, int x, int y, int exact) {
    const int item = ItemMan_Produce(id, n, b);
    if (item == kNone) return kNone;
    int tileX = x, tileY = y;
    if (!exact) ItemMan_CheckDropLoc(x, y, tileX, tileY, 1);
    ItemMap_DropItem(item, tileX, tileY);
    return item;
}

int ItemMan_CalOptCnt(int id, int level, int monster) {
    const int category = categoryOf(id);
    // The ordinary chance grows slowly: level 1 gives 20 in 100, level 100 gives 40.
    const int chance = monsterType(monster) > 3 || category == 8 || category == 9 ? 100 : (level + 100) / 5;
    int options = 0;
    if (Rand(0, 100) < chance) {
        const int t1 = level > 9 ? level / 4 : 0;
        const int t2 = level > 19 ? level / 5 : 0;
        const int t3 = level > 29 ? 1 : 0;
        const int g = Rand(0, 100);
        // The bands are stacked from the rarest up. At level 40, t3, t2 and t1 are 1, 8 and 10, so
        // g = 0 gives four options, 1 to 8 three, 9 to 18 two and the rest one. Below level 10 it
        // is one.
        options = g < t3 ? 4 : g < t3 + t2 ? 3 : g < t3 + t2 + t1 ? 2 : 1;
    }
    // A separate roll, so it can add an option even when the first one failed, and it is what
    // makes 5 possible.
    if (category == 2 && Rand(0, 100) < chance) ++options;
    return options;
}

int ItemMan_MakeEquip(int monster, int level, int n) {
    if (level > 100) level = 100;
    const int d = Dice_Play(level - 10 > 1 ? level - 10 : 1, level, 2);
    // The window reaches further down than up: d = 90 gives limits 40 to 47.
    const int low = d / 2 - 5 > 1 ? d / 2 - 5 : 1;
    const int high = d / 2 + 2 < 99 ? d / 2 + 2 : 99;
    std::vector<int> candidates;
    // The scan goes in id order and stops at the cap, so low ids win when too many kinds fit.
    for (int id = 0; id < kItemDataCount && static_cast<int>(candidates.size()) < kEquipCandidates; ++id) {
        const int itemClass = ItemData_GetClass(id);
        if (itemClass < 0 || itemClass > ItemClassId::Cloak ||
            ItemData_HasFlag(id, ItemKindFlag::FixedOptions))
            continue;
        const int limit = ItemData_nLevelLimit[id];
        // Kinds without a limit would otherwise be candidates at every level; each gets in one
        // time in five.
        if ((limit >= low && limit <= high) || (limit == 0 && Rand(0, 100) < 20)) candidates.push_back(id);
    }
    if (candidates.empty()) return kNone;
    const int kind = pick(candidates);
    return ItemMan_Produce(kind, n == -1 ? ItemMan_CalOptCnt(kind, level, monster) : n, level);
}

int ItemMan_MakeUnique(int level) {
    std::vector<int> candidates;
    for (int id = 0; id < kItemDataCount; ++id)
        if (ItemData_HasFlag(id, ItemKindFlag::Unique) && ItemData_nLevelLimit[id] <= level)
            candidates.push_back(id);
    if (candidates.empty()) return kNone;
    return ItemMan_Produce(pick(candidates), 0, level);
}

int ItemMan_MakeSpecial(int monster, int level) {
    auto ownDrop = [monster](int row) {
        return DropMon_nMonster[row] == monster &&
               ItemData_GetClass(DropMon_nItemData[row]) != ItemClassId::Material;
    };
    int first = 0;
    while (first < DropMon.rows && !ownDrop(first)) ++first;
    if (first == DropMon.rows) return kNone;
    const int r = Rand(0, 100);
    int sum = 0;
    // The monster's rows must stand together, as the walk ends at the first row that is not an own
    // drop, a material row included.
    for (int row = first; row < DropMon.rows && ownDrop(row); ++row) {
        sum += DropMon_nProb[row];
        // The sum turns the chances into bands: with 10 and 25, r from 0 to 9 takes the first row,
        // 10 to 34 the second, and 35 upwards gives kNone.
        if (r >= sum) continue;
        const int id = DropMon_nItemData[row];
        return ItemMan_Produce(id, ItemMan_CalOptCnt(id, level, monster), level);
    }
    return kNone;
}

int Item_OpenLuckBox(int box, int opening) {
    // Read now because the box's record is freed below, after which its index must not be used.
    const int id = Item_GetItemData(box);
    if (id < ItemId::LuckBox1 || id > ItemId::LuckBox5) return kNone;
    const int level = luckBoxLevel(id);
    const LuckBoxRoll roll = luckOf(opening);
    // The box and the scroll go first: their records make room when the pool is full.
    Inven_Remove(box);
    ItemMan_Dellocate(box);
    if (roll.usedScroll != kNone) Inven_RemoveItem(roll.usedScroll, 1);

    const int r = Rand(0, 100);
    int found = kNone;
    if (r < 20)
        found = luckBoxEquipment(id, level, roll);
    else if (r < roll.miscChance)
        found = Drop_GetItemEtc(Rand(level, level + 30));
    // An equipment or other-item roll that found nothing falls through to money.
    if (found != kNone) return found;
    const int moneyLevel = Rand(level, level + 30) + roll.moneyLevelBonus;
    constexpr int kMaxHpAttribute = 8;
    // The amount travels as n, which initialValue turns into the money item's value.
    return ItemMan_Produce(
        ItemId::Money, Item_CalMoneyFromMon(g_itemLinks.monsterDefaultAttribute(kMaxHpAttribute, moneyLevel)),
        moneyLevel);
}
