#include "runtime/arena_image.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "host/gl_state.h"
#include "host/target_copy.h"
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
// Counts the tile textures made and deleted, so that a texture name that GL gives again to a new
// tile is never taken for the old one.
uint64_t tileTextureChanges = 0;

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
    ++tileTextureChanges;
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

namespace {

/// Everything the pixels of a ground drawing depend on, but for the pixels of its tiles' textures.
struct GroundKey {
    std::vector<std::array<int32_t, 3>> tiles;  // x, y and texture of each square drawn
    uint64_t tileTextures = 0;                  // `tileTextureChanges` then
    uint32_t attributes = 0;                    // the renderer's attribute word during the draws
    host::gl::State state;                      // the GL state they are asked under, but the texture
    std::array<GLfixed, 48> matrices{};         // projection, model-view and texture matrices
    bool known = false;

    bool operator==(const GroundKey&) const = default;
};

/// The ground drawn in the last frames and a copy of the drawing target just after it was drawn.
/// A camera that stands still draws the same ground frame after frame: it is then put back from
/// the copy, which gives the same pixels as drawing it, rather than shaded again.
struct GroundCopy {
    GroundKey last;    // the ground drawn last
    GroundKey copied;  // the ground the copy holds
    host::TargetCopy copy;
};

GroundCopy& groundCopy() {
    // Never destroyed: at exit, GL and the display may already be gone.
    static GroundCopy& ground = *new GroundCopy;
    return ground;
}

void squareCorners(const GroundTile& tile, GLfixed out[4]) {
    out[0] = tile.x * 65536;
    out[1] = tile.y * 65536;
    out[2] = (tile.x + kTileSize) * 65536;
    out[3] = (tile.y + kTileSize) * 65536;
}

/// The state the ground's draws are made under, as CopyGroundTiles sets it around each draw.
void keyState(GroundKey& key) {
    pactPushAttrib();
    pactEnable(GL_BLEND);
    pactEnable(GL_TEXTURE_2D);
    pactColor4x(65536, 65536, 65536, 65536);
    key.attributes = g_pactState.attributes;
    key.state = host::gl::askedState();
    key.state.texture = 0;
    pactPopAttrib();
    glGetFixedv(GL_PROJECTION_MATRIX, &key.matrices[0]);
    glGetFixedv(GL_MODELVIEW_MATRIX, &key.matrices[16]);
    glGetFixedv(GL_TEXTURE_MATRIX, &key.matrices[32]);
}

/// Whether the drawn ground replaces every pixel of the viewport whatever lay there before: opaque
/// tiles (they are RGB565) drawn as they are with a blend that keeps none of the destination, without the
/// renderer's constant alpha, lighting, depth test, culling or a colour array, unclipped, their
/// squares covering the viewport on whole pixels.
bool groundCoversViewport(const GroundKey& key, std::span<const GroundTile> tiles) {
    using namespace PactAttr;
    if (key.attributes & (kConstantAlpha | kLighting | kDepthTest | kCullFace | kColorArray | kToonShade))
        return false;
    const host::gl::State& s = key.state;
    if (s.blendSource != GL_SRC_ALPHA && s.blendSource != GL_ONE) return false;
    if (s.blendDestination != GL_ONE_MINUS_SRC_ALPHA && s.blendDestination != GL_ZERO) return false;
    // The texture as it is, times white: other modes (the combiner of the constant alpha) may take
    // their alpha from elsewhere.
    if (s.envMode != GL_MODULATE && s.envMode != GL_REPLACE) return false;
    // The vertex and texture arrays on, the colour array off (in the order host::gl keeps them).
    if (!s.clientArrays[0] || !s.clientArrays[1] || s.clientArrays[2]) return false;
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    if (host::gl::enabled(GL_SCISSOR_TEST)) {
        const auto& box = s.scissorBox;
        if (box[0] > viewport[0] || box[1] > viewport[1] || box[0] + box[2] < viewport[0] + viewport[2] ||
            box[1] + box[3] < viewport[1] + viewport[3])
            return false;
    }
    const int width = viewport[2], height = viewport[3];
    if (width <= 0 || height <= 0) return false;

    // Window position of a corner: projection x model-view, then the viewport.
    const auto at = [&](int m, int row, int column) { return key.matrices[m + column * 4 + row] / 65536.0; };
    const auto window = [&](double x, double y, double out[2]) {
        double eye[4], clip[4];
        for (int row = 0; row < 4; ++row) eye[row] = at(16, row, 0) * x + at(16, row, 1) * y + at(16, row, 3);
        for (int row = 0; row < 4; ++row)
            clip[row] = at(0, row, 0) * eye[0] + at(0, row, 1) * eye[1] + at(0, row, 2) * eye[2] +
                        at(0, row, 3) * eye[3];
        if (clip[3] == 0) return false;
        out[0] = viewport[0] + (clip[0] / clip[3] + 1) * width / 2;
        out[1] = viewport[1] + (clip[1] / clip[3] + 1) * height / 2;
        return true;
    };
    std::vector<bool> covered(static_cast<size_t>(width) * height, false);
    for (const GroundTile& tile : tiles) {
        if (tileTexture(tile.block) == 0) continue;
        GLfixed edge[4];
        squareCorners(tile, edge);
        double a[2], d[2];
        if (!window(edge[0] / 65536.0, edge[1] / 65536.0, a) ||
            !window(edge[2] / 65536.0, edge[3] / 65536.0, d))
            return false;
        double b[2], c[2];
        if (!window(edge[0] / 65536.0, edge[3] / 65536.0, b) ||
            !window(edge[2] / 65536.0, edge[1] / 65536.0, c))
            return false;
        // A square stays an upright rectangle: a quarter turn at most, no shear.
        const bool upright = std::abs(b[0] - a[0]) < 1e-3 && std::abs(c[1] - a[1]) < 1e-3;
        const bool turned = std::abs(b[1] - a[1]) < 1e-3 && std::abs(c[0] - a[0]) < 1e-3;
        if (!upright && !turned) return false;
        // The pixels whose centres lie inside it by more than the rasteriser's rounding of corners.
        // Neighbours share their edges, so a centre on an edge between them is drawn by one of
        // them; counting it for neither only makes the answer no.
        constexpr double kMargin = 1.0 / 64;
        const auto first = [&](double low) { return static_cast<int>(std::floor(low + kMargin - 0.5)) + 1; };
        const auto last = [&](double high) { return static_cast<int>(std::ceil(high - kMargin - 0.5)) - 1; };
        const int x0 = std::max(0, first(std::min(a[0], d[0])) - viewport[0]);
        const int x1 = std::min(width - 1, last(std::max(a[0], d[0])) - viewport[0]);
        const int y0 = std::max(0, first(std::min(a[1], d[1])) - viewport[1]);
        const int y1 = std::min(height - 1, last(std::max(a[1], d[1])) - viewport[1]);
        for (int y = y0; y <= y1 && x0 <= x1; ++y)
            std::fill(covered.begin() + static_cast<ptrdiff_t>(y) * width + x0,
                      covered.begin() + static_cast<ptrdiff_t>(y) * width + x1 + 1, true);
    }
    return std::find(covered.begin(), covered.end(), false) == covered.end();
}

/// Draws the tiles, one draw for each texture.
void drawGroundTiles(std::span<const GroundTile> tiles) {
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
        GLfixed edge[4];
        squareCorners(tile, edge);
        const GLfixed left = edge[0], top = edge[1], right = edge[2], bottom = edge[3];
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

}  // namespace

void CopyGroundTiles(std::span<const GroundTile> tiles) {
    GroundCopy& ground = groundCopy();
    if (host::gl::discardingDraws() || !host::TargetCopy::targetBound()) {
        ground.last.known = false;
        drawGroundTiles(tiles);
        return;
    }
    GroundKey key;
    key.known = true;
    key.tiles.reserve(tiles.size());
    for (const GroundTile& tile : tiles)
        key.tiles.push_back({tile.x, tile.y, static_cast<int32_t>(tileTexture(tile.block))});
    key.tileTextures = tileTextureChanges;  // textures made just now count
    keyState(key);

    if (key == ground.copied && ground.copy.held() && ground.copy.put()) {
        ground.last = std::move(key);
        return;
    }
    drawGroundTiles(tiles);
    // The second frame in a row with the same ground is copied: a camera on the move would pay a
    // copy every frame for nothing.
    if (key == ground.last && groundCoversViewport(key, tiles)) {
        ground.copied = ground.copy.take() ? key : GroundKey{};
    }
    ground.last = std::move(key);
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
            ++tileTextureChanges;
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
