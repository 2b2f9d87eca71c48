// Reply bodies of the game server, as the connection hands each whole message to the client.

#include <cstddef>
#include <cstdint>

#include "fuzz_game.h"
#include "game/online/connection.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::startGame();
    if (size > kNetMaxMessageBytes) return 0;
    Net_Recv({data, size});
    fuzzing::settle();
    return 0;
}
