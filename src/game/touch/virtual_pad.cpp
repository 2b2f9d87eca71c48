/*
 * Keeps a pool of on-screen buttons, turns the finger's press, slide and release on them into
 * handset key events, and draws them. make_vpbutton fills the pool for the control mode in use,
 * and process_touch offers each touch to the open screens before it looks at the pool. There 1
 * means the touch is taken and 0 that it is left to others, while -1 inside the helpers means
 * undecided. The finger is followed through aliveOBJ and PrealiveOBJ, and the touchState and frame
 * of each object tell the drawing code what to show. Key events leave through g_touchLinks, and
 * shortcut icons are read afresh from the selected hero at each drawing.
 */
#include "game/touch/virtual_pad.h"

#include "game/character/actions.h"
#include "game/character/party_state.h"
#include "game/character/pools.h"
#include "game/character/shortcuts.h"
#include "game/data/cells/pad.h"
#include "game/data/cells/skills.h"
#include "game/data/ids/items.h"
#include "game/data/ids/maps.h"
#include "game/data/image_packs.h"
#include "game/data/png_resources.h"
#include "game/data/tables/actions.h"
#include "game/item/item_icons.h"
#include "game/item/item_pool.h"
#include "game/online/connection.h"
#include "game/overlay/overlay.h"
#include "game/save/device_settings.h"
#include "game/shell/frame.h"
#include "game/shell/loading.h"
#include "game/story/npc_services.h"
#include "game/touch/touch_links.h"
#include "game/ui/drawing_kit.h"
#include "game/ui/game_menu.h"
#include "game/ui/item_popup.h"
#include "game/ui/message_box.h"
#include "game/ui/widgets.h"
#include "game/world/game_state.h"
#include "game/world/mini_map.h"
#include "game/world/world_map.h"
#include "platform/kernel.h"
#include "runtime/arena_image.h"

// Places are filled from the front in the order of the add calls, so an index here is not a
// PadObject id. Where rectangles overlap, the object added first wins.
Pool<VPObject, kPadObjectCount> VP_objList;
// While non-zero the pad neither reacts to touches nor draws, though screens that are asked before
// the pad still get them.
int UIEXmode = 0;
int aliveOBJ = kNone;
// Both are pool indices, not ids. This one remembers the object the finger was on before, so that
// a slide can release its key.
int PrealiveOBJ = kNone;
// The last point the pad looked at. AliveObject reads it, so it has to be stored before the finger
// is checked.
int g_touchx = 0;
int g_touchy = 0;
// Time of the last '0' sent by a portrait, in milliseconds; other portrait touches do not move it.
int64_t g_vpPrevtime = 0;
// Raised by the first flash and left up when the flash ends; g_vpTouchAniFrame decides whether
// anything is drawn.
int g_vpTouch = 0;
int g_vpTouchAniFrame = kNone;
int g_vpTouchObject = kNone;
int g_vpTouchX = kNone;
int g_vpTouchY = kNone;
// Pool objects keep the address of such a pointer, not the image, so the buttons can be laid out
// before the sheets are loaded, as VP_InitVirtualPad does.
GrpImage* VP_backFrame = nullptr;
GrpImage* VP_backBox = nullptr;
GrpImage* VP_SkillIcon = nullptr;

// The first four points place the shortcuts in touch mode, the last four in pad mode. The
// touch-mode item shortcut is derived from points 0 and 3.
const Pool<PadPoint, 8> g_DirectPadData{{
    {380, 224},
    {430, 224},
    {380, 272},
    {430, 272},
    {360, 278},
    {364, 235},
    {395, 203},
    {438, 196},
}};

int VPObject::rectAt(int px, int py) const {
    // The first rectangle that holds the point wins. The callers in this code look just at the
    // sign of the answer.
    for (int i = 0; i < hitCount; ++i)
        if (hit[i].contains(px, py)) return i;
    return -1;
}

