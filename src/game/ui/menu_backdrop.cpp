/*
 * Draws the menu's panels with the centred tab title, places a balloon naming a tab over the tab
 * row, and lays out help pages. Both UI_DrawMenuBack and Menu_CreateName leave a position in the
 * shared UI_nX and UI_nY, so code reading those depends on which ran last.
 */
#include "game/ui/menu_backdrop.h"

#include <optional>

#include "game/data/image_packs.h"
#include "game/data/tables/help.h"
#include "game/data/tables/texts.h"
#include "game/shell/frame.h"
#include "game/ui/drawing_kit.h"
#include "game/ui/game_menu.h"
#include "game/ui/recolour.h"
#include "game/ui/text_box.h"
#include "game/world/info_messages.h"
#include "runtime/arena_image.h"
#include "runtime/draw.h"
#include "runtime/screen.h"

namespace {

constexpr int kTitleY = 6;
constexpr int kOrnamentY = 5;
constexpr int kTitleGrey = 0xB3B3B3;
constexpr int kTitleGreen = 0xBBFF62;
constexpr int kBalloonWidth = 165;
constexpr int kBalloonHeight = 145;
/// The tab row's pictures span this many pixels together.
constexpr int kTabRowWidth = 106;
constexpr int kTabNameFirstText = 52;
constexpr int kStoredOnlyPage = 13;
constexpr int kHelpFont = 2;

int widthOf(MediaHandle image) {
    const std::optional<ArenaImage> picture = readArenaImage(image);
    // An unreadable picture counts as 0 wide; without a title, the ornaments close up around the
    // middle of the screen.
    return picture ? picture->width : 0;
}

}  // namespace

void UI_DrawMenuBack(int tab) {
    UI_DrawTransBox(0, -4, SCREEN_WIDTH, 32);
    UI_DrawTransBox(0, 28, SCREEN_WIDTH, SCREEN_HEIGHT - 28);
    const MediaHandle title = imgMenuStr.contains(tab) ? imgMenuStr[tab] : MediaHandle{};
    const int width = widthOf(title);
    const int left = (SCREEN_WIDTH - width) / 2;
    Img_DrawRGB(title, left, kTitleY, kTitleGrey, kTitleGreen);
    const MediaHandle ornament = imgMenuCursor[0];
    const int right = left + width;
    CopyImage(left - 34, kOrnamentY, ornament);
    CopyImage(left - 18, kOrnamentY, ornament);
    CopyImage(right + 4, kOrnamentY, ornament);
    CopyImage(right + 20, kOrnamentY, ornament);
    UI_nX = right - 1;
    UI_nY = kOrnamentY;
}

void Menu_CreateName(int tab) {
    UI_SetCoord(kBalloonWidth, kBalloonHeight, 0, 0, SCREEN_WIDTH, SCREEN_HEIGHT);
    int x = UI_nX + (UI_nW - kTabRowWidth) / 2;
    // Adds up the widths of the tabs to the left, then half of this tab's own, to reach its
    // centre: with widths 20 and 24, tab 1 is centred at 20 + 12 = 32 from the row's left edge.
    for (int t = 0; t < tab && imgUI_TabOff.contains(t); ++t) x += widthOf(imgUI_TabOff[t]);
    if (imgUI_TabOff.contains(tab)) x += widthOf(imgUI_TabOff[tab]) / 2;
    const int y = UI_nY + 14;
    UI_nX = x;
    UI_nY = y;
    const int text = kTabNameFirstText + Menu_nTab;
    if (TextStr.contains(text)) Talk_Create(TextStr_strText[text], x, y, 1, 1);
}

void Help_SetIndex(int page) {
    if (page != kStoredOnlyPage && Help.contains(page)) {
        // Points at the table's handle instead of copying the text.
        Text_pstrData = &Help_strText.handles[page];
        // Must come first, since the line count below divides by the current font's height.
        SetFont(kHelpFont);
        Text_SetType(kHelpFont, SCREEN_WIDTH - 25, (SCREEN_HEIGHT - 70) / (GetFontHeight() + 3),
                     TextDisplay::Complete, TextScroll::Scrolled, 0);
        Text_SetString();
    }
    nMenuIndex[2] = page;
}
