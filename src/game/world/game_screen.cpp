/*
 * Puts together each frame of the running game. In the field, the world is drawn first and the
 * map, party display, messages and pad go over it; any other state gets a backdrop, then its own
 * window, then messages or the network box. To spare work, many backdrops are drawn once, kept in
 * the back buffer and copied while g_SaveLCD is set, so that flag must be cleared when a new
 * picture is wanted. Drawing order is what decides which layer covers which.
 */
#include "game/world/game_screen.h"

#include "game/character/attributes.h"
#include "game/character/character_images.h"
#include "game/character/character_pool.h"
#include "game/character/combat_hits.h"
#include "game/character/experience.h"
#include "game/character/pools.h"
#include "game/combat/action_objects.h"
#include "game/data/cells/faces.h"
#include "game/data/cells/pad.h"
#include "game/online/connection.h"
#include "game/online/online_screens.h"
#include "game/overlay/button_effects.h"
#include "game/overlay/overlay.h"
#include "game/shell/creation.h"
#include "game/shell/frame.h"
#include "game/story/event_script.h"
#include "game/story/npc_services.h"
#include "game/story/npc_talk.h"
#include "game/touch/virtual_pad.h"
#include "game/ui/drawing_kit.h"
#include "game/ui/list_widget.h"
#include "game/ui/message_box.h"
#include "game/ui/popup_menu.h"
#include "game/world/deaths.h"
#include "game/world/field_drawing.h"
#include "game/world/game_over.h"
#include "game/world/game_state.h"
#include "game/world/info_messages.h"
#include "game/world/map_draw.h"
#include "game/world/mini_map.h"
#include "platform/graphics.h"
#include "runtime/clock.h"
#include "runtime/draw.h"
#include "runtime/screen.h"

// Nonzero while the back buffer holds a finished backdrop; 0 makes the next frozen state draw a
// new one.
int g_SaveLCD = 0;
// 0 until a field frame has been drawn after a reset; eventBackdrop takes that to mean there is no
// field to show yet.
int nPrevGameState = 0;
// Step of the heavy-hit shake: -1 at rest, 0 on the frame that captures the picture, higher on the
// frames that shift it.
int nScreenWave = -1;
// The shifts change sign from step to step and shrink towards the end, so the shake swings and
// dies away.
const Pool<ScreenShift, kScreenWaveFrames> wavePos{{{-8, -10}, {4, 8}, {-5, -6}, {5, 6}, {-2, -5}, {2, 3}}};
// Indexed by the face numbers passed to drawFace, so the order of the entries must match them.
const Pool<Cell, 7> CharFacePos{{
    FacesSheet::FaceSmall,
    FacesSheet::FaceSmallAlternate,
    FacesSheet::FaceLiving,
    FacesSheet::FaceFallen,
    FacesSheet::FaceLarge,
    FacesSheet::FaceInPlay,
    FacesSheet::FaceOutOfPlay,
}};
// Tick at which the current blink cycle of the skill-point mark began; shared by the whole party,
// so the marks blink together.
int g_prevSkilTime = 0;