namespace {

/// Handset codes that the pad sends: characters as ASCII, function keys negative.
enum HandsetKey : int { Up = -1, Down = -2, Left = -3, Right = -4, Ok = -5 };
enum KeyEntryType : int { KeyPressed = 2, KeyReleased = 3 };

constexpr int kShortcutSize = 48;
/// A second portrait touch within this time picks the hero again instead of sending '0'.
constexpr int64_t kReselectGapMs = 1000;
constexpr int kFireFrames = 3;
constexpr int kFlashFrames = 9;
constexpr int kFaded = 178;
/// One 10-degree wedge of the cool-down pie on the skill sheet, its tip at the top left.
constexpr Cell Pie{467, 3, 9, 19};

// The plates behind the pad, in the order they are drawn.
const Pool<Cell, 2> VP_PadBack{{PadSheet::PadBase, PadSheet::PadPlate}};
constexpr Cell VP_PadBag = PadSheet::PadMenuPlate;
constexpr Cell VP_PadPosion = PadSheet::PadItemPlate;
constexpr Cell VP_SkillBack = PadSheet::PadShortcutFan;
const Pool<Cell, 2> VP_SkillBackFire{{PadSheet::PadFireSocket, PadSheet::PadFireRest}};

/// The pictures of the direction parts (frame 0: held) and of the fire button (frames 0-3: rest,
/// enlarged, sunk, nothing), by object id; the other ids draw nothing of their own.
const Pool<Pool<Cell, 4>, 5> VP_OBJIMG{{
    {{PadSheet::PadLeftLit, {}, {}, {}}},
    {{PadSheet::PadRightLit, {}, {}, {}}},
    {{PadSheet::PadUpLit, {}, {}, {}}},
    {{PadSheet::PadDownLit, {}, {}, {}}},
    {{PadSheet::PadFireRest, PadSheet::PadFireFlash, PadSheet::PadFireSunk, {}}},
}};
/// Where the held picture of each direction part is drawn.
const Pool<PadPoint, 4> VP_OBJLOC{{{4, 217}, {80, 217}, {26, 191}, {26, 269}}};

/// A direction part: its id, its key and its four hit rectangles.
struct DirectionPart {
    int id;
    int key;
    PadRect rects[4];
};
// The four parts also share out the middle of the cross: (50, 250) is Left and (70, 250) is Up.
// Between Up and Down the line y 257, x 63 to 72, belongs to no part.
const DirectionPart kDirectionParts[] = {
    {PadObject::Up, Up, {{48, 180, 40, 57}, {88, 180, 48, 40}, {0, 180, 48, 40}, {63, 237, 10, 20}}},
    {PadObject::Left, Left, {{0, 237, 48, 41}, {0, 220, 48, 17}, {0, 278, 48, 17}, {48, 237, 15, 41}}},
    {PadObject::Right, Right, {{88, 237, 70, 41}, {88, 220, 70, 17}, {88, 278, 40, 17}, {73, 237, 15, 41}}},
    {PadObject::Down, Down, {{48, 278, 40, 44}, {0, 295, 48, 27}, {88, 295, 40, 27}, {63, 258, 10, 20}}},
};

bool padMode() {
    // Asks the setting each time, but the objects in the pool keep the old layout until
    // make_vpbutton runs.
    return CheckControlPad() == 1;
}
bool onArena() {
    return Map_nID == MapId::Arena;
}
bool isDirection(int object) {
    // kNone is turned away before the pool is indexed, so callers may pass an index that stands
    // for no object.
    return object >= 0 && VP_objList[object].inUse() && VP_objList[object].kind == PadKind::Direction;
}
void sendKey(int type, int key) {
    g_touchLinks.keyEntry(type, key, -1);
}
GrpContext alphaContext(int alpha) {
    GrpContext context;
    // The context is filled with its defaults first; setting alpha before that would lose it.
    TK_grpInitContext(&context);
    context.alpha = alpha;
    return context;
}

/// The first object in use with a rectangle holding the point, in pool order.
int objectAt(int x, int y) {
    for (int i = 0; i < kPadObjectCount; ++i)
        if (VP_objList[i].inUse() && VP_objList[i].rectAt(x, y) >= 0) return i;
    return kNone;
}

void addShortcut(int id, int x, int y, int key) {
    addObejct(x, y, x, y, kShortcutSize, kShortcutSize, PadKind::Button, id, &VP_backFrame, key);
}

void addCommonButtons() {
    // The touched area need not match the picture: party place 1 is put at (2, 53) but is touched
    // at x 0 to 57, y 46 to 91, and sends '2'. Party buttons have no sheet, as drawButton draws
    // nothing for them.
    addObejct(440, 5, 440, 5, 39, 32, PadKind::Button, PadObject::Minimap, &VP_backFrame, PadKey::Minimap);
    for (int place = 0; place < 3; ++place)
        addObejct(2, 7 + 46 * place, 0, 46 * place, 58, 46, PadKind::Button, PadObject::Party1 + place,
                  nullptr, '1' + place);
}

void addTouchModeButtons() {
    addObejct(8, 270, 7, 268, 45, 50, PadKind::Button, PadObject::Menu, &VP_backFrame, PadKey::Menu);
    // Slots 0 to 3 send '4' to '7' and the item shortcut '8'; pressNumberButton treats these
    // differently from the party keys '1' to '3'.
    for (int slot = 0; slot < 4; ++slot)
        addShortcut(PadObject::Shortcut1 + slot, g_DirectPadData[slot].x, g_DirectPadData[slot].y,
                    '4' + slot);
    // Left of the first shortcut and level with the fourth: 380 - 50 = 330 and 272.
    addShortcut(PadObject::ItemShortcut, g_DirectPadData[0].x - 50, g_DirectPadData[3].y, '8');
}

void addPadModeButtons() {
    addObejct(131, 286, 126, 282, 40, 40, PadKind::Button, PadObject::Menu, &VP_backFrame, PadKey::Menu);
    // Each part is added four times under one id. addObejct finds the same place again and appends
    // a rectangle, so a direction ends up as one object with four hit areas.
    for (const DirectionPart& part : kDirectionParts)
        for (const PadRect& r : part.rects)
            addObejct(0, 0, r.x, r.y, r.w, r.h, PadKind::Direction, part.id, &VP_backFrame, part.key);
    for (int slot = 0; slot < 4; ++slot)
        addShortcut(PadObject::Shortcut1 + slot, g_DirectPadData[4 + slot].x, g_DirectPadData[4 + slot].y,
                    '4' + slot);
    // The place follows from the widths of the plates behind it, so a change to either plate moves
    // the button and its touched area together.
    const int itemX = SCREEN_WIDTH + 20 - VP_SkillBack.width - VP_PadPosion.width;
    addShortcut(PadObject::ItemShortcut, itemX, SCREEN_HEIGHT - VP_PadPosion.height, '8');
    // The x is the right screen edge because drawFire anchors the picture on the right; the
    // touched square has coordinates of its own.
    addObejct(SCREEN_WIDTH, SCREEN_HEIGHT - VP_SkillBackFire[0].height, 417, 256, 50, 50, PadKind::Fire,
              PadObject::Fire, &VP_backFrame, Ok);
}

// Routing

/// Where the touch goes before the pad sees it; -1 lets the pad look at it.
int routeBeforePad(int x, int y, int type) {
    if (nState == ShellState::StartUp) {
        // During start-up the loading screen gets each touch and the pad none.
        KeyPressedLoading(x, y, type);
        return 1;
    }
    // The item-use effect owns the screen while it plays: its touches reach nobody.
    if (ItemEff_nInfo[0] != kNone) return 1;
    if (Desc_bOn && Desc_bDisplay) {
        // A chosen button of the description box holds on to the touch until its cursor is back at
        // -1.
        if (BTN_Cursor != -1) return 1;
        // A backup message may open over the description box; its touch is the box's.
        if (nState == ShellState::Game && Msg_bSet == 1) return 0;
    } else {
        // Outside the game, or under a message box, the pad stands aside and the touch is left to
        // the other handlers.
        if (nState != ShellState::Game) return 0;
        if (Msg_bSet == 1) return 0;
    }
    switch (nGameState) {
    // The call may leave the field, so the state is read again: if it changed, the pad must not
    // act on the same touch.
    case GAMESTATE_FIELD: keyPressedUIOpenKey(type, x, y); return nGameState == GAMESTATE_FIELD ? -1 : 0;
    // The answer is handed on unchanged, so a negative one still lets the pad look at the touch.
    case GAMESTATE_MENU: return keyPressedUIView(type, x, y);
    case GAMESTATE_WORLDMAP: WorldMap_PressKey(type, x, y); return 1;
    default: return 0;
    }
}

void openGameMenu() {
    // In touch mode, on the arena map or with the view already open nothing is opened here, yet
    // press still counts the touch as taken.
    if (!padMode() || onArena() || GetUIViewOpen()) return;
    // Stops the pad's touches and drawing; they stay off until VP_UIresume, VP_UIsuspend(0) or
    // VirtualPad_Reset.
    VP_UIsuspend(1);
    ChangeGameState(GAMESTATE_MENU);
    Menu_Init(MenuPage::Hero);
    SetUIViewOpen(1);
}

void toggleMinimap() {
    // Goes off, small map, world map, one step for each press, and does nothing unless the
    // connection is offline. The way back from the world map is not taken here.
    if (Net_nState != NetState::Offline) return;
    if (g_MinimapState == MinimapState::kOff) {
        g_MinimapState = MinimapState::kMiniMap;
    } else if (g_MinimapState == MinimapState::kMiniMap) {
        g_MinimapState = MinimapState::kWorldMap;
        ChangeGameState(GAMESTATE_WORLDMAP);
    }
}

void startFlash(int object, int x, int y) {
    g_vpTouch = 1;
    g_vpTouchX = x;
    g_vpTouchY = y;
    g_vpTouchObject = object;
    // Starting at frame 0 again cuts short a flash still running on another button.
    g_vpTouchAniFrame = 0;
}

/// A party or shortcut button; answers 0 for an empty party place, 1 when it already acted.
int pressNumberButton(int object, int x, int y) {
    const int key = VP_objList[object].key;
    const bool party = key >= '1' && key <= '3';
    if (party) {
        const int place = key - '1';
        // An empty place answers 0, so the touch stays free for whatever lies behind the portrait.
        if (nPlayerList[place] == kNone) return 0;
        const int64_t now = TK_knlCurrentTime();
        // If the last '0' went out at 5000, the selected hero's portrait sends its own number at
        // 5600 and '0' again from 6000 on. A portrait that is not selected sends its number
        // whatever the time.
        if (place == nSelectedCharIndex && now - g_vpPrevtime >= kReselectGapMs) {
            sendKey(KeyPressed, '0');
            g_vpPrevtime = now;
            return 1;
        }
    }
    // The -1 below tells press to go on and mark the button as held; the '0' branch above skips
    // both the mark and the flash.
    startFlash(object, x, y);
    sendKey(KeyPressed, key);
    return -1;
}

int press(int x, int y) {
    // Forgets the last finger first. CheckAliveObject then finds no earlier object and merely
    // records the new one, so the key is sent once, further down.
    ResetAliveObject();
    CheckAliveObject();
    const int object = objectAt(x, y);
    // Undecided: process_touch goes on and looks at the finger once more for its answer.
    if (object == kNone) return -1;
    const int key = VP_objList[object].key;
    // Menu and minimap act by themselves and send no key; release leaves them out for the same
    // reason.
    if (key == PadKey::Menu) {
        openGameMenu();
    } else if (key == PadKey::Minimap) {
        if (!onArena()) toggleMinimap();
        return 1;
    } else if (key >= '1' && key <= '8') {
        const int answer = pressNumberButton(object, x, y);
        if (answer >= 0) return answer;
    } else {
        // Directions and fire arrive here and send their key at once, without a flash.
        sendKey(KeyPressed, key);
    }
    VP_objList[object].touchState = PadTouch::Held;
    // Set for each kind of object, but drawFire is the one that reads the frame.
    setAni(object, kFireFrames);
    return 1;
}

void release(int x, int y) {
    // Releases whatever lies under the lifted finger. A direction the finger has slid away from
    // was already released in CheckAliveObject.
    for (VPObject& object : VP_objList) {
        if (!object.inUse() || object.rectAt(x, y) < 0) continue;
        if (object.key != PadKey::Menu && object.key != PadKey::Minimap) sendKey(KeyReleased, object.key);
        object.touchState = PadTouch::Released;
    }
}

// Drawing

bool padShown() {
    // Decides about the plates. drawObject has a wider test of its own, which also lets the
    // buttons show in the game menu.
    return UIEXmode == 0 && (CheckGameState() == 1 || NPC_GetTypeOpenBox());
}

void drawButton(const VPObject& object) {
    if (object.id == PadObject::Menu && !onArena()) {
        GrpImage* sheet = object.image ? *object.image : nullptr;
        // Pad mode draws the button at fixed coordinates; touch mode uses the object's own place
        // and sheet.
        if (padMode()) {
            GrpContext context = alphaContext(194);
            DrawPngPart(VP_backFrame, PadSheet::PadMenuButton, 130, 288, kAnchorLeft, &context);
        } else {
            GrpContext context = alphaContext(kFaded);
            DrawPngPart(sheet, PadSheet::PadTouchMenuButton, object.x, object.y, kAnchorLeft, &context);
        }
    } else if (object.id == PadObject::Minimap) {
        // Shown while a press could open the small map: offline and with no map up.
        if (Net_nState != NetState::Offline || g_MinimapState != MinimapState::kOff) return;
        GrpContext context = alphaContext(kFaded);
        DrawPngPart(VP_backFrame, PadSheet::PadMinimapButton, object.x, object.y, kAnchorLeft, &context);
    } else if (object.id >= PadObject::Shortcut1 && object.id <= PadObject::ItemShortcut) {
        // The index is worked out from the address, so the object passed in has to be an element
        // of VP_objList and not a copy.
        VP_DrawSkillIcon(static_cast<int>(&object - &VP_objList[0]));
        TKX_grpEnd();
        TKX_grpBegin();
    }
}

void drawDirection(const VPObject& object) {
    // The id serves as index into both picture tables, so their order has to follow the ids of the
    // direction parts.
    if (object.touchState != PadTouch::Held || object.id < 0 || object.id >= 4) return;
    const PadPoint at = VP_OBJLOC[object.id];
    DrawPngPart(VP_backFrame, VP_OBJIMG[object.id][0], at.x, at.y, kAnchorLeft, nullptr);
}

void drawFire(VPObject& object) {
    // A press sets frame 3, and each drawing steps down: nothing, sunk, enlarged and raised by 9
    // pixels, then rest at 0. The speed therefore follows the drawing rate.
    const int f = object.frame;
    if (f < 0 || f > 3) return;
    DrawPngPart(VP_backFrame, VP_OBJIMG[PadObject::Fire][f], object.x, object.y - (f == 1 ? 9 : 0),
                kAnchorRight, nullptr);
    if (object.frame > 0) --object.frame;
}

}  // namespace

