#include "text_fit.h"

#include <algorithm>
#include <string>

#include "game/data/ids/event_commands.h"
#include "game/data/ids/phrases.h"
#include "game/data/tables/events.h"
#include "game/data/tables/heroes.h"
#include "game/data/tables/npcs.h"
#include "game/data/tables/texts.h"

namespace pack {
namespace {
namespace fs = std::filesystem;

// The text box's markup (the game's ui layer reads the same bytes).
constexpr char kBreak = '&', kCode = '$', kGlue = '^', kOptionCode = 'O', kIndentCode = 'B';
constexpr int kColourCodeBytes = 2, kIndentCodeBytes = 3, kOptionCodeBytes = 4;
constexpr int kIndentStep = 19, kOptionIndent = 17;
// The text box keeps this many lines of one text and drops the rest.
constexpr int kTextBoxMaxLines = 43;

constexpr int kMediumFont = 13;  // the font of dialogues, captions and the class description
constexpr int kDialogueWidth = 380, kCaptionWidth = 220, kCaptionPageLines = 4;
constexpr int kDescriptionWidth = 194, kDescriptionLines = 4;
constexpr int kNameFieldWidth = 90;
// A message box is the screen's width less its margins and grows to at most twelve lines.
constexpr int kMessageWidth = 480 - 72, kMessageLines = 12;
// A sign's text is laid out in the 184-pixel talk box with a wide line gap, so six lines fill it.
constexpr int kSignWidth = 184, kSignLines = 6;
// The backup server's state shows in a 100-pixel window, centred between its 4-pixel edge lines.
constexpr int kServerNoticeRoom = 100 - 2 * 4;
constexpr Phrase kServerNotices[] = {Phrase::BackupConnecting, Phrase::BackupWaiting, Phrase::BackupClosed};
constexpr int kTimedCaption = 1;
// The storage tab's page line stands between the tab arrows in the small face, once the title face
// is too wide; the room is the trading screen's (twice the nearer arrow's distance from the centred
// caption, less a pixel each side). What runs past it is cut with an ellipsis.
constexpr int kSmallFont = 11;
constexpr int kStoragePageRoom = 72;
/// The widest page line: the last page the server lists and both counts at a byte's largest.
constexpr const char* kWidestStoragePage[] = {"99", "255", "255"};

int utf8Bytes(unsigned char lead) {
    return lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
}

int codeBytes(std::string_view text, size_t pos) {
    size_t bytes = kColourCodeBytes;
    if (pos + 1 < text.size()) {
        if (text[pos + 1] == kOptionCode) bytes = kOptionCodeBytes;
        if (text[pos + 1] == kIndentCode) bytes = kIndentCodeBytes;
    }
    return static_cast<int>(std::min(bytes, text.size() - pos));
}

struct Layout {
    host::SystemFont& font;
    int pixelSize;
    std::string_view text;
    int width;
    bool byWord;
    int start = 0, pos = 0, lines = 0, indent = 0, codeWidth = 0, reach = 0;

    int size() const { return static_cast<int>(text.size()); }
    char at(int i) const { return text[static_cast<size_t>(i)]; }
    int widthOf(int from, int to) const {
        if (to <= from) return 0;
        return font.measure(pixelSize, text.substr(static_cast<size_t>(from), static_cast<size_t>(to - from)))
            .width;
    }
    int room() const { return width - indent; }

    void readCode() {
        const int bytes = codeBytes(text, static_cast<size_t>(pos));
        const char kind = bytes > 1 ? at(pos + 1) : '\0';
        if (kind == kOptionCode) {
            indent = kOptionIndent;
        } else if (kind == kIndentCode) {
            const char digit = bytes > 2 ? at(pos + 2) : '0';
            if (digit >= '0' && digit <= '9') indent = (digit - '0') * kIndentStep;
        }
        codeWidth += widthOf(pos, pos + bytes);
        pos += bytes;
    }

    bool wordOverflows() {
        const int before = widthOf(start, pos) - codeWidth;
        bool overflow = false;
        for (int q = pos;;) {
            if (q >= size() || at(q) == kBreak || at(q) == ' ') {
                reach = q + 1;
                break;
            }
            if (at(q) == kCode) {
                reach = q + 2;
                break;
            }
            q += utf8Bytes(static_cast<unsigned char>(at(q)));
            if (!overflow && before + widthOf(pos, q) > room()) overflow = true;
        }
        return overflow;
    }

    void takeCharacter() {
        const int bytes = utf8Bytes(static_cast<unsigned char>(at(pos)));
        bool lineBreak = byWord && pos >= reach && wordOverflows();
        // An empty line never breaks, so a character wider than the line still goes on it.
        if (!lineBreak && pos > start) lineBreak = widthOf(start, pos + bytes) - codeWidth > room();
        if (lineBreak) {
            ++lines;
            codeWidth = 0;
            start = pos;
            return;
        }
        pos = std::min(pos + bytes, size());
    }

