#pragma once

/// The rows of WV_CONST_STRING, worded in content/text/<language>/phrases.txt.
enum class Phrase {
    OptionMark = 109,
};
