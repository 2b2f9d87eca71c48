#pragma once

// The game's life cycle as the application sees it: start-up and the loading steps behind the
// title, the frame timer, pause and resume, the keypad, and the tear-down at the end.

#include <array>
#include <cstdint>

#include "platform/kernel.h"
#include "runtime/clock.h"

/// Event types of `handleCletEvent`; every other type is ignored.
namespace CletEvent {
enum Id : int { KeyPressed = 2, KeyReleased = 3 };
}

/// Handset key codes: characters as ASCII, function keys negative. Only the low 16 bits count.
namespace PhoneKeyCode {
enum Id : int {
    Hash = '#',
    Star = '*',
    Digit0 = '0',
    Up = -1,
    Down = -2,
    Left = -3,
    Right = -4,
    Ok = -5,
    SoftLeft = -6,
    SoftRight = -7,
    Clear = -8,
    Function9 = -9,
    Function10 = -10,
    VolumeUp = -13,
    VolumeDown = -14,
    Back = -16,
    /// Some handsets send this for OK.
    OkAlternative = 0x10004,
};
}

/// The game key of every handset code: a code of 0 or more uses entry code - 35, a negative one
/// entry 22 - code; codes whose entry lies outside the table are dropped.
inline constexpr int kKeyTableSize = 42;
extern const std::array<int, kKeyTableSize> g_keyTable;
/// The entry of a code (taken as a signed 16-bit value), or -1 when the key is dropped.
int KeyTableEntry(int code);

/// 1 from startClet until LoadEnd: pause and resume leave the frame timer alone then.
extern uint8_t g_StatusLoad;
/// The next loading step, 0 to 7.
extern int g_nLoadingCount;
/// The loading timer; the frame timer is `WV_tm` of the runtime's clock.
extern KnlTimer g_mcLoadingTimer;
/// Master volume 0 to 100, in steps of 20; written to "systemvol" at the end and never read.
extern int WV_nWeaverVol;
extern int g_musicLibraySupport;

inline constexpr int kVolumeStep = 20;
inline constexpr int kLoadingStepCount = 7;
inline constexpr int kLoadingFirstTickMs = 1000;
inline constexpr int kSuspendedFrameMs = 500;
inline constexpr int kResumeFrameMs = 100;

// Entry points of the application shell.
void startClet(int, int);
void pauseClet();
void resumeClet();
void destroyClet();
int handleCletEvent(int type, int a, int b);
/// A native screen's system event, handed to the game.
int EX_handleEvent(int code, int value);
/// The text field closed.
void Ex_HandleEventTextClose(int kind);
void InitMusicLibrarySupport();
int GetMusicLibrarySupport();

// What the game shell uses.
/// Runs the next loading step; 1 exactly when it was the last.
int LoadProcess();
void LoadEnd();
void WV_pauseClet();
void WV_resumeClet();
void WV_resumeTimer();
void WEAVER_EVENT_TIMEOUT(KnlTimer* timer, intptr_t param);
void WEAVER_EVENT_KEYPRESS(int code);
void WEAVER_EVENT_KEYRELEASE(int code);
/// Silences music and the ambience loop for a scene, and gives them back.
void Event_SetSoundVolumePause();
void Event_SetSoundVolumeResume();

/// Puts every global of this file back to its value at launch, so that one process can start
/// the game again.
void Clet_Reset();
