#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

// The campaign player: a new game played from the first launch by taps and keys alone. It reads the
// game's tables and state to plan (the quest log, the map graph, who stands where, what the hero
// can do) but never writes them.

namespace playtest {

/// A stretch of game time during which the quest log listed nothing: how long, and where the party
/// stood and the main hero's level when the log emptied.
struct EmptyLogStretch {
    int64_t ms = 0;
    int map = -1, x = -1, y = -1, level = 0;
    bool operator==(const EmptyLogStretch&) const = default;
};

/// Follows the quest log through the chapters: the longest stretch of each chapter during which
/// it listed nothing, a stretch still open counted up to the time asked about. A stretch that runs
/// over a chapter's end is cut there and goes on, from the new chapter's beginning, in the next.
class EmptyLogWatch {
public:
    /// What the log shows at game time `at` (never earlier than the last look), and where the
    /// party stands.
    void look(int64_t at, bool empty, int map, int x, int y, int level);
    /// The longest stretch of the chapter being played, up to `at`.
    EmptyLogStretch longest(int64_t at) const;
    /// Closes the chapter being played at `at` under that number and begins the next.
    void endChapter(int chapter, int64_t at);
    /// The longest stretch of each closed chapter.
    const std::map<int, EmptyLogStretch>& chapters() const { return closed_; }
    /// One word that a restart carries, and back; nothing from a word that is not one.
    std::string encode() const;
    static std::optional<EmptyLogWatch> decode(const std::string& word);

private:
    std::map<int, EmptyLogStretch> closed_;
    EmptyLogStretch longest_;
    /// The stretch under way, with the time it began; -1 while the log lists a quest.
    EmptyLogStretch open_;
    int64_t openSince_ = -1;
};

/// "h:mm:ss" of a game time.
std::string clockText(int64_t ms);

/// What the player carries over a restart of the game, besides the saved slot.
struct CampaignCarry {
    int64_t playedMs = 0;
    int deaths = 0;
    int drinks = 0;
    int rests = 0;
    int slot = 0;
    int chapter = 1;
    /// The game time at which the chapter began; -1 when not told (taken as the time played).
    int64_t chapterBeganMs = -1;
    /// The game as it stood when saved (map, level, money, party, quests done), which the loaded
    /// game must match; empty when not told.
    std::string saved;
    /// The quest log's empty stretches so far (EmptyLogWatch::encode); empty when not told.
    std::string emptyLog;
};

struct CampaignRun {
    int heroClass = 0;
    uint32_t seed = 1;
    /// How many chapters to play; 0 for all that are authored.
    int chapters = 0;
    /// Set when this program was started again after saving and quitting: the slot is loaded.
    bool resumed = false;
    CampaignCarry carry;
};

struct ScreenPoint {
    int x = 0, y = 0;
};

/// Where on the screen a tap is taken for that cell of the map itself. The game moves a tap on a
/// free cell onto someone standing below it, or beside it for a tap high in one of its sides; the
/// point keeps to a side where nobody stands. Nothing when someone stands on all three.
std::optional<ScreenPoint> tapPointOnCell(int x, int y);

/// Plays the campaign. Prints a line for each chapter and "finished" at the end; answers 0 then,
/// and 1 with the reason on standard error and a screenshot "campaign-stuck.png" when stuck. Once
/// in each chapter, in a town, it saves, quits and starts this program again to load the slot.
int runCampaign(const CampaignRun& run);

}  // namespace playtest
