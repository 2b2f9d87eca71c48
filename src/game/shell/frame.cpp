/*
 * Drives the program: it starts the app, runs the timed frames and passes keys and results to the
 * current shell state. EVENT_TIMEOUT is the heartbeat: it checks the frame cap and the network
 * deadline, steps a running button press, draws one frame and arms the timer again. Keys arrive in
 * swData and go through EVENT_KEYPRESS to the handler for nState; in the game state the handler
 * just records them. SetCurrentState is the one way used here to change screens after start-up,
 * since it also handles the music, the entry work and the timer. The main menu and the ranking
 * share the Net_ variables, where the next task is stored before the player is asked.
 */
#include "game/shell/frame.h"

#include "game/character/character_images.h"
#include "game/character/pools.h"
#include "game/data/png_resources.h"
#include "game/item/item_pool.h"
#include "game/online/connection.h"
#include "game/overlay/button_effects.h"
#include "game/overlay/overlay.h"
#include "game/save/prefs.h"
#include "game/save/save_game.h"
#include "game/shell/game_keys.h"
#include "game/shell/main_menu.h"
#include "game/shell/save_slots.h"
#include "game/shell/sound_cues.h"
#include "game/shell/system_events.h"
#include "game/touch/touch_router.h"
#include "game/touch/virtual_pad.h"
#include "game/ui/avatar_parts.h"
#include "game/ui/message_box.h"
#include "game/ui/widgets.h"
#include "game/world/game_state.h"
#include "game/world/info_messages.h"
#include "platform/graphics.h"
#include "platform/kernel.h"
#include "platform/sound.h"
#include "runtime/clock.h"
#include "runtime/files.h"
#include "runtime/key_layout.h"
#include "runtime/random.h"
#include "runtime/screen.h"
#include "services/plaza.h"

// Carries the key for EVENT_KEYPRESS and the result code for EVENT_RESULT, so it must be set just
// before either is called.
int swData = 0;
int nState = ShellState::StartUp;
int nGameSubState = 0;
Pool<int, 4> nMenuIndex{};
int g_nCurrentTime = 0;
int g_nCurrentFrame = 0;
int nTimerGap = kFrameGapMs;
// The times of this frame and the last one; passFrameCap moves them on and puts g_nowTick back
// when it turns a frame away.
int64_t g_nowTick = 0;
int64_t g_preTick = 0;
int g_runTerm = 0;
int g_fps = 0;
// Any value other than 0 holds back all frames.
uint8_t g_SleepFlush = 0;
// A point in time, not a duration: a key press moves it to kAutoHuntMs after the current time.
int Key_nAutoHunt = 0;
// OnKeyPressGame and EVENT_KEYRELEASE fill these three for the game state: a press clears the
// released mark, and a release leaves the pressed one alone.
int bKeyPressed = 0;
int nKeyCode = 0;
int bKeyReleased = 0;
// The screen values are for a 480 by 320 screen until setScreenConstants replaces them at
// start-up.
int SCREEN_WIDTH = 480;
int SCREEN_HEIGHT = 320;
int SCREEN_LEFT = 0;
int SCREEN_RIGHT = 479;
int SCREEN_TOP = 0;
int SCREEN_BOTTOM = 319;
int SCREEN_HALF_WIDTH = 240;
int SCREEN_HALF_HEIGHT = 160;
int Pos_nActBarGap = 5;
int Pos_nActBarCGap = 8;
int Pos_nActBarX = 172;
int Pos_nActBarY = 300;
Pool<int, 4> nTime1{};

