/*
 * Turns what native screens report into game state. handleEventSystem performs a code's action and
 * then sets the two sleep flags from a table, while handleEventTextClose copies the closed text
 * field into the name, message, price or count that the current screen wants. A first-login reward
 * takes a slower path: it is held as a pending flag until SystemEvents_RunPendingReward finds the
 * main menu. The touch button lists and the press animation are plain shared state that screens
 * fill and SystemEvents_Reset clears.
 */
#include "game/shell/system_events.h"

#include <cstring>

#include "game/data/ids/items.h"
#include "game/item/item_pool.h"
#include "game/online/connection.h"
#include "game/overlay/popups.h"
#include "game/save/device_settings.h"
#include "game/save/save_game.h"
#include "game/shell/analytics.h"
#include "game/shell/frame.h"
#include "game/shell/save_slots.h"
#include "game/shell/sound_cues.h"
#include "game/ui/message_box.h"
#include "game/world/game_state.h"
#include "platform/graphics.h"
#include "platform/sound.h"
#include "platform/text.h"
#include "runtime/media_arena.h"
#include "services/plaza.h"

ButtonTouchState gButtonTouchState;
TouchButtonList gTButton;
TouchButtonList gTButtonMsg;
uint8_t g_SleepKey = 0;
bool g_bFirstLoginRewardPending = false;

namespace {

SystemEventHooks g_hooks;

constexpr int kNameMaxWidth = 90;
constexpr int kNameFont = 2;
constexpr int kOwnMusicEffectVolume = 50;
constexpr int kTextBlockBytes = 64;
constexpr int kSaveSlotCount = 3;
constexpr int kRewardItemPieces = 1;
/// Analytics types of the new-game reward.
constexpr int kNewGameRewarded = 32;
constexpr int kNewGameNotRewarded = 33;

/// Which flags an event sets: -1 leaves a flag alone.
struct SleepChange {
    int code;
    int flush;
    int key;
};
// OwnMusicChosen and PurchaseRestored have no row and leave both flags as they are. StoreWaiting,
// for example, sets g_SleepKey to 1 and leaves g_SleepFlush alone.
constexpr SleepChange kSleepChanges[] = {
    {SystemEvent::MusicPickerOpened, 1, -1},   {SystemEvent::MusicPickerClosed, 0, -1},
    {SystemEvent::OpeningMovieStarted, 1, -1}, {SystemEvent::OpeningMovieEnded, 0, -1},
    {SystemEvent::EndingMovieStarted, 1, -1},  {SystemEvent::EndingMovieEnded, 0, 0},
    {SystemEvent::StoreWaiting, -1, 1},        {SystemEvent::StoreReady, 0, 0},
    {SystemEvent::StoreFailed, 0, 0},          {SystemEvent::PurchaseStarted, 1, 1},
    {SystemEvent::PurchaseCompleting, 1, 1},   {SystemEvent::RestoreFinished, 0, 0},
    {SystemEvent::PurchaseCompleted, 0, 0},    {SystemEvent::PurchaseFailed, 0, 0},
};

void applySleep(int code) {
    for (const SleepChange& change : kSleepChanges) {
        if (change.code != code) continue;
        if (change.flush >= 0) g_SleepFlush = static_cast<uint8_t>(change.flush);
        if (change.key >= 0) g_SleepKey = static_cast<uint8_t>(change.key);
        return;
    }
}

void applyOwnMusic() {
    Config_SetSoundFX(kOwnMusicEffectVolume);
    Config_SetSoundBGM(0);
    TKX_fmodClipSetVolume(g_mdaClip, kOwnMusicEffectVolume);
    TKX_fmodClipSetVolumeBGM(g_mdaClip, 0);
}

void endMovieScene() {
    Event_Skip();
    if (g_hooks.endMoviePlayer) g_hooks.endMoviePlayer();
    if (g_hooks.resumeSceneSound) g_hooks.resumeSceneSound();
}

bool onMailScreen() {
    return nGameState == GAMESTATE_MAIL;
}

/// Gives the handle a 64-byte block holding the text; the handle keeps its old block on failure.
void storeText(MediaHandle& handle, const char (&text)[kTextBlockBytes]) {
    if (SetMediaSize(handle, kTextBlockBytes) != 1) return;
    // A plain copy: the media copy alters a trailing line break in some languages.
    std::memcpy(WV_GETDPTR(handle), text, kTextBlockBytes);
}

// On the mail screen any non-empty name is taken as it is; the width and blank tests apply
// elsewhere. `length` is the field's own length, not that of the cut text.
bool storeName(const char (&text)[kTextBlockBytes], int length, bool checkWidth) {
    if (length == 0) return false;
    if (onMailScreen()) {
        storeText(Net_strUser, text);
        return true;
    }
    // A name exactly 90 wide passes; a wider one is dropped without a message, unlike one with a
    // blank.
    if (checkWidth &&
        TKX_grpGetStringWidthByUTF8(kNameFont, text, static_cast<int>(std::strlen(text))) > kNameMaxWidth)
        return false;
    if (std::strchr(text, ' ')) {
        Msg_SetText(Text::BlankInName, MsgFormat::TouchToClose);
        return false;
    }
    storeText(Msg_strInput, text);
    return true;
}

/// Hands the first-login reward to every slot that loads. The live game is not touched because this
/// runs only from the main menu.
void grantFirstLoginReward() {
    for (int slot = 0; slot < kSaveSlotCount; ++slot) {
        // A slot that fails to load or to start is passed over and not written, so each save goes
        // back to the slot its game was loaded from.
        if (Save_DoLoad(slot) != 1) continue;
        SaveSlot_nIndex = slot;
        if (InitGame(1) != 1) continue;
        ItemMan_ProduceSave(ItemId::RewardSeal, 0, 0, kRewardItemPieces);
        Save_DoSave(slot);
    }
    // The loaded games started their maps' sounds; the menu keeps its own tune.
    StopSoundEx(1, Sound_nBGM_Ambi);
    DoPlayLoopSound(Tune::Title);
    alertPlazaRewardMessage();
}

}  // namespace

