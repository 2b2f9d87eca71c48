#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "game/data/image_packs.h"
#include "runtime/media_arena.h"

// Image packs built in memory and served as the bundle's resources.
namespace testpacks {

inline std::map<std::string, Bytes>& files() {
    static std::map<std::string, Bytes> all;
    return all;
}

inline void put32(Bytes& out, uint32_t value) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

/// A 2 x 2 picture whose single colour tells packs apart.
inline Bytes picture(uint8_t shade) {
    return Bytes{9, 2, 2, 0, 0, 0, 1, shade, shade, shade, 0, 0, 0, 0};
}

/// A pack with one entry of `count` pictures.
inline Bytes pack(std::string_view entry, int count, uint8_t shade = 200) {
    const Bytes image = picture(shade);
    Bytes out;
    put32(out, 1);
    Bytes name(tve::kNameSize, 0);
    std::copy(entry.begin(), entry.end(), name.begin());
    out.insert(out.end(), name.begin(), name.end());
    const size_t at = 4 + tve::kEntrySize;
    for (int i = 0; i < tve::kMaxImages; ++i)
        put32(out, i < count ? static_cast<uint32_t>(at + image.size() * i) : 0);
    for (int i = 0; i < tve::kMaxImages; ++i) put32(out, i < count ? static_cast<uint32_t>(image.size()) : 0);
    put32(out, 1);
    put32(out, static_cast<uint32_t>(count));
    for (int i = 0; i < count; ++i) out.insert(out.end(), image.begin(), image.end());
    return out;
}

inline bool read(std::string_view name, Bytes& out) {
    const auto found = files().find(std::string(name));
    if (found == files().end()) return false;
    out = found->second;
    return true;
}

/// Where the arena's next block of a fixed size lands: equal before and after when every block a
/// test made was freed again.
inline int32_t nextBlock() {
    MediaHandle probe = WV_mediaAlloc(256);
    const int32_t at = probe.offset;
    WV_mediaFree(probe);
    return at;
}

class PackTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(WV_initializeMediaDataFrom({}, 1 << 20));
        files().clear();
        setResourceReader(read);
    }
    void TearDown() override {
        setResourceReader(nullptr);
        WV_releaseMediaData();
    }
};

}  // namespace testpacks
