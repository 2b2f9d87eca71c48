/*
 * Keeps a fixed array of slots, each pairing a buffer of alpha bytes with a GL texture of the same
 * size. Ex_StringInitialize creates them and has to run, with a GL context current, before a text
 * can be set or drawn. Ex_grpInitMSG rewinds the shared slot index, and Ex_grpSetMSG then steps it
 * on, renders the text into that slot's buffer and uploads it. Ex_grpDrawMSG needs only the handle
 * and a context, so a label stays usable until a rewind lets a later text take its slot.
 */
#include "game/overlay/text_textures.h"

#include <GLES/gl.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "host/font.h"
#include "host/gl_state.h"
#include "platform/kernel.h"
#include "platform/pact.h"

int g_ExLoad = 0;
uint8_t g_StrIndex = 0;

namespace {

constexpr int kSlotBytes = kTextTextureWidth * kTextTextureHeight;

struct TextSlot {
    uint8_t* pixels = nullptr;
    GLuint texture = 0;
    int width = 0;
    int height = 0;
};

TextSlot g_slots[kTextTextureSlots];

// Sends the whole buffer, so nothing of an earlier text survives in the texture. Leaves the
// texture bound, which Ex_StringInitialize relies on for its filter calls.
void uploadSlot(const TextSlot& slot) {
    pactBindTexture(GL_TEXTURE_2D, slot.texture);
    pactTexImage2D(GL_TEXTURE_2D, 0, GL_ALPHA, kTextTextureWidth, kTextTextureHeight, 0, GL_ALPHA,
                   GL_UNSIGNED_BYTE, slot.pixels);
}

bool validHandle(int handle) {
    return handle >= 0 && handle < kTextTextureSlots;
}

}  // namespace

