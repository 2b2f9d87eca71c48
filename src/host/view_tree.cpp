/*
 * Holds a tree of views, routes input to them and draws them with Cairo into a picture that is
 * laid over the window by GL or mixed into an RGB image. A press is hit-tested from the front and
 * captures a view, which then gets the moves and the release; text and edits go to the focused
 * view. Parents own their children, while the tree keeps plain pointers for focus, capture and
 * pending removals. Each view therefore reports its destruction to the tree through the parent
 * links, and removals asked for during an event wait until it has been handled.
 */
#include "host/view_tree.h"

#include <GLES/gl.h>
#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "host/display.h"
#include "host/gl_arrays.h"
#include "host/gl_state.h"

namespace host {
namespace {

constexpr const char* kFontFamily = "WenQuanYi Micro Hei";

void setColor(cairo_t* cr, const Color& c) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
}

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // Without a new sub-path, the first arc would be joined by a line to any current point left
    // over. Cairo itself joins the four arcs with the straight sides.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

/// Text with its left edge at x, centred vertically in a band from y of height h.
void showText(cairo_t* cr, const std::string& text, double size, double x, double y, double h, bool centred,
              double width) {
    cairo_select_font_face(cr, kFontFamily, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, size);
    cairo_text_extents_t extents{};
    cairo_text_extents(cr, text.c_str(), &extents);
    cairo_font_extents_t font{};
    cairo_font_extents(cr, &font);
    // `width` matters only when centring: a text advancing 40 in a width of 100 starts 30 to the
    // right of x.
    const double left = centred ? x + (width - extents.x_advance) / 2 : x;
    const double baseline = y + (h + font.ascent - font.descent) / 2;
    cairo_move_to(cr, std::round(left), std::round(baseline));
    cairo_show_text(cr, text.c_str());
}

}  // namespace

// Clears the tree's pointers to this view. Its children are destroyed after this body, but before
// the links declared ahead of them, so they can still climb to the tree and do the same.
View::~View() {
    if (ViewTree* owner = tree()) owner->forget(this);
}

void View::adopt(std::unique_ptr<View> child) {
    child->parent_ = this;
    // Order is depth: drawing runs from first to last and hit testing from last to first, so the
    // newest child is in front.
    children_.push_back(std::move(child));
}

void View::remove(View* child) {
    auto at =
        std::find_if(children_.begin(), children_.end(), [&](const auto& c) { return c.get() == child; });
    // Only direct children are found; any other pointer is ignored.
    if (at == children_.end()) return;
    std::unique_ptr<View> doomed = std::move(*at);
    children_.erase(at);
    doomed.reset();  // its destructor tells the tree, while the parent link still leads there
}

void View::removeAllChildren() {
    while (!children_.empty()) remove(children_.back().get());
}

// Climbs to the topmost view, the only one that knows its tree. A view not yet added under a
// tree's root gets null.
ViewTree* View::tree() const {
    const View* view = this;
    while (view->parent_) view = view->parent_;
    return view->tree_;
}

View* View::hitTest(double x, double y) {
    // A miss here ends the search for the whole branch, so a child cannot be hit where it sticks
    // out of its parent.
    if (hidden_ || !frame_.contains(x, y)) return nullptr;
    // For a view at (100, 50), the parent's point (110, 60) becomes (10, 10), which the children's
    // frames are relative to.
    const double localX = x - frame_.x, localY = y - frame_.y;
    for (auto it = children_.rbegin(); it != children_.rend(); ++it) {
        if (View* hit = (*it)->hitTest(localX, localY)) return hit;
    }
    return this;
}

void View::toRoot(double* x, double* y) const {
    // The view's own offset is included, so (0, 0) comes out as its top left corner in root
    // coordinates.
    for (const View* view = this; view; view = view->parent_) {
        *x += view->frame_.x;
        *y += view->frame_.y;
    }
}

void View::drawTree(cairo_t* cr) {
    if (hidden_) return;
    // Saving and restoring keeps this view's shift and colours from its siblings. Nothing is
    // clipped here, so children may draw outside the frame; ListView sets its own clip.
    cairo_save(cr);
    cairo_translate(cr, frame_.x, frame_.y);
    draw(cr);
    for (const auto& child : children_) child->drawTree(cr);
    cairo_restore(cr);
}

