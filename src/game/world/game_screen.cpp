#include "game/world/game_screen.h"

#include "game/online/connection.h"
#include "game/shell/creation.h"
#include "game/shell/frame.h"
#include "game/touch/virtual_pad.h"
#include "game/ui/message_box.h"
#include "game/world/field_drawing.h"
#include "game/world/game_state.h"
#include "game/world/map_draw.h"
#include "platform/graphics.h"
#include "runtime/draw.h"
#include "runtime/screen.h"

int g_SaveLCD = 0;
int nPrevGameState = 0;
int nScreenWave = -1;
const Pool<int, kScreenWaveFrames> wavePosX{-8, 4, -5, 5, -2, 2};
const Pool<int, kScreenWaveFrames> wavePosY{-10, 8, -6, 6, -5, 3};
GameScreenParts g_gameScreen;

namespace {

/// What a state shows behind its window.
enum class Backdrop {
    None,    // the window covers the screen
    Frozen,  // the field, drawn once and then copied
    Live,    // the field drawn anew each frame
    Menu,    // the field without mini map and pad, frozen, under the menu overlay
    Event,   // the field, or a plain screen when the event starts a new game
};

struct StateLook {
    Backdrop backdrop;
    bool flushBeforeWindow;  // a window of its own goes over a finished backdrop
};

StateLook lookOf(int state) {
    switch (state) {
    case GAMESTATE_CREATE: return {Backdrop::None, false};
    case GAMESTATE_MENU: return {Backdrop::Menu, false};
    case GAMESTATE_FROZEN: return {Backdrop::Frozen, false};
    case GAMESTATE_EVENT: return {Backdrop::Event, false};
    case GAMESTATE_MAIL: return {Backdrop::None, false};
    case GAMESTATE_NET_INVEN: return {Backdrop::Live, false};
    case GAMESTATE_TRADE:
    case GAMESTATE_REGISTER:
    case GAMESTATE_CASTLE:
    case GAMESTATE_NET_MONEY:
    case GAMESTATE_GUILD:
    case GAMESTATE_CASH_SHOP: return {Backdrop::None, false};
    default: return {Backdrop::Frozen, true};
    }
}

void call(void (*part)()) {
    if (part) part();
}

void flush() {
    TKX_grpEnd();
    TKX_grpBegin();
}

void drawField() {
    Map_Draw();
    DrawObject();
    call(g_gameScreen.actionObjects);
}

/// Draws the backdrop once and keeps it in the back buffer for the following frames.
void frozen(void (*draw)(), bool flushFirst) {
    if (g_SaveLCD) {
        RestoreLCD();
        return;
    }
    draw();
    if (flushFirst) flush();
    SaveLCD();
    g_SaveLCD = 1;
}

void menuBackdrop() {
    drawField();
    call(g_gameScreen.partyHud);
}

void eventBackdrop() {
    if (nPrevGameState != 0) {
        DrawGameBack();
        return;
    }
    SetColor(kColorBlack);
    FillRect(0, 0, SCREEN_WIDTH - 1, SCREEN_HEIGHT - 1);
    VP_drawObjects();
}

void drawFieldPlay() {
    nPrevGameState = GAMESTATE_FIELD;
    const bool shaking = g_gameScreen.lastHitKind && g_gameScreen.lastHitKind() == kHeavyHit;
    if (shaking && nScreenWave >= 0 && nScreenWave < kScreenWaveFrames) {
        if (nScreenWave == 0) {
            drawField();
            SaveLCD();
        } else {
            WavelLCD(0, wavePosX[nScreenWave], wavePosY[nScreenWave]);
        }
        ++nScreenWave;
    } else {
        nScreenWave = -1;
        drawField();
    }
    call(g_gameScreen.miniMap);
    call(g_gameScreen.partyHud);
    call(g_gameScreen.infoMessages);
    VP_drawObjects();
}

void drawBackdrop(int state, Backdrop backdrop) {
    switch (backdrop) {
    case Backdrop::None:
        if (state == GAMESTATE_CREATE) Create_Draw();
        if (state == GAMESTATE_MAIL) VP_drawObjects();
        break;
    case Backdrop::Frozen: frozen(DrawGameBack, true); break;
    case Backdrop::Live: DrawGameBack(); break;
    case Backdrop::Menu:
        frozen(menuBackdrop, false);
        flush();
        call(g_gameScreen.menuOverlay);
        break;
    case Backdrop::Event: eventBackdrop(); break;
    }
}

void drawOverlays() {
    if (Net_nState == NetState::Offline || Net_nState == NetState::Idle) {
        call(g_gameScreen.infoMessages);
        if (Msg_nTextID != kNoMessage) Msg_Draw();
        call(g_gameScreen.popupMenu);
        return;
    }
    // A request under way keeps the frozen field moving under the busy box.
    if (nGameState == GAMESTATE_FROZEN) drawField();
    Net_Draw();
}
}  // namespace

void GameScreen_Reset() {
    g_gameScreen = GameScreenParts{};
    g_SaveLCD = 0;
    nPrevGameState = 0;
    nScreenWave = -1;
}

void DrawGameBack() {
    drawField();
    call(g_gameScreen.partyHud);
    call(g_gameScreen.miniMap);
    VP_drawObjects();
}

void DrawGamePlay() {
    if (nGameState == GAMESTATE_FIELD) {
        drawFieldPlay();
        return;
    }
    WV_InitContext();
    const int state = nGameState;
    const StateLook look = lookOf(state);
    drawBackdrop(state, look.backdrop);
    if (look.flushBeforeWindow) flush();
    if (g_gameScreen.window.contains(state)) call(g_gameScreen.window[state]);
    drawOverlays();
}
