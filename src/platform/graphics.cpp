/*
 * Draws shapes, images and frame buffer copies with fixed-point OpenGL ES calls, on a logical
 * screen that may be turned against the device in quarter steps. The screen size, the view number
 * and the screen record are shared globals, set by TKX_WIPI_Initialize and kept in step by
 * TKX_WIPI_DeviceRotate. A draw call reads its settings from a GrpContext: it sets the scissor,
 * pushes matrix and attributes, submits the vertices and pops in reverse order. TKX_grpBegin and
 * TKX_grpEnd bracket the 2D drawing, and the MC_ drawing and context calls forward to their TK_
 * counterparts.
 */
#include "platform/graphics.h"

#include <GLES/gl.h>

#include <algorithm>
#include <utility>

#include "host/gl_state.h"
#include "platform/grp_common.h"
#include "platform/pact.h"
#include "platform/sound.h"
#include "platform/text.h"

// May be null; each use here tests it first, so flushing and text input do nothing without a view.
GlView* objView = nullptr;
// Size of the logical screen, not of the device: width and height change places when the view
// makes an odd quarter turn.
int __VRAM_WIDTH = 0;
int __VRAM_HEIGHT = 0;
// The low bit tells whether logical and device axes are exchanged; the low two bits index
// kDeviceMirror.
int __viewType = 0;
GrpFrameBuffer* __mainFrameBuffer = nullptr;
// 1 between TKX_grpBegin and TKX_grpEnd, otherwise 0. It is a flag, not a depth count.
int g_chkMatrix = 0;

