#include "runtime/arena_image.h"

#include <vector>

#include "platform/graphics.h"
#include "platform/pact.h"
#include "runtime/screen.h"

uint16_t g_tileBuffer[kTileSize * kTileSize];

namespace {

/// What has been uploaded for one block. A ground tile may also be drawn as an upper-layer image,
/// so a block can hold both kinds at once.
struct TextureSlot {
    bool used = false;
    GrpImage* image = nullptr;
    uint32_t tile = 0;
};

// Slot numbers start at 1, so that 0 in a header means none.
std::vector<TextureSlot> slots;
int liveTextures = 0;

constexpr int kAlphaOfLevel[] = {255, 191, 127, 63, 0};
constexpr int kQuarterTurnDegrees[] = {0, 90, 180, 270};

TextureSlot* slotOf(const MediaBlockHeader& header) {
    if (header.attachmentKind == MediaAttachmentKind::None) return nullptr;
    const int32_t n = header.attachment;
    if (n < 1 || n > static_cast<int32_t>(slots.size()) || !slots[n - 1].used) return nullptr;
    return &slots[n - 1];
}

/// The block's slot, made when it has none.
TextureSlot& claimSlot(MediaHandle block) {
    if (TextureSlot* slot = slotOf(WV_mediaHeader(block))) return *slot;
    size_t n = 0;
    while (n < slots.size() && slots[n].used) ++n;
    if (n == slots.size()) slots.emplace_back();
    slots[n] = {.used = true};
    // The image kind is recorded whenever an image exists; a tile alone records the texture kind.
    WV_setMediaAttachment(block, MediaAttachmentKind::Texture, static_cast<int32_t>(n + 1));
    return slots[n];
}

int textureSide(int size) {
    int side = 2;
    while (side < size) side *= 2;
    return side;
}

struct Rgb {
    uint8_t red = 0, green = 0, blue = 0;
};

Rgb paletteEntry(std::span<const uint8_t> palette, int index) {
    const size_t at = static_cast<size_t>(index) * 3;
    if (at + 3 > palette.size()) return {};
    return {palette[at], palette[at + 1], palette[at + 2]};
}

/// RGBA rows for the platform, bottom row first, padded to powers of two with clear rows in front.
std::vector<uint8_t> imagePixels(const ArenaImage& image, int texWidth, int texHeight) {
    std::vector<uint8_t> rgba(static_cast<size_t>(texWidth) * texHeight * 4, 0);
    for (int row = 0; row < image.height; ++row) {
        const int bufferRow = texHeight - 1 - row;  // the top row goes last
        for (int col = 0; col < image.width; ++col) {
            const int index = image.pixels[static_cast<size_t>(row) * image.width + col];
            if (image.transparent && index == 0) continue;
            if (index >= image.paletteSize) continue;  // outside the palette: shown as clear
            const Rgb c = paletteEntry(image.palette, index);
            uint8_t* out = &rgba[(static_cast<size_t>(bufferRow) * texWidth + col) * 4];
            out[0] = c.red;
            out[1] = c.green;
            out[2] = c.blue;
            out[3] = 255;
        }
    }
    return rgba;
}

GrpImage* imageTexture(MediaHandle block, const ArenaImage& image) {
    if (const TextureSlot* slot = slotOf(WV_mediaHeader(block)); slot && slot->image) return slot->image;
    const int texWidth = textureSide(image.width), texHeight = textureSide(image.height);
    const std::vector<uint8_t> rgba = imagePixels(image, texWidth, texHeight);
    GrpImage* made = nullptr;
    if (WV_grpCreateImage(&made, rgba.data(), 0, static_cast<int>(rgba.size()), texWidth, texHeight) != 0 ||
        !made)
        return nullptr;
    TextureSlot& slot = claimSlot(block);
    slot.image = made;
    ++liveTextures;
    WV_setMediaAttachment(block, MediaAttachmentKind::Image, WV_mediaHeader(block).attachment);
    return made;
}

/// A tile's palette and its 32 x 32 indices; its own size and hot spot bytes are not read.
bool readTile(MediaHandle block, std::span<const uint8_t>& palette, std::span<const uint8_t>& pixels) {
    const std::span<const uint8_t> bytes = WV_mediaBytes(block);
    if (bytes.size() < kArenaImageHeadSize) return false;
    const size_t paletteBytes = size_t{bytes[6]} * 3;
    const size_t need = kArenaImageHeadSize + paletteBytes + kTileSize * kTileSize;
    if (bytes.size() < need) return false;
    palette = bytes.subspan(kArenaImageHeadSize, paletteBytes);
    pixels = bytes.subspan(kArenaImageHeadSize + paletteBytes, kTileSize * kTileSize);
    return true;
}

uint16_t rgb565(Rgb c) {
    return static_cast<uint16_t>((c.red >> 3) << 11 | (c.green >> 2) << 5 | (c.blue >> 3));
}

uint32_t tileTexture(MediaHandle block) {
    if (const TextureSlot* slot = slotOf(WV_mediaHeader(block)); slot && slot->tile) return slot->tile;
    std::span<const uint8_t> palette, pixels;
    if (!readTile(block, palette, pixels)) return 0;
    for (int row = 0; row < kTileSize; ++row) {
        const int bufferRow = kTileSize - 1 - row;  // bottom row first
        for (int col = 0; col < kTileSize; ++col)
            g_tileBuffer[bufferRow * kTileSize + col] =
                rgb565(paletteEntry(palette, pixels[row * kTileSize + col]));
    }
    uint32_t texture = 0;
    WV_grpCreateTile(&texture, g_tileBuffer, kTileSize, kTileSize);
    if (texture == 0) return 0;
    claimSlot(block).tile = texture;
    ++liveTextures;
    return texture;
}

int degreesOf(int rotation) {
    if (rotation >= kRotateNone && rotation <= kRotateThreeQuarters) return kQuarterTurnDegrees[rotation];
    return rotation;
}

/// The steps both image draws share: rotation about (x, y), the mirror about the hot spot's line.
void drawImage(int x, int y, const ArenaImage& image, GrpImage* texture, int mirror, int rotation,
               GrpContext& context) {
    if (rotation != 0) {
        const int centre[2] = {x, y};
        TK_grpSetContext(&context, kGrpKeyCenter, centre);
        TK_grpSetContext(&context, kGrpKeyRotation, degreesOf(rotation));
    }
    int left = x - image.hotX;
    const int top = y - image.hotY;
    if (mirror != 0) {
        const int scale[2] = {-100, 100};
        const int centre[2] = {x + image.hotX - image.width, top};
        TK_grpSetContext(&context, kGrpKeyScale, scale);
        TK_grpSetContext(&context, kGrpKeyCenter, centre);
        left = x + image.hotX - 2 * image.width;
    }
    TK_grpDrawImage(WV_pLBuffer, left, top, image.width, image.height, texture, 0, 0, &context);
}

GrpContext clippedContext() {
    GrpContext context;
    TK_grpInitContext(&context);
    const int clip[4] = {WV_nClipMinX, WV_nClipMinY, WV_nClipMaxX, WV_nClipMaxY};
    TK_grpSetContext(&context, kGrpKeyClip, clip);
    return context;
}

}  // namespace

