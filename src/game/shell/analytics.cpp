/*
 * Translates the (category, type) pairs used by the game into a name, a key and a value, and hands
 * them to the shared reporter. Analytics_Event reads the current map name and lets
 * Analytics_Describe look the pair up; a record goes out when the lookup answers true. The lookup
 * works on constant tables and its arguments alone, so it can be called without a started
 * reporter. Analytics_Start also installs a terminate handler that logs an uncaught exception
 * before the process ends.
 */
#include "game/shell/analytics.h"

#include <array>
#include <cstdlib>
#include <cstring>
#include <exception>

#include "build_settings.h"
#include "services/analytics_reporter.h"

// Analytics_Event bounds its read by the array size, so a name that fills all 32 bytes without a
// closing zero is still read correctly.
char strMapID[32] = {};

namespace {

// The index is the hero class number, so this order must match gClassName in creation.cpp;
// startGame passes heroClass straight through as the type.
constexpr std::array<std::string_view, 6> kClassNames{"KNIGHT", "MAGICIAN", "PRIEST",
                                                      "THIEF",  "TEMPLAR",  "RANGER"};

// The story events by number; the last entry stands for every number out of range.
constexpr std::array<std::string_view, 77> kStoryNames{
    "Opening",
    "Light of Engineer 0",
    "Light of Engineer",
    "Inspection",
    "Inspection 2",
    "An amazing man",
    "Return to Pardu",
    "The Knights of Light",
    "The Knights of Light 2",
    "Adventure Conditions 1",
    "Adventure Conditions 2",
    "Second Key",
    "Wise man of Garnel",
    "Sales of a valuable emblem",
    "Lost Cat",
    "Runaway cat 1",
    "Runaway cat 2",
    "Runaway cat 3",
    "Renia Entrance",
    "Elf Village",
    "Goldfish",
    "Sam's fairy",
    "Child prophecy",
    "On the way to Dwarf Village",
    "An audible cure",
    "Woman's question",
    "Woman's question 2",
    "Woman's question 3",
    "Fortune's child",
    "Combining the Hammer of Destruction",
    "Satisfaction of attack",
    "revival of knights",
    "Notice",
    "Aren Village",
    "Infiltration",
    "Infiltration 2",
    "Infiltration 3",
    "Erard",
    "Garnel Help",
    "Garnel Help 2",
    "Order of Garnel",
    "Tom's cat",
    "The Man in the Garden",
    "Avalon Key",
    "Minus Key",
    "Demon's Left-handed General Epsilon",
    "Demon's Left-handed General Epsilon 2",
    "Demon's Right-handed General Pasteel",
    "Demon's Right-handed General Pasteel 2",
    "Combining the hammer",
    "Last Key",
    "Ranger's duty",
    "Cat's trail",
    "The man's trail",
    "Troll Historian",
    "Troll Historian 2",
    "Troll Village Ragon",
    "Ressurection to the village",
    "Portal Area",
    "Surprising discovery",
    "Sealed lock",
    "Epsilon",
    "Epsilon 2",
    "Pasteel",
    "Pasteel 2",
    "Belzeb",
    "Belzeb 2",
    "Belzeb 3",
    "Demon",
    "Demon 2",
    "Demon 3",
    "Finished",
    "Eight dungeon ruins",
    "Tarvik Development",
    "Templar's duties",
    "Siege",
    "Not Available",
};

/// One event name whose types each give one value.
struct NamedValues {
    // Both numbers must match for a row to apply: type 12 is found under Ranking but not under
    // Handle.
    int category;
    int type;
    std::string_view name;
    std::string_view key;
    std::string_view value;
};

// Spellings such as "Charcter" and the blank after "Hit" are what existing reports are counted by.
constexpr NamedValues kFixedEvents[] = {
    {AnalyticsCategory::MatchupConnect, 6, "MatchupConnect", "Count", "Try"},
    {AnalyticsCategory::MatchupConnect, 7, "MatchupConnect", "Count", "Success"},
    {AnalyticsCategory::MatchupConnect, 8, "MatchupConnect", "Count", "Fail"},
    {AnalyticsCategory::MatchupConnect, 9, "MatchupConnect", "Count", "Cancel"},
    {AnalyticsCategory::Handle, 10, "Handle", "Count", "Touch"},
    {AnalyticsCategory::Handle, 11, "Handle", "Count", "V-pad"},
    {AnalyticsCategory::Ranking, 12, "Ranking", "Count", "Charcter"},
    {AnalyticsCategory::Ranking, 13, "Ranking", "Count", "Matchup"},
    {AnalyticsCategory::Ranking, 14, "Ranking", "Count", "Enchant"},
    {AnalyticsCategory::ItemMake, 15, "ItemMake", "Count", "Enchant"},
    {AnalyticsCategory::ItemMake, 16, "ItemMake", "Count", "Chaos"},
    {AnalyticsCategory::ItemMake, 17, "ItemMake", "Count", "Normal"},
    {AnalyticsCategory::MenuOption, 18, "MenuOption", "Count", "Hit "},
    {AnalyticsCategory::MenuOption, 19, "MenuOption", "Count", "Mp3"},
    {AnalyticsCategory::MenuSave, 20, "MenuSave", "Count", "save"},
    {AnalyticsCategory::MenuSave, 21, "MenuSave", "Count", "server save"},
    {AnalyticsCategory::MenuSave, 22, "MenuSave", "Count", "server load"},
    {AnalyticsCategory::Review, 28, "Review Solstice", "Selection count", "Review"},
    {AnalyticsCategory::Review, 29, "Review Solstice", "Selection count", "Skip"},
    {AnalyticsCategory::Plaza, 30, "Tarvik Plaza", "Signup count", "Signup"},
    {AnalyticsCategory::Plaza, 31, "Tarvik Plaza", "Login count", "Login"},
    {AnalyticsCategory::Plaza, 32, "Tarvik Plaza", "Newgame reward count", "Rewarded"},
    {AnalyticsCategory::Plaza, 33, "Tarvik Plaza", "Newgame reward count", "Not rewarded"},
    {AnalyticsCategory::Plaza, 34, "Tarvik Plaza", "AD selection count", "Signup"},
    {AnalyticsCategory::Plaza, 35, "Tarvik Plaza", "AD selection count", "Skip"},
    {AnalyticsCategory::Plaza, 36, "Tarvik Plaza", "AD selection count", "Never show"},
    {AnalyticsCategory::Etc, 23, "Etc", "Count", "UserRegist"},
    {AnalyticsCategory::Etc, 24, "Etc", "Count", "MaxLevel"},
    {AnalyticsCategory::Etc, 26, "Etc", "Count", "Arena"},
    {AnalyticsCategory::Etc, 27, "Etc", "Count", "ItemShop"},
};

// Guards the index into kClassNames: 0 to 5 pass, while -1 and 6 are refused.
bool isClass(int type) {
    return type >= 0 && type < static_cast<int>(kClassNames.size());
}

// Runs as the terminate handler. It collects what text it can from the exception in flight, logs
// it and ends the process.
void reportUncaught() {
    std::string detail = "unknown";
    // The pointer is null when terminate was called with no exception being handled; the detail
    // then stays "unknown".
    if (const std::exception_ptr current = std::current_exception()) {
        try {
            // An exception_ptr gives no access to its object, so it is thrown again here to be
            // caught by type. Anything not derived from std::exception falls to the second handler
            // and keeps "unknown".
            std::rethrow_exception(current);
        } catch (const std::exception& error) {
            detail = error.what();
        } catch (...) {
        }
    }
    services::AnalyticsReporter::shared().logError("Uncaught", "Crash!", detail);
    // A terminate handler must not return to its caller.
    std::abort();
}

}  // namespace