// Entry points

int VP_touchesProcessTouch(int x, int y) {
    return process_touch(x, y, TouchPhase::Press);
}
int VP_touchesProcessMove(int x, int y) {
    return process_touch(x, y, TouchPhase::Move);
}
int VP_touchesProcessRelese(int x, int y) {
    return process_touch(x, y, TouchPhase::Release);
}

int process_touch(int x, int y, int type) {
    const int routed = routeBeforePad(x, y, type);
    // Zero and above is final; only a negative answer reaches the pool.
    if (routed >= 0) return routed;
    if (UIEXmode) return 0;
    // Stored before the branches, because CheckAliveObject takes the finger's position from here.
    g_touchx = x;
    g_touchy = y;
    if (type == TouchPhase::Press) {
        const int answer = press(x, y);
        if (answer >= 0) return answer;
    } else if (type == TouchPhase::Move) {
        CheckAliveObject();
    } else if (type == TouchPhase::Release) {
        release(x, y);
    }
    // Looked up anew after the branches, so a move or release over an object on the field also
    // answers 1 and does not go on to the screen beneath.
    aliveOBJ = AliveObject();
    return aliveOBJ != kNone ? 1 : 0;
}

// Set-up

void VP_LoadImages() {
    // The first sheet stands for all three: if it is there, nothing is loaded again.
    if (VP_backFrame) return;
    Load_PNGImage("i_01.png", &VP_backFrame, 0);
    Load_PNGImage("i_03.png", &VP_backBox, 0);
    Load_PNGImage("skill_icon.png", &VP_SkillIcon, 0);
}