namespace {

/// Below this many free bytes no game may start.
constexpr int kMinFreeFileSpace = 10240;
/// The frame cap: a frame runs only when fewer than this many would fit in a second.
constexpr int kMaxFramesPerSecond = 20;
// The delay before a frame that came too early is tried again.
constexpr int kCapRetryMs = 10;
/// Rows that one page of the online ranking asks for.
constexpr int kRankingPageSize = 7;

// The digit keys double as direction keys, so each test accepts both forms.
bool isUp(int key) {
    return key == GameKey::Digit2 || key == GameKey::Up;
}
bool isDown(int key) {
    return key == GameKey::Digit8 || key == GameKey::Down;
}
bool isOk(int key) {
    return key == GameKey::Digit5 || key == GameKey::Ok;
}
// Reads the shared swData, so callers take the key before doing anything that may overwrite it.
int currentKey() {
    return swData;
}

void setScreenConstants() {
    SCREEN_WIDTH = swWidth;
    SCREEN_HEIGHT = swHeight;
    SCREEN_LEFT = 0;
    // Right and bottom name the last pixel inside the screen: a width of 480 gives 479.
    SCREEN_RIGHT = swWidth - 1;
    SCREEN_TOP = 0;
    SCREEN_BOTTOM = swHeight - 1;
    SCREEN_HALF_WIDTH = swWidth / 2;
    SCREEN_HALF_HEIGHT = swHeight / 2;
}

// Needs SCREEN_WIDTH and SCREEN_HEIGHT to be set. The bar is centred from its total width: at 480
// this is 8 + 4 * 5 + 108 = 136, so it starts at (480 - 136) / 2 = 172. At a width of 120 the
// narrow gaps give 116 and a start of 2.
void setActionBarGeometry() {
    const bool narrow = SCREEN_WIDTH < 140;
    Pos_nActBarGap = narrow ? 1 : 5;
    Pos_nActBarCGap = narrow ? 4 : 8;
    Pos_nActBarX = (SCREEN_WIDTH - (Pos_nActBarCGap + 4 * Pos_nActBarGap + 108)) / 2;
    Pos_nActBarY = SCREEN_HEIGHT - 20;
}

/// Nothing at launch is "free" until its pool says so: the slot list, the score screen and the
/// first-login reward use the pools before any game has run.
void clearPoolsAndTables() {
    CharMan_Init();
    ItemMan_Init();
    ActMan_Init();
    Map_nID = kNone;
}

/// Answers false when the frame should not run now: either too soon after the last one (the timer is
/// re-armed for a retry) or while a native screen lies over the game.
bool passFrameCap() {
    g_preTick = g_nowTick;
    g_nowTick = TK_knlCurrentTime();
    // The clock is 64-bit; its low words are subtracted unsigned so that the wrap does no harm.
    g_runTerm = static_cast<int>(static_cast<uint32_t>(g_nowTick) - static_cast<uint32_t>(g_preTick));
    // Keeps a gap of 0 out of the division below.
    if (g_runTerm != 0) {
        g_fps = 1000 / g_runTerm;
        // Whole-number division sets the limit: a gap of 48 ms gives 20 and passes, while 47 ms
        // gives 21 and is turned away.
        if (g_fps > kMaxFramesPerSecond) {
            // Goes back to the time of the last frame that ran. Otherwise each retry would measure
            // just the short time since the previous try and might never reach the required gap.
            g_nowTick = g_preTick;
            SetTimer(kCapRetryMs);
            return false;
        }
    }
    // Unlike the early return above, this path arms no timer itself.
    return g_SleepFlush == 0;
}

/// Answers false when the frame must end here because the connection was closed.
bool checkNetDeadline() {
    // Net_nIdleTime holds the moment up to which the connection may stay quiet. Offline there is
    // nothing to watch, and reaching that moment exactly still counts as in time.
    if (Net_nState == NetState::Offline || Net_nIdleTime >= g_nCurrentTime) return true;
    switch (Net_nState) {
    // An idle connection is kept open by a small message, and the frame goes on as usual.
    case NetState::Idle: Net_Send(NetCommand::KeepAlive, 0); return true;
    case NetState::Disconnecting:
        OnNetworkDisconnected();
        // EVENT_TIMEOUT returns without arming the timer when this method answers false, so it is
        // done here to keep the frames coming.
        ResetTimer();
        SetTimer(nTimerGap);
        return false;
    case NetState::Connecting: Net_Disconnect(NetNextTask::ConnectTimedOut); return false;
    default:
        // The request had no reply in time. The task that was waiting decides which follow-up is
        // left for after the disconnect, so that the matching case can be dealt with then.
        if (Net_nNextTask == NetNextTask::StoreMissingSlot)
            Net_Disconnect(NetNextTask::RankingTimedOut);
        else if (Net_nNextTask == NetNextTask::StoreSlot)
            Net_Disconnect(NetNextTask::BackupTimedOut);
        else
            Net_Disconnect(NetNextTask::ReplyTimedOut);
        return false;
    }
}

void stepButtonAnimation() {
    if (!gButtonTouchState.active) return;
    // A press with 4 frames that starts at frame 1 advances to 2 and 3 and sends its key on the
    // third call. A frame count of -1 sends it on the first.
    if (gButtonTouchState.frame < gButtonTouchState.frameCount - 1) {
        ++gButtonTouchState.frame;
        return;
    }
    // The key is saved and the state cleared before the handler runs. The handler may begin a new
    // press, and clearing afterwards would wipe it out.
    swData = gButtonTouchState.key;
    InitButtonTouchState();
    EVENT_KEYPRESS();
}

void runStateFrame() {
    switch (nState) {
    case ShellState::Title: OnTimeOutTitle(); break;
    // Main menu, options and help share one drawing routine, which has to tell them apart itself.
    case ShellState::MainMenu:
    case ShellState::Options:
    case ShellState::Help: OnTimeOutMainMenu(); break;
    case ShellState::Score: DrawScorePart(); break;
    case ShellState::Game: OnTimeOutGame(); break;
    default: break;
    }
}

void updatePlazaIcon() {
    // Treats the states as a number range, so the order of values in ShellState matters here.
    if (nState < ShellState::MainMenu || nState > ShellState::Score) return;
    if (nState == ShellState::MainMenu && nGameSubState == MainMenuPage::First) {
        // The icon is left as it is while the ad is on.
        if (!isPlazaAdTurnedOn()) showPlazaIcon(1);
    } else {
        hidePlazaIcon();
    }
}

// Draws outside the timed frame, with its own begin, end and flush, so that a cursor move shows at
// once.
void redrawMainMenu() {
    TKX_grpBegin();
    DrawMainMenuPart();
    TKX_grpEnd();
    Flush();
}

// Exactly 10240 free bytes is enough. A refusal has already put up its message, so the caller
// simply stops.
bool hasFreeFileSpace() {
    if (FileGetFreeSpace() >= kMinFreeFileSpace) return true;
    Msg_SetText(Text::NoFileSpace, MsgFormat::TouchToClose);
    return false;
}

void openSlotList(int purpose) {
    SaveSlot_nFrom = purpose;
    SaveSlot_MakeArray(0);
    nGameSubState = MainMenuPage::SlotList;
}

void pressMainMenuOk() {
    switch (nMenuIndex[MenuCursor::Main]) {
    case MainMenuEntry::Play:
        if (!hasFreeFileSpace()) return;
        // The first OK on Play opens the start choices with nothing marked. A second OK, on that
        // page, hands the marked choice to the slot list as its purpose.
        if (nGameSubState == MainMenuPage::First) {
            UI_nCursor = kNone;
            nGameSubState = MainMenuPage::Start;
        } else {
            openSlotList(UI_nCursor);
        }
        break;
    case MainMenuEntry::Online:
        if (hasFreeFileSpace()) openSlotList(SlotPurpose::Online);
        break;
    case MainMenuEntry::Score:
        nMenuIndex[MenuCursor::Score] = 0;
        SetCurrentState(ShellState::Score, kNoGameState);
        break;
    case MainMenuEntry::Options:
        nMenuIndex[MenuCursor::Options] = 0;
        SetCurrentState(ShellState::Options, kNoGameState);
        break;
    case MainMenuEntry::Help:
        nMenuIndex[MenuCursor::Help] = 0;
        SetCurrentState(ShellState::Help, kNoGameState);
        break;
    case MainMenuEntry::Recommend:
        // The task is stored before the question appears, so that the answer to it has something
        // to carry out.
        Net_nNextTask = NetNextTask::FirstWebLink;
        Msg_SetText(Text::ConnectQuestion, MsgFormat::YesNo);
        break;
    default: break;
    }
}

void moveMainMenuCursor(int step) {
    // The start page has its own cursor of three entries; everywhere else the main cursor moves.
    const bool onStartChoice = nGameSubState == MainMenuPage::Start && nMenuIndex[MenuCursor::Main] == 0;
    // Adding the count before the remainder keeps the result from going negative: from entry 0, a
    // step of -1 gives (0 + 3 - 1) % 3 = 2.
    if (onStartChoice)
        UI_nCursor = (UI_nCursor + 3 + step) % 3;
    else
        nMenuIndex[MenuCursor::Main] =
            (nMenuIndex[MenuCursor::Main] + MainMenuEntry::Count + step) % MainMenuEntry::Count;
    redrawMainMenu();
}

/// The busy and message-box tests that the main menu and the score screen share; true when the key
/// was used up by them.
bool keyTakenBeforeMenu(int key) {
    // While a request or a connection attempt is under way keys are swallowed, so a second action
    // cannot start on top of it.
    if (Net_nState != NetState::Offline && Net_nState != NetState::Idle) return true;
    // An open message box takes the key, whether or not that key means anything to it.
    if (Msg_bSet == 1) {
        MsgBox_PressKey(key);
        return true;
    }
    return false;
}

bool anySlotHoldsGame() {
    for (int slot = 0; slot < Array_nCount; ++slot)
        if (Array_nList[slot] > 0) return true;
    return false;
}

// Prepares the online ranking and asks before connecting. With a saved game the upload comes
// first; without one the list of kind 0 is fetched directly. Callers need the slot list to be
// filled, since the choice rests on it.
void askForRanking(int slot) {
    PMenu_Init();
    InfoMsg_Init();
    Net_nPageSize = kRankingPageSize;
    if (!anySlotHoldsGame()) {
        Net_nNextTask = NetNextTask::RankingFirst;
        Net_nType = 0;
    } else {
        Net_nNextTask = NetNextTask::RankingUpload;
    }
    // The slot is kept twice: requestNeighbourRanking later copies SaveSlot_nIndex back into
    // Net_nFileIndex.
    SaveSlot_nIndex = slot;
    Net_nFileIndex = slot;
    Msg_SetText(Text::ConnectQuestion, MsgFormat::YesNo);
}

void askToLeaveRanking() {
    Net_nNextTask = NetNextTask::LeaveRanking;
    Msg_SetText(Text::LeaveOnline, MsgFormat::YesNo);
}

/// Asks for the neighbouring ranking kind; the reply sets the kind, so the current one is kept.
void requestNeighbourRanking(int step) {
    const int kept = Net_nType;
    Net_nFileIndex = SaveSlot_nIndex;
    // Wraps through three kinds: from kind 0, a step of -1 gives 2, and from kind 2, a step of +1
    // gives 0.
    Net_nType = (Net_nType + 3 + step) % 3;
    Net_nPageSize = kRankingPageSize;
    Net_Send(Net_nType == 1 ? NetCommand::EnchantRanking : NetCommand::RankingList, 0);
    // Put back after the send, so Net_nType holds the wanted kind during the request and the shown
    // kind while waiting for the reply.
    Net_nType = kept;
}

void requestRankingEntry() {
    // Kind 1 has no detail request, so OK does nothing on that list.
    if (Net_nType == 0 || Net_nType == 2) Net_Send(NetCommand::RankingDetail, 0);
}

void stepSlotCursor(int step) {
    // An empty list would make the remainder below divide by 0.
    if (Array_nCount <= 0) return;
    Array_nIndex = (Array_nIndex + Array_nCount + step) % Array_nCount;
}

void closeRankingDetail() {
    CharImg_InitGame();
    CharMan_Init();
    ItemMan_Init();
    CharMan_Dellocate(nEnemyList[0]);
    nGameSubState = ScorePage::Ranking;
    makeTouchObjectList(1);
    g_nCurrentFrame = 0;
}

/// The detail page's cursor lives in the low byte of Cursor_nInfo: 2 columns by 4 rows.
void moveRankingDetailCursor(int key) {
    int cursor = Int_GetValue(static_cast<uint32_t>(Cursor_nInfo), 7, 0);
    // Written back when the cursor really moved, and just to bits 7 to 0, so the rest of
    // Cursor_nInfo is kept.
    if (Cursor_Move(key, cursor, 2, 4) == 1)
        Cursor_nInfo = static_cast<int>(Int_SetValue(static_cast<uint32_t>(Cursor_nInfo), 7, 0, cursor));
}

void enterScoreScreen() {
    // Items of an earlier character are dropped before a saved one is loaded for display.
    ItemMan_Init();
    SaveSlot_MakeArray(1);
    for (int slot = 0; slot < Array_nCount; ++slot) {
        // Empty entries are passed over and the loop ends at the first filled one; with none
        // filled, no character is loaded.
        if (Array_nList[slot] == kNone) continue;
        Array_nIndex = slot;
        Save_DoLoad_CharParthOnly(slot);
        break;
    }
    Array_nIndex = 0;
    nGameSubState = ScorePage::Local;
}

// Does the entry work of a state. SetCurrentState calls it after storing nState, so code run from
// here already sees the new state.
void enterState(int state, int gameState) {
    switch (state) {
    case ShellState::Title: nGameSubState = 0; break;
    case ShellState::MainMenu:
        nGameSubState = MainMenuPage::First;
        // The menu opens with no entry marked.
        nMenuIndex[MenuCursor::Main] = kNone;
        InitTBotton(gTButton);
        InitTBotton(gTButtonMsg);
        break;
    case ShellState::Options: OpenMainMenuOption(); break;
    case ShellState::Help: OpenMainMenuHelp(); break;
    case ShellState::Score: enterScoreScreen(); break;
    case ShellState::Game: ChangeGameState(gameState); break;
    default: break;
    }
}

}  // namespace

