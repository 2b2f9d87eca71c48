/*
 * Cross-checks the quest, event, dialogue, item and NPC tables with each other and with the
 * laid-out maps, and adds an entry to Problems for a broken rule instead of stopping. checkStory
 * needs the tables alone, while checkWorldStory also needs the World, because its rules ask who
 * stands where and which maps can be walked to. The checks read the tables through Column views,
 * where a lineOf of 0 marks a row to pass over and any other value is the line to report. Lookups
 * used by several checks, such as npcPlaces and spawnPlaces, turn map objects into sets of maps by
 * id. No check reads what another has found, so a range reported by one may still reach another,
 * and the loops over such ranges carry bounds of their own.
 */
#include <algorithm>
#include <map>
#include <set>
#include <string>

#include "checks.h"
#include "game/data/ids/event_commands.h"
#include "game/data/ids/items.h"
#include "game/data/ids/maps.h"
#include "game/data/ids/npcs.h"
#include "game/data/ids/quests.h"
#include "game/data/ids/services.h"
#include "game/data/map_records.h"
#include "game/data/tables/drops.h"
#include "game/data/tables/events.h"
#include "game/data/tables/items.h"
#include "game/data/tables/maps.h"
#include "game/data/tables/monsters.h"
#include "game/data/tables/npcs.h"
#include "game/data/tables/quests.h"
#include "game/story/dialogue_procs.h"
#include "game/story/shop_bands.h"
#include "map_graph.h"
#include "maps.h"

// The rules that quests and event scripts rely on: the engines scan every row and trust every
// number, so a wrong one silently hangs or strands the player.

