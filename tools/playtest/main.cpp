#include <cstdio>
#include <string>

#include "playtest/gallery.h"
#include "playtest/run.h"

int main(int argc, char** argv) {
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "run") {
        const bool resumed = argc == 5 && std::string(argv[3]) == "--after";
        if (argc == 3 || resumed) return playtest::runScriptFile(argv[2], resumed ? std::stoi(argv[4]) : 0);
    } else if (command == "gallery" && argc == 3) {
        return playtest::runGallery(argv[2]);
    }
    std::fputs(
        "usage: playtest run SCRIPT\n"
        "       playtest gallery DIR\n",
        stderr);
    return 2;
}
