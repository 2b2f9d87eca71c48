/*
 * Points the host layer at a fresh temporary folder for one test and gives raw byte access to the
 * files in it. Derived fixtures must call this SetUp before they touch any saved state.
 */
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "host/files.h"

/// A Documents folder of the test's own, removed afterwards.
class DocumentsFolder : public ::testing::Test {
protected:
    void SetUp() override {
        folder = std::filesystem::temp_directory_path() /
                 ("velmor-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                  "-" + std::to_string(::getpid()));
        // A process id can be used again, so an earlier run that was killed may have left files
        // here.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        host::setDocumentsDir(folder);
    }
    void TearDown() override {
        host::setDocumentsDir({});
        std::filesystem::remove_all(folder);
    }

    std::vector<uint8_t> read(const char* name) const {
        // A file that cannot be opened reads as an empty vector, the same as an empty file.
        std::ifstream in(folder / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    void write(const char* name, const std::vector<uint8_t>& bytes) const {
        std::ofstream out(folder / name, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    std::filesystem::path folder;
};
