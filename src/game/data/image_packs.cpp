/*
 * Reads image packs and copies their images into global media handles. A loader opens a pack whole
 * through the current resource reader, finds a set by name in the directory, copies its images and
 * closes the buffer. The counts it stores tell ReleaseImageDataTveALL how many handles to free, so
 * loading comes first. packedSets describes the sets from the other side, for the code that writes
 * packs.
 */
#include "game/data/image_packs.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "game/data/character_packs.h"
#include "platform/resources.h"
#include "runtime/media_arena.h"

namespace {
// A missing file answers false here; callers that cannot go on without it say so and stop.
bool readBundleResource(std::string_view name, Bytes& out) {
    auto bytes = ReadResourceIfPresent(std::string(name).c_str());
    if (!bytes) return false;
    out = std::move(*bytes);
    return true;
}

ResourceReader g_resourceReader = readBundleResource;

// File names outlive the list: they are kept here once made.
std::string_view keptName(std::string name) {
    // A deque keeps its elements in place when it grows at the end. In a vector, growth would move
    // the strings and leave earlier views of short names dangling.
    static std::deque<std::string> names;
    return names.emplace_back(std::move(name));
}

void addCharacterPacks(std::vector<PackedSet>& out) {
    for (int heroClass = 0; heroClass < CharBodyFileName.size(); ++heroClass)
        out.push_back({CharBodyFileName[heroClass], "imgChar",
                       heroClass == kThiefClass ? kThiefBodyImages : kBodyImages});
    out.push_back({"knight1.tve", "imgChar", kBodyImages});
    for (int head = 0; head < kHeroHeads; ++head)
        out.push_back({keptName("class_" + std::to_string(head) + ".tve"), "imgHead",
                       hasLongHead(head) ? kLongHeadImages : kHeadImages});
    // The knight's second pose exists for every head: hero-like monsters wear it with others.
    for (int head = 0; head < kHeroHeads; ++head)
        out.push_back({keptName("class_" + std::to_string(head) + "_1.tve"), "imgHead",
                       hasLongHead(head) ? kLongHeadImages : kHeadImages});
    // The row number stays the monster's row even though rows without coats are skipped. Capacity
    // is coats times images per coat, plus the shadows that are counted once per pack.
    for (int row = 0; row < kMonsterPackRows; ++row)
        if (monsterRowHasCoats(row))
            out.push_back({g_StrMonsterFileName[row], "imgMon",
                           monImgSetCnt[row] * monsterVariantImages(row) + kMonsterShadows});
    out.push_back({"etc.tve", "imgMon", kEtcMonsterImages});
    out.push_back({"boss.tve", "imgMon", kBossImages});
}

/// The first directory entry of that name, if any.
bool findEntry(ByteView pack, std::string_view name, TvePackEntry& found) {
    ByteReader reader(pack);
    const uint32_t entries = reader.littleEndian(4);
    // A directory that ends before its stated count stops the loop, since readTvePackEntry then
    // answers false. After a failed search, found holds whatever was read last.
    for (uint32_t i = 0; i < entries && readTvePackEntry(pack, i, found); ++i)
        if (found.name == name) return true;
    return false;
}

/// Copies image `image` of the entry into `handle`; an image outside the pack leaves an empty block.
void copyImage(ByteView pack, const TvePackEntry& entry, int image, MediaHandle& handle) {
    if (image < 0 || image >= tve::kMaxImages) return;
    const uint32_t offset = entry.offset[image], size = entry.size[image];
    // The offset is checked first so that the unsigned subtraction cannot go below zero. Comparing
    // offset + size instead could wrap: in 32 bits, 0xFFFFFFF0 + 0x20 gives 0x10.
    if (offset > pack.size() || size > pack.size() - offset) return;
    if (!SetMediaSize(handle, static_cast<int32_t>(size))) return;
    MemCpyMedia2(handle, 0, pack.data(), static_cast<int32_t>(offset), static_cast<int32_t>(size),
                 MediaCopy::Bytes);
}

void loadWhole(const Bytes& pack, std::string_view entry, std::span<MediaHandle> handles, int& loaded) {
    loaded = LoadResourceImage(pack, entry, handles, -1, -1);
}
}  // namespace

bool readTvePackEntry(ByteView pack, uint32_t i, TvePackEntry& entry) {
    // The directory follows the four-byte count, so entry 2 starts at 4 + 2 * 6440 = 12884.
    ByteReader reader(pack, 4 + size_t{i} * tve::kEntrySize);
    entry.name = reader.text(tve::kNameSize);
    // All 800 offsets are stored before the first size, so the two loops cannot be merged.
    for (uint32_t& offset : entry.offset) offset = reader.littleEndian(4);
    for (uint32_t& size : entry.size) size = reader.littleEndian(4);
    entry.grouped = reader.littleEndian(4);
    entry.imageCount = reader.littleEndian(4);
    return reader.ok();
}

