#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "runtime/byte_stream.h"
#include "runtime/heap.h"
#include "runtime/lzss.h"
#include "runtime/media_handle.h"

// The media arena is one allocation: the resource archive "didedeve.bar" at its start and free space
// behind it. Every block is a 20-byte header followed by its data, and a MediaHandle is the arena
// offset of a block's data, so the handles the resource index names are valid as soon as the archive
// has been copied in.

/// Free space behind the archive, for every block made at run time.
inline constexpr int32_t kMediaFreeSpace = 7340032;
inline constexpr int32_t kMediaHeaderSize = 20;

/// What the header of a block keeps for the picture held in it, so that it is uploaded only once.
enum class MediaAttachmentKind : int32_t {
    None = 0,
    Image = 1,    // a GrpImage of the whole picture
    Texture = 2,  // the texture name of a 32 x 32 ground tile
};

/// The header in front of every block. Links are arena offsets of headers (-1 for none); size counts
/// the header too and is negative while the block is in use. The attachment is a slot number of the
/// drawing layer's texture table (0 for none), not a pointer, so the header keeps its 20 bytes.
struct MediaBlockHeader {
    int32_t prev = -1;
    int32_t next = -1;
    int32_t size = 0;
    int32_t attachment = 0;
    MediaAttachmentKind attachmentKind = MediaAttachmentKind::None;

    bool inUse() const { return size < 0; }
    /// Data bytes of a block in use.
    int32_t capacity() const { return inUse() ? -size - kMediaHeaderSize : 0; }
};
static_assert(sizeof(MediaBlockHeader) == kMediaHeaderSize);

/// Base of the arena; null before WV_initializeMediaData and after WV_releaseMediaData.
extern uint8_t* WV_media_buffer;
/// Bytes in the arena: the archive and the free space.
extern int32_t WV_media_size;
/// The check code at the end of the resource index. It is kept, never tested.
extern int32_t WEAVER_RES_CRC32_CODE;

// Loading

/// Binds every handle the game names to its place in the archive, reading the resource index front
/// to back. The game installs it; the runtime cannot see the game's tables.
using MediaOffsetListReader = void (*)(ByteReader& index);
void WV_setMediaDataOffsetList(MediaOffsetListReader reader);

/// Reads "didedeve.bdx" and hands it to the installed reader, then keeps the check code.
void WV_initializeMediaDataOffset();
/// The same over index bytes already in memory.
void WV_initializeMediaDataOffsetFrom(ByteView index);
/// One handle: a 32-bit little-endian value.
void WV_initializeMediaDataOffsetSingle(MediaHandle& handle, ByteReader& index);
/// An array of handles: a little-endian count, then that many values. Values beyond the array are
/// read and dropped; slots beyond the count keep "no block". Returns the count read.
int WV_initializeMediaDataOffsetArray(std::span<MediaHandle> handles, ByteReader& index);

/// Creates the arena and loads "didedeve.bar" into it. False when the memory cannot be had.
bool WV_initializeMediaData();
/// The same over archive bytes already in memory; tests give less free space.
bool WV_initializeMediaDataFrom(ByteView archive, int32_t freeSpace = kMediaFreeSpace);
/// Releases every block's texture and the arena itself; every handle is invalid afterwards.
void WV_releaseMediaData();

// Blocks

/// A new block of at least n bytes (rounded up to 4), first fit from the arena's start. Its bytes are
/// whatever was there. "No block" when nothing fits.
MediaHandle WV_mediaAlloc(int32_t n);
/// Releases the block's texture and merges it with free neighbours. A handle that does not name a
/// block in use is ignored.
void WV_mediaFree(MediaHandle handle);
/// Creates, grows or frees the block of `handle`. Size 0 frees it and sets "no block". A block never
/// shrinks, and when it must grow the new block does not get the old bytes. Returns 1, or 0 when the
/// arena is exhausted; the handle and its block are then unchanged.
int SetMediaSize(MediaHandle& handle, int32_t size);
inline int SetMediaSize(MediaHandle* handle, int32_t size) {
    return SetMediaSize(*handle, size);
}

/// True when the handle names the data of a block in use.
bool WV_isMediaBlock(MediaHandle handle);
/// Data bytes of the handle's block; 0 for "no block" or a handle that names none.
int32_t WV_mediaCapacity(MediaHandle handle);
/// The block's data, as long as its capacity; empty for "no block".
std::span<uint8_t> WV_mediaBytes(MediaHandle handle);
/// The text held in the block: up to its terminator, or its whole capacity when it has none; empty
/// for "no block".
std::string_view WV_mediaText(MediaHandle handle);
/// The header in front of the handle's data, or a blank one when the handle names no block.
MediaBlockHeader WV_mediaHeader(MediaHandle handle);
/// Records the texture slot of the picture held in the block.
void WV_setMediaAttachment(MediaHandle handle, MediaAttachmentKind kind, int32_t slot);

/// Address of the handle's data. "No block", and a handle outside the arena, give a few zero bytes
/// that read as an empty text; never write through them.
uint8_t* WV_GETDPTR(MediaHandle handle);

/// Copies n bytes between two blocks (they may be the same). Bytes that would fall outside either
/// block are not copied. Both copies drop the textures cached for the picture the block held.
void MemCpyMedia(MediaHandle dst, int32_t dstPos, MediaHandle src, int32_t srcPos, int32_t n);

/// How MemCpyMedia2 treats what it copies.
enum class MediaCopy {
    Bytes,  // unchanged: pictures, colour and code tables
    Text,   // in French and both Chinese languages a final line feed or carriage return is dropped
};
/// Copies n bytes of plain memory into a block.
void MemCpyMedia2(MediaHandle dst, int32_t dstPos, const void* src, int32_t srcPos, int32_t n,
                  MediaCopy what);

/// True in the languages whose texts lose a final line break when copied in.
bool WV_textsDropFinalBreak();