void weaverMod_main() {
    AppStart();
}

void AppStart() {
    // Comes first because InitApp works out the action bar from the screen size.
    setScreenConstants();
    WvTime now;
    GetTime(now);
    nTime1 = {now.hour, now.minute, now.second, now.millisecond};
    // The seed joins minute and second: 34 minutes and 56 seconds give 56 + 60 * 34 = 2096.
    RandSeed(now.second + 60 * now.minute);
    // Cleared before LoadData, so that entries it does not fill hold 0.
    nNVROM.fill(0);
    LoadData();
    InitApp();
    Parts_Init();
    LoadMMResource();
    g_preTick = TK_knlCurrentTime();
}

void InitApp() {
    KeySet_Create(0);
    Save_AllocateBuffer();
    g_nCurrentFrame = 0;
    ResetTick(0);
    // The time has to be taken before the auto-hunt moment is worked out from it.
    g_nCurrentTime = Sys_GetCurrentTime();
    Key_nAutoHunt = g_nCurrentTime + kAutoHuntMs;
    setActionBarGeometry();
    Sound_nPlay = kNone;
    Desc_nDataID = kNone;
    Desc_bOn = 1;
    Desc_bDisplay = 0;
    Popup_nType = kNone;
    nTimerGap = kFrameGapMs;
    Net_Init();
    Key_SetActive();
    Key_Clear();
    Sound_nBGM = kNone;
    SetVolume(tSaveVariable[Pref::Volume] * 2);
    ItemEff_nInfo[0] = kNone;
    clearPoolsAndTables();
}

