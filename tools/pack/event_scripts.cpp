/*
 * Compiles the event scripts into rows of the event, condition, command and dialogue tables, plus
 * the English dialogue texts. compileEventScripts drives a Compiler through fixed stages: all
 * headers, all bodies, the lines still unresolved, then the layout. Bodies are checked against
 * commands(), which says what arguments each command takes and which of its three parameters they
 * fill. Until layOut, everything stays in the Compiler's own lists; only layOut writes to Content.
 * Faults are collected in Problems, and reading mostly goes on with a harmless value such as 0, so
 * that one run finds many of them.
 */
#include "event_scripts.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <vector>

#include "content.h"
#include "game/data/enum_names.h"
#include "game/data/ids/event_commands.h"
#include "game/data/tables/events.h"
#include "game/data/tables/items.h"
#include "game/data/tables/maps.h"
#include "game/data/tables/monsters.h"
#include "game/data/tables/npcs.h"
#include "game/data/tables/quests.h"

namespace pack {
namespace {
namespace fs = std::filesystem;

/// What an argument's value names, and so how it is read.
enum class Kind { Number, Count, Npc, Monster, Map, Quest, Event, Item, Tile, Colour, Facing, Line, Flag };

// Indexes Row::param and Command::base, so the values must stay 0 to 2.
enum Slot { P1, P2, P3 };

// One argument a command accepts. slot is the parameter its value goes to. mode is a fixed number:
// a plain flag writes it to slot, a target writes it to modeSlot beside its value.
struct Arg {
    const char* name;
    Kind kind;
    Slot slot = P1;
    bool required = false;
    /// A target: exactly one argument of the command's group is given, and it also sets `modeSlot`.
    bool target = false;
    Slot modeSlot = P2;
    int mode = 0;
};

// base gives the parameters their values for arguments left out: give_items starts with 1 in P2,
// so it gives one item unless count= says otherwise.
struct Command {
    EvtCmd::Id code;
    std::vector<Arg> args;
    int base[3] = {0, 0, 0};  // parameters before any argument is read
};

Arg req(const char* name, Kind kind, Slot slot) {
    return {name, kind, slot, true};
}
Arg opt(const char* name, Kind kind, Slot slot) {
    return {name, kind, slot, false};
}
// A word without a value: its presence writes the given number into the slot, its absence leaves
// the base value there.
Arg flag(const char* name, Slot slot, int value) {
    return {name, Kind::Flag, slot, false, false, slot, value};
}
// One of several ways to say what a command acts on. The mode always goes to P2, telling which
// kind of value the slot holds: for camera_glide, "npc=KEY" puts the NPC's row in P3 and 4 in P2,
// while "hero" puts 1 in P2 and leaves P3 at 0.
Arg target(const char* name, Kind kind, Slot slot, int mode) {
    return {name, kind, slot, false, true, P2, mode};
}

// Dialogue targets and modes of the commands, as the interpreter reads them.
constexpr int kNoFade = 2;
constexpr int kWalkToHero = 1, kWalkBesideHero = 2;
constexpr int kOnTile = 0, kOnHero = 1, kOnMonster = 3, kOnNpc = 4;
constexpr int kTimedCaption = 1, kMovie = 0;
constexpr int kQuiet = 1;
constexpr int kAllOfThem = 0xFFFF;

// Built once, on the first call, and never changed, so the Command and Arg pointers taken from it
// stay valid. A new command needs an entry here; without one its name is unknown to scripts.
const std::vector<Command>& commands() {
    using namespace EvtCmd;
    static const std::vector<Command> all = {
        {NpcAppear, {req("npc", Kind::Npc, P1), req("tile", Kind::Tile, P3), flag("no_fade", P2, kNoFade)}},
        {NpcVanish, {req("npc", Kind::Npc, P1), opt("tile", Kind::Tile, P3), flag("no_fade", P2, kNoFade)}},
        {NpcRemoveAll, {}},
        {NpcSay, {req("npc", Kind::Npc, P1), req("line", Kind::Line, P2)}},
        {NpcWalk,
         {req("npc", Kind::Npc, P1), opt("tile", Kind::Tile, P3), flag("to_hero", P2, kWalkToHero),
          flag("beside_hero", P2, kWalkBesideHero)}},
        {NpcReplace,
         {req("npc", Kind::Npc, P1), target("by_monster", Kind::Monster, P3, kOnMonster),
          target("by_npc", Kind::Npc, P3, kOnNpc)}},
        {MonsterAppear,
         {req("monster", Kind::Monster, P1), req("tile", Kind::Tile, P3), opt("facing", Kind::Facing, P2)}},
        {MonsterDie, {req("monster", Kind::Monster, P1), opt("tile", Kind::Tile, P3)}},
        {MonsterSay, {req("monster", Kind::Monster, P1), req("line", Kind::Line, P2)}},
        {MonsterWalk, {req("monster", Kind::Monster, P1), req("tile", Kind::Tile, P3)}},
        {MonsterReplace,
         {req("monster", Kind::Monster, P1), target("by_monster", Kind::Monster, P3, kOnMonster),
          target("by_npc", Kind::Npc, P3, kOnNpc)}},
        {CameraCentre, {target("tile", Kind::Tile, P3, kOnTile), target("hero", Kind::Flag, P3, kOnHero)}},
        {CameraGlide,
         {target("tile", Kind::Tile, P3, kOnTile), target("hero", Kind::Flag, P3, kOnHero),
          target("monster", Kind::Monster, P3, kOnMonster), target("npc", Kind::Npc, P3, kOnNpc)}},
        {Shake, {}},
        {NpcStrike,
         {req("npc", Kind::Npc, P1), target("on_tile", Kind::Tile, P3, kOnTile),
          target("on_hero", Kind::Flag, P3, kOnHero), target("on_monster", Kind::Monster, P3, kOnMonster)}},
        {MonsterStrike,
         {req("monster", Kind::Monster, P1), target("on_tile", Kind::Tile, P3, kOnTile),
          target("on_hero", Kind::Flag, P3, kOnHero), target("on_monster", Kind::Monster, P3, kOnMonster)}},
        {HeroStrike,
         {target("on_tile", Kind::Tile, P3, kOnTile), target("on_hero", Kind::Flag, P3, kOnHero),
          target("on_monster", Kind::Monster, P3, kOnMonster)}},
        {FreezeField, {req("length", Kind::Number, P1)}},
        {QuestBegin, {req("quest", Kind::Quest, P1)}},
        {QuestFinish, {req("quest", Kind::Quest, P1)}},
        {RecordNpcPlaced,
         {req("npc", Kind::Npc, P1), opt("map", Kind::Map, P2), req("tile", Kind::Tile, P3)}},
        {RecordNpcGone, {req("npc", Kind::Npc, P1), opt("map", Kind::Map, P2), req("tile", Kind::Tile, P3)}},
        {RecordMapEmptied, {req("map", Kind::Map, P2)}},
        {ForgetNpc, {req("npc", Kind::Npc, P1)}},
        {ForgetMap, {req("map", Kind::Map, P2)}},
        {FadeIn, {req("colour", Kind::Colour, P3)}},
        {FadeOut, {req("colour", Kind::Colour, P3)}},
        {Sign,
         {target("hero", Kind::Flag, P1, kOnHero), target("monster", Kind::Monster, P1, kOnMonster),
          target("npc", Kind::Npc, P1, kOnNpc), req("mark", Kind::Number, P3)}},
        {NpcWalkWithCamera,
         {req("npc", Kind::Npc, P1), opt("tile", Kind::Tile, P3), flag("to_hero", P2, kWalkToHero),
          flag("beside_hero", P2, kWalkBesideHero)}},
        {HeroWalk, {req("tile", Kind::Tile, P3)}},
        {Caption, {req("line", Kind::Line, P2), flag("movie", P1, kMovie)}, {kTimedCaption, 0, 0}},
        {CaptionEnd, {}},
        {GiveItems, {req("item", Kind::Item, P3), opt("count", Kind::Number, P2)}, {0, 1, 0}},
        {TakeItems, {req("item", Kind::Item, P3), opt("count", Kind::Count, P2)}, {0, 1, 0}},
        {LoadMap, {req("map", Kind::Map, P2), flag("quiet", P3, kQuiet)}},
        {PlaceHero, {req("tile", Kind::Tile, P3), opt("facing", Kind::Facing, P2)}},
        {HeroWalkAlone, {req("tile", Kind::Tile, P3)}},
        {HeroFalls, {}},
        {HeroLeaves, {}},
        {HeroSay, {req("line", Kind::Line, P2)}},
        {Explosion, {req("tile", Kind::Tile, P3)}},
        {MarkEventDone, {req("event", Kind::Event, P1)}},
        {ArenaStage, {req("stage", Kind::Number, P1)}},
    };
    return all;
}

// A command's script name is derived from its enum name, so renaming an EvtCmd value also changes
// what scripts must write. Gives null for an unknown name.
const Command* commandNamed(std::string_view name) {
    const EnumNames names = enumNames<EvtCmd::Id, 57>();
    for (const Command& command : commands())
        if (snakeCase(names[static_cast<size_t>(command.code)]) == name) return &command;
    return nullptr;
}

std::vector<std::string> words(std::string_view text) {
    std::vector<std::string> out;
    std::istringstream stream{std::string(text)};
    for (std::string word; stream >> word;) out.push_back(word);
    return out;
}

// The whole text must be a decimal number; a minus is allowed, a plus or blanks are not. On false,
// value may still have changed: "12x" leaves 12 in it.
bool parseNumber(std::string_view text, int& value) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return !text.empty() && error == std::errc{} && end == text.data() + text.size();
}

// Reads "X,Y" with both parts from 0 to 255, because callers pack each into one byte. "1,2,3"
// fails, as the part after the first comma is no number.
std::optional<std::pair<int, int>> parseTile(std::string_view text) {
    const size_t comma = text.find(',');
    int x = 0, y = 0;
    if (comma == std::string_view::npos || !parseNumber(text.substr(0, comma), x) ||
        !parseNumber(text.substr(comma + 1), y) || x < 0 || y < 0 || x > 255 || y > 255)
        return std::nullopt;
    return std::pair{x, y};
}

// Drops the carriage return too, so files with Windows line ends read the same.
std::string trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t' || text.front() == '\r'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.remove_suffix(1);
    return std::string(text);
}

