#pragma once

#include "runtime/pool.h"

// Touch rectangles of the list-and-field screens (mail, user registration, world ranking). A press
// marks the rectangle under the finger; after its delay in frames, while the screen draws it
// pressed, it fires: it moves the list cursor, opens the text field or feeds its key.

/// Ids of rectangles that stand for no list row.
namespace TouchObjectId {
enum Id : int { TextField = -2, Button = -1 };
}

struct TouchObject {
    int inUse = 0;
    /// The list row, field or button it stands for.
    int id = 0;
    int pressed = 0;
    int x = 0, y = 0, w = 0, h = 0;
    int delay = 0;
    /// Frames counted since the press; firing does not reset it.
    int counter = 0;
    /// The game key sent when it fires, -1 none.
    int key = -1;

    /// Right and bottom edges lie outside.
    bool contains(int px, int py) const { return px >= x && px < x + w && py >= y && py < y + h; }
};

inline constexpr int kTouchObjectCount = 30;
extern Pool<TouchObject, kTouchObjectCount> TOUCH_OBJ;

void initTouchObj();
/// The first free record, -1 when all are in use.
int getNewTouchObj();
/// Fills the first free record; with none free the rectangle is dropped.
void setTouchObj(int id, int x, int y, int w, int h, int key, int delay);
/// Empties the table and sets the rectangles of the current screen. The argument is ignored.
void makeTouchObjectList(int ignored = 0);
/// Marks the first rectangle under the point as pressed; 1 when one was hit.
int pointPressTouchObj(int x, int y);
/// Once a frame: fires the first pressed rectangle whose delay has run; 1 when one fired.
int procTouchObj();
void execTouchObj(int n);
