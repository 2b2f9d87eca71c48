/*
 * Wraps OpenGL ES 1.x fixed-function calls and keeps its own record of state in g_pactState,
 * chiefly an attribute word. Setters update that word and pass the request to host::gl;
 * pactDrawArrays then reads the word to choose between handing the draw to host::gl::draw and
 * issuing it at once through drawDirectly. Because host::gl may hold work back, matrix changes
 * flush it first, and calls that depend on the bound texture sync it first. pactInitialize must
 * come before drawing, as it supplies the allocator and builds the toon ramp; pact2DBegin and
 * pact2DEnd must pair.
 */
#include "platform/pact.h"

#include <GLES/glext.h>

#include <cmath>
#include <cstring>

#include "host/gl_arrays.h"
#include "host/gl_state.h"

PactState g_pactState;
GLuint g_curTexID = 0;
int g_rotateViewType = 0;
int g_totalPolygon = 0;

namespace {

constexpr GLfixed kOne = 0x10000;

// 32-bit products that wrap, as the fixed-point rules are written for.
int32_t mul32(int32_t a, int32_t b) {
    // Signed overflow is undefined in C++, so the product is taken unsigned; its low 32 bits are
    // the same.
    return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
}

// Covers the first quarter turn, end excluded, in 4096 steps: entry 2048 is sin 45 degrees, 46341
// in 16.16. Rounding takes the last entries to 65536, which 16 bits would store as 0, hence the
// cap at 65535.
std::array<uint16_t, 4096> buildSineTable() {
    std::array<uint16_t, 4096> table{};
    for (size_t i = 0; i < table.size(); ++i) {
        const double value = std::round(65536.0 * std::sin(static_cast<double>(i) * M_PI / 8192.0));
        table[i] = static_cast<uint16_t>(value > 65535.0 ? 65535.0 : value);
    }
    return table;
}

// One level of pactPushAttrib. Texture and colour are asked of host::gl, since g_pactState holds
// the colour only in packed form.
struct StackEntry {
    uint32_t attributes;
    uint16_t alpha;
    uint16_t toonLevel;
    uint16_t faceColor;
    uint16_t colorKey;
    uint32_t flatLight;
    GLuint texture;
    GLfixed color[4];
};

std::array<StackEntry, kPactStackDepth> g_attribStack;
// Index of the next free entry, and so also the number of saved levels.
int g_attribDepth = 0;

/// An array as the game last pointed at it; it reaches GL only when a draw copies it.
struct ClientArray {
    GLint size = 0;
    GLenum type = GL_FIXED;
    GLsizei stride = 0;
    const void* pointer = nullptr;
};
ClientArray g_vertexArray, g_texCoordArray;

// Adds the array from its element 0, so that a draw's `first` still counts from the same place.
const void* addArray(host::ArrayUpload& upload, const ClientArray& array, int vertices) {
    return upload.add(array.pointer, host::arrayBytes(array.size, array.type, array.stride, vertices));
}

bool has(uint32_t bit) {
    return (g_pactState.attributes & bit) != 0;
}

void setBit(uint32_t bit, bool on) {
    if (on)
        g_pactState.attributes |= bit;
    else
        g_pactState.attributes &= ~bit;
}

int blendMode() {
    return static_cast<int>(g_pactState.attributes & PactAttr::kBlendModeMask);
}

// Gives 0 for a capability that the attribute word does not track. Setting bit 0 changes nothing,
// so such a switch still reaches GL but pactPopAttrib does not restore it.
uint32_t attributeOf(GLenum capability) {
    switch (capability) {
    case GL_CULL_FACE: return PactAttr::kCullFace;
    case kPactConstantAlpha: return PactAttr::kConstantAlpha;
    case GL_BLEND: return PactAttr::kBlend;
    case GL_TEXTURE_2D: return PactAttr::kTexture2D;
    case GL_LIGHTING: return PactAttr::kLighting;
    case GL_DEPTH_TEST: return PactAttr::kDepthTest;
    default: return 0;
    }
}

// Any other mode leaves the blend function as the last call set it.
void applyBlendFunction(int mode) {
    if (mode == kPactBlendAdditive)
        host::gl::blendFunc(GL_SRC_ALPHA, GL_ONE);
    else if (mode == kPactBlendAlpha || mode == kPactBlendAlphaToo)
        host::gl::blendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

void glSwitch(GLenum capability, bool on) {
    host::gl::setEnabled(capability, on);
}

// Brings GL in line with the attribute word after a pop.
void reapplyAttributes() {
    glSwitch(GL_TEXTURE_2D, has(PactAttr::kTexture2D));
    glSwitch(GL_LIGHTING, has(PactAttr::kLighting));
    glSwitch(GL_BLEND, has(PactAttr::kBlend));
    glSwitch(GL_DEPTH_TEST, has(PactAttr::kDepthTest));
    glSwitch(GL_CULL_FACE, has(PactAttr::kCullFace));
    // Toon shading has no GL shade model, so with neither bit set GL keeps the one it has.
    if (has(PactAttr::kFlatShade))
        host::gl::shadeModel(GL_FLAT);
    else if (has(PactAttr::kSmoothShade))
        host::gl::shadeModel(GL_SMOOTH);
    applyBlendFunction(blendMode());
    host::gl::setClientState(GL_COLOR_ARRAY, has(PactAttr::kColorArray));
}

// Builds a 64 x 64 luminance texture in which row r climbs from 96 to 255 in r + 1 flat bands. Row
// 1 is 96 for columns 0 to 31 and 255 from 32 on; row 3 has 96, 148, 201 and 255. toonT picks the
// row and the light picks the column.
void buildShadowRamp() {
    constexpr int kSide = 64;
    const PactAllocator& memory = g_pactState.allocator;
    void* handle = memory.allocate(kSide * kSide);
    // Without memory there is no ramp texture, and pactInitialize carries on.
    if (!handle) return;
    auto* ramp = static_cast<uint8_t*>(memory.address(handle));
    std::memset(ramp, 0, kSide * kSide);
    // Starts at 1 because the level is divided by the row number; row 0 stays black from the
    // memset.
    for (int row = 1; row < kSide; ++row) {
        const uint64_t step = 0x400000u / static_cast<uint32_t>(row + 1);
        for (int column = 0; column < kSide; ++column) {
            // The high half of q is the band number, column * (row + 1) / 64. Scaling it by 256 /
            // row and then by 159 / 256 spreads the bands over 0 to 159, to which 96 is added.
            const uint64_t q = (static_cast<uint64_t>(column) << 32) / step;
            int64_t v =
                static_cast<int64_t>(((q >> 16) & 0xFFFFFFFFu) * 256 / static_cast<uint64_t>(row)) * 159;
            if (v < 0) v += 255;
            const int64_t level = (v >> 8) + 96;
            ramp[row * kSide + column] = static_cast<uint8_t>(level > 255 ? 255 : level);
        }
    }
    host::gl::sync();
    GLint previous = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
    glGenTextures(1, &g_pactState.shadowRampTexture);
    glBindTexture(GL_TEXTURE_2D, g_pactState.shadowRampTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_LUMINANCE, kSide, kSide, 0, GL_LUMINANCE, GL_UNSIGNED_BYTE, ramp);
    // Nearest filtering keeps the band edges hard; linear filtering would blur them into a
    // gradient.
    glTexParameterx(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameterx(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameterx(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameterx(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // These GL calls bypass host::gl, so the earlier binding is put back and host::gl is told to
    // forget what it knew.
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous));
    host::gl::forget();
    memory.release(handle);
}

// A 16.16 coordinate that lands just inside a row of the 64-row ramp: 1040 * 64 / 65536 is 1.02,
// row 1. The others give rows 2, 4 and 8, so a draw gets 2, 3, 5 or 9 bands.
GLfixed toonT(int level) {
    switch (level) {
    case 24: return 2080;
    case 28: return 4161;
    case 30: return 8322;
    default: return 1040;  // 16, and any level nothing sets
    }
}

// Scratch space of two GLfixed, 8 bytes, per vertex. It grows but does not shrink, and growing
// discards the old contents, so a pointer from here holds only until the next larger request. A
// failed allocation sets the capacity to 0, so the next call tries again.
GLfixed* toonBuffer(int count) {
    PactState& s = g_pactState;
    if (count > s.toonCapacity) {
        if (s.toonCoords) s.allocator.release(s.toonCoords);
        s.toonCoords = s.allocator.allocate(static_cast<size_t>(count) * 8);
        s.toonCapacity = s.toonCoords ? count : 0;
    }
    return s.toonCoords ? static_cast<GLfixed*>(s.allocator.address(s.toonCoords)) : nullptr;
}

// Texture coordinates into the shadow ramp from each vertex's normal and light 0.
GLfixed* computeToonCoords(int count) {
    // Null means that the draw goes ahead without the ramp: no vertices, no fixed-point normals,
    // or no memory.
    if (count <= 0) return nullptr;
    GLint normalType = 0;
    void* normalsPointer = nullptr;
    glGetIntegerv(GL_NORMAL_ARRAY_TYPE, &normalType);
    glGetPointerv(GL_NORMAL_ARRAY_POINTER, &normalsPointer);
    if (!normalsPointer || normalType != GL_FIXED) return nullptr;
    const auto* normals = static_cast<const GLfixed*>(normalsPointer);
    GLfixed light[4] = {};
    GLfixed m[16] = {};
    glGetLightxv(GL_LIGHT0, GL_POSITION, light);
    glGetFixedv(GL_MODELVIEW_MATRIX, m);
    // Dropping 8 fraction bits leaves room for the products with the 16.16 matrix in 32 bits.
    const int32_t lx = light[0] >> 8, ly = light[1] >> 8, lz = light[2] >> 8;
    // Multiplies the light by a column of the matrix, which is the transposed rotation. That
    // brings the light into the model's space once, instead of turning each normal. Products have
    // 24 fraction bits, and the shift leaves 8.
    const auto dot = [&](int a) {
        return static_cast<int32_t>(static_cast<uint32_t>(mul32(m[a], lx)) +
                                    static_cast<uint32_t>(mul32(m[a + 1], ly)) +
                                    static_cast<uint32_t>(mul32(m[a + 2], lz))) >>
               16;
    };
    const int32_t d0 = dot(0), d1 = dot(4), d2 = dot(8);
    const GLfixed t = toonT(g_pactState.toonLevel);
    GLfixed* coords = toonBuffer(count);
    if (!coords) return nullptr;
    const auto sq = [](int64_t v) { return static_cast<uint64_t>(v * v); };
    // The scale k is 1 / length with 8 fraction bits, taken from the first normal and used for
    // all, so the normals should be of one length. Length 1.0 (0x10000) gives 256, length 0.5
    // (0x8000) gives 512, and a zero normal gives 0.
    const uint32_t r = pactSqrtx(sq(normals[0]) + sq(normals[1]) + sq(normals[2]));
    int32_t k = 0;
    if (r > 0xFFFF)
        k = 0x10000 / static_cast<int32_t>(r >> 8);
    else if (r > 0)
        k = static_cast<int32_t>((0x80000000u / r) >> 7);
    for (int i = 0; i < count; ++i) {
        // Normals are read as three consecutive values per vertex.
        const GLfixed* n = normals + 3 * i;
        const uint32_t sum = static_cast<uint32_t>(mul32(mul32(n[0], k) >> 8, d0)) +
                             static_cast<uint32_t>(mul32(mul32(n[1], k) >> 8, d1)) +
                             static_cast<uint32_t>(mul32(mul32(n[2], k) >> 8, d2));
        // s is the cosine between normal and light with 15 fraction bits, and u becomes 0.75 +
        // 0.75 * s. Facing the light gives 1.5, which clamps to the bright edge; side on gives
        // 0.75; facing away gives 0.
        const int32_t s = static_cast<int32_t>(sum) >> 9;
        int32_t u = static_cast<int32_t>(static_cast<uint32_t>(mul32(s, 12)) + 0x60000u);
        // Makes the shift round toward zero, as a division by 8 would.
        if (u < 0) u += 7;
        coords[2 * i] = u >> 3;
        coords[2 * i + 1] = t;
    }
    return coords;
}

// How many primitives n vertices make, for the g_totalPolygon count: a triangle strip of 4 gives
// 2. Modes not listed count as 0.
int polygonsOf(GLenum mode, int n) {
    switch (mode) {
    case GL_POINTS: return n;
    case GL_LINES: return n >> 1;
    case GL_LINE_LOOP: return n > 2 ? n : 1;
    case GL_LINE_STRIP: return n - 1;
    case GL_TRIANGLES: return n / 3;
    case GL_TRIANGLE_STRIP: return n - 2;
    default: return 0;
    }
}

// Makes every fragment take the constant alpha of colour S, whatever the texture holds.
void replaceAlphaByConstant(const GLfixed* color) {
    // Only the alpha combiner is set; colour stays with the combiner's own settings. drawDirectly
    // goes back to GL_MODULATE after the draw.
    glTexEnvxv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, color);
    glTexEnvx(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
    glTexEnvx(GL_TEXTURE_ENV, GL_COMBINE_ALPHA, GL_REPLACE);
    glTexEnvx(GL_TEXTURE_ENV, GL_SRC0_ALPHA, GL_CONSTANT);
    glTexEnvx(GL_TEXTURE_ENV, GL_OPERAND0_ALPHA, GL_SRC_ALPHA);
}

// pactDrawArrays walks these arrays as consecutive GLfixed pairs, so an element must be exactly 8
// bytes; stride 0 means the same packing.
bool plainArray(const ClientArray& array) {
    return array.pointer && array.size == 2 && array.type == GL_FIXED &&
           (array.stride == 0 || array.stride == 8);
}

// A draw that cannot join others: line strips and loops, points, a colour array, the toon shade, the depth
// test or a constant alpha that replaces the texture's. It reaches GL at once, with GL brought in line first.
void drawDirectly(GLenum mode, GLint first, GLsizei count) {
    host::gl::sync();
    const uint32_t a = g_pactState.attributes;
    const int blend = static_cast<int>(a & PactAttr::kBlendModeMask);
    const bool constantAlpha = (a & PactAttr::kConstantAlpha) != 0;
    const bool blending = (a & PactAttr::kBlend) != 0;
    const bool texturing = (a & PactAttr::kTexture2D) != 0;
    GLfixed saved[4] = {};
    // Read back after the sync, so that a colour asked for earlier has reached GL. It is restored
    // at the end and serves as the constant alpha.
    glGetFixedv(GL_CURRENT_COLOR, saved);

    // The first matching case wins. A textured draw with constant alpha gives up the texture's
    // alpha when blending is off or the mode number is odd; otherwise the two alphas multiply.
    // Blending without constant alpha forces the colour's alpha to one, so that the colour does
    // not fade the draw.
    if ((a & PactAttr::kColorArray) && constantAlpha) {
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    } else if (texturing && constantAlpha) {
        if (!blending || (blend & 1)) replaceAlphaByConstant(saved);
    } else if (!constantAlpha && blending) {
        glColor4x(saved[0], saved[1], saved[2], kOne);
    }

    // The arrays go to GL in a buffer object of this draw's own, never as client memory.
    const int vertices = first + count;
    // The copies run from element 0 to first + count: first 4 and count 4 send 8 vertices, and GL
    // skips the first 4 itself.
    host::ArrayUpload upload;
    const void* vertexData = addArray(upload, g_vertexArray, vertices);
    const void* texCoordData = addArray(upload, g_texCoordArray, vertices);
    const bool toon = (a & PactAttr::kLighting) && (a & PactAttr::kToonShade);
    const GLfixed* toonCoords = toon ? computeToonCoords(vertices) : nullptr;
    const void* toonData =
        toonCoords ? upload.add(toonCoords, host::arrayBytes(2, GL_FIXED, 0, vertices)) : nullptr;
    // Bound before the pointer calls below, because GL ties each array pointer to the buffer bound
    // at the time of the call.
    upload.bind();
    if (g_vertexArray.pointer)
        glVertexPointer(g_vertexArray.size, g_vertexArray.type, g_vertexArray.stride, vertexData);
    if (g_texCoordArray.pointer)
        glTexCoordPointer(g_texCoordArray.size, g_texCoordArray.type, g_texCoordArray.stride, texCoordData);

    bool secondUnit = false;
    if (toon) {
        // The ramp takes the place of GL lighting. A textured draw keeps its picture on unit 0 and
        // puts the ramp on unit 1; an untextured one uses unit 0 for the ramp.
        glDisable(GL_LIGHTING);
        if (toonCoords) {
            if (texturing) {
                glActiveTexture(GL_TEXTURE1);
                glClientActiveTexture(GL_TEXTURE1);
                glEnableClientState(GL_TEXTURE_COORD_ARRAY);
                secondUnit = true;
            }
            glEnable(GL_TEXTURE_2D);
            glBindTexture(GL_TEXTURE_2D, g_pactState.shadowRampTexture);
            glTexCoordPointer(2, GL_FIXED, 0, toonData);
        }
    }

    // Constant alpha has to blend even when the game left blending off. In that case the usual
    // alpha function is chosen here and blending is switched off again after the draw.
    if (constantAlpha) {
        glEnable(GL_BLEND);
        if (!blending) glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }
    // Without the depth test nothing writes depth, so the mask is left alone.
    const bool depthTest = (a & PactAttr::kDepthTest) != 0;
    // In these two modes the draw is still tested against depth but writes none, so surfaces drawn
    // later behind it are not hidden.
    if (depthTest && blending && (blend == kPactBlendAdditive || blend == kPactBlendAlpha)) {
        glDepthMask(GL_FALSE);
        host::gl::drawArrays(mode, first, count);
        glDepthMask(GL_TRUE);
    } else {
        host::gl::drawArrays(mode, first, count);
    }

    if (toon) glEnable(GL_LIGHTING);
    // Switches off the ramp's texturing on unit 0. With the ramp on unit 1 `texturing` is true, so
    // this is skipped and the block below does the cleaning up.
    if (!texturing) glDisable(GL_TEXTURE_2D);
    if (!blending) glDisable(GL_BLEND);
    glColor4x(saved[0], saved[1], saved[2], saved[3]);
    if (secondUnit) {
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        glDisable(GL_TEXTURE_2D);
        // Unit 0 must be active again before the environment mode is reset, since that setting
        // belongs to the active unit.
        glActiveTexture(GL_TEXTURE0);
        glClientActiveTexture(GL_TEXTURE0);
    }
    glTexEnvx(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    // GL was changed directly above, so what host::gl remembers no longer holds.
    host::gl::forget();
    host::gl::countDirectDraw();
}

}  // namespace

// Filled during static initialisation, so pactSin16 must not be called from another source file's
// static initialisers.
const std::array<uint16_t, 4096> g_st3600 = buildSineTable();

int pactAttribDepth() {
    return g_attribDepth;
}

// Resets the records and makes no GL call. The allocator hooks go too, so pactInitialize has to
// run again before drawing.
void pactReset() {
    g_pactState = PactState{};
    g_curTexID = 0;
    g_rotateViewType = 0;
    g_totalPolygon = 0;
    g_attribDepth = 0;
    g_vertexArray = {};
    g_texCoordArray = {};
}

int pactInitialize(const PactAllocator* hooks, int width, int height, int /*screenId*/) {
    // A missing hook is refused before any state changes.
    if (!hooks || !hooks->allocate || !hooks->release || !hooks->address) return -1;
    g_pactState.allocator = *hooks;
    pactViewport(0, 0, width, height);
    // Needs the allocator stored above.
    buildShadowRamp();
    g_pactState.toonCoords = nullptr;
    g_pactState.toonCapacity = 0;
    pactShadeModel(GL_SMOOTH);
    host::gl::setClientState(GL_VERTEX_ARRAY, true);
    host::gl::setClientState(GL_NORMAL_ARRAY, true);
    host::gl::setClientState(GL_TEXTURE_COORD_ARRAY, true);
    return 0;
}

void pactViewport(int x, int y, int width, int height) {
    // The last two values are half the size: 480 x 320 gives 240 and 160. Flushing before
    // glViewport lets earlier draws go out under the old viewport.
    g_pactState.viewport = {x, y, width, height, width >> 1, height >> 1};
    host::gl::flush();
    glViewport(x, y, width, height);
}

void pactSetRotateView(int view) {
    // Takes effect at the next pactOrthox, and so at the next pact2DBegin; a projection already
    // loaded is not turned.
    g_rotateViewType = view;
}

// Attributes are pushed before anything is switched, so that pact2DEnd can bring back the caller's
// state. Each call needs its pact2DEnd, or both the attribute stack and GL's matrix stacks fill
// up.
void pact2DBegin(int /*ignored*/) {
    pactPushAttrib();
    pactColor4x(kOne, kOne, kOne, kOne);
    pactDisableClientState(GL_COLOR_ARRAY);
    host::gl::setClientState(GL_TEXTURE_COORD_ARRAY, true);
    pactDisable(GL_DEPTH_TEST);
    pactDisable(GL_LIGHTING);
    const PactViewport& v = g_pactState.viewport;
    // An odd number of quarter turns swaps the sides: a 320 x 480 viewport gives a drawing area
    // 480 wide and 320 high.
    const bool quarterTurn = (g_rotateViewType & 1) != 0;
    const int right = quarterTurn ? v.height : v.width;
    const int bottom = quarterTurn ? v.width : v.height;
    host::gl::flush();
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    // Bottom is the larger value and top is 0, so y runs downward. One unit is one viewport pixel.
    pactOrthox(0, right * kOne, bottom * kOne, 0, -100 * kOne, 100 * kOne);
    // Unit 0 comes last so that it is the active one afterwards. The texture matrices are set to
    // identity without being pushed, so a caller's own texture matrix is lost.
    for (GLenum unit : {GL_TEXTURE1, GL_TEXTURE0}) {
        glActiveTexture(unit);
        glMatrixMode(GL_TEXTURE);
        glLoadIdentity();
    }
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
}

void pact2DEnd() {
    // Held-back 2D draws must go out before the matrices they were made under are popped.
    host::gl::flush();
    for (GLenum unit : {GL_TEXTURE1, GL_TEXTURE0}) {
        glActiveTexture(unit);
        glMatrixMode(GL_TEXTURE);
        glLoadIdentity();
    }
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    // Model-view is popped last, which leaves it as the current matrix mode.
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    pactPopAttrib();
}

void pactOrthox(GLfixed left, GLfixed right, GLfixed bottom, GLfixed top, GLfixed zNear, GLfixed zFar) {
    host::gl::flush();
    // Multiplies the rotation and then the projection onto the current matrix, so the caller
    // selects GL_PROJECTION and loads the identity first. View 1 turns by -90 degrees about z,
    // view 2 by -180.
    if (g_rotateViewType != 0) glRotatex(-90 * g_rotateViewType * kOne, 0, 0, kOne);
    g_pactState.destWidth = 256;
    g_pactState.destHeight = 256;
    glOrthox(left, right, bottom, top, zNear, zFar);
    setBit(PactAttr::kOrthoSet, true);
    setBit(PactAttr::kOrthoCleared, false);
}

// Restarts the polygon count and nothing else; no drawing is sent to GL.
void pactFlush() {
    g_totalPolygon = 0;
}

void pactEnable(GLenum capability) {
    const uint32_t bit = attributeOf(capability);
    setBit(bit, true);
    // Constant alpha is this layer's own switch, not a GL capability. It lives only in the
    // attribute word, which the draw calls consult.
    if (capability != kPactConstantAlpha) host::gl::setEnabled(capability, true);
}

void pactDisable(GLenum capability) {
    const uint32_t bit = attributeOf(capability);
    setBit(bit, false);
    if (capability != kPactConstantAlpha) host::gl::setEnabled(capability, false);
}

void pactEnableClientState(GLenum array) {
    if (array == GL_COLOR_ARRAY) setBit(PactAttr::kColorArray, true);
    host::gl::setClientState(array, true);
}

void pactDisableClientState(GLenum array) {
    if (array == GL_COLOR_ARRAY) setBit(PactAttr::kColorArray, false);
    host::gl::setClientState(array, false);
}

// Toon shading is recorded without telling GL; it shows only when lighting is on as well, and then
// drawDirectly applies it.
void pactShadeModel(GLenum mode) {
    setBit(PactAttr::kShadeMask, false);
    if (mode == GL_SMOOTH) {
        setBit(PactAttr::kSmoothShade, true);
        host::gl::shadeModel(GL_SMOOTH);
    } else if (mode == GL_FLAT) {
        setBit(PactAttr::kFlatShade, true);
        host::gl::shadeModel(GL_FLAT);
    } else if (mode == kPactToonShade) {
        setBit(PactAttr::kToonShade, true);
    }
}

void pactModeBlend(int mode) {
    g_pactState.attributes = (g_pactState.attributes & ~PactAttr::kBlendModeMask) |
                             (static_cast<uint32_t>(mode) & PactAttr::kBlendModeMask);
    // Chooses the function only; blending itself is switched by pactEnable(GL_BLEND).
    applyBlendFunction(mode);
}

void pactColor4x(GLfixed r, GLfixed g, GLfixed b, GLfixed a) {
    // Brings 1.0 (0x10000) down to 0xFFFF so that it fits 16 bits, and keeps 0 at 0.
    const auto below = [](GLfixed c) { return c == 0 ? 0 : c - 1; };
    const int32_t red = below(r), green = below(g), blue = below(b), alpha = below(a);
    // Packs the colour as 5-6-5: (1.0, 0.5, 0) gives 0xF800 | 0x03E0 = 0xFBE0. Alpha is kept in 5
    // bits, 31 for 1.0, while GL gets the values unreduced.
    g_pactState.faceColor = static_cast<uint16_t>((red & ~0x7FF) | ((green >> 5) & 0x7E0) | (blue >> 11));
    g_pactState.alpha = static_cast<uint16_t>((alpha >> 11) & 0xFF);
    host::gl::color(r, g, b, a);
}

void pactBindTexture(GLenum target, GLuint texture) {
    g_curTexID = texture;
    if (target == GL_TEXTURE_2D) {
        host::gl::bindTexture(texture);
    } else {
        host::gl::sync();
        glBindTexture(target, texture);
    }
}

void pactPushAttrib(int /*ignored*/) {
    // A push on a full stack is dropped, but its pop is not, so nesting deeper than
    // kPactStackDepth makes later pops restore the wrong level.
    if (g_attribDepth >= kPactStackDepth) return;
    StackEntry& entry = g_attribStack[static_cast<size_t>(g_attribDepth)];
    const PactState& s = g_pactState;
    const GLuint texture = host::gl::boundTexture();
    entry = {s.attributes, s.alpha, s.toonLevel, s.faceColor, s.colorKey, s.flatLight, texture, {}};
    host::gl::currentColor(entry.color);
    ++g_attribDepth;
}

void pactPopAttrib(int /*ignored*/) {
    if (g_attribDepth <= 0) return;
    --g_attribDepth;
    const StackEntry& entry = g_attribStack[static_cast<size_t>(g_attribDepth)];
    PactState& s = g_pactState;
    s.attributes = entry.attributes;
    s.alpha = entry.alpha;
    s.toonLevel = entry.toonLevel;
    s.faceColor = entry.faceColor;
    s.colorKey = entry.colorKey;
    s.flatLight = entry.flatLight;
    g_curTexID = entry.texture;  // the GL binding stays as it is
    // Goes straight to host::gl, as the packed colour and alpha have already been restored above.
    host::gl::color(entry.color[0], entry.color[1], entry.color[2], entry.color[3]);
    reapplyAttributes();
}

void pactDrawArrays(GLenum mode, GLint first, GLsizei count) {
    const uint32_t a = g_pactState.attributes;
    const int blend = static_cast<int>(a & PactAttr::kBlendModeMask);
    const bool constantAlpha = (a & PactAttr::kConstantAlpha) != 0;
    const bool blending = (a & PactAttr::kBlend) != 0;
    const bool texturing = (a & PactAttr::kTexture2D) != 0;
    const bool toon = (a & PactAttr::kLighting) && (a & PactAttr::kToonShade);
    // A draw can join others only with two plain arrays and no state that needs drawDirectly's
    // extra GL work. The last condition is the very case in which drawDirectly replaces the
    // texture's alpha by the constant one.
    const bool joins = host::gl::queues(mode, count) && first >= 0 && plainArray(g_vertexArray) &&
                       plainArray(g_texCoordArray) && !(a & (PactAttr::kColorArray | PactAttr::kDepthTest)) &&
                       !toon && !(texturing && constantAlpha && (!blending || (blend & 1)));
    if (!joins) {
        drawDirectly(mode, first, count);
    } else {
        // The same state changes as a draw on its own makes, asked for here and applied only when
        // the next draw differs.
        GLfixed saved[4] = {};
        host::gl::currentColor(saved);
        if (!constantAlpha && blending) host::gl::color(saved[0], saved[1], saved[2], kOne);
        if (constantAlpha) {
            host::gl::setEnabled(GL_BLEND, true);
            if (!blending) host::gl::blendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        }
        // An element is two values, so first = 4 starts 8 values in.
        const auto* corners = static_cast<const GLfixed*>(g_vertexArray.pointer) + 2 * first;
        const auto* texels = static_cast<const GLfixed*>(g_texCoordArray.pointer) + 2 * first;
        host::gl::draw(mode, corners, texels, count);
        // Puts back what was changed for this draw, so that the requested state matches the
        // attribute word again.
        if (!texturing) host::gl::setEnabled(GL_TEXTURE_2D, false);
        if (!blending) host::gl::setEnabled(GL_BLEND, false);
        host::gl::color(saved[0], saved[1], saved[2], saved[3]);
        host::gl::texEnvMode(GL_MODULATE);
    }
    g_totalPolygon += polygonsOf(mode, count - first);
}

// A full turn is 65536, and masking wraps larger and negative angles. The table holds one quarter,
// and the others mirror or negate it: 0x2000 and 0x6000 (45 and 135 degrees) both read entry 2048,
// 46341. The peaks are answered apart because the table cannot hold 65536.
GLfixed pactSin16(int angle) {
    const int i = static_cast<int>((static_cast<uint32_t>(angle) & 0xFFFFu) >> 2);
    const auto& t = g_st3600;
    if (i < 4096) return t[static_cast<size_t>(i)];
    if (i == 4096) return kOne;
    if (i < 8192) return t[static_cast<size_t>(8192 - i)];
    if (i == 8192) return 0;
    if (i < 12288) return -t[static_cast<size_t>(i - 8192)];
    if (i == 12288) return -kOne;
    return -t[static_cast<size_t>(16384 - i)];
}

// Rounds down, trying bits from the highest: for 10 it keeps 2 (4 fits), then 3 (9 fits). The
// candidate stays within 32 bits, so its square fits 64. A sum of squared 16.16 values gives a
// 16.16 root.
uint32_t pactSqrtx(uint64_t value) {
    uint64_t root = 0;
    for (int bit = 31; bit >= 0; --bit) {
        const uint64_t candidate = root | (uint64_t{1} << bit);
        if (candidate * candidate <= value) root = candidate;
    }
    return static_cast<uint32_t>(root);
}

void pactTexCoordPointer(GLint size, GLenum type, GLsizei stride, const void* pointer) {
    // Only the pointer is kept, so the caller's array must stay readable, with its values in
    // place, through the draws that use it.
    g_texCoordArray = {size, type, stride, pointer};
}
void pactVertexPointer(GLint size, GLenum type, GLsizei stride, const void* pointer) {
    g_vertexArray = {size, type, stride, pointer};
}
void pactMatrixMode(GLenum mode) {
    glMatrixMode(mode);  // chooses a stack; the matrices drawn under stay as they are
}
void pactLoadIdentity() {
    // Draws made so far belong to the old matrix, so they go out before it changes; the matrix
    // calls below flush for the same reason.
    host::gl::flush();
    glLoadIdentity();
}
void pactPushMatrix() {
    host::gl::flush();
    glPushMatrix();
}
void pactPopMatrix() {
    host::gl::flush();
    glPopMatrix();
}
void pactLoadMatrixx(const GLfixed* m) {
    host::gl::flush();
    glLoadMatrixx(m);
}
void pactTranslatex(GLfixed x, GLfixed y, GLfixed z) {
    host::gl::flush();
    glTranslatex(x, y, z);
}
void pactRotatex(GLfixed angle, GLfixed x, GLfixed y, GLfixed z) {
    host::gl::flush();
    glRotatex(angle, x, y, z);
}
void pactScalex(GLfixed x, GLfixed y, GLfixed z) {
    host::gl::flush();
    glScalex(x, y, z);
}
void pactGenTextures(GLsizei n, GLuint* textures) {
    // Only reserves names and touches no state a draw depends on, so no sync is needed.
    glGenTextures(n, textures);
}
void pactDeleteTextures(GLsizei n, const GLuint* textures) {
    host::gl::sync();
    glDeleteTextures(n, textures);
    host::gl::forget();  // a deleted texture that was bound is bound no more
}
void pactTexImage2D(GLenum target, GLint level, GLint internalFormat, GLsizei width, GLsizei height,
                    GLint border, GLenum format, GLenum type, const void* pixels) {
    // The upload goes to whichever texture GL has bound, so a binding still held by host::gl must
    // be applied first.
    host::gl::sync();
    glTexImage2D(target, level, internalFormat, width, height, border, format, type, pixels);
}
void pactCopyTexImage2D(GLenum target, GLint level, GLenum internalFormat, GLint x, GLint y, GLsizei width,
                        GLsizei height, GLint border) {
    // Reads the frame buffer as well, so earlier draws have to be in it before the copy.
    host::gl::sync();
    glCopyTexImage2D(target, level, internalFormat, x, y, width, height, border);
}
void pactCopyTexSubImage2D(GLenum target, GLint level, GLint xOffset, GLint yOffset, GLint x, GLint y,
                           GLsizei width, GLsizei height) {
    host::gl::sync();
    glCopyTexSubImage2D(target, level, xOffset, yOffset, x, y, width, height);
}
void pactTexParameterx(GLenum target, GLenum name, GLfixed value) {
    host::gl::sync();
    glTexParameterx(target, name, value);
}
void pactGetFixedv(GLenum name, GLfixed* values) {
    host::gl::sync();
    glGetFixedv(name, values);
}
