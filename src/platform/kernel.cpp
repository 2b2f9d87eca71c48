/*
 * Serves memory, timers, time, device properties, language and text formatting on top of the C
 * library and the host layer. The MC_ timer and clock calls forward to their TK_ twins. Timers and
 * clock share the main run loop, so a delay is measured on the clock that TK_knlCurrentTime
 * reports. Timer records belong to their callers: TK_knlDefTimer sets the callback, TK_knlSetTimer
 * arms, and TK_knlUnsetTimer must run before the record's memory goes away.
 */
#include "platform/kernel.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "host/device.h"

namespace {

int gameLanguage = kLangUnknown;

struct LanguageName {
    int language;
    const char* name;  // the preferred-language name and the folder
};
// Searched both ways, by name in LangFromPreferredName and by code in LangFolderName, so names and
// codes must each stay unique.
constexpr LanguageName kLanguages[] = {
    {kLangEnglish, "en"},
    {kLangKorean, "ko"},
    {kLangJapanese, "ja"},
    {kLangFrench, "fr"},
    {kLangSimplifiedChinese, "zh-Hans"},
    {kLangTraditionalChinese, "zh-Hant"},
};

host::RunLoop& loop() {
    return host::RunLoop::main();
}

void fire(KnlTimer* timer) {
    if (timer->callback != nullptr) timer->callback(timer, timer->parameter);
}

struct Property {
    const char* name;
    std::string (*value)();
};
const Property kProperties[] = {
    {"PHONENUMBER", host::deviceIdentifier},
    {"SYSTEMVERSION", host::systemVersion},
    {"MODEL", host::deviceModel},
};

}  // namespace

// Memory

void* TK_knlCalloc(size_t size) {
    // calloc may answer null for zero bytes, which a caller would take for lack of memory; asking
    // for one byte avoids that.
    return std::calloc(size == 0 ? 1 : size, 1);
}
void TK_knlFree(void* block) {
    std::free(block);
}
void* MC_knlAlloc(size_t size) {
    return std::malloc(size == 0 ? 1 : size);
}
void MC_knlFree(void* block) {
    std::free(block);
}

// Timers

void TK_knlDefTimer(KnlTimer* timer, KnlTimerCallback callback) {
    // Forgetting a live run-loop timer would leave it firing into the record for ever.
    if (timer->armed()) TK_knlUnsetTimer(timer);
    timer->callback = callback;
    timer->delay = 0;
    timer->runLoopTimer = host::RunLoop::kNoId;
}

// A record already armed keeps its first delay and parameter. Armed with (100, 7) and then set
// with (50, 9), it fires 50 ms from the second call, still passing 7.
int TK_knlSetTimer(KnlTimer* timer, int64_t delay, intptr_t parameter) {
    if (!timer->armed()) {
        timer->delay = delay;
        timer->parameter = parameter;
        // The run loop holds the record's address, so an armed record must not be moved, copied
        // over or freed.
        timer->runLoopTimer = loop().addTimer([timer] { fire(timer); }, 1);
    }
    loop().armTimer(timer->runLoopTimer, loop().nowMs() + delay);
    return kKnlOk;
}

// Does nothing on an unarmed record. Callback and parameter are kept, so the record can be armed
// again without defining it anew.
void TK_knlUnsetTimer(KnlTimer* timer) {
    if (!timer->armed()) return;
    loop().removeTimer(timer->runLoopTimer);
    timer->runLoopTimer = host::RunLoop::kNoId;
    timer->delay = 0;
}

void MC_knlDefTimer(KnlTimer* timer, KnlTimerCallback callback) {
    TK_knlDefTimer(timer, callback);
}
int MC_knlSetTimer(KnlTimer* timer, int64_t delay, intptr_t parameter) {
    return TK_knlSetTimer(timer, delay, parameter);
}
void MC_knlUnsetTimer(KnlTimer* timer) {
    TK_knlUnsetTimer(timer);
}

// Clock and date

int64_t TK_knlCurrentTime() {
    return loop().nowMs();
}
int64_t MC_knlCurrentTime() {
    return TK_knlCurrentTime();
}

void GetDateToday(KnlDate& date) {
    // At -1 ms the division gives 0 and the remainder is -1, so the second becomes -1, the last
    // one of 1969 in UTC.
    const int64_t ms = TK_knlCurrentTime();
    // Floor division, so that a moment before 1970 still falls on its own day.
    const std::time_t seconds = static_cast<std::time_t>(ms / 1000 - (ms % 1000 < 0 ? 1 : 0));
    // localtime answers in storage that later calls reuse, so the fields are copied out at once.
    // Its years count from 1900 and its months from 0.
    const std::tm* local = std::localtime(&seconds);
    if (local == nullptr) {
        date = {1970, 1, 1};
        return;
    }
    date = {local->tm_year + 1900, local->tm_mon + 1, local->tm_mday};
}

// Device, language and text

int TK_knlGetSystemProperty(const char* name, char* buffer, int size) {
    if (name == nullptr || buffer == nullptr) return kKnlBadArgument;
    for (const Property& property : kProperties) {
        if (std::strcmp(name, property.name) != 0) continue;
        const std::string value = property.value();
        // The host's texts are ASCII, so a character is a byte.
        const size_t n = std::min(value.size(), static_cast<size_t>(std::max(size, 0)));
        std::memcpy(buffer, value.data(), n);
        // With size 4 and a longer value this is buffer[4], the fifth byte; a size of 0 or less
        // still writes this one byte.
        buffer[n] = '\0';
        return kKnlOk;
    }
    return kKnlBadArgument;
}

// The whole name must match: "fr" gives French, but "fr-CA" falls through to English.
int LangFromPreferredName(const char* name) {
    for (const LanguageName& entry : kLanguages) {
        if (std::strcmp(name, entry.name) == 0) return entry.language;
    }
    return kLangEnglish;
}

const char* LangFolderName(int language) {
    for (const LanguageName& entry : kLanguages) {
        if (entry.language == language) return entry.name;
    }
    return "en";
}

int GetLangConfig_iPhone() {
    if (gameLanguage == kLangUnknown) gameLanguage = LangFromPreferredName(host::preferredLanguage().c_str());
    return gameLanguage;
}

void ResetLangConfig() {
    gameLanguage = kLangUnknown;
}

int TK_knlSprintk(char* buffer, size_t size, const char* format, ...) {
    if (buffer == nullptr || size == 0) return 0;
    va_list args;
    va_start(args, format);
    const int wanted = std::vsnprintf(buffer, size, format, args);
    va_end(args);
    if (wanted < 0) {
        buffer[0] = '\0';
        return 0;
    }
    // vsnprintf reports the length it wanted, not what it stored: 12 characters into 8 bytes give
    // 7 here.
    return static_cast<int>(std::min(static_cast<size_t>(wanted), size - 1));
}

void BackToBrowser_iPhone(const char* address) {
    if (address != nullptr) host::openWebAddress(address);
}

// Handset calls that mean nothing here

int MC_mdaSetMuteState(int, int) {
    return 0;
}
void MC_uicPaint(int) {}
void MC_uicSetEnable(int, int) {}
int MC_uicGetTextSize(int) {
    return 0;
}
int MC_uicHandleEvent(int, int, int, int) {
    return 0;
}
int MC_imGetSurpportModeCount() {
    return 0;
}
const int* MC_imGetSupportedModes() {
    return nullptr;
}
int OEMC_imSetCurrentMode(int) {
    return 0;
}
void MC_knlExit(int) {}