namespace {

// 1.0 in 16.16 fixed point.
constexpr GLfixed kOne = 0x10000;
// The one record behind __mainFrameBuffer. It is rewritten in place, so a pointer fetched before a
// rotation stays valid and shows the new size.
GrpFrameBuffer g_screenRecord;

// Has to run after each change of the screen size, or the record keeps the old dimensions.
void describeScreen() {
    g_screenRecord = {__VRAM_WIDTH, __VRAM_HEIGHT, __VRAM_WIDTH * 4, 32, kScreenFrameBufferId};
    __mainFrameBuffer = &g_screenRecord;
}

// Off-screen buffers are textures: 64 to 1024 pixels a side, in powers of two.
int textureSide(int size) {
    // A size out of range gives 0, not the nearest side: 63 and 1025 both give 0, while 240 goes
    // through 64 and 128 to 256.
    if (size < 64 || size > 1024) return 0;
    int side = 64;
    while (side < size) side <<= 1;
    return side;
}

// The id decides, not the address. Null is neither screen nor texture, so a copy with a null end
// stops early.
bool isScreen(const GrpFrameBuffer* frameBuffer) {
    return frameBuffer && frameBuffer->id == kScreenFrameBufferId;
}

bool isTexture(const GrpFrameBuffer* frameBuffer) {
    return frameBuffer && frameBuffer->id != kScreenFrameBufferId;
}

// Read before a temporary bind so that the caller's texture can be bound again afterwards.
GLint boundTexture() {
    return static_cast<GLint>(host::gl::boundTexture());
}

// Blend state of rectangles, outlines, lines and screen copies.
void applyShapeBlend(int mode) {
    switch (mode) {
    // Turns blending off for shapes, while applyImageBlend keeps it on in the same mode. A context
    // alpha below 255 is handled afterwards by setConstantAlpha.
    case kGrpBlendNormal: pactDisable(GL_BLEND); break;
    case kGrpBlendAdd:
        pactEnable(GL_BLEND);
        pactModeBlend(kPactBlendAdditive);
        break;
    case kGrpBlendScreen:
        pactEnable(GL_BLEND);
        // The result is source * (1 - destination) + destination: 0.5 over 0.5 gives 0.75, so the
        // sum never passes 1.
        host::gl::blendFunc(GL_ONE_MINUS_DST_COLOR, GL_ONE);
        break;
    default: pactEnable(GL_BLEND); break;  // the function stays as it was
    }
}

void applyImageBlend(int mode) {
    pactEnable(GL_BLEND);
    switch (mode) {
    case kGrpBlendNormal: pactModeBlend(kPactBlendAlpha); break;
    case kGrpBlendAdd: pactModeBlend(kPactBlendAdditive); break;
    case kGrpBlendScreen: host::gl::blendFunc(GL_ONE_MINUS_DST_COLOR, GL_ONE); break;
    // For images this mode sets a plain sum, 0.75 over 0.5 saturating at 1; for shapes the same
    // mode leaves the blend function untouched.
    case kGrpBlendKeep: host::gl::blendFunc(GL_ONE, GL_ONE); break;
    default: break;
    }
}

// Nothing reads texture coordinates for untextured shapes, but the array is on, so it must
// point at something that lives.
const GLfixed kNoTexCoords[16] = {};

// Vertices are x, y pairs with the context offset already added by the caller. The count must not
// exceed 8, because kNoTexCoords holds 16 values, two per vertex; the callers pass 2, 4 or 5.
void drawShape(GLenum mode, const GLfixed* vertices, int count, const GrpContext& context) {
    __utilSetClipping(&context);
    grp::pushContextMatrix(context);
    pactPushAttrib();
    pactDisable(GL_TEXTURE_2D);
    applyShapeBlend(context.blendMode);
    grp::setConstantAlpha(context, 255);
    grp::setContextColor(context);
    pactVertexPointer(2, GL_FIXED, 0, vertices);
    pactTexCoordPointer(2, GL_FIXED, 0, kNoTexCoords);
    pactDrawArrays(mode, 0, count);
    pactPopAttrib();
    grp::popContextMatrix(context);
}

// Four corners as x, y pairs in triangle strip order.
struct Strip {
    GLfixed v[8];
};

// The order is top left, bottom left, top right, bottom right: x 10, y 20, w 30, h 40 gives
// (10,20), (10,60), (40,20), (40,60). Texture coordinates must follow the same order or the
// picture comes out twisted.
Strip rectangleStrip(int x, int y, int w, int h) {
    using grp::toFixed;
    return {{toFixed(x), toFixed(y), toFixed(x), toFixed(y + h), toFixed(x + w), toFixed(y), toFixed(x + w),
             toFixed(y + h)}};
}

// A pixel position as a fixed-point share of a texture side: 64 of 256 gives 0x4000. The product
// is taken in 64 bits because it would overflow an int from 32768 up. A side of 0 gives 0 instead
// of a division by zero.
GLfixed ratio(int value, int size) {
    return size > 0 ? static_cast<GLfixed>(int64_t{value} * kOne / size) : 0;
}

// Screen copies take columns from the device's left and rows from its top; a view whose device
// runs the other way along an axis mirrors it. View 1 shows logical (x, y) at device
// (319 - y, 479 - x), view 3 at (y, x), with device rows counted from the bottom.
struct DeviceMirror {
    bool x;
    bool y;
};
// Indexed by view. In view 1 the device column 319 - y runs against y, so x is mirrored; row 479 -
// x from the bottom is row x from the top, so y is not.
constexpr DeviceMirror kDeviceMirror[4] = {{false, false}, {true, false}, {true, true}, {false, true}};

// Screen to a texture: the copy lands in device space, rows bottom up.
void copyScreenToTexture(GrpFrameBuffer* destination, int dx, int dy, int w, int h, int readX, int readY,
                         int side) {
    // __utilFontOut has to run inside a 2D bracket. If TKX_grpBegin has opened one it is used,
    // otherwise one is opened just for this call. Either way it comes before the copy, so what it
    // draws is among the pixels read.
    if (g_chkMatrix) {
        __utilFontOut();
    } else {
        pact2DBegin();
        __utilFontOut();
        pact2DEnd();
    }
    // Turns a row counted from the top into one counted from the bottom: side 480, dy 20 and h 50
    // give 410.
    int yOffset = side - dy - h;
    // The area reaches below the last row, so its lower part is cut. Side 480, dy 450 and h 50
    // give -20: h drops to 30, reading starts 20 rows higher and the target row becomes 0.
    if (yOffset < 0) {
        h += yOffset;
        readY -= yOffset;
        yOffset = 0;
    }
    // The cut above can use up the whole height.
    if (w <= 0 || h <= 0) return;
    const GLint previous = boundTexture();
    host::gl::bindTexture(destination->id);
    pactCopyTexSubImage2D(GL_TEXTURE_2D, 0, dx, yOffset, readX, readY, w, h);
    host::gl::bindTexture(static_cast<GLuint>(previous));
}

// A texture back to the screen, drawn in device space under a plain projection.
void copyTextureToScreen(GrpFrameBuffer* source, int dx, int dy, int w, int h, int sx, int sy,
                         const GrpContext& context, const GLint* viewport) {
    // This is the device's height in each view, since a quarter turn lays the logical width along
    // it. It must match the side used when saving, or the rows won't line up.
    const int screenSide = (__viewType & 1) ? __mainFrameBuffer->width : __mainFrameBuffer->height;
    __utilSetClipping(&context);
    const Strip vertices = rectangleStrip(dx, dy, w, h);
    const GLfixed u0 = ratio(sx, source->width), u1 = ratio(sx + w, source->width);
    // Saved rows lie bottom up, so v falls as sy grows. With side 480, texture height 512, sy 0
    // and h 480, the top is 0xF000 and the bottom 0.
    const GLfixed vTop = ratio(screenSide - sy, source->height);
    const GLfixed vBottom = ratio(screenSide - sy - h, source->height);
    const GLfixed texCoords[8] = {u0, vTop, u0, vBottom, u1, vTop, u1, vBottom};

    grp::pushContextMatrix(context);
    pactPushAttrib();
    applyShapeBlend(context.blendMode);
    pactEnable(GL_TEXTURE_2D);
    pactBindTexture(GL_TEXTURE_2D, source->id);
    grp::setConstantAlpha(context, 255);
    // White leaves the texture's colours as they are; only the context's alpha has an effect.
    pactColor4x(kOne, kOne, kOne, context.alpha * 256);
    // A projection in viewport pixels with the origin at the top left replaces the current one for
    // this draw, because the coordinates are already in device space. It is pushed first so the
    // logical projection can come back.
    pactMatrixMode(GL_PROJECTION);
    pactPushMatrix();
    pactLoadIdentity();
    glOrthox(0, grp::toFixed(viewport[2]), grp::toFixed(viewport[3]), 0, -kOne, kOne);
    pactMatrixMode(GL_MODELVIEW);
    pactVertexPointer(2, GL_FIXED, 0, vertices.v);
    pactTexCoordPointer(2, GL_FIXED, 0, texCoords);
    pactDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    // The pop acts on the current matrix stack, so projection must be selected again first, and
    // modelview after it for the context matrix.
    pactMatrixMode(GL_PROJECTION);
    pactPopMatrix();
    pactMatrixMode(GL_MODELVIEW);
    pactPopAttrib();
    grp::popContextMatrix(context);
}

}  // namespace