std::optional<ArenaImage> readArenaImage(MediaHandle block) {
    const std::span<uint8_t> bytes = WV_mediaBytes(block);
    if (bytes.size() < kArenaImageHeadSize) return std::nullopt;
    ArenaImage image{
        .kind = static_cast<int8_t>(bytes[0]),
        .width = bytes[1],
        .height = bytes[2],
        .hotX = static_cast<int8_t>(bytes[3]),
        .hotY = static_cast<int8_t>(bytes[4]),
        .transparent = bytes[5] != 0,
        .paletteSize = bytes[6],
    };
    const size_t paletteBytes = static_cast<size_t>(image.paletteSize) * 3;
    const size_t pixelCount = static_cast<size_t>(image.width) * image.height;
    if (pixelCount == 0 || bytes.size() < kArenaImageHeadSize + paletteBytes + pixelCount)
        return std::nullopt;
    image.palette = bytes.subspan(kArenaImageHeadSize, paletteBytes);
    image.pixels = bytes.subspan(kArenaImageHeadSize + paletteBytes, pixelCount);
    return image;
}

const char* arenaImageProblem(ByteView bytes) {
    if (bytes.size() < kArenaImageHeadSize) return "shorter than an image head";
    const int kind = static_cast<int8_t>(bytes[0]);
    const int width = bytes[1], height = bytes[2], paletteSize = bytes[6];
    if (kind < kArenaImageFirstColouredKind) return "kind below 9";
    if (width == 0 || height == 0) return "width or height 0";
    if (paletteSize == 0) return "empty palette";
    const size_t pixelsAt = kArenaImageHeadSize + size_t{3} * paletteSize;
    if (bytes.size() < pixelsAt + size_t{1} * width * height) return "pixels missing";
    for (const uint8_t index : bytes.subspan(pixelsAt, size_t{1} * width * height))
        if (index >= paletteSize) return "pixel outside the palette";
    return nullptr;
}

void CreateImageTex(MediaHandle block) {
    if (const auto image = readArenaImage(block)) imageTexture(block, *image);
}

void CopyImageEx(int x, int y, MediaHandle block, int alphaLevel, int, int mirror, int rotation) {
    const auto image = readArenaImage(block);
    if (!image) return;
    GrpImage* texture = imageTexture(block, *image);
    if (!texture) return;
    GrpContext context = clippedContext();
    const int scale[2] = {WV_pGC.scaleX, WV_pGC.scaleY};
    const int centre[2] = {WV_pGC.centerX, WV_pGC.centerY};
    TK_grpSetContext(&context, kGrpKeyScale, scale);
    TK_grpSetContext(&context, kGrpKeyCenter, centre);
    const bool known = alphaLevel >= 0 && alphaLevel < static_cast<int>(std::size(kAlphaOfLevel));
    TK_grpSetContext(&context, kGrpKeyAlpha, known ? kAlphaOfLevel[alphaLevel] : 255);
    drawImage(x, y, *image, texture, mirror, rotation, context);
}