// One turn of the timer. The checks come first and may end the turn; then input is stepped and the
// frame drawn. The timer is armed at the end, so a slow frame delays the next one instead of
// piling up.
void EVENT_TIMEOUT() {
    VP_UIsuspend(0);
    if (!passFrameCap()) return;
    // Refreshed before the network check, which compares its deadline with this value.
    g_nCurrentTime = Sys_GetCurrentTime();
    if (!checkNetDeadline()) return;
    if (nState == ShellState::Game && CheckControlPad() == 0) ChatacterPathManager();
    // Runs before the drawing, so a key sent by a finished button press already shows its effect
    // in this frame.
    stepButtonAnimation();
    if (Desc_bOn && Desc_bDisplay) Popup_Process();
    TKX_grpBegin();
    runStateFrame();
    updatePlazaIcon();
    TKX_grpEnd();
    Flush();
    // Left until the frame has been closed and flushed, outside the drawing section.
    SystemEvents_RunPendingReward();
    SetTimer(nTimerGap);
}

void EVENT_KEYPRESS() {
    const int key = currentKey();
    // Set before the filter below, so even a key that the game ignores counts as a sign of
    // activity.
    Key_nAutoHunt = g_nCurrentTime + kAutoHuntMs;
    // Keys 129 to 151 are the handset's own and mean nothing to the game.
    if (key >= 129 && key <= 151) return;
    // A release arrives as a key value of its own and is passed on here, before the state handlers
    // could take it for a press.
    if (key == GameKey::Released) {
        EVENT_KEYRELEASE();
        return;
    }
    switch (nState) {
    case ShellState::Title: OnKeyPressTitle(); break;
    case ShellState::MainMenu:
    case ShellState::Help: OnKeyPressMainMenu(); break;
    case ShellState::Options: OnKeyPressOption(); break;
    case ShellState::Score: OnKeyPressScore(); break;
    case ShellState::Game: OnKeyPressGame(); break;
    default: break;
    }
}