// Quest states as the condition reads them; "running" also holds once the goal is reached.
const std::pair<const char*, int> kQuestStates[] = {
    {"not_started", 0}, {"running", 1}, {"goal_reached", 2}, {"finished", 3}};
const std::pair<const char*, int> kFacings[] = {{"down", 0}, {"left", 1}, {"up", 2}, {"right", 3}};

constexpr int kQuestCondition = 0, kEventCondition = 1, kAlwaysCondition = 2, kAreaCondition = 3,
              kKillCondition = 4;

// The options depend on the kind: quest row and state; event id and 1 for done or 0 for not done;
// map row and packed area; monster row alone; nothing for "always". line serves messages and is
// not compared when conditions are shared.
struct Condition {
    int line;
    int kind, option1 = 0, option2 = 0;
};

// One command, with its parameters filled from the base and the arguments. For a line not worded
// yet, param[P2] is -1 until resolveLines replaces it.
struct Row {
    int line;
    int cmd, param[3];
};

// Its position in lineTexts_ is its row in the dialogue table, so entries must not be removed or
// reordered.
struct LineText {
    std::string key;
    std::string text;
    int fileLine;
};

struct Script {
    fs::path file;
    int line = 0;  // of the header
    int id = -1;
    std::string key;
    bool solo = false, repeat = false;
    int sound = 0;
    std::vector<Condition> conditions;
    std::vector<Row> rows;
};

