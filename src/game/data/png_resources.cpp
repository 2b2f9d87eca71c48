/*
 * Turns bundled picture files into platform images and keeps the interface and crafting sets in
 * global pointers. Loading reads a file whole, hands a copy to the platform and closes the file;
 * the Free functions destroy each image and null its pointer.
 */
#include "game/data/png_resources.h"

#include <cstring>

#include "game/data/image_packs.h"
#include "platform/kernel.h"
#include "runtime/draw.h"
#include "runtime/screen.h"

void Load_PNGImage(const char* name, GrpImage** image, int /*format*/) {
    int length = 0;
    Bytes* file = LoadFile(name, &length);
    if (!file) {
        *image = nullptr;
        return;
    }
    // The platform takes over a block of its own allocator.
    void* bytes = TK_knlCalloc(static_cast<size_t>(length));
    std::memcpy(bytes, file->data(), static_cast<size_t>(length));
    // Closed only after the copy, since the bytes copied belong to this file.
    TveFileClose(file);
    TK_grpCreateImage(image, bytes, 0, length);
}

int UnLoad_PNGImage(GrpImage** image) {
    // A null pointer is skipped, so unloading twice, or after a missing file, does nothing.
    if (*image) TK_grpDestroyImage(*image);
    *image = nullptr;
    return 0;
}

void setGrpEnvir() {
    TK_grpInitContext(&WV_pGC);
    WV_pLBuffer = TK_grpGetScreenFrameBuffer();
}

void LoadMMResource() {
    setGrpEnvir();
    Load_PNGImage("011.png", &gMMenuText2, 0);
    Load_PNGImage("022.png", &gBackBox, 0);
    Load_PNGImage("033.png", &gMMenuBack, 0);
    Load_PNGImage("i_05.png", &gMainMenuBackimg, 0);
    Load_PNGImage("item.png", &gItemImg, 0);
    Load_PNGImage("worldmap.png", &gWorldMap, 0);
}

void FreeMMResource() {
    // These must stay the same six variables that LoadMMResource fills. The drawing context from
    // setGrpEnvir is left as it is.
    for (GrpImage** image : {&gMMenuText2, &gBackBox, &gMMenuBack, &gMainMenuBackimg, &gItemImg, &gWorldMap})
        UnLoad_PNGImage(image);
}

void LoadMixEffectResource() {
    Load_PNGImage("i_06.png", &gMixEffect01, 0);
    Load_PNGImage("i_07.png", &gMixEffect02, 0);
}

void FreeMixEffectResource() {
    UnLoad_PNGImage(&gMixEffect01);
    UnLoad_PNGImage(&gMixEffect02);
}

void DrawLogo() {
    ClearWhite();
}

void DrawTitle(int) {}
