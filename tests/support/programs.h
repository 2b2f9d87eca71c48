#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>

// Tests that start the game's programs as a user would: they lie beside the test program.

inline std::filesystem::path beside(const char* name) {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path() / name;
}

/// Runs a shell command with its standard error joined to its output, which lands in `output` when
/// asked for; answers its exit status, or -1 when it could not run or was killed.
inline int run(const std::string& command, std::string* output = nullptr) {
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return -1;
    char buffer[512];
    std::string text;
    while (fgets(buffer, sizeof buffer, pipe)) text += buffer;
    const int status = pclose(pipe);
    if (output) *output = text;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