std::span<const EffectSet> effectSets() {
    // Both macros expand to the same row here; they differ in the header, where BOUND_EFFECT_SET
    // declares the counter but no pool.
    static const EffectSet all[] = {
#define EFFECT_SET(global, counter, entry, capacity, released) \
    {entry, global.records, &g_LoadImgCnt_##counter, released},
#define BOUND_EFFECT_SET EFFECT_SET
#include "game/data/effect_sets.def"
#undef EFFECT_SET
#undef BOUND_EFFECT_SET
    };
    return all;
}

std::span<const PackedSet> packedSets() {
    static const std::vector<PackedSet> all = [] {
        std::vector<PackedSet> out{{"npc.tve", "imgNPC", imgNPC.size()},
                                   {"effect_act.tve", "imgEffect_Act", imgEffect_Act.size()}};
        // A set name that is already listed is skipped, so the first capacity given for it stands.
        for (const EffectSet& set : effectSets())
            if (std::ranges::none_of(out, [&](const PackedSet& known) { return known.entry == set.entry; }))
                out.push_back({"effect_common.tve", set.entry, static_cast<int>(set.handles.size())});
        // Character packs repeat entry names such as imgHead across files, so they are appended
        // without the check by name above.
        addCharacterPacks(out);
        return out;
    }();
    return all;
}

void setResourceReader(ResourceReader reader) {
    g_resourceReader = reader ? reader : readBundleResource;
}

// The caller owns the buffer and hands it back through TveFileClose. On failure the length is set
// to 0, and length itself may be null.
Bytes* LoadFile(std::string_view name, int* length) {
    auto* buffer = new Bytes;
    if (!g_resourceReader || !g_resourceReader(name, *buffer)) {
        delete buffer;
        if (length) *length = 0;
        return nullptr;
    }
    if (length) *length = static_cast<int>(buffer->size());
    return buffer;
}

// Does not return when the resource is missing, which is why the loaders use the result without a
// null check.
Bytes* TveFileOpen(std::string_view name) {
    Bytes* buffer = LoadFile(name, nullptr);
    if (!buffer) {
        // Without its resources the game cannot go on; say which one is missing.
        std::fprintf(stderr, "velmor: the bundle lacks \"%.*s\"\n", static_cast<int>(name.size()),
                     name.data());
        std::exit(1);
    }
    return buffer;
}

void TveFileClose(Bytes* buffer) {
    delete buffer;
}

int LoadResourceImage(ByteView pack, std::string_view name, std::span<MediaHandle> handles, int first,
                      int count) {
    TvePackEntry entry;
    // A set that the pack lacks counts as 0 images and leaves the handles untouched.
    if (!findEntry(pack, name, entry)) return 0;
    int start = first, wanted = count;
    // In a set of 10, first 4 and count 3 take images 4, 5 and 6; count 10 ignores first and
    // starts from 0.
    if (first == -1 || count == -1 || count >= entry.images() || first < 0) {
        start = 0;
        wanted = entry.images();
    }
    // At least one image is copied, even from a group of none, as the pack's readers expect.
    const int copies = std::min<int>(std::max(wanted, 1), static_cast<int>(handles.size()));
    // Images fill the handles from index 0, whatever image the copy starts at.
    for (int j = 0; j < copies; ++j) copyImage(pack, entry, start + j, handles[j]);
    // Reports the wanted number, not the copies: a count of 0 copies one image yet answers 0.
    return std::min<int>(wanted, static_cast<int>(handles.size()));
}

int UnLoadResourceImage(std::span<MediaHandle> handles, int count) {
    // Frees at least one handle because LoadResourceImage copies at least one, even when it
    // reports 0.
    const int frees = std::min<int>(std::max(count, 1), static_cast<int>(handles.size()));
    for (int j = 0; j < frees; ++j) SetMediaSize(handles[j], 0);
    return 1;
}

void LoadImageDataTve_Npc() {
    Bytes* pack = TveFileOpen("npc.tve");
    loadWhole(*pack, "imgNPC", imgNPC.records, g_LoadImgCnt_Npc);
    TveFileClose(pack);
}

void LoadImageDatatve_Effect() {
    Bytes* pack = TveFileOpen("effect_act.tve");
    loadWhole(*pack, "imgEffect_Act", imgEffect_Act.records, g_LoadImgCnt_Effect_Act);
    TveFileClose(pack);
    // The first pack is closed before this one opens, so the two whole files are not held in
    // memory together.
    pack = TveFileOpen("effect_common.tve");
    for (const EffectSet& set : effectSets()) loadWhole(*pack, set.entry, set.handles, *set.loaded);
    TveFileClose(pack);
}

void ReleaseImageDataTveALL() {
    UnLoadResourceImage(imgNPC.records, g_LoadImgCnt_Npc);
    UnLoadResourceImage(imgEffect_Act.records, g_LoadImgCnt_Effect_Act);
    for (const EffectSet& set : effectSets())
        UnLoadResourceImage(set.handles, set.released ? set.released : *set.loaded);
}