namespace {

/// What a state shows behind its window.
enum class Backdrop {
    None,    // the window covers the screen
    Frozen,  // the field, drawn once and then copied
    Live,    // the field drawn anew each frame
    Menu,    // the field without mini map and pad, frozen, under the menu overlay
    Event,   // the field, or a plain screen when the event starts a new game
};

Backdrop backdropOf(int state) {
    switch (state) {
    case GAMESTATE_CREATE:
    case GAMESTATE_MAIL:
    case GAMESTATE_TRADE:
    case GAMESTATE_REGISTER:
    case GAMESTATE_CASTLE:
    case GAMESTATE_NET_MONEY:
    case GAMESTATE_GUILD:
    case GAMESTATE_CASH_SHOP: return Backdrop::None;
    case GAMESTATE_MENU: return Backdrop::Menu;
    case GAMESTATE_EVENT: return Backdrop::Event;
    case GAMESTATE_NET_INVEN: return Backdrop::Live;
    // A state that is not listed gets the frozen field, so one whose background has to move must
    // be added above.
    default: return Backdrop::Frozen;
    }
}

void flush() {
    TKX_grpEnd();
    TKX_grpBegin();
}

// Action objects come last and so lie over the map and the characters.
void drawField() {
    Map_Draw();
    DrawObject();
    ActObjMan_Draw();
}

/// Draws the backdrop once and keeps it in the back buffer for the following frames.
void frozen(void (*draw)(), bool flushFirst) {
    if (g_SaveLCD) {
        RestoreLCD();
        return;
    }
    draw();
    // The group is closed before the copy is taken. The menu passes false and flushes by itself,
    // as it must do so on copied frames too.
    if (flushFirst) flush();
    SaveLCD();
    g_SaveLCD = 1;
}

void menuBackdrop() {
    drawField();
    DrawGameUI();
}

void eventBackdrop() {
    // Once the field has been drawn, events play over it; before that they get a black screen with
    // just the pad.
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
    // The shake needs both a heavy hit and a step in range. If either fails, the step returns to
    // -1 and the field is drawn normally.
    if (Effect_nHitType == kHeavyHit && nScreenWave >= 0 && nScreenWave < kScreenWaveFrames) {
        if (nScreenWave == 0) {
            drawField();
            SaveLCD();
        } else {
            // These steps shift the picture instead of drawing the field, so the world stands
            // still until the shake ends.
            WavelLCD(0, wavePos[nScreenWave].dx, wavePos[nScreenWave].dy);
        }
        ++nScreenWave;
    } else {
        nScreenWave = -1;
        drawField();
    }
    // Drawn after the capture, so the mini map, party display, messages and pad are not part of
    // the saved picture.
    MiniMap_Draw();
    DrawGameUI();
    DrawGameMsg();
    VP_drawObjects();
}

void drawBackdrop(int state) {
    switch (backdropOf(state)) {
    case Backdrop::None:
        if (state == GAMESTATE_CREATE) Create_Draw();
        if (state == GAMESTATE_MAIL) VP_drawObjects();
        break;
    case Backdrop::Frozen: frozen(DrawGameBack, true); break;
    case Backdrop::Live: DrawGameBack(); break;
    case Backdrop::Menu:
        frozen(menuBackdrop, false);
        // Runs on copied frames as well, keeping the menu overlay, which is drawn anew each frame,
        // apart from the backdrop.
        flush();
        DrawUIView();
        break;
    case Backdrop::Event: eventBackdrop(); break;
    }
}

void drawQuestDescription() {
    DrawUIView();
    flush();
    // An index outside the list or an empty entry shows the overlay without a description.
    if (Array_nList.contains(Array_nIndex) && Array_nList[Array_nIndex] != kNone)
        NPC_DrawQuest(Array_nList[Array_nIndex], 1);
}

/// The state's own window over its backdrop.
void drawWindow(int state) {
    // The menu has already flushed in drawBackdrop, so just the frozen case is handled here.
    if (backdropOf(state) == Backdrop::Frozen) flush();
    switch (state) {
    case GAMESTATE_NPC_TALK:
    case GAMESTATE_TEXT_PAGE:
    case GAMESTATE_DLGPROC: NPC_DrawTell(g_nSelectedNPC, -1, -1); break;
    case GAMESTATE_NPC_QUEST: NPC_DrawQuest(NPCDlg_GetID(State_nParam), NPCDlg_GetParam(State_nParam)); break;
    case GAMESTATE_NPC_FUNC: NPC_DrawFunc(); break;
    case GAMESTATE_QUEST_DESC: drawQuestDescription(); break;
    case GAMESTATE_GAMEOVER: GameOver_Draw(); break;
    case GAMESTATE_EVENT: Evt_Draw(); break;
    case GAMESTATE_MAIL: Mail_Draw(); break;
    case GAMESTATE_NET_INVEN: NetInven_Draw(); break;
    case GAMESTATE_TRADE: NetDeal_Draw(); break;
    case GAMESTATE_REGISTER: Register_Draw(); break;
    case GAMESTATE_LOGIN: Login_Draw(); break;
    case GAMESTATE_CASTLE: Castle_Draw(); break;
    case GAMESTATE_NET_MONEY: NetMoney_Draw(); break;
    case GAMESTATE_GUILD: Guild_Draw(); break;
    case GAMESTATE_WORLDMAP: MiniMap_Draw(); break;
    case GAMESTATE_CASH_SHOP: CashItem_Draw(); break;
    case GAMESTATE_UIVIEW_POPUP: DrawUIViewPopup(); break;
    default: break;
    }
}

void drawOverlays() {
    // Messages, message box and popup menu appear while no request is running, the later ones on
    // top. In other network states Net_Draw takes their place.
    if (Net_nState == NetState::Offline || Net_nState == NetState::Idle) {
        DrawGameMsg();
        if (Msg_nTextID != kNoMessage) Msg_Draw();
        if (PMenu_IsOn()) PMenu_Draw();
        return;
    }
    // A request under way keeps the frozen field moving under the busy box.
    if (nGameState == GAMESTATE_FROZEN) drawField();
    Net_Draw();
}

// The party HUD, one slot of 46 pixels a member down the left edge.
constexpr int kHudSlotHeight = 46;
constexpr int kHudFrameAlpha = 178;
constexpr int kHpBarPixels = 16, kMpBarPixels = 16, kExpBarPixels = 24;
constexpr int kSkillMarkDarkMs = 300, kSkillMarkCycleMs = 600;

// The width is separate from the cell so that a gauge can show just the left part of its bar.
void drawCell(GrpImage* sheet, const Cell& cell, int width, int x, int y, GrpContext* context) {
    DrawPngPartEx(sheet, cell.x, cell.y, width, cell.height, x, y, kAnchorLeft, context);
}

void drawFace(int row, int face, int top) {
    // A row without an entry in the image table gives a null sheet.
    GrpImage* sheet = g_FaceImage.contains(row) ? g_FaceImage[row] : nullptr;
    drawCell(sheet, CharFacePos[face], CharFacePos[face].width, 7, top + 7, nullptr);
}

/// The skill-point mark shows in the second half of every 600 ms.
bool skillMarkLit() {
    const int elapsed = GetTick(0) - g_prevSkilTime;
    // The call that restarts the cycle still returns false, as its elapsed time is above 600; the
    // mark then stays dark for the next 300 ms.
    if (elapsed > kSkillMarkCycleMs) g_prevSkilTime = GetTick(0);
    return elapsed >= kSkillMarkDarkMs && elapsed <= kSkillMarkCycleMs;
}

void drawMember(int slot, int row) {
    const CharRecord& c = charPool[row];
    // Slot 0 starts at the top edge, slot 2 at 2 * 46 = 92.
    const int top = kHudSlotHeight * slot;
    GrpContext frame;
    TK_grpInitContext(&frame);
    TK_grpSetContext(&frame, kGrpKeyAlpha, kHudFrameAlpha);
    const Cell& plate = row == pSelectedCharacter ? PadSheet::HudSlotSelected : PadSheet::HudSlot;
    drawCell(VP_backFrame, plate, plate.width, 0, top, &frame);
    const Cell& gauge = PadSheet::HudGaugeFrame;
    // A dead member shows the empty gauge and the other face; returning here leaves out the bars
    // and the skill-point mark.
    if (c.has(CharState::Dead)) {
        drawCell(VP_backFrame, gauge, gauge.width, 19, top + 28, nullptr);
        drawFace(row, kFaceOutOfPlay, top);
        return;
    }
    drawFace(row, kFaceInPlay, top);
    drawCell(VP_backFrame, gauge, gauge.width, 19, top + 28, nullptr);
    // The results are widths in pixels and cut the bar cells, so a full HP bar is 16 wide.
    const int hp =
        Bar_Width(Char_GetAttribute(row, Attr::Hp), Char_GetAttribute(row, Attr::MaxHp), kHpBarPixels);
    const int mp =
        Bar_Width(Char_GetAttribute(row, Attr::Mp), Char_GetAttribute(row, Attr::MaxMp), kMpBarPixels);
    const int exp = Bar_Width(c.experience, Char_GetNextExperience(c.level()), kExpBarPixels);
    drawCell(VP_backFrame, PadSheet::HudHpBar, hp, 33, top + 29, nullptr);
    drawCell(VP_backFrame, PadSheet::HudMpBar, mp, 31, top + 33, nullptr);
    drawCell(VP_backFrame, PadSheet::HudExpBar, exp, 20, top + 37, nullptr);
    // skillMarkLit comes last because it can restart the shared blink cycle; members without
    // points do not touch it.
    if (c.skillPoints > 0 && g_SkillFlag && skillMarkLit())
        drawCell(VP_backFrame, PadSheet::HudSkillPointMark, PadSheet::HudSkillPointMark.width, 10, top + 40,
                 nullptr);
}
}  // namespace

