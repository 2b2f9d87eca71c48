/*
 * Holds the current key layout, translates menu keys through it, and runs the marquee.
 * KeySet_Create copies one of two constant layouts into the shared tables, and must run before
 * keys are translated. KeySet_Direction goes through KeySet_Redefine, which asks the installed
 * reader where the game is. The marquee keeps its whole state in Scroll_nInfo: Scroll_Set starts
 * it, and each Scroll_Draw draws one frame and then advances it.
 */
#include "runtime/key_layout.h"

#include "runtime/draw.h"
#include "runtime/screen.h"

Pool<int, kKeyRoleCount> KeySet_nData;
Pool<int, kKeyLabelCount> KeySet_nImg;
uint32_t Scroll_nInfo = 0;

namespace {

// Game keys: the digits are their own numbers.
enum Key : int {
    kStar = 11,
    kHash = 12,
    kLeft = 16,
    kRight = 17,
    kUp = 18,
    kDown = 19,
    kOk = 20,
};

// States of the game that decide where menus remap keys.
constexpr int kStateGame = 8;
constexpr int kGameStateCreate = 0;
constexpr int kGameStateMenu = 3;
constexpr int kGameStateCashShop = 23;
constexpr int kMenuPagesWithCursorKeys[] = {6, 10, 11};

// Keys are indexed by KeyRole and labels by label number, so the order of the initialisers
// matters.
struct Layout {
    Pool<int, kKeyRoleCount> keys;
    Pool<int, kKeyLabelCount> labels;
};

// Layout 0 moves with the arrows and fires shortcuts with the digits 4-8; layout 1 moves with
// 2, 4, 6, 8 and gives the arrows the party, menu and map.
constexpr Layout kLayouts[2] = {
    {.keys = {kLeft, kRight, kUp, kDown, kOk, 4, 5, 6, 7, 8, 9, 1, 2, 3, kHash, kStar, 5, 8},
     .labels = {3, 4, 5, 6, 7, 8, 0, 1, 2, 0, 1, 4}},
    {.keys = {4, 6, 2, 8, 5, 1, 7, kStar, 3, 9, kHash, kLeft, kOk, kRight, kDown, kUp, kUp, kDown},
     .labels = {0, 6, 16, 2, 8, 15, 11, 10, 12, 3, 2, 4}},
};

/// Both keys of each direction and of OK, and the role they stand for.
struct KeyPair {
    int digit;
    int arrow;
    KeyRole role;
};
// A key missing here, such as 1 or the star, passes KeySet_Redefine unchanged even in menus.
constexpr KeyPair kRemapped[] = {
    {4, kLeft, kKeyRoleLeft}, {6, kRight, kKeyRoleRight}, {2, kUp, kKeyRoleUp},
    {8, kDown, kKeyRoleDown}, {5, kOk, kKeyRoleOk},
};

KeyStateReader stateReader = nullptr;

bool isMenuPageWithCursorKeys(int page) {
    for (const int p : kMenuPagesWithCursorKeys)
        if (p == page) return true;
    return false;
}

}  // namespace

void KeySet_Create(int layout) {
    const Layout& chosen = kLayouts[layout == 0 ? 0 : 1];
    KeySet_nData = chosen.keys;
    KeySet_nImg = chosen.labels;
}

void KeySet_setStateReader(KeyStateReader reader) {
    stateReader = reader;
}

bool KeySet_remapsIn(const KeyStateView& where) {
    // Outside kStateGame every place remaps. Inside it only creation, the cash shop and the listed
    // menu pages do.
    if (where.state != kStateGame) return true;
    if (where.gameState == kGameStateCreate || where.gameState == kGameStateCashShop) return true;
    return where.gameState == kGameStateMenu && isMenuPageWithCursorKeys(where.gameSubState);
}

int KeySet_Redefine(int key) {
    // Without a reader the default view has state 0, which is not kStateGame, so keys are
    // remapped.
    if (!KeySet_remapsIn(stateReader ? stateReader() : KeyStateView{})) return key;
    // In layout 1, digit 4 and the left arrow both become 4; in layout 0 both become kLeft.
    for (const KeyPair& pair : kRemapped)
        if (key == pair.digit || key == pair.arrow) return KeySet_nData[pair.role];
    return key;
}

KeyDirection KeySet_Direction(int key) {
    // Where keys are not remapped, only the layout's own key matches: in layout 1 the left arrow
    // then gives None.
    const int k = KeySet_Redefine(key);
    if (k == KeySet_nData[kKeyRoleLeft]) return KeyDirection::Left;
    if (k == KeySet_nData[kKeyRoleRight]) return KeyDirection::Right;
    if (k == KeySet_nData[kKeyRoleUp]) return KeyDirection::Up;
    if (k == KeySet_nData[kKeyRoleDown]) return KeyDirection::Down;
    return KeyDirection::None;
}

void Scroll_Set(int speed, int delay) {
    // Clearing the word also zeroes the counter, phase and offset. The speed field has 4 bits and
    // the delay 6, which hold up to 15 and 63.
    Scroll_nInfo = 0;
    ScrollSpeed::set(Scroll_nInfo, speed);
    ScrollDelay::set(Scroll_nInfo, delay);
}

void Scroll_Draw(int x, int y, int w, MediaHandle text) {
    SetClip(x, y, x + w - 1, y + GetFontHeight() - 1);
    const int clip[4] = {WV_nClipMinX, WV_nClipMinY, WV_nClipMaxX, WV_nClipMaxY};
    // DrawStr_NewEx does not rebuild the context, so the clip has to be put into it here.
    TK_grpSetContext(&WV_pGC, kGrpKeyClip, clip);
    const int offset = ScrollOffset::get(Scroll_nInfo);
    const bool comingBack = ScrollPhase::get(Scroll_nInfo) != 0;
    // The alignment passed is ignored and WV_nFontAlign applies, so that must be left for the text
    // to start at this x.
    DrawStr_NewEx(comingBack ? x + offset : x - offset, y, text, kAlignLeft, &WV_pGC);
    ResetClip();
    Scroll_Process(text, w);
}

// With speed 4, delay 3, w 40 and a text 50 wide, the text rests for three calls, then the offset
// grows from 0 to 52. The next call starts phase 1 at 40, and the offset falls to 4 before
// everything returns to rest.
void Scroll_Process(MediaHandle text, int w) {
    uint32_t& info = Scroll_nInfo;
    const int speed = ScrollSpeed::get(info);
    const int counter = ScrollCounter::get(info);
    if (counter < ScrollDelay::get(info)) {
        ScrollCounter::set(info, counter + 1);
        ScrollPhase::set(info, 0);
        ScrollOffset::set(info, 0);
        return;
    }
    const int offset = ScrollOffset::get(info);
    if (ScrollPhase::get(info) == 0) {
        if (offset < GetStrWidth(text)) {
            ScrollOffset::set(info, offset + speed);
        } else {
            // The text has left the box on the left; an offset of w places it just beyond the
            // right edge.
            ScrollPhase::set(info, 1);
            ScrollOffset::set(info, w);
        }
    } else if (offset > speed) {
        ScrollOffset::set(info, offset - speed);
    } else {
        // Reached when another step would bring the offset to 0 or below, which the field could
        // not hold as a negative. Zeroing the counter starts the delay again.
        ScrollPhase::set(info, 0);
        ScrollCounter::set(info, 0);
        ScrollOffset::set(info, 0);
    }
}
