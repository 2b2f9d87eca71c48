#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace pack_test {

/// A content folder of a few files for one test, removed again at the end. Each test runs in a
/// process of its own, often side by side, so the folder is the process's.
class ContentFolder {
public:
    using Files = std::vector<std::pair<std::string, std::string>>;
    explicit ContentFolder(std::initializer_list<Files::value_type> files) : ContentFolder(Files(files)) {}
    /// `first` in front of the others: a file that every case of a test needs.
    ContentFolder(Files::value_type first, std::initializer_list<Files::value_type> rest)
        : ContentFolder(withFirst(std::move(first), rest)) {}
    explicit ContentFolder(const Files& files)
        : root_(std::filesystem::temp_directory_path() /
                ("velmor-content-" + std::to_string(::getpid()) + "-" + std::to_string(counter_++))) {
        std::filesystem::remove_all(root_);
        for (const auto& [name, text] : files) {
            std::filesystem::create_directories((root_ / name).parent_path());
            std::ofstream(root_ / name) << text;
        }
    }
    ~ContentFolder() { std::filesystem::remove_all(root_); }
    ContentFolder(const ContentFolder&) = delete;
    ContentFolder& operator=(const ContentFolder&) = delete;
    const std::filesystem::path& root() const { return root_; }

private:
    static Files withFirst(Files::value_type first, std::initializer_list<Files::value_type> rest) {
        Files all{std::move(first)};
        all.insert(all.end(), rest);
        return all;
    }
    static inline int counter_ = 0;
    std::filesystem::path root_;
};

/// The 256 key bytes that every content folder needs, all zero.
inline std::string zeroSaveKeys() {
    std::string text;
    for (int i = 0; i < 256; ++i) text += "00 ";
    return text;
}

}  // namespace pack_test
