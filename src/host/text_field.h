#pragma once

// The one-line text field that lies over the top of the screen while the game asks for a name,
// a number or a message. Typed text comes from the window's text input.

#include <functional>
#include <string>

#include "host/view_tree.h"

namespace host {

inline constexpr Rect kTextFieldFrame{0, 0, 480, 30};

class TextFieldView : public View {
public:
    explicit TextFieldView(Rect frame = kTextFieldFrame) : View(frame) {}

    /// Asked before every change with the text as it would become; a change it refuses is dropped.
    std::function<bool(const std::string& candidate)> accept;
    /// Enter was pressed.
    std::function<void()> onSubmit;
    /// Characters other than these are dropped before `accept` is asked; empty lets all through.
    std::string allowedCharacters;
    std::string placeholder;

    const std::string& text() const { return text_; }
    void clear() { text_.clear(); }
    /// The number of characters (code points) of the text.
    int length() const;

    bool acceptsFocus() const override { return true; }
    bool pointer(PointerPhase, double, double) override { return true; }
    /// Inserts typed text at the end, after dropping line breaks and characters that are not allowed.
    bool text(const std::string& utf8) override;
    bool edit(TextEdit edit) override;

protected:
    void draw(cairo_t* cr) override;

private:
    std::string text_;
};

/// The byte length of the last whole UTF-8 character of `text`, 0 for an empty text.
size_t lastCharacterBytes(const std::string& text);
/// Code points in `text`; a stray continuation byte does not count.
int countCharacters(const std::string& text);

}  // namespace host
