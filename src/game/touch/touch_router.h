#pragma once

// The touch router and tap-to-move. Not built yet: touches that the pad lets through go nowhere.

void EVENT_POINT_PRESS(int x, int y);
void EVENT_POINT_MOVE(int x, int y);
void EVENT_POINT_RELEASE(int x, int y);
void makeTouchObjectList(int page);
/// One step of a tapped walk.
void ChatacterPathManager();
