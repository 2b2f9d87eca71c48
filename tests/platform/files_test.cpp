/*
 * Runs two sets of file calls against one Documents folder: the TK_fs calls, which give positive
 * handles, and the MC_fs calls, which give slots of a fifteen-entry table. The fixture points the
 * host at a temporary folder, and the tests reach that folder in two ways: through the calls being
 * tested, and directly on disk with put() and contents(). What was written is compared on disk
 * after the handle or slot is closed. The two sets answer the same failure with different codes,
 * so the expected values differ between neighbouring lines.
 */
#include "platform/files.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "host/files.h"
#include "platform/kernel.h"

namespace {

namespace fs = std::filesystem;

// SetUp only names the folder and put() creates it, so a test that never calls put() or
// create_directories starts with no folder on disk.
class DocumentFiles : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs running at once apart. Tests of one process share the
        // name, so whatever an earlier one left is removed first.
        docs = fs::temp_directory_path() / ("velmor-docs-" + std::to_string(::getpid()));
        fs::remove_all(docs);
        host::setDocumentsDir(docs);
    }
    void TearDown() override {
        // The slot table outlives a test. Emptying it here lets the next test count on slot 14
        // being the first given out, and lets tests end with slots still open.
        ResetFileSlots();
        host::setDocumentsDir({});
        fs::remove_all(docs);
    }
    void put(const char* name, const std::string& text) {
        fs::create_directories(docs);
        std::ofstream(docs / name, std::ios::binary) << text;
    }
    std::string contents(const char* name) {
        std::ifstream in(docs / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    fs::path docs;
};

TEST_F(DocumentFiles, OpeningAMissingFileByTheHandleSet) {
    // The cases share one file name and run in order. The only one that creates the file must stay
    // last, or the earlier ones would no longer meet a missing file.
    const struct {
        int mode, flag, result;
        bool created;
    } cases[] = {
        {kFsRead, 1, kKnlNoHandle, false},       {kFsWrite, 1, kKnlNoHandle, false},
        {kFsTruncate, 1, kKnlNoHandle, false},   {3, 1, kKnlBadArgument, false},
        {kFsReadWrite, 2, kKnlBadAccess, false}, {kFsReadWrite, 1, 1, true},
    };
    for (const auto& c : cases) {
        const int handle = TK_fsOpen("new.sav", c.mode, c.flag);
        // Any positive handle counts as 1, since its exact number does not matter; other results
        // are compared as they are.
        EXPECT_EQ(handle > 0 ? 1 : handle, c.result) << "mode " << c.mode << " flag " << c.flag;
        EXPECT_EQ(fs::exists(docs / "new.sav"), c.created) << "mode " << c.mode;
        if (handle > 0) {
            EXPECT_EQ(TK_fSClose(handle), 0);
        }
    }
    EXPECT_EQ(fs::file_size(docs / "new.sav"), 0u);
}

TEST_F(DocumentFiles, HandleSetWritesReadsAndSeeks) {
    put("twenty", "0123456789abcdefghij");
    const int h = TK_fsOpen("twenty", kFsWrite, 1);
    ASSERT_GT(h, 0);
    EXPECT_EQ(TK_fsWrite(h, "XY", 2), 2);  // from the start, keeping what is beyond
    // The distance from the end is counted backwards: 20 bytes less 4 is position 16. The next
    // seek answers 16 - 20 = -4 without moving, so the read below still starts at 16, at "ghij".
    EXPECT_EQ(TK_fsSeek(h, 4, kFsFromEnd), 16);
    EXPECT_EQ(TK_fsSeek(h, -20, kFsFromCurrent), -4);  // returned, but the file stays put
    char buffer[8] = {};
    // Eight bytes are asked for and four are left. The buffer starts zeroed, so those four still
    // end in a null for the string comparison.
    EXPECT_EQ(TK_fsRead(h, buffer, 8), 4);
    EXPECT_STREQ(buffer, "ghij");
    EXPECT_EQ(TK_fsRead(h, buffer, 8), 0);
    EXPECT_EQ(TK_fsSeek(h, 0, 3), kKnlBadArgument);
    EXPECT_EQ(TK_fSClose(h), 0);
    EXPECT_EQ(contents("twenty"), "XY23456789abcdefghij");

    const int t = TK_fsOpen("twenty", kFsTruncate, 1);
    EXPECT_EQ(TK_fsWrite(t, "new", 3), 3);
    TK_fSClose(t);
    EXPECT_EQ(contents("twenty"), "new");
    EXPECT_EQ(TK_fsSize("twenty", 1), 3);

    // Closed, unknown and null handles are all "no such handle".
    for (const int bad : {t, 0, -2, 999}) {
        // Handle t was closed above, so its number must be refused like one that was never given
        // out.
        EXPECT_EQ(TK_fsRead(bad, buffer, 1), kKnlNoHandle);
        EXPECT_EQ(TK_fsWrite(bad, buffer, 1), kKnlNoHandle);
        EXPECT_EQ(TK_fsSeek(bad, 0, 0), kKnlNoHandle);
        EXPECT_EQ(TK_fSClose(bad), kKnlNoHandle);
    }
}

TEST_F(DocumentFiles, ExistenceSizeAndRemovalAnswerInEachSetsCodes) {
    put("here", "12345");
    EXPECT_EQ(TK_fsIsExist("here", 1), 0);
    EXPECT_EQ(TK_fsIsExist("gone", 1), kKnlNotFound);
    // This set answers 0 for a file that exists and 1 for a missing one, and accepts flag 0, which
    // the TK calls refuse.
    EXPECT_EQ(MC_fsIsExist("here", 0), 0);
    EXPECT_EQ(MC_fsIsExist("gone", 0), 1);
    EXPECT_EQ(TK_fsSize("here", 1), 5);
    EXPECT_EQ(TK_fsSize("gone", 1), kKnlNotFound);
    // TK_fsRemove is among these refused calls and must leave the file alone: the removal with
    // flag 1 below still finds it.
    for (auto call : {TK_fsIsExist, TK_fsRemove, TK_fsSize}) EXPECT_EQ(call("here", 0), kKnlBadAccess);
    EXPECT_EQ(MC_fsRemove("here", 0), kKnlFailure);
    EXPECT_EQ(MC_fsRemove("here", 1), 0);
    EXPECT_EQ(MC_fsRemove("here", 1), kKnlFailure);
    put("here", "1");
    EXPECT_EQ(TK_fsRemove("here", 1), 0);
    EXPECT_EQ(TK_fsRemove("here", 1), kKnlNotFound);
}

TEST_F(DocumentFiles, NamesNeverLeaveTheDocumentsFolder) {
    fs::create_directories(docs);
    // The names climb out directly, start at the root, are empty, or climb out from behind a
    // subfolder. Read-write mode creates missing files, so a name that got through would leave a
    // file behind.
    for (const char* name : {"../outside", "/tmp/outside", "", "a/../../outside"}) {
        EXPECT_EQ(TK_fsOpen(name, kFsReadWrite, 1), kKnlNoHandle) << name;
        EXPECT_EQ(MC_fsOpen(name, kFsReadWrite, 1), kKnlFailure) << name;
        EXPECT_EQ(TK_fsIsExist(name, 1), kKnlNotFound) << name;
    }
    EXPECT_FALSE(fs::exists(docs.parent_path() / "outside"));
}

TEST_F(DocumentFiles, SlotsFillFromTheTopAndRunOutAtFifteen) {
    EXPECT_EQ(MC_fsOpen("missing", kFsRead, 1), 14);  // created empty even for reading
    EXPECT_TRUE(fs::exists(docs / "missing"));
    // Every open takes a slot of its own, even for the same file: 14 down to 0 makes fifteen, and
    // the sixteenth fails.
    for (int expected = 13; expected >= 0; --expected) EXPECT_EQ(MC_fsOpen("missing", kFsRead, 1), expected);
    EXPECT_EQ(MC_fsOpen("missing", kFsRead, 1), kKnlFailure);
    EXPECT_EQ(MC_fsClose(6), 0);
    EXPECT_EQ(MC_fsOpen("missing", kFsRead, 1), 6);
}

TEST_F(DocumentFiles, AnUnknownModeOpensAndCreatesNothing) {
    for (const int mode : {-1, 0, 3, 16}) EXPECT_EQ(MC_fsOpen("never", mode, 1), kKnlFailure) << mode;
    EXPECT_FALSE(fs::exists(docs / "never"));
    // Slot 14 is filled first, so a null there shows that the refused opens took no slot.
    EXPECT_EQ(tableFileHandle[14], nullptr);
}

TEST_F(DocumentFiles, SlotSetReadsWritesAndSeeks) {
    put("slot", "abcdefghij");
    const int s = MC_fsOpen("slot", kFsReadWrite, 1);
    ASSERT_GE(s, 0);
    char buffer[4] = {};
    EXPECT_EQ(MC_fsRead(s, buffer, 3), 3);
    // Three bytes were read, so "XY" replaces the bytes at 3 and 4, "de", giving "abcXYfghij".
    EXPECT_EQ(MC_fsWrite(s, "XY", 2), 2);  // straight after a read, at the read's end
    EXPECT_EQ(MC_fsSeek(s, 2, kFsFromEnd), 8);
    EXPECT_EQ(MC_fsRead(s, buffer, 3), 2);
    // Only two bytes came back, and the third may still be the "c" of the first read, so only two
    // are compared.
    EXPECT_EQ(std::string(buffer, 2), "ij");
    EXPECT_EQ(MC_fsSeek(s, 0, kFsFromStart), 0);
    EXPECT_EQ(MC_fsSeek(s, 0, 7), kKnlBadArgument);
    MC_fsClose(s);
    EXPECT_EQ(contents("slot"), "abcXYfghij");

    // Opening in this mode is enough to empty the file; nothing is written before the close.
    const int t = MC_fsOpen("slot", kFsTruncate, 1);
    MC_fsClose(t);
    EXPECT_EQ(contents("slot"), "");
}

TEST_F(DocumentFiles, SlotsOutsideTheTableOrEmptyAreRefused) {
    char buffer[4];
    // -1 is what a failed open gives; 15 is one past the table.
    for (const int slot : {-1, 15, 99, 3}) {
        // Slot 3 lies inside the table but is empty, as this test opens nothing. Seek answers
        // another code than read and write.
        EXPECT_EQ(MC_fsRead(slot, buffer, 4), kKnlNotFound) << slot;
        EXPECT_EQ(MC_fsWrite(slot, buffer, 4), kKnlNotFound) << slot;
        EXPECT_EQ(MC_fsSeek(slot, 0, 0), kKnlNoHandle) << slot;
        // Closing a slot that holds no file succeeds, whereas TK_fSClose answers kKnlNoHandle for
        // a bad handle.
        EXPECT_EQ(MC_fsClose(slot), 0) << slot;
    }
}

TEST_F(DocumentFiles, WritesOnAFullDiskFail) {
    // A name in Documents that leads to a device that is always full.
    fs::create_directories(docs);
    fs::create_symlink("/dev/full", docs / "full");
    const int h = TK_fsOpen("full", kFsReadWrite, 1);
    ASSERT_GT(h, 0);
    // The write itself must report the failure. Four bytes left waiting in a buffer would look
    // written until the close.
    EXPECT_EQ(TK_fsWrite(h, "data", 4), kKnlFailure);
    TK_fSClose(h);
    const int s = MC_fsOpen("full", kFsReadWrite, 1);
    ASSERT_GE(s, 0);
    EXPECT_EQ(MC_fsWrite(s, "data", 4), kKnlFailure);
}

TEST_F(DocumentFiles, FreeSpaceIsTheByteCountCappedAt31Bits) {
    const int64_t free = host::freeBytes(host::documentsDir());
    ASSERT_GT(free, 0);
    // The host counts in 64 bits but the call returns an int: 3,000,000,000 free bytes are
    // answered as 2,147,483,647.
    EXPECT_EQ(MC_fsAvailable(), static_cast<int>(std::min<int64_t>(free, INT_MAX)));
}

}  // namespace
