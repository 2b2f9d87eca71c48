#pragma once

// The handset's graphics calls: the screen and off-screen frame buffers, graphics contexts,
// images, rectangles, lines, screen copies and the frame brackets. Coordinates are those of the
// logical landscape screen, 480 x 320, origin top left, y down. System-font text is in text.h.

#include <cstdint>
#include <string>

/// A frame buffer holds no pixels here: they live in a texture or on the screen.
struct GrpFrameBuffer {
    int32_t width = 0;
    int32_t height = 0;
    int32_t bytesPerLine = 0;
    int32_t bitsPerPixel = 0;
    uint32_t id = 0;  // GL texture name, or kScreenFrameBufferId
};

inline constexpr uint32_t kScreenFrameBufferId = 0x80000000u;

struct GrpImage {
    GrpFrameBuffer frameBuffer;  // its id is the image's texture
};

inline constexpr int32_t kGrpNoClip = -1;

/// Every drawing call takes one. A plain value: copy it freely.
struct GrpContext {
    int32_t firstWord = 0;
    int32_t clipX1 = kGrpNoClip;  // x2 and y2 are exclusive; x1 = -1 means no clip
    int32_t clipY1 = -1;
    int32_t clipX2 = 0x7FFFFFFF;
    int32_t clipY2 = 0x7FFFFFFF;
    int32_t color = 0xFFFFFF;  // 0xRRGGBB
    int32_t word2 = -1;        // keys 2, 3, 5, 6 and 8 are stored and read back only
    int32_t word3 = -1;
    int32_t alpha = 255;
    int32_t offsetX = 0;  // added to every drawn position, not to the clip
    int32_t offsetY = 0;
    int32_t word5 = 0;
    int32_t word6 = 0;
    int32_t unkeyedWord = -1;
    int32_t font = 1;  // 1: 14 pixels, 2: 13, 3: 11
    int32_t word8 = 0;
    int32_t blendMode = 0;  // GrpBlend
    int32_t centerX = 0;    // rotation and scale turn about offset + centre
    int32_t centerY = 0;
    int32_t rotation = 0;  // whole degrees
    int32_t scaleX = 100;  // percent
    int32_t scaleY = 100;
};

/// Keys of `TK_grpSetContext` and `TK_grpGetContext`.
enum GrpKey : int {
    kGrpKeyClip = 0,  // four ints
    kGrpKeyColor = 1,
    kGrpKeyWord2 = 2,
    kGrpKeyWord3 = 3,
    kGrpKeyAlpha = 4,
    kGrpKeyWord5 = 5,
    kGrpKeyWord6 = 6,
    kGrpKeyFont = 7,
    kGrpKeyWord8 = 8,
    kGrpKeyOffset = 10,  // two ints
    kGrpKeyBlendMode = 16,
    kGrpKeyCenter = 17,  // two ints
    kGrpKeyRotation = 18,
    kGrpKeyScale = 19,  // two ints
};

/// Blend modes of a context (not the renderer's numbering).
enum GrpBlend : int {
    kGrpBlendNormal = 0,  // shapes: off unless alpha < 255; images: source alpha
    kGrpBlendAdd = 1,     // source alpha, one
    kGrpBlendScreen = 2,  // one minus destination colour, one
    kGrpBlendKeep = 3,    // shapes: the function left as it was; images: one, one
};

inline constexpr int kGrpNoMemory = -17;
inline constexpr int kGrpBadFont = -12;

/// What the game's GL view does for the graphics calls. The application fills `objView`.
class GlView {
public:
    virtual ~GlView() = default;
    /// Presents the frame drawn so far and makes the drawing target current again.
    virtual void flushLCD() = 0;
    virtual void textInputOpen(int kind) = 0;
    virtual void textInputClose() = 0;
    /// The field's text as UTF-8; it stays readable after the field has closed.
    virtual std::string textInputGetUTF8() = 0;
    /// Its length in characters.
    virtual int textInputGetLength() = 0;
};

extern GlView* objView;

// The screen
extern int __VRAM_WIDTH;
extern int __VRAM_HEIGHT;
extern int __viewType;  // quarter turns, 0-3
extern GrpFrameBuffer* __mainFrameBuffer;
/// 1 between `TKX_grpBegin` and `TKX_grpEnd`.
extern int g_chkMatrix;

void TKX_WIPI_Initialize(int width, int height);
void TKX_WIPI_Finalize();
void TKX_WIPI_DeviceRotate(int view);

