/*
 * Turns a sound project into tab-separated text and back, and builds and checks the project the
 * game expects. Reading goes from file to string to ProjectParser, which splits each line into
 * fields and adds groups and events to one SoundProject until the first fault. Writing runs the
 * same path in reverse, and parses its own output before it touches the file. The parser and
 * formatter must therefore change together, or writing starts to refuse projects.
 */
#include "platform/sound_project.h"

#include <charconv>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace {

constexpr std::string_view kMagic = "velmor-sound";
constexpr int kVersion = 1;

// Keeps empty fields: "a", tab, tab, "b" gives "a", "" and "b". There is at least one field even
// for an empty line, so callers may read fields[0] unasked. The views point into `line` and are
// valid only as long as its text.
std::vector<std::string_view> splitTabs(std::string_view line) {
    std::vector<std::string_view> fields;
    size_t start = 0;
    while (true) {
        const size_t tab = line.find('\t', start);
        fields.push_back(
            line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start));
        if (tab == std::string_view::npos) return fields;
        start = tab + 1;
    }
}

// The inverse of groupKindName; a new kind needs its word in both, or written projects no longer
// read back.
std::optional<GroupKind> groupKindFromName(std::string_view name) {
    if (name == "effects") return GroupKind::Effects;
    if (name == "music") return GroupKind::Music;
    return std::nullopt;
}

const char* groupKindName(GroupKind kind) {
    return kind == GroupKind::Music ? "music" : "effects";
}

std::optional<float> parseVolume(std::string_view text) {
    // std::from_chars for floats ignores the locale, unlike strtof.
    float value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole field must be consumed, so "0.8x" fails although 0.8 was read from it. The range
    // test is written as a negation so that NaN, which fails every comparison, is refused too.
    if (error != std::errc() || end != text.data() + text.size() || !(value >= 0.0f && value <= 1.0f)) {
        return std::nullopt;
    }
    return value;
}

bool validName(std::string_view name) {
    return !name.empty() && name.find_first_of("\t\r\n") == std::string_view::npos;
}

/// Reads the lines one by one and reports the first fault with its line number.
class ProjectParser {
public:
    explicit ProjectParser(std::string* error) : error_(error) {}

    std::optional<SoundProject> parse(std::string_view text) {
        bool sawHeader = false;
        size_t start = 0;
        // The test is <= so that a last line without a line break is still read. After a final
        // break it yields one empty line, which is skipped, and then start = size + 1 ends the
        // loop.
        while (start <= text.size()) {
            ++lineNumber_;
            size_t end = text.find('\n', start);
            if (end == std::string_view::npos) end = text.size();
            std::string_view line = text.substr(start, end - start);
            // Accepts files with CR LF line ends; otherwise the CR would stick to the last field
            // and spoil the volume or the kind.
            if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
            start = end + 1;
            if (line.empty() || line.front() == '#') continue;
            const auto fields = splitTabs(line);
            // The first line that is neither empty nor a comment must be the header, and the later
            // ones are records. The assignment inside the condition marks the header as seen only
            // when it was accepted.
            const bool ok = !sawHeader ? (sawHeader = readHeader(fields)) : readRecord(fields);
            if (!ok) return std::nullopt;
        }
        if (!sawHeader) {
            lineNumber_ = 1;
            fault("not a sound project (no header)");
            return std::nullopt;
        }
        return std::move(project_);
    }

private:
    bool readHeader(const std::vector<std::string_view>& fields) {
        if (fields.size() != 2 || fields[0] != kMagic) return fault("not a sound project (no header)");
        if (fields[1] != std::to_string(kVersion)) return fault("unknown version");
        return true;
    }

    bool readRecord(const std::vector<std::string_view>& fields) {
        if (fields[0] == "group") return readGroup(fields);
        if (fields[0] == "event") return readEvent(fields);
        return fault("unknown record '" + std::string(fields[0]) + "'");
    }

    bool readGroup(const std::vector<std::string_view>& fields) {
        if (fields.size() != 3) return fault("a group has a name and a kind");
        const auto kind = groupKindFromName(fields[2]);
        if (!validName(fields[1])) return fault("empty group name");
        if (!kind) return fault("group kind must be effects or music");
        // Group names are unique, so SoundProject::group, which returns the first match, has only
        // one to find.
        if (project_.group(fields[1])) return fault("group '" + std::string(fields[1]) + "' twice");
        project_.groups.push_back(SoundGroupEntry{std::string(fields[1]), *kind, {}});
        return true;
    }

    bool readEvent(const std::vector<std::string_view>& fields) {
        if (project_.groups.empty()) return fault("an event before any group");
        if (fields.size() != 5) return fault("an event has a name, a sample, once or loop, and a volume");
        if (!validName(fields[1])) return fault("empty event name");
        if (fields[2].empty()) return fault("event '" + std::string(fields[1]) + "' has no sample");
        if (fields[3] != "once" && fields[3] != "loop") return fault("the play mode must be once or loop");
        const auto volume = parseVolume(fields[4]);
        if (!volume) return fault("the volume must be a number from 0 to 1");
        // Events go to the group read last, which is why an event before any group is refused
        // above. The same event name may appear again in another group.
        SoundGroupEntry& group = project_.groups.back();
        for (const SoundEventEntry& other : group.events) {
            if (other.name == fields[1]) return fault("event '" + other.name + "' twice in its group");
        }
        // Name and sample are copied into strings, so the finished project does not depend on the
        // parsed text.
        group.events.push_back(
            SoundEventEntry{std::string(fields[1]), std::string(fields[2]), fields[3] == "loop", *volume});
        return true;
    }

