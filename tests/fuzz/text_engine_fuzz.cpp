// Marked-up texts laid out by the text box in each layout font and width, counted, recorded and
// paged as the dialogue and message windows do, then drawn.

#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_game.h"
#include "game/ui/text_box.h"
#include "platform/graphics.h"
#include "runtime/media_arena.h"
#include "runtime/strings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::startGame();
    if (size < 3 || size > 4096) return 0;
    static constexpr int kFonts[] = {TextFont::Medium, TextFont::Large, TextFont::Small, 0};
    const int font = kFonts[data[0] & 3];
    const int width = 8 + data[1] * 2;
    const int pageLines = 1 + (data[2] & 15);
    const std::string bytes(reinterpret_cast<const char*>(data + 3), size - 3);
    MediaHandle text;
    StrCpy2(text, bytes.c_str());
    Text_Process(text, TextMode::Count, width, font, 1, 2, 0, 0);
    Text_SetType(font, width, pageLines, (data[2] >> 4) % 3, (data[2] >> 6) & 1, 1);
    Text_pstrData = &text;
    const int pages = Text_SetString();
    for (int page = 0; page <= pages && page < 8; ++page) Text_SetPage(page);
    // Drawing presents a whole frame through the software renderer, so only some inputs draw.
    if ((data[0] & 0xF0) == 0xF0) {
        TKX_grpBegin();
        Text_Draw(10, 10, 2);
        Text_Process(text, TextMode::Draw, width, font, 1, 2, 10, 10);
        TKX_grpEnd();
    }
    Text_pstrData = nullptr;
    SetMediaSize(text, 0);
    return 0;
}