void View::draw(cairo_t* cr) {
    if (background.a <= 0) return;
    setColor(cr, background);
    cairo_rectangle(cr, 0, 0, frame_.width, frame_.height);
    cairo_fill(cr);
}

void Label::draw(cairo_t* cr) {
    View::draw(cr);
    setColor(cr, color);
    // Left-aligned text gets a margin of 4; centred text uses the whole width.
    showText(cr, text_, size_, centered ? 0 : 4, 0, frame().height, centered, frame().width);
}

bool Button::pointer(PointerPhase phase, double x, double y) {
    const bool inside = x >= 0 && y >= 0 && x < frame().width && y < frame().height;
    switch (phase) {
    case PointerPhase::Press: pressed_ = true; break;
    // Sliding off the button releases it visibly and sliding back presses it again. Moves arrive
    // only after a press, because the tree sends them to the captured view.
    case PointerPhase::Move: pressed_ = inside; break;
    case PointerPhase::Release: {
        const bool fire = pressed_ && inside;
        // Cleared before the action runs, so the action already sees the button unpressed.
        pressed_ = false;
        if (fire && action_) action_();
        break;
    }
    }
    return true;
}

void Button::draw(cairo_t* cr) {
    const Rect& f = frame();
    roundedRect(cr, 0.5, 0.5, f.width - 1, f.height - 1, 5);
    cairo_set_source_rgba(cr, pressed_ ? 0.35 : 0.22, pressed_ ? 0.45 : 0.3, pressed_ ? 0.7 : 0.5, 1);
    cairo_fill_preserve(cr);
    cairo_set_source_rgba(cr, 0.8, 0.85, 1, 1);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    cairo_set_source_rgba(cr, 1, 1, 1, 1);
    showText(cr, title_, 13, 0, 0, f.height, true, f.width);
}

void ListView::setRows(std::vector<std::string> rows) {
    rows_ = std::move(rows);
    // Check marks belong to row positions, so new rows start without any.
    checked_.assign(rows_.size(), false);
    // Keeps the scroll valid for a shorter list. Ten rows of 28 in a frame 200 high allow 0 to 80;
    // a list that fits allows only 0.
    scroll_ = std::clamp(scroll_, 0.0, std::max(0.0, rows_.size() * rowHeight_ - frame().height));
}

void ListView::setChecked(size_t row, bool checked) {
    if (row < checked_.size()) checked_[row] = checked;
}

int ListView::rowAt(double y) const {
    if (y < 0 || y >= frame().height) return -1;
    // With a scroll of 40 and rows of 28, y = 10 gives 50 / 28, row 1. Space below the last row
    // gives -1.
    const int row = static_cast<int>((y + scroll_) / rowHeight_);
    return row < static_cast<int>(rows_.size()) ? row : -1;
}

bool ListView::pointer(PointerPhase phase, double, double y) {
    switch (phase) {
    case PointerPhase::Press:
        pressedRow_ = rowAt(y);
        pressY_ = y;
        pressScroll_ = scroll_;
        dragged_ = false;
        break;
    case PointerPhase::Move: {
        // A drag of more than a few pixels scrolls instead of choosing.
        if (std::abs(y - pressY_) > 6) dragged_ = true;
        const double most = std::max(0.0, rows_.size() * rowHeight_ - frame().height);
        // Computed from the scroll at the press rather than step by step: pressed at y 100 with
        // scroll 20, a move to 70 gives 50. Dragging up moves further down the list.
        if (dragged_) scroll_ = std::clamp(pressScroll_ - (y - pressY_), 0.0, most);
        break;
    }
    case PointerPhase::Release:
        // The release must fall on the row that was pressed. The view is written to after the
        // callback, so `onSelect` must not destroy it directly but through removeLater.
        if (!dragged_ && pressedRow_ >= 0 && rowAt(y) == pressedRow_ && onSelect) onSelect(pressedRow_);
        pressedRow_ = -1;
        break;
    }
    return true;
}