/// Reads the scripts in two passes: the headers first, so that any script may name any event.
class Compiler {
public:
    Compiler(Content& content, Problems& problems) : content_(content), problems_(problems) {}

    // Looks only at the first line that is neither blank nor a comment, and registers the script's
    // key and id. A file whose header is faulty gets no Script, so its body is never read and
    // events that name it report an unknown event.
    void readHeaders(const fs::path& file, const std::string& text) {
        std::istringstream in(text);
        int number = 0;
        for (std::string line; std::getline(in, line);) {
            ++number;
            const std::vector<std::string> w = words(line);
            if (w.empty() || w[0].starts_with('#')) continue;
            int id = 0;
            if (w[0] != "event" || w.size() != 3 || !parseNumber(w[1], id) || !Evt.contains(id)) {
                problems_.add(
                    file, number,
                    "a script starts with \"event ID KEY\", the id within 0-" + std::to_string(Evt.rows - 1));
                return;
            }
            // Either a repeated key or a repeated id is refused: keys are how scripts name events,
            // and the id is the event's row, which a second script would overwrite.
            if (eventKeys_.contains(w[2]) || ids_.contains(id)) {
                problems_.add(file, number, "event " + w[1] + " " + w[2] + " is scripted twice");
                return;
            }
            eventKeys_[w[2]] = id;
            ids_.insert(id);
            scripts_.push_back({file, number, id, w[2]});
            return;
        }
        problems_.add(file, 1, "a script starts with \"event ID KEY\"");
    }

