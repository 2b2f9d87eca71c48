#pragma once

// The system font: one line of UTF-8 at 11, 13 or 14 pixels, measured and drawn as 8-bit grey.
// Invalid UTF-8 draws a replacement mark for each bad byte and never stops the line.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace host {

struct TextExtent {
    int width = 0;
    int height = 0;  // the line height, not the pixel size
};

class SystemFont {
public:
    /// The font found through Fontconfig, loaded once. Null when there is none; `error` says why.
    static SystemFont* shared(std::string* error = nullptr);

    ~SystemFont();
    SystemFont(const SystemFont&) = delete;
    SystemFont& operator=(const SystemFont&) = delete;

    const std::string& file() const { return file_; }
    /// Line height of a pixel size: 14 for 11, 15 for 13, 16 for 14.
    static int lineHeight(int pixelSize);

    /// The width is exactly what `render` covers with its advances.
    TextExtent measure(int pixelSize, std::string_view utf8);

    /// Adds white coverage of the line into a grey surface, the line's top at row `top` and its
    /// start at column `left`; with `bottomUp` row 0 of the surface is its bottom, so the text's
    /// top row lands in row height - 1 - top. Pixels outside the surface are dropped.
    void render(int pixelSize, std::string_view utf8, uint8_t* surface, int width, int height,
                int bytesPerRow, int left, int top, bool bottomUp);

    /// One pixel size of the font with the glyphs loaded from it so far (font.cpp).
    struct Face;

private:
    SystemFont() = default;
    Face* faceFor(int pixelSize);

    std::string file_;
    int faceIndex_ = 0;
    void* library_ = nullptr;
    std::unique_ptr<Face> faces_[3];
};

/// Decodes one code point and advances `at`; a bad sequence gives U+FFFD and skips one byte.
char32_t nextCodePoint(std::string_view text, size_t* at);

}  // namespace host
