#include <cstdio>
#include <string>

#include "playtest/run.h"

int main(int argc, char** argv) {
    if (argc != 3 || std::string(argv[1]) != "run") {
        std::fprintf(stderr, "usage: playtest run SCRIPT\n");
        return 2;
    }
    return playtest::runScriptFile(argv[2]);
}
