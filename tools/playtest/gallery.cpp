#include "playtest/gallery.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

namespace playtest {
namespace {
namespace fs = std::filesystem;

fs::path ownExecutable() {
    std::error_code error;
    return fs::read_symlink("/proc/self/exe", error);
}

/// Runs a program in `folder` with the given data home (none when empty) and waits for it; true
/// when it exited with 0.
bool runIn(const fs::path& folder, const fs::path& dataHome, const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t child = fork();
    if (child == 0) {
        if (chdir(folder.c_str()) != 0) _exit(126);
        if (!dataHome.empty()) setenv("XDG_DATA_HOME", dataHome.c_str(), 1);
        execv(argv[0], argv.data());
        _exit(127);
    }
    if (child < 0) return false;
    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::vector<fs::path> filesIn(const fs::path& folder, const std::string& extension) {
    std::vector<fs::path> found;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error))
        if (entry.is_regular_file() && entry.path().extension() == extension) found.push_back(entry.path());
    std::ranges::sort(found);
    return found;
}

/// Plays every script of the played tests and keeps their screenshots as SCRIPT-SHOT.png.
int gatherScreens(const fs::path& self, const fs::path& screens, const fs::path& work, int* failed) {
    int kept = 0;
    for (const fs::path& script : filesIn(fs::path(VELMOR_SOURCE_DIR) / "tests" / "scripts", ".play")) {
        const fs::path folder = work / script.stem();
        std::error_code error;
        fs::remove_all(folder, error);
        fs::create_directories(folder / "data");
        if (!runIn(folder, folder / "data", {self.string(), "run", script.string()})) {
            std::fprintf(stderr, "gallery: %s did not play to its end\n", script.filename().c_str());
            ++*failed;
        }
        for (const fs::path& shot : filesIn(folder, ".png")) {
            fs::rename(shot, screens / (script.stem().string() + "-" + shot.filename().string()), error);
            if (!error) ++kept;
        }
        fs::remove_all(folder, error);
    }
    return kept;
}

}  // namespace

int runGallery(const std::string& folderName) {
    const fs::path self = ownExecutable(), buildDir = self.parent_path();
    const fs::path folder = fs::absolute(folderName);
    const fs::path screens = folder / "screens", sheets = folder / "sheets", maps = folder / "maps",
                   work = folder / ".work";
    for (const fs::path& part : {screens, sheets, maps, work}) fs::create_directories(part);
    int failed = 0;

    const int shots = gatherScreens(self, screens, work, &failed);
    const std::string pack = (buildDir / "pack").string();
    if (!runIn(folder, {}, {pack, "--sheets", sheets.string()})) ++failed;
    for (const char* icons : {"item.png", "skill_icon.png"}) {
        std::error_code error;
        fs::copy_file(buildDir / "bundle" / icons, sheets / icons, fs::copy_options::overwrite_existing,
                      error);
        if (error) ++failed;
    }
    if (!runIn(folder, {}, {pack, "--maps", maps.string()})) ++failed;
    std::error_code error;
    fs::remove_all(work, error);

    std::printf("screens %d\nsheets %zu\nmaps %zu\n", shots, filesIn(sheets, ".png").size(),
                filesIn(maps, ".png").size());
    return failed == 0 ? 0 : 1;
}

}  // namespace playtest
