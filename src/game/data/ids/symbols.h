#pragma once

/// The rows of Symbol_strText, worded in content/text/<language>/symbols.txt.
enum class Sym {
    Empty = 0,
};