void CopyImage(int x, int y, MediaHandle block) {
    CopyImageEx(x, y, block, 0, 0, 0, 0);
}

void CopyImageDir(int x, int y, MediaHandle block, int mirror) {
    CopyImageEx(x, y, block, 0, 0, mirror, 0);
}

void CopyImageEffect(int x, int y, MediaHandle block, int mirror, int rotation, int blendMode) {
    const auto image = readArenaImage(block);
    if (!image) return;
    GrpImage* texture = imageTexture(block, *image);
    if (!texture) return;
    GrpContext context = clippedContext();
    TK_grpSetContext(&context, kGrpKeyBlendMode, blendMode);
    drawImage(x, y, *image, texture, mirror, rotation, context);
}

void CopyImageSpeedEx(int x, int y, MediaHandle block, int) {
    const GroundTile tile{x, y, block};
    CopyGroundTiles(std::span(&tile, 1));
}

void CopyGroundTiles(std::span<const GroundTile> tiles) {
    // The tiles lie side by side, so the order they are drawn in does not matter: each texture is
    // drawn once, over all its squares, as two triangles a square in the order and turn of the
    // strip of one tile.
    struct Squares {
        uint32_t texture;
        std::vector<GLfixed> vertices, coords;
    };
    static std::vector<Squares> byTexture;
    size_t used = 0;
    for (const GroundTile& tile : tiles) {
        const uint32_t texture = tileTexture(tile.block);
        if (texture == 0) continue;
        size_t n = 0;
        while (n < used && byTexture[n].texture != texture) ++n;
        if (n == used) {
            if (used == byTexture.size()) byTexture.emplace_back();
            Squares& fresh = byTexture[used++];
            fresh.texture = texture;
            fresh.vertices.clear();
            fresh.coords.clear();
        }
        const GLfixed left = tile.x * 65536, top = tile.y * 65536, right = (tile.x + kTileSize) * 65536,
                      bottom = (tile.y + kTileSize) * 65536;
        // Corners a (left top), b (left bottom), c (right top), d (right bottom): triangles abc, cbd.
        byTexture[n].vertices.insert(byTexture[n].vertices.end(), {left, top, left, bottom, right, top, right,
                                                                   top, left, bottom, right, bottom});
        byTexture[n].coords.insert(byTexture[n].coords.end(),
                                   {0, 65536, 0, 0, 65536, 65536, 65536, 65536, 0, 0, 65536, 0});
    }
    for (size_t n = 0; n < used; ++n) {
        const Squares& squares = byTexture[n];
        pactPushAttrib();
        pactEnable(GL_BLEND);
        pactEnable(GL_TEXTURE_2D);
        pactBindTexture(GL_TEXTURE_2D, squares.texture);
        pactColor4x(65536, 65536, 65536, 65536);
        pactVertexPointer(2, GL_FIXED, 0, squares.vertices.data());
        pactTexCoordPointer(2, GL_FIXED, 0, squares.coords.data());
        pactDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(squares.vertices.size() / 2));
        pactPopAttrib();
    }
}

int GetPaletteColorRGB(MediaHandle block, int n, int rgb[3]) {
    const auto image = readArenaImage(block);
    if (!image || n < 0 || n >= image->paletteSize) return -1;
    const Rgb c = image->kind < kArenaImageFirstColouredKind ? Rgb{} : paletteEntry(image->palette, n);
    rgb[0] = c.red;
    rgb[1] = c.green;
    rgb[2] = c.blue;
    return 0;
}

int SetPaletteColorRGB(MediaHandle block, int n, int r, int g, int b) {
    const auto image = readArenaImage(block);
    if (!image || n < 0 || n >= image->paletteSize) return -1;
    uint8_t* entry = &image->palette[static_cast<size_t>(n) * 3];
    entry[0] = static_cast<uint8_t>(r);
    entry[1] = static_cast<uint8_t>(g);
    entry[2] = static_cast<uint8_t>(b);
    MediaBlockHeader header = WV_mediaHeader(block);
    WV_releaseMediaAttachment(header);
    WV_setMediaAttachment(block, MediaAttachmentKind::None, 0);
    return 0;
}

void WV_releaseMediaAttachment(MediaBlockHeader& header) {
    if (TextureSlot* slot = slotOf(header)) {
        if (slot->image) {
            TK_grpDestroyImage(slot->image);
            --liveTextures;
        }
        if (slot->tile) {
            const GLuint name = slot->tile;
            pactDeleteTextures(1, &name);
            --liveTextures;
        }
        *slot = {};
    }
    header.attachment = 0;
    header.attachmentKind = MediaAttachmentKind::None;
}

const GrpImage* WV_imageTexture(MediaHandle block) {
    const TextureSlot* slot = slotOf(WV_mediaHeader(block));
    return slot ? slot->image : nullptr;
}

int WV_liveImageTextures() {
    return liveTextures;
}
