/*
 * Reads whole resources into platform memory and gives out parts of them. getMapBinData keeps
 * nothing between calls, while the Bin_ functions share one open file: Bin_Open, then
 * Bin_SetOffset to select an image, then Bin_CurBinData and Bin_Load for its bytes and size, until
 * Bin_Close.
 */
#include "game/world/map_files.h"

#include <cstring>

#include "platform/kernel.h"
#include "platform/resources.h"

namespace {

/// The whole resource in platform memory, or null; a missing resource ends the program.
uint8_t* readWhole(const char* name, int& size) {
    size = 0;
    const ResourceRef reference = TK_knlGetResourceID(name, &size);
    auto* bytes = static_cast<uint8_t*>(MC_knlAlloc(static_cast<size_t>(size > 0 ? size : 1)));
    if (!bytes) return nullptr;
    size = TK_knlGetResource(reference, bytes, size);
    return bytes;
}

void selectNothing() {
    Bin_CurBinData = nullptr;
    Bin_nDataOffset = 0;
    Bin_nDataSize = 0;
}
}  // namespace

uint8_t* getMapBinData(int id, int pattern, int* length) {
    // The whole index and data file are read for each record, as each is read once a map load.
    int indexSize = 0, dataSize = 0;
    uint8_t* index = readWhole(pattern ? kPatternIndexFile : kMapIndexFile, indexSize);
    uint8_t* data = readWhole(pattern ? kPatternDataFile : kMapDataFile, dataSize);
    uint8_t* copy = nullptr;
    if (index && data) {
        const auto record =
            recordOf({index, static_cast<size_t>(indexSize)}, {data, static_cast<size_t>(dataSize)}, id);
        // An empty record counts as no record, so a non-null answer has at least one byte. *length
        // is written only on success.
        if (record && !record->empty()) {
            copy = static_cast<uint8_t*>(MC_knlAlloc(record->size()));
            if (copy) {
                std::memcpy(copy, record->data(), record->size());
                if (length) *length = static_cast<int>(record->size());
            }
        }
    }
    MC_knlFree(index);
    MC_knlFree(data);
    return copy;
}

void Bin_Init() {
    selectNothing();
    Bin_nFileOffset = 0;
}

bool Bin_Open(const char* name) {
    Bin_Close();
    int size = 0;
    Bin_binData = readWhole(name, size);
    if (!Bin_binData) return false;
    Bin_nFileSize = size;
    Bin_nFileCount = tileSetImageCount({Bin_binData, static_cast<size_t>(size)});
    return true;
}

void Bin_SetOffset(const uint8_t* file, int i) {
    // Cleared before the checks, so a refused file or entry leaves size 0 and not the image
    // selected earlier.
    selectNothing();
    if (!file || file != Bin_binData) return;
    const ByteView whole{file, static_cast<size_t>(Bin_nFileSize)};
    const auto image = tileSetImage(whole, i);
    if (!image) return;
    // Points into Bin_binData and owns nothing, so it is valid only until Bin_Close, which clears
    // it.
    Bin_CurBinData = image->data();
    Bin_nDataOffset = static_cast<int>(image->data() - file);
    Bin_nDataSize = static_cast<int>(image->size());
}

int Bin_Load() {
    return Bin_nDataSize;
}

void Bin_Close() {
    MC_knlFree(Bin_binData);
    Bin_binData = nullptr;
    Bin_nFileCount = 0;
    Bin_nFileSize = 0;
    selectNothing();
}

void resetMapFiles() {
    Bin_Close();
    Bin_nFileOffset = 0;
}
