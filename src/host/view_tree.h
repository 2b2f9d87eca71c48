#pragma once

// Native views drawn with Cairo over the game: the text field, the song list and, later, the
// screens of the outside services. Frames are in logical 480 x 320 units, relative to the parent.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/events.h"

typedef struct _cairo cairo_t;

namespace host {

struct LogicalTransform;

struct Rect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
    bool contains(double px, double py) const {
        return px >= x && py >= y && px < x + width && py < y + height;
    }
};

struct Color {
    double r = 0, g = 0, b = 0, a = 1;
};

class ViewTree;

class View {
public:
    explicit View(Rect frame = {}) : frame_(frame) {}
    virtual ~View();
    View(const View&) = delete;
    View& operator=(const View&) = delete;

    const Rect& frame() const { return frame_; }
    void setFrame(Rect frame) { frame_ = frame; }
    bool hidden() const { return hidden_; }
    void setHidden(bool hidden) { hidden_ = hidden; }
    Color background;  // alpha 0 draws nothing
    /// A modal view takes every pointer event while it is shown, also those outside its frame.
    bool modal = false;

    View* parent() const { return parent_; }
    const std::vector<std::unique_ptr<View>>& children() const { return children_; }
    template <typename T>
    T* add(std::unique_ptr<T> child) {
        T* raw = child.get();
        adopt(std::move(child));
        return raw;
    }
    /// Takes the child out and destroys it; children may remove themselves from inside their handlers
    /// only through `ViewTree::removeLater`.
    void remove(View* child);
    void removeAllChildren();
    ViewTree* tree() const;

    /// The front-most shown view under a point given in the parent's coordinates, or null.
    View* hitTest(double x, double y);
    /// From this view's coordinates to the root's.
    void toRoot(double* x, double* y) const;

    /// Draws this view and its children; the context's origin is the view's top left.
    void drawTree(cairo_t* cr);

    virtual bool acceptsFocus() const { return false; }
    /// A pointer event in this view's coordinates; answers whether it was used.
    virtual bool pointer(PointerPhase, double, double) { return false; }
    virtual bool text(const std::string&) { return false; }
    virtual bool edit(TextEdit) { return false; }

protected:
    virtual void draw(cairo_t* cr);

private:
    void adopt(std::unique_ptr<View> child);

    Rect frame_;
    bool hidden_ = false;
    View* parent_ = nullptr;
    ViewTree* tree_ = nullptr;  // set on the root only
    std::vector<std::unique_ptr<View>> children_;
    friend class ViewTree;
};

class Label : public View {
public:
    Label(Rect frame, std::string text, double size = 13)
        : View(frame), text_(std::move(text)), size_(size) {}
    void setText(std::string text) { text_ = std::move(text); }
    const std::string& text() const { return text_; }
    Color color{1, 1, 1, 1};
    bool centered = false;

protected:
    void draw(cairo_t* cr) override;

private:
    std::string text_;
    double size_;
};

class Button : public View {
public:
    Button(Rect frame, std::string title, std::function<void()> action)
        : View(frame), title_(std::move(title)), action_(std::move(action)) {}
    const std::string& title() const { return title_; }
    void setTitle(std::string title) { title_ = std::move(title); }
    bool pressed() const { return pressed_; }
    bool pointer(PointerPhase phase, double x, double y) override;

protected:
    void draw(cairo_t* cr) override;

private:
    std::string title_;
    std::function<void()> action_;
    bool pressed_ = false;
};

/// Rows of text, one chosen by a tap; rows may carry a check mark.
class ListView : public View {
public:
    explicit ListView(Rect frame, double rowHeight = 28) : View(frame), rowHeight_(rowHeight) {}
    void setRows(std::vector<std::string> rows);
    const std::vector<std::string>& rows() const { return rows_; }
    void setChecked(size_t row, bool checked);
    bool checked(size_t row) const { return row < checked_.size() && checked_[row]; }
    /// Called with the row of a tap.
    std::function<void(size_t row)> onSelect;
    /// The row under a point in the view's coordinates, or -1.
    int rowAt(double y) const;
    double rowHeight() const { return rowHeight_; }
    std::string emptyText;
    bool pointer(PointerPhase phase, double x, double y) override;

protected:
    void draw(cairo_t* cr) override;

private:
    double rowHeight_;
    double scroll_ = 0;
    std::vector<std::string> rows_;
    std::vector<bool> checked_;
    int pressedRow_ = -1;
    double pressY_ = 0;
    double pressScroll_ = 0;
    bool dragged_ = false;
};

/// The root of the native views. It covers the logical screen and routes input to its views.
class ViewTree {
public:
    ViewTree();
    ~ViewTree();

    View& root() { return *root_; }
    /// True when anything is shown, so that the overlay must be drawn.
    bool showing() const;
    /// True while a modal view is shown: the game gets no pointer events then.
    bool modalShowing() const;

    /// A pointer event in logical coordinates; answers whether a view took it. A press that a view
    /// takes sends the following moves and the release to that view.
    bool pointer(PointerPhase phase, double x, double y);
    bool text(const std::string& utf8);
    bool edit(TextEdit edit);

    View* focus() const { return focus_; }
    void setFocus(View* view);
    /// Destroys a view, after the event in progress when there is one; safe from inside the view's
    /// own handlers.
    void removeLater(View* view);
    /// Called by views before they are destroyed.
    void forget(View* view);

    /// Draws the shown views into a premultiplied RGBA picture of 480 x 320 times `scale`.
    std::vector<uint8_t> render(int scale) const;
    /// Draws the shown views over the window with GL, under the logical picture's transform.
    /// Every GL state it changes is restored.
    void drawOverlay(int windowWidth, int windowHeight, const LogicalTransform& transform);
    /// Lays the shown views over a 480 x 320 RGB picture (rows from the top), as a screenshot shows them.
    void composeOnto(std::vector<uint8_t>& rgb) const;

private:
    /// Views removed while an event is handled go when the outermost handler returns.
    struct Dispatch {
        explicit Dispatch(ViewTree& tree) : tree(tree) { ++tree.dispatching_; }
        ~Dispatch() {
            if (--tree.dispatching_ == 0) tree.flushRemovals();
        }
        ViewTree& tree;
    };
    void flushRemovals();

    std::unique_ptr<View> root_;
    View* focus_ = nullptr;
    View* capture_ = nullptr;
    std::vector<View*> removals_;
    int dispatching_ = 0;
    uint32_t texture_ = 0;
};

}  // namespace host
