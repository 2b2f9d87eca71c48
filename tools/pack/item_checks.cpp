// What the item code trusts the item tables to keep: each id range holds its family of classes and
// no material sits among the equipment, the kinds the code names stack, get used up and carry a fixed
// value as that code expects, the bomb's icons are its own, class values never fall with the level,
// fixed options fit a record, no table hands out the kinds whose value a drop or a grant would
// overwrite, skill books always find a skill, recipes take materials that the grid can hold and
// that something hands out, and every kind whose box shows a description has one that fits.

#include <algorithm>
#include <iterator>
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
#include "game/data/tables/monsters.h"
#include "game/data/tables/npcs.h"
#include "game/data/tables/quests.h"
#include "obtainable.h"
#include "text_fit.h"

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
        for (const IdRange& range : kIdRanges) {
            if (id < range.first || id > range.last) continue;
            // Each class of equipment has a set number of ids in these ranges; a material parked
            // there takes the id of a piece that some class then goes without.
            if (c == kMaterialClass && range.lowClass != kMaterialClass)
                items.add(problems, id,
                          kindName(id) + " is a material (class 17) among the " + range.family + " (" +
                              std::to_string(range.first) + "-" + std::to_string(range.last) +
                              "); materials take ids 412-533");
            else if (c < range.lowClass || c > range.highClass)
                items.add(problems, id,
                          kindName(id) + " lies among the " + range.family + " (" +
                              std::to_string(range.first) + "-" + std::to_string(range.last) +
                              "), whose classes are " + std::to_string(range.lowClass) + "-" +
                              std::to_string(range.highClass) + ", not " + std::to_string(c));
        }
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
        if (ItemData.contains(id) && items.authored(id) && items(ItemData_nClass, id) == kNeverMadeClass)
            rows.add(problems, r,
                     what + " hands out " + kindName(id) + ", a charm, which the game never makes");
    };
    for (int r = 0; r < Drop.rows; ++r)
        if (common.authored(r))
            refuse(common, r, common(Drop_nItemData, r), "common drop " + std::to_string(r));
    for (int r = 0; r < DropMon.rows; ++r)
        if (special.authored(r))
            refuse(special, r, special(DropMon_nItemData, r), "monster drop " + std::to_string(r));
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
        if (ItemData.contains(id) && items.authored(id) && items(ItemData_nClass, id) == kNeverMadeClass)
            problems.add(events.rows.fileOf(r), events.rows.lineOf(r),
                         what + " gives a charm, which the game never makes");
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

