/*
 * Cross-checks the content tables, texts and maps that concern NPCs, and reports what breaks their
 * services, chests, dialogues or looks in play. Three entry points take the loaded content: one
 * runs the table rules in a row, the other two compare figures with the drawn images and with the
 * NPCs standing on the same map. They all read through one small wrapper that turns a column and
 * row into a value and a fault into a problem at the row's source line. The checks change no
 * content and pass nothing to one another; their results meet in the shared problem list.
 */
#include <algorithm>
#include <charconv>
#include <map>
#include <set>
#include <span>
#include <sstream>
#include <string>

#include "bundle.h"
#include "checks.h"
#include "game/data/ids/event_commands.h"
#include "game/data/ids/npcs.h"
#include "game/data/ids/services.h"
#include "game/data/tables/drops.h"
#include "game/data/tables/events.h"
#include "game/data/tables/items.h"
#include "game/data/tables/npcs.h"
#include "game/data/tables/padding.h"
#include "game/data/tables/quests.h"
#include "game/story/dialogue_procs.h"
#include "game/world/field_drawing.h"
#include "maps.h"

namespace pack {
namespace {

/// The services whose opening refuses or asks in a message box: opened straight from the field,
/// that box would never be seen, so their talk list must stay on screen.
constexpr int kAskingServices[] = {NpcFunc::Inn,         NpcFunc::Recruit,       NpcFunc::SendAway,
                                   NpcFunc::Revive,      NpcFunc::ServerStorage, NpcFunc::OnlineService,
                                   NpcFunc::Arena,       NpcFunc::GuildFound,    NpcFunc::TradeIn,
                                   NpcFunc::SiegeStatus, NpcFunc::OnlineGate};
/// Chests open on the first frame of their service: a list in front of them only delays that.
constexpr int kAtOnceServices[] = {NpcFunc::Chest, NpcFunc::Container};

// One pair of NPC and required service. An NPC that needs several services has several entries,
// and each entry is tested and reported by itself.
struct NpcNeeds {
    int npc;
    int service;
};
/// NPCs that the rules place or create, and the services that make them what the rules expect.
constexpr NpcNeeds kNpcNeeds[] = {
    {NpcId::WaitingHero, NpcFunc::HeroEquipment}, {NpcId::WaitingHero, NpcFunc::HeroSkills},
    {NpcId::WaitingHero, NpcFunc::Recruit},       {NpcId::WaitingHero, NpcFunc::SendAway},
    {NpcId::LockedChest, NpcFunc::Chest},         {NpcId::Coffer, NpcFunc::Container},
    {NpcId::Coffer + 1, NpcFunc::Container},      {NpcId::Coffer + 2, NpcFunc::Container},
    {NpcId::Coffer + 3, NpcFunc::Container},      {NpcId::Coffer + 4, NpcFunc::Container},
    {NpcId::Coffer + 5, NpcFunc::Container},      {NpcId::Coffer + 6, NpcFunc::Container},
};

// Read access to the content plus a way to report against a row. It holds references, so content
// and problem list must outlive it. Its methods are const, yet add() still writes to the problem
// list, because constness does not reach through a reference member; that lets the checks take it
// as a const reference.
class Checker {
public:
    Checker(const Content& content, Problems& problems) : content_(content), problems_(problems) {}