    int run() {
        while (true) {
            if (pos >= size()) {
                if (pos != 0) ++lines;
                return lines;
            }
            const char c = at(pos);
            if (c == kGlue) {
                pos = std::min(pos + 2, size());
            } else if (c == kCode) {
                readCode();
            } else if (c == kBreak && pos >= 1 && at(pos - 1) != kCode) {
                ++lines;
                indent = codeWidth = 0;
                start = pos = pos + 1;
            } else if (c == ' ' && pos == start && lines != 0) {
                start = pos = pos + 1;
            } else {
                takeCharacter();
            }
        }
    }
};

bool breaksByWord(std::string_view language) {
    return language == "en" || language == "fr";
}

std::string fileOfText(const Content& content, const std::string& language, const TextColumnBase& column,
                       int row) {
    // English event lines are worded beside their commands, in the event's script.
    if (language == "en" && &column.table == &EvtDlg) {
        const auto lines = content.tables.find(std::string(EvtDlg.name));
        if (lines != content.tables.end() && row < static_cast<int>(lines->second.files.size()) &&
            !lines->second.files[static_cast<size_t>(row)].empty())
            return lines->second.files[static_cast<size_t>(row)].string();
    }
    return (content.root / "text" / language / (std::string(column.table.source) + ".txt")).string();
}

/// Calls `each(language, text)` for the text of `row` in every language that words it.
template <class Each>
void eachLanguage(const Content& content, const TextColumnBase& column, int row, Each&& each) {
    for (const auto& [language, set] : content.texts) {
        const auto texts = set.find(column.name());
        if (texts == set.end()) continue;
        const auto text = texts->second.find(row);
        if (text != texts->second.end() && !text->second.empty()) each(language, text->second);
    }
}

}  // namespace

int textBoxLines(host::SystemFont& font, int pixelSize, std::string_view text, int width, bool byWord) {
    return Layout{font, pixelSize, text, width, byWord}.run();
}

void checkTextBoxes(const Content& content, Problems& problems) {
    host::SystemFont* font = host::SystemFont::shared();
    if (!font) return;  // without the system font the game cannot show text either
    auto check = [&](const TextColumnBase& column, int row, int width, int most, const std::string& what) {
        eachLanguage(content, column, row, [&](const std::string& language, const std::string& text) {
            const int lines = textBoxLines(*font, kMediumFont, text, width, breaksByWord(language));
            if (lines > most)
                problems.add(fileOfText(content, language, column, row),
                             content.textLine(language, column.name(), row),
                             what + " takes " + std::to_string(lines) + " lines of " + std::to_string(width) +
                                 " pixels; its box shows " + std::to_string(most));
        });
    };

    const auto script = content.tables.find(std::string(EvtData.name));
    std::vector<bool> timed(static_cast<size_t>(EvtDlg.rows), false);
    if (script != content.tables.end()) {
        const std::vector<int>& command = script->second.cells.at(std::string(EvtData_nCmd.field));
        const std::vector<int>& p1 = script->second.cells.at(std::string(EvtData_nParam1.field));
        const std::vector<int>& p2 = script->second.cells.at(std::string(EvtData_nParam2.field));
        for (size_t row = 0; row < command.size(); ++row)
            if (!script->second.keys[row].empty() && command[row] == EvtCmd::Caption &&
                p1[row] == kTimedCaption && EvtDlg.contains(p2[row]))
                timed[static_cast<size_t>(p2[row])] = true;
    }
    for (int line = 0; line < EvtDlg.rows; ++line) {
        const std::string what = "event line " + std::to_string(line);
        if (timed[static_cast<size_t>(line)])
            check(EvtDlg_strText, line, kCaptionWidth, kCaptionPageLines,
                  what + ", a caption that closes by itself,");
        else
            check(EvtDlg_strText, line, kDialogueWidth, kTextBoxMaxLines, what);
    }
    for (int row = 0; row < Class.rows; ++row)
        check(Class_strDesc, row, kDescriptionWidth, kDescriptionLines,
              "the description of class " + std::to_string(row));
    for (int row = 0; row < TextStr.rows; ++row)
        check(TextStr_strText, row, kMessageWidth, kMessageLines, "message " + std::to_string(row));
    for (int row = 0; row < Notice.rows; ++row)
        check(Notice_strText, row, kSignWidth, kSignLines, "the text of sign " + std::to_string(row));

    auto checkWidth = [&](const TextColumnBase& column, int row, int room, const std::string& what,
                          const std::string& where) {
        eachLanguage(content, column, row, [&](const std::string& language, const std::string& name) {
            const int width = font->measure(kMediumFont, name).width;
            if (width > room)
                problems.add(fileOfText(content, language, column, row),
                             content.textLine(language, column.name(), row),
                             what + " \"" + name + "\" is " + std::to_string(width) + " pixels wide; " +
                                 where + " has " + std::to_string(room));
        });
    };
    for (int row = 0; row < Class.rows; ++row)
        checkWidth(Class_strName, row, kNameFieldWidth, "the class name", "the name field");
    for (int row = 0; row < HeroN.rows; ++row)
        checkWidth(HeroN_strName, row, kNameFieldWidth, "the named hero", "the name field");
    for (const Phrase notice : kServerNotices)
        checkWidth(WV_CONST_STRING, static_cast<int>(notice), kServerNoticeRoom, "the backup server's notice",
                   "its window");

    const int page = static_cast<int>(Phrase::StoragePage);
    eachLanguage(content, WV_CONST_STRING, page, [&](const std::string& language, const std::string& format) {
        std::string shown;
        size_t number = 0;
        for (size_t i = 0; i < format.size(); ++i) {
            if (format.compare(i, 2, "%d") == 0 && number < std::size(kWidestStoragePage)) {
                shown += kWidestStoragePage[number++];
                ++i;
            } else {
                shown += format[i];
            }
        }
        const int width = font->measure(kSmallFont, shown).width;
        if (width > kStoragePageRoom)
            problems.add(fileOfText(content, language, WV_CONST_STRING, page),
                         content.textLine(language, WV_CONST_STRING.name(), page),
                         "the storage page line \"" + shown + "\" is " + std::to_string(width) +
                             " pixels wide; between the storage tab's arrows there are " +
                             std::to_string(kStoragePageRoom));
    });
}

}  // namespace pack
