#pragma once

// The handset's kernel calls: memory, timers on the main run loop, the clock and date, device
// properties, the game language, text formatting and the browser. Both call sets are here: the
// TK_ names of the native glue and the MC_ names the game runtime uses. Resources are in
// resources.h, files in files.h.

#include <cstddef>
#include <cstdint>

#include "host/run_loop.h"

/// Results the whole platform layer reports.
enum KnlResult : int {
    kKnlOk = 0,
    kKnlFailure = -1,
    kKnlNoHandle = -2,  // also: the file cannot be opened
    kKnlBadArgument = -9,
    kKnlNotFound = -12,
    kKnlUnsupported = -16,
    kKnlNoMemory = -17,
    kKnlWouldBlock = -19,
    kKnlBadAccess = -24,
};

// Memory

/// A zeroed block, or null when memory cannot be had.
void* TK_knlCalloc(size_t size);
void TK_knlFree(void* block);
/// A data handle is the data's own address on this platform.
inline void* TK_GETDPTR(void* handle) {
    return handle;
}
/// A block whose bytes are not cleared.
void* MC_knlAlloc(size_t size);
void MC_knlFree(void* block);

// Timers

struct KnlTimer;
/// Called with the record and the parameter of its first arming; the result is not used.
using KnlTimerCallback = void (*)(KnlTimer* timer, intptr_t parameter);

/// A timer record, owned by its caller. Once armed it fires at its fire time and then every
/// millisecond until it is armed again (which only moves the next fire time) or unset. A callback
/// that wants one call a period re-arms its own record.
struct KnlTimer {
    int64_t delay = 0;       // of the first arming; 0 while unset, so non-zero means armed
    intptr_t parameter = 0;  // of the first arming
    host::RunLoop::TimerId runLoopTimer = host::RunLoop::kNoId;
    KnlTimerCallback callback = nullptr;

    bool armed() const { return runLoopTimer != host::RunLoop::kNoId; }
};

/// Sets the callback of a record that is not armed; an armed one is unset first.
void TK_knlDefTimer(KnlTimer* timer, KnlTimerCallback callback);
/// Arms the record to fire `delay` ms from now; returns 0.
int TK_knlSetTimer(KnlTimer* timer, int64_t delay, intptr_t parameter);
void TK_knlUnsetTimer(KnlTimer* timer);
void MC_knlDefTimer(KnlTimer* timer, KnlTimerCallback callback);
int MC_knlSetTimer(KnlTimer* timer, int64_t delay, intptr_t parameter);
void MC_knlUnsetTimer(KnlTimer* timer);

// Clock and date

/// Milliseconds since 1970-01-01 00:00 UTC, from the main run loop's clock.
int64_t TK_knlCurrentTime();
int64_t MC_knlCurrentTime();

/// A day of the local calendar.
struct KnlDate {
    int32_t year = 0;
    int32_t month = 0;  // 1-12
    int32_t day = 0;    // 1-31
};
/// Today in the local time zone, by the run loop's clock.
void GetDateToday(KnlDate& date);

// Device, language and text

/// Copies the property "PHONENUMBER" (the device identifier), "SYSTEMVERSION" or "MODEL" into
/// buffer: at most `size` bytes of it and a terminating zero, so the buffer needs size + 1 bytes.
/// 0, or -9 with the buffer untouched for any other name.
int TK_knlGetSystemProperty(const char* name, char* buffer, int size);

/// Game languages, with the localisation folder each is read from.
enum GameLanguage : int {
    kLangUnknown = -1,  // not worked out yet
    kLangEnglish = 0,
    kLangKorean = 1,
    kLangJapanese = 2,
    kLangFrench = 3,
    kLangSimplifiedChinese = 4,
    kLangTraditionalChinese = 5,
};
/// The game language, worked out at the first call from the user's language and then kept.
int GetLangConfig_iPhone();
/// Forgets the kept language, so that the next call asks again.
void ResetLangConfig();
/// The localisation folder of a language code: "en" for English and any unknown code.
const char* LangFolderName(int language);
/// The game language of a preferred-language name ("ko", "zh-Hant", ...); English for any other.
int LangFromPreferredName(const char* name);

/// printf into a buffer of `size` bytes, cut to fit and always terminated (when size > 0). The
/// number of characters stored, without the terminator.
int TK_knlSprintk(char* buffer, size_t size, const char* format, ...) __attribute__((format(printf, 3, 4)));

/// Opens an http or https address in the browser; anything else is refused.
void BackToBrowser_iPhone(const char* address);

// Handset calls that mean nothing here and answer fixed results

int MC_mdaSetMuteState(int media, int mute);                   // 0: nothing is muted
void MC_uicPaint(int control);                                 // no effect
void MC_uicSetEnable(int control, int enable);                 // no effect
int MC_uicGetTextSize(int control);                            // 0
int MC_uicHandleEvent(int control, int type, int p1, int p2);  // 0: not taken
int MC_imGetSurpportModeCount();                               // 0: no input-method modes
const int* MC_imGetSupportedModes();                           // null
int OEMC_imSetCurrentMode(int mode);                           // 0
void MC_knlExit(int code);                                     // the process goes on
