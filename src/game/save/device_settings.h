#pragma once

#include <cstdint>

// Two small files of the Documents folder that live beside the save slots: "config1.sav" with the
// device settings, and "installed1.sav" with the date of the first run.

/// Values of the control mode. Only 1 is the virtual pad; every other value plays as touch mode.
namespace ControlMode {
enum Id : int { Touch = 0, Pad = 1 };
}

struct ConfigRecord {
    int32_t soundFx = 65;
    int32_t soundBgm = 65;
    int32_t control = ControlMode::Pad;
    int32_t vpadAlpha = 50;
    uint8_t agreed = 0;
    uint8_t autoSave = 0;
};
inline constexpr int kConfigFileBytes = 20;
inline constexpr char kConfigFileName[] = "config1.sav";

/// Both dates as "yyyy-MM-dd HH:mm:ss", zero-filled.
struct InstalledDate {
    char local[32]{};
    char gmt[32]{};
};
inline constexpr int kInstalledFileBytes = 64;
inline constexpr char kInstalledFileName[] = "installed1.sav";

extern ConfigRecord g_Config;
extern InstalledDate g_InstalledDate;

namespace ConfigMode {
enum Id : int { Load = 0, Save = 1 };
}
/// Loads (0) or saves (1) the settings. Loading makes a file with the defaults when there is none or
/// it is not 20 bytes long. Saving replaces the file whole or leaves it as it was; it answers 1 when
/// the file was written.
int Config_System(int mode);

void Config_SetSoundFX(int v);
void Config_SetSoundBGM(int v);
void Config_SetControl(int v);
void Config_SetVPadAlpha(int v);
void Config_SetAgree(int v);
void Config_SetAutoSave(int v);
int Config_GetSoundFX();
int Config_GetSoundBGM();
int Config_GetControl();
int Config_GetVPadAlpha();
int Config_GetAgreel();
int Config_GetAutoSave();

/// Loads "installed1.sav", or makes it from the current date when there is none.
void Installed_System();
/// The local date (gmt 0) or the GMT date (any other value).
const char* Installed_GetDate(int gmt);

/// Formats a moment as "yyyy-MM-dd HH:mm:ss", in UTC or in the device's time zone.
void FormatInstalledDate(int64_t unixMs, bool gmt, char (&out)[32]);

void DeviceSettings_Reset();
