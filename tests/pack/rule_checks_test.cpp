/*
 * Runs the rule checker over a small set of tables that satisfies every rule, then over copies
 * with one or a few cells changed, and looks for the expected complaint. knightAndRat() builds the
 * valid set from blank content by editing cells and then marking the rows as authored; both steps
 * are needed, as an unmarked row can itself be a fault. Each case starts from a new copy, so
 * changes never add up. The complaints are joined into one text and searched for a fragment, so
 * other complaints beside the expected one do not fail a case.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/data/tables/actions.h"
#include "game/data/tables/drops.h"
#include "game/data/tables/heroes.h"
#include "game/data/tables/items.h"
#include "game/data/tables/monsters.h"
#include "pack/checks.h"
#include "pack/content.h"
#include "pack/fixture.h"

namespace {

void author(pack::Content& content, const Table& table, int row) {
    pack::TableRows& rows = content.tables[std::string(table.name)];
    rows.lines[static_cast<size_t>(row)] = row + 2;
    rows.keys[static_cast<size_t>(row)] = "row_" + std::to_string(row);
}

/// One knight with two essence skills, a stat cycle, its attack and starting gear; status rules
/// for every attribute a knight needs; a rat with a look and two drops.
pack::Content knightAndRat() {
    // Values are in postfix form with L for the level: "10 L 50 * +" is 10 + 50 x L, so 60 at
    // level 1 and 510 at level 10. nSkillCount appears twice in the list; the later 6 is the one
    // that counts, so class 0 owns actions 20 to 25, which sit in cells 0 to 5 of the skill page.
    // The two drops add up to exactly 100, the most allowed. The 1 within nCharacterClass 17 is
    // what lets class 0 wear item 115.
    pack::Content content = pack::blankContent();
    pack::edit(content, {{Class, 0, "nSkillIndex", 20},     {Class, 0, "nSkillCount", 2},
                         {Class, 0, "nStatCount", 1},       {ActData, 0, "nAfterAction", 1},
                         {ActData, 0, "nCastType", -1},     {ActData, 1, "nFrameIndex", 1},
                         {ActData, 1, "nAfterAction", 2},   {ActData, 1, "nCastType", -1},
                         {ActData, 7, "nTargetType", 2},    {ActData, 7, "nAfterAction", 2},
                         {ActData, 20, "nSkill", 1},        {ActData, 20, "nEssence", 1},
                         {ActData, 21, "nSkill", 1},        {ActData, 21, "nEssence", 1},
                         {ActData, 21, "nMaxLevel", 10},    {ActData, 21, "nUnitIndex", 0},
                         {ActData, 21, "nUnitCount", 1},    {ActUnit, 0, "nType", 6},
                         {ClassAct, 0, "nClass", 0},        {ClassAct, 0, "nActData", 7},
                         {ClassStat, 0, "nStatus", 2},      {ItemData, 115, "nClass", 8},
                         {ItemData, 115, "nLevelLimit", 1}, {ItemClass, 8, "nCharacterClass", 17},
                         {Status, 0, "nStatus", 6},         {Status, 0, "nOption", 1},
                         {Monster, 1, "nImageIndex", 2},    {DropMon, 0, "nMonster", 1},
                         {DropMon, 0, "nItemData", 293},    {DropMon, 0, "nProb", 60},
                         {DropMon, 1, "nMonster", 1},       {DropMon, 1, "nItemData", 296},
                         {DropMon, 1, "nProb", 40},         {ActData, 0, "nDistance", 1},
                         {ActData, 7, "nFrameIndex", 3},    {ActData, 20, "nFrameIndex", 13},
                         {ActData, 21, "nFrameIndex", 3},   {Class, 0, "nSkillCount", 6},
                         {ActData, 3, "nFrameIndex", 9},    {ActData, 3, "nTargetType", 2},
                         {ActData, 3, "nAfterAction", 2},   {ActData, 2, "nTargetType", 2},
                         {ActData, 2, "nAfterAction", 2},   {ActData, 2, "nUnitCount", 1},
                         {ActData, 63, "nUnitIndex", 0},    {ActData, 63, "nUnitCount", 3},
                         {ActUnit, 2, "nType", 5},          {ActUnit, 2, "nOption1", 4},
                         {ActData, 20, "nIcon", 20},        {ActData, 21, "nIcon", 21},
                         {ActData, 22, "nIcon", 22},        {ActData, 23, "nIcon", 23},
                         {ActData, 24, "nIcon", 24},        {ActData, 25, "nIcon", 25},
                         {ActData, 21, "nOrder", 1},        {ActData, 22, "nOrder", 2},
                         {ActData, 23, "nOrder", 3},        {ActData, 24, "nOrder", 4},
                         {ActData, 25, "nOrder", 5}},
               {{"StatusD_strExpress", 0, "L 12 *"},
                {"ActUnit_strValueExp1", 0, "10 L 50 * +"},
                {"ActUnit_strValueExp2", 0, "60"}});
    // Status row i covers attributes[i], for class 0 by way of nClass 1. Moving row 3 to nClass 2
    // therefore leaves the class without a rule for attribute 9, which is one of the cases below.
    const int attributes[] = {0, 1, 8, 9, 10, 11, 24, 27};
    for (int i = 0; i < 8; ++i) {
        pack::edit(content, {{Status, i, "nAttribute", attributes[i]}, {Status, i, "nClass", 1}});
        author(content, Status, i);
    }
    // Maximum level 15 makes a skill slow-rising. The valid set has three of these, 22, 23 and 24;
    // with only two the checker complains.
    for (int a = 22; a <= 25; ++a) {
        pack::edit(
            content,
            {{ActData, a, "nSkill", 1}, {ActData, a, "nFrameIndex", 2}, {ActData, a, "nMaxLevel", 15}});
        author(content, ActData, a);
    }
    // Has to follow the loop, which gives action 25 level 15. The hidden-skill scroll teaches
    // action 25, so it must be hidden and among the class's skills.
    pack::edit(content,
               {{ActData, 25, "nHidden", 1}, {ActData, 25, "nMaxLevel", 10}, {ActData, 20, "nMaxLevel", 10}});
    // Rows the loops above have not marked yet. MonImg 2 is here although none of its cells are
    // set, because the rat's look must be an authored row.
    for (const auto& [table, row] : std::initializer_list<std::pair<const Table*, int>>{{&Class, 0},
                                                                                        {&ActData, 0},
                                                                                        {&ActData, 1},
                                                                                        {&ActData, 2},
                                                                                        {&ActData, 3},
                                                                                        {&ActData, 7},
                                                                                        {&ActData, 63},
                                                                                        {&ActUnit, 2},
                                                                                        {&ActData, 20},
                                                                                        {&ActData, 21},
                                                                                        {&ActUnit, 0},
                                                                                        {&ClassAct, 0},
                                                                                        {&ClassStat, 0},
                                                                                        {&ItemData, 115},
                                                                                        {&StatusD, 0},
                                                                                        {&Monster, 1},
                                                                                        {&MonImg, 2},
                                                                                        {&DropMon, 0},
                                                                                        {&DropMon, 1}})
        author(content, *table, row);
    return content;
}

// One reason to a line. The text serves both for searching and as the message of a failed test.
std::string reasons(const pack::Problems& problems) {
    std::string out;
    for (const pack::Problem& problem : problems.list) out += problem.reason + "\n";
    return out;
}

TEST(RuleChecks, EachBrokenRuleIsReported) {
    {
        // The unbroken tables must pass first. Otherwise a complaint found below might have been
        // there before the edit and would prove nothing.
        pack::Problems problems;
        pack::checkRuleTables(knightAndRat(), problems);
        EXPECT_TRUE(problems.empty()) << reasons(problems);
    }
    // One changed cell and a fragment of the complaint it must cause.
    struct Broken {
        pack::CellEdit edit;
        std::string says;
    };
    // The limits are tried just past their edge where that is possible. Drops of 60 + 41 make 101
    // per cent. Icons run from 0 to 78, so 79 and -1 are both refused. Raising skill 21 to level
    // 30 breaks two rules, hence two cases: 30 is no permitted maximum, and its value first leaves
    // 0-1023 at level 21, where 10 + 50 x 21 = 1060, after 1010 at level 20. With nSkillCount 5
    // the class ends at action 24 and loses the hidden skill.
    const Broken cases[] = {
        {{ActData, 0, "nAfterAction", 0}, "action 0 must play frame set 0"},
        {{ActData, 1, "nTargetType", 2}, "action 1 must play frame set 1"},
        {{ActData, 7, "nMana2", 3}, "default attack 7 must aim at one enemy"},
        {{ActData, 21, "nSkill", 0}, "action 21 of its skills is not an authored skill"},
        {{ActData, 21, "nEssence", 0}, "needs exactly two essence skills, not 1"},
        {{Class, 0, "nSkillCount", 13}, "at most 12 rows"},
        {{Class, 0, "nStatCount", 0}, "stat cycle must hold at least one row"},
        {{ClassStat, 0, "nStatus", 6}, "class stat row 0 names no stat"},
        {{ClassAct, 0, "nActData", 20}, "first class action must be its default attack"},
        {{ItemData, 115, "nLevelLimit", 4}, "able to wear it at level 1"},
        {{ItemClass, 8, "nCharacterClass", 16}, "able to wear it at level 1"},
        {{Status, 0, "nStatus", 2}, "reads the level (L) but follows another stat"},
        {{Status, 3, "nClass", 2}, "class 0 attribute 9"},
        {{ActData, 21, "nMaxLevel", 30}, "at skill level 21: its value 1060 leaves 0-1023"},
        {{ActData, 21, "nMaxLevel", 30}, "skill 21: maximum level 30 is none of 1 (never raised), 5"},
        {{ActData, 20, "nMaxLevel", 0}, "skill 20: maximum level 0 is none of 1 (never raised), 5"},
        {{ActData, 23, "nMaxLevel", 10}, "class 0 has 2 slow-rising skills"},
        {{ActUnit, 0, "nType", 3}, "60 ticks, not 1-7"},
        {{Monster, 1, "nImageIndex", 51}, "look 51 has no image pack"},
        {{Monster, 1, "nImageIndex", 4}, "look 4 is not authored"},
        {{Monster, 1, "nType", 8}, "has no strong-monster row"},
        {{DropMon, 1, "nItemData", 313}, "item 313 must never drop"},
        {{DropMon, 1, "nProb", 41}, "pass 100 per cent"},
        {{ActData, 0, "nDistance", 2}, "action 0 must reach 1 tile"},
        {{ActData, 3, "nFrameIndex", 3}, "action 3 strikes on two active frames"},
        {{ActData, 20, "nFrameIndex", 7}, "class 0 has no images for frame set 7"},
        {{Monster, 1, "nDefaultAttack", 20}, "monsters have no images for frame set 13"},
        {{Monster, 1, "nDefaultAttack", 21}, "action 21 moves or repeats its user"},
        {{ActData, 21, "nCondition", 2}, "condition 2 is never met"},
        {{ActData, 21, "nAfterAction", 2}, "action 21 is no default attack but follows itself"},
        {{ActData, 21, "nAIType", 2}, "fired before combat needs an area target type"},
        {{ActData, 21, "nAIType", 7}, "only a summon may have AI type 7"},
        {{ActData, 21, "nUnitIndex", 8}, "unit 8 belongs to items and chance effects"},
        {{ActUnit, 0, "nType", 4}, "action 2 flies to its target, which applies no unit of kind 4"},
        {{ActData, 63, "nUnitCount", 2}, "action 63 needs 3 units"},
        {{ActData, 25, "nHidden", 0}, "action 25, which the hidden-skill scroll teaches"},
        {{Class, 0, "nSkillCount", 5}, "action 25, which the hidden-skill scroll teaches"},
        {{ActUnit, 0, "nOption2", 14}, "unit 0: attribute 14 cannot take a lasting bonus"},
        {{ActUnit, 2, "nOption2", 11}, "unit 2: state 11 does not exist"},
        {{ActUnit, 2, "nOption1", 512}, "a cure may not end death, rising or a summon's lifetime"},
        {{ActData, 23, "nIcon", 21}, "skill 23 shares icon 21 with skill 21"},
        {{ActData, 23, "nIcon", 79}, "skill 23: icon 79 is not one of the 79 skill icons"},
        {{ActData, 23, "nIcon", -1}, "skill 23: icon -1 is not one of the 79 skill icons"},
        {{ActData, 23, "nOrder", 2}, "skill 23 takes cell 2 of the skill page, which skill 22 holds"},
        {{ActData, 23, "nOrder", 12}, "skill 23 sits in cell 12; the skill page has cells 0-11"},
        {{ActData, 20, "nOrder", 6}, "class 0: no skill takes cell 0 of the skill page"},
        {{ActData, 24, "nPassive", 1}, "skill 24 is passive but sits in cell 4, one of the left columns"},
    };
    for (const Broken& broken : cases) {
        // Built anew for each case, so that an earlier edit cannot cause or hide this complaint.
        pack::Content content = knightAndRat();
        pack::edit(content, {broken.edit});
        pack::Problems problems;
        pack::checkRuleTables(content, problems);
        // A failure prints the cell as table_field[row], followed by everything that was reported.
        EXPECT_NE(reasons(problems).find(broken.says), std::string::npos)
            << broken.edit.table.name << "_" << broken.edit.field << "[" << broken.edit.row
            << "]: " << reasons(problems);
    }
}

TEST(RuleChecks, ASlowRisingSkillsValuesHoldUpToTheLevelsBooksRaiseItTo) {
    // Skill 22 is slow-rising: points take it to 15, books on to 20. 60 a level fits up to 17.
    const auto withValue = [](int maxLevel) {
        // The formula belongs to unit 0, which skill 21 uses too. That skill stops at level 10,
        // where the value is 600, so the new formula does not push it out of range.
        pack::Content content = knightAndRat();
        pack::edit(content,
                   {{ActData, 22, "nMaxLevel", maxLevel},
                    {ActData, 22, "nUnitIndex", 0},
                    {ActData, 22, "nUnitCount", 1}},
                   {{"ActUnit_strValueExp1", 0, "L 60 *"}});
        pack::Problems problems;
        pack::checkRuleTables(content, problems);
        return reasons(problems);
    };
    // 60 x 17 = 1020 still fits and 60 x 18 = 1080 does not, so the complaint names a level above
    // the skill's own maximum of 15.
    EXPECT_NE(withValue(15).find("unit 0 of action 22 at skill level 18: its value 1080"), std::string::npos)
        << withValue(15);
    // At maximum 10 the skill is no longer slow-rising, and its levels stay below the one that
    // overflows. The class then has only two slow-rising skills, which is a complaint of its own,
    // so the test looks for this one message and not for an empty report.
    EXPECT_EQ(withValue(10).find("of action 22 at skill level"), std::string::npos) << withValue(10);
}

TEST(RuleChecks, MonstersOfAShortLoopAttackWithinItsEightFrames) {
    // The rat takes the fly's look, which loops 8 frames; its attack plays frame set 3.
    const auto flyRat = [] {
        pack::Content content = knightAndRat();
        // Look 0 replaces look 2, so its row has to be marked as authored as well. The -1 leaves
        // the look without a skill of its own; a case below puts 21 there.
        pack::edit(content, {{Monster, 1, "nImageIndex", 0},
                             {Monster, 1, "nDefaultAttack", 7},
                             {ActData, 7, "nFrameIndex", 3},
                             {MonImg, 0, "nSkill", -1}});
        author(content, MonImg, 0);
        return content;
    };
    {
        pack::Problems problems;
        pack::checkRuleTables(flyRat(), problems);
        EXPECT_TRUE(problems.empty()) << reasons(problems);
    }
    // Takes a list of edits, because giving the rat a skill through Monster2 needs several cells.
    struct Broken {
        std::vector<pack::CellEdit> edits;
        std::string says;
    };
    // The default attack must play frame set 3, while a skill must not. The skill can reach the
    // rat in two ways, through nSkill of its look or through the Monster2 row whose nID is the
    // rat's row 1, and both must be checked.
    const Broken cases[] = {
        {{{ActData, 7, "nFrameIndex", 2}}, "default attack 7 must play frame set 3, not 2"},
        {{{MonImg, 0, "nSkill", 21}, {ActData, 21, "nFrameIndex", 3}}, "skill 21 plays frame set 3"},
        {{{Monster, 1, "nType", 4},
          {Monster2, 0, "nID", 1},
          {Monster2, 0, "nSkill2", 21},
          {ActData, 21, "nFrameIndex", 3}},
         "skill 21 plays frame set 3"},
    };
    for (const Broken& broken : cases) {
        pack::Content content = flyRat();
        for (const pack::CellEdit& edit : broken.edits) pack::edit(content, {edit});
        // Only the last case fills this row, but it is marked in all of them.
        author(content, Monster2, 0);
        pack::Problems problems;
        pack::checkRuleTables(content, problems);
        EXPECT_NE(reasons(problems).find(broken.says), std::string::npos)
            << broken.says << ": " << reasons(problems);
    }
}

TEST(RuleChecks, DropsOfOneMonsterMustStandTogether) {
    pack::Content content = knightAndRat();
    // The drop rows now belong to monsters 1, 1, 3 and 1, so row 2 splits the rat's drops.
    // Lowering row 1 to 10 brings the rat's first two drops down to 70 per cent, well below the
    // limit.
    pack::edit(content, {{DropMon, 2, "nMonster", 3},
                         {DropMon, 2, "nItemData", 293},
                         {DropMon, 3, "nMonster", 1},
                         {DropMon, 3, "nItemData", 293},
                         {DropMon, 1, "nProb", 10}});
    author(content, DropMon, 2);
    author(content, DropMon, 3);
    pack::Problems problems;
    pack::checkRuleTables(content, problems);
    EXPECT_NE(reasons(problems).find("drops of monster 1 must stand together"), std::string::npos)
        << reasons(problems);
}

TEST(RuleChecks, ClassBonusesAreAllAuthoredOrNone) {
    // The valid set has no class bonus row authored and passes, which is the "none" half of the
    // rule. Marking row 0 alone makes row 1 the first one missing.
    pack::Content content = knightAndRat();
    author(content, ItemSpec, 0);
    pack::Problems problems;
    pack::checkRuleTables(content, problems);
    EXPECT_NE(reasons(problems).find("class bonus row 1 is unauthored"), std::string::npos)
        << reasons(problems);
    // Marking is enough: the cells stay blank and the check still passes.
    for (int r = 1; r < ItemSpec.rows; ++r) author(content, ItemSpec, r);
    // A new list, since the first still holds the complaint from above.
    pack::Problems none;
    pack::checkRuleTables(content, none);
    EXPECT_TRUE(none.empty()) << reasons(none);
}

TEST(RuleChecks, ChanceBuffsHaveAPlainValueAndLastAtLevelZero) {
    struct Case {
        const char* value;
        const char* seconds;
        std::string says;
    };
    // "10 L +" reads the level, so it is no plain number. "L 5 *" gives 5 seconds at level 1 but 0
    // at level 0, where the effect would not last at all. An empty fragment marks the case that
    // must pass.
    const Case cases[] = {
        {"20", "5", ""},
        {"10 L +", "5", "unit 39 is given by chance effects, so its first formula must be a plain number"},
        {"20", "L 5 *", "unit 39: its second formula must give at least one second at level 0"},
    };
    for (const Case& c : cases) {
        pack::Content content = knightAndRat();
        pack::edit(content, {{ActUnit, 39, "nType", 6}},
                   {{"ActUnit_strValueExp1", 39, c.value}, {"ActUnit_strValueExp2", 39, c.seconds}});
        author(content, ActUnit, 39);
        pack::Problems problems;
        pack::checkRuleTables(content, problems);
        // The empty fragment needs its own branch: searching for an empty string succeeds in every
        // text, so the other check could not fail.
        if (c.says.empty())
            EXPECT_TRUE(problems.empty()) << reasons(problems);
        else
            EXPECT_NE(reasons(problems).find(c.says), std::string::npos)
                << c.value << ": " << reasons(problems);
    }
}

TEST(RuleChecks, ARaisedSkillMustDoMoreThanAtLevelOne) {
    // Skill 21 (top level 10) holds unit 0: a buff, or a cure of state mask 4 that reads its chance.
    struct Case {
        // The kind goes into nType and the state into nOption2 of unit 0. flat says whether the
        // checker must report that level 10 gains nothing over level 1.
        int kind, state;
        const char *value, *second;
        bool flat;
    };
    // In the first case the value grows from 60 to 510. In the third, 70 + 3 x L grows from 73 to
    // 100, but in the formula a cure does not read, so the skill is flat. The same formula in
    // second place is the chance and counts. 100 + L gives 101 and 110, both beyond a full chance,
    // so that is flat too.
    const Case cases[] = {
        {6, 0, "10 L 50 * +", "60", false},
        {6, 0, "60", "60", true},
        {5, 0, "70 L 3 * +", "100", true},  // a cure's first value is not read
        {5, 0, "0", "100 L +", true},       // past 100 a chance gains nothing
        {5, 0, "0", "70 L 3 * +", false},
        {5, 6, "L 2 *", "50", false},  // a sleep's seconds count
        {9, 0, "L", "L", true},        // a cool-down reset reads neither value, whatever they say
    };
    for (const Case& c : cases) {
        pack::Content content = knightAndRat();
        pack::edit(content, {{ActUnit, 0, "nType", c.kind}, {ActUnit, 0, "nOption2", c.state}},
                   {{"ActUnit_strValueExp1", 0, c.value}, {"ActUnit_strValueExp2", 0, c.second}});
        pack::Problems problems;
        pack::checkRuleTables(content, problems);
        const bool reported =
            reasons(problems).find("skill 21 does the same at level 10 as at level 1") != std::string::npos;
        // Compared both ways, so a false report fails as well as a missing one. Other complaints
        // are ignored, since changing the kind of the unit may break further rules.
        EXPECT_EQ(reported, c.flat) << c.kind << " " << c.value << " / " << c.second << ": "
                                    << reasons(problems);
    }
}

TEST(RuleChecks, ASkillThatReadsNoValueHasOneLevel) {
    // Skill 21's only unit readies every skill: at maximum level 1 nothing is refused.
    pack::Content content = knightAndRat();
    // Skill 21 moves to unit 5 and keeps its count of 1. Unit 0 is left alone because action 63
    // also uses units 0 to 2. With a maximum level of 1 there is no higher level to compare with,
    // so the rule that a raised skill must do more cannot apply.
    pack::edit(content,
               {{ActData, 21, "nUnitIndex", 5}, {ActUnit, 5, "nType", 9}, {ActData, 21, "nMaxLevel", 1}}, {});
    pack::Problems problems;
    pack::checkRuleTables(content, problems);
    // The whole report must be empty, which also shows that 1 is accepted as a maximum level.
    EXPECT_TRUE(problems.empty()) << reasons(problems);
}

}  // namespace
