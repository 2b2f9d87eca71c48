#pragma once

#include <cstdint>

#include "game/touch/scroll_object.h"
#include "platform/graphics.h"
#include "runtime/pool.h"

// The touch router and the virtual pad. Every touch point reaches the router before the game shell:
// it belongs to the loading pages during start-up, to the menu overlay or the world map while they
// are shown, and in field play to the pad, whose buttons, direction parts and fire button turn
// touches into handset key codes, as a keypad would. An answer of 0 hands the point on to the shell.

/// What a pad object is.
namespace PadKind {
enum Id : int { Button = 0, Direction = 1, Fire = 2 };
}

/// Ids of the pad objects; they also pick the highlight pictures.
namespace PadObject {
enum Id : int {
    Left = 0,
    Right = 1,
    Up = 2,
    Down = 3,
    Fire = 4,
    Shortcut1 = 5,
    Shortcut4 = 8,
    ItemShortcut = 9,
    Menu = 10,
    Minimap = 11,
    Party1 = 12,
    Party3 = 14,
};
}

/// Codes that the pad acts on itself instead of sending them.
namespace PadKey {
enum Id : int { Menu = 100, Minimap = 101 };
}

/// Whether a finger holds an object.
namespace PadTouch {
enum Id : int { Idle = 0, Held = 1, Released = 3 };
}

/// A hit rectangle of the pad: all four edges are inside.
struct PadRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool contains(int px, int py) const { return px >= x && px <= x + w && py >= y && py <= y + h; }
};

struct VPObject {
    static constexpr int kMaxRects = 5;
    /// 1 in use, 2 free.
    int use = 2;
    /// Top-left corner; for the fire button its right edge and top.
    int x = 0, y = 0;
    int kind = PadKind::Button;
    int id = -1;
    Pool<PadRect, kMaxRects> hit{};
    int hitCount = 0;
    /// The sheet the object draws from, read when it is drawn.
    GrpImage** image = nullptr;
    /// The fire button's press animation: 3 at a press, counted down by drawing.
    int frame = 0;
    int key = 0;
    int touchState = PadTouch::Idle;

    bool inUse() const { return use == 1; }
    /// The first of its rectangles that holds the point, or -1.
    int rectAt(int px, int py) const;
};

inline constexpr int kPadObjectCount = 30;
extern Pool<VPObject, kPadObjectCount> VP_objList;

/// 1 keeps the pad from taking touches and from drawing; every frame clears it.
extern int UIEXmode;
extern int aliveOBJ;
extern int PrealiveOBJ;
extern int g_touchx;
extern int g_touchy;
/// Platform time of the last '0' sent for the selected hero.
extern int64_t g_vpPrevtime;
extern int g_vpTouch;
extern int g_vpTouchAniFrame;
extern int g_vpTouchObject;
extern int g_vpTouchX;
extern int g_vpTouchY;
/// "i_01.png", "i_03.png" and "skill_icon.png".
extern GrpImage* VP_backFrame;
extern GrpImage* VP_backBox;
extern GrpImage* VP_SkillIcon;

/// Shortcut buttons 1-4: four points in touch mode, then four in pad mode.
struct PadPoint {
    int x, y;
};
extern const Pool<PadPoint, 8> g_DirectPadData;

/// Touch phases of the router.
namespace TouchPhase {
enum Id : int { Press = 1, Move = 2, Release = 3 };
}

/// Builds the pad for the stored control mode. Its pictures are loaded when it is first drawn.
void VP_InitVirtualPad();
/// Loads the pad's three sheets unless they are loaded.
void VP_LoadImages();
/// Answers 1.
int VP_FreeVirtualPad();
/// Answer 1 when the pad took the touch, so that it goes no further.
int VP_touchesProcessTouch(int x, int y);
int VP_touchesProcessMove(int x, int y);
int VP_touchesProcessRelese(int x, int y);
int process_touch(int x, int y, int type);

/// 1 stores pad mode, 0 touch mode, and rebuilds the pad; other values change nothing.
void VP_ChangeControlModeN(int mode);
int GetControlMode();
/// 1 in pad mode; every stored mode other than 1 plays as touch mode.
int CheckControlPad();
/// 1 in field play.
int CheckGameState();
/// Enters (1) or leaves (0) the pad's suspended mode; every frame leaves it.
void VP_UIsuspend(int suspended);
void VP_UIresume();

void InitObjectPool();
/// Empties the pool and adds the objects of the current control mode.
void make_vpbutton();
/// The first record that is free or already has the id.
int getIndexPool(int id);
/// Adds a rectangle to the object with that id, or a new object; -1 when the pool is full.
int addObejct(int x, int y, int hitX, int hitY, int hitW, int hitH, int kind, int id, GrpImage** image,
              int key);
/// Forgets which objects the finger held, without sending releases.
void ResetAliveObject();
/// The first object under (g_touchx, g_touchy) in field play, else -1.
int AliveObject();
/// Follows a finger that slides from object to object.
void CheckAliveObject();
void setAni(int index, int frames);

/// The pad over the field: background plates, then the objects.
void VP_drawObjects();
void vp_drawBackGround();
void vp_drawForeGround();
void drawObject();
void VP_DrawSkillIcon(int index);
void draw_CoolPie(int x, int y, int total, int remaining);
void VP_DrawTouch();

/// One shortcut of the selected hero, as the pad draws it.
struct PadShortcut {
    enum Kind : int { Empty = -1, Action = 0, Item = 1 };
    Kind kind = Empty;
    /// The learned action's icon on the skill sheet, or the item record to draw.
    int icon = 0;
    int item = -1;
    /// The action's id, for the rule of action 61.
    int actionId = -1;
    /// Game-clock time at which the slot is ready again, and the cool-down in seconds.
    int readyTime = 0;
    int coolSeconds = 0;
    /// The action table's own cool-down (16 bits), used by action 61.
    int tableCoolSeconds = 0;
    /// True while the slot state says "ready"; an item cooling counts as not ready.
    bool ready = true;
};

/// Shortcut slot 0-4 of the selected hero, read from its shortcut word and the records it names.
PadShortcut VP_GetShortcut(int slot);

/// Whole seconds left of a cool-down; computed in 64 bits.
int CoolRemainingSeconds(int readyTime, int now);
/// The first shaded angle of the pie, a multiple of 10.
int CoolPieStartAngle(int total, int remaining);

/// Puts every global of the pad and the router back to its value at launch.
void VirtualPad_Reset();
