#pragma once

#include <cstdint>

#include "game/data/map_records.h"

// Reading the world's files from the bundle: one map's or piece's record, and the images of a tile
// set. The file layouts are in game/data/map_records.h.

/// A newly allocated copy (MC_knlAlloc) of the record of map `id` (pattern 0) or pattern piece `id`
/// (pattern 1); the caller frees it with MC_knlFree. Its length goes to *length when that is given.
/// Null when the index has no such record or points past the data file.
uint8_t* getMapBinData(int id, int pattern, int* length = nullptr);

// The tile set reader: one file open at a time, read whole.
inline uint8_t* Bin_binData = nullptr;           // the whole tile set file
inline const uint8_t* Bin_CurBinData = nullptr;  // the selected image's bytes
inline int Bin_nFileCount = 0;                   // images in the file
inline int Bin_nFileOffset = 0;
inline int Bin_nDataOffset = 0;  // of the selected image, from the start of the file
inline int Bin_nDataSize = 0;    // of the selected image
inline int Bin_nFileSize = 0;    // of the whole file, so that no entry is read past its end

/// Forgets the selected image; an open file stays open.
void Bin_Init();
/// Reads the tile set file `name` whole and its image count. False when it cannot be read.
bool Bin_Open(const char* name);
/// Selects image `i` of the open file. An entry outside the file selects an empty image.
void Bin_SetOffset(const uint8_t* file, int i);
/// The selected image's size in bytes.
int Bin_Load();
/// Frees the open file.
void Bin_Close();

/// Closes any open tile set file and clears the reader, so that one process can start many games.
void resetMapFiles();
