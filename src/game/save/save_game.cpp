#include "game/save/save_game.h"

Pool<uint8_t, kSaveBufferBytes> Save_pData{};

void Save_AllocateBuffer() {
    Save_pData.fill(0);
}

// Not built yet.
int Save_DoLoad(int) {
    return 0;
}
int Save_DoSave(int) {
    return 0;
}
void Save_DoLoad_CharParthOnly(int) {}