// When the answer is false, `out` is left as it was, so a caller must test the answer before using
// the record.
bool Analytics_Describe(int category, int type, std::string_view mapName, AnalyticsRecord& out) {
    switch (category) {
    case AnalyticsCategory::Character:
    case AnalyticsCategory::Mercenary:
        if (!isClass(type)) return false;
        out = {category == AnalyticsCategory::Character ? "Character" : "Mercenary", "Count",
               kClassNames[static_cast<size_t>(type)]};
        return true;
    // The type plays no part here. The record holds a view of the caller's characters, so it may
    // be used only while that storage lives and is unchanged.
    case AnalyticsCategory::Dungeon: out = {"Dungeon", "Count", mapName}; return true;
    case AnalyticsCategory::Story: {
        const size_t last = kStoryNames.size() - 1;
        // With 77 entries `last` is 76: type 75 gives "Siege", while 76, 200 and -1 all give "Not
        // Available". A story event is therefore logged for any number.
        const size_t entry = type >= 0 && static_cast<size_t>(type) < last ? static_cast<size_t>(type) : last;
        out = {"Story", "Count", kStoryNames[entry]};
        return true;
    }
    default:
        // The remaining categories share one table, searched row by row; a new event needs just a
        // new row.
        for (const NamedValues& event : kFixedEvents) {
            if (event.category == category && event.type == type) {
                out = {event.name, event.key, event.value};
                return true;
            }
        }
        // A pair without a row, such as Etc with type 25, logs nothing.
        return false;
    }
}

// The handler goes in before the reporter starts, so an exception that escapes from the start
// itself is covered too.
void Analytics_Start() {
    std::set_terminate(reportUncaught);
    services::AnalyticsReporter::shared().start(BuildSettings::kAnalyticsKey);
}

void Analytics_Event(int category, int type) {
    AnalyticsRecord record;
    // The view points into strMapID itself. That is enough because the record is built and passed
    // on within this call.
    const std::string_view mapName(strMapID, strnlen(strMapID, sizeof strMapID));
    if (Analytics_Describe(category, type, mapName, record))
        services::AnalyticsReporter::shared().logEvent(record.name, record.key, record.value);
}