void EVENT_KEYRELEASE() {
    if (nState != ShellState::Game) return;
    bKeyReleased = 1;
    // Stops held movement in the field when the control pad is in use and the selected character
    // is walking; in other cases the mark stays set.
    if (nGameState == GAMESTATE_FIELD && CheckControlPad() == 1 && Char_IsWalking(pSelectedCharacter))
        S_bKeyPressed = 0;
}

void EVENT_RESULT() {
    // Here swData holds a result code instead of a key. Unknown codes are ignored.
    switch (swData) {
    case ShellResult::ConnectError: OnNetworkConnectError(); break;
    case ShellResult::TextEntryClosed:
        TEdit_bActive = 0;
        ResetTimer();
        Map_nRepaint = 0;
        break;
    case ShellResult::Disconnected: OnNetworkDisconnected(); break;
    default: break;
    }
}

void SetCurrentState(int state, int gameState) {
    if (state == ShellState::MainMenu) showPlazaAd();
    g_nCurrentFrame = 0;
    // Kept because the music depends on the screen being left, and nState is overwritten further
    // down.
    const int old = nState;
    if (old == ShellState::Score || old == ShellState::Game) {
        if (state == ShellState::MainMenu) {
            // Coming back from the score screen or the game, the title tune is stopped and begun
            // afresh. Moving from the main menu to the title does not touch it, so it plays on.
            DoStopSound(Tune::Title);
            DoPlayLoopSound(Tune::Title);
        }
        if (GetUIViewOpen() == 1) SetUIViewOpen(0);
    } else if (old != ShellState::MainMenu && state == ShellState::Title) {
        DoPlayLoopSound(Tune::Title);
    }
    nState = state;
    // For the game state nGameState is left alone here; enterState passes the wanted value to
    // ChangeGameState instead.
    if (state != ShellState::Game) nGameState = gameState;
    enterState(state, gameState);
    // Arms the frame timer, so the new screen gets its first frame without waiting for another
    // event.
    SetTimer(nTimerGap);
}

