/*
 * Loads the bundle's index, archive and font resources whole into memory and hands each to the
 * matching WV_ "From" function, which does the actual setting up.
 */
#include <vector>

#include "platform/kernel.h"
#include "platform/resources.h"
#include "runtime/media_arena.h"
#include "runtime/screen.h"

// The bundle's side of the arena and the screen: reading the archive, its index and the palette file.

namespace {

// A size or read count of zero or below gives an empty vector, so failure reaches the callers only
// as no bytes. The last resize drops whatever part was not filled.
std::vector<uint8_t> readResource(const char* name) {
    int size = 0;
    const ResourceRef reference = TK_knlGetResourceID(name, &size);
    std::vector<uint8_t> bytes(static_cast<size_t>(size > 0 ? size : 0));
    const int read = TK_knlGetResource(reference, bytes.data(), static_cast<int>(bytes.size()));
    bytes.resize(static_cast<size_t>(read > 0 ? read : 0));
    return bytes;
}

}  // namespace

void WV_initializeMediaDataOffset() {
    WV_initializeMediaDataOffsetFrom(readResource("didedeve.bdx"));
}

bool WV_initializeMediaData() {
    return WV_initializeMediaDataFrom(readResource("didedeve.bar"));
}

int WV_initializeScreenBuffer() {
    return WV_initializeScreenBufferFrom(readResource("font.bar"));
}

bool WV_textsDropFinalBreak() {
    const int language = GetLangConfig_iPhone();
    return language == kLangFrench || language == kLangSimplifiedChinese ||
           language == kLangTraditionalChinese;
}
