#pragma once

// The view the game draws into: it presents the frame, turns pointer positions into game
// coordinates, and hosts the one text field over the top of the screen.

#include <functional>
#include <string>
#include <vector>

#include "host/display.h"
#include "host/events.h"
#include "host/text_field.h"
#include "host/view_tree.h"
#include "platform/graphics.h"

/// A kind's limit, applied to the text as it would be after a change.
bool TextFieldAccepts(int kind, const std::string& candidate);

class EAGLView final : public GlView {
public:
    /// A position in the view's own portrait coordinates (320 wide, 480 high).
    struct TouchPoint {
        double x = 0;
        double y = 0;
    };

    /// `pump` is told when the field takes the keyboard; it may be null.
    EAGLView(host::Display* display, host::ViewTree& views, host::EventPump* pump);
    ~EAGLView() override;

    /// The portrait view position of a logical landscape one.
    static TouchPoint viewPointOfLogical(double x, double y) { return {320 - y, x}; }
    /// The game position of a view position: x = ty, y = 320 - tx, each truncated toward zero.
    static void gamePointOfTouch(const TouchPoint& touch, int* x, int* y);

    /// While `cover` answers true, something full screen lies over the view and has shown itself
    /// instead of the game's frame (a movie).
    void setCover(std::function<bool()> cover) { cover_ = std::move(cover); }

    void beginDraw();
    void endDraw();
    void flushLCD() override;
    void suspend();
    void resume();

    /// Every touch of the event is offered to the pad; the last decides whether the game sees it.
    void touchesBegan(const std::vector<TouchPoint>& touches);
    void touchesMoved(const std::vector<TouchPoint>& touches);
    void touchesEnded(const std::vector<TouchPoint>& touches);

    void textInputOpen(int kind) override;
    void textInputClose() override;
    std::string textInputGetUTF8() override;
    int textInputGetLength() override;
    bool textFieldOpen() const { return sendButton_; }
    int textFieldType() const { return textFieldType_; }
    host::TextFieldView* textField() const { return textField_; }

    /// Ends editing as the return key does: the field closes and the game is told its kind.
    void textFieldShouldReturn();

private:
    void textFieldDidEndEditing();
    void removeField();

    host::Display* display_;
    host::ViewTree& views_;
    host::EventPump* pump_;
    host::TextFieldView* textField_ = nullptr;
    std::function<bool()> cover_;
    std::string lastText_;
    bool sendButton_ = false;  // the open mark
    int textFieldType_ = 0;
};

/// Touches are dropped while `g_SleepKey` is set.
void SetEventKeySleep(int value);
