/*
 * Each builder writes the shared `Array_nList` and then hands its type, count and shape to
 * `Array_SetInfo`, so a new build replaces the list before it. The equipment, seal and quest
 * builders append in order and stop when the list is full, while the skill grid writes its cells
 * by position. The heroes, bags and quests are only read.
 */
#include "game/ui/list_builders.h"

#include <algorithm>
#include <cstdint>

#include "game/character/actions.h"
#include "game/character/character_pool.h"
#include "game/character/party_state.h"
#include "game/character/shortcuts.h"
#include "game/data/ids/items.h"
#include "game/data/tables/actions.h"
#include "game/data/tables/heroes.h"
#include "game/data/tables/quests.h"
#include "game/item/inventory.h"
#include "game/item/item_pool.h"
#include "game/item/item_rules.h"
#include "game/ui/list_widget.h"
#include "game/ui/popup_menu.h"
#include "game/world/game_state.h"
#include "game/world/quest_state.h"

namespace {

/// Bags 0-3 hold what the heroes carry; bag 4 holds materials.
constexpr int kCarryingBags = 4;
constexpr int kSkillCells = 12;
/// The off hand, which a class that fights with two blades may fill with a one-handed weapon.
constexpr int kOffHandSlot = 7;
constexpr int kTwoBladeClass = 3;
constexpr int kOneHandedCategory = 1;
/// Quests of this type never show in the quest list.
constexpr int kUnlistedQuestType = 7;
constexpr int kQuestRowsShown = 5;

/// Appends an entry while the list has room; false once it is full.
bool addEntry(int entry) {
    // The capacity is tested before the write, so a full list is left unchanged.
    if (Array_nCount >= kListEntries) return false;
    Array_nList[Array_nCount++] = entry;
    return true;
}

/// Visits the items of the carrying bags, in bag and slot order, while `visit` answers true.
template <class Visit>
void forEachCarried(Visit&& visit) {
    for (int bag = 0; bag < kCarryingBags; ++bag) {
        // The cap keeps a larger reported size from reading past the bag's row of slots.
        const int slots = std::min(Get_BagMaxSize(bag), kBagSlots);
        for (int slot = 0; slot < slots; ++slot) {
            const int item = Inven_nItem[bag][slot];
            // A refusal leaves both loops, so no later bag is visited either.
            if (item != kNone && !visit(item)) return;
        }
    }
}

bool fitsSlot(int item, int heroClass, int slot) {
    if (Item_GetWearSlot(item) == slot) return true;
    // For class 3, a category 1 weapon is accepted in slot 7 although its own wear slot is another
    // one.
    return slot == kOffHandSlot && heroClass == kTwoBladeClass &&
           Item_GetCategory(item) == kOneHandedCategory;
}

bool isSeal(int dataId) {
    return dataId == ItemId::RewardSeal || dataId == ItemId::HeroBadge || dataId == ItemId::ClassCharm ||
           dataId == ItemId::HeroBadgeBox;
}

int skillWord(int row, int action) {
    const int record = Char_SearchAction(row, action);
    const bool learned = record != kNone && actPool.contains(record);
    // An action that is not learned has level 0.
    const int level = learned ? actPool[record].level : 0;
    const bool atMaximum = learned && level >= ActData_nMaxLevel[action];
    const bool hasPoints =
        charPool.contains(pSelectedCharacter) && charPool[pSelectedCharacter].skillPoints > 0;
    // Asks about the next level: a skill at level 3 is checked for 4, an unlearned one for 1. At
    // the maximum, or without points, the check is not called.
    const bool learnable =
        !atMaximum && hasPoints && Char_CheckLearn(row, action, learned ? level + 1 : 1) == 1;
    const bool hiddenUnlearned = !learned && ActData_nHidden[action] == 1;
    // Built unsigned, so that a field reaching the top bit is plain bit work; it is stored in the
    // list as an int.
    uint32_t word = 0;
    SkillEntry::Action::set(word, action);
    SkillEntry::Level::set(word, level);
    SkillEntry::Learned::set(word, learned);
    SkillEntry::Learnable::set(word, learnable);
    SkillEntry::AtMaximum::set(word, atMaximum);
    SkillEntry::HiddenUnlearned::set(word, hiddenUnlearned);
    return static_cast<int>(word);
}

}  // namespace

void Equip_MakeArray(int row, int classBit, int slot) {
    Array_nCount = 0;
    const int heroClass = charPool.contains(row) ? charPool[row].heroClass : kNone;
    forEachCarried([&](int item) {
        // The range test keeps the shift defined. A class mask of 6 allows bits 1 and 2 but not
        // bit 0.
        const bool allowed =
            classBit >= 0 && classBit < 32 && (Item_GetCharacterClass(item) >> classBit & 1) != 0;
        // Answering true skips this item and goes on; only a full list ends the walk.
        if (!allowed || !fitsSlot(item, heroClass, slot)) return true;
        return addEntry(item);
    });
    // A long row ends in an empty cell, the choice to take the worn item off; a short one has it in
    // the view already.
    if (Array_nCount > 4) addEntry(kNone);
    Array_SetInfo(ListType::Items, Array_nCount, 5, 1, 0, 1);
}

void Skill_MakeArray(int row, int type) {
    // Cleared first because closed, invalid or absent skills leave their cells unwritten, and
    // entries of the previous list would show there.
    for (int cell = 0; cell < kSkillCells; ++cell) Array_nList[cell] = kNone;
    if (row >= 0 && row < kPlayerRows) {
        const int heroClass = charPool[row].heroClass;
        const int count =
            Class.contains(heroClass) ? std::min<int>(Class_nSkillCount[heroClass], kSkillCells) : 0;
        const int closed = PlayerInfo::ClosedSkills::get(playerData[row].info);
        for (int i = 0; i < count; ++i) {
            // The mask counts skills within the class, not actions: a value of 5 closes skills 0
            // and 2.
            if (closed >> i & 1) continue;
            const int action = Class_nSkillIndex[heroClass] + i;
            if (!ActData.contains(action)) continue;
            // The cell comes from the action table, so the grid's order can differ from the
            // class's skill order. If two skills name one cell, the later one stays.
            const int cell = ActData_nOrder[action];
            if (cell < 0 || cell >= kSkillCells) continue;
            Array_nList[cell] = skillWord(row, action);
        }
    }
    Array_SetInfo(type, kSkillCells, 4, 3, 1, 4);
}

void Seal_MakeArray() {
    Array_nCount = 0;
    forEachCarried([](int item) {
        // The item is known to be set here, as the walk passes over empty slots.
        if (!isSeal(itemPool[item].dataId())) return true;
        return addEntry(item);
    });
    Array_SetInfo(ListType::Items, Array_nCount, 3, 1, 0, 1);
}

int Quest_MakeArray() {
    Array_nCount = 0;
    for (int quest = 0; quest < kQuestCount; ++quest) {
        const int state = QuestWord::State::get(Quest_nData[quest]);
        if (state != QuestState::Running && state != QuestState::GoalReached) continue;
        if (QuestData_nType[quest] == kUnlistedQuestType) continue;
        if (!addEntry(quest)) break;
    }
    const int count = Array_nCount;
    // The view has as many rows as there are quests, up to five: 3 quests give 3 rows, 8 give 5
    // and a list that scrolls.
    Array_SetInfo(ListType::Quests, count, 1, std::min(count, kQuestRowsShown), 1, 1);
    if (count == 0) {
        // Written after `Array_SetInfo`, so that the empty cursor is what remains.
        Array_nIndex = kNone;
        return -1;
    }
    return 0;
}
