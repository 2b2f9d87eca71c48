// Images: PNG resources, the runtime's pictures and ground tiles, each made into a texture once.

#include <GLES/gl.h>

#include <cstdio>
#include <cstring>
#include <new>

#include "host/png.h"
#include "platform/graphics.h"
#include "platform/kernel.h"
#include "platform/pact.h"

namespace {

enum class TextureFormat { Rgba8888, Rgba5551 };

// The object sits in a TK_knlCalloc block, so it is ended by a destructor call and TK_knlFree, not
// by delete. Null when memory runs out.
GrpImage* allocateImage() {
    void* block = TK_knlCalloc(sizeof(GrpImage));
    return block ? new (block) GrpImage{} : nullptr;
}

// Five bits of each colour and one of coverage.
uint16_t packRgba5551(const uint8_t* pixel) {
    // The low three bits of each colour are dropped, and an alpha of 1 counts as full coverage
    // just as 255 does. Pixel (255, 128, 0, 255) becomes 0xF800 | 0x0400 | 1 = 0xFC01.
    return static_cast<uint16_t>(((pixel[0] >> 3) << 11) | ((pixel[1] >> 3) << 6) | ((pixel[2] >> 3) << 1) |
                                 (pixel[3] != 0 ? 1 : 0));
}

// Opaque magenta is the pictures' old transparent colour; it keeps its colour bytes.
void applyColourKey(std::vector<uint8_t>& pixels) {
    // Has to run before packing, since packRgba5551 takes its coverage bit from the alpha written
    // here.
    for (size_t i = 0; i + 3 < pixels.size(); i += 4)
        if (pixels[i] == 255 && pixels[i + 1] == 0 && pixels[i + 2] == 255) pixels[i + 3] = 0;
}

// glTexImage2D copies the pixels, so the caller may free them on return. The new texture stays
// bound, which createFromPng relies on for the wrap settings it adds afterwards.
GLuint uploadTexture(int width, int height, GLenum format, GLenum type, const void* pixels) {
    GLint alignment = 4;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    // Rows come tightly packed: a 16-bit row of 3 pixels is 6 bytes, and under an alignment of 4
    // GL would step 8 and shear the picture.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    GLuint texture = 0;
    pactGenTextures(1, &texture);
    pactBindTexture(GL_TEXTURE_2D, texture);
    pactTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(format), width, height, 0, format, type, pixels);
    // No mipmaps are loaded, and GL's default minifying filter expects them; without this line the
    // texture would be incomplete.
    pactTexParameterx(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    pactTexParameterx(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
    return texture;
}

std::vector<uint16_t> packPicture(const uint8_t* rgba, size_t pixelCount) {
    std::vector<uint16_t> packed(pixelCount);
    for (size_t i = 0; i < pixelCount; ++i) packed[i] = packRgba5551(rgba + 4 * i);
    return packed;
}

// Gives 0 and the image, -1 when the bytes are missing or do not decode, or kGrpNoMemory; after a
// failure *out is null.
int createFromPng(GrpImage** out, void* bytes, int length, TextureFormat format) {
    host::RgbaPicture picture;
    std::string error;
    const bool decoded =
        bytes && length > 0 &&
        host::decodePng(static_cast<const uint8_t*>(bytes), static_cast<size_t>(length), &picture, &error);
    // The decoded pixels live in `picture`, so the input can go now and no return below has to
    // free it. Null is fine here, as std::free ignores it.
    TK_knlFree(bytes);
    *out = nullptr;
    if (!decoded) {
        std::fprintf(stderr, "velmor: a picture does not decode: %s\n", error.c_str());
        return -1;
    }
    GrpImage* image = allocateImage();
    if (!image) return kGrpNoMemory;
    applyColourKey(picture.pixels);
    GrpFrameBuffer& fb = image->frameBuffer;
    fb.width = picture.width;
    fb.height = picture.height;
    // Both fields describe the decoded picture, 400 bytes a line at width 100, whichever texture
    // format is chosen.
    fb.bitsPerPixel = 32;
    fb.bytesPerLine = picture.width * 4;
    if (format == TextureFormat::Rgba8888) {
        fb.id = uploadTexture(fb.width, fb.height, GL_RGBA, GL_UNSIGNED_BYTE, picture.pixels.data());
    } else {
        const std::vector<uint16_t> packed = packPicture(picture.pixels.data(), picture.pixels.size() / 4);
        fb.id = uploadTexture(fb.width, fb.height, GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1, packed.data());
    }
    pactTexParameterx(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    pactTexParameterx(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    pactEnable(GL_TEXTURE_2D);
    *out = image;
    return 0;
}

}  // namespace

int TK_grpCreateImage(GrpImage** image, void* bytes, int /*reserved*/, int length) {
    return createFromPng(image, bytes, length, TextureFormat::Rgba8888);
}

int TKX_grpCreateImage5551(GrpImage** image, void* bytes, int /*reserved*/, int length) {
    return createFromPng(image, bytes, length, TextureFormat::Rgba5551);
}

int WV_grpCreateImage(GrpImage** out, const uint8_t* pixels, int /*reserved*/, int byteCount, int width,
                      int height) {
    *out = nullptr;
    if (width <= 0 || height <= 0 || !pixels) return -1;
    GrpImage* image = allocateImage();
    const size_t rowBytes = static_cast<size_t>(width) * 4;
    const size_t total = rowBytes * static_cast<size_t>(height);
    // One test covers both allocations: `work` is null when either failed, and the image record is
    // then freed if it exists.
    auto* work = static_cast<uint8_t*>(image ? TK_knlCalloc(total) : nullptr);
    if (!work) {
        if (image) TK_knlFree(image);
        return kGrpNoMemory;
    }
    GrpFrameBuffer& fb = image->frameBuffer;
    fb.width = width;
    fb.height = height;
    fb.bitsPerPixel = 8;
    fb.bytesPerLine = width;
    // The runtime's pictures run bottom row first: the last row given becomes texture row 0. A
    // short picture leaves its missing rows transparent.
    const size_t given = byteCount > 0 ? std::min(total, static_cast<size_t>(byteCount)) : 0;
    // For 2 x 3 pixels and 20 bytes given, rowBytes is 8: row 0 goes to offset 16, row 1 to 8, and
    // row 2 copies its 4 remaining bytes to offset 0. The pixel left over stays zero from
    // TK_knlCalloc.
    for (int row = 0; row < height; ++row) {
        const size_t from = static_cast<size_t>(row) * rowBytes;
        if (from >= given) break;
        const size_t to = static_cast<size_t>(height - 1 - row) * rowBytes;
        std::memcpy(work + to, pixels + from, std::min(rowBytes, given - from));
    }
    const std::vector<uint16_t> packed = packPicture(work, static_cast<size_t>(width) * height);
    fb.id = uploadTexture(width, height, GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1, packed.data());
    TK_knlFree(work);
    *out = image;
    return 0;
}

// The pixels are read as width x height 16-bit values. No GrpImage is made, so the caller keeps
// the name and deletes the texture itself.
uint32_t WV_grpCreateTile(uint32_t* texture, const void* pixels, int width, int height) {
    const GLuint name = uploadTexture(width, height, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, pixels);
    if (texture) *texture = name;
    return name;
}

void TK_grpDestroyImage(GrpImage* image) {
    if (!image) return;
    pactDeleteTextures(1, &image->frameBuffer.id);
    image->~GrpImage();
    TK_knlFree(image);
}