    // Skips the event line, which readHeaders has dealt with, then passes lines to readSetting
    // until that meets "script", and to readCommand from there on. file_ and line_ are set before
    // each line because fault() and the stored rows take their place from them.
    void readBody(Script& script, const std::string& text) {
        std::istringstream in(text);
        int number = 0;
        bool header = true, seenEvent = false;
        for (std::string line; std::getline(in, line);) {
            ++number;
            const std::string clean = trim(line);
            if (clean.empty() || clean.starts_with('#')) continue;
            if (!std::exchange(seenEvent, true)) continue;  // the "event" line
            file_ = &script.file;
            line_ = number;
            if (header)
                header = readSetting(script, clean);
            else
                readCommand(script, clean);
        }
    }

    std::vector<Script>& scripts() { return scripts_; }

    /// Lays the scripts out in id order: conditions, rows and lines each from row 0 on.
    void layOut() {
        // Sorting by id makes the row numbers independent of file names. It also decides which
        // events are neighbours, and so which conditions can be shared.
        std::ranges::sort(scripts_, {}, &Script::id);
        TableRows& events = content_.tables.at(std::string(Evt.name));
        TableRows& conditions = content_.tables.at(std::string(EvtCond.name));
        TableRows& script = content_.tables.at(std::string(EvtData.name));
        int condition = 0, row = 0;
        std::vector<Condition> laid;
        for (const Script& s : scripts_) {
            author(events, s.id, s.key, s.file, s.line);
            put(Evt_nSolo, s.id, s.solo, s.file, s.line);
            put(Evt_nRepeat, s.id, s.repeat, s.file, s.line);
            put(Evt_nSound, s.id, s.sound, s.file, s.line);
            const std::vector<bool> shared = sharedWithLast(laid, s.conditions);
            const int sharing = static_cast<int>(std::ranges::count(shared, true));
            // Checked before any condition of this script is written. The rows used stay below
            // kNeverConditionRow, so that row is never filled here. Going over it ends the whole
            // layout, dialogue lines included.
            if (condition + static_cast<int>(s.conditions.size()) - sharing > kNeverConditionRow) {
                problems_.add(s.file, s.line,
                              "the events wait for more than " + std::to_string(kNeverConditionRow) +
                                  " conditions in all");
                return;
            }
            if (row + static_cast<int>(s.rows.size()) > EvtData.rows) {
                problems_.add(
                    s.file, s.line,
                    "the scripts have more than " + std::to_string(EvtData.rows) + " commands in all");
                return;
            }
            // The range runs from begin up to but not including end. With 10 rows laid and two
            // conditions of which one is shared, begin is 9, the new one goes to row 10 and end is
            // 11. A script without conditions gets begin equal to end.
            put(Evt_nCondBegin, s.id, condition - sharing, s.file, s.line);
            for (size_t i = 0; i < s.conditions.size(); ++i) {
                if (shared[i]) continue;
                const Condition& c = s.conditions[i];
                // The number is the condition's place in the script, so it skips those that were
                // shared.
                author(conditions, condition, s.key + "_when_" + std::to_string(i), s.file, c.line);
                put(EvtCond_nType, condition, c.kind, s.file, c.line);
                put(EvtCond_nOption1, condition, c.option1, s.file, c.line);
                put(EvtCond_nOption2, condition, c.option2, s.file, c.line);
                laid.push_back(c);
                ++condition;
            }
            put(Evt_nCondEnd, s.id, condition, s.file, s.line);
            // The commands of a script are consecutive, so a start and a count describe them.
            put(Evt_nDataIndex, s.id, row, s.file, s.line);
            put(Evt_nDataCount, s.id, static_cast<int>(s.rows.size()), s.file, s.line);
            for (size_t i = 0; i < s.rows.size(); ++i, ++row) {
                const Row& r = s.rows[i];
                author(script, row, s.key + "_" + std::to_string(i), s.file, r.line);
                put(EvtData_nCmd, row, r.cmd, s.file, r.line);
                put(EvtData_nParam1, row, r.param[P1], s.file, r.line);
                put(EvtData_nParam2, row, r.param[P2], s.file, r.line);
                put(EvtData_nParam3, row, r.param[P3], s.file, r.line);
            }
        }
        // Dialogue rows follow the order in which the lines were worded. nFormat is 1 when the
        // text has a placeholder such as "%d". lineOf has already kept the count within the table,
        // so no limit is checked here.
        TableRows& lines = content_.tables.at(std::string(EvtDlg.name));
        for (size_t i = 0; i < lineTexts_.size(); ++i) {
            const LineText& text = lineTexts_[i];
            const int line = static_cast<int>(i);
            author(lines, line, text.key, lineFiles_[i], text.fileLine);
            put(EvtDlg_nFormat, line, !placeholders(text.text).empty(), lineFiles_[i], text.fileLine);
            content_.texts["en"][EvtDlg_strText.name()][line] = text.text;
            content_.textLines["en"][EvtDlg_strText.name()][line] = text.fileLine;
        }
    }

private:
    /// Which of a script's conditions the last rows laid out already hold, so that its rows begin
    /// on them rather than write them again: the longest run at the end of the rows that its
    /// conditions cover. A quest's state, an event's or "always" reads the same for every event;
    /// an area or a kill is never shared, since the area names the event's place and the game
    /// finds the event that waits for a kill by the row that names it.
    static std::vector<bool> sharedWithLast(const std::vector<Condition>& laid,
                                            const std::vector<Condition>& conditions) {
        // Walks back from the last row laid and pairs each with an unused condition of equal kind
        // and options. If the last rows are "quest 3 running" and "always", a script with
        // "always", "event 5 done" and "quest 3 running" shares its first and third; only the
        // second is written.
        std::vector<bool> shared(conditions.size(), false);
        for (auto last = laid.rbegin(); last != laid.rend(); ++last) {
            if (last->kind != kQuestCondition && last->kind != kEventCondition &&
                last->kind != kAlwaysCondition)
                break;
            size_t i = 0;
            while (i < conditions.size() &&
                   (shared[i] || conditions[i].kind != last->kind || conditions[i].option1 != last->option1 ||
                    conditions[i].option2 != last->option2))
                ++i;
            // The first row without a partner ends the search, since the shared rows must join the
            // new ones in one unbroken range. A row further back could not be reached without
            // taking in this one.
            if (i == conditions.size()) break;
            shared[i] = true;
        }
        return shared;
    }