void VP_InitVirtualPad() {
    InitObjectPool();
    make_vpbutton();
    g_vpTouchAniFrame = kNone;
    g_vpTouchObject = kNone;
    g_vpTouchX = kNone;
    g_vpTouchY = kNone;
    // Counts as a '0' just sent, so for the first second even the selected hero's portrait sends
    // its own number.
    g_vpPrevtime = TK_knlCurrentTime();
    VP_LoadImages();
}

int VP_FreeVirtualPad() {
    UnLoad_PNGImage(&VP_backFrame);
    UnLoad_PNGImage(&VP_backBox);
    UnLoad_PNGImage(&VP_SkillIcon);
    return 1;
}

void VP_ChangeControlModeN(int mode) {
    // Other values leave both setting and layout as they are.
    if (mode != ControlMode::Touch && mode != ControlMode::Pad) return;
    // Stored before the rebuild, since make_vpbutton reads the mode from the setting.
    Config_SetControl(mode);
    make_vpbutton();
}

int GetControlMode() {
    return Config_GetControl();
}

int CheckControlPad() {
    return Config_GetControl() == ControlMode::Pad ? 1 : 0;
}

int CheckGameState() {
    return nState == ShellState::Game && nGameState == GAMESTATE_FIELD ? 1 : 0;
}

