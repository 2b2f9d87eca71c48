/*
 * Checks the device settings and the first-run date through their files in a private Documents
 * folder. A case usually writes a hand-built file or none, calls Config_System or
 * Installed_System, then compares both the getters and the bytes left on disk. The settings live
 * in memory shared by the whole test program, so SetUp resets them after the folder is made. Cases
 * that prove a reload reset them a second time, so the values can only come from the file.
 */
#include "game/save/device_settings.h"

#include <gtest/gtest.h>

#include <cstring>

#include "documents_fixture.h"
#include "game/touch/virtual_pad.h"
#include "runtime/byte_stream.h"

namespace {

// The file is 20 bytes: four little-endian 32-bit numbers, two flag bytes and two zero bytes. A
// value of -1 is stored as four 0xFF bytes, which lets a test plant negative numbers.
std::vector<uint8_t> configFile(int fx, int bgm, int control, int alpha, uint8_t agreed, uint8_t autoSave) {
    Bytes out;
    for (int value : {fx, bgm, control, alpha}) appendLittleEndian(out, static_cast<uint32_t>(value), 4);
    out.push_back(agreed);
    out.push_back(autoSave);
    appendLittleEndian(out, 0, 2);
    return out;
}

class DeviceSettings : public DocumentsFolder {
protected:
    void SetUp() override {
        DocumentsFolder::SetUp();
        DeviceSettings_Reset();
    }
    void expectRecord(int fx, int bgm, int control, int alpha, int agreed, int autoSave) {
        EXPECT_EQ(Config_GetSoundFX(), fx);
        EXPECT_EQ(Config_GetSoundBGM(), bgm);
        EXPECT_EQ(Config_GetControl(), control);
        EXPECT_EQ(Config_GetVPadAlpha(), alpha);
        EXPECT_EQ(Config_GetAgreel(), agreed);
        EXPECT_EQ(Config_GetAutoSave(), autoSave);
    }
};

TEST_F(DeviceSettings, MissingFileIsMadeWithTheDefaults) {
    Config_System(ConfigMode::Load);
    expectRecord(65, 65, 1, 50, 0, 0);
    EXPECT_EQ(read(kConfigFileName), configFile(65, 65, 1, 50, 0, 0));
}

TEST_F(DeviceSettings, OutOfRangeNumbersFallBackOneByOne) {
    // Three of the numbers lie outside their ranges and are replaced singly: -1 and 150 become 65,
    // and 101 becomes 50. The flags beside them keep their stored 1.
    write(kConfigFileName, configFile(-1, 150, 7, 101, 1, 1));
    Config_System(ConfigMode::Load);
    // A control mode of 7 is kept as stored, and plays as touch mode.
    expectRecord(65, 65, 7, 50, 1, 1);
    EXPECT_EQ(CheckControlPad(), 0);
    Config_SetControl(ControlMode::Pad);
    EXPECT_EQ(CheckControlPad(), 1);
}

TEST_F(DeviceSettings, FileOfTheWrongLengthIsReplaced) {
    std::vector<uint8_t> longer = configFile(10, 20, 0, 30, 1, 1);
    // The first 20 bytes are a valid record, but the length of 24 alone makes the load drop all of
    // it and write a fresh default file.
    longer.resize(24, 0xEE);
    write(kConfigFileName, longer);
    Config_System(ConfigMode::Load);
    expectRecord(65, 65, 1, 50, 0, 0);
    EXPECT_EQ(read(kConfigFileName), configFile(65, 65, 1, 50, 0, 0));
}

TEST_F(DeviceSettings, SavedSettingsLoadAgain) {
    Config_System(ConfigMode::Load);
    Config_SetSoundFX(0);
    Config_SetSoundBGM(100);
    Config_SetControl(ControlMode::Touch);
    Config_SetVPadAlpha(12);
    Config_SetAgree(1);
    Config_SetAutoSave(1);
    ASSERT_EQ(Config_System(ConfigMode::Save), 1);
    DeviceSettings_Reset();
    Config_System(ConfigMode::Load);
    expectRecord(0, 100, 0, 12, 1, 1);
}

TEST_F(DeviceSettings, FailedSaveKeepsTheOldFile) {
    write(kConfigFileName, configFile(1, 2, 0, 3, 1, 0));
    Config_System(ConfigMode::Load);
    Config_SetSoundFX(99);
    // The temporary file cannot be made, so nothing may be replaced.
    std::filesystem::create_directory(folder / "config1.sav.new");
    EXPECT_EQ(Config_System(ConfigMode::Save), 0);
    EXPECT_EQ(read(kConfigFileName), configFile(1, 2, 0, 3, 1, 0));
    EXPECT_EQ(Config_System(7), 0);
}

TEST_F(DeviceSettings, FirstRunDateIsWrittenOnceInBothZones) {
    Installed_System();
    const std::string local = Installed_GetDate(0);
    const std::string gmt = Installed_GetDate(1);
    EXPECT_EQ(gmt.size(), 19u);
    EXPECT_EQ(local.size(), 19u);
    EXPECT_EQ(gmt[4], '-');
    EXPECT_EQ(gmt[13], ':');
    const std::vector<uint8_t> file = read(kInstalledFileName);
    ASSERT_EQ(file.size(), 64u);
    // The file holds two 32-byte texts, and the GMT one starts at byte 32. Building the string
    // from a bare pointer relies on a zero byte inside that half.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(file.data()) + 32), gmt);

    DeviceSettings_Reset();
    Installed_System();
    EXPECT_EQ(Installed_GetDate(1), gmt);
    EXPECT_EQ(read(kInstalledFileName), file);
}

TEST_F(DeviceSettings, FirstRunTextsAreAlwaysTerminated) {
    const std::vector<uint8_t> unterminated(64, 'x');
    write(kInstalledFileName, unterminated);
    Installed_System();
    // Each text fills its 32 bytes with no terminator, so the last byte has to give way to one and
    // 31 characters remain.
    EXPECT_EQ(std::strlen(Installed_GetDate(0)), 31u);
    EXPECT_EQ(std::strlen(Installed_GetDate(1)), 31u);
    EXPECT_EQ(read(kInstalledFileName), unterminated);
}

TEST(InstalledDate, FormatsTheMomentInGmt) {
    char text[32];
    // The moment is in milliseconds, and the trailing 123 is dropped rather than rounded.
    FormatInstalledDate(1767603600123, true, text);
    EXPECT_STREQ(text, "2026-01-05 09:00:00");
}

}  // namespace