GrpFrameBuffer* TK_grpGetScreenFrameBuffer();
/// Sizes below 64 or above 1024 give 0; others round up to a power of two.
GrpFrameBuffer* TK_grpCreateOffScreenFrameBuffer(int width, int height);
void TK_grpDestroyOffScreenFrameBuffer(GrpFrameBuffer* frameBuffer);
int TK_GRP_GET_FRAME_BUFFER_WIDTH(const GrpFrameBuffer* frameBuffer);
int TK_GRP_GET_FRAME_BUFFER_HEIGHT(const GrpFrameBuffer* frameBuffer);
uint32_t TK_GRP_GET_FRAME_BUFFER_ID(const GrpFrameBuffer* frameBuffer);
uint32_t TK_GRP_GET_FRAME_BUFFER_POINTER(const GrpFrameBuffer* frameBuffer);
GrpFrameBuffer* TK_grpGetImageFrameBuffer(GrpImage* image);
void TK_grpGetRGBFromPixel(int pixel, int* r, int* g, int* b);
int TK_grpGetPixelFromRGB(int r, int g, int b);

// Contexts
void TK_grpInitContext(GrpContext* context);
/// Keys of one word. Keys 0, 10, 17 and 19 need the overload with an array.
void TK_grpSetContext(GrpContext* context, int key, int value);
/// Keys 0 (four ints), 10, 17 and 19 (two ints); other keys take `values[0]`.
void TK_grpSetContext(GrpContext* context, int key, const int* values);
/// Writes the word or words of the key to out; keys without a field write nothing.
void TK_grpGetContext(const GrpContext* context, int key, int* out);

// Drawing; the destination is always the current GL target.
void TK_grpFillRect(GrpFrameBuffer* destination, int x, int y, int w, int h, const GrpContext* context);
/// Nothing when w or h is below 2.
void TK_grpDrawRect(GrpFrameBuffer* destination, int x, int y, int w, int h, const GrpContext* context);
/// Ends at (x2 + 1, y2 + 1).
void TK_grpDrawLine(GrpFrameBuffer* destination, int x1, int y1, int x2, int y2, const GrpContext* context);
/// The w x h part of the image whose top left is (sx, sy), drawn at (x, y).
void TK_grpDrawImage(GrpFrameBuffer* destination, int x, int y, int w, int h, GrpImage* image, int sx, int sy,
                     const GrpContext* context);
/// Screen to off-screen or off-screen to screen; other pairs do nothing.
void TK_grpCopyFrameBuffer(GrpFrameBuffer* destination, int dx, int dy, int w, int h, GrpFrameBuffer* source,
                           int sx, int sy, const GrpContext* context);

// Images. The PNG calls take over `bytes` (a block of `TK_knlCalloc`) and free it.
int TK_grpCreateImage(GrpImage** image, void* bytes, int reserved, int length);
int TKX_grpCreateImage5551(GrpImage** image, void* bytes, int reserved, int length);
/// width x height pixels of 4 bytes (red, green, blue, alpha), bottom row first; the caller keeps them.
int WV_grpCreateImage(GrpImage** image, const uint8_t* pixels, int reserved, int byteCount, int width,
                      int height);
/// An RGB565 texture; its name is stored in `texture` and returned.
uint32_t WV_grpCreateTile(uint32_t* texture, const void* pixels, int width, int height);
void TK_grpDestroyImage(GrpImage* image);

// The frame
void TKX_grpBegin();
void TKX_grpEnd();
/// Updates the sound events, then has the GL view present the frame.
void TK_grpFlushLcd(int layer = 0, GrpFrameBuffer* frameBuffer = nullptr, int x = 0, int y = 0, int w = 0,
                    int h = 0);

// The native text field, through the GL view.
void textFieldOpen(int kind);
void textFieldClose();
/// The field's text; stays valid until the next call.
const char* textFieldGetText();
int textFieldGetLength();

// The same calls under the older MC_ names.
void MC_grpSetContext(GrpContext* context, int key, int value);
void MC_grpSetContext(GrpContext* context, int key, const int* values);
void MC_grpInitContext(GrpContext* context);
void MC_grpGetContext(const GrpContext* context, int key, int* out);
void MC_grpDrawRect(GrpFrameBuffer* destination, int x, int y, int w, int h, const GrpContext* context);
void MC_grpFillRect(GrpFrameBuffer* destination, int x, int y, int w, int h, const GrpContext* context);
int MC_grpGetFontHeight(int font);

/// What `MC_grpGetDisplayInfo` fills, in order.
struct GrpDisplayInfo {
    int32_t bitsPerPixel;
    int32_t depth;
    int32_t width;
    int32_t height;
    int32_t fifthWord;
    int32_t sixthWord;
    int32_t redMask;
    int32_t blueMask;
    int32_t greenMask;
};
int MC_grpGetDisplayInfo(GrpFrameBuffer* frameBuffer, GrpDisplayInfo* info);

/// Scissor from a context's clip; also used by screens that cut their own drawing.
void __utilSetClipping(const GrpContext* context);

/// Drops every frame-buffer and frame state (not GL objects); for a new game in the same process.
void TK_grpReset();