/// A drop row that no kill rolls hands out nothing: a breakable monster bursts into its drop events
/// and leaves no loot, every other monster leaves loot and never rolls drop events, and the heart
/// of the Tide and the Heartwood's keeper leave nothing at all.
void checkDropsRoll(const Content& content, Problems& problems) {
    constexpr int kBreakable = 1, kMonsterObject = 0;
    constexpr int kLeavesNoLoot[] = {192, 203};
    const Rows items(content, ItemData), monsters(content, Monster), special(content, DropMon),
        objects(content, DropEvt);
    for (int r = 0; r < DropMon.rows; ++r) {
        const int m = special(DropMon_nMonster, r), id = special(DropMon_nItemData, r);
        if (!special.authored(r) || !Monster.contains(m) || !monsters.authored(m) ||
            (ItemData.contains(id) && items(ItemData_nClass, id) == kMaterialClass))
            continue;
        const bool noLoot =
            std::find(std::begin(kLeavesNoLoot), std::end(kLeavesNoLoot), m) != std::end(kLeavesNoLoot);
        if (monsters(Monster_nType, m) == kBreakable || noLoot)
            special.add(problems, r,
                        "monster drop row " + std::to_string(r) + ": the kill of monster " +
                            std::to_string(m) +
                            (noLoot ? " leaves nothing" : ", which breaks, rolls its drop events instead") +
                            ", so this row never drops");
    }
    for (int r = 0; r < DropEvt.rows; ++r) {
        const int m = objects(DropEvt_nObject, r);
        if (!objects.authored(r) || objects(DropEvt_nObjectType, r) != kMonsterObject ||
            !Monster.contains(m) || !monsters.authored(m) || monsters(Monster_nType, m) == kBreakable)
            continue;
        objects.add(problems, r,
                    "object drop row " + std::to_string(r) + " belongs to monster " + std::to_string(m) +
                        ", which does not break: its kill leaves loot instead and never rolls this row");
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

void checkRecipes(const Content& content, Problems& problems) {
    // The shop checks hold each result to its number and the counts to a stack's size.
    constexpr int kChaosRecipe = 4, kChaosResult = 11000, kAnyWearable = 10000, kMostMoneyCount = 127,
                  kMostPieces = 50;
    const Rows recipes(content, MixInfo), items(content, ItemData);
    const NumberColumn* materials[] = {&MixInfo_nMaterial1, &MixInfo_nMaterial2, &MixInfo_nMaterial3,
                                       &MixInfo_nMaterial4};
    const NumberColumn* counts[] = {&MixInfo_nCount1, &MixInfo_nCount2, &MixInfo_nCount3, &MixInfo_nCount4};
    auto stacks = [&](int id) {
        return ItemData.contains(id) && items.authored(id) && (items(ItemData_nType, id) & Flag::Stacks);
    };
    std::map<std::multiset<std::pair<int, int>>, int> firstWith;  // materials and counts
    for (int r = 0; r < MixInfo.rows; ++r) {
        if (!recipes.authored(r)) continue;
        const std::string name = "recipe " + std::to_string(r);
        auto fault = [&](const std::string& reason) { recipes.add(problems, r, name + reason); };
        const int result = recipes(MixInfo_nResult, r);
        if (result != kChaosResult && ItemData.contains(result) && !items.authored(result))
            fault(" makes " + kindName(result) + ", which nobody authored");
        if (r == kChaosRecipe && recipes(MixInfo_nMaterial1, r) != kAnyWearable)
            fault(" improves the equipment put in, so its first material is 10000");
        const int made = recipes(MixInfo_nResultCnt, r);
        if (made > 1 && result != kChaosResult && !stacks(result))
            fault(": its result does not stack, so it is made as one piece, not " + std::to_string(made));
        std::multiset<std::pair<int, int>> used;
        std::map<int, int> stacked;  // pieces asked for by kind
        for (int k = 0; k < 4; ++k) {
            const int material = recipes(*materials[k], r), count = recipes(*counts[k], r);
            const std::string slot = " (slot " + std::to_string(k + 1) + ")";
            if ((material == 0) != (count == 0)) {
                fault(": an empty slot has material 0 and count 0, a used one neither" + slot);
                continue;
            }
            if (material == 0) continue;
            // Only money and stacks are matched by their count.
            used.insert({material, material == ItemId::Money || stacks(material) ? count : 1});
            if (material == ItemId::Money) {
                if (count > kMostMoneyCount) fault(": money is counted in thousands up to 127" + slot);
                continue;
            }
            if (!ItemData.contains(material)) continue;
            if (!items.authored(material)) {
                fault(" takes " + kindName(material) + ", which nobody authored" + slot);
                continue;
            }
            if (!stacks(material)) continue;
            // Pieces put in join an entry of the same kind while it stays within 50, so two slots of
            // one kind that add up to no more never both fill.
            if (stacked.contains(material) && stacked[material] + count <= kMostPieces)
                fault(" asks for " + kindName(material) + " in two slots, which the grid joins into one" +
                      slot);
            stacked[material] += count;
        }
        if (used.empty()) continue;
        // Recipes are tried in number order, so a later one with the same grid never crafts.
        if (const auto [earlier, fresh] = firstWith.emplace(used, r); !fresh)
            fault(" takes the same materials as recipe " + std::to_string(earlier->second) +
                  ", which is tried first");
    }
}

/// The kinds that some table or script hands out: drops of monsters, chests and quests, rewards,
/// gifts, shops and the results of crafting.
std::set<int> kindsHandedOut(const Content& content) {
    constexpr int kSoldInShops = 64, kGivesItem = 1, kDropsItem = 0;
    constexpr int kItemOutcome = 0, kExtraItemOutcome = 1;
    std::set<int> out;
    const Rows items(content, ItemData), objects(content, DropEvt), special(content, DropMon),
        common(content, Drop), rewards(content, QuestF), spawns(content, QuestGen), events(content, EvtData),
        answers(content, DlgSel), recipes(content, MixInfo);
    for (int id = 0; id < ItemData.rows; ++id)
        if (items.authored(id) && (items(ItemData_nType, id) & kSoldInShops)) out.insert(id);
    // A drop row counts only when some kill or chest rolls it.
    for (int r = 0; r < DropEvt.rows; ++r) {
        const int outcome = objects(DropEvt_nType, r);
        if (dropEventRolls(content, r) && (outcome == kItemOutcome || outcome == kExtraItemOutcome))
            out.insert(objects(DropEvt_nOption, r));
    }
    for (int r = 0; r < DropMon.rows; ++r)
        if (monsterDropRolls(content, r)) out.insert(special(DropMon_nItemData, r));
    for (int r = 0; r < Drop.rows; ++r)
        if (common.authored(r)) out.insert(common(Drop_nItemData, r));
    for (int r = 0; r < QuestF.rows; ++r)
        if (rewards.authored(r)) out.insert(rewards(QuestF_nOption, r));
    for (int r = 0; r < QuestGen.rows; ++r)
        if (spawns.authored(r) && spawns(QuestGen_nType, r) == kDropsItem)
            out.insert(spawns(QuestGen_nID, r));
    for (int r = 0; r < EvtData.rows; ++r)
        if (events.authored(r) && events(EvtData_nCmd, r) == EvtCmd::GiveItems)
            out.insert(events(EvtData_nParam3, r));
    for (int r = 0; r < DlgSel.rows; ++r)
        if (answers.authored(r) && answers(DlgSel_nType, r) == kGivesItem) {
            const std::string text = english(content, DlgSel_strOption, r);
            if (!text.empty() && text.find_first_not_of("0123456789") == std::string::npos && text.size() < 6)
                out.insert(std::stoi(text));
        }
    for (int r = 0; r < MixInfo.rows; ++r)
        if (recipes.authored(r)) out.insert(recipes(MixInfo_nResult, r));
    return out;
}

/// A recipe whose material nothing hands out can never be crafted. Materials are the kinds only
/// drops and quests give; anything else a shop or the store may sell.
void checkRecipeMaterialsObtainable(const Content& content, Problems& problems) {
    const Rows recipes(content, MixInfo), items(content, ItemData);
    const NumberColumn* materials[] = {&MixInfo_nMaterial1, &MixInfo_nMaterial2, &MixInfo_nMaterial3,
                                       &MixInfo_nMaterial4};
    const std::set<int> handedOut = kindsHandedOut(content);
    for (int r = 0; r < MixInfo.rows; ++r) {
        if (!recipes.authored(r)) continue;
        for (const NumberColumn* column : materials) {
            const int material = recipes(*column, r);
            if (!ItemData.contains(material) || !items.authored(material) ||
                items(ItemData_nClass, material) != kMaterialClass || handedOut.contains(material))
                continue;
            recipes.add(problems, r,
                        "recipe " + std::to_string(r) + " takes " + kindName(material) +
                            ", which no drop, reward, gift, shop or recipe hands out");
        }
    }
}

/// Once descriptions are authored, every kind that cannot be worn has one: its description box ends
/// with it. With the name, a line or two about the kind and two rows of buttons the box stays on the
/// screen while the description takes at most six lines of the box's narrowest text width.
void checkDescriptions(const Content& content, Problems& problems) {
    // The narrowest box is 220 pixels with 22 of margins; 14 lines of 14 pixels, the box's frame and
    // two rows of buttons fill the 320-pixel screen, and the name and kind lines take the others.
    constexpr int kDescriptionWidth = 220 - 22, kMostLines = 6, kMediumFont = 13;
    const Rows descriptions(content, ItemDesc), items(content, ItemData), classes(content, ItemClass);
    std::map<int, int> rowOf;
    for (int r = 0; r < ItemDesc.rows; ++r) {
        if (!descriptions.authored(r)) continue;
        const int id = descriptions(ItemDesc_nItemData, r);
        const std::string name = "description row " + std::to_string(r);
        if (!ItemData.contains(id) || !items.authored(id))
            descriptions.add(problems, r, name + " describes " + kindName(id) + ", which nobody authored");
        else if (const auto [first, fresh] = rowOf.emplace(id, r); !fresh)
            descriptions.add(problems, r,
                             name + " describes " + kindName(id) + " again; the box shows only row " +
                                 std::to_string(first->second));
        if (english(content, ItemDesc_strText, r).empty())
            descriptions.add(problems, r, name + " has no English text");
    }
    // Small content that describes nothing, as the rule tests write it, is not held to this.
    for (int id = 0; id < ItemData.rows && !rowOf.empty(); ++id) {
        if (!items.authored(id)) continue;
        const int c = items(ItemData_nClass, id);
        if (!ItemClass.contains(c) || (classes(ItemClass_nType, c) & kWornClassFlag)) continue;
        if (!rowOf.contains(id))
            items.add(problems, id,
                      kindName(id) + " cannot be worn, so its box shows a description, but it has none");
    }
    host::SystemFont* font = host::SystemFont::shared();
    if (!font) return;  // without the system font the game shows no text either
    for (const auto& [language, texts] : content.texts) {
        const auto column = texts.find(ItemDesc_strText.name());
        if (column == texts.end()) continue;
        for (const auto& [row, text] : column->second) {
            if (text.empty()) continue;
            const int lines = textBoxLines(*font, kMediumFont, text, kDescriptionWidth,
                                           language == "en" || language == "fr");
            if (lines > kMostLines)
                problems.add(content.root / "text" / language / (std::string(ItemDesc.source) + ".txt"),
                             content.textLine(language, ItemDesc_strText.name(), row),
                             "the description of row " + std::to_string(row) + " takes " +
                                 std::to_string(lines) + " lines of " + std::to_string(kDescriptionWidth) +
                                 " pixels; its box has room for " + std::to_string(kMostLines));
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
    checkRecipes(content, problems);
    checkRecipeMaterialsObtainable(content, problems);
    checkDropsRoll(content, problems);
    checkDescriptions(content, problems);
}

}  // namespace pack
