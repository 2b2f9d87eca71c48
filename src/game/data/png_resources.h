#pragma once

#include "platform/graphics.h"

// Full-colour pictures of the bundle, decoded by the platform, and the interface and crafting
// sheets that the game keeps loaded.

inline GrpImage* gMMenuText2 = nullptr;       // "011.png": frame and text pieces
inline GrpImage* gBackBox = nullptr;          // "022.png": box backgrounds, slot list title
inline GrpImage* gMMenuBack = nullptr;        // "033.png": menu frame
inline GrpImage* gMainMenuBackimg = nullptr;  // "i_05.png": main-menu background
inline GrpImage* gItemImg = nullptr;          // "item.png": item icons
inline GrpImage* gWorldMap = nullptr;         // "worldmap.png"
inline GrpImage* gMixEffect01 = nullptr;      // "i_06.png": crafting animation
inline GrpImage* gMixEffect02 = nullptr;      // "i_07.png"

/// Decodes the picture into *image. The format (1 asked for 16 bits) is ignored: pictures are always
/// full colour. A missing picture leaves *image null.
void Load_PNGImage(const char* name, GrpImage** image, int format);
/// Destroys the picture and clears the variable; answers 0.
int UnLoad_PNGImage(GrpImage** image);

/// Sets up the runtime's drawing context and the screen buffer.
void setGrpEnvir();
/// setGrpEnvir, then the six interface pictures.
void LoadMMResource();
void FreeMMResource();
void LoadMixEffectResource();
void FreeMixEffectResource();

/// Top-level state 1 draws a white screen; state 2 draws nothing of its own.
void DrawLogo();
void DrawTitle(int ignored = 0);
