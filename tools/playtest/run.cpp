#include "playtest/run.h"

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "app/application.h"
#include "host/png.h"
#include "host/run_loop.h"
#include "playtest/script.h"

namespace playtest {
namespace {

host::RunLoop& loop() {
    return host::RunLoop::main();
}

/// Starts this program again on the same script, to go on after `line`: a real restart, so that
/// nothing but the files the game wrote carries over. Answers only when the start failed.
int restartAfter(const std::string& path, int line) {
    const std::string after = std::to_string(line);
    std::fflush(stdout);
    std::fflush(stderr);
    const char* argv[] = {"playtest", "run", path.c_str(), "--after", after.c_str(), nullptr};
    execv("/proc/self/exe", const_cast<char* const*>(argv));
    std::perror("playtest: cannot start again");
    return 1;
}

/// Lets `ms` of virtual time pass, with the game running as it would.
void pass(int64_t ms) {
    loop().runUntil(loop().nowMs() + ms);
}

bool runCommand(Application& app, const Command& command, std::string* failure) {
    using host::PointerPhase;
    switch (command.kind) {
    case Command::Wait: pass(command.x); break;
    case Command::Tap:
        app.pointer(PointerPhase::Press, command.x, command.y);
        loop().runOnce(false);
        app.pointer(PointerPhase::Release, command.x, command.y);
        break;
    case Command::Press: app.pointer(PointerPhase::Press, command.x, command.y); break;
    case Command::Move: app.pointer(PointerPhase::Move, command.x, command.y); break;
    case Command::Release: app.pointer(PointerPhase::Release, command.x, command.y); break;
    case Command::Key:
        app.phoneKey(command.x, true);
        pass(command.y);
        app.phoneKey(command.x, false);
        break;
    case Command::Type: app.text(command.text); break;
    case Command::Enter: app.textEdit(host::TextEdit::Submit); break;
    case Command::Backspace: app.textEdit(host::TextEdit::DeleteBackward); break;
    case Command::Shot: {
        const std::vector<uint8_t> rgb = app.screenRgb();
        std::string error;
        if (!host::writePng(command.text, host::kLogicalWidth, host::kLogicalHeight, 3, rgb.data(), &error)) {
            *failure = "cannot write " + command.text + ": " + error;
            return false;
        }
        break;
    }
    case Command::Print: std::printf("%s %d\n", command.text.c_str(), *readVariable(command.text)); break;
    case Command::Restart: break;  // handled by the caller, which owns the application
    case Command::Expect: {
        const int actual = *readVariable(command.text);
        if (actual != command.value) {
            *failure = "expected " + command.text + " " + std::to_string(command.value) + ", found " +
                       std::to_string(actual);
            return false;
        }
        break;
    }
    }
    // Whatever the command started gets a turn before the next one.
    loop().runOnce(false);
    return true;
}

}  // namespace

int runScriptFile(const std::string& path, int afterLine) {
    std::ifstream file(path);
    if (!file) {
        std::fprintf(stderr, "playtest: cannot read %s\n", path.c_str());
        return 2;
    }
    std::stringstream source;
    source << file.rdbuf();
    std::string error;
    const auto commands = parseScript(source.str(), &error);
    if (!commands) {
        // The parser says "line N: reason"; the file name goes in front, as compilers do.
        const std::string where = error.substr(5, error.find(':') - 5);
        std::fprintf(stderr, "playtest: %s:%s:%s\n", path.c_str(), where.c_str(),
                     error.substr(error.find(':') + 1).c_str());
        return 2;
    }

    loop().setClock(std::make_unique<host::VirtualClock>());
    auto app =
        Application::launch(ApplicationOptions{.video = host::VideoMode::Offscreen, .audio = false}, &error);
    if (!app) {
        std::fprintf(stderr, "playtest: %s\n", error.c_str());
        return 1;
    }
    for (const Command& command : *commands) {
        if (command.line <= afterLine) continue;
        if (command.kind == Command::Restart) {
            app->terminate();
            app.reset();
            return restartAfter(path, command.line);
        }
        std::string failure;
        if (!runCommand(*app, command, &failure)) {
            std::fprintf(stderr, "playtest: %s:%d: %s\n", path.c_str(), command.line, failure.c_str());
            return 1;
        }
        if (loop().quitting()) break;
    }
    app->terminate();
    return 0;
}

}  // namespace playtest