    // The lookup uses at(), so a table absent from the content throws std::out_of_range instead of
    // being reported. A caller that may run on partial content has to test for the table first, as
    // checkNpcFigures does.
    const TableRows& rows(const Table& table) const { return content_.tables.at(std::string(table.name)); }
    // A column that the content leaves out altogether reads as its blank value in every row, so
    // callers need no case for it. The row is not checked here: it must lie within the table.
    int cell(const NumberColumn& column, int row) const {
        const TableRows& table = rows(column.table);
        const auto cells = table.cells.find(std::string(column.field));
        return cells == table.cells.end() ? column.options.blank : cells->second[static_cast<size_t>(row)];
    }
    bool authored(const Table& table, int row) const { return rows(table).lineOf(row) != 0; }
    // Reads the English text set. A missing set, column or row gives an empty string, which a
    // caller cannot tell from a text that is written but empty.
    std::string text(const TextColumnBase& column, int row) const {
        const auto set = content_.texts.find("en");
        if (set == content_.texts.end()) return "";
        const auto texts = set->second.find(column.name());
        if (texts == set->second.end()) return "";
        const auto found = texts->second.find(row);
        return found == texts->second.end() ? "" : found->second;
    }
    void add(const Table& table, int row, const std::string& reason) const {
        problems_.add(rows(table).file, rows(table).lineOf(row), reason);
    }

private:
    const Content& content_;
    Problems& problems_;
};

// Judges the service rows first, then the options of the service types, and last the services that
// lead back to the talk list. The last pass compares every such row with the whole table, as the
// rows of one NPC need not be neighbours.
void checkServices(const Checker& c) {
    for (int row = 0; row < NPCSpec.rows; ++row) {
        if (!c.authored(NPCSpec, row)) continue;
        if (!NPCData.contains(c.cell(NPCSpec_nNPCData, row)))
            c.add(NPCSpec, row, "NPCSpec_nNPCData names no NPC");
        if (c.cell(NPCSpec_nType, row) >= kNpcFuncCount)
            c.add(NPCSpec, row,
                  "NPCSpec_nType is " + std::to_string(c.cell(NPCSpec_nType, row)) +
                      ", but function types are 0-" + std::to_string(kNpcFuncCount - 1));
    }
    // Service types without an authored row are passed over, so a content set need not define them
    // all.
    auto wants = [&](int type, int opt) {
        if (c.authored(NPCType, type) && c.cell(NPCType_nOpt, type) != opt)
            c.add(NPCType, type, "service " + std::to_string(type) + " needs nOpt " + std::to_string(opt));
    };
    for (const int type : kAskingServices) wants(type, 1);
    for (const int type : kAtOnceServices) wants(type, 0);
    // Leaving a waiting hero's equipment or skills goes back to the talk list; were that the NPC's
    // only service, the list would open it again at once and the player could never leave.
    for (int row = 0; row < NPCSpec.rows; ++row) {
        if (!c.authored(NPCSpec, row)) continue;
        const int type = c.cell(NPCSpec_nType, row);
        if (type != NpcFunc::HeroEquipment && type != NpcFunc::HeroSkills) continue;
        const int npc = c.cell(NPCSpec_nNPCData, row);
        int offered = 0;
        // The count includes the row under test, so 1 means that the NPC has nothing else to offer
        // and 2 is the least that passes.
        for (int other = 0; other < NPCSpec.rows; ++other)
            offered += c.authored(NPCSpec, other) && c.cell(NPCSpec_nNPCData, other) == npc;
        if (offered < 2)
            c.add(NPCSpec, row,
                  "service " + std::to_string(type) + " returns to the talk list, so NPC " +
                      std::to_string(npc) + " must offer something else too, or the player cannot leave it");
    }
}

// Works from the list of needs to the table: for each need it scans the service rows for one with
// both the NPC and the service. A waiting hero without any service rows therefore gives four
// problems, one for each of its entries.
void checkNpcNeeds(const Checker& c) {
    for (const NpcNeeds& need : kNpcNeeds) {
        // An NPC that the content does not define owes no services.
        if (!c.authored(NPCData, need.npc)) continue;
        bool offered = false;
        for (int row = 0; row < NPCSpec.rows; ++row)
            offered |=
                c.cell(NPCSpec_nNPCData, row) == need.npc && c.cell(NPCSpec_nType, row) == need.service;
        if (!offered)
            c.add(NPCData, need.npc,
                  "NPC " + std::to_string(need.npc) + " needs an NPCSpec row of service " +
                      std::to_string(need.service));
    }
}

/// The drop events of an NPC are the rows of this object type.
constexpr int kNpcDropObject = 1;
// The coffers of all levels have consecutive ids from NpcId::Coffer, here up to Coffer + 6.
// kNpcNeeds spells out the same seven, so a change of this number has to be made there too.
constexpr int kCofferLevels = 7;

/// The keys of the NPCs that the map files place.
std::set<std::string> placedNpcs(const Content& content) {
    // Keys are collected rather than ids because the map text names NPCs by key. An NPC placed
    // many times is kept once.
    std::set<std::string> keys;
    for (const auto& [name, text] : content.mapFiles) {
        if (!name.ends_with(".map")) continue;
        std::istringstream lines(text);
        std::string line;
        while (std::getline(lines, line)) {
            std::istringstream words(line);
            std::string word, key;
            // Both words must be present, so a line with nothing after "npc" adds no key. Whatever
            // follows the key is ignored.
            if (words >> word >> key && word == "npc") keys.insert(key);
        }
    }
    return keys;
}

/// Opening a chest rolls its own drop events, so one on a map without any opens empty. A placed
/// coffer becomes the coffer of the map's level, so each of them needs drops then.
void checkChestDrops(const Checker& c, const Content& content) {
    const std::set<std::string> placed = placedNpcs(content);
    const TableRows& npcs = c.rows(NPCData);
    auto isPlaced = [&](int npc) { return placed.contains(npcs.keys[static_cast<size_t>(npc)]); };
    // Placing the base coffer stands for all levels. With only that one on a map, Coffer + 3 is
    // checked as well although no map names it; with no coffer placed, all seven are skipped.
    const bool coffers = isPlaced(NpcId::Coffer);
    std::vector<int> chests{NpcId::LockedChest};
    for (int level = 0; level < kCofferLevels; ++level) chests.push_back(NpcId::Coffer + level);
    for (const int npc : chests) {
        if (!isPlaced(npc) && !(coffers && npc != NpcId::LockedChest)) continue;
        bool drops = false;
        for (int row = 0; row < DropEvt.rows; ++row)
            drops |=
                c.cell(DropEvt_nObjectType, row) == kNpcDropObject && c.cell(DropEvt_nObject, row) == npc;
        // Reported where the map's chest is worded: a coffer of another level may have no row.
        const int shown = isPlaced(npc) ? npc : NpcId::Coffer;
        if (!drops)
            c.add(NPCData, shown,
                  "chest " + std::to_string(npc) +
                      " stands on a map but has no drop-event rows, so it opens empty");
    }
}

// Compares the style as read, so an authored NPC whose style column is left out is judged by the
// blank value.
void checkGossip(const Checker& c) {
    for (int npc = 0; npc < NPCData.rows; ++npc)
        if (c.authored(NPCData, npc) && c.cell(NPCData_nStyle, npc) == kSilentGossipStyle)
            c.add(NPCData, npc,
                  "gossip style " + std::to_string(kSilentGossipStyle) +
                      " is the unauthored lines' style: no NPC may speak it");
}

/// The number written in an answer row, or -1.
int answerNumber(const std::string& text) {
    // from_chars skips no leading spaces and stops at the first character that is no digit, so the
    // end must be compared too: "12" gives 12, while "12a", " 12", an empty text and a number too
    // large for int give -1. A minus sign is accepted, so "-5" gives -5.
    int value = -1;
    const auto [end, fault] = std::from_chars(text.data(), text.data() + text.size(), value);
    return fault == std::errc{} && end == text.data() + text.size() ? value : -1;
}

// What the value means depends on the condition type: a quest, an event or another dialogue. Types
// not listed here are accepted with any value.
void checkConditions(const Checker& c, int p) {
    const int v = c.cell(DlgProc_nCondValue, p);
    bool fits = true;
    switch (c.cell(DlgProc_nCondType, p)) {
    case DlgCond::QuestFinished:
    case DlgCond::QuestBegun: fits = QuestData.contains(v); break;
    case DlgCond::EventDone: fits = Evt.contains(v); break;
    // A dialogue that waits for itself to be done could never open, so its own number is refused
    // as well.
    case DlgCond::DialogueDone: fits = DlgProc.contains(v) && v != p; break;
    default: break;
    }
    if (!fits)
        c.add(DlgProc, p, "DlgProc_nCondValue " + std::to_string(v) + " names nothing its condition tests");
}

void checkDialogueAnswers(const Checker& c, int p) {
    const int first = c.cell(DlgProc_nSelect, p);
    // A dialogue without answers has no rows to walk.
    if (first == -1) return;
    if (!DlgSel.contains(first) || c.cell(DlgSel_nDlgProc, first) != p ||
        c.cell(DlgSel_nSelect, first) != 0) {
        c.add(DlgProc, p, "DlgProc_nSelect must be -1 or the first row of answer 0 of this dialogue");
        return;
    }
    // Holds the number of the answer being walked. A row may repeat it or go one higher: 0, 0, 1,
    // 2 passes, 0, 2 is reported as "2 after 0", and 0, 1, 0 as "0 after 1".
    int answer = 0;
    for (int row = first; row < DlgSel.rows && c.cell(DlgSel_nDlgProc, row) == p; ++row) {
        const int select = c.cell(DlgSel_nSelect, row);
        if (select == answer + 1) {
            answer = select;
        } else if (select != answer) {
            c.add(DlgSel, row,
                  "answers follow one another from 0: " + std::to_string(select) + " after " +
                      std::to_string(answer));
            // Stops at the first break, since the numbers after it would be measured against an
            // answer that is already wrong.
            return;
        }
    }
}

// Goes through the answer table itself, not from a dialogue, and so also finds rows that no
// dialogue's walk reaches.
void checkAnswerRows(const Checker& c) {
    for (int row = 0; row < DlgSel.rows; ++row) {
        const int p = c.cell(DlgSel_nDlgProc, row);
        if (!c.authored(DlgSel, row)) {
            // An unwritten row still carries a dialogue number, the column's value for it. If that
            // number is a real dialogue, the row would count among its answers.
            if (DlgProc.contains(p))
                c.add(DlgSel, row, "an unauthored answer row would belong to dialogue " + std::to_string(p));
            continue;
        }
        if (!DlgProc.contains(p) || !c.authored(DlgProc, p)) {
            c.add(DlgSel, row, "DlgSel_nDlgProc names no authored dialogue");
            continue;
        }
        const int type = c.cell(DlgSel_nType, row);
        const std::string option = c.text(DlgSel_strOption, row);
        // Parsed for every type but used just by those that hold a number; the text of other
        // answers usually gives -1, which is no fault.
        const int number = answerNumber(option);
        if (type == DlgAnswer::GiveItem && !ItemData.contains(number))
            c.add(DlgSel, row, "an answer that gives an item holds its id, not \"" + option + "\"");
        else if ((type == DlgAnswer::CompleteQuest || type == DlgAnswer::FinishQuest) &&
                 !QuestData.contains(number))
            c.add(DlgSel, row,
                  "an answer that completes or finishes a quest holds its number, not \"" + option + "\"");
        else if (type > DlgAnswer::FinishQuest)
            c.add(DlgSel, row, "DlgSel_nType " + std::to_string(type) + " does nothing");
        // A reply ends the answer's walk: rows of the same answer after it would never be done.
        const bool sameAnswerNext = row + 1 < DlgSel.rows && c.cell(DlgSel_nDlgProc, row + 1) == p &&
                                    c.cell(DlgSel_nSelect, row + 1) == c.cell(DlgSel_nSelect, row);
        if (type == DlgAnswer::Reply && sameAnswerNext)
            c.add(DlgSel, row + 1, "this row follows its answer's reply and would never be done");
        // True where a run of rows for this dialogue begins. An earlier row of the same dialogue
        // then means that the run was split: with dialogues 5, 5, 7, 5 in rows 0 to 3, row 3 is
        // reported because row 0 already belongs to 5.
        if (row > 0 && c.cell(DlgSel_nDlgProc, row - 1) != p) {
            for (int before = 0; before < row - 1; ++before)
                if (c.cell(DlgSel_nDlgProc, before) == p) {
                    c.add(DlgSel, row, "the rows of dialogue " + std::to_string(p) + " must be consecutive");
                    break;
                }
        }
    }
}

// Checks each authored dialogue by itself, then the answer table once for all of them.
void checkDialogues(const Checker& c) {
    for (int p = 0; p < DlgProc.rows; ++p) {
        if (!c.authored(DlgProc, p)) continue;
        if (!NPCData.contains(c.cell(DlgProc_nNPC, p))) c.add(DlgProc, p, "DlgProc_nNPC names no NPC");
        checkConditions(c, p);
        checkDialogueAnswers(c, p);
    }
    checkAnswerRows(c);
}
}  // namespace

/// A touch passes over the decoration ids, so a player on a touch screen could never talk to one:
/// they may not offer services, quests, dialogues, pages or idle lines.
void checkMuteDecorations(const Checker& c) {
    // Both ends of the range count as decorations.
    auto decoration = [](int npc) {
        return npc >= NpcRange::kFirstDecoration && npc <= NpcRange::kLastDecoration;
    };
    auto refuse = [&](const Table& table, int row, int npc, const std::string& what) {
        c.add(table, row,
              "NPC " + std::to_string(npc) + " " + what + ", but a touch passes over NPCs " +
                  std::to_string(NpcRange::kFirstDecoration) + "-" +
                  std::to_string(NpcRange::kLastDecoration));
    };
    for (int row = 0; row < NPCSpec.rows; ++row)
        if (c.authored(NPCSpec, row) && decoration(c.cell(NPCSpec_nNPCData, row)))
            refuse(NPCSpec, row, c.cell(NPCSpec_nNPCData, row), "offers a service");
    for (int q = 0; q < QuestData.rows; ++q) {
        if (!c.authored(QuestData, q)) continue;
        // Giver and taker are tested separately, so a quest with decorations at both ends gives
        // two problems.
        for (const int npc : {c.cell(QuestData_nBeginNPC, q), c.cell(QuestData_nEndNPC, q)})
            if (decoration(npc)) refuse(QuestData, q, npc, "gives or takes a quest");
    }
    for (int row = 0; row < DlgProc.rows; ++row)
        if (c.authored(DlgProc, row) && decoration(c.cell(DlgProc_nNPC, row)))
            refuse(DlgProc, row, c.cell(DlgProc_nNPC, row), "opens a dialogue");
    for (int row = 0; row < NPCDlg.rows; ++row)
        if (c.authored(NPCDlg, row) && decoration(c.cell(NPCDlg_nNPC, row)))
            refuse(NPCDlg, row, c.cell(NPCDlg_nNPC, row), "has a page to say");
    for (int npc = NpcRange::kFirstDecoration; npc <= NpcRange::kLastDecoration; ++npc)
        if (c.authored(NPCData, npc) && c.cell(NPCData_nStyle, npc) != 0)
            refuse(NPCData, npc, npc, "speaks idle lines");
}

// Compares the image of each authored NPC with the drawn figures, where the position in the span
// is the image number. An undrawn figure is recognised by having exactly the bytes of the
// placeholder image.
void checkNpcFigures(const Content& content, std::span<const Bytes> figures, Problems& problems) {
    const auto npcs = content.tables.find(std::string(NPCData.name));
    if (npcs == content.tables.end()) return;
    const Bytes standIn = placeholderImage();
    // When nothing is drawn at all, every NPC would be reported for the same cause, so the check
    // is left out. An empty span ends here too, as all_of is true for it.
    if (std::ranges::all_of(figures, [&](const Bytes& image) { return image == standIn; })) return;
    const Checker c(content, problems);
    for (int npc = 0; npc < NPCData.rows; ++npc) {
        if (!c.authored(NPCData, npc)) continue;
        const int image = c.cell(NPCData_nImageIndex, npc);
        const std::string named = "NPC " + std::to_string(npc) + " (" +
                                  npcs->second.keys[static_cast<size_t>(npc)] + ") shows image " +
                                  std::to_string(image);
        // This range test has to come before the comparison below, which uses the image number as
        // an index.
        if (image < 0 || image >= kNpcShadowFirst || image >= static_cast<int>(figures.size()))
            c.add(NPCData, npc,
                  named + ", which is no figure of npc.tve (0-" + std::to_string(kNpcShadowFirst - 1) + ")");
        else if (figures[static_cast<size_t>(image)] == standIn)
            c.add(NPCData, npc,
                  named +
                      ", which npcs.rig does not draw: it would stand in the field, and face the player in "
                      "the dialogue window, as a stand-in");
    }
}

// Gathers who can stand on each map, from the laid-out maps and from the events that place NPCs,
// then looks for two that share a figure. An NPC found by both ways counts once, because the maps
// hold sets.
void checkNpcFiguresApart(const Content& content, const World& world, Problems& problems) {
    const Checker c(content, problems);
    // Chests and coffers are things, alike on purpose; the rule is for the people.
    std::set<int> things;
    for (int row = 0; row < NPCSpec.rows; ++row)
        if (c.authored(NPCSpec, row) &&
            std::ranges::find(kAtOnceServices, c.cell(NPCSpec_nType, row)) != std::end(kAtOnceServices))
            things.insert(c.cell(NPCSpec_nNPCData, row));
    std::map<int, std::set<int>> standing;  // the NPCs of each map
    for (const auto& [id, map] : world.maps)
        for (const MapObjectEntry& object : laidOutMap(world, id).objects)
            if (object.kind == static_cast<int>(MapObjectKind::Npc)) standing[id].insert(object.id);
    // Event-placed NPCs are added under the map in the second parameter; a value of 0 there adds
    // nothing.
    for (int row = 0; row < EvtData.rows; ++row)
        if (c.authored(EvtData, row) && c.cell(EvtData_nCmd, row) == EvtCmd::RecordNpcPlaced &&
            c.cell(EvtData_nParam2, row) != 0)
            standing[c.cell(EvtData_nParam2, row)].insert(c.cell(EvtData_nParam1, row));
    const std::vector<std::string>& keys = c.rows(NPCData).keys;
    auto named = [&](int npc) { return std::to_string(npc) + " (" + keys[static_cast<size_t>(npc)] + ")"; };
    for (const auto& [map, npcs] : standing) {
        std::map<int, int> wearer;  // figure, the first NPC of the map in it
        for (const int npc : npcs) {
            // The id test comes first because the ids come from maps and events, and both the row
            // lookup and the key lookup in named() need a valid one.
            if (!NPCData.contains(npc) || !c.authored(NPCData, npc) || things.contains(npc)) continue;
            const int figure = c.cell(NPCData_nImageIndex, npc);
            // try_emplace keeps an existing entry, so the lowest id stays the wearer of the
            // figure. If NPCs 12, 30 and 41 share figure 7 on a map, 30 and 41 are each reported
            // against 12.
            const auto [first, fresh] = wearer.try_emplace(figure, npc);
            if (!fresh)
                c.add(NPCData, npc,
                      "NPC " + named(npc) + " and NPC " + named(first->second) + " both stand on map " +
                          std::to_string(map) +
                          (world.maps.contains(map) ? " (" + world.maps.at(map).key + ")" : "") +
                          " in figure " + std::to_string(figure) + ": the player could not tell them apart");
        }
    }
}

void checkNpcTalk(const Content& content, Problems& problems) {
    const Checker c(content, problems);
    checkServices(c);
    checkNpcNeeds(c);
    checkChestDrops(c, content);
    checkGossip(c);
    checkDialogues(c);
    checkMuteDecorations(c);
}

}  // namespace pack
