#pragma once

/// The rows of TextStr_strText, worded in content/text/<language>/messages.txt.
enum class Text {
    NotEnoughMp = 23,
};