void VP_UIsuspend(int suspended) {
    UIEXmode = suspended;
}
void VP_UIresume() {
    UIEXmode = 0;
}

void InitObjectPool() {
    // Rectangles are cleared too. This matters because addObejct only appends them, so a rebuild
    // on top of old records would keep the old touch areas.
    for (VPObject& object : VP_objList) object = VPObject{};
}

void make_vpbutton() {
    InitObjectPool();
    addCommonButtons();
    if (padMode())
        addPadModeButtons();
    else
        addTouchModeButtons();
}

int getIndexPool(int id) {
    // One pass serves both for finding an id and for taking a new place. That works because places
    // fill from the front and are not freed singly, so a known id comes before the first free
    // place.
    for (int i = 0; i < kPadObjectCount; ++i)
        if (!VP_objList[i].inUse() || VP_objList[i].id == id) return i;
    return kNone;
}

int addObejct(int x, int y, int hitX, int hitY, int hitW, int hitH, int kind, int id, GrpImage** image,
              int key) {
    const int index = getIndexPool(id);
    // Pool full and id unknown: the object is dropped.
    if (index == kNone) return kNone;
    VPObject& object = VP_objList[index];
    object.use = 1;
    object.x = x;
    object.y = y;
    object.kind = kind;
    object.id = id;
    object.image = image;
    object.key = key;
    object.touchState = PadTouch::Idle;
    // Adding a known id rewrites its other fields and appends the rectangle. Once kMaxRects are
    // stored, a further one is dropped though the index is still returned.
    if (object.hitCount < VPObject::kMaxRects)
        object.hit[object.hitCount++] = PadRect{hitX, hitY, hitW, hitH};
    return index;
}