void Ex_StringInitialize() {
    // The loop below resets each slot before filling it, so live buffers and texture names have to
    // be released first or they would leak.
    if (g_ExLoad) Ex_StringFinalize();
    for (TextSlot& slot : g_slots) {
        slot = {};
        slot.pixels = static_cast<uint8_t*>(TK_knlCalloc(kSlotBytes));
        pactGenTextures(1, &slot.texture);
        uploadSlot(slot);
        // Only level 0 is uploaded. GL's default minifying filter wants mipmaps and would leave
        // the texture incomplete.
        pactTexParameterx(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        pactTexParameterx(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    }
    g_ExLoad = 1;
}

void Ex_StringFinalize() {
    if (!g_ExLoad) return;
    for (TextSlot& slot : g_slots) {
        if (slot.texture) pactDeleteTextures(1, &slot.texture);
        TK_knlFree(slot.pixels);
        slot = {};
    }
    g_ExLoad = 0;
}

void Ex_grpInitMSG() {
    g_StrIndex = 0;
}

void Ex_grpSetMSG(int* handle, const char* text, int fontSize) {
    if (!g_ExLoad || !handle) return;
    ++g_StrIndex;
    if (g_StrIndex >= kTextTextureSlots) {
        // At most 31 texts between two starts; the rest get no slot.
        *handle = 0;
        // Held at 31 so that the next call steps to 32 and is refused too. Left to run on, the
        // byte would wrap to 0 and overwrite slots in use.
        g_StrIndex = kTextTextureSlots - 1;
        return;
    }
    TextSlot& slot = g_slots[g_StrIndex];
    std::memset(slot.pixels, 0, kSlotBytes);
    const std::string_view line = text ? std::string_view(text) : std::string_view();
    host::SystemFont* font = host::SystemFont::shared();
    if (font) {
        const host::TextExtent extent = font->measure(fontSize, line);
        // Stored as measured, so Ex_grpGetMSG may report a width above 512; Ex_grpDrawMSG clamps
        // it to what the texture holds.
        slot.width = extent.width;
        slot.height = extent.height;
        // Row 0 of the texture is its bottom, as the quad below expects.
        font->render(fontSize, line, slot.pixels, kTextTextureWidth, kTextTextureHeight, kTextTextureWidth, 0,
                     0, true);
    } else {
        // The handle is still handed out, but a zero size makes Ex_grpDrawMSG skip the slot.
        slot.width = 0;
        slot.height = 0;
    }
    uploadSlot(slot);
    *handle = g_StrIndex;
}

int Ex_grpGetMSG(int handle, int which) {
    if (!validHandle(handle)) return -1;
    if (which == 0) return g_slots[handle].width;
    if (which == 1) return g_slots[handle].height;
    return 0;
}

void Ex_grpDrawMSG(GrpFrameBuffer*, int x, int y, int handle, const GrpContext* context) {
    if (!g_ExLoad || !validHandle(handle) || handle == 0 || !context) return;
    const TextSlot& slot = g_slots[handle];
    const int w = std::min(slot.width, kTextTextureWidth), h = std::min(slot.height, kTextTextureHeight);
    if (w <= 0 || h <= 0) return;
    x += context->offsetX;
    y += context->offsetY;
    pactBindTexture(GL_TEXTURE_2D, slot.texture);
    pactPushAttrib();
    const int clip[4] = {context->clipX1, context->clipY1, context->clipX2, context->clipY2};
    __grpSetMSGClipping(clip);
    pactEnable(GL_BLEND);
    pactModeBlend(kPactBlendAlpha);
    pactEnable(GL_TEXTURE_2D);
    // Screen positions become 16.16 fixed point: -1 turns into 0xFFFF0000, which reads as -1.0.
    const auto fixed = [](int v) { return static_cast<GLfixed>(static_cast<uint32_t>(v) << 16); };
    const auto ratio = [](int v, int size) { return static_cast<GLfixed>(int64_t{v} * 65536 / size); };
    const int colour = context->color;
    // Multiplying by 257 spreads 0-255 over 0-65535, so 255 comes out just under 1.0 (0x10000).
    pactColor4x(((colour >> 16) & 0xFF) * 257, ((colour >> 8) & 0xFF) * 257, (colour & 0xFF) * 257, 0x10000);
    const GLfixed vertices[8] = {fixed(x),     fixed(y - h), fixed(x),     fixed(y),
                                 fixed(x + w), fixed(y - h), fixed(x + w), fixed(y)};
    // The text fills the top h rows of the texture, so its lower edge lies at 1 - h/16. With h =
    // 12 and w = 128, top is 65536 - 49152 = 16384 and right is 16384, both 0.25.
    const GLfixed one = 0x10000, top = one - ratio(h, kTextTextureHeight),
                  right = ratio(w, kTextTextureWidth);
    const GLfixed coords[8] = {0, one, 0, top, right, one, right, top};
    pactVertexPointer(2, GL_FIXED, 0, vertices);
    pactTexCoordPointer(2, GL_FIXED, 0, coords);
    pactDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    pactPopAttrib();
}

void __grpSetMSGClipping(const int* clip) {
    if (!clip || clip[0] == -1) {
        host::gl::setEnabled(GL_SCISSOR_TEST, false);
        return;
    }
    // The axes are swapped and mirrored: the clip's y gives the scissor's x and its x gives the
    // scissor's y. A clip of 10, 20, 110, 70 makes a = 300, c = 250, b = 470, d = 370, hence
    // scissor(250, 370, 50, 100).
    const int64_t a = 320 - int64_t{clip[1]}, c = 320 - int64_t{clip[3]};
    const int64_t b = 480 - int64_t{clip[0]}, d = 480 - int64_t{clip[2]};
    if (std::max(a, c) < 0 || std::max(b, d) < 0) {
        host::gl::setEnabled(GL_SCISSOR_TEST, false);
        return;
    }
    // Differences of int clip values can need more than 32 bits, so they are computed in 64 and
    // limited before the cast.
    const auto narrow = [](int64_t v) {
        return static_cast<GLint>(std::clamp<int64_t>(v, -0x40000000, 0x3FFFFFFF));
    };
    host::gl::setEnabled(GL_SCISSOR_TEST, true);
    host::gl::scissor(narrow(std::min(a, c)), narrow(std::min(b, d)), narrow(std::llabs(a - c)),
                      narrow(std::llabs(b - d)));
}

const uint8_t* Ex_SlotPixels(int handle) {
    // The pool owns the buffer: the pointer dies with Ex_StringFinalize, and the bytes change when
    // the slot is reused.
    if (!g_ExLoad || !validHandle(handle)) return nullptr;
    return g_slots[handle].pixels;
}