namespace grp {

// Scale is in percent, so 100 means unchanged. Push and pop both ask this question; the context
// must not change between them, or the matrix stack gets out of balance.
bool turnsOrScales(const GrpContext& context) {
    return context.rotation != 0 || context.scaleX != 100 || context.scaleY != 100;
}

// A context that neither turns nor scales leaves the matrix as it is: pushing and popping it
// would only make the driver take up the same matrix again for the next draw.
void pushContextMatrix(const GrpContext& context) {
    pactMatrixMode(GL_MODELVIEW);
    if (!turnsOrScales(context)) return;
    pactPushMatrix();
    // The pivot includes the offset, as the vertices do, so a shape turns about the same point of
    // itself wherever the offset moves it.
    const GLfixed px = toFixed(context.offsetX + context.centerX);
    const GLfixed py = toFixed(context.offsetY + context.centerY);
    if (context.rotation != 0) {
        pactTranslatex(px, py, 0);
        pactRotatex(toFixed(context.rotation), 0, 0, kOne);
        pactTranslatex(-px, -py, 0);
    }
    // Matrix calls reach the vertices in reverse order, so a shape is scaled first and turned
    // afterwards. Exchanging the two blocks would skew it when scaleX and scaleY differ.
    if (context.scaleX != 100 || context.scaleY != 100) {
        pactTranslatex(px, py, 0);
        // 50 percent gives 0x8000 and 150 gives 0x18000; the 64-bit product keeps large scales
        // from overflowing before the division.
        pactScalex(static_cast<GLfixed>(int64_t{context.scaleX} * kOne / 100),
                   static_cast<GLfixed>(int64_t{context.scaleY} * kOne / 100), kOne);
        pactTranslatex(-px, -py, 0);
    }
}

void popContextMatrix(const GrpContext& context) {
    pactMatrixMode(GL_MODELVIEW);
    if (turnsOrScales(context)) pactPopMatrix();
}

void setContextColor(const GrpContext& context) {
    const int color = context.color;
    // The colour is 0xRRGGBB. A byte times 256 is nearly its share of 1.0: 0xFF becomes 0xFF00,
    // just short of 0x10000.
    pactColor4x(((color >> 16) & 0xFF) * 256, ((color >> 8) & 0xFF) * 256, (color & 0xFF) * 256,
                context.alpha * 256);
}

// Callers here pass 255, so constant alpha is off only for a fully opaque context.
void setConstantAlpha(const GrpContext& context, int threshold) {
    if (context.alpha < threshold)
        pactEnable(kPactConstantAlpha);
    else
        pactDisable(kPactConstantAlpha);
}

}  // namespace grp