// The finger

void ResetAliveObject() {
    // No key releases are sent from here; this just clears the marks.
    aliveOBJ = kNone;
    PrealiveOBJ = kNone;
    for (VPObject& object : VP_objList) object.touchState = PadTouch::Idle;
}

int AliveObject() {
    // Off the field the finger counts as being on nothing, so a move there lets go of a held
    // direction.
    if (CheckGameState() == 0) return kNone;
    return objectAt(g_touchx, g_touchy);
}

void CheckAliveObject() {
    aliveOBJ = AliveObject();
    if (aliveOBJ == kNone) {
        // The finger slid off a direction into free space. The test for Held sends the release
        // once and not again at each further move.
        if (isDirection(PrealiveOBJ) && VP_objList[PrealiveOBJ].touchState == PadTouch::Held) {
            sendKey(KeyReleased, VP_objList[PrealiveOBJ].key);
            VP_objList[PrealiveOBJ].touchState = PadTouch::Idle;
        }
        return;
    }
    // First contact: press sends the key itself, so nothing is sent here. A finger that came down
    // beside the pad and slides onto a part sends no key by that step.
    if (PrealiveOBJ == kNone) {
        PrealiveOBJ = aliveOBJ;
        return;
    }
    // Buttons and fire are not handed over: sliding off them changes nothing here.
    if (aliveOBJ == PrealiveOBJ || !isDirection(PrealiveOBJ)) return;
    // Sliding from a direction part hands the hold over to the object under the finger.
    VPObject& old = VP_objList[PrealiveOBJ];
    // The old key goes up before the new one goes down, so the game does not see two directions
    // held: from Left to Up it gets release -3, then press -1.
    sendKey(KeyReleased, old.key);
    old.touchState = PadTouch::Idle;
    VPObject& now = VP_objList[aliveOBJ];
    sendKey(KeyPressed, now.key);
    now.touchState = PadTouch::Held;
    PrealiveOBJ = aliveOBJ;
}

void setAni(int index, int frames) {
    VP_objList[index].frame = frames;
}

// Drawing

void VP_drawObjects() {
    // The plates come first so that the buttons and the flash lie on top of them.
    vp_drawBackGround();
    vp_drawForeGround();
    drawObject();
}

