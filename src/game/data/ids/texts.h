#pragma once

/// The rows of TextStr_strText, worded in content/text/<language>/messages.txt.
enum class Text {
    NotEnoughMp = 23,
    ConnectQuestion = 74,
    NoFileSpace = 179,
    LeaveOnline = 186,
    BlankInName = 236,
};
