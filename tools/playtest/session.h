#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app/application.h"

// What the monkey and the benchmark share: the headless application on its clock, input as a
// finger and a keypad give it, and the ways into a game that a player takes.

namespace playtest {

/// Starts the application without a window on a virtual clock (or the real one, for timing).
std::unique_ptr<Application> launchHeadless(bool virtualClock, std::string* error);

/// Lets `ms` of clock time pass; `afterTurn` runs after every turn of the loop.
void passTime(int64_t ms, const std::function<void()>& afterTurn = {});

void tapAt(Application& app, int x, int y);
void holdKey(Application& app, int code, int ms);

/// Writes the screen to a PNG; false with the reason in `error`.
bool writeScreenshot(Application& app, const std::string& path, std::string* error);

/// From the first launch through the logo, the terms and the title to the main menu.
void reachMainMenu(Application& app);

/// Where the touch of a save slot on the main menu's slot list lands.
int slotRowY(int slot);

/// True while the game is in field play.
bool inField();

}  // namespace playtest