void vp_drawBackGround() {
    if (!padMode() || !padShown()) return;
    const int W = SCREEN_WIDTH, H = SCREEN_HEIGHT;
    const int baseTop = H - VP_PadBack[0].height;
    // The plates share the player's transparency setting, raised by 50; the fire button below is
    // drawn without this context.
    GrpContext faded = alphaContext(Config_GetVPadAlpha() + 50);
    DrawPngPart(VP_backFrame, VP_PadBack[0], 0, baseTop, kAnchorLeft, &faded);
    DrawPngPart(VP_backFrame, VP_PadBack[1], 7, baseTop + 5, kAnchorLeft, &faded);
    DrawPngPart(VP_backFrame, VP_PadBag, VP_PadBack[0].width, H - VP_PadBag.height, kAnchorLeft, &faded);
    DrawPngPart(VP_backFrame, VP_PadPosion, W - VP_SkillBack.width + 16, H - VP_PadPosion.height,
                kAnchorRight, &faded);
    DrawPngPart(VP_backFrame, VP_SkillBack, W, H - VP_SkillBack.height, kAnchorRight, &faded);
    const int fireTop = H - VP_SkillBackFire[0].height;
    // The fire button's rest picture is part of the background, so while the plates show it
    // remains visible in the frame for which drawFire draws nothing.
    DrawPngPart(VP_backFrame, VP_SkillBackFire[0], W, fireTop, kAnchorRight, nullptr);
    DrawPngPart(VP_backFrame, VP_SkillBackFire[1], W, fireTop, kAnchorRight, nullptr);
}

void vp_drawForeGround() {}

void drawObject() {
    const bool shown =
        NPC_GetTypeOpenBox() ||
        (nState == ShellState::Game && (nGameState == GAMESTATE_FIELD || nGameState == GAMESTATE_MENU));
    if (UIEXmode || !shown) return;
    for (VPObject& object : VP_objList) {
        if (!object.inUse()) continue;
        switch (object.kind) {
        case PadKind::Button: drawButton(object); break;
        case PadKind::Direction: drawDirection(object); break;
        case PadKind::Fire: drawFire(object); break;
        default: break;
        }
    }
    // Drawn after all objects so that the flash covers the button it belongs to.
    if (g_vpTouch && g_vpTouchAniFrame >= 0) VP_DrawTouch();
}

PadShortcut VP_GetShortcut(int slot) {
    PadShortcut shortcut;
    const int hero = nSelectedCharacter;
    // With no valid hero, a slot out of range or an empty word, the record goes back as it was
    // created, and VP_DrawSkillIcon draws the empty slot.
    if (!playerData.contains(hero) || slot < 0 || slot >= kShortcutSlots) return shortcut;
    const uint32_t word = playerData[hero].shortcuts[slot];
    if (word == SCKeyWord::kEmpty) return shortcut;
    const int id = SCKeyWord::Id::get(word);
    shortcut.ready = SCKeyWord::State::get(word) == SCKeyState::kReady;
    if (SCKeyWord::Kind::get(word) == SCKeyKind::Action) {
        // The word may name an action record that has since been freed. The kind then stays Empty,
        // and the drawing stops before it looks at ready.
        if (!actPool.contains(id) || actPool[id].isFree()) return shortcut;
        const int action = actPool[id].actionId;
        shortcut.kind = PadShortcut::Action;
        shortcut.actionId = action;
        shortcut.icon = static_cast<int>(ActData_nIcon[action]);
        shortcut.readyTime = actPool[id].readyTime;
        // Two times are kept: the one that applies to this hero, and the table's, which
        // VP_DrawSkillIcon falls back on for one action.
        shortcut.coolSeconds = Action_GetCoolTime(hero, id);
        shortcut.tableCoolSeconds = static_cast<int>(ActData_nCoolTime[action]);
        return shortcut;
    }
    if (!itemPool.contains(id)) return shortcut;
    shortcut.kind = PadShortcut::Item;
    shortcut.item = id;
    const int dataId = itemPool[id].dataId();
    // Takes the potion ids as one unbroken range, both ends included. Potions share a single ready
    // time; other items get 0 and so do not count as cooling by time.
    const bool potion = dataId >= ItemId::HealthPotionSmall && dataId <= ItemId::RestorativeLarge;
    shortcut.readyTime = potion ? Potion_nTime : 0;
    // A potion still cooling shows its pie whatever the word last said.
    if (shortcut.readyTime > g_nCurrentTime) shortcut.ready = false;
    shortcut.coolSeconds = Potion_nCoolTime;
    return shortcut;
}

int CoolRemainingSeconds(int readyTime, int now) {
    // Widened before subtracting so that distant times cannot overflow. Fractions are cut: 2500 ms
    // left gives 2, and 900 ms gives 0.
    return static_cast<int>((static_cast<int64_t>(readyTime) - now) / 1000);
}