    // Works only while a body is being read, as file_ is null before that. The later stages pass a
    // file and line of their own to problems_.
    void fault(const std::string& reason) { problems_.add(*file_, line_, reason); }

    /// Sets a cell, refusing a value that its column cannot hold.
    void put(const NumberColumn& column, int row, int value, const fs::path& file, int line) {
        if (!fits(column.width, value))
            problems_.add(file, line,
                          std::string(column.table.name) + "_" + std::string(column.field) + ": " +
                              std::to_string(value) + " does not fit its " +
                              std::to_string(column.width.bits) + "-bit " +
                              (column.width.isSigned ? "signed" : "unsigned") + " column");
        // The value is stored even when it does not fit; the problem is what marks it. The column
        // must exist in the table and the row must lie inside it.
        content_.tables.at(std::string(column.table.name))
            .cells.at(std::string(column.field))[static_cast<size_t>(row)] = value;
    }

    void author(TableRows& rows, int row, const std::string& key, const fs::path& file, int line) {
        const auto at = static_cast<size_t>(row);
        rows.keys[at] = key;
        rows.lines[at] = line;
        // files may be empty as long as all rows come from one file; the first row written here
        // gives it a path for each row of the table.
        if (rows.files.size() != rows.lines.size()) rows.files.resize(rows.lines.size());
        rows.files[at] = file;
        ++rows.authored;
    }

    // An unknown key is reported and becomes row 0, so that the rest of the line can still be
    // checked. eventOf does the same, but looks in the headers, since the event table is not
    // filled yet.
    int rowOf(const Table& table, const std::string& key, const char* what) {
        const int row = content_.tables.at(std::string(table.name)).rowOf(key);
        if (row < 0) fault("unknown " + std::string(what) + " \"" + key + "\"");
        return std::max(row, 0);
    }

    int eventOf(const std::string& key) {
        const auto it = eventKeys_.find(key);
        if (it == eventKeys_.end()) fault("unknown event \"" + key + "\"");
        return it == eventKeys_.end() ? 0 : it->second;
    }

    template <size_t N>
    int named(const std::pair<const char*, int> (&names)[N], const std::string& value, const char* what) {
        // An unknown word is reported together with the words allowed, and counts as 0.
        for (const auto& [name, number] : names)
            if (value == name) return number;
        std::string known;
        for (const auto& [name, number] : names) known += std::string(known.empty() ? "" : ", ") + name;
        fault("\"" + value + "\" is no " + what + " (" + known + ")");
        return 0;
    }

