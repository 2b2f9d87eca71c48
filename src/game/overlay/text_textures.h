#pragma once

#include <cstdint>

#include "platform/graphics.h"

// Labels rendered once into small textures with the system font and then drawn every frame as one
// tinted quad each. A fixed pool of 32 slots 512 x 16; slot 0 is never handed out, so a handle of 0
// means none.

inline constexpr int kTextTextureSlots = 32;
inline constexpr int kTextTextureWidth = 512;
inline constexpr int kTextTextureHeight = 16;

/// 1 while the pool exists.
extern int g_ExLoad;
/// The last slot handed out.
extern uint8_t g_StrIndex;

/// Creates the pool, releasing an existing one first.
void Ex_StringInitialize();
void Ex_StringFinalize();
/// The next text goes into slot 1.
void Ex_grpInitMSG();
/// Renders a UTF-8 text into the next slot; *handle is the slot, 0 when the pool ran out.
void Ex_grpSetMSG(int* handle, const char* text, int fontSize);
/// The slot's width (which 0) or height (1); -1 for a handle outside 0-31.
int Ex_grpGetMSG(int handle, int which);
/// Draws the slot with its bottom at y, in the context's colour and clip.
void Ex_grpDrawMSG(GrpFrameBuffer* frameBuffer, int x, int y, int handle, const GrpContext* context);
void __grpSetMSGClipping(const int* clip);

/// The slot's alpha bytes, 512 a row; null while the pool does not exist.
const uint8_t* Ex_SlotPixels(int handle);
