#include <cstdio>
#include <string>

#include "playtest/run.h"

int main(int argc, char** argv) {
    const bool resumed = argc == 5 && std::string(argv[3]) == "--after";
    if ((argc != 3 && !resumed) || std::string(argv[1]) != "run") {
        std::fprintf(stderr, "usage: playtest run SCRIPT\n");
        return 2;
    }
    return playtest::runScriptFile(argv[2], resumed ? std::stoi(argv[4]) : 0);
}