    /// A header line; false once the script begins.
    bool readSetting(Script& script, const std::string& line) {
        const std::vector<std::string> w = words(line);
        // Only a line of this single word ends the header. If it is left out, each command is
        // reported as an unexpected setting.
        if (w[0] == "script" && w.size() == 1) return false;
        if (w[0] == "solo" && w.size() == 1) {
            script.solo = true;
        } else if (w[0] == "repeat" && w.size() == 1) {
            script.repeat = true;
        } else if (w[0] == "sound" && w.size() == 2) {
            if (!parseNumber(w[1], script.sound)) fault("sound: \"" + w[1] + "\" is not a number");
        } else if (w[0] == "when" && w.size() >= 2) {
            readCondition(script, w);
        } else {
            fault("expected solo, repeat, sound N, when ... or script, not \"" + line + "\"");
        }
        return true;
    }

    void readCondition(Script& script, const std::vector<std::string>& w) {
        Condition c{line_, kAlwaysCondition};
        const std::string& what = w[1];
        if (what == "quest" && w.size() == 4) {
            c = {line_, kQuestCondition, rowOf(QuestData, w[2], "quest"),
                 named(kQuestStates, w[3], "quest state")};
        } else if (what == "event" && w.size() == 4 && (w[3] == "done" || w[3] == "not_done")) {
            c = {line_, kEventCondition, eventOf(w[2]), w[3] == "done"};
        } else if (what == "always" && w.size() == 2) {
            c = {line_, kAlwaysCondition};
        } else if (what == "on" && w.size() == 6 && w[4] == "to") {
            const auto from = parseTile(w[3]), to = parseTile(w[5]);
            if (!from || !to) fault("an area is \"on MAP X1,Y1 to X2,Y2\"");
            // After a malformed tile the area goes on as 0,0, so the map's key is still checked.
            const auto [x1, y1] = from.value_or(std::pair{0, 0});
            const auto [x2, y2] = to.value_or(std::pair{0, 0});
            // One byte per coordinate: "10,20 to 30,40" becomes 0x0A141E28. The shifts are done
            // unsigned, since an x1 of 128 or more reaches the top bit; the stored int is then
            // negative.
            const uint32_t area = static_cast<uint32_t>(x1) << 24 | static_cast<uint32_t>(y1) << 16 |
                                  static_cast<uint32_t>(x2) << 8 | static_cast<uint32_t>(y2);
            c = {line_, kAreaCondition, rowOf(MapInfo, w[2], "map"), static_cast<int>(area)};
        } else if (what == "killed" && w.size() == 3) {
            c = {line_, kKillCondition, rowOf(Monster, w[2], "monster")};
        } else {
            fault(
                "expected \"when quest KEY STATE\", \"when event KEY done|not_done\", \"when always\", "
                "\"when on MAP X1,Y1 to X2,Y2\" or \"when killed MONSTER\"");
            // Nothing is added for a condition of no known form, unlike one that merely names an
            // unknown key.
            return;
        }
        script.conditions.push_back(c);
    }

    // Splits the line at its first ": " into the call and the spoken text, matches each argument
    // with the command's list and fills a Row. The text itself may contain ": " again, and a colon
    // without a blank after it does not split.
    void readCommand(Script& script, const std::string& line) {
        // The English of the line a command shows follows ": ".
        const size_t colon = line.find(": ");
        const std::string call = colon == std::string::npos ? line : line.substr(0, colon);
        const std::string said = colon == std::string::npos ? "" : trim(line.substr(colon + 2));
        const std::vector<std::string> w = words(call);
        const Command* command = commandNamed(w[0]);
        if (!command) {
            fault("unknown command \"" + w[0] + "\"");
            return;
        }
        // Starts from the base values; arguments then overwrite the slots they own.
        Row row{line_, command->code, {command->base[0], command->base[1], command->base[2]}};
        std::set<std::string> given;
        const Arg* chosenTarget = nullptr;
        bool showsLine = false;
        for (size_t i = 1; i < w.size(); ++i) {
            // A word without "=" has no value and can only be a flag. The split is at the first
            // "=", so a value may contain another.
            const size_t equals = w[i].find('=');
            const std::string name = w[i].substr(0, equals);
            const std::string value = equals == std::string::npos ? "" : w[i].substr(equals + 1);
            const auto arg =
                std::ranges::find_if(command->args, [&](const Arg& a) { return name == a.name; });
            if (arg == command->args.end()) {
                fault(w[0] + " takes no argument \"" + name + "\"");
                continue;
            }
            if (!given.insert(name).second) fault(w[0] + ": \"" + name + "\" is given twice");
            // Refuses both mismatches at once: a flag with a value, and any other argument without
            // one.
            if ((arg->kind == Kind::Flag) != (equals == std::string::npos)) {
                fault(w[0] + ": " +
                      (arg->kind == Kind::Flag ? "\"" + name + "\" takes no value"
                                               : "\"" + name + "\" needs a value"));
                continue;
            }
            if (arg->kind != Kind::Flag && value.empty()) {
                fault(w[0] + ": \"" + name + "\" needs a value");
                // Noted even though the key is missing, so that the text after ": " does not cause
                // a second, misleading fault.
                showsLine = showsLine || arg->kind == Kind::Line;
                continue;
            }
            if (arg->target) {
                if (chosenTarget)
                    fault(w[0] + ": give one of its targets, not both " + chosenTarget->name + " and " +
                          name);
                chosenTarget = &*arg;
                // The mode goes in beside the value that readValue stores, so the two parameters
                // agree on what the target is.
                row.param[arg->modeSlot] = arg->mode;
            }
            if (arg->kind == Kind::Line) showsLine = true;
            readValue(*arg, value, said, row);
        }
        // given also holds arguments whose value was faulty, so those are not reported again as
        // missing.
        for (const Arg& arg : command->args)
            if (arg.required && !given.contains(arg.name)) fault(w[0] + " needs " + arg.name + "=");
        const bool hasTargets = std::ranges::any_of(command->args, [](const Arg& a) { return a.target; });
        if (hasTargets && !chosenTarget) {
            std::string names;
            for (const Arg& arg : command->args)
                if (arg.target) names += std::string(names.empty() ? "" : ", ") + arg.name;
            fault(w[0] + " needs one of " + names);
        }
        if (!said.empty() && !showsLine) fault(w[0] + " shows no line, so it takes no text after \": \"");
        // Added even when an argument was faulty; only an unknown command leaves no row.
        script.rows.push_back(row);
    }

