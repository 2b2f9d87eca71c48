#pragma once

#include <cstdint>

#include "runtime/pool.h"

// The save slots. Not built yet: no slot loads or saves.

/// Room for the longest stream the save layout allows, with its scrambler bytes.
inline constexpr int kSaveBufferBytes = 8192;
extern Pool<uint8_t, kSaveBufferBytes> Save_pData;

/// Makes the save buffer ready; run once at start-up.
void Save_AllocateBuffer();
/// 1 when the slot loaded.
int Save_DoLoad(int slot);
/// 1 when the slot was saved.
int Save_DoSave(int slot);
void Save_DoLoad_CharParthOnly(int slot);
