#pragma once

#include <cstdint>

#include "runtime/pool.h"

// Native screens (music picker, movies, the store) report their coming and going here, the text field
// its closing. Screens also keep the rectangles of their touch buttons and the animation of the
// pressed one here.

/// The codes of handleEventSystem.
namespace SystemEvent {
enum Id : int {
    MusicPickerOpened = 0,
    MusicPickerClosed = 1,
    OwnMusicChosen = 2,
    OpeningMovieStarted = 5,
    OpeningMovieEnded = 6,
    EndingMovieStarted = 7,
    EndingMovieEnded = 8,
    StoreWaiting = 11,
    StoreReady = 12,
    StoreFailed = 13,
    PurchaseStarted = 14,
    PurchaseRestored = 15,
    PurchaseCompleting = 16,
    RestoreFinished = 17,
    PurchaseCompleted = 18,
    PurchaseFailed = 19,
};
}  // namespace SystemEvent

/// Kinds of the text field that handleEventTextClose is told about.
namespace TextField {
enum Id : int { Name = 0, Number = 1, Message = 2, WideName = 3 };
}

/// The press animation of a touch button; its key is delivered when the frames have run.
struct ButtonTouchState {
    int active = 0;
    int frame = -1;
    int frameCount = -1;
    /// The button drawn pressed; each screen compares it with its own ids.
    int button = -1;
    int key = -1;
};
extern ButtonTouchState gButtonTouchState;

struct TouchRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};
/// The rectangles of the buttons a screen shows, at most ten.
struct TouchButtonList {
    static constexpr int kCapacity = 10;
    Pool<TouchRect, kCapacity> rects;
    int count = 0;
};
extern TouchButtonList gTButton;
extern TouchButtonList gTButtonMsg;

/// 1 while the game takes no touches; the view tests it before it hands a touch on.
extern uint8_t g_SleepKey;

/// What the events need of the application, which lies above the game.
struct SystemEventHooks {
    /// Frees the movie player once the game has taken the movie's end.
    void (*endMoviePlayer)() = nullptr;
    /// Gives music and ambience their volumes back after a scene.
    void (*resumeSceneSound)() = nullptr;
};
void SystemEvents_SetHooks(const SystemEventHooks& hooks);

int handleEventSystem(int code, int value);
void handleEventTextClose(int kind);

void InitButtonTouchState();
void SetButtonTouchState(int active, int frameCount, int frame, int button, int key);
void InitTBotton(TouchButtonList& list);
void SetTBotton(TouchButtonList& list, int x, int y, int width, int height);

/// Longest text a field hands over, without its terminator.
inline constexpr int kTextEntryBytes = 63;
/// Cuts `text` to at most `maxBytes` without splitting a UTF-8 sequence.
int Utf8PrefixLength(const char* text, int length, int maxBytes);
/// The leading decimal digits of `text`, limited to 0..2147483647; 0 when there are none.
int ParseEntryNumber(const char* text);

void plazaFirstLoginReward();
void plazaNewGameReward();
/// The first-login reward waits here until the main menu is shown with the slot list closed.
void SystemEvents_RunPendingReward();
extern bool g_bFirstLoginRewardPending;

void SystemEvents_Reset();