void ListView::draw(cairo_t* cr) {
    const Rect& f = frame();
    // Rows cut by the top or bottom edge are drawn in full, and the clip trims them to the frame.
    cairo_save(cr);
    cairo_rectangle(cr, 0, 0, f.width, f.height);
    cairo_clip(cr);
    cairo_set_source_rgba(cr, 0.08, 0.09, 0.13, 1);
    cairo_paint(cr);
    if (rows_.empty() && !emptyText.empty()) {
        cairo_set_source_rgba(cr, 0.6, 0.6, 0.65, 1);
        showText(cr, emptyText, 13, 0, 0, f.height, true, f.width);
    }
    for (size_t row = 0; row < rows_.size(); ++row) {
        const double top = row * rowHeight_ - scroll_;
        // Rows wholly outside the frame are skipped, which saves measuring and drawing their text.
        if (top + rowHeight_ < 0 || top > f.height) continue;
        // The highlight goes as soon as the press turns into a drag, since it will no longer
        // choose the row.
        if (static_cast<int>(row) == pressedRow_ && !dragged_) {
            cairo_set_source_rgba(cr, 0.25, 0.32, 0.5, 1);
            cairo_rectangle(cr, 0, top, f.width, rowHeight_);
            cairo_fill(cr);
        }
        cairo_set_source_rgba(cr, 1, 1, 1, 1);
        showText(cr, rows_[row], 13, 10, top, rowHeight_, false, f.width);
        if (checked(row)) {
            cairo_set_source_rgba(cr, 0.5, 0.9, 0.5, 1);
            showText(cr, "\u2713", 15, f.width - 26, top, rowHeight_, false, 20);
        }
        cairo_set_source_rgba(cr, 0.3, 0.3, 0.35, 1);
        cairo_rectangle(cr, 0, top + rowHeight_ - 1, f.width, 1);
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

ViewTree::ViewTree() : root_(std::make_unique<View>(Rect{0, 0, kLogicalWidth, kLogicalHeight})) {
    // The root alone carries the tree pointer; other views find it by climbing.
    root_->tree_ = this;
}

ViewTree::~ViewTree() {
    // The children go while the tree is still linked and its members alive, so their calls to
    // forget() work.
    root_->removeAllChildren();
    // The root is destroyed after the other members, `removals_` among them. Unlinking it keeps
    // its destructor from calling forget() on them.
    root_->tree_ = nullptr;
    // A tree that never drew an overlay has no texture and makes no GL calls here.
    if (!texture_) return;
    gl::sync();
    glDeleteTextures(1, &texture_);
    gl::forget();
}

bool ViewTree::showing() const {
    return std::any_of(root_->children().begin(), root_->children().end(),
                       [](const auto& child) { return !child->hidden(); });
}

bool ViewTree::modalShowing() const {
    return std::any_of(root_->children().begin(), root_->children().end(),
                       [](const auto& child) { return !child->hidden() && child->modal; });
}

bool ViewTree::pointer(PointerPhase phase, double x, double y) {
    // Keeps `dispatching_` above zero until this function returns, so a handler can ask for its
    // own view's removal and still finish.
    Dispatch dispatch(*this);
    View* target = capture_;
    if (phase == PointerPhase::Press) {
        target = nullptr;
        // The search goes through the root's children, not the root: the root would answer with
        // itself for any point on the screen and leave nothing to the game.
        for (auto it = root_->children().rbegin(); it != root_->children().rend() && !target; ++it) {
            View& top = **it;
            if (top.hidden()) continue;
            target = top.hitTest(x, y);
            // Below a modal view nothing is reachable.
            if (!target && top.modal) target = &top;
        }
        // A press that hits nothing clears the old capture too, so its moves and release are not
        // taken.
        capture_ = target;
        // Pressing a view that does not accept focus leaves the focus where it was.
        if (target && target->acceptsFocus()) setFocus(target);
    }
    if (!target) return false;
    double originX = 0, originY = 0;
    target->toRoot(&originX, &originY);
    // toRoot counts the target's own offset; its handler works in its own coordinates.
    target->pointer(phase, x - originX, y - originY);
    if (phase == PointerPhase::Release) capture_ = nullptr;
    return true;
}

bool ViewTree::text(const std::string& utf8) {
    Dispatch dispatch(*this);
    return focus_ && focus_->text(utf8);
}

bool ViewTree::edit(TextEdit edit) {
    Dispatch dispatch(*this);
    return focus_ && focus_->edit(edit);
}

void ViewTree::setFocus(View* view) {
    focus_ = view;
}

void ViewTree::removeLater(View* view) {
    // A view asked for twice is listed once.
    if (std::find(removals_.begin(), removals_.end(), view) == removals_.end()) removals_.push_back(view);
    if (dispatching_ == 0) flushRemovals();
}

void ViewTree::forget(View* view) {
    if (focus_ == view) focus_ = nullptr;
    if (capture_ == view) capture_ = nullptr;
    // A queued view may be destroyed along with its parent first; its entry must go, or the flush
    // would follow a dangling pointer.
    std::erase(removals_, view);
}

void ViewTree::flushRemovals() {
    // Destroying a view can erase further entries through forget(), so the list is read afresh
    // each round and no iterator is held. The entry is popped before its view goes.
    while (!removals_.empty()) {
        View* view = removals_.back();
        removals_.pop_back();
        // A view without a parent, such as the root, is left alone.
        if (view->parent()) view->parent()->remove(view);
    }
}

std::vector<uint8_t> ViewTree::render(int scale) const {
    scale = std::max(scale, 1);
    const int width = kLogicalWidth * scale, height = kLogicalHeight * scale;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(surface);
    cairo_scale(cr, scale, scale);
    // Starts at the root's children, so the root's own background is not drawn. Cairo clears a new
    // image surface, so pixels no view touches stay transparent.
    for (const auto& child : root_->children()) child->drawTree(cr);
    cairo_destroy(cr);
    cairo_surface_flush(surface);

    // Cairo keeps native-endian ARGB words; GL wants bytes in RGBA order.
    std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4);
    const uint8_t* data = cairo_image_surface_get_data(surface);
    // Cairo may pad its rows, so the source advances by stride while the output is packed at width
    // x 4.
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
        uint8_t* out = &rgba[static_cast<size_t>(y) * width * 4];
        for (int x = 0; x < width; ++x) {
            // The word 0x80402010 becomes the bytes 40 20 10 80. The colours stay multiplied by
            // alpha, as both users of the picture expect.
            const uint32_t argb = row[x];
            out[x * 4 + 0] = static_cast<uint8_t>(argb >> 16);
            out[x * 4 + 1] = static_cast<uint8_t>(argb >> 8);
            out[x * 4 + 2] = static_cast<uint8_t>(argb);
            out[x * 4 + 3] = static_cast<uint8_t>(argb >> 24);
        }
    }
    cairo_surface_destroy(surface);
    return rgba;
}

