/*
 * Puts finished frames on the display, converts portrait pointer positions into landscape game
 * coordinates, and runs the text field laid over the game. endDraw presents a frame together with
 * the view tree's overlay, and beginDraw then binds the target again for the next one. Touches go
 * to the virtual pad first and reach the game's handlers only when the pad does not take them.
 * sendButton_ says whether text entry is open, while lastText_ keeps the contents readable once
 * the field is gone.
 */
#include "app/gl_view.h"

#include <cstring>

#include "app/clet.h"
#include "game/shell/system_events.h"
#include "game/touch/touch_router.h"
#include "game/touch/virtual_pad.h"
#include "platform/text.h"

namespace {

constexpr int kNameFont = 2;
constexpr int kNameMaxWidth = 90;
constexpr int kNumberMaxDigits = 10;
constexpr int kShortNameMaxBytes = 8;

}  // namespace

bool TextFieldAccepts(int kind, const std::string& candidate) {
    // The game copies entries into 64-byte buffers: nothing longer may be typed or pasted.
    if (candidate.size() > static_cast<size_t>(kTextEntryBytes)) return false;
    // The kinds measure differently: Name by drawn width, Number by characters, WideName by bytes,
    // so three 3-byte UTF-8 characters (9 bytes) are already too long for a WideName.
    switch (kind) {
    case TextField::Name:
        return TKX_grpGetStringWidthByUTF8(kNameFont, candidate.c_str(),
                                           static_cast<int>(candidate.size())) <= kNameMaxWidth;
    case TextField::Number: return host::countCharacters(candidate) <= kNumberMaxDigits;
    case TextField::WideName: return candidate.size() <= static_cast<size_t>(kShortNameMaxBytes);
    default: return true;
    }
}

EAGLView::EAGLView(host::Display* display, host::ViewTree& views, host::EventPump* pump)
    : display_(display), views_(views), pump_(pump) {
    objView = this;
    if (display_) {
        // The screen starts black.
        beginDraw();
        flushLCD();
    }
}

EAGLView::~EAGLView() {
    removeField();
    // A newer view may have taken objView over, so only the view it still names clears it.
    if (objView == this) objView = nullptr;
}

// The portrait point (100, 200) becomes x = 200, y = 320 - 100 = 220.
void EAGLView::gamePointOfTouch(const TouchPoint& touch, int* x, int* y) {
    *x = static_cast<int>(touch.y);
    *y = static_cast<int>(320.0 - touch.x);
}

void EAGLView::beginDraw() {
    if (display_) display_->bindTarget();
}

void EAGLView::endDraw() {
    if (!display_ || (cover_ && cover_())) return;
    display_->present([this](int width, int height, const host::LogicalTransform& transform) {
        views_.drawOverlay(width, height, transform);
    });
}

void EAGLView::flushLCD() {
    endDraw();
    beginDraw();
}

void EAGLView::suspend() {
    pauseClet();
}
void EAGLView::resume() {
    resumeClet();
}

void EAGLView::touchesBegan(const std::vector<TouchPoint>& touches) {
    if (g_SleepKey || touches.empty()) return;
    int taken = 0, x = 0, y = 0;
    for (const TouchPoint& touch : touches) {
        gamePointOfTouch(touch, &x, &y);
        taken = VP_touchesProcessTouch(x, y);
    }
    // After the loop x and y hold the last touch, so that is the position the game receives.
    if (taken == 0) EVENT_POINT_PRESS(x, y);
}

void EAGLView::touchesMoved(const std::vector<TouchPoint>& touches) {
    if (g_SleepKey || touches.empty()) return;
    int x = 0, y = 0;
    gamePointOfTouch(touches.front(), &x, &y);
    if (VP_touchesProcessMove(x, y) == 0) EVENT_POINT_MOVE(x, y);
}

void EAGLView::touchesEnded(const std::vector<TouchPoint>& touches) {
    if (g_SleepKey || touches.empty()) return;
    int taken = 0, x = 0, y = 0;
    for (const TouchPoint& touch : touches) {
        gamePointOfTouch(touch, &x, &y);
        taken = VP_touchesProcessRelese(x, y);
    }
    if (taken == 0) EVENT_POINT_RELEASE(x, y);
}

void EAGLView::textInputOpen(int kind) {
    // An older field goes first. Its text lands in lastText_, which is why that is cleared again
    // below.
    removeField();
    textFieldType_ = kind;
    auto field = std::make_unique<host::TextFieldView>();
    field->accept = [kind](const std::string& candidate) { return TextFieldAccepts(kind, candidate); };
    // The number pad had digits only.
    if (kind == TextField::Number) field->allowedCharacters = "0123456789";
    field->onSubmit = [this] { textFieldShouldReturn(); };
    textField_ = views_.root().add(std::move(field));
    sendButton_ = true;
    lastText_.clear();
    views_.setFocus(textField_);
    if (pump_) pump_->setTextInput(true);
}

void EAGLView::removeField() {
    if (!textField_) return;
    lastText_ = textField_->text();
    // On submit this runs inside the field's own callback, so the view is only queued for removal,
    // after its text has been copied.
    views_.removeLater(textField_);
    if (views_.focus() == textField_) views_.setFocus(nullptr);
    textField_ = nullptr;
    if (pump_) pump_->setTextInput(false);
}

void EAGLView::textInputClose() {
    // Closing from here sends the game no close event; only textFieldDidEndEditing does that.
    if (!sendButton_) return;
    removeField();
    sendButton_ = false;
}

std::string EAGLView::textInputGetUTF8() {
    return textField_ ? textField_->text() : lastText_;
}

int EAGLView::textInputGetLength() {
    return host::countCharacters(textInputGetUTF8());
}

void EAGLView::textFieldShouldReturn() {
    textFieldDidEndEditing();
}

void EAGLView::textFieldDidEndEditing() {
    if (sendButton_) {
        removeField();
        sendButton_ = false;
    }
    // Told last, the handler finds the entry in lastText_ and can open another field without this
    // call removing it.
    Ex_HandleEventTextClose(textFieldType_);
}

void SetEventKeySleep(int value) {
    g_SleepKey = static_cast<uint8_t>(value);
}
