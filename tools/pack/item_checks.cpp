// What the item code trusts the item tables to keep: each id range holds its family of classes, the
// kinds the code names by id stack, get used up and carry a fixed value as that code expects, the
// bomb's icons are its own, class values never fall with the level, fixed options fit a record,
// no table hands out the kinds whose value a drop or a grant would overwrite, skill books always
// find a skill, and recipes keep their slots as the matcher reads them.

#include <map>
#include <set>
#include <string>
#include <vector>

#include "checks.h"
#include "content.h"
#include "game/data/ids/event_commands.h"
#include "game/data/ids/items.h"
#include "game/data/tables/actions.h"
#include "game/data/tables/drops.h"
#include "game/data/tables/events.h"
#include "game/data/tables/heroes.h"
#include "game/data/tables/items.h"
#include "game/data/tables/npcs.h"
#include "game/data/tables/quests.h"

namespace pack {
namespace {

std::string kindName(int id) {
    return "item " + std::to_string(id);
}

namespace Flag {
enum Bits : int { Stacks = 1, UsedUp = 2, FixedOptions = 4, FixedValue = 8 };
}
constexpr int kWornClassFlag = 8;
constexpr int kMaterialClass = 17;
constexpr int kNeverMadeClass = 16;

/// Ranges of ids and the classes their kinds belong to, both ends included.
struct IdRange {
    int first, last, lowClass, highClass;
    const char* family;
};
const IdRange kIdRanges[] = {
    {0, 290, 0, 18, "equipment"},        {291, 343, 19, 26, "special items"},
    {344, 411, 0, 18, "equipment"},      {412, 533, kMaterialClass, kMaterialClass, "materials"},
    {534, 540, 19, 26, "special items"}, {541, 544, 18, 18, "class-18 equipment"},
};

/// Kinds whose class the code or the shops take for granted.
struct FixedClass {
    int first, last, itemClass;
};
const FixedClass kFixedClasses[] = {
    {86, 86, kNeverMadeClass},
    {202, 203, kNeverMadeClass},
    {291, 291, 26},
    {292, 292, 25},
    {293, 298, 21},
    {306, 307, 20},
    {319, 322, 24},
    {324, 324, 24},
    {ItemId::Bomb, ItemId::Bomb, kMaterialClass},
    {535, 536, 20},
};

/// How many kinds each class has at most.
constexpr int kClassKinds[27] = {31, 29, 20, 16,  27, 28, 0, 25, 31, 25, 23, 25, 18, 24,
                                 12, 12, 6,  122, 11, 2,  6, 13, 11, 5,  9,  11, 3};

void checkClassesOfKinds(const Content& content, Problems& problems) {
    const Rows items(content, ItemData);
    std::map<int, int> kinds;
    for (int id = 0; id < ItemData.rows; ++id) {
        if (!items.authored(id)) continue;
        const int c = items(ItemData_nClass, id);
        if (!ItemClass.contains(c)) {
            items.add(problems, id, kindName(id) + ": class " + std::to_string(c) + " is no item class");
            continue;
        }
        ++kinds[c];
        for (const IdRange& range : kIdRanges)
            if (id >= range.first && id <= range.last && (c < range.lowClass || c > range.highClass))
                items.add(problems, id,
                          kindName(id) + " lies among the " + range.family + " (" +
                              std::to_string(range.first) + "-" + std::to_string(range.last) +
                              "), whose classes are " + std::to_string(range.lowClass) + "-" +
                              std::to_string(range.highClass) + ", not " + std::to_string(c));
        for (const FixedClass& fixed : kFixedClasses)
            if (id >= fixed.first && id <= fixed.last && c != fixed.itemClass)
                items.add(problems, id,
                          kindName(id) + " must be of class " + std::to_string(fixed.itemClass));
    }
    for (const auto& [c, count] : kinds)
        if (count > kClassKinds[c])
            problems.add(items.rows.file, 0,
                         "class " + std::to_string(c) + " has " + std::to_string(count) +
                             " kinds, more than its " + std::to_string(kClassKinds[c]));
}

/// The bomb blinks between its two icons, and the item-use sparkles lie in two cells of the sheet.
void checkIcons(const Content& content, Problems& problems) {
    constexpr int kBombIcon = 63, kBombSecondIcon = 145;
    const std::set<int> sparkles{208, 209};
    const Rows items(content, ItemData);
    for (int id = 0; id < ItemData.rows; ++id) {
        if (!items.authored(id)) continue;
        const int icon = items(ItemData_nImageIndex, id);
        if (id == ItemId::Bomb ? icon != kBombIcon : (icon == kBombIcon || icon == kBombSecondIcon))
            items.add(problems, id,
                      id == ItemId::Bomb ? "the bomb must show icon 63, which blinks"
                                         : kindName(id) + ": icons 63 and 145 are the lit bomb's");
        if (sparkles.contains(icon))
            items.add(problems, id, kindName(id) + ": icon " + std::to_string(icon) + " holds the sparkles");
    }
}

bool inAny(int id, std::initializer_list<std::pair<int, int>> ranges) {
    for (const auto& [first, last] : ranges)
        if (id >= first && id <= last) return true;
    return false;
}

void checkFlags(const Content& content, Problems& problems) {
    const Rows items(content, ItemData), classes(content, ItemClass);
    for (int id = 0; id < ItemData.rows; ++id) {
        if (!items.authored(id)) continue;
        const int type = items(ItemData_nType, id);
        const std::string name = kindName(id);
        // A seal, box, bag, stone or book holds its own value; a stack would share one.
        const bool mustStack = inAny(id, {{326, 326}, {331, 331}, {537, 537}, {540, 540}});
        const bool mustNotStack =
            inAny(id, {{305, 305}, {308, 308}, {312, 324}, {336, 340}, {343, 343}, {539, 539}});
        if (mustStack && !(type & Flag::Stacks)) items.add(problems, id, name + " must stack");
        if (mustNotStack && (type & Flag::Stacks))
            items.add(problems, id, name + " holds a value of its own and must not stack");
        if (inAny(id, {{293, 311}, {341, 342}}) && !(type & Flag::UsedUp))
            items.add(problems, id, name + " is used up when used, so it needs that flag (2)");
        if ((type & Flag::FixedValue) && !inAny(id, {{293, 304}, {309, 310}}))
            items.add(problems, id, name + " has no fixed value, so its value would be 0 (flag 8)");
        if (items(ItemData_nVarVal, id)) {
            const int c = items(ItemData_nClass, id);
            if (!ItemClass.contains(c) || !(classes(ItemClass_nType, c) & kWornClassFlag))
                items.add(problems, id, name + ": only equipment varies in value (nVarVal)");
        }
        if (items(ItemData_nPriceExp, id) && items(ItemData_nPriceIndex, id) > 2)
            items.add(problems, id, name + ": a price by formula takes the divisor 0, 1 or 2 in nPriceIndex");
    }
}

/// Items are made up to level 110, and uniques and epics count 10 or 20 more.
void checkClassFormulas(const Content& content, Problems& problems) {
    constexpr int kHighestLevel = 130;
    const Rows classes(content, ItemClass);
    for (int c = 0; c < ItemClass.rows; ++c) {
        if (!classes.authored(c) || !(classes(ItemClass_nType, c) & kWornClassFlag)) continue;
        const std::string formula = english(content, ItemClass_strExpress, c);
        if (formula.find('V') == std::string::npos) {
            classes.add(problems, c,
                        "class " + std::to_string(c) + ": its value formula must read the level as V");
            continue;
        }
        for (int level = 1; level <= kHighestLevel; ++level)
            if (evaluateFormula(formula, level, 0) < evaluateFormula(formula, level - 1, 0)) {
                classes.add(problems, c,
                            "class " + std::to_string(c) + ": its value falls from level " +
                                std::to_string(level - 1) + " to " + std::to_string(level));
                break;
            }
    }
}

void checkFixedOptions(const Content& content, Problems& problems) {
    constexpr int kMostFixedOptions = 5, kOptionValueLimit = 1024;
    constexpr int kLegacyOption = 23;
    const Rows fixed(content, OptItem);
    std::map<int, std::set<int>> optionsOf;
    std::map<int, int> rowsOf;
    for (int r = 0; r < OptItem.rows; ++r) {
        if (!fixed.authored(r)) continue;
        const int id = fixed(OptItem_nItemData, r), option = fixed(OptItem_nOptionID, r);
        const std::string where = "fixed option row " + std::to_string(r) + " of " + kindName(id);
        if (!ItemOpt.contains(option))
            fixed.add(problems, r, where + ": option " + std::to_string(option) + " is none");
        if (!optionsOf[id].insert(option).second)
            fixed.add(problems, r, where + " repeats option " + std::to_string(option));
        if (++rowsOf[id] == kMostFixedOptions + 1)
            fixed.add(problems, r, where + ": a kind has at most 5 fixed options");
        const int low = fixed(OptItem_nMinValue, r), high = fixed(OptItem_nMaxValue, r);
        if (low > high || high >= kOptionValueLimit)
            fixed.add(problems, r, where + ": its values must rise from min to max and stay below 1024");
        if (id == ItemId::LegacyOptionUnique && option == kLegacyOption)
            fixed.add(problems, r, where + ": repair turns option 23 of this kind into option 7");
    }
}

void checkHandedOut(const Content& content, Problems& problems) {
    // A drop takes the level as the value of these, which names a hero row or a class.
    const std::set<int> neverDropped{ItemId::FallenHeroToken, ItemId::HeroBadge, ItemId::HeroBadgeBox};
    const Rows common(content, Drop), special(content, DropMon), rewards(content, QuestF),
        answers(content, DlgSel), items(content, ItemData);
    auto refuse = [&](const Rows& rows, int r, int id, const std::string& what) {
        if (neverDropped.contains(id))
            rows.add(problems, r, what + " hands out " + kindName(id) + ", which must never drop");
        if (id == ItemId::Satchel16)
            rows.add(problems, r, what + " hands out the sixteen-slot bag, which is never given");
    };
    for (int r = 0; r < Drop.rows; ++r)
        if (common.authored(r))
            refuse(common, r, common(Drop_nItemData, r), "common drop " + std::to_string(r));
    for (int r = 0; r < DropMon.rows; ++r)
        if (special.authored(r) && special(DropMon_nItemData, r) == ItemId::Satchel16)
            refuse(special, r, ItemId::Satchel16, "monster drop " + std::to_string(r));
    for (int r = 0; r < QuestF.rows; ++r)
        if (rewards.authored(r))
            refuse(rewards, r, rewards(QuestF_nOption, r), "quest reward " + std::to_string(r));
    constexpr int kGivesItem = 1;
    for (int r = 0; r < DlgSel.rows; ++r)
        if (answers.authored(r) && answers(DlgSel_nType, r) == kGivesItem) {
            const std::string text = english(content, DlgSel_strOption, r);
            if (!text.empty() && text.find_first_not_of("0123456789") == std::string::npos && text.size() < 6)
                refuse(answers, r, std::stoi(text), "dialogue answer " + std::to_string(r));
        }
    // A stack count has seven bits.
    constexpr int kMostGrantedPieces = 127;
    const Rows events(content, EvtData);
    for (int r = 0; r < EvtData.rows; ++r) {
        if (!events.authored(r) || events(EvtData_nCmd, r) != EvtCmd::GiveItems) continue;
        const int id = events(EvtData_nParam3, r), count = events(EvtData_nParam2, r);
        const std::string what = "the script line giving " + kindName(id);
        if (id == ItemId::Satchel16)
            problems.add(events.rows.fileOf(r), events.rows.lineOf(r),
                         what + " gives the sixteen-slot bag, which is never given");
        if (ItemData.contains(id) && (items(ItemData_nType, id) & Flag::Stacks) && count > kMostGrantedPieces)
            problems.add(events.rows.fileOf(r), events.rows.lineOf(r),
                         what + " stacks " + std::to_string(count) + " pieces; a stack holds at most 127");
    }
    // The special drop walks a monster's rows from its first one that is not a quest drop and stops
    // at the first quest drop, so a quest drop between them hides the rows after it.
    std::map<int, int> lastSpecial;
    for (int r = 0; r < DropMon.rows; ++r) {
        if (!special.authored(r)) continue;
        const int id = special(DropMon_nItemData, r);
        if (ItemData.contains(id) && items(ItemData_nClass, id) != kMaterialClass)
            lastSpecial[special(DropMon_nMonster, r)] = r;
    }
    std::set<int> opened;
    for (int r = 0; r < DropMon.rows; ++r) {
        if (!special.authored(r)) continue;
        const int m = special(DropMon_nMonster, r), id = special(DropMon_nItemData, r);
        const bool questDrop = ItemData.contains(id) && items(ItemData_nClass, id) == kMaterialClass;
        if (!questDrop)
            opened.insert(m);
        else if (opened.contains(m) && lastSpecial[m] > r)
            special.add(problems, r,
                        "quest drop row " + std::to_string(r) + " stands between the own drops of monster " +
                            std::to_string(m) + ", which then never drops the rows after it");
    }
}

/// A skill book draws skills of a class until one is neither hidden nor single-level.
void checkSkillBooks(const Content& content, Problems& problems) {
    constexpr int kSingleLevel = 5;
    const Rows classes(content, Class), actions(content, ActData);
    for (int c = 0; c < Class.rows; ++c) {
        const int first = classes(Class_nSkillIndex, c), count = classes(Class_nSkillCount, c);
        if (!classes.authored(c) || count < 1) continue;
        bool teachable = false;
        for (int a = first; a < first + count && ActData.contains(a); ++a)
            teachable =
                teachable || (actions(ActData_nMaxLevel, a) != kSingleLevel && !actions(ActData_nHidden, a));
        if (!teachable)
            classes.add(problems, c,
                        "class " + std::to_string(c) +
                            " needs a skill that is neither hidden nor of maximum level 5, or a skill book "
                            "of the class searches for ever");
    }
}

void checkRecipeSlots(const Content& content, Problems& problems) {
    constexpr int kChaosRecipe = 4, kAnyWearable = 10000, kMostMoneyCount = 127;
    const Rows recipes(content, MixInfo);
    const NumberColumn* materials[] = {&MixInfo_nMaterial1, &MixInfo_nMaterial2, &MixInfo_nMaterial3,
                                       &MixInfo_nMaterial4};
    const NumberColumn* counts[] = {&MixInfo_nCount1, &MixInfo_nCount2, &MixInfo_nCount3, &MixInfo_nCount4};
    for (int r = 0; r < MixInfo.rows; ++r) {
        if (!recipes.authored(r)) continue;
        const std::string name = "recipe " + std::to_string(r);
        if (r == kChaosRecipe && recipes(MixInfo_nMaterial1, r) != kAnyWearable)
            recipes.add(problems, r, name + " improves the equipment put in, so its first material is 10000");
        for (int k = 0; k < 4; ++k) {
            const int material = recipes(*materials[k], r), count = recipes(*counts[k], r);
            if ((material == 0) != (count == 0))
                recipes.add(problems, r,
                            name + ": an empty slot has material 0 and count 0, a used one neither (slot " +
                                std::to_string(k + 1) + ")");
            if (material == ItemId::Money && count > kMostMoneyCount)
                recipes.add(problems, r, name + ": money is counted in thousands up to 127");
        }
    }
}

}  // namespace

void checkItemTables(const Content& content, Problems& problems) {
    checkClassesOfKinds(content, problems);
    checkIcons(content, problems);
    checkFlags(content, problems);
    checkClassFormulas(content, problems);
    checkFixedOptions(content, problems);
    checkHandedOut(content, problems);
    checkSkillBooks(content, problems);
    checkRecipeSlots(content, problems);
}

}  // namespace pack
