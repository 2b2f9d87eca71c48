#pragma once

#include <string_view>

#include "content.h"
#include "host/font.h"

// Texts that the game shows in boxes of a fixed size, laid out as its text box lays them out, so
// that pack can refuse one that would overflow or be cut.

namespace pack {

/// The lines that the text box lays `text` out in at `width` pixels of the system font at
/// `pixelSize`: '&' breaks a line, '$' codes and '^' glue take their own room back, and a line
/// breaks before a word that does not fit (`byWord`, English and French) or before the character
/// that does not fit (the other languages).
int textBoxLines(host::SystemFont& font, int pixelSize, std::string_view text, int width, bool byWord);

/// The texts shown in boxes of a known size fit them, in every language that words them: a timed
/// caption of an event (it closes by itself after its first page) and a class description take at
/// most four lines, an event line no more lines than the text box keeps, a message twelve lines, a
/// sign six, the names that the naming field offers (class names, named heroes) at most its width,
/// and the backup server's notices the width of their small window.
void checkTextBoxes(const Content& content, Problems& problems);

}  // namespace pack