    void readValue(const Arg& arg, const std::string& value, const std::string& said, Row& row) {
        int& slot = row.param[arg.slot];
        switch (arg.kind) {
        // A plain flag writes its number. A target flag such as "hero" has nothing to store here:
        // its mode is already in P2, and the slot keeps its base value.
        case Kind::Flag: slot = arg.target ? slot : arg.mode; break;
        case Kind::Number:
            if (!parseNumber(value, slot))
                fault(std::string(arg.name) + ": \"" + value + "\" is not a number");
            break;
        case Kind::Count:
            // Only arguments of this kind accept the word; take_items uses it for its count, while
            // give_items takes plain numbers.
            if (value == "all")
                slot = kAllOfThem;
            else if (!parseNumber(value, slot))
                fault(std::string(arg.name) + ": \"" + value + "\" is neither a number nor all");
            break;
        case Kind::Npc: slot = rowOf(NPCData, value, "NPC"); break;
        case Kind::Monster: slot = rowOf(Monster, value, "monster"); break;
        case Kind::Map: slot = rowOf(MapInfo, value, "map"); break;
        case Kind::Quest: slot = rowOf(QuestData, value, "quest"); break;
        case Kind::Item: slot = rowOf(ItemData, value, "item"); break;
        case Kind::Event: slot = eventOf(value); break;
        case Kind::Facing: slot = named(kFacings, value, "facing"); break;
        case Kind::Tile:
            // X goes to the high byte: "12,7" becomes 12 * 256 + 7 = 3079.
            if (const auto tile = parseTile(value))
                slot = tile->first << 8 | tile->second;
            else
                fault(std::string(arg.name) + ": \"" + value + "\" is no tile X,Y");
            break;
        case Kind::Colour: {
            int colour = 0;
            // The length is tested first because the parse reads up to the seventh character. It
            // must stop exactly there, so "#12345g" is refused. "#ff8000" gives 0xFF8000.
            if (value.size() != 7 || value[0] != '#' ||
                std::from_chars(value.data() + 1, value.data() + 7, colour, 16).ptr != value.data() + 7)
                fault(std::string(arg.name) + ": \"" + value + "\" is no colour #rrggbb");
            slot = colour;
            break;
        }
        case Kind::Line: slot = lineOf(value, said); break;
        }
    }

