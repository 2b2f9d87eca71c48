/*
 * Exercises the numbered file calls, the by-name calls and the settings words against a temporary
 * documents directory. File names reach the calls as media handles, so the fixture sets up the
 * arena as well as the directory before a test body runs. Open files live in the process-wide
 * table WV_fileHandle, where -1 marks a free entry. Tests may end with files still open, and
 * teardown resets that shared state for the next one.
 */
#include "runtime/files.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "host/files.h"
#include "platform/files.h"
#include "runtime/media_arena.h"
#include "runtime/strings.h"

namespace {

namespace fs = std::filesystem;

class GameFiles : public ::testing::Test {
protected:
    // The process id in the path keeps parallel runs apart, and remove_all clears leftovers from
    // an earlier process with the same id. The directory itself is not created here; put() makes
    // it when a test needs an existing file.
    void SetUp() override {
        docs = fs::temp_directory_path() / ("velmor-game-files-" + std::to_string(::getpid()));
        fs::remove_all(docs);
        host::setDocumentsDir(docs);
        ASSERT_TRUE(WV_initializeMediaDataFrom({}, 4096));
    }
    void TearDown() override {
        ResetFiles();
        ResetFileSlots();
        WV_releaseMediaData();
        host::setDocumentsDir({});
        fs::remove_all(docs);
    }
    static MediaHandle name(const char* s) {
        MediaHandle h;
        StrCpy2(h, s);
        return h;
    }
    void put(const char* file, const std::string& bytes) {
        fs::create_directories(docs);
        std::ofstream(docs / file, std::ios::binary) << bytes;
    }
    fs::path docs;
};

// A plain TEST, so no fixture has touched the table on its behalf: the entries must hold -1 from
// their initialisation, because 0 would be a valid file number.
TEST(GameFileTable, IsFreeBeforeAnythingResetsIt) {
    for (const int slot : WV_fileHandle) EXPECT_EQ(slot, -1);
}

TEST_F(GameFiles, NumbersFillFromTheTopAndThePlatformRunsOutFirst) {
    EXPECT_EQ(FileOpen(name("a"), kFileModeRead), 15);
    for (int expected = 14; expected >= 1; --expected)
        EXPECT_EQ(FileOpen(name("a"), kFileModeRead), expected);
    // Fifteen platform slots are taken: the sixteenth open fails and number 0 stays free.
    EXPECT_EQ(FileOpen(name("a"), kFileModeRead), -1);
    EXPECT_EQ(WV_fileHandle[0], -1);
    // Closing 7 frees both its number and a platform slot, and a second close is refused. The next
    // open gets 7 rather than 0, as the search runs from the top.
    EXPECT_EQ(FileClose(7), 1);
    EXPECT_EQ(FileClose(7), -1);
    EXPECT_EQ(FileOpen(name("a"), kFileModeRead), 7);
}

TEST_F(GameFiles, ModesAndRefusals) {
    put("old", "x");
    EXPECT_EQ(FileOpen(name("old"), kFileModeCreate), -1);  // a new file must not exist yet
    const int created = FileOpen(name("fresh"), kFileModeCreate);
    EXPECT_GE(created, 0);
    FileClose(created);
    // Modes outside the known range must be refused before anything happens on disk or in the
    // table, which the two checks after the loop confirm.
    for (const int mode : {0, -1, 5}) {
        EXPECT_EQ(FileOpen(name("never"), mode), -1) << mode;
    }
    EXPECT_FALSE(fs::exists(docs / "never"));
    for (const auto& slot : WV_fileHandle) EXPECT_EQ(slot, -1);
}

TEST_F(GameFiles, WordsGoOutAndComeBackAndSeeksUseTheRuntimeOrigins) {
    const int f = FileOpen(name("save"), kFileModeUpdate);
    ASSERT_GE(f, 0);
    const int32_t words[3] = {1, -2, 0x01020304};
    // The count is in words but the result is in bytes: 3 words give 12.
    EXPECT_EQ(FileWriteInt(f, words, 3), 12);
    EXPECT_EQ(FileSeek(f, 0, kFileOriginStart), 1);
    int32_t back[3] = {};
    EXPECT_EQ(FileReadInt(f, back, 3), 12);
    EXPECT_EQ(std::memcmp(back, words, sizeof words), 0);

    // The file is 12 bytes long, so 4 back from the end is position 8, the third word.
    EXPECT_EQ(FileSeek(f, 4, kFileOriginEnd), 1);  // backwards from the end
    EXPECT_EQ(FileReadInt(f, back, 1), 4);
    EXPECT_EQ(back[0], 0x01020304);
    // The last read ended at 12; 8 back is position 4, where the second word, -2, begins.
    EXPECT_EQ(FileSeek(f, -8, kFileOriginCurrent), 1);
    EXPECT_EQ(FileReadInt(f, back, 1), 4);
    EXPECT_EQ(back[0], -2);
    EXPECT_EQ(FileSeek(f, 0, kFileOriginStart2), 1);
    EXPECT_EQ(FileSeek(f, -1, kFileOriginStart), -1);
    EXPECT_EQ(FileSeek(f, 0, kFileOriginInvalid), -1);
    EXPECT_EQ(FileSeek(f, 0, 9), -1);
    FileClose(f);
}

TEST_F(GameFiles, AFailedOpenLeavesNothingToUse) {
    // -1 is what a failed open gives; 16 lies past the table; 4 is free.
    int32_t word = 0;
    for (const int f : {-1, 16, 4}) {
        EXPECT_EQ(FileClose(f), -1) << f;
        EXPECT_EQ(FileSeek(f, 0, kFileOriginStart), -1) << f;
        EXPECT_EQ(FileReadInt(f, &word, 1), -1) << f;
        EXPECT_EQ(FileWriteInt(f, &word, 1), -1) << f;
    }
}

TEST_F(GameFiles, TestDeleteInfoAndFreeSpace) {
    put("twelve", "0123456789ab");
    EXPECT_EQ(FileTest(name("twelve")), 1);
    EXPECT_EQ(FileTest(name("nope")), -1);
    // Filled with 9 so that a zero found later must have been written by the call, also when the
    // file does not exist.
    int32_t info[4] = {9, 9, 9, 9};
    EXPECT_EQ(FileGetInfo(name("twelve"), info), 1);
    EXPECT_EQ(info[0], 12);
    EXPECT_EQ(info[1], 0);
    EXPECT_EQ(FileGetInfo(name("nope"), info), -1);
    EXPECT_EQ(info[0], 0);
    EXPECT_FALSE(fs::exists(docs / "nope"));
    EXPECT_EQ(FileDel(name("twelve")), 1);
    EXPECT_EQ(FileDel(name("twelve")), -1);
    EXPECT_GT(FileGetFreeSpace(), 10240);
}

TEST_F(GameFiles, SettingsWords) {
    uint32_t words[4] = {7, 7, 7, 7};
    EXPECT_GE(GetUserNV(words, 4), 0);  // missing: created empty, the words stay
    EXPECT_TRUE(fs::exists(docs / "prefs"));
    EXPECT_EQ(words[0], 7u);

    const uint32_t stored[4] = {1, 0xFFFFFFFF, 3, 0x80000000};
    // Success is 0 for writing, while reading returns the number of bytes: 4 words give 16.
    EXPECT_EQ(PutUserNV(stored, 4), 0);
    EXPECT_EQ(fs::file_size(docs / "prefs"), 16u);
    EXPECT_EQ(GetUserNV(words, 4), 16);
    EXPECT_EQ(std::memcmp(words, stored, sizeof stored), 0);
}

TEST_F(GameFiles, SettingsOnAFullDiskReportFailure) {
    fs::create_directories(docs);
    // Writes to /dev/full fail for lack of space, so the link stands in for a full disk.
    fs::create_symlink("/dev/full", docs / "prefs");
    const uint32_t words[2] = {1, 2};
    EXPECT_EQ(PutUserNV(words, 2), -1);
}

}  // namespace
