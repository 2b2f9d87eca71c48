#pragma once

// Scripted play: one command a line, run against the real application on a virtual clock.

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace playtest {

struct Command {
    enum Kind {
        Wait,
        Tap,
        Press,
        Move,
        Release,
        Key,
        Type,
        Enter,
        Backspace,
        Shot,
        Print,
        Expect,
        Restart
    } kind;
    int line = 0;
    int x = 0;         // coordinates; the key code; the milliseconds of wait
    int y = 0;         // the milliseconds a key is held
    std::string text;  // typed text, file name or variable name
    int value = 0;     // expected value
};

/// Parses a script; on a bad line answers nothing and says "line N: reason" in `error`.
std::optional<std::vector<Command>> parseScript(const std::string& source, std::string* error);

/// The game variables that `print` and `expect` may name.
std::optional<int> readVariable(const std::string& name);
std::vector<std::string> variableNames();

}  // namespace playtest