    /// The row of line `key`: a new one when the command words it, else one worded before.
    int lineOf(const std::string& key, const std::string& said) {
        // With a text, the command words the line and gets a new row. Without one, it refers to a
        // line by key, which may be worded earlier, later or in another script.
        const auto known = std::ranges::find(lineTexts_, key, &LineText::key);
        if (!said.empty()) {
            if (known != lineTexts_.end()) {
                fault("line \"" + key + "\" is worded twice");
                return static_cast<int>(known - lineTexts_.begin());
            }
            if (static_cast<int>(lineTexts_.size()) >= EvtDlg.rows) {
                fault("the scripts word more than " + std::to_string(EvtDlg.rows) + " lines");
                return 0;
            }
            lineTexts_.push_back({key, said, line_});
            lineFiles_.push_back(*file_);
            return static_cast<int>(lineTexts_.size() - 1);
        }
        // Every use without a text is noted, even of a line already known; resolveLines passes
        // over those that turn out to be worded.
        pendingLines_.push_back({key, *file_, line_});
        // No row is negative, so -1 can mark a parameter still to be filled.
        return known == lineTexts_.end() ? -1 : static_cast<int>(known - lineTexts_.begin());
    }

public:
    /// Lines shown before the script that words them: resolved once every script is read.
    void resolveLines() {
        for (const auto& pending : pendingLines_) {
            if (std::ranges::find(lineTexts_, pending.key, &LineText::key) != lineTexts_.end()) continue;
            problems_.add(pending.file, pending.line,
                          "line \"" + pending.key + "\" is worded nowhere: give its text after \": \"");
        }
        // Each Line argument in commands() fills P2, so that is the only parameter looked at. A
        // command takes one line of its file, so file and line find the pending key. A -1 that an
        // author wrote, say as a count, has no pending entry there and stays. A line worded
        // nowhere becomes 0, its fault being reported above.
        for (Script& s : scripts_)
            for (Row& row : s.rows)
                if (row.param[P2] == -1)
                    for (const auto& pending : pendingLines_)
                        if (pending.file == s.file && pending.line == row.line) {
                            const auto known = std::ranges::find(lineTexts_, pending.key, &LineText::key);
                            row.param[P2] =
                                known == lineTexts_.end() ? 0 : static_cast<int>(known - lineTexts_.begin());
                        }
    }

private:
    struct Pending {
        std::string key;
        fs::path file;
        int line;
    };
    Content& content_;
    Problems& problems_;
    std::vector<Script> scripts_;
    // Filled by readHeaders for all files before eventOf first looks into it.
    std::map<std::string, int> eventKeys_;
    std::set<int> ids_;
    std::vector<LineText> lineTexts_;
    // Runs parallel to lineTexts_: entry i is the file that words line i, so both must grow
    // together.
    std::vector<fs::path> lineFiles_;
    std::vector<Pending> pendingLines_;
    // Points into an element of scripts_. That holds because the list no longer grows once bodies
    // are read, and layOut sorts it only after the last use of this pointer.
    const fs::path* file_ = nullptr;
    int line_ = 0;
};

}  // namespace

// Gives each file's whole text by file name. A folder that cannot be opened yields an empty map
// and no error. The map sorts by name, so scripts are read in the same order on every run.
std::map<std::string, std::string> readEventFiles(const fs::path& folder) {
    std::map<std::string, std::string> files;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".evt") continue;
        std::ifstream in(entry.path(), std::ios::binary);
        files[entry.path().filename().string()] =
            std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    return files;
}

// Takes the texts instead of reading the folder itself, so scripts can also come from memory. The
// four event tables must already be in content.tables, and the tables that scripts refer to must
// have their keys, since rowOf looks them up while bodies are read.
void compileEventScripts(Content& content, const std::map<std::string, std::string>& files,
                         Problems& problems) {
    // One source of truth: the tables that the scripts fill are not authored as tables too.
    for (const Table* table : {&Evt, &EvtCond, &EvtData, &EvtDlg}) {
        const TableRows& rows = content.tables.at(std::string(table->name));
        // This has to come before layOut, which raises the same counter for the rows it writes.
        if (!rows.authored) continue;
        const auto first = std::ranges::find_if(rows.lines, [](int line) { return line != 0; });
        problems.add(rows.file, first == rows.lines.end() ? 0 : *first,
                     "events are authored as scripts in content/events/, not as rows of " +
                         rows.file.filename().string());
    }
    Compiler compiler(content, problems);
    // Points at the texts in files, which outlives the compiler; the path is the same one each
    // Script keeps.
    std::map<fs::path, const std::string*> texts;
    for (const auto& [name, text] : files) {
        const fs::path file = content.root / "events" / name;
        texts[file] = &text;
        compiler.readHeaders(file, text);
    }
    // No header is read from here on: a new script could move the list and leave this reference
    // dangling.
    for (Script& script : compiler.scripts()) compiler.readBody(script, *texts.at(script.file));
    // Must run after the last body, when each worded line is known, and before layOut, which would
    // otherwise write -1 as a line's row.
    compiler.resolveLines();
    compiler.layOut();
}

}  // namespace pack
