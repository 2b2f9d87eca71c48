#pragma once

#include <cstdint>
#include <span>
#include <vector>

// The game as every fuzz target finds it: started once, without a window, on a virtual clock, and
// brought to the main menu the way a player brings it, with a Documents folder of its own.

namespace fuzzing {

/// Starts the game on the first call; later calls do nothing.
void startGame();

/// Lets the run loop deliver what the last call posted.
void settle();

/// Writes a slot file as the game finds it; `wrap` pads and scrambles the bytes as the game's own
/// writer does, so that they pass the file's checksum and reach the stream reader.
void writeSaveFile(int slot, std::span<const uint8_t> bytes, bool wrap);

/// Takes the slot's file away, so that what a run finds there is what it wrote itself.
void removeSaveFile(int slot);
bool hasSaveFile(int slot);

/// Looks at the slot as the slot list does, then loads it as the start of play does; when the game
/// starts, its state must be sound.
void loadSlot(int slot);

/// Aborts when a rule of the game's state is broken (an item with two owners, a pool record that
/// nobody holds), so that the fuzzer keeps the input.
void requireSoundState();

}  // namespace fuzzing
