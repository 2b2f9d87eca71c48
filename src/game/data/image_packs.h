#pragma once

#include <algorithm>
#include <cstdint>
#include <span>
#include <string_view>

#include "game/data/registrations.h"
#include "runtime/byte_stream.h"
#include "runtime/media_handle.h"
#include "runtime/pool.h"

// Image packs (".tve"): a count of directory entries, the directory, then the images in the arena
// image format. Each entry names a set and gives the offset and size of up to 800 images.

namespace tve {
inline constexpr size_t kNameSize = 32;
inline constexpr int kMaxImages = 800;
inline constexpr size_t kEntrySize = kNameSize + 2 * 4 * kMaxImages + 4 + 4;
static_assert(kEntrySize == 6440);
}  // namespace tve

/// One directory entry of an image pack, as stored.
struct TvePackEntry {
    std::string_view name;
    /// Offset of each image from the start of the pack, and its size in bytes.
    uint32_t offset[tve::kMaxImages] = {};
    uint32_t size[tve::kMaxImages] = {};
    /// 0: the entry holds image 0 alone; otherwise imageCount images.
    uint32_t grouped = 0;
    uint32_t imageCount = 0;

    int images() const {
        return grouped ? static_cast<int>(std::min<uint32_t>(imageCount, tve::kMaxImages)) : 1;
    }
};
/// Directory entry `i` of the pack; false when the pack is too short to hold it.
bool readTvePackEntry(ByteView pack, uint32_t i, TvePackEntry& entry);

// The sets that the two loaders fill, with their capacity (the most images a set can take).
inline Pool<MediaHandle, 72> imgNPC;
inline Pool<MediaHandle, 120> imgEffect_Act;
#define EFFECT_SET(global, counter, entry, capacity, released) \
    inline Pool<MediaHandle, capacity> global;                 \
    inline int g_LoadImgCnt_##counter = 0;
#define BOUND_EFFECT_SET(global, counter, entry, capacity, released) inline int g_LoadImgCnt_##counter = 0;
#include "game/data/effect_sets.def"
#undef EFFECT_SET
#undef BOUND_EFFECT_SET

/// One set of "effect_common.tve", in the pack's order.
struct EffectSet {
    std::string_view entry;
    std::span<MediaHandle> handles;
    /// How many images were loaded.
    int* loaded;
    /// Images released at the end: 0 for as many as were loaded.
    int released;
};
std::span<const EffectSet> effectSets();

/// A pack file's set: its file, the entry's name and how many images the set holds at most.
struct PackedSet {
    std::string_view file;
    std::string_view entry;
    int capacity;
};
/// Every set that the loaders read, for pack to write.
std::span<const PackedSet> packedSets();

inline int g_LoadImgCnt_Npc = 0;
inline int g_LoadImgCnt_Effect_Act = 0;

/// Reads a named bundle resource whole; false when it is missing.
using ResourceReader = bool (*)(std::string_view name, Bytes& out);
/// Tests read from a folder of their own; null goes back to the bundle.
void setResourceReader(ResourceReader reader);

/// The named bundle resource, read whole into a new buffer. A missing resource is fatal.
Bytes* TveFileOpen(std::string_view name);
void TveFileClose(Bytes* buffer);
/// The named resource with its length, or null when it is missing.
Bytes* LoadFile(std::string_view name, int* length);

/// Loads images of the named set into `handles`: all of them when `first` or `count` is -1 or
/// `count` covers the set, else `count` images from `first`. Answers the number loaded; never
/// stores past the end of `handles`.
int LoadResourceImage(ByteView pack, std::string_view name, std::span<MediaHandle> handles, int first,
                      int count);
/// Frees `count` handles (at least the first) and clears them; answers 1.
int UnLoadResourceImage(std::span<MediaHandle> handles, int count);

void LoadImageDataTve_Npc();
void LoadImageDatatve_Effect();
void ReleaseImageDataTveALL();