void OnTimeOutTitle() {
    if (Msg_bSet == 1) Msg_Draw();
}

void OnTimeOutMainMenu() {
    DrawMainMenuPart();
}

void OnKeyPressTitle() {
    nMenuIndex[MenuCursor::Main] = 0;
    SetCurrentState(ShellState::MainMenu, kNoGameState);
}

void OnKeyPressMainMenu() {
    const int key = currentKey();
    if (keyTakenBeforeMenu(key)) return;
    // The slot list handles all of its keys itself, Back included, so none of the menu's tests
    // below may run.
    if (nGameSubState == MainMenuPage::SlotList) {
        SaveSlot_PressKey(key);
        return;
    }
    if (isUp(key)) {
        moveMainMenuCursor(-1);
    } else if (isDown(key)) {
        moveMainMenuCursor(+1);
    } else if (isOk(key)) {
        pressMainMenuOk();
    } else if (key == GameKey::Back) {
        // Back leaves the start choices for the first page and clears the mark; from the first
        // page it goes to the title.
        if (nGameSubState == MainMenuPage::Start) {
            nGameSubState = MainMenuPage::First;
            nMenuIndex[MenuCursor::Main] = kNone;
        } else {
            SetCurrentState(ShellState::Title, kNoGameState);
        }
    }
}