void TKX_WIPI_Initialize(int width, int height) {
    __VRAM_WIDTH = width;
    __VRAM_HEIGHT = height;
    describeScreen();
    grpCreateGlyphStrip();
    __viewType = 0;
}

// Until the screen is described again, TK_grpGetScreenFrameBuffer returns null, and frame buffer
// copies, which read the screen record, must not run.
void TKX_WIPI_Finalize() {
    grpDestroyGlyphStrip();
    __mainFrameBuffer = nullptr;
}

void TKX_WIPI_DeviceRotate(int view) {
    // Only a change between even and odd views exchanges the sides: going from 0 to 1 turns
    // 320x480 into 480x320, and going from 1 to 3 leaves it.
    if (((view - __viewType) & 1) != 0) std::swap(__VRAM_WIDTH, __VRAM_HEIGHT);
    __viewType = view;
    describeScreen();
}

GrpFrameBuffer* TK_grpGetScreenFrameBuffer() {
    return __mainFrameBuffer;
}

// The caller owns the result and gives it back through TK_grpDestroyOffScreenFrameBuffer. The
// record holds the rounded sides: a request for 240x320 gives 256x512 with 1024 bytes per line.
GrpFrameBuffer* TK_grpCreateOffScreenFrameBuffer(int width, int height) {
    auto* frameBuffer = new GrpFrameBuffer;
    frameBuffer->width = textureSide(width);
    frameBuffer->height = textureSide(height);
    frameBuffer->bytesPerLine = frameBuffer->width * 4;
    frameBuffer->bitsPerPixel = 32;
    const GLint previous = boundTexture();
    pactGenTextures(1, &frameBuffer->id);
    host::gl::bindTexture(frameBuffer->id);
    // Allocates the texture by copying from the lower left of the current frame buffer, so a new
    // buffer starts with screen pixels and is not blank.
    pactCopyTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 0, 0, frameBuffer->width, frameBuffer->height, 0);
    // GL's default minification filter expects mipmaps. None are made here, so without this
    // setting the texture would count as incomplete.
    pactTexParameterx(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    pactTexParameterx(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    host::gl::bindTexture(static_cast<GLuint>(previous));
    return frameBuffer;
}

// Takes only buffers made by TK_grpCreateOffScreenFrameBuffer. The screen record and the one
// inside a GrpImage were not allocated on their own and must not be deleted here.
void TK_grpDestroyOffScreenFrameBuffer(GrpFrameBuffer* frameBuffer) {
    if (!frameBuffer) return;
    pactDeleteTextures(1, &frameBuffer->id);
    delete frameBuffer;
}

int TK_GRP_GET_FRAME_BUFFER_WIDTH(const GrpFrameBuffer* frameBuffer) {
    return frameBuffer->width;
}
int TK_GRP_GET_FRAME_BUFFER_HEIGHT(const GrpFrameBuffer* frameBuffer) {
    return frameBuffer->height;
}
uint32_t TK_GRP_GET_FRAME_BUFFER_ID(const GrpFrameBuffer* frameBuffer) {
    return frameBuffer->id;
}
// Returns the texture id, not an address; pixels can't be reached through it.
uint32_t TK_GRP_GET_FRAME_BUFFER_POINTER(const GrpFrameBuffer* frameBuffer) {
    return frameBuffer->id;
}
// Points into the image, so it is valid only as long as the image lives.
GrpFrameBuffer* TK_grpGetImageFrameBuffer(GrpImage* image) {
    return image ? &image->frameBuffer : nullptr;
}

void TK_grpGetRGBFromPixel(int pixel, int* r, int* g, int* b) {
    *r = (pixel >> 16) & 0xFF;
    *g = (pixel >> 8) & 0xFF;
    *b = pixel & 0xFF;
}

// Components must lie in 0 to 255, as nothing is masked: (255, 128, 0) gives 0xFF8000, but a green
// of 256 would set the lowest bit of red.
int TK_grpGetPixelFromRGB(int r, int g, int b) {
    return r * 65536 | g * 256 | b;
}

void TK_grpInitContext(GrpContext* context) {
    *context = GrpContext{};
    // Besides the context, GL state is reset: the scissor left by an earlier clip goes off and
    // ordinary source alpha blending comes back.
    host::gl::setEnabled(GL_SCISSOR_TEST, false);
    host::gl::blendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

void TK_grpSetContext(GrpContext* context, int key, int value) {
    GrpContext& c = *context;
    switch (key) {
    case kGrpKeyColor: c.color = value; break;
    case kGrpKeyWord2: c.word2 = value; break;
    case kGrpKeyWord3: c.word3 = value; break;
    case kGrpKeyAlpha: c.alpha = value; break;
    case kGrpKeyWord5: c.word5 = value; break;
    case kGrpKeyWord6: c.word6 = value; break;
    case kGrpKeyFont:
        c.font = value;
        // The font size is global, so the font set last through whichever context decides it.
        g_fontSize = grpFontPixelSize(value);
        break;
    case kGrpKeyWord8: c.word8 = value; break;
    case kGrpKeyBlendMode: c.blendMode = value; break;
    case kGrpKeyRotation: c.rotation = value; break;
    default: break;  // the keys of several words need their array; others have no field
    }
}

void TK_grpSetContext(GrpContext* context, int key, const int* values) {
    if (!values) return;
    GrpContext& c = *context;
    switch (key) {
    case kGrpKeyClip:
        c.clipX1 = values[0], c.clipY1 = values[1], c.clipX2 = values[2], c.clipY2 = values[3];
        break;
    case kGrpKeyOffset: c.offsetX = values[0], c.offsetY = values[1]; break;
    case kGrpKeyCenter: c.centerX = values[0], c.centerY = values[1]; break;
    case kGrpKeyScale: c.scaleX = values[0], c.scaleY = values[1]; break;
    // Keys of a single word share the other overload, which ignores keys it doesn't know.
    default: TK_grpSetContext(context, key, values[0]); break;
    }
}

// The caller provides the room: four ints for the clip, two for offset, centre and scale, one for
// the others. An unknown key leaves out untouched.
void TK_grpGetContext(const GrpContext* context, int key, int* out) {
    const GrpContext& c = *context;
    const auto put = [out](std::initializer_list<int32_t> words) {
        std::copy(words.begin(), words.end(), out);
    };
    switch (key) {
    case kGrpKeyClip: put({c.clipX1, c.clipY1, c.clipX2, c.clipY2}); break;
    case kGrpKeyColor: put({c.color}); break;
    case kGrpKeyWord2: put({c.word2}); break;
    case kGrpKeyWord3: put({c.word3}); break;
    case kGrpKeyAlpha: put({c.alpha}); break;
    case kGrpKeyWord5: put({c.word5}); break;
    case kGrpKeyWord6: put({c.word6}); break;
    case kGrpKeyFont: put({c.font}); break;
    case kGrpKeyWord8: put({c.word8}); break;
    case kGrpKeyOffset: put({c.offsetX, c.offsetY}); break;
    case kGrpKeyBlendMode: put({c.blendMode}); break;
    case kGrpKeyCenter: put({c.centerX, c.centerY}); break;
    case kGrpKeyRotation: put({c.rotation}); break;
    case kGrpKeyScale: put({c.scaleX, c.scaleY}); break;
    default: break;
    }
}

void __utilSetClipping(const GrpContext* context) {
    const GrpContext& c = *context;
    // No clip means the scissor stays as it is, not that it is turned off; TK_grpInitContext and
    // TKX_grpEnd do that.
    if (c.clipX1 == kGrpNoClip) return;
    // In 64 bits the subtractions below can't overflow, even with extreme clip values.
    const int64_t w = __VRAM_WIDTH, h = __VRAM_HEIGHT;
    const int64_t x1 = c.clipX1, y1 = c.clipY1, x2 = c.clipX2, y2 = c.clipY2;
    int64_t left = 0, bottom = 0, right = 0, top = 0;
    switch (__viewType) {
    // Logical rows count from the top, scissor rows from the bottom. On a 240x320 screen the clip
    // (10,20) to (110,70) gives bottom 300 and top 250; after the swap below the box is 100x50 at
    // (10,250).
    case 0: left = x1, bottom = h - y1, right = x2, top = h - y2; break;
    case 1: left = h - y1, bottom = w - x1, right = h - y2, top = w - x2; break;
    case 2: left = w - x1, bottom = y1, right = w - x2, top = y2; break;
    default: left = y1, bottom = x1, right = y2, top = x2; break;
    }
    // The subtractions above reverse some edges, and glScissor rejects a negative width or height.
    if (left > right) std::swap(left, right);
    if (bottom > top) std::swap(bottom, top);
    if (right < 0 || top < 0) return;
    const auto clamp = [](int64_t v) {
        return static_cast<GLint>(std::clamp<int64_t>(v, -0x40000000, 0x3FFFFFFF));
    };
    host::gl::setEnabled(GL_SCISSOR_TEST, true);
    host::gl::scissor(clamp(left), clamp(bottom), clamp(right - left), clamp(top - bottom));
}

// The frame buffer argument is ignored; drawing goes to whatever target GL has current.
void TK_grpFillRect(GrpFrameBuffer*, int x, int y, int w, int h, const GrpContext* context) {
    const Strip strip = rectangleStrip(x + context->offsetX, y + context->offsetY, w, h);
    drawShape(GL_TRIANGLE_STRIP, strip.v, 4, *context);
}

void TK_grpDrawRect(GrpFrameBuffer*, int x, int y, int w, int h, const GrpContext* context) {
    if (w < 2 || h < 2) return;
    using grp::toFixed;
    x += context->offsetX;
    y += context->offsetY;
    // The first corner is repeated as the fifth vertex, because a line strip doesn't close itself.
    const GLfixed outline[10] = {toFixed(x),     toFixed(y),     toFixed(x), toFixed(y + h), toFixed(x + w),
                                 toFixed(y + h), toFixed(x + w), toFixed(y), toFixed(x),     toFixed(y)};
    drawShape(GL_LINE_STRIP, outline, 5, *context);
}

void TK_grpDrawLine(GrpFrameBuffer*, int x1, int y1, int x2, int y2, const GrpContext* context) {
    using grp::toFixed;
    const int ox = context->offsetX, oy = context->offsetY;
    // GL may leave out a line's final pixel, so the end moves one further on both axes: (0,0) to
    // (9,0) is sent as (0,0) to (10,1).
    const GLfixed line[4] = {toFixed(x1 + ox), toFixed(y1 + oy), toFixed(x2 + ox + 1), toFixed(y2 + oy + 1)};
    drawShape(GL_LINES, line, 2, *context);
}

void TK_grpDrawImage(GrpFrameBuffer*, int x, int y, int w, int h, GrpImage* image, int sx, int sy,
                     const GrpContext* context) {
    if (!image) return;
    const GrpContext& c = *context;
    const GrpFrameBuffer& texture = image->frameBuffer;
    // The same w and h measure the source area and the target, so an image changes size only
    // through the context's scale.
    const Strip strip = rectangleStrip(x + c.offsetX, y + c.offsetY, w, h);
    const GLfixed u0 = ratio(sx, texture.width), u1 = ratio(sx + w, texture.width);
    const GLfixed v0 = ratio(sy, texture.height), v1 = ratio(sy + h, texture.height);
    const GLfixed texCoords[8] = {u0, v0, u0, v1, u1, v0, u1, v1};
    __utilSetClipping(&c);
    grp::pushContextMatrix(c);
    pactPushAttrib();
    pactEnable(GL_TEXTURE_2D);
    pactBindTexture(GL_TEXTURE_2D, texture.id);
    applyImageBlend(c.blendMode);
    grp::setConstantAlpha(c, 255);
    grp::setContextColor(c);
    pactVertexPointer(2, GL_FIXED, 0, strip.v);
    pactTexCoordPointer(2, GL_FIXED, 0, texCoords);
    pactDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    pactPopAttrib();
    grp::popContextMatrix(c);
}

void TK_grpCopyFrameBuffer(GrpFrameBuffer* destination, int dx, int dy, int w, int h, GrpFrameBuffer* source,
                           int sx, int sy, const GrpContext* context) {
    const bool save = isScreen(source) && isTexture(destination);
    const bool restore = isTexture(source) && isScreen(destination);
    // Exactly one end has to be the screen; screen to screen and texture to texture do nothing.
    if (!save && !restore) return;
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    if (restore) {
        // The drawn copy moves with the logical screen: a larger dy is lower on it.
        dx += context->offsetX;
        dy += context->offsetY;
    }
    const bool quarterTurn = (__viewType & 1) != 0;
    // From here on all coordinates run along the device's axes. The mirroring below depends on the
    // swap having been done.
    if (quarterTurn) {
        std::swap(dx, dy);
        std::swap(sx, sy);
        std::swap(w, h);
    }
    const DeviceMirror mirror = kDeviceMirror[__viewType & 3];
    if (save) {
        const int side = quarterTurn ? __mainFrameBuffer->width : __mainFrameBuffer->height;
        // The texture keeps the part at (dx, side - dy - h) in every view; only where it is read
        // from follows the turn.
        const int readX = viewport[0] + (mirror.x ? viewport[2] - sx - w : sx);
        // In view 0 with side 480, sy 20 and h 50 give row 410 from the bottom. In a view with
        // mirrored rows sy already counts from the bottom and is used as it is.
        const int readY = viewport[1] + (mirror.y ? sy : side - h - sy);
        copyScreenToTexture(destination, dx, dy, w, h, readX, readY, side);
        return;
    }
    // In view 1 on a 320 wide viewport, a swapped dx of 20 and w of 50 give 250. The viewport's
    // origin is not added, because the projection used for the draw starts there.
    if (mirror.x) dx = viewport[2] - dx - w;
    if (mirror.y) dy = viewport[3] - dy - h;
    copyTextureToScreen(source, dx, dy, w, h, sx, sy, *context, viewport);
}

// A second begin has no effect, and the first end closes the bracket however many begins came
// before.
void TKX_grpBegin() {
    if (g_chkMatrix) return;
    pact2DBegin();
    g_chkMatrix = 1;
}

void TKX_grpEnd() {
    if (!g_chkMatrix) return;
    // Has to come first, while the 2D bracket is open and the last clip still applies.
    __utilFontOut();
    host::gl::setEnabled(GL_SCISSOR_TEST, false);
    pact2DEnd();
    g_chkMatrix = 0;
}

// The arguments are ignored. Each flush also updates the sound event system, ahead of the view.
void TK_grpFlushLcd(int, GrpFrameBuffer*, int, int, int, int) {
    if (snd_eventSystem) snd_eventSystem->update();
    if (objView) objView->flushLCD();
}

void textFieldOpen(int kind) {
    if (objView) objView->textInputOpen(kind);
}

void textFieldClose() {
    if (objView) objView->textInputClose();
}

const char* textFieldGetText() {
    // Static so the returned pointer outlives the call; the next call overwrites the text, so a
    // caller that needs it longer must copy it.
    static std::string text;
    text = objView ? objView->textInputGetUTF8() : std::string();
    return text.c_str();
}

int textFieldGetLength() {
    return objView ? objView->textInputGetLength() : 0;
}

void MC_grpSetContext(GrpContext* context, int key, int value) {
    TK_grpSetContext(context, key, value);
}
void MC_grpSetContext(GrpContext* context, int key, const int* values) {
    TK_grpSetContext(context, key, values);
}
void MC_grpInitContext(GrpContext* context) {
    TK_grpInitContext(context);
}
void MC_grpGetContext(const GrpContext* context, int key, int* out) {
    TK_grpGetContext(context, key, out);
}
void MC_grpDrawRect(GrpFrameBuffer* destination, int x, int y, int w, int h, const GrpContext* context) {
    TK_grpDrawRect(destination, x, y, w, h, context);
}
void MC_grpFillRect(GrpFrameBuffer* destination, int x, int y, int w, int h, const GrpContext* context) {
    TK_grpFillRect(destination, x, y, w, h, context);
}
// The same height for each font; the argument is ignored.
int MC_grpGetFontHeight(int) {
    return 12;
}

int MC_grpGetDisplayInfo(GrpFrameBuffer*, GrpDisplayInfo* info) {
    *info = {32, 32, 0, 0, 0, 1, 0xFF0000, 0xFF, 0xFF00};
    return 1;
}

// Clears only the variables: it neither closes an open 2D bracket nor destroys the glyph strip.
// TKX_WIPI_Initialize has to set the size again before anything is drawn.
void TK_grpReset() {
    g_chkMatrix = 0;
    __VRAM_WIDTH = __VRAM_HEIGHT = 0;
    __viewType = 0;
    __mainFrameBuffer = nullptr;
}
