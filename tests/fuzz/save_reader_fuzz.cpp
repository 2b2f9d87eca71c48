// Save files as a player's disk may hold them: the slot list's look at the first hero, then the
// whole game loaded as the start of play loads it.

#include <cstddef>
#include <cstdint>

#include "fuzz_game.h"
#include "game/save/save_game.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::startGame();
    // The first byte chooses between a file as it lies on disk and a stream that passes the checksum.
    if (size < 1 || size > kSaveBufferBytes) return 0;
    const bool wrap = (data[0] & 1) == 0;
    fuzzing::writeSaveFile(0, {data + 1, size - 1}, wrap);
    fuzzing::loadSlot(0);
    fuzzing::settle();
    return 0;
}
