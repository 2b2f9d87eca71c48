// The rules that the character, combat and item code trusts the rule tables to keep: the basic
// actions, the classes' skill ranges, hidden skills and starting gear, the skills' maximum levels
// and each class's slow-rising skills, the stat rules every hero needs, how skills are played (frame
// sets, what follows them, AI use, conditions, the units a flying object carries), the options and
// limits of units, the monsters' looks and their own drops.

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "checks.h"
#include "content.h"
#include "game/data/cells/skills.h"
#include "game/data/character_packs.h"
#include "game/data/ids/actions.h"
#include "game/data/tables/actions.h"
#include "game/data/tables/drops.h"
#include "game/data/tables/heroes.h"
#include "game/data/tables/items.h"
#include "game/data/tables/monsters.h"

namespace pack {
namespace {

/// The game's postfix evaluation (numbers, V, L, + - * /, other characters passed over), with a
/// division by zero giving 0 so that a check never traps.
int evaluate(const std::string& formula, int v, int l) {
    std::vector<int> stack;
    auto pop = [&] {
        if (stack.empty()) return 0;
        const int top = stack.back();
        stack.pop_back();
        return top;
    };
    for (size_t i = 0; i < formula.size(); ++i) {
        const char c = formula[i];
        if (c >= '0' && c <= '9') {
            int value = 0;
            while (i < formula.size() && formula[i] >= '0' && formula[i] <= '9')
                value = value * 10 + (formula[i++] - '0');
            --i;
            stack.push_back(value);
        } else if (c == 'V' || c == 'L') {
            stack.push_back(c == 'V' ? v : l);
        } else if (c == '+' || c == '*') {
            const int a = pop(), b = pop();
            stack.push_back(c == '+' ? a + b : a * b);
        } else if (c == '-' || c == '/') {
            const int b = pop(), a = pop();
            stack.push_back(c == '-' ? a - b : (b == 0 ? 0 : a / b));
        }
    }
    return pop();
}

constexpr int kHeroClasses = 6;
constexpr int kMostClassSkills = 12;
constexpr int kSkillPageColumns = 4;  // the skill page is four cells wide
constexpr int kShortcutColumns = 2;   // its left columns hold the skills a shortcut may take
constexpr int kEssenceSkills = 2;
constexpr int kStandFrames = 0, kWalkFrames = 1;
constexpr int kNoTargetList = 0, kSingleEnemy = 2;
constexpr int kStopAfter = 1, kRepeatAfter = 2;
constexpr int kFirstDefaultAttack = 2, kLastDefaultAttack = 7;
constexpr int kLevelStat = 6;
constexpr int kStandAction = 0, kOffHandAttack = 3, kTwoBlowFrames = 9;

/// The skill icons run ten a row, 42 pixels apart; the empty slot's frame takes the place after
/// the last of them, so a skill's icon is one of the places before it.
constexpr int kSkillIconPitch = 42, kSkillIconsPerRow = 10;
constexpr int kSkillIcons =
    (SkillsSheet::SkillEmptySlot.y - SkillsSheet::SkillIconFirst.y) / kSkillIconPitch * kSkillIconsPerRow +
    (SkillsSheet::SkillEmptySlot.x - SkillsSheet::SkillIconFirst.x) / kSkillIconPitch;

// The starting gear that creation hands each class (built into the program with the character code).
constexpr int kBaseItems[kHeroClasses][2] = {{115, 0}, {87, 70}, {87, 70}, {103, 0}, {115, 0}, {103, 32}};

void checkBasicActions(const Content& content, Problems& problems) {
    const Rows act(content, ActData);
    struct Basic {
        int action, frames;
        std::set<int> after;
    };
    const Basic basics[] = {{0, kStandFrames, {kStopAfter, kRepeatAfter}}, {1, kWalkFrames, {kRepeatAfter}}};
    for (const Basic& basic : basics) {
        const std::string name = "action " + std::to_string(basic.action);
        if (!act.authored(basic.action)) continue;
        if (act(ActData_nFrameIndex, basic.action) != basic.frames ||
            act(ActData_nTargetType, basic.action) != kNoTargetList ||
            !basic.after.contains(act(ActData_nAfterAction, basic.action)) ||
            act(ActData_nCastType, basic.action) != -1 || act(ActData_nSkill, basic.action))
            act.add(problems, basic.action,
                    name + " must play frame set " + std::to_string(basic.frames) +
                        " with no target list, no cast and no skill bit, and be followed as standing and "
                        "walking are, or characters freeze");
    }
    if (act.authored(kStandAction) && act(ActData_nDistance, kStandAction) != 1)
        act.add(problems, kStandAction, "action 0 must reach 1 tile, or a standing hero walks up to nobody");
    if (act.authored(kOffHandAttack) && act(ActData_nFrameIndex, kOffHandAttack) != kTwoBlowFrames)
        act.add(problems, kOffHandAttack,
                "action 3 strikes on two active frames, so it must play frame set 9");
    for (int a = kFirstDefaultAttack; a <= kLastDefaultAttack; ++a) {
        if (!act.authored(a)) continue;
        if (act(ActData_nTargetType, a) != kSingleEnemy || act(ActData_nAfterAction, a) != kRepeatAfter ||
            act(ActData_nMana1, a) || act(ActData_nMana2, a))
            act.add(problems, a,
                    "default attack " + std::to_string(a) +
                        " must aim at one enemy, repeat itself and cost no mana");
    }
}

void checkClasses(const Content& content, Problems& problems) {
    const Rows cls(content, Class), act(content, ActData), acts(content, ClassAct), stats(content, ClassStat);
    const Rows items(content, ItemData), itemClass(content, ItemClass);
    std::map<int, int> iconOwner;  // icon cell -> the first class skill that shows it
    for (int c = 0; c < kHeroClasses; ++c) {
        // A class is in play once it has skills or starting actions; a row that only names it is not.
        bool startsWithActions = false;
        for (int r = 0; r < ClassAct.rows; ++r)
            startsWithActions = startsWithActions || (acts.authored(r) && acts(ClassAct_nClass, r) == c);
        if (!cls.authored(c) || (cls(Class_nSkillCount, c) == 0 && !startsWithActions)) continue;
        const std::string name = "class " + std::to_string(c);
        const int first = cls(Class_nSkillIndex, c), count = cls(Class_nSkillCount, c);
        if (count > kMostClassSkills || first < 0 || first + count > ActData.rows) {
            cls.add(problems, c, name + ": its skills must be at most 12 rows inside the action table");
            continue;
        }
        int essence = 0;
        std::map<int, int> cellOwner;  // cell of the skill page -> the class skill shown there
        for (int a = first; a < first + count; ++a) {
            if (!act.authored(a) || !act(ActData_nSkill, a))
                cls.add(problems, c,
                        name + ": action " + std::to_string(a) +
                            " of its skills is not an authored skill (passives too need the skill bit)");
            essence += act(ActData_nEssence, a);
            // Every class skill has its own picture, so that a player tells skills apart at a glance.
            const int icon = act(ActData_nIcon, a);
            if (icon < 0 || icon >= kSkillIcons)
                act.add(problems, a,
                        "skill " + std::to_string(a) + ": icon " + std::to_string(icon) +
                            " is not one of the " + std::to_string(kSkillIcons) +
                            " skill icons (the place after them is the empty slot's frame)");
            else if (const auto [owner, fresh] = iconOwner.emplace(icon, a); !fresh)
                act.add(problems, a,
                        "skill " + std::to_string(a) + " shares icon " + std::to_string(icon) +
                            " with skill " + std::to_string(owner->second));
            // The skill page is a grid of twelve cells: a skill placed past it is written outside the
            // list, and two in one cell leave one of them off the page.
            const int cell = act(ActData_nOrder, a);
            if (cell >= kMostClassSkills)
                act.add(problems, a,
                        "skill " + std::to_string(a) + " sits in cell " + std::to_string(cell) +
                            "; the skill page has cells 0-" + std::to_string(kMostClassSkills - 1));
            else if (const auto [owner, fresh] = cellOwner.emplace(cell, a); !fresh)
                act.add(problems, a,
                        "skill " + std::to_string(a) + " takes cell " + std::to_string(cell) +
                            " of the skill page, which skill " + std::to_string(owner->second) + " holds");
            // Only the page's two left columns can be dragged onto the pad's buttons; a passive skill
            // there takes the place of one the player could press.
            if (cell >= 0 && cell < kMostClassSkills && cell % kSkillPageColumns < kShortcutColumns &&
                act(ActData_nPassive, a))
                act.add(problems, a,
                        "skill " + std::to_string(a) + " is passive but sits in cell " +
                            std::to_string(cell) +
                            ", one of the left columns whose skills go on the pad's buttons");
        }
        // The skill page's cursor starts on cell 0.
        if (count > 0 && !cellOwner.contains(0))
            cls.add(problems, c, name + ": no skill takes cell 0 of the skill page, where its cursor starts");
        if (essence != kEssenceSkills)
            cls.add(problems, c, name + " needs exactly two essence skills, not " + std::to_string(essence));
        const int cycle = cls(Class_nStatIndex, c), cycleLength = cls(Class_nStatCount, c);
        if (cycleLength < 1 || cycle < 0 || cycle + cycleLength > ClassStat.rows)
            cls.add(problems, c, name + ": its stat cycle must hold at least one row of the class stats");
        else
            for (int r = cycle; r < cycle + cycleLength; ++r)
                if (!stats.authored(r) || stats(ClassStat_nStatus, r) > 5)
                    cls.add(problems, c, name + ": class stat row " + std::to_string(r) + " names no stat");
        int firstRow = -1;
        for (int r = 0; r < ClassAct.rows && firstRow < 0; ++r)
            if (acts.authored(r) && acts(ClassAct_nClass, r) == c) firstRow = r;
        if (firstRow >= 0) {
            const int a = acts(ClassAct_nActData, firstRow);
            if (a < kFirstDefaultAttack || a > kLastDefaultAttack)
                acts.add(problems, firstRow, name + ": its first class action must be its default attack");
        }
        for (const int item : kBaseItems[c]) {
            if (!items.authored(item)) continue;
            const int k = items(ItemData_nClass, item);
            if (items(ItemData_nLevelLimit, item) > 1 || !ItemClass.contains(k) ||
                !(itemClass(ItemClass_nCharacterClass, k) & (1 << c)))
                items.add(problems, item,
                          "item " + std::to_string(item) + " is the starting gear of " + name +
                              ", so that class must be able to wear it at level 1");
        }
    }
}

void checkStatusRules(const Content& content, Problems& problems) {
    const Rows status(content, Status), ranges(content, StatusD), cls(content, Class);
    bool any = false;
    for (int r = 0; r < Status.rows; ++r) any = any || status.authored(r);
    if (!any) return;
    std::map<int, int> given;  // attribute -> class mask
    for (int r = 0; r < Status.rows; ++r) {
        if (!status.authored(r)) continue;
        given[status(Status_nAttribute, r)] |= status(Status_nClass, r);
        if (!status(Status_nOption, r)) continue;
        const int d = status(Status_nExpress, r);
        if (!StatusD.contains(d) || !ranges.authored(d)) {
            status.add(problems, r,
                       "status rule " + std::to_string(r) + " starts at no authored formula row");
            continue;
        }
        if (english(content, StatusD_strExpress, d).find('L') != std::string::npos &&
            status(Status_nStatus, r) != kLevelStat)
            status.add(problems, r,
                       "status rule " + std::to_string(r) +
                           " reads the level (L) but follows another stat, so a level-up leaves it stale");
    }
    struct Needed {
        int attribute, classes;
    };
    const Needed needed[] = {{0, 63},  {1, 63},  {8, 63},  {9, 63},     {10, 63},
                             {11, 63}, {24, 63}, {27, 63}, {29, 1 << 3}};
    const TableRows& rows = content.tables.at(std::string(Status.name));
    for (const Needed& need : needed)
        for (int c = 0; c < kHeroClasses; ++c)
            if ((need.classes & (1 << c)) && cls.authored(c) && !(given[need.attribute] & (1 << c)))
                problems.add(rows.file, 0,
                             "no status rule gives class " + std::to_string(c) + " attribute " +
                                 std::to_string(need.attribute) + ", which would stay 0");
}

// Skill maxima: a one-level skill is learned and never raised (its units read nothing that the
// level could change), a single-level skill is taught once by a book, a regular one rises a level
// every five hero levels, a slow-rising one every three up to 15, and books raise it on to 20.
constexpr int kOneLevelSkill = 1, kSingleLevelSkill = 5, kRegularSkill = 10, kSlowRisingSkill = 15,
              kHighestBookLevel = 20;
// A hired hero who is neither named nor gifted may open, beside its essence skills, only the
// slow-rising ones, and then loses up to six of them at random: seven keep at least one.
constexpr int kMostSkillsDropped = 6;
constexpr int kSlowRisingNeeded = kMostSkillsDropped + 1;

/// The highest level a hero can hold the action at, by points or by books.
int highestSkillLevel(int maxLevel) {
    return maxLevel == kSlowRisingSkill ? kHighestBookLevel : std::max(1, maxLevel);
}

/// Every class skill has a maximum that the level rules know, and each class has enough
/// slow-rising skills for a hired hero to open more than its essence skills.
void checkSkillLevels(const Content& content, Problems& problems) {
    const Rows cls(content, Class), act(content, ActData);
    for (int c = 0; c < kHeroClasses; ++c) {
        const int first = cls(Class_nSkillIndex, c), count = cls(Class_nSkillCount, c);
        if (!cls.authored(c) || count < 1 || first < 0 || first + count > ActData.rows) continue;
        int plain = 0, slow = 0;
        for (int a = first; a < first + count; ++a) {
            if (!act.authored(a)) continue;
            const int maxLevel = act(ActData_nMaxLevel, a);
            if (maxLevel != kOneLevelSkill && maxLevel != kSingleLevelSkill && maxLevel != kRegularSkill &&
                maxLevel != kSlowRisingSkill)
                act.add(problems, a,
                        "skill " + std::to_string(a) + ": maximum level " + std::to_string(maxLevel) +
                            " is none of 1 (never raised), 5 (taught once), 10 and 15 (slow-rising), which "
                            "the level rules know");
            if (act(ActData_nEssence, a) || act(ActData_nHidden, a)) continue;
            ++plain;
            if (maxLevel == kSlowRisingSkill) ++slow;
        }
        if (slow < std::min(plain, kSlowRisingNeeded))
            cls.add(problems, c,
                    "class " + std::to_string(c) + " has " + std::to_string(slow) +
                        " slow-rising skills (maximum level 15, neither essence nor hidden), not " +
                        std::to_string(std::min(plain, kSlowRisingNeeded)) +
                        ": an ordinary hired hero opens only those beside its essence skills and loses up "
                        "to six of them");
    }
}

void checkUnitValues(const Content& content, Problems& problems) {
    constexpr int kMostBuffValue = 1023, kMostTicks = 7;
    const Rows act(content, ActData), unit(content, ActUnit);
    for (int a = 0; a < ActData.rows; ++a) {
        if (!act.authored(a)) continue;
        const int first = act(ActData_nUnitIndex, a), count = act(ActData_nUnitCount, a);
        const int top = highestSkillLevel(act(ActData_nMaxLevel, a));
        for (int u = first; u < first + count && ActUnit.contains(u); ++u) {
            const int kind = unit(ActUnit_nType, u);
            if (kind != UnitKind::OverTime && kind != UnitKind::Buff && kind != UnitKind::StatBuff) continue;
            for (int level = 1; level <= top; ++level) {
                const int value = evaluate(english(content, ActUnit_strValueExp1, u), 0, level);
                const int second = evaluate(english(content, ActUnit_strValueExp2, u), 0, level);
                std::string fault;
                if (value < 0 || value > kMostBuffValue)
                    fault = "its value " + std::to_string(value) + " leaves 0-1023";
                else if (kind == UnitKind::OverTime && (second < 1 || second > kMostTicks))
                    fault = std::to_string(second) + " ticks, not 1-7";
                if (fault.empty()) continue;
                unit.add(problems, u,
                         "unit " + std::to_string(u) + " of action " + std::to_string(a) +
                             " at skill level " + std::to_string(level) + ": " + fault +
                             ", which its slot cannot hold");
                break;
            }
        }
    }
}

constexpr int kAttributes = 56, kStats = 6, kStates = 11;
constexpr int kHp = 14, kMp = 15;
constexpr int kCureState = 0;
// States a cure must never end: death, rising and a summon's lifetime.
constexpr int kUncurable = (1 << 1) | (1 << 8) | (1 << 9);

// The hidden skill that the hidden-skill scroll teaches each class.
constexpr int kHiddenSkills[kHeroClasses] = {25, 67, 55, 36, 79, 12};

// Actions whose objects fly; on arrival they apply only these kinds.
const std::set<int> kLaunched{2, 4, 5, 6, 11, 56, 69, 91, 92, 93};
const std::set<int> kLaunchedUnitKinds{UnitKind::Physical,    UnitKind::Magic, UnitKind::OverTime,
                                       UnitKind::ChangeState, UnitKind::Buff,  UnitKind::ChangeAttr,
                                       UnitKind::Recalculate, UnitKind::Bonus};

// Skills that move or repeat their hero; a monster cannot play them.
const std::set<int> kHeroOnly{8, 21, 23};

// The summoner's skills, read by position.
struct SummonSkill {
    int action, units;
    const char* what;
};
constexpr SummonSkill kSummonSkills[] = {
    {57, 2, "the summon and its attack share"},
    {63, 3, "attack delay, defence and resistance of the summon"},
    {65, 2, "life share and the chance of the greater summon"},
};

// Unit rows that items and chance effects name directly.
const std::set<int> kFixedUnits{8, 33, 39, 59, 135, 136, 173, 174, 175};
const std::set<int> kPlainValueUnits{39, 174, 175};
const std::set<int> kTimedByFormulaUnits{33, 39, 174, 175};

const std::set<int> kConditions{0, 1, 3, 4, 5, 11};
constexpr int kAiBeforeCombat = 2, kAiSummon = 7;
constexpr int kFirstAreaTarget = 3, kLastAreaTarget = 6;

bool isPlainNumber(const std::string& formula) {
    size_t begin = formula.find_first_not_of(' '), end = formula.find_last_not_of(' ');
    if (begin == std::string::npos) return false;
    for (size_t i = begin; i <= end; ++i)
        if (formula[i] < '0' || formula[i] > '9') return false;
    return true;
}

/// The frame sets a hero of the class has images for.
std::set<int> heroFrames(int heroClass) {
    std::set<int> frames{2, 9, 11, 12};
    frames.insert(heroClass == 5 ? 4 : 3);
    switch (heroClass) {
    case 0: frames.insert({13, 14}); break;
    case 1: frames.insert({7, 8}); break;
    case 2:
    case 4: frames.insert(10); break;
    case 3: frames.insert({6, 15}); break;
    default: break;
    }
    return frames;
}
const std::set<int> kMonsterFrames{2, 3, 4};

/// Who plays each action: the hero classes (bit c) and whether some monster does.
struct Players {
    std::map<int, int> classes;
    std::set<int> monsters;
    std::set<int> defaultAttacks;
};

Players playersOf(const Content& content) {
    const Rows cls(content, Class), acts(content, ClassAct), monster(content, Monster);
    const Rows looks(content, MonImg), strong(content, Monster2);
    Players p;
    for (int c = 0; c < kHeroClasses; ++c) {
        if (!cls.authored(c)) continue;
        const int first = cls(Class_nSkillIndex, c);
        for (int a = first; a < first + cls(Class_nSkillCount, c); ++a) p.classes[a] |= 1 << c;
    }
    for (int r = 0; r < ClassAct.rows; ++r)
        if (acts.authored(r)) p.classes[acts(ClassAct_nActData, r)] |= 1 << acts(ClassAct_nClass, r);
    for (int m = 0; m < Monster.rows; ++m) {
        if (!monster.authored(m)) continue;
        p.monsters.insert(monster(Monster_nDefaultAttack, m));
        p.defaultAttacks.insert(monster(Monster_nDefaultAttack, m));
        const int look = monster(Monster_nImageIndex, m);
        if (MonImg.contains(look) && looks.authored(look)) p.monsters.insert(looks(MonImg_nSkill, look));
    }
    for (int r = 0; r < Monster2.rows; ++r)
        if (strong.authored(r)) p.monsters.insert({strong(Monster2_nSkill1, r), strong(Monster2_nSkill2, r)});
    return p;
}

void checkActionRules(const Content& content, Problems& problems) {
    const Rows act(content, ActData), unit(content, ActUnit), cls(content, Class);
    const Players players = playersOf(content);
    for (int a = 0; a < ActData.rows; ++a) {
        if (!act.authored(a)) continue;
        const std::string name = "action " + std::to_string(a);
        const int frames = act(ActData_nFrameIndex, a);
        if (a > 1 && !act(ActData_nPassive, a)) {
            const auto classes = players.classes.find(a);
            for (int c = 0; classes != players.classes.end() && c < kHeroClasses; ++c)
                if ((classes->second & (1 << c)) && !heroFrames(c).contains(frames))
                    act.add(problems, a,
                            name + ": class " + std::to_string(c) + " has no images for frame set " +
                                std::to_string(frames) + ", so it would freeze");
            if (players.monsters.contains(a) && !kMonsterFrames.contains(frames))
                act.add(problems, a,
                        name + ": monsters have no images for frame set " + std::to_string(frames) +
                            " (only 2, 3 and 4)");
        }
        if (a > kLastDefaultAttack && act(ActData_nAfterAction, a) == kRepeatAfter &&
            !players.defaultAttacks.contains(a))
            act.add(problems, a,
                    name +
                        " is no default attack but follows itself (after-action 2), so it would be cast "
                        "again and again without its cost or cool-down");
        if (kHeroOnly.contains(a) && players.monsters.contains(a))
            act.add(problems, a, name + " moves or repeats its user and is for heroes only, not monsters");
        if (!kConditions.contains(act(ActData_nCondition, a)))
            act.add(problems, a,
                    name + ": condition " + std::to_string(act(ActData_nCondition, a)) +
                        " is never met (only 0, 1, 3, 4, 5 and 11 are known)");
        const int ai = act(ActData_nAIType, a), target = act(ActData_nTargetType, a);
        if (ai == kAiBeforeCombat && (target < kFirstAreaTarget || target > kLastAreaTarget))
            act.add(problems, a, name + ": a skill fired before combat needs an area target type (3-6)");

        const int first = act(ActData_nUnitIndex, a), count = act(ActData_nUnitCount, a);
        bool summons = false;
        for (int u = first; u < first + count && ActUnit.contains(u); ++u) {
            const int kind = unit(ActUnit_nType, u);
            summons = summons || kind == UnitKind::Summon;
            if (kFixedUnits.contains(u))
                act.add(problems, a,
                        name + ": unit " + std::to_string(u) +
                            " belongs to items and chance effects and may not be in an action's range");
            if (kLaunched.contains(a) && !kLaunchedUnitKinds.contains(kind))
                act.add(problems, a,
                        name + " flies to its target, which applies no unit of kind " + std::to_string(kind));
        }
        if (ai == kAiSummon && !summons)
            act.add(problems, a, name + ": only a summon may have AI type 7, which casts it whenever ready");
    }
    for (const SummonSkill& skill : kSummonSkills)
        if (act.authored(skill.action) && act(ActData_nUnitCount, skill.action) < skill.units)
            act.add(problems, skill.action,
                    "action " + std::to_string(skill.action) + " needs " + std::to_string(skill.units) +
                        " units: " + skill.what);
    for (int c = 0; c < kHeroClasses; ++c) {
        if (!cls.authored(c) || cls(Class_nSkillCount, c) == 0) continue;
        const int hidden = kHiddenSkills[c], first = cls(Class_nSkillIndex, c);
        if (hidden < first || hidden >= first + cls(Class_nSkillCount, c) || !act.authored(hidden) ||
            !act(ActData_nHidden, hidden))
            cls.add(problems, c,
                    "class " + std::to_string(c) + ": action " + std::to_string(hidden) +
                        ", which the hidden-skill scroll teaches, must be a hidden skill of the class");
    }
}

void checkUnitOptions(const Content& content, Problems& problems) {
    const Rows unit(content, ActUnit);
    for (int u = 0; u < ActUnit.rows; ++u) {
        if (!unit.authored(u)) continue;
        const std::string name = "unit " + std::to_string(u);
        const int kind = unit(ActUnit_nType, u), o1 = unit(ActUnit_nOption1, u),
                  o2 = unit(ActUnit_nOption2, u);
        switch (kind) {
        case UnitKind::Physical:
        case UnitKind::Magic:
        case UnitKind::Heal:
        case UnitKind::ChangeAttr:
            if (o2 < 0 || o2 >= kAttributes)
                unit.add(problems, u, name + ": attribute " + std::to_string(o2) + " does not exist");
            break;
        case UnitKind::Buff:
        case UnitKind::Passive:
        case UnitKind::Recalculate:
            if (o2 < 0 || o2 >= kAttributes || o2 == kHp || o2 == kMp)
                unit.add(problems, u,
                         name + ": attribute " + std::to_string(o2) +
                             " cannot take a lasting bonus (not HP or MP, which are pools)");
            break;
        case UnitKind::StatBuff:
            if (o2 < 0 || o2 >= kStats)
                unit.add(problems, u, name + ": stat " + std::to_string(o2) + " does not exist");
            break;
        case UnitKind::Drain:
            if (o1 < 0 || o1 >= kAttributes || o2 < 0 || o2 >= kAttributes)
                unit.add(problems, u, name + ": a drain must take and give existing attributes");
            break;
        case UnitKind::ChangeState:
            if (o2 < 0 || o2 >= kStates)
                unit.add(problems, u, name + ": state " + std::to_string(o2) + " does not exist");
            else if (o2 == kCureState && (o1 & kUncurable))
                unit.add(problems, u, name + ": a cure may not end death, rising or a summon's lifetime");
            break;
        default: break;
        }
        if (kPlainValueUnits.contains(u) && !isPlainNumber(english(content, ActUnit_strValueExp1, u)))
            unit.add(problems, u,
                     name + " is given by chance effects, so its first formula must be a plain number");
        if (kTimedByFormulaUnits.contains(u) && evaluate(english(content, ActUnit_strValueExp2, u), 0, 0) < 1)
            unit.add(problems, u, name + ": its second formula must give at least one second at level 0");
    }
}

/// A skill that can be raised must do more at its top level than at level 1. Units that read no
/// value (a cool-down reset, a recalculation) cannot change with the level, so a skill made of
/// them alone is the same at every level and must have maximum level 1: the level moves nothing
/// else of it but its mana cost, which only grows. A cure reads only its chance, and a chance of
/// 100 cannot grow. The summoner's skills read their units' values by position, whatever the kind.
void checkSkillsGainFromTheirLevels(const Content& content, Problems& problems) {
    constexpr int kCertain = 100;
    const Rows act(content, ActData), unit(content, ActUnit);
    for (int a = 0; a < ActData.rows; ++a) {
        if (!act.authored(a) || !act(ActData_nSkill, a)) continue;
        const int top = highestSkillLevel(act(ActData_nMaxLevel, a));
        if (top <= 1) continue;
        const int first = act(ActData_nUnitIndex, a), count = act(ActData_nUnitCount, a);
        bool hasUnits = false, readsValues = false, gains = false;
        for (int u = first; u < first + count && ActUnit.contains(u); ++u) {
            hasUnits = true;
            const int kind = unit(ActUnit_nType, u);
            if (kind == UnitKind::CoolDownReset || kind == UnitKind::Recalculate) continue;
            readsValues = true;
            const std::string one = english(content, ActUnit_strValueExp1, u),
                              two = english(content, ActUnit_strValueExp2, u);
            if (kind == UnitKind::ChangeState && unit(ActUnit_nOption2, u) == kCureState) {
                gains = gains ||
                        std::min(evaluate(two, 0, top), kCertain) > std::min(evaluate(two, 0, 1), kCertain);
                continue;
            }
            gains = gains || evaluate(one, 0, top) != evaluate(one, 0, 1) ||
                    evaluate(two, 0, top) != evaluate(two, 0, 1);
        }
        if (readsValues && !gains)
            act.add(problems, a,
                    "skill " + std::to_string(a) + " does the same at level " + std::to_string(top) +
                        " as at level 1: no value of its units rises with the skill level (L)");
        else if (hasUnits && !readsValues)
            act.add(problems, a,
                    "skill " + std::to_string(a) + " does the same at level " + std::to_string(top) +
                        " as at level 1: its units read no value, so it wants maximum level 1");
    }
}

void checkMonsters(const Content& content, Problems& problems) {
    constexpr int kFirstStrongType = 4;
    const Rows monster(content, Monster), strong(content, Monster2), looks(content, MonImg);
    bool looksAuthored = false;
    for (int r = 0; r < MonImg.rows; ++r) looksAuthored = looksAuthored || looks.authored(r);
    for (int m = 0; m < Monster.rows; ++m) {
        if (!monster.authored(m)) continue;
        const std::string name = "monster " + std::to_string(m);
        const int look = monster(Monster_nImageIndex, m);
        if (!MonImg.contains(look) || look >= g_StrMonsterFileName.size() || !*g_StrMonsterFileName[look])
            monster.add(problems, m, name + ": look " + std::to_string(look) + " has no image pack");
        else if (looksAuthored && !looks.authored(look))
            monster.add(problems, m,
                        name + ": look " + std::to_string(look) +
                            " is not authored, so its body would cover no cell");
        if (monster(Monster_nType, m) < kFirstStrongType) continue;
        bool found = false;
        for (int r = 0; r < Monster2.rows && !found; ++r)
            found = strong.authored(r) && strong(Monster2_nID, r) == m;
        if (!found) monster.add(problems, m, name + " is of a strong kind but has no strong-monster row");
    }
}

/// A monster whose look loops 8 frames a variant plays its default attack 3 frames back, which
/// only frame set 3 (frames 3-10) survives; any other set goes below frame 0. The same set played
/// by a skill is not taken back and runs past the loop into the next variant's images.
void checkShortLoopActions(const Content& content, Problems& problems) {
    constexpr int kLoopAttackFrames = 3;
    const Rows monster(content, Monster), strong(content, Monster2), looks(content, MonImg),
        actions(content, ActData);
    for (int m = 0; m < Monster.rows; ++m) {
        if (!monster.authored(m)) continue;
        const int look = monster(Monster_nImageIndex, m);
        // A look nobody has written is reported as such by checkMonsters.
        if (!looks.authored(look) || monsterVariantImages(look) != kShortLoopVariantImages) continue;
        const std::string name =
            "monster " + std::to_string(m) + " (look " + std::to_string(look) + ", one loop of 8 frames)";
        const int attack = monster(Monster_nDefaultAttack, m);
        if (actions(ActData_nFrameIndex, attack) != kLoopAttackFrames)
            monster.add(problems, m,
                        name + ": its default attack " + std::to_string(attack) +
                            " must play frame set 3, not " +
                            std::to_string(actions(ActData_nFrameIndex, attack)));
        std::vector<int> skills{looks(MonImg_nSkill, look)};
        for (int r = 0; r < Monster2.rows; ++r)
            if (strong.authored(r) && strong(Monster2_nID, r) == m)
                skills.insert(skills.end(), {strong(Monster2_nSkill1, r), strong(Monster2_nSkill2, r)});
        for (const int skill : skills)
            if (ActData.contains(skill) && actions(ActData_nFrameIndex, skill) == kLoopAttackFrames)
                monster.add(problems, m,
                            name + ": its skill " + std::to_string(skill) +
                                " plays frame set 3, which runs past its frames");
    }
}

void checkMonsterDrops(const Content& content, Problems& problems) {
    // A dropped token, badge or badge box would take the level as its value.
    const std::set<int> neverDropped{291, 313, 539};
    const Rows drops(content, DropMon);
    std::set<int> closed;
    std::map<int, int> sums;
    int previous = -1;
    for (int r = 0; r < DropMon.rows; ++r) {
        if (!drops.authored(r)) continue;
        const int m = drops(DropMon_nMonster, r), item = drops(DropMon_nItemData, r);
        if (m != previous) {
            if (closed.contains(m))
                drops.add(problems, r, "the drops of monster " + std::to_string(m) + " must stand together");
            if (previous >= 0) closed.insert(previous);
            previous = m;
        }
        if (neverDropped.contains(item))
            drops.add(problems, r, "item " + std::to_string(item) + " must never drop");
        sums[m] += drops(DropMon_nProb, r);
        if (sums[m] > 100)
            drops.add(problems, r,
                      "the drop chances of monster " + std::to_string(m) +
                          " pass 100 per cent, so later rows never come");
    }
}

/// An unauthored class bonus row would replace attribute 0 of every wearer of item class 0 by 0
/// (calculation 0 gives its value), so once any row is written, all must be.
void checkClassBonuses(const Content& content, Problems& problems) {
    const Rows bonuses(content, ItemSpec);
    bool any = false;
    for (int r = 0; r < ItemSpec.rows; ++r) any = any || bonuses.authored(r);
    if (!any) return;
    for (int r = 0; r < ItemSpec.rows; ++r)
        if (!bonuses.authored(r))
            problems.add(bonuses.rows.file, 0,
                         "class bonus row " + std::to_string(r) +
                             " is unauthored, and its blank would set the attack of every sword wearer to 0");
}

}  // namespace

int evaluateFormula(const std::string& formula, int v, int l) {
    return evaluate(formula, v, l);
}

void checkRuleTables(const Content& content, Problems& problems) {
    checkBasicActions(content, problems);
    checkClasses(content, problems);
    checkStatusRules(content, problems);
    checkSkillLevels(content, problems);
    checkUnitValues(content, problems);
    checkActionRules(content, problems);
    checkUnitOptions(content, problems);
    checkSkillsGainFromTheirLevels(content, problems);
    checkMonsters(content, problems);
    checkShortLoopActions(content, problems);
    checkMonsterDrops(content, problems);
    checkClassBonuses(content, problems);
}

}  // namespace pack