void ViewTree::composeOnto(std::vector<uint8_t>& rgb) const {
    // A buffer too small for three bytes per pixel (460800 for 480 x 320) is left untouched.
    if (!showing() || rgb.size() < static_cast<size_t>(kLogicalWidth) * kLogicalHeight * 3) return;
    const std::vector<uint8_t> over = render(1);
    for (size_t i = 0; i < static_cast<size_t>(kLogicalWidth) * kLogicalHeight; ++i) {
        // With alpha 128, a premultiplied 100 over 200 gives 100 + (200 x 127 + 127) / 255 = 200.
        // Adding 127 rounds to nearest, and since a premultiplied colour is at most its alpha, the
        // sum fits a byte.
        const unsigned alpha = over[i * 4 + 3];
        for (int c = 0; c < 3; ++c) {
            // Premultiplied: source + destination x (1 - alpha).
            rgb[i * 3 + c] =
                static_cast<uint8_t>(over[i * 4 + c] + (rgb[i * 3 + c] * (255 - alpha) + 127) / 255);
        }
    }
}

void ViewTree::drawOverlay(int windowWidth, int windowHeight, const LogicalTransform& transform) {
    if (!showing()) return;
    const int scale = std::max(transform.scale, 1);
    const std::vector<uint8_t> rgba = render(scale);
    const int width = kLogicalWidth * scale, height = kLogicalHeight * scale;

    // These queries must come before the first change below, as their values are what gets put
    // back at the end.
    GLint viewport[4], boundTexture = 0, blendSrc = 0, blendDst = 0, envMode = 0, matrixMode = 0;
    glGetIntegerv(GL_VIEWPORT, viewport);
    glGetIntegerv(GL_MATRIX_MODE, &matrixMode);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &boundTexture);
    glGetIntegerv(GL_BLEND_SRC, &blendSrc);
    glGetIntegerv(GL_BLEND_DST, &blendDst);
    glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &envMode);
    const GLboolean texturing = glIsEnabled(GL_TEXTURE_2D), blending = glIsEnabled(GL_BLEND),
                    scissor = glIsEnabled(GL_SCISSOR_TEST), vertexArray = glIsEnabled(GL_VERTEX_ARRAY),
                    texArray = glIsEnabled(GL_TEXTURE_COORD_ARRAY), colorArray = glIsEnabled(GL_COLOR_ARRAY);
    GLfloat color[4];
    glGetFloatv(GL_CURRENT_COLOR, color);

    // One texture is made on first use and kept, but its picture is uploaded again on every call,
    // so changed views show at once.
    if (!texture_) glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());

    glViewport(0, 0, windowWidth, windowHeight);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    // One unit is one window pixel and y grows downward, matching the picture's rows from the top.
    glOrthof(0, static_cast<GLfloat>(windowWidth), static_cast<GLfloat>(windowHeight), 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    // The texture matrix is reset too; one left by other drawing would shift or scale the
    // coordinates.
    glMatrixMode(GL_TEXTURE);
    glPushMatrix();
    glLoadIdentity();

    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
    // The picture is premultiplied, so its colour is added whole; GL_SRC_ALPHA would apply alpha
    // twice and darken soft edges.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    glColor4f(1, 1, 1, 1);
    const GLfloat x0 = static_cast<GLfloat>(transform.originX), y0 = static_cast<GLfloat>(transform.originY);
    // The quad has exactly the picture's size, one texel per pixel. With scale 2 and origin (40,
    // 0), it spans x 40 to 1000 and y 0 to 640.
    const GLfloat x1 = x0 + width, y1 = y0 + height;
    // Strip order: top left, top right, bottom left, bottom right. The texture coordinates follow
    // the same order, with 0 at the first uploaded row, the top one.
    const GLfloat vertices[] = {x0, y0, x1, y0, x0, y1, x1, y1};
    const GLfloat coords[] = {0, 0, 1, 0, 0, 1, 1, 1};
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    {
        ArrayUpload upload;
        const void* vertexData = upload.add(vertices, sizeof vertices);
        const void* coordData = upload.add(coords, sizeof coords);
        upload.bind();
        glVertexPointer(2, GL_FLOAT, 0, vertexData);
        glTexCoordPointer(2, GL_FLOAT, 0, coordData);
        gl::drawArrays(GL_TRIANGLE_STRIP, 0, 4);
    }

    auto restore = [](GLenum cap, GLboolean on) { on ? glEnable(cap) : glDisable(cap); };
    auto restoreArray = [](GLenum array, GLboolean on) {
        on ? glEnableClientState(array) : glDisableClientState(array);
    };
    restoreArray(GL_VERTEX_ARRAY, vertexArray);
    restoreArray(GL_TEXTURE_COORD_ARRAY, texArray);
    restoreArray(GL_COLOR_ARRAY, colorArray);
    glColor4f(color[0], color[1], color[2], color[3]);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, envMode);
    glBlendFunc(static_cast<GLenum>(blendSrc), static_cast<GLenum>(blendDst));
    restore(GL_TEXTURE_2D, texturing);
    restore(GL_BLEND, blending);
    restore(GL_SCISSOR_TEST, scissor);
    // Each stack is popped under its own mode, so the caller's matrix mode can only be set after
    // all three.
    glMatrixMode(GL_TEXTURE);
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glMatrixMode(static_cast<GLenum>(matrixMode));
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(boundTexture));
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
}

}  // namespace host