    // Returns false so that a check can report and leave in one statement. A null error_ drops the
    // message but not the failure.
    bool fault(const std::string& reason) {
        if (error_) *error_ = "line " + std::to_string(lineNumber_) + ": " + reason;
        return false;
    }

    std::string* error_;
    int lineNumber_ = 0;
    SoundProject project_;
};

std::string formatVolume(float volume) {
    char text[32];
    // Six significant digits hide the rounding of float: 0.8f, about 0.800000012 as a double, is
    // written as "0.8", and 1.0f as "1".
    std::snprintf(text, sizeof text, "%g", static_cast<double>(volume));
    // %g follows the C locale of this process; the project is always written with a point.
    for (char* c = text; *c; ++c) {
        if (*c == ',') *c = '.';
    }
    return text;
}

}  // namespace

const SoundGroupEntry* SoundProject::group(std::string_view name) const {
    for (const SoundGroupEntry& entry : groups) {
        if (entry.name == name) return &entry;
    }
    return nullptr;
}

std::string formatSoundProject(const SoundProject& project) {
    std::string text = std::string(kMagic) + "\t" + std::to_string(kVersion) + "\n";
    for (const SoundGroupEntry& group : project.groups) {
        text += "group\t" + group.name + "\t" + groupKindName(group.kind) + "\n";
        for (const SoundEventEntry& event : group.events) {
            text += "event\t" + event.name + "\t" + event.sample + "\t" + (event.loop ? "loop" : "once") +
                    "\t" + formatVolume(event.volume) + "\n";
        }
    }
    return text;
}

bool writeSoundProject(const std::filesystem::path& file, const SoundProject& project, std::string* error) {
    // Refuse what could not be read back.
    std::string reason;
    // Runs before the file is opened, because opening truncates it: a project with, say, a volume
    // of 1.5 or a tab in a name leaves an existing file as it was.
    if (!parseSoundProject(formatSoundProject(project), &reason)) {
        if (error) *error = "bad project: " + reason;
        return false;
    }
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << formatSoundProject(project);
    // Closing flushes the buffer, so a write that fails only then, as on a full disk, is still
    // caught by the test below.
    out.close();
    if (!out) {
        if (error) *error = "cannot write " + file.string();
        return false;
    }
    return true;
}

std::optional<SoundProject> parseSoundProject(std::string_view text, std::string* error) {
    return ProjectParser(error).parse(text);
}

std::optional<SoundProject> readSoundProject(const std::filesystem::path& file, std::string* error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        if (error) *error = "cannot open " + file.string();
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    // The temporary string lives until the parser returns, which is long enough as the project
    // keeps no views into it.
    return parseSoundProject(text.str(), error);
}

// Calls `sample` once for each row, effects first, and gives each event full volume. An empty name
// is kept here, but writeSoundProject will refuse the project for it.
SoundProject makeVelmorSoundProject(const std::function<std::string(GroupKind kind, int row)>& sample) {
    SoundProject project;
    SoundGroupEntry effects{kEffectGroupName, GroupKind::Effects, {}};
    for (int row = 0; row < kEffectEventCount; ++row) {
        effects.events.push_back(
            {kEffectEventNames[row], sample(GroupKind::Effects, row), effectLoops(row), 1.0f});
    }
    SoundGroupEntry tunes{kTuneGroupName, GroupKind::Music, {}};
    for (int row = 0; row < kTuneEventCount; ++row) {
        tunes.events.push_back({kTuneEventNames[row], sample(GroupKind::Music, row), true, 1.0f});
    }
    project.groups.push_back(std::move(effects));
    project.groups.push_back(std::move(tunes));
    return project;
}

namespace {

// N comes from the name list, so the expected count cannot differ from the list. Sizes are
// compared before the rows, which keeps events[row] in range. Samples and volumes are not
// compared.
template <size_t N>
std::string checkGroup(const SoundProject& project, const char* name, GroupKind kind,
                       const std::array<const char*, N>& names, bool (*mustLoop)(int row)) {
    const SoundGroupEntry* group = project.group(name);
    const std::string label = std::string("group ") + name;
    if (!group) return label + " is missing";
    if (group->kind != kind) return label + " has the wrong kind";
    if (group->events.size() != N) {
        return label + " has " + std::to_string(group->events.size()) + " events, not " + std::to_string(N);
    }
    for (size_t row = 0; row < N; ++row) {
        const SoundEventEntry& event = group->events[row];
        const std::string where = label + " row " + std::to_string(row);
        if (event.name != names[row]) return where + " is '" + event.name + "', not '" + names[row] + "'";
        // Both directions count: row 118, "Ambience_Cave", stored as once gives "must loop", while
        // a looping row 0 gives "must not loop".
        if (event.loop != mustLoop(static_cast<int>(row))) {
            return where + " '" + event.name + (event.loop ? "' must not loop" : "' must loop");
        }
    }
    return {};
}

}  // namespace

std::string checkVelmorSoundProject(const SoundProject& project) {
    std::string fault = checkGroup(project, kEffectGroupName, GroupKind::Effects, kEffectEventNames,
                                   [](int row) { return effectLoops(row); });
    if (fault.empty()) {
        fault =
            checkGroup(project, kTuneGroupName, GroupKind::Music, kTuneEventNames, [](int) { return true; });
    }
    return fault;
}
