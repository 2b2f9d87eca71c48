#pragma once

#include "game/data/column.h"

// Texts that belong to no other table. Their rows are named in ids/ and worded in
// content/text/<language>/<source>.txt.

inline constexpr Table TextStr{"TextStr", 259, "messages"};
inline TextColumn<TextStr> TextStr_strText{"strText"};

inline constexpr Table Symbol{"Symbol", 65, "symbols"};
inline TextColumn<Symbol> Symbol_strText{"strText"};

/// Formats and fragments that the code joins into longer texts.
inline constexpr Table ConstString{"ConstString", 119, "phrases"};
inline TextColumn<ConstString> WV_CONST_STRING{"strText"};

/// The colour codes of the inline markup.
inline constexpr Table StrClr{"StrClr", 10, "text_colours"};
inline Column<> StrClr_nCode{StrClr, "nCode", U8};
inline Column<> StrClr_nColor{StrClr, "nColor", U8};

// Short lists of texts that belong to no table, worded in content/text/<language>/menus.txt.
inline constexpr Table MenuOptions{"strOption", 6, "menus"};
inline TextColumn<MenuOptions> strOption{""};
inline constexpr Table Recommendations{"strRecommend", 2, "menus"};
inline TextColumn<Recommendations> strRecommend{""};
inline constexpr Table Popups{"strPopup", 5, "menus"};
inline TextColumn<Popups> strPopup{""};
/// The six stat names.
inline constexpr Table AttributeNames{"Str_strAttr", 6, "menus"};
inline TextColumn<AttributeNames> Str_strAttr{""};
