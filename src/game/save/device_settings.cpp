/*
 * Holds the settings and the install date in two globals and moves them to and from document
 * files. Config_System with ConfigMode::Load fills g_Config and gives the sound code the volume
 * getters. The setters change memory only, so a new value outlasts the run only after
 * ConfigMode::Save. Installed_System has to run before Installed_GetDate has a text to return.
 */
#include "game/save/device_settings.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "game/save/replace_file.h"
#include "platform/kernel.h"
#include "platform/sound.h"
#include "runtime/byte_stream.h"

ConfigRecord g_Config;
InstalledDate g_InstalledDate;

namespace {

constexpr ConfigRecord kConfigDefaults{};

int inRangeOr(int value, int fallback) {
    // A value out of range gives way to the default, not to the nearest limit: 101 yields the
    // fallback, not 100.
    return value >= 0 && value <= 100 ? value : fallback;
}

// Written field by field, so the file does not depend on padding or byte order: four numbers of 4
// bytes, two flags and two zero bytes make 20. parseConfig reads in the same order, and the total
// must equal kConfigFileBytes or loadConfig discards the file.
Bytes configBytes(const ConfigRecord& record) {
    Bytes out;
    appendLittleEndian(out, static_cast<uint32_t>(record.soundFx), 4);
    appendLittleEndian(out, static_cast<uint32_t>(record.soundBgm), 4);
    appendLittleEndian(out, static_cast<uint32_t>(record.control), 4);
    appendLittleEndian(out, static_cast<uint32_t>(record.vpadAlpha), 4);
    out.push_back(record.agreed);
    out.push_back(record.autoSave);
    appendLittleEndian(out, 0, 2);
    return out;
}

ConfigRecord parseConfig(ByteView bytes) {
    ByteReader reader(bytes);
    ConfigRecord record;
    record.soundFx = inRangeOr(static_cast<int32_t>(reader.littleEndian(4)), kConfigDefaults.soundFx);
    record.soundBgm = inRangeOr(static_cast<int32_t>(reader.littleEndian(4)), kConfigDefaults.soundBgm);
    // Any mode 0-100 is kept as it was stored; the pad reads every value but 1 as touch mode.
    record.control = inRangeOr(static_cast<int32_t>(reader.littleEndian(4)), kConfigDefaults.control);
    record.vpadAlpha = inRangeOr(static_cast<int32_t>(reader.littleEndian(4)), kConfigDefaults.vpadAlpha);
    record.agreed = static_cast<uint8_t>(reader.byte());
    record.autoSave = static_cast<uint8_t>(reader.byte());
    return record;
}

bool writeConfig() {
    const Bytes bytes = configBytes(g_Config);
    return ReplaceDocumentFile(kConfigFileName, bytes);
}

void loadConfig() {
    const auto bytes = ReadDocumentFile(kConfigFileName);
    // Only the length decides whether the file is used. parseConfig then checks the numbers one by
    // one, so a bad one does not cost the others.
    if (bytes && bytes->size() == kConfigFileBytes) {
        g_Config = parseConfig(*bytes);
        return;
    }
    // Missing or of the wrong length: the defaults replace it.
    g_Config = kConfigDefaults;
    // The result is not needed: the defaults already stand in memory if the write fails.
    writeConfig();
}

}  // namespace

void FormatInstalledDate(int64_t unixMs, bool gmt, char (&out)[32]) {
    // If the time cannot be converted the text stays empty. Zeroing also fixes the bytes behind
    // the terminator, which Installed_System writes to the file.
    std::memset(out, 0, sizeof out);
    const std::time_t seconds = static_cast<std::time_t>(unixMs / 1000);
    const std::tm* moment = gmt ? std::gmtime(&seconds) : std::localtime(&seconds);
    if (moment) std::strftime(out, sizeof out, "%Y-%m-%d %H:%M:%S", moment);
}

int Config_System(int mode) {
    switch (mode) {
    case ConfigMode::Load:
        loadConfig();
        // The sound front end reads the volumes from here whenever it plays.
        SetSoundVolumeSource(Config_GetSoundFX, Config_GetSoundBGM);
        return 1;
    case ConfigMode::Save: return writeConfig() ? 1 : 0;
    default: return 0;
    }
}

void Config_SetSoundFX(int v) {
    // Stored as given; the range 0-100 is applied by parseConfig at the next load.
    g_Config.soundFx = v;
}
void Config_SetSoundBGM(int v) {
    g_Config.soundBgm = v;
}
void Config_SetControl(int v) {
    g_Config.control = v;
}
void Config_SetVPadAlpha(int v) {
    g_Config.vpadAlpha = v;
}
void Config_SetAgree(int v) {
    // Kept in one byte, so only the low 8 bits count: 256 would be stored as 0.
    g_Config.agreed = static_cast<uint8_t>(v);
}
void Config_SetAutoSave(int v) {
    g_Config.autoSave = static_cast<uint8_t>(v);
}
int Config_GetSoundFX() {
    return g_Config.soundFx;
}
int Config_GetSoundBGM() {
    return g_Config.soundBgm;
}
int Config_GetControl() {
    return g_Config.control;
}
int Config_GetVPadAlpha() {
    return g_Config.vpadAlpha;
}
int Config_GetAgreel() {
    return g_Config.agreed;
}
int Config_GetAutoSave() {
    return g_Config.autoSave;
}

void Installed_System() {
    // Zeroed first, so a file shorter than the record leaves the rest empty. A file of any length
    // counts as present, and the date is then not written again.
    g_InstalledDate = InstalledDate{};
    if (const auto bytes = ReadDocumentFile(kInstalledFileName)) {
        // The texts are used as they are, so each is cut at its last byte whatever the file holds.
        std::memcpy(&g_InstalledDate, bytes->data(), std::min(bytes->size(), sizeof g_InstalledDate));
        g_InstalledDate.local[sizeof g_InstalledDate.local - 1] = 0;
        g_InstalledDate.gmt[sizeof g_InstalledDate.gmt - 1] = 0;
        return;
    }
    // One reading of the clock serves both texts, so they name the same moment.
    const int64_t now = TK_knlCurrentTime();
    FormatInstalledDate(now, false, g_InstalledDate.local);
    FormatInstalledDate(now, true, g_InstalledDate.gmt);
    // The record goes out as raw memory and is read back with memcpy, so its layout is the file
    // format.
    ReplaceDocumentFile(
        kInstalledFileName,
        std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(&g_InstalledDate), sizeof g_InstalledDate));
}

const char* Installed_GetDate(int gmt) {
    // Points into g_InstalledDate, so the text changes when Installed_System or
    // DeviceSettings_Reset runs.
    return gmt ? g_InstalledDate.gmt : g_InstalledDate.local;
}

void DeviceSettings_Reset() {
    // Resets memory only. The files stay, and the next load brings their values back.
    g_Config = kConfigDefaults;
    g_InstalledDate = InstalledDate{};
}
