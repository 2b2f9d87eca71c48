#pragma once

#include <string_view>

// What the code fills into the texts it formats, beside the ids of texts.h, symbols.h and
// phrases.h. A text that takes a number may give it a width ("%3d", "%02d"); one that takes a
// name holds "%s". Rows left out here are either shown as they stand or not yet settled.

/// The text lists that the game formats.
enum class TextList {
    Messages,  // TextStr_strText
    Symbols,   // Symbol_strText
    Phrases,   // WV_CONST_STRING
};

/// One text the code formats, or shows as it stands.
struct TextFormat {
    TextList list;
    int first;  // a run of rows that all take the same
    int last;
    /// What the caller supplies, in order: 'd' a number, 's' a name; empty for a plain text.
    std::string_view fills;
    /// The caller supplies the values, but the text may leave them out (a rank shown as a word).
    bool mayOmit = false;
};

inline constexpr TextFormat kTextFormats[] = {
    // Messages that name someone or something.
    {TextList::Messages, 3, 3, "s"},
    {TextList::Messages, 5, 5, "s"},
    {TextList::Messages, 100, 100, "s"},
    {TextList::Messages, 102, 102, "s"},
    {TextList::Messages, 124, 124, "s"},
    {TextList::Messages, 147, 147, "s"},
    {TextList::Messages, 153, 154, "s"},
    {TextList::Messages, 183, 183, "s"},
    {TextList::Messages, 187, 187, "s"},
    {TextList::Messages, 214, 214, "s"},
    {TextList::Messages, 216, 216, "s"},
    {TextList::Messages, 244, 245, "s"},
    {TextList::Messages, 250, 251, "s"},
    {TextList::Messages, 255, 255, "s"},
    // Messages that quote a number.
    {TextList::Messages, 119, 121, "d"},
    {TextList::Messages, 131, 131, "d"},
    {TextList::Messages, 201, 201, "d"},
    {TextList::Messages, 224, 224, "d"},
    {TextList::Messages, 226, 226, "d"},
    // Symbols.
    {TextList::Symbols, 24, 24, "d"},
    {TextList::Symbols, 34, 34, "d"},
    {TextList::Symbols, 46, 47, "d"},
    {TextList::Symbols, 53, 53, "dd"},
    // Phrases.
    {TextList::Phrases, 1, 2, "d"},
    {TextList::Phrases, 15, 17, "d"},
    {TextList::Phrases, 31, 31, "dd"},
    {TextList::Phrases, 34, 37, "d"},
    {TextList::Phrases, 38, 38, ""},
    {TextList::Phrases, 39, 39, "d"},
    {TextList::Phrases, 40, 40, ""},
    {TextList::Phrases, 41, 42, "d"},
    {TextList::Phrases, 44, 47, "d"},
    {TextList::Phrases, 48, 51, "s"},
    {TextList::Phrases, 52, 52, "d"},
    {TextList::Phrases, 53, 53, "s"},
    {TextList::Phrases, 54, 55, "d"},
    {TextList::Phrases, 56, 57, "s"},
    {TextList::Phrases, 58, 58, ""},
    {TextList::Phrases, 59, 60, "s"},
    {TextList::Phrases, 66, 68, "d", true},
    {TextList::Phrases, 69, 69, "d"},
    {TextList::Phrases, 70, 72, "d", true},
    {TextList::Phrases, 73, 76, "d"},
    {TextList::Phrases, 79, 79, "s"},
    {TextList::Phrases, 80, 84, ""},
    {TextList::Phrases, 85, 85, "s"},
    {TextList::Phrases, 86, 86, "d"},
    {TextList::Phrases, 87, 88, ""},
    {TextList::Phrases, 97, 98, "d"},
    // The quest engine's reward and goal lines.
    {TextList::Phrases, 94, 96, "d"},
    {TextList::Phrases, 100, 101, "s"},
    {TextList::Phrases, 102, 102, "dd"},
    {TextList::Phrases, 103, 107, "s"},
    {TextList::Phrases, 108, 108, "dd"},
};

/// Texts whose exact wording the code relies on: markers that the text layout reads.
struct FixedText {
    TextList list;
    int row;
    std::string_view text;
};

inline constexpr FixedText kFixedTexts[] = {
    {TextList::Symbols, 0, ""},          // the empty text
    {TextList::Symbols, 2, "&"},         // a line break in the layout's markup
    {TextList::Phrases, 3, ""},          // empty
    {TextList::Phrases, 33, "$0"},       // back to the default colour
    {TextList::Phrases, 43, ""},         // empty
    {TextList::Phrases, 109, "$O%02d"},  // an option's number in an item description
};

/// Texts that the description box shows after its title without a break of its own: each must
/// begin with the layout's line break.
struct LeadingBreak {
    TextList list;
    int first;
    int last;
};

inline constexpr LeadingBreak kLeadingBreaks[] = {
    {TextList::Phrases, 34, 34},
    {TextList::Phrases, 36, 36},
    {TextList::Phrases, 44, 55},
};
