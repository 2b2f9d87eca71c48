#include "game/data/image_packs.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/resources.h"
#include "runtime/media_arena.h"

namespace {
bool readBundleResource(std::string_view name, Bytes& out) {
    const std::string file(name);
    int size = 0;
    const ResourceRef reference = TK_knlGetResourceID(file.c_str(), &size);
    out.assign(static_cast<size_t>(std::max(size, 0)), 0);
    return TK_knlGetResource(reference, out.data(), size) == size;
}

ResourceReader g_resourceReader = readBundleResource;

struct PackEntry {
    size_t at;  // offset of the entry in the pack
    int imageCount;
};

/// The first directory entry of that name, if any.
bool findEntry(ByteView pack, std::string_view name, PackEntry& found) {
    ByteReader reader(pack);
    const uint32_t entries = reader.littleEndian(4);
    for (uint32_t i = 0; i < entries && reader.ok(); ++i) {
        const size_t at = 4 + size_t{i} * tve::kEntrySize;
        ByteReader entry(pack, at);
        if (entry.text(tve::kNameSize) != name) continue;
        entry.seek(at + tve::kNameSize + 2 * 4 * tve::kMaxImages);
        const uint32_t grouped = entry.littleEndian(4);
        const uint32_t count = entry.littleEndian(4);
        if (!entry.ok()) return false;
        found = {at, grouped ? static_cast<int>(std::min<uint32_t>(count, tve::kMaxImages)) : 1};
        return true;
    }
    return false;
}

/// Copies image `image` of the entry into `handle`; an image outside the pack leaves an empty block.
void copyImage(ByteView pack, const PackEntry& entry, int image, MediaHandle& handle) {
    ByteReader reader(pack, entry.at + tve::kNameSize + 4 * static_cast<size_t>(image));
    const uint32_t offset = reader.littleEndian(4);
    reader.seek(entry.at + tve::kNameSize + 4 * tve::kMaxImages + 4 * static_cast<size_t>(image));
    const uint32_t size = reader.littleEndian(4);
    if (!reader.ok() || offset > pack.size() || size > pack.size() - offset) return;
    if (!SetMediaSize(handle, static_cast<int32_t>(size))) return;
    MemCpyMedia2(handle, 0, pack.data(), static_cast<int32_t>(offset), static_cast<int32_t>(size),
                 MediaCopy::Bytes);
}

void loadWhole(const Bytes& pack, std::string_view entry, std::span<MediaHandle> handles, int& loaded) {
    loaded = LoadResourceImage(pack, entry, handles, -1, -1);
}
}  // namespace

std::span<const EffectSet> effectSets() {
    static const EffectSet all[] = {
#define EFFECT_SET(global, entry, capacity, released) \
    {entry, global.records, &g_LoadImgCnt_##global, released},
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
        for (const EffectSet& set : effectSets())
            if (std::ranges::none_of(out, [&](const PackedSet& known) { return known.entry == set.entry; }))
                out.push_back({"effect_common.tve", set.entry, static_cast<int>(set.handles.size())});
        return out;
    }();
    return all;
}

void setResourceReader(ResourceReader reader) {
    g_resourceReader = reader ? reader : readBundleResource;
}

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
    PackEntry entry;
    if (!findEntry(pack, name, entry)) return 0;
    int start = first, wanted = count;
    if (first == -1 || count == -1 || count >= entry.imageCount || first < 0) {
        start = 0;
        wanted = entry.imageCount;
    }
    // At least one image is copied, even from a group of none, as the pack's readers expect.
    const int copies = std::min<int>(std::max(wanted, 1), static_cast<int>(handles.size()));
    for (int j = 0; j < copies; ++j) copyImage(pack, entry, start + j, handles[j]);
    return std::min<int>(wanted, static_cast<int>(handles.size()));
}

int UnLoadResourceImage(std::span<MediaHandle> handles, int count) {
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
