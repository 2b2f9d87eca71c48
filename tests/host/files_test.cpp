/*
 * Checks where the host puts its documents and finds its bundle, and how it reads, writes and
 * measures files. Each test works in a root folder named after the process id, emptied before the
 * test and removed after it. The chosen documents and bundle folders outlive a single test, so
 * TearDown clears both.
 */
#include "host/files.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace {

namespace fs = std::filesystem;

class HostFiles : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() / ("velmor-host-files-" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root);
    }
    void TearDown() override {
        host::setDocumentsDir({});
        host::setBundleDir({});
        fs::remove_all(root);
    }
    fs::path root;
};

TEST_F(HostFiles, DocumentsFollowTheDataHomeAndAreCreatedAtFirstUse) {
    setenv("XDG_DATA_HOME", (root / "data").c_str(), 1);
    const fs::path dir = host::documentsDir();
    EXPECT_EQ(dir, root / "data" / "velmor");
    EXPECT_TRUE(fs::is_directory(dir));

    // Without a data home, or with a relative one, the home's share folder is used.
    for (const char* dataHome : {"", "relative/path"}) {
        // A relative data home counts as none, so the result does not depend on the working
        // directory.
        setenv("XDG_DATA_HOME", dataHome, 1);
        setenv("HOME", (root / "home").c_str(), 1);
        EXPECT_EQ(host::documentsDir(), root / "home" / ".local" / "share" / "velmor") << dataHome;
    }
    host::setDocumentsDir(root / "chosen");
    EXPECT_EQ(host::documentsDir(), root / "chosen");
    EXPECT_TRUE(fs::is_directory(root / "chosen"));
}

TEST_F(HostFiles, BundleLiesBesideTheExecutableUnlessChosen) {
    // On Linux this link names the running program, here the test binary itself.
    EXPECT_EQ(host::bundleDir(), fs::read_symlink("/proc/self/exe").parent_path() / "bundle");
    host::setBundleDir(root);
    EXPECT_EQ(host::bundleDir(), root);
}

TEST_F(HostFiles, ReadsWholeFilesAndNothingForMissingOnes) {
    // The length is given because the text holds a zero byte; built from the bare literal, the
    // string would end after "ab".
    std::ofstream(root / "data.bin", std::ios::binary) << std::string("ab\0cd", 5);
    const auto bytes = host::readWholeFile(root / "data.bin");
    ASSERT_TRUE(bytes);
    EXPECT_EQ(std::string(bytes->begin(), bytes->end()), std::string("ab\0cd", 5));
    EXPECT_FALSE(host::readWholeFile(root / "missing"));
    EXPECT_FALSE(host::readWholeFile(root));  // a folder is not a file
}

TEST_F(HostFiles, DurableWriteCountsWhatReachedTheFile) {
    std::FILE* file = std::fopen((root / "out").c_str(), "wb");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(host::writeDurably(file, "hello", 5), 5);
    std::fclose(file);
    EXPECT_EQ(fs::file_size(root / "out"), 5u);

    // A full disk: the bytes sit in the stream's buffer until the flush fails.
    std::FILE* full = std::fopen("/dev/full", "wb");
    ASSERT_NE(full, nullptr);
    EXPECT_EQ(host::writeDurably(full, "hello", 5), -1);
    std::fclose(full);
}

TEST_F(HostFiles, FreeSpaceIsKnownForAnExistingFolderOnly) {
    EXPECT_GT(host::freeBytes(root), 0);
    // -1 means the amount is unknown, which keeps it apart from 0 bytes free.
    EXPECT_EQ(host::freeBytes(root / "missing"), -1);
}

}  // namespace