namespace pack {
namespace {

// Largest value a goal may ask for; checkQuests also refuses anything below 1, so 1 and 127 pass
// while 0 and 128 are reported. The message there spells out "1-127" as text and has to change
// along with this number.
constexpr int kMaxRequirement = 127;
/// Hunt and delivery quests keep their counts in the three counters of the quest word.
constexpr int kCountedRows = 3;
// Quest types as QuestData_nType holds them. The type decides what a goal's QuestC_nOption names:
// a monster for a hunt, an item for a delivery, a dialogue for a dialogue quest.
constexpr int kHuntType = 3;
constexpr int kDeliverType = 5;
// Scripted quests are exempt from the giver checks, and a reward row that names one is reported.
constexpr int kScriptedType = 7;
constexpr int kDialogueType = 6;
/// Monsters of a type above this one are bosses, with a strong-monster row of their own.
constexpr int kLastPlainType = 3;
/// A quest spawn row of this kind brings a monster; the other kind an item.
constexpr int kSpawnsMonster = 1;
// Quest states as the second option of a quest condition holds them: 0 to 3 are accepted.
constexpr int kLastQuestState = 3;
constexpr int kRunningState = 1;
constexpr int kFinishedState = 3;
/// Condition kinds that name something.
constexpr int kQuestCondition = 0;
constexpr int kEventCondition = 1;
// An area condition keeps its map in option1 and packs its corners into option2, one byte each
// from the top: x1, y1, x2, y2.
constexpr int kAreaCondition = 3;
// Area corners are compared with this side as cell numbers that start at 0, so 47 is the last one
// accepted.
constexpr int kMapSide = 48;
// Rows count from 0, so this is the second row of EvtData, the "second command" that the message
// speaks of.
constexpr int kOpeningMovieRow = 1;

// A light view of one table column that owns nothing: the content must outlive it and its vectors
// must stay as they are meanwhile. The index is not checked, so a number read from another table
// has to be tested with that table's contains() first.
struct Column {
    const TableRows& rows;
    const std::vector<int>& values;
    int operator[](int row) const { return values[static_cast<size_t>(row)]; }
};

// Both references point into the content, not at the temporary key strings, so they stay valid
// after the return. Columns of one table share the same rows, which is why callers may ask any of
// them for lineOf.
Column column(const Content& content, const NumberColumn& of) {
    const TableRows& rows = content.tables.at(std::string(of.table.name));
    return {rows, rows.cells.at(std::string(of.field))};
}

// For both of these types the goal's item must be of a class that reports its gain and loss; a
// collected item must also have somewhere to come from.
constexpr int kCollectType = 0;
constexpr int kCarryType = 1;
/// The item classes whose gain and loss quests follow.
constexpr int kQuestItemClass = 17;
constexpr int kTrackedItemClass = 22;
// The kind of condition that waits for a monster's death; option1 is the monster.
constexpr int kKillCondition = 4;
// The message in checkRewards repeats this number as text.
constexpr int kMaxStack = 50;

// The types whose goals name an item in QuestC_nOption: 0, 1, 5 and 8. All four are checked for an
// item that exists, but only 0 and 1 go on to itemFault.
bool takesItems(int type) {
    return type == kCollectType || type == kCarryType || type == kDeliverType || type == 8;
}

/// Why a collected or carried item cannot do its part, or empty: the inventory reports only quest
/// items to the quests, and a collected one must drop from a monster or one that the quest spawns.
std::string itemFault(const Content& content, int quest, int type, int item) {
    // Reads the item's row without a test, so the caller must have made sure that the item exists;
    // checkQuests does so in the branch before its call.
    const int itemClass = column(content, ItemData_nClass)[item];
    if (itemClass != kQuestItemClass && itemClass != kTrackedItemClass)
        return "item " + std::to_string(item) + " is of class " + std::to_string(itemClass) +
               ", but only classes 17 and 22 report their gain and loss";
    // A carried item is done here: with the right class it needs no monster that drops it.
    if (type != kCollectType) return "";
    // One written drop row that names the item is enough to end the search.
    const Column dropItem = column(content, DropMon_nItemData), spawnQuest = column(content, QuestGen_nQuest);
    for (int row = 0; row < DropMon.rows; ++row)
        if (dropItem.rows.lineOf(row) && dropItem[row] == item) return "";
    for (int row = 0; row < QuestGen.rows; ++row)
        if (spawnQuest.rows.lineOf(row) && spawnQuest[row] == quest) return "";
    return "item " + std::to_string(item) + " drops from no monster, and the quest spawns none";
}

/// A dialogue that a quest asks for must be offered while the quest runs: it may wait for the
/// quest itself, or for a quest that the quest's own links wait for, but for no other.
void checkQuestDialogue(const Content& content, int quest, int dialogue, Problems& problems) {
    const Column condition = column(content, DlgProc_nCondType), value = column(content, DlgProc_nCondValue),
                 linked = column(content, QuestLink_nQuest), before = column(content, QuestLink_nPreQuest);
    // The number comes from a goal row and may name no dialogue at all, so it is tested before it
    // is used as an index below.
    if (!DlgProc.contains(dialogue) || !condition.rows.lineOf(dialogue)) return;
    // The problem is filed at the dialogue's own row, since its condition is what has to change,
    // and the text names the quest that asks for it.
    auto fault = [&](const std::string& reason) {
        problems.add(condition.rows.file, condition.rows.lineOf(dialogue),
                     "dialogue " + std::to_string(dialogue) + ", which quest " + std::to_string(quest) +
                         " asks for, " + reason);
    };
    const int kind = condition[dialogue], other = value[dialogue];
    if (kind == DlgCond::Never) fault("is never offered");
    // A dialogue that waits for no quest, or for the asking quest itself, passes. A dialogue that
    // is never offered leaves here too, so it is reported once.
    if ((kind != DlgCond::QuestBegun && kind != DlgCond::QuestFinished) || other == quest) return;
    // One link from the quest to the awaited one settles it, whatever the link's own condition is.
    // If quest 12 asks for a dialogue that waits for quest 9, a QuestLink row with nQuest 12 and
    // nPreQuest 9 makes it pass; without such a row the fault below is reported.
    for (int row = 0; row < QuestLink.rows; ++row)
        if (linked.rows.lineOf(row) && linked[row] == quest && before[row] == other) return;
    fault("is offered only once quest " + std::to_string(other) + " has " +
          (kind == DlgCond::QuestBegun ? "begun" : "finished") + ", which the quest does not wait for");
}

// Checks the goals of each written quest, row by row. The goals are the rows from nCBegin up to
// but not including nCEnd: 10 and 13 stand for rows 10, 11 and 12, and two equal numbers for no
// goals.
void checkQuests(const Content& content, Problems& problems) {
    const Column type = column(content, QuestData_nType), begin = column(content, QuestData_nCBegin),
                 end = column(content, QuestData_nCEnd), beginNpc = column(content, QuestData_nBeginNPC),
                 endNpc = column(content, QuestData_nEndNPC), goal = column(content, QuestC_nValue),
                 option = column(content, QuestC_nOption), rewardQuest = column(content, QuestF_nQuestData);
    const TableRows& quests = type.rows;
    for (int quest = 0; quest < QuestData.rows; ++quest) {
        const int line = quests.lineOf(quest);
        if (!line) continue;
        const std::string name = "quest " + std::to_string(quest);
        auto fault = [&](const std::string& reason) { problems.add(quests.file, line, name + " " + reason); };
        // An end equal to the size of the goal table is still right, because the end itself is not
        // a goal row.
        if (begin[quest] > end[quest] || end[quest] > QuestC.rows) {
            fault("has goal rows " + std::to_string(begin[quest]) + "-" + std::to_string(end[quest] - 1) +
                  ", which are not rows of quest_goals");
            // The loops below index the goal columns with this range and have no bound of their
            // own, so a quest with a broken range must not reach them.
            continue;
        }
        // Goals 4 to 7 are three rows and fit the three counters; 4 to 8 would be four and are
        // reported.
        if ((type[quest] == kHuntType || type[quest] == kDeliverType) &&
            end[quest] - begin[quest] > kCountedRows)
            fault("counts more than " + std::to_string(kCountedRows) + " goals, which its word cannot hold");
        // Asks only whether both NPCs have a place in the table; whether the party can ever meet
        // them is for checkQuestGivers, which needs the maps.
        if (type[quest] != kScriptedType &&
            (!NPCData.contains(beginNpc[quest]) || !NPCData.contains(endNpc[quest])))
            fault("is offered or reported by an NPC that does not exist");
        for (int row = begin[quest]; row < end[quest]; ++row) {
            if (goal[row] < 1 || goal[row] > kMaxRequirement)
                problems.add(goal.rows.file, goal.rows.lineOf(row),
                             name + " asks for " + std::to_string(goal[row]) + ", not 1-127");
            // The order of the two branches matters: itemFault indexes the item table, so it may
            // run only for an item that has been found to exist.
            if (takesItems(type[quest]) && !ItemData.contains(option[row]))
                problems.add(
                    goal.rows.file, goal.rows.lineOf(row),
                    name + " asks for item " + std::to_string(option[row]) + ", which does not exist");
            else if (type[quest] == kCollectType || type[quest] == kCarryType)
                if (const std::string reason = itemFault(content, quest, type[quest], option[row]);
                    !reason.empty())
                    problems.add(goal.rows.file, goal.rows.lineOf(row), name + ": " + reason);
        }
        // A dialogue quest's options are dialogue numbers, which are checked against the
        // dialogue's own condition.
        if (type[quest] == kDialogueType)
            for (int row = begin[quest]; row < end[quest]; ++row)
                checkQuestDialogue(content, quest, option[row], problems);
        // Reported at the reward's line, once for each reward row that names the scripted quest.
        if (type[quest] == kScriptedType)
            for (int row = 0; row < QuestF.rows; ++row)
                if (rewardQuest.rows.lineOf(row) && rewardQuest[row] == quest)
                    problems.add(rewardQuest.rows.file, rewardQuest.rows.lineOf(row),
                                 name + " is scripted, and a scripted quest pays nothing");
    }
}

// Looks for item rewards larger than one stack. Money is left out because its value is an amount
// and not a number of pieces.
void checkRewards(const Content& content, Problems& problems) {
    const Column item = column(content, QuestF_nOption), value = column(content, QuestF_nValue),
                 kind = column(content, ItemData_nType);
    for (int row = 0; row < QuestF.rows; ++row) {
        const int line = item.rows.lineOf(row);
        // The contains test also guards the lookup of the item's type below.
        if (!line || item[row] == ItemId::Money || !ItemData.contains(item[row])) continue;
        // Bit 0 of the item's type brings the limit into play, whatever other bits are set: a type
        // of 0x41 has it, 0x40 does not. With it, 50 pieces pass and 51 are reported.
        if ((kind[item[row]] & 1) && value[row] > kMaxStack)
            problems.add(item.rows.file, line,
                         "reward " + std::to_string(row) + " stacks " + std::to_string(value[row]) +
                             " pieces, more than the 50 a stack holds");
    }
}

// Works in two passes: first the range of condition rows each event claims, then the conditions
// themselves, whichever event they belong to. A broken range therefore does not keep the
// conditions from being checked.
void checkConditions(const Content& content, Problems& problems) {
    const Column begin = column(content, Evt_nCondBegin), end = column(content, Evt_nCondEnd),
                 kind = column(content, EvtCond_nType), option1 = column(content, EvtCond_nOption1),
                 option2 = column(content, EvtCond_nOption2);
    for (int event = 0; event < Evt.rows; ++event) {
        const int line = begin.rows.lineOf(event);
        // As with goals, the end is the row after the last, so an event without conditions has two
        // equal numbers and passes.
        if (line && (begin[event] > end[event] || end[event] > EvtCond.rows))
            problems.add(begin.rows.fileOf(event), line,
                         "event " + std::to_string(event) + ": its condition rows do not lie in the table");
    }
    for (int row = 0; row < EvtCond.rows; ++row) {
        const int line = kind.rows.lineOf(row);
        if (!line) continue;
        auto fault = [&](const std::string& reason) {
            problems.add(kind.rows.fileOf(row), line, "condition " + std::to_string(row) + " " + reason);
        };
        // Unsigned, so that the shift by 24 brings in zeros even when the top byte has its high
        // bit set and option2 itself is negative.
        const auto word = static_cast<uint32_t>(option2[row]);
        switch (kind[row]) {
        case kQuestCondition:
            if (!QuestData.contains(option1[row]) || option2[row] < 0 || option2[row] > kLastQuestState)
                fault("tests a quest state that no quest can have");
            break;
        // An event flag is either unset or set, so the value to compare with can only be 0 or 1.
        case kEventCondition:
            if (!Evt.contains(option1[row]) || (option2[row] != 0 && option2[row] != 1))
                fault("tests an event flag that does not exist");
            break;
        case kKillCondition:
            // Looks only at earlier rows, so a pair is reported once, at its later row. Three
            // conditions on one monster give three problems: one at the second row and two at the
            // third.
            for (int other = 0; other < row; ++other)
                if (kind.rows.lineOf(other) && kind[other] == kKillCondition &&
                    option1[other] == option1[row])
                    fault("waits for the death of monster " + std::to_string(option1[row]) +
                          " as condition " + std::to_string(other) +
                          " does; only the first event of a kill starts");
            break;
        case kAreaCondition: {
            // Unpacks the corners from the top byte down. 0x050A140F gives x1 5, y1 10, x2 20 and
            // y2 15, which is a good rectangle.
            const int x1 = static_cast<int>(word >> 24), y1 = static_cast<int>((word >> 16) & 0xFF),
                      x2 = static_cast<int>((word >> 8) & 0xFF), y2 = static_cast<int>(word & 0xFF);
            // Both corners belong to the area, so one with x1 equal to x2 is a single column and
            // passes. Comparing x2 and y2 with the side is enough, as x1 and y1 are no greater and
            // a byte is never negative.
            if (x1 > x2 || y1 > y2 || x2 >= kMapSide || y2 >= kMapSide)
                fault("has an area that is no rectangle of a map");
            break;
        }
        // Other kinds pass unexamined.
        default: break;
        }
    }
}

/// A quest that a scene begins when another is reported is that scene's to give, yet its giver
/// offers it as well once its level is reached and its links allow: without a link that waits for
/// the report, the giver sends the party on before the story has come that far.
void checkSceneBegunQuests(const Content& content, Problems& problems) {
    const Column condBegin = column(content, Evt_nCondBegin), condEnd = column(content, Evt_nCondEnd),
                 kind = column(content, EvtCond_nType), option1 = column(content, EvtCond_nOption1),
                 option2 = column(content, EvtCond_nOption2), dataIndex = column(content, Evt_nDataIndex),
                 dataCount = column(content, Evt_nDataCount), command = column(content, EvtData_nCmd),
                 p1 = column(content, EvtData_nParam1), type = column(content, QuestData_nType),
                 linked = column(content, QuestLink_nQuest), pre = column(content, QuestLink_nPreQuest),
                 finished = column(content, QuestLink_nCondition);
    // For each event, first gathers the quests whose report it waits for, then looks through its
    // commands for quests it begins, and last asks the links whether such a quest waits for one of
    // those reports.
    for (int event = 0; event < Evt.rows; ++event) {
        if (!condBegin.rows.lineOf(event)) continue;
        std::set<int> reported;
        // The second bound is needed because checkConditions reports a range that runs past the
        // table but does not mend it.
        for (int c = condBegin[event]; c < condEnd[event] && c < EvtCond.rows; ++c)
            if (kind[c] == kQuestCondition && option2[c] == kFinishedState) reported.insert(option1[c]);
        // An event that waits for no report is outside this rule.
        if (reported.empty()) continue;
        for (int row = dataIndex[event]; row < dataIndex[event] + dataCount[event] && row < EvtData.rows;
             ++row) {
            const int quest = p1[row];
            // A scripted quest is let through because the rule concerns a giver's offer, and
            // scripted quests are exempt from having a giver.
            if (command[row] != EvtCmd::QuestBegin || !QuestData.contains(quest) ||
                type[quest] == kScriptedType)
                continue;
            bool waits = false;
            // One link is enough, if its condition is 1 and it names any of the reported quests.
            // When an event waits for the report of quest 7 and begins quest 8, the link needs
            // nQuest 8, nPreQuest 7 and nCondition 1; with another condition it does not count.
            for (int link = 0; link < QuestLink.rows; ++link)
                waits = waits || (linked.rows.lineOf(link) && linked[link] == quest && finished[link] == 1 &&
                                  reported.contains(pre[link]));
            // The set is sorted, so the message names the lowest-numbered of the reported quests
            // when there are several.
            if (!waits)
                problems.add(command.rows.fileOf(row), command.rows.lineOf(row),
                             "event " + std::to_string(event) + " begins quest " + std::to_string(quest) +
                                 " once quest " + std::to_string(*reported.begin()) +
                                 " is reported, but no link keeps its giver from offering it before");
        }
    }
}

// The commands whose second parameter is a row of the event lines. A new command that shows text
// belongs here, or its line goes unchecked.
bool showsLine(int command) {
    return command == EvtCmd::NpcSay || command == EvtCmd::MonsterSay || command == EvtCmd::HeroSay ||
           command == EvtCmd::Caption;
}

// Checks script rows one at a time, without regard to the event that runs them.
void checkScriptRows(const Content& content, Problems& problems) {
    const Column command = column(content, EvtData_nCmd), p1 = column(content, EvtData_nParam1),
                 p2 = column(content, EvtData_nParam2), p3 = column(content, EvtData_nParam3);
    const TableRows& script = command.rows;
    for (int row = 0; row < EvtData.rows; ++row) {
        const int line = script.lineOf(row);
        if (!line) continue;
        auto fault = [&](const std::string& reason) {
            problems.add(script.fileOf(row), line, "script row " + std::to_string(row) + " " + reason);
        };
        // A caption plays a movie unless its first parameter is 1. It counts as a line shown
        // either way, so a movie's second parameter is checked below as well.
        const bool movie = command[row] == EvtCmd::Caption && p1[row] != 1;
        if (row == kOpeningMovieRow && !movie)
            fault(
                "is where the opening movie plays: the second command of event 0 must be \"caption movie\"");
        // The row must exist before its text is asked for, and a row that fails gets one of the
        // two messages, not both.
        if (showsLine(command[row])) {
            if (!EvtDlg.contains(p2[row]))
                fault("shows line " + std::to_string(p2[row]) + ", which is no row of event_lines");
            else if (!content.textLine("en", EvtDlg_strText.name(), p2[row]))
                fault("shows line " + std::to_string(p2[row]) + ", which has no English text");
        }
        // The third parameter is the item for this command, as it is for GiveItems in
        // sealObtainable.
        if (command[row] == EvtCmd::TakeItems && p3[row] == ItemId::Money)
            fault("takes gold away; command 44 cannot take money");
    }
}

/// The NPCs that stand on some map, and the maps each of them stands on.
std::map<int, std::set<int>> npcPlaces(const World& world) {
    // Built from the maps as laid out. An NPC who stands twice on one map is counted once for it,
    // and one who stands nowhere has no entry, so readers must use find or contains.
    std::map<int, std::set<int>> places;
    for (const auto& [id, authored] : world.maps)
        for (const MapObjectEntry& object : laidOutMap(world, id).objects)
            if (object.kind == static_cast<int>(MapObjectKind::Npc)) places[object.id].insert(id);
    return places;
}

/// The NPCs that an event script puts on a map: made, recorded as placed or put in another's stead.
std::set<int> npcsOfScripts(const Content& content) {
    // Takes in the scripts of all events without asking whether the event can start or on which
    // map it runs; checkEventSpeakers follows the commands in order where that matters.
    const Column command = column(content, EvtData_nCmd), p1 = column(content, EvtData_nParam1),
                 p2 = column(content, EvtData_nParam2), p3 = column(content, EvtData_nParam3);
    constexpr int kReplacedByNpc = 4;
    std::set<int> npcs;
    for (int row = 0; row < EvtData.rows; ++row) {
        if (!command.rows.lineOf(row)) continue;
        if (command[row] == EvtCmd::NpcAppear || command[row] == EvtCmd::RecordNpcPlaced)
            npcs.insert(p1[row]);
        // In a replacement the second parameter tells what comes and the third who. Replacing a
        // monster can bring an NPC too, so both commands count.
        if ((command[row] == EvtCmd::NpcReplace || command[row] == EvtCmd::MonsterReplace) &&
            p2[row] == kReplacedByNpc)
            npcs.insert(p3[row]);
    }
    return npcs;
}

// Bit of ItemData_nType that marks an item for sale. It is tested with &, so the other bits, such
// as the stacking bit 0, may be set beside it.
constexpr int kShopFlag = 0x40;

// An NPC may have several service rows, so the whole table is searched until one matches both the
// NPC and the service.
bool offers(const Content& content, int npc, int service) {
    const Column who = column(content, NPCSpec_nNPCData), what = column(content, NPCSpec_nType);
    for (int row = 0; row < NPCSpec.rows; ++row)
        if (who.rows.lineOf(row) && who[row] == npc && what[row] == service) return true;
    return false;
}

// A quest's giver and the NPC it is reported to must each be within reach: standing on a map that
// can be walked to, or brought by a script.
void checkQuestGivers(const Content& content, const World& world, const std::map<int, std::set<int>>& places,
                      Problems& problems) {
    const std::set<int> scripted = npcsOfScripts(content);
    // Worked out once before the loop, since it does not depend on the quest.
    const std::set<int> walkable = walkableMaps(content, world);
    const Column type = column(content, QuestData_nType), beginNpc = column(content, QuestData_nBeginNPC),
                 endNpc = column(content, QuestData_nEndNPC);
    // One walkable map among those the NPC stands on is enough.
    auto reachable = [&](int npc) {
        const auto found = places.find(npc);
        return found != places.end() &&
               std::ranges::any_of(found->second, [&](int map) { return walkable.contains(map); });
    };
    for (int quest = 0; quest < QuestData.rows; ++quest) {
        const int line = type.rows.lineOf(quest);
        if (!line || type[quest] == kScriptedType) continue;
        for (const int npc : {beginNpc[quest], endNpc[quest]}) {
            // WaitingHero is excused from standing anywhere, and an NPC that a script brings is
            // accepted even with no place on a map.
            if (npc == NpcId::WaitingHero || reachable(npc) || scripted.contains(npc)) continue;
            // When one NPC both offers and reports the quest, the text says "offered", as that
            // fails first.
            const std::string task = npc == beginNpc[quest] ? "offered" : "reported";
            problems.add(
                type.rows.file, line,
                "quest " + std::to_string(quest) + " needs NPC " + std::to_string(npc) +
                    (places.contains(npc)
                         ? ", who stands only on maps that the party cannot walk to from the start, "
                           "so it can never be " +
                               task
                         : ", who stands on no map and whom no event brings, so it can never be " + task));
            // One problem for a quest is enough: a missing giver hides a missing receiver until
            // the giver is put right.
            break;
        }
    }
}

// Goes through the NPCs that stand on some map and compares the place of each keeper of a weapon
// or armour shop with kShopBands. The message lists the maps as text, so it has to follow when the
// bands change.
void checkEquipmentShops(const Content& content, const std::map<int, std::set<int>>& places,
                         Problems& problems) {
    const TableRows& npcs = content.tables.at(std::string(NPCData.name));
    for (const auto& [npc, maps] : places) {
        if (!offers(content, npc, NpcFunc::ShopWeapons) && !offers(content, npc, NpcFunc::ShopArmour))
            continue;
        // A keeper on several maps is judged on each, so a good map does not excuse a bad one.
        for (const int map : maps)
            if (std::ranges::none_of(kShopBands, [map](const ShopBand& band) { return band.map == map; }))
                problems.add(npcs.file, npcs.lineOf(npc),
                             "NPC " + std::to_string(npc) + " keeps a class shop on map " +
                                 std::to_string(map) +
                                 ", where the shelves stay empty: only maps 174, 178, 184, 189, 196, 200 and "
                                 "205 make equipment");
    }
}

// Type of a dialogue answer that hands over an item; the answer's option text then holds the
// item's number.
constexpr int kGivesItem = 1;

// Steps through language, text table and row with find, which adds nothing to the constant maps; a
// miss at any step gives an empty text, the same as a row whose text is empty.
std::string englishText(const Content& content, const std::string& name, int row) {
    const auto set = content.texts.find("en");
    if (set == content.texts.end()) return "";
    const auto texts = set->second.find(name);
    if (texts == set->second.end()) return "";
    const auto found = texts->second.find(row);
    return found == texts->second.end() ? "" : found->second;
}

// The two seals must match those named in sealObtainable, which lists them again for its sale and
// text checks.
bool isOfflineSeal(int item) {
    return item == ItemId::RewardSeal || item == ItemId::ClassCharm;
}

/// Whether a seal that turns into a hero offline can be had: bought where the consumables are
/// sold, paid as a reward, given by a dialogue answer or by an event.
bool sealObtainable(const Content& content, const std::map<int, std::set<int>>& places) {
    // Tries the four sources in turn and stops at the first that holds: sale, quest reward,
    // dialogue answer, event command.
    const Column kind = column(content, ItemData_nType);
    bool sold = false;
    // The casts give the list one plain int type. A seal without a written row is not sold,
    // whatever its type cell holds.
    for (const int seal : {static_cast<int>(ItemId::RewardSeal), static_cast<int>(ItemId::ClassCharm)})
        sold = sold || (kind.rows.lineOf(seal) && (kind[seal] & kShopFlag));
    // The shop flag alone does not count: some placed NPC must also offer the consumables service.
    if (sold)
        for (const auto& [npc, maps] : places)
            if (offers(content, npc, NpcFunc::ShopConsumables)) return true;
    const Column reward = column(content, QuestF_nOption);
    for (int row = 0; row < QuestF.rows; ++row)
        if (reward.rows.lineOf(row) && isOfflineSeal(reward[row])) return true;
    const Column answer = column(content, DlgSel_nType);
    for (int row = 0; row < DlgSel.rows; ++row) {
        if (!answer.rows.lineOf(row) || answer[row] != kGivesItem) continue;
        const std::string text = englishText(content, DlgSel_strOption.name(), row);
        // Compares text with text, so the option must be exactly the digits of the number: "312"
        // matches, while "0312" or "312 " would not.
        if (text == std::to_string(ItemId::RewardSeal) || text == std::to_string(ItemId::ClassCharm))
            return true;
    }
    const Column command = column(content, EvtData_nCmd), given = column(content, EvtData_nParam3);
    for (int row = 0; row < EvtData.rows; ++row)
        if (command.rows.lineOf(row) && command[row] == EvtCmd::GiveItems && isOfflineSeal(given[row]))
            return true;
    return false;
}

// Checks what the recruiting quest depends on: its type, a seal to be had, and a way into the
// heroes' room. The three are reported separately, at the quest's line, so one run can show them
// all.
void checkRecruiting(const Content& content, const std::map<int, std::set<int>>& places, Problems& problems) {
    const Column type = column(content, QuestData_nType);
    const int line = type.rows.lineOf(QuestId::Recruit);
    // With no recruiting quest written there is nothing to hold to these rules.
    if (!line) return;
    constexpr int kPartyType = 4;
    const std::string name = "quest " + std::to_string(QuestId::Recruit);
    if (type[QuestId::Recruit] != kPartyType)
        problems.add(type.rows.file, line, name + " is the recruiting quest and must be of type 4");
    if (!sealObtainable(content, places))
        problems.add(type.rows.file, line,
                     name +
                         " asks for a companion, but no seal that makes a hero offline (312 or 343) "
                         "is sold, paid or given anywhere");
    const Column from = column(content, MapWarp_nMap1), to = column(content, MapWarp_nMap2);
    bool room = false;
    // Either end of a warp may be the room, so a row that starts there counts as much as one that
    // leads there.
    for (int row = 0; row < MapWarp.rows; ++row)
        room = room ||
               (from.rows.lineOf(row) && (from[row] == MapId::HeroesRoom || to[row] == MapId::HeroesRoom));
    if (!room)
        problems.add(type.rows.file, line,
                     name + " asks for a companion, but no warp leads to the heroes' room, where they wait");
}

/// A sign shows the notice of its own id; one without a notice opens an empty page.
void checkSigns(const Content& content, const World& world, Problems& problems) {
    const TableRows& notices = content.tables.at(std::string(Notice.name));
    for (const auto& [id, authored] : world.maps)
        for (const MapObjectEntry& object : laidOutMap(world, id).objects)
            if (object.kind == static_cast<int>(MapObjectKind::MapObject) &&
                (!Notice.contains(object.id) || !notices.lineOf(object.id)))
                problems.add(authored.file, 0,
                             "map " + std::to_string(id) + ": the sign " + std::to_string(object.id) +
                                 " at (" + std::to_string(object.x) + ", " + std::to_string(object.y) +
                                 ") has no row in signs.tsv, so it shows nothing");
}

/// A hunt can be finished only when its monsters come: from a spawn point of some map, a spawn of
/// the quest itself, or an event that brings them.
void checkHuntTargets(const Content& content, const World& world, Problems& problems) {
    // Gathers into one set the monsters that map spawn points and event commands bring, then
    // compares hunt goals with it. Which map a monster comes on plays no part here.
    std::set<int> spawned;
    for (const auto& [id, authored] : world.maps)
        for (const MapObjectEntry& object : laidOutMap(world, id).objects)
            if (object.kind == static_cast<int>(MapObjectKind::MonsterSpawn)) spawned.insert(object.id);
    const Column command = column(content, EvtData_nCmd), p1 = column(content, EvtData_nParam1);
    for (int row = 0; row < EvtData.rows; ++row)
        if (command.rows.lineOf(row) && command[row] == EvtCmd::MonsterAppear) spawned.insert(p1[row]);
    const Column type = column(content, QuestData_nType), begin = column(content, QuestData_nCBegin),
                 end = column(content, QuestData_nCEnd), monster = column(content, QuestC_nOption),
                 spawnQuest = column(content, QuestGen_nQuest);
    for (int quest = 0; quest < QuestData.rows; ++quest) {
        if (!type.rows.lineOf(quest) || type[quest] != kHuntType) continue;
        bool ownSpawns = false;
        // Quest spawns are not added to the shared set, because they serve only their own quest; a
        // hunt that has such rows is left out of the comparison.
        for (int row = 0; row < QuestGen.rows; ++row)
            ownSpawns = ownSpawns || (spawnQuest.rows.lineOf(row) && spawnQuest[row] == quest);
        if (ownSpawns) continue;
        // The bound against QuestC.rows keeps a range that checkQuests reported from reading past
        // the goal table.
        for (int row = begin[quest]; row < end[quest] && row < QuestC.rows; ++row)
            if (!spawned.contains(monster[row]))
                problems.add(monster.rows.file, monster.rows.lineOf(row),
                             "quest " + std::to_string(quest) + " hunts monster " +
                                 std::to_string(monster[row]) +
                                 ", which no map, quest spawn or event brings");
    }
}

/// The monsters that the maps' own spawn points bring, map by map. What a quest brings stands only
/// while the quest runs: a scene counts it only when it waits for that quest.
std::map<int, std::set<int>> spawnPlaces(const World& world) {
    // The counterpart of npcPlaces for monsters; checkEventSpeakers uses the two side by side.
    std::map<int, std::set<int>> places;
    for (const auto& [id, authored] : world.maps)
        for (const MapObjectEntry& object : laidOutMap(world, id).objects)
            if (object.kind == static_cast<int>(MapObjectKind::MonsterSpawn)) places[object.id].insert(id);
    return places;
}

/// A boss that a quest sends the party after must come only while that quest runs: a map's own
/// spawn point would bring it back on every later visit, beside the keeper it stood for, and a
/// quest spawn that comes again would raise it anew within the visit.
void checkBossSpawns(const Content& content, const World& world, Problems& problems) {
    // Two separate rules: a hunted boss must have no spawn point on a map, and a boss from a quest
    // spawn, hunted or not, must not come again.
    const Column type = column(content, QuestData_nType), begin = column(content, QuestData_nCBegin),
                 end = column(content, QuestData_nCEnd), target = column(content, QuestC_nOption),
                 monsterType = column(content, Monster_nType);
    // The number comes from a goal or spawn row and may be unknown, so it is tested before the
    // type is read. Types 0 to 3 are plain monsters and 4 is the first that counts as a boss.
    auto boss = [&](int monster) {
        return Monster.contains(monster) && monsterType.rows.lineOf(monster) &&
               monsterType[monster] > kLastPlainType;
    };
    std::map<int, int> huntedBy;  // boss, the first quest that hunts it
    for (int quest = 0; quest < QuestData.rows; ++quest) {
        if (!type.rows.lineOf(quest) || type[quest] != kHuntType) continue;
        // try_emplace leaves an existing entry alone: if quests 5 and 9 both hunt boss 60, the
        // message names quest 5.
        for (int row = begin[quest]; row < end[quest] && row < QuestC.rows; ++row)
            if (boss(target[row])) huntedBy.try_emplace(target[row], quest);
    }
    for (const auto& [id, authored] : world.maps)
        for (const MapObjectEntry& object : laidOutMap(world, id).objects) {
            if (object.kind != static_cast<int>(MapObjectKind::MonsterSpawn)) continue;
            const auto hunt = huntedBy.find(object.id);
            if (hunt == huntedBy.end()) continue;
            problems.add(authored.file, 0,
                         "map " + std::to_string(id) + " spawns boss " + std::to_string(object.id) + " at (" +
                             std::to_string(object.x) + ", " + std::to_string(object.y) + "), which quest " +
                             std::to_string(hunt->second) +
                             " hunts: it would stand again after the quest; bring it by the quest's spawn");
        }
    const Column kind = column(content, QuestGen_nType), monster = column(content, QuestGen_nID),
                 respawn = column(content, QuestGen_nGenTime);
    // A time of 0 means that the boss does not come again, so any other value is reported.
    for (int row = 0; row < QuestGen.rows; ++row)
        if (kind.rows.lineOf(row) && kind[row] == kSpawnsMonster && boss(monster[row]) && respawn[row] != 0)
            problems.add(kind.rows.file, kind.rows.lineOf(row),
                         "quest spawn " + std::to_string(row) + " brings boss " +
                             std::to_string(monster[row]) + " again " + std::to_string(respawn[row]) +
                             " ticks after it falls; a boss comes once a visit (nGenTime 0)");
}

/// The maps an event is sure to start on, when its conditions say so: the map of an area it waits
/// for, the maps where the monster whose death starts it spawns, or where the quest whose report
/// starts it is reported (it starts at the scan right after the report). Empty when they do not.
std::set<int> startingMaps(const Content& content, const std::map<int, std::set<int>>& npcs,
                           const std::map<int, std::set<int>>& monsters, int event) {
    // Goes through the event's conditions and keeps the best evidence of its place: an area
    // outranks a kill, and a kill outranks a report.
    const Column begin = column(content, Evt_nCondBegin), end = column(content, Evt_nCondEnd),
                 kind = column(content, EvtCond_nType), option1 = column(content, EvtCond_nOption1),
                 option2 = column(content, EvtCond_nOption2), endNpc = column(content, QuestData_nEndNPC);
    // Returns a copy, so that an id without an entry can give an empty set and the shared maps
    // stay untouched.
    auto mapsOf = [](const std::map<int, std::set<int>>& places, int id) {
        const auto found = places.find(id);
        return found == places.end() ? std::set<int>{} : found->second;
    };
    std::set<int> killed, reported;
    for (int row = begin[event]; row < end[event] && EvtCond.contains(row); ++row) {
        // An area names its map outright, so nothing in the remaining rows can add to it.
        if (kind[row] == kAreaCondition) return {option1[row]};
        if (kind[row] == kKillCondition) killed = mapsOf(monsters, option1[row]);
        if (kind[row] == kQuestCondition && option2[row] == kFinishedState &&
            QuestData.contains(option1[row]))
            reported = mapsOf(npcs, endNpc[option1[row]]);
    }
    // A monster that no spawn point brings leaves the killed set empty, and the report's maps are
    // used instead. If both are empty the caller learns nothing about the starting map.
    return killed.empty() ? reported : killed;
}

/// The monsters that a quest's own spawns bring onto each map while the quests an event waits to see
/// running run, by map: a boss that comes only while the party is sent to fight it stands in its
/// room for the scenes that wait for that errand.
std::map<int, std::set<int>> questSpawnsWaitedFor(const Content& content, int event) {
    // The result runs from map to monsters, the other way round from npcPlaces and spawnPlaces,
    // because the caller asks about one map at a time.
    const Column begin = column(content, Evt_nCondBegin), end = column(content, Evt_nCondEnd),
                 kind = column(content, EvtCond_nType), option1 = column(content, EvtCond_nOption1),
                 option2 = column(content, EvtCond_nOption2), spawnMap = column(content, QuestGen_nMap),
                 spawnType = column(content, QuestGen_nType), spawnId = column(content, QuestGen_nID),
                 spawnQuest = column(content, QuestGen_nQuest);
    constexpr int kSpawnedMonster = 1;
    std::map<int, std::set<int>> brought;
    for (int row = begin[event]; row < end[event] && EvtCond.contains(row); ++row) {
        // Only a condition on the running state counts: a quest's spawns stand while it runs, so
        // waiting for its report does not promise them.
        if (kind[row] != kQuestCondition || option2[row] != kRunningState) continue;
        for (int spawn = 0; spawn < QuestGen.rows; ++spawn)
            if (spawnQuest.rows.lineOf(spawn) && spawnQuest[spawn] == option1[row] &&
                spawnType[spawn] == kSpawnedMonster)
                brought[spawnMap[spawn]].insert(spawnId[spawn]);
    }
    return brought;
}

/// A line spoken by an NPC or a monster that is not on the map shows without a name and nobody
/// turns to speak it; a walk of someone absent does nothing. Whoever an event makes speak or walk
/// must stand on every map it can start on, or come with an earlier command of the script.
void checkEventSpeakers(const Content& content, const World& world, const std::map<int, std::set<int>>& npcs,
                        Problems& problems) {
    // Plays each event's script through in order, keeping track of the maps it may be on and of
    // whom its commands have brought so far. The order of rows matters: an appearance after the
    // speech does not help the speaker.
    const std::map<int, std::set<int>> monsters = spawnPlaces(world);
    const Column first = column(content, Evt_nDataIndex), count = column(content, Evt_nDataCount),
                 command = column(content, EvtData_nCmd), p1 = column(content, EvtData_nParam1),
                 p2 = column(content, EvtData_nParam2), p3 = column(content, EvtData_nParam3);
    constexpr int kReplacedByNpc = 4;
    for (int event = 0; event < Evt.rows; ++event) {
        if (!first.rows.lineOf(event)) continue;
        // An empty set means the starting place is unknown; the loop over the maps then does
        // nothing, and no speaker is reported until a LoadMap fixes the place.
        std::set<int> maps = startingMaps(content, npcs, monsters, event);
        const std::map<int, std::set<int>> questSpawns = questSpawnsWaitedFor(content, event);
        std::set<int> broughtNpcs, broughtMonsters;
        for (int row = first[event]; row < first[event] + count[event] && EvtData.contains(row); ++row) {
            const int cmd = command[row];
            // From here on the place is certain, whatever the event started from. Those brought
            // earlier were brought to the map just left, so they no longer count.
            if (cmd == EvtCmd::LoadMap) {
                maps = {p2[row]};
                broughtNpcs.clear();
                broughtMonsters.clear();
            }
            if (cmd == EvtCmd::NpcAppear || cmd == EvtCmd::RecordNpcPlaced) broughtNpcs.insert(p1[row]);
            if (cmd == EvtCmd::MonsterAppear) broughtMonsters.insert(p1[row]);
            if ((cmd == EvtCmd::NpcReplace || cmd == EvtCmd::MonsterReplace) && p2[row] == kReplacedByNpc)
                broughtNpcs.insert(p3[row]);
            const bool npc =
                cmd == EvtCmd::NpcSay || cmd == EvtCmd::NpcWalk || cmd == EvtCmd::NpcWalkWithCamera;
            const bool monster = cmd == EvtCmd::MonsterSay || cmd == EvtCmd::MonsterWalk;
            if (!npc && !monster) continue;
            // Someone the script itself has brought is present on whichever map the event started,
            // so the places need no search.
            if ((npc ? broughtNpcs : broughtMonsters).contains(p1[row])) continue;
            const std::map<int, std::set<int>>& stands = npc ? npcs : monsters;
            const auto found = stands.find(p1[row]);
            // Every possible map must have the speaker. If an event can start on maps 12 and 15
            // and NPC 30 stands only on 12, map 12 passes and map 15 is reported.
            for (const int map : maps) {
                if (found != stands.end() && found->second.contains(map)) continue;
                const auto spawned = questSpawns.find(map);
                // Quest spawns are consulted for monsters only; an NPC with the same number must
                // not be taken for one of them.
                if (monster && spawned != questSpawns.end() && spawned->second.contains(p1[row])) continue;
                problems.add(command.rows.fileOf(row), command.rows.lineOf(row),
                             "event " + std::to_string(event) + ": " + (npc ? "NPC " : "monster ") +
                                 std::to_string(p1[row]) +
                                 (cmd == EvtCmd::NpcSay || cmd == EvtCmd::MonsterSay ? " speaks" : " walks") +
                                 " on map " + std::to_string(map) +
                                 ", where it does not stand and no earlier command brings it");
                // The first map that lacks the speaker is enough, so a script row is reported at
                // most once.
                break;
            }
        }
    }
}

/// A bestiary's entry is filled only by a kill made while its quest runs, which may be long after
/// the party first passed by; so every entry names a monster that a map the party can walk to keeps
/// bringing on its own spawn points, never a boss that comes once.
void checkScrollMonsters(const Content& content, const World& world, Problems& problems) {
    // First collects what the spawn points of walkable maps bring, then holds each entry against
    // it. Unlike checkHuntTargets it counts neither quest spawns nor event commands, as those do
    // not keep bringing the monster.
    const Column monster = column(content, NScroll_nMonster), monsterType = column(content, Monster_nType);
    std::set<int> respawning;
    for (const int map : walkableMaps(content, world)) {
        // A map number without an entry in the world is dropped before it is laid out.
        if (!world.maps.contains(map)) continue;
        for (const MapObjectEntry& object : laidOutMap(world, map).objects)
            if (object.kind == static_cast<int>(MapObjectKind::MonsterSpawn)) respawning.insert(object.id);
    }
    for (int row = 0; row < NScroll.rows; ++row) {
        if (!monster.rows.lineOf(row) || !Monster.contains(monster[row])) continue;
        const std::string entry =
            "collection row " + std::to_string(row) + " names monster " + std::to_string(monster[row]);
        // The boss test comes first, so a boss is reported even when a walkable map has a spawn
        // point for it, and it gets this message alone.
        if (monsterType.rows.lineOf(monster[row]) && monsterType[monster[row]] > kLastPlainType)
            problems.add(monster.rows.file, monster.rows.lineOf(row),
                         entry + ", a boss that comes only once, so a scroll taken later is never filled");
        else if (!respawning.contains(monster[row]))
            problems.add(monster.rows.file, monster.rows.lineOf(row),
                         entry + ", which no spawn point of a map the party can walk to brings");
    }
}

}  // namespace

// The NPC places are built once and handed to the four checks that need them. The checks only add
// to the problems, so their order sets the order of the report and nothing else.
void checkWorldStory(const Content& content, const World& world, Problems& problems) {
    const std::map<int, std::set<int>> places = npcPlaces(world);
    checkSigns(content, world, problems);
    checkQuestGivers(content, world, places, problems);
    checkEventSpeakers(content, world, places, problems);
    checkHuntTargets(content, world, problems);
    checkBossSpawns(content, world, problems);
    checkScrollMonsters(content, world, problems);
    checkEquipmentShops(content, places, problems);
    checkRecruiting(content, places, problems);
}

// The rules that can be judged from the tables alone, without laying out a map.
void checkStory(const Content& content, Problems& problems) {
    checkQuests(content, problems);
    checkRewards(content, problems);
    checkConditions(content, problems);
    checkScriptRows(content, problems);
    checkSceneBegunQuests(content, problems);
}

}  // namespace pack