void SystemEvents_SetHooks(const SystemEventHooks& hooks) {
    g_hooks = hooks;
}

int Utf8PrefixLength(const char* text, int length, int maxBytes) {
    if (length <= maxBytes) return length < 0 ? 0 : length;
    // text[cut] is the first byte left out. For the four bytes 61 62 C3 A9 and a limit of 3, cut
    // starts on A9, a continuation byte, and steps back to C3, so 2 is returned and the two-byte
    // character is dropped whole.
    int cut = maxBytes;
    // Step back over continuation bytes so that no character is split.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    return cut;
}

int ParseEntryNumber(const char* text) {
    int64_t value = 0;
    for (const char* c = text; *c >= '0' && *c <= '9'; ++c) {
        value = value * 10 + (*c - '0');
        // Testing after each digit keeps the 64-bit value from overflowing however long the text
        // is: 2147483648 already returns 2147483647.
        if (value > 2147483647) return 2147483647;
    }
    return static_cast<int>(value);
}

// The action runs before the flags change, so a completed purchase is handed over first and the
// sleep flags are cleared afterwards. `value` matters to PurchaseCompleted alone, and the result
// is 0 for every code.
int handleEventSystem(int code, int value) {
    switch (code) {
    case SystemEvent::OwnMusicChosen: applyOwnMusic(); break;
    case SystemEvent::OpeningMovieEnded:
    case SystemEvent::EndingMovieEnded: endMovieScene(); break;
    case SystemEvent::PurchaseCompleted: GiveInAppStoreItem(value); break;
    default: break;
    }
    applySleep(code);
    return 0;
}

void handleEventTextClose(int kind) {
    // The block starts zeroed and at most 63 bytes are copied in, so it keeps its terminator. With
    // no text from the field it stays empty, which a number field stores as 0.
    char text[kTextBlockBytes] = {};
    const char* entered = textFieldGetText();
    if (entered) {
        const int length = Utf8PrefixLength(entered, static_cast<int>(std::strlen(entered)), kTextEntryBytes);
        std::memcpy(text, entered, static_cast<size_t>(length));
    }
    const int fieldLength = textFieldGetLength();
    switch (kind) {
    case TextField::Name: storeName(text, fieldLength, true); break;
    case TextField::WideName: storeName(text, fieldLength, false); break;
    case TextField::Number:
        if (onMailScreen())
            Net_nPrice = ParseEntryNumber(text);
        else
            Cursor_nCount = ParseEntryNumber(text);
        break;
    case TextField::Message:
        if (onMailScreen()) storeText(Net_strMsg, text);
        break;
    default: break;
    }
}

void InitButtonTouchState() {
    gButtonTouchState = ButtonTouchState{};
}

void SetButtonTouchState(int active, int frameCount, int frame, int button, int key) {
    // The struct holds frame before frameCount while the parameters come the other way round,
    // hence the changed order here.
    gButtonTouchState = {active, frame, frameCount, button, key};
    DoPlaySound(Sfx::Click);
}

void InitTBotton(TouchButtonList& list) {
    list = TouchButtonList{};
}

void SetTBotton(TouchButtonList& list, int x, int y, int width, int height) {
    // An eleventh rectangle is dropped silently. Positions follow the order of the calls, so a
    // screen has to empty the list with InitTBotton before it lays its buttons out again.
    if (list.count >= TouchButtonList::kCapacity) return;
    list.rects[list.count++] = {x, y, width, height};
}

void plazaFirstLoginReward() {
    g_bFirstLoginRewardPending = true;
    SystemEvents_RunPendingReward();
}

void SystemEvents_RunPendingReward() {
    if (!g_bFirstLoginRewardPending) return;
    // Loading every slot over a running game would throw the game away.
    if (nState != ShellState::MainMenu || nGameSubState == MainMenuPage::SlotList) return;
    // Cleared before the slots are loaded, so a call made during the grant cannot give the reward
    // a second time.
    g_bFirstLoginRewardPending = false;
    grantFirstLoginReward();
}

void plazaNewGameReward() {
    if (isLoginPlaza()) {
        Analytics_Event(AnalyticsCategory::Plaza, kNewGameRewarded);
        ItemMan_ProduceSave(ItemId::RewardSeal, 0, 0, kRewardItemPieces);
        alertPlazaRewardMessage();
    } else {
        Analytics_Event(AnalyticsCategory::Plaza, kNewGameNotRewarded);
    }
}

// The hooks go too; SystemEvents_SetHooks must be called again before movie ends reach the
// application.
void SystemEvents_Reset() {
    InitButtonTouchState();
    InitTBotton(gTButton);
    InitTBotton(gTButtonMsg);
    g_SleepKey = 0;
    g_bFirstLoginRewardPending = false;
    g_hooks = {};
}