int CoolPieStartAngle(int total, int remaining) {
    // Guards the division; a start of 360 leaves a single wedge.
    if (total <= 0) return 360;
    // The part of the circle already elapsed, cut to tens: 8 seconds in total with 3 left is 5 *
    // 360 / 8 = 225, so the pie starts at 220. A remainder below zero can give more than 360,
    // which draws no wedge at all.
    const int64_t angle = (static_cast<int64_t>(total) - remaining) * 360 / total;
    return static_cast<int>(angle - angle % 10);
}

void VP_DrawSkillIcon(int index) {
    const VPObject& object = VP_objList[index];
    // Slot numbers are distances from the first shortcut id, so the shortcut ids have to follow
    // each other in slot order, the item shortcut included.
    const PadShortcut slot = VP_GetShortcut(object.id - PadObject::Shortcut1);
    GrpContext faded = alphaContext(kFaded);
    int cool = slot.coolSeconds;
    switch (slot.kind) {
    case PadShortcut::Empty:
        DrawPngPart(VP_SkillIcon, SkillsSheet::SkillEmptySlot, object.x, object.y, kAnchorLeft, &faded);
        return;
    case PadShortcut::Action:
        DrawPngPart(VP_SkillIcon, SkillsSheet::SkillIconFirst.inGrid(slot.icon, 10, 42, 42), object.x,
                    object.y, kAnchorLeft, &faded);
        break;
    case PadShortcut::Item:
        DrawPngPart(VP_SkillIcon, SkillsSheet::SkillEmptySlot, object.x, object.y, kAnchorLeft, &faded);
        Item_Draw(slot.item, object.x + 5, object.y + 5, 0);
        break;
    }
    // A cool-down of zero has no pie, even when the slot is not ready.
    if (slot.ready || cool == 0) return;
    const int remaining = CoolRemainingSeconds(slot.readyTime, g_nCurrentTime);
    // The rage action may be readied early by its own rule; then its table time bounds the pie.
    if (slot.kind == PadShortcut::Action && slot.actionId == 61 && remaining > cool)
        cool = slot.tableCoolSeconds;
    // More time left than the bound draws no pie. With cool 20, 50 seconds left and a table time
    // of 60, action 61 starts its pie at 60 degrees; another action with the same times shows
    // none.
    if (remaining <= cool) draw_CoolPie(object.x, object.y, cool, remaining);
}

void draw_CoolPie(int x, int y, int total, int remaining) {
    GrpContext context = alphaContext(124);
    // Point about which the wedges turn; it is also where each wedge is placed, since the wedge
    // has its tip at its top left.
    const int centre[2] = {x + 19, y + 19};
    TK_grpSetContext(&context, kGrpKeyCenter, centre);
    // Both ends are drawn: a start of 220 gives 15 wedges up to 360. As time runs the start angle
    // grows and the pie shrinks.
    for (int angle = CoolPieStartAngle(total, remaining); angle <= 360; angle += 10) {
        // Turned by half a circle because of how the wedge lies on the sheet: angle 220 is drawn
        // at rotation 40, angle 360 at 180.
        context.rotation = (angle + 180) % 360;
        DrawPngPart(VP_SkillIcon, Pie, x + 19, y + 19, kAnchorLeft, &context);
    }
}

void VP_DrawTouch() {
    // Ends the flash after frames 0 to 8, before the frame or the object is used as an index.
    // Setting the frame to kNone keeps drawObject from calling again.
    if (g_vpTouchAniFrame >= kFlashFrames || g_vpTouchObject < 0) {
        g_vpTouchAniFrame = kNone;
        g_vpTouchObject = kNone;
        g_vpTouchX = kNone;
        g_vpTouchY = kNone;
        return;
    }
    const VPObject& object = VP_objList[g_vpTouchObject];
    const MediaHandle image = imgTouchEffect[g_vpTouchAniFrame];
    // A frame without a picture is skipped but still counted, so the flash ends on time.
    if (image) CopyImageEffect(object.x + 19, object.y + 19, image, 0, kRotateNone, 2);
    ++g_vpTouchAniFrame;
}

void VirtualPad_Reset() {
    // Leaves the pool empty and the sheets loaded; no button exists again until make_vpbutton or
    // VP_InitVirtualPad has run.
    InitObjectPool();
    UIEXmode = 0;
    aliveOBJ = kNone;
    PrealiveOBJ = kNone;
    g_touchx = 0;
    g_touchy = 0;
    g_vpPrevtime = 0;
    g_vpTouch = 0;
    g_vpTouchAniFrame = kNone;
    g_vpTouchObject = kNone;
    g_vpTouchX = kNone;
    g_vpTouchY = kNone;
}
