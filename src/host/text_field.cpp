/*
 * Holds one line of UTF-8 text that grows and shrinks only at its end, and draws it with a caret.
 * Typed text is cut into whole characters, each filtered and offered to `accept` as the complete
 * text it would give, and deletion asks the same question. Both rest on one test for continuation
 * bytes, so a multi-byte character is added, counted or removed as a unit.
 */
#include "host/text_field.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

namespace host {
namespace {

bool isContinuation(unsigned char byte) {
    // Continuation bytes have the form 10xxxxxx. In C3 A9 (é) the second byte gives A9 & C0 = 80
    // and matches, while the lead byte C3 gives C0.
    return (byte & 0xC0) == 0x80;
}

/// Splits text into whole characters, keeping the bytes of each together.
template <typename Each>
void forEachCharacter(const std::string& text, Each each) {
    size_t at = 0;
    while (at < text.size()) {
        // The end starts one past `at`, so even a stray continuation byte makes progress and the
        // loop ends.
        size_t end = at + 1;
        while (end < text.size() && isContinuation(static_cast<unsigned char>(text[end]))) ++end;
        each(text.substr(at, end - at));
        at = end;
    }
}

}  // namespace

size_t lastCharacterBytes(const std::string& text) {
    if (text.empty()) return 0;
    // For 61 C3 A9 the start moves from 2 back to 1, and the answer is 2 bytes.
    size_t start = text.size() - 1;
    while (start > 0 && isContinuation(static_cast<unsigned char>(text[start]))) --start;
    return text.size() - start;
}

int countCharacters(const std::string& text) {
    return static_cast<int>(std::count_if(
        text.begin(), text.end(), [](char c) { return !isContinuation(static_cast<unsigned char>(c)); }));
}

int TextFieldView::length() const {
    return countCharacters(text_);
}

bool TextFieldView::text(const std::string& utf8) {
    // One character at a time, so that a paste fills the field up to its limit.
    forEachCharacter(utf8, [&](const std::string& character) {
        if (character == "\n" || character == "\r" || character == "\t") return;
        // The list is compared byte by byte, so once it is set, any character of more than one
        // byte is dropped.
        if (!allowedCharacters.empty() &&
            (character.size() != 1 || allowedCharacters.find(character[0]) == std::string::npos))
            return;
        // `accept` sees the text with the characters already let in. With a limit of 5, "abcdefg"
        // leaves "abcde": the last two are refused one by one, not the whole paste.
        std::string candidate = text_ + character;
        if (accept && !accept(candidate)) return;
        text_ = std::move(candidate);
    });
    // The input counts as used even if nothing of it was kept.
    return true;
}

bool TextFieldView::edit(TextEdit edit) {
    switch (edit) {
    case TextEdit::DeleteBackward: {
        // Deleting from an empty field is used up without asking `accept`, as nothing would
        // change.
        if (text_.empty()) return true;
        std::string candidate = text_.substr(0, text_.size() - lastCharacterBytes(text_));
        if (!accept || accept(candidate)) text_ = std::move(candidate);
        return true;
    }
    case TextEdit::Submit:
        if (onSubmit) onSubmit();
        return true;
    }
    return false;
}

void TextFieldView::draw(cairo_t* cr) {
    const Rect& f = frame();
    cairo_set_source_rgba(cr, 0.1, 0.1, 0.12, 0.92);
    cairo_rectangle(cr, 0, 0, f.width, f.height);
    cairo_fill(cr);
    cairo_set_source_rgba(cr, 1, 1, 1, 1);
    // The half-unit offsets centre the 1-unit border on whole pixels at scale 1: the left line
    // covers x 4 to 5.
    cairo_rectangle(cr, 4.5, 3.5, f.width - 9, f.height - 7);
    cairo_fill_preserve(cr);
    cairo_set_source_rgba(cr, 0.45, 0.5, 0.6, 1);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);

    cairo_select_font_face(cr, "WenQuanYi Micro Hei", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, 14);
    cairo_font_extents_t font{};
    cairo_font_extents(cr, &font);
    // Centres ascent plus descent in the height. With height 30, ascent 13 and descent 4 the
    // baseline is 19.5, leaving 6.5 above and below.
    const double baseline = (f.height + font.ascent - font.descent) / 2;
    cairo_move_to(cr, 10, baseline);
    if (text_.empty() && !placeholder.empty()) {
        cairo_set_source_rgba(cr, 0.6, 0.6, 0.6, 1);
        cairo_show_text(cr, placeholder.c_str());
        // Showing the placeholder moved the current point, which the caret is read from below.
        cairo_move_to(cr, 10, baseline);
    } else {
        cairo_set_source_rgba(cr, 0, 0, 0, 1);
        cairo_show_text(cr, text_.c_str());
    }
    // The caret after the last character.
    double caretX = 0, caretY = 0;
    // After cairo_show_text the current point lies past the last glyph by its advance, so the text
    // need not be measured.
    cairo_get_current_point(cr, &caretX, &caretY);
    if (text_.empty()) caretX = 10;
    cairo_set_source_rgba(cr, 0.1, 0.3, 0.9, 1);
    cairo_rectangle(cr, std::round(caretX) + 1, 7, 1.5, f.height - 14);
    cairo_fill(cr);
}

}  // namespace host