// Puts the drawing state back to the start: no kept backdrop, no field seen, no shake.
void GameScreen_Reset() {
    g_SaveLCD = 0;
    nPrevGameState = 0;
    nScreenWave = -1;
    g_prevSkilTime = 0;
}

void DrawGameBack() {
    drawField();
    DrawGameUI();
    MiniMap_Draw();
    VP_drawObjects();
}

void DrawGameUI() {
    if (Target_nIndex != kNone) Target_Draw();
    // The target is drawn even under an open menu, while the party display gives way to it.
    if (GetUIViewOpen() || GetOpenUIViewPopup()) return;
    flush();
    for (int slot = 0; slot < kPartySize; ++slot) {
        const int row = nPlayerList[slot];
        // An empty slot is left blank and the members below it do not move up, since the position
        // follows the slot.
        if (charPool.contains(row) && !charPool[row].isFree()) drawMember(slot, row);
    }
}

void DrawGameMsg() {
    if (InfoMsg_bOn != 1) return;
    for (int slot = 0; slot < kInfoSlots; ++slot)
        if (InfoMsg_InUse(slot)) InfoMsg_Draw(slot);
}

void DrawGamePlay() {
    if (nGameState == GAMESTATE_FIELD) {
        drawFieldPlay();
        return;
    }
    WV_InitContext();
    // Taken once, so backdrop and window agree on the state even if drawing the first were to
    // change nGameState.
    const int state = nGameState;
    drawBackdrop(state);
    drawWindow(state);
    drawOverlays();
}