// Keys matter on this screen while a message box is open and are ignored otherwise.
void OnKeyPressOption() {
    if (Msg_bSet == 1) MsgBox_PressKey(currentKey());
}

void OnKeyPressHelp() {}

void OnKeyPressScore() {
    const int key = currentKey();
    if (keyTakenBeforeMenu(key)) return;
    switch (nGameSubState) {
    case ScorePage::Local:
        if (key == GameKey::Hash)
            askForRanking(0);
        else if (key == GameKey::Digit5 || key == GameKey::Back || key == GameKey::Ok)
            SetCurrentState(ShellState::MainMenu, kNoGameState);
        else if (key == GameKey::Left)
            stepSlotCursor(-1);
        else if (key == GameKey::Right)
            stepSlotCursor(+1);
        break;
    case ScorePage::Ranking:
        // The list and then the description box get the key first. One that either of them used
        // must not also leave the ranking or request another one.
        if (Array_nCount > 0 && Array_MoveIndex(key) == 1) return;
        if (Desc_PressKey(key) == 1) return;
        if (key == GameKey::Back)
            askToLeaveRanking();
        else if (key == GameKey::Ok)
            requestRankingEntry();
        else if (key == GameKey::Left)
            requestNeighbourRanking(-1);
        else if (key == GameKey::Right)
            requestNeighbourRanking(+1);
        break;
    case ScorePage::Detail:
        // Back is tested before the description box, so it closes the detail page whatever that
        // box shows.
        if (key == GameKey::Back)
            closeRankingDetail();
        else if (Desc_PressKey(key) != 1)
            moveRankingDetailCursor(key);
        break;
    default: break;
    }
}

// Records the key and does nothing else with it. A later press overwrites one not yet read, and
// while Key_bActive is not 1 presses are dropped.
void OnKeyPressGame() {
    if (Key_bActive != 1) return;
    bKeyPressed = 1;
    nKeyCode = currentKey();
    bKeyReleased = 0;
}

// Handles the touch buttons of the local score page, numbered 0 to 3; the online pages use 4 to 9.
void OnKeyPressScore_OffLine(int button) {
    switch (button) {
    case 0: SetCurrentState(ShellState::MainMenu, kNoGameState); break;
    case 1:
    case 2:
        stepSlotCursor(button == 1 ? -1 : +1);
        // The cursor has moved by now, so this loads the character of the newly shown slot.
        Save_DoLoad_CharParthOnly(Array_nIndex);
        break;
    case 3: askForRanking(Array_nIndex); break;
    default: break;
    }
}

void OnKeyPressScore_OnLine(int button) {
    switch (button) {
    case 4: askToLeaveRanking(); break;
    case 5: requestNeighbourRanking(-1); break;
    case 6: requestNeighbourRanking(+1); break;
    case 7: requestRankingEntry(); break;
    default: break;
    }
}

void OnKeyPressScore_OnLineInfo(int button) {
    if (button == 8) {
        // Button 9 stands for a key that must already be in swData. The description box is offered
        // it first, and the cursor moves when the box did not use it.
        closeRankingDetail();
    } else if (button == 9 && Desc_PressKey(currentKey()) != 1) {
        moveRankingDetailCursor(currentKey());
    }
}

void Frame_Reset() {
    swData = 0;
    nState = ShellState::StartUp;
    nGameSubState = 0;
    nMenuIndex.fill(0);
    g_nCurrentTime = 0;
    g_nCurrentFrame = 0;
    nTimerGap = kFrameGapMs;
    g_nowTick = g_preTick = 0;
    g_runTerm = g_fps = 0;
    g_SleepFlush = 0;
    Key_nAutoHunt = 0;
    bKeyPressed = nKeyCode = bKeyReleased = 0;
    // Worked out from the current screen size, which this reset leaves unchanged.
    setActionBarGeometry();
    nTime1.fill(0);
}
