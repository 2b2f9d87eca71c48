// Answers of the backup server, handed to the client as its socket reader hands them over once a
// whole answer has arrived. A restore answers a restore the player asked for, of the slot the first
// byte names; what it writes through the game's own check is then loaded as a game.

#include <cstddef>
#include <cstdint>

#include "fuzz_game.h"
#include "game/online/backup_client.h"
#include "game/online/backup_screens.h"
#include "game/save/save_game.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::startGame();
    if (size < 1) return 0;
    BackupData_SetHooks({
        .message = SetSaveReceiveMsg,
        .slotInfo = SetSaveReceiveSlotInfo,
        .slotData = SetSaveReceiveSlotData,
    });
    const std::span<const uint8_t> body(data + 1, size - 1);
    switch (data[0] % 3) {
    case 0: Buffer_Receive_SAVE_REQ(body); break;
    case 1: Buffer_Receive_LOAD_INQUIRY(body); break;
    default: {
        const int slot = (data[0] / 3) % kSaveSlots;
        fuzzing::removeSaveFile(slot);
        SaveSelect_Clear();
        g_SaveSelectSlot.word = BackupKind::Load;
        g_SaveSelectSlot.restoreSlot = slot;
        Buffer_Receive_LOAD_REQ(body);
        SaveSelect_Clear();
        if (fuzzing::hasSaveFile(slot)) fuzzing::loadSlot(slot);
        break;
    }
    }
    fuzzing::settle();
    return 0;
}
