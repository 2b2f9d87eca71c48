#include "host/font.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace host {

namespace {

constexpr int kSizes[3] = {11, 13, 14};
// 11 pixels needs a row more than the others: its accents and descenders reach 14 rows.
constexpr int kLineHeights[3] = {14, 15, 16};
constexpr char32_t kReplacement = 0xFFFD;

int sizeSlot(int pixelSize) {
    for (int slot = 0; slot < 3; ++slot)
        if (kSizes[slot] == pixelSize) return slot;
    return pixelSize < 12 ? 0 : pixelSize < 14 ? 1 : 2;
}

// Every game text must be drawable: Latin, French accents, kana, Hangul and both kinds of Han.
bool coversAllLanguages(FcPattern* font) {
    FcCharSet* chars = nullptr;
    if (FcPatternGetCharSet(font, FC_CHARSET, 0, &chars) != FcResultMatch) return false;
    for (FcChar32 probe : {0x41u, 0xE9u, 0x3042u, 0xAC00u, 0x4E00u, 0x9AD4u})
        if (!FcCharSetHasChar(chars, probe)) return false;
    return true;
}

// A configuration of our own, so that nothing of Fontconfig's shared state is kept or changed.
bool findFontFile(std::string* file, int* index, std::string* error) {
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (!config) {
        *error = "Fontconfig could not start";
        return false;
    }
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("WenQuanYi Micro Hei"));
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config, pattern, &result);
    FcPatternDestroy(pattern);
    bool found = false;
    FcChar8* path = nullptr;
    if (match && coversAllLanguages(match) && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch) {
        *file = reinterpret_cast<const char*>(path);
        if (FcPatternGetInteger(match, FC_INDEX, 0, index) != FcResultMatch) *index = 0;
        found = true;
    }
    if (match) FcPatternDestroy(match);
    FcConfigDestroy(config);
    if (!found)
        *error = "no system font covers Latin, Japanese, Korean and Chinese (install fonts-wqy-microhei)";
    return found;
}

}  // namespace

namespace {

/// What measuring needs of a glyph: its advance and where its ink lies, as loading it (without
/// rendering) places its bitmap.
struct GlyphMetrics {
    bool loaded = false;  // false: the font could not load the glyph, which is then skipped
    int advance = 0;
    int inkLeft = 0;
    int inkWidth = 0;
};

/// A rendered glyph's coverage, rows packed at its width.
struct GlyphBitmap {
    bool loaded = false;
    int advance = 0;
    int left = 0;
    int top = 0;
    int width = 0;
    int rows = 0;
    std::vector<uint8_t> coverage;
};

}  // namespace

/// One pixel size of the font. The game measures and draws the same few texts every frame, so
/// every glyph is loaded through FreeType once and kept.
struct SystemFont::Face {
    FT_Face face = nullptr;
    int pixelSize = 0;
    int baseline = 0;  // rows from the line's top to the baseline
    std::unordered_map<char32_t, GlyphMetrics> metrics;
    std::unordered_map<char32_t, GlyphBitmap> bitmaps;
    ~Face() {
        if (face) FT_Done_Face(face);
    }

    const GlyphMetrics& metricsOf(char32_t c);
    const GlyphBitmap& bitmapOf(char32_t c);
};

SystemFont* SystemFont::shared(std::string* error) {
    static std::once_flag once;
    static std::unique_ptr<SystemFont> font;
    static std::string failure;
    std::call_once(once, [] {
        auto candidate = std::unique_ptr<SystemFont>(new SystemFont);
        if (!findFontFile(&candidate->file_, &candidate->faceIndex_, &failure)) return;
        FT_Library library = nullptr;
        if (FT_Init_FreeType(&library) != 0) {
            failure = "FreeType could not start";
            return;
        }
        candidate->library_ = library;
        if (!candidate->faceFor(kSizes[0])) {
            failure = "cannot load the system font " + candidate->file_;
            return;
        }
        font = std::move(candidate);
    });
    if (!font && error) *error = failure;
    return font.get();
}

SystemFont::~SystemFont() {
    for (auto& face : faces_) face.reset();
    if (library_) FT_Done_FreeType(static_cast<FT_Library>(library_));
}

int SystemFont::lineHeight(int pixelSize) {
    return kLineHeights[sizeSlot(pixelSize)];
}

SystemFont::Face* SystemFont::faceFor(int pixelSize) {
    const int slot = sizeSlot(pixelSize);
    if (faces_[slot]) return faces_[slot].get();
    auto face = std::make_unique<Face>();
    if (FT_New_Face(static_cast<FT_Library>(library_), file_.c_str(), faceIndex_, &face->face) != 0)
        return nullptr;
    face->pixelSize = kSizes[slot];
    FT_Set_Pixel_Sizes(face->face, 0, static_cast<FT_UInt>(face->pixelSize));
    // Share the spare rows of the line height out above the ascent and below the descent.
    const int ascent = static_cast<int>((face->face->size->metrics.ascender + 63) >> 6);
    const int descent = static_cast<int>((-face->face->size->metrics.descender + 63) >> 6);
    const int spare = kLineHeights[slot] - ascent - descent;
    face->baseline = std::clamp(ascent + spare / 2, 1, kLineHeights[slot]);
    faces_[slot] = std::move(face);
    return faces_[slot].get();
}

char32_t nextCodePoint(std::string_view text, size_t* at) {
    const auto byte = [&](size_t i) { return static_cast<uint8_t>(text[i]); };
    const uint8_t lead = byte(*at);
    int length = 0;
    char32_t value = 0;
    if (lead < 0x80) {
        ++*at;
        return lead;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, value = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, value = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, value = lead & 0x07;
    } else {
        ++*at;
        return kReplacement;
    }
    if (*at + length > text.size()) {
        ++*at;
        return kReplacement;
    }
    for (int i = 1; i < length; ++i) {
        const uint8_t next = byte(*at + i);
        if ((next & 0xC0) != 0x80) {
            ++*at;
            return kReplacement;
        }
        value = (value << 6) | (next & 0x3F);
    }
    const bool overlong = (length == 3 && value < 0x800) || (length == 4 && value < 0x10000);
    if (overlong || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
        ++*at;
        return kReplacement;
    }
    *at += length;
    return value;
}

namespace {

// Whole-pixel advances, so that the measured width is exactly the drawn width.
int advanceOf(FT_Face face) {
    return static_cast<int>((face->glyph->advance.x + 32) >> 6);
}

// Outlines only, so that every size is drawn the same way.
constexpr FT_Int32 kLoadFlags = FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_NORMAL;

bool isControl(char32_t c) {
    return c < 0x20 || c == 0x7F;
}

/// Where a line's ink lies, relative to its pen start: some glyphs reach left of their pen or right
/// of their advance, and the line's drawn width must cover them.
struct InkSpan {
    int left = 0;   // 0 or negative
    int right = 0;  // at least the sum of the advances
};

// Loading a glyph presets its bitmap's place and size, so the span needs no rendering.
InkSpan inkSpanOf(SystemFont::Face& face, std::string_view utf8) {
    InkSpan span;
    int pen = 0;
    for (size_t at = 0; at < utf8.size();) {
        const char32_t c = nextCodePoint(utf8, &at);
        if (isControl(c)) continue;
        const GlyphMetrics& glyph = face.metricsOf(c);
        if (!glyph.loaded) continue;
        if (glyph.inkWidth > 0) {
            span.left = std::min(span.left, pen + glyph.inkLeft);
            span.right = std::max(span.right, pen + glyph.inkLeft + glyph.inkWidth);
        }
        pen += glyph.advance;
        span.right = std::max(span.right, pen);
    }
    return span;
}

}  // namespace

const GlyphMetrics& SystemFont::Face::metricsOf(char32_t c) {
    const auto known = metrics.find(c);
    if (known != metrics.end()) return known->second;
    GlyphMetrics glyph;
    if (FT_Load_Char(face, c, kLoadFlags) == 0) {
        glyph = {.loaded = true,
                 .advance = advanceOf(face),
                 .inkLeft = face->glyph->bitmap_left,
                 .inkWidth = static_cast<int>(face->glyph->bitmap.width)};
    }
    return metrics.emplace(c, glyph).first->second;
}

const GlyphBitmap& SystemFont::Face::bitmapOf(char32_t c) {
    const auto known = bitmaps.find(c);
    if (known != bitmaps.end()) return known->second;
    GlyphBitmap glyph;
    if (FT_Load_Char(face, c, kLoadFlags | FT_LOAD_RENDER) == 0) {
        const FT_GlyphSlot slot = face->glyph;
        const FT_Bitmap& bitmap = slot->bitmap;
        glyph.loaded = true;
        glyph.advance = advanceOf(face);
        glyph.left = slot->bitmap_left;
        glyph.top = slot->bitmap_top;
        glyph.width = static_cast<int>(bitmap.width);
        glyph.rows = static_cast<int>(bitmap.rows);
        glyph.coverage.resize(static_cast<size_t>(glyph.width) * glyph.rows);
        for (int row = 0; row < glyph.rows; ++row)
            std::copy_n(bitmap.buffer + static_cast<ptrdiff_t>(row) * bitmap.pitch, glyph.width,
                        glyph.coverage.begin() + static_cast<ptrdiff_t>(row) * glyph.width);
    }
    return bitmaps.emplace(c, std::move(glyph)).first->second;
}

TextExtent SystemFont::measure(int pixelSize, std::string_view utf8) {
    Face* face = faceFor(pixelSize);
    TextExtent extent{0, lineHeight(pixelSize)};
    if (!face) return extent;
    const InkSpan span = inkSpanOf(*face, utf8);
    extent.width = span.right - span.left;
    return extent;
}

void SystemFont::render(int pixelSize, std::string_view utf8, uint8_t* surface, int width, int height,
                        int bytesPerRow, int left, int top, bool bottomUp) {
    Face* face = faceFor(pixelSize);
    if (!face) return;
    // Ink left of the first pen position moves the line right, so that it stays inside its measure.
    int penX = left - inkSpanOf(*face, utf8).left;
    for (size_t at = 0; at < utf8.size();) {
        const char32_t c = nextCodePoint(utf8, &at);
        if (isControl(c)) continue;
        const GlyphBitmap& glyph = face->bitmapOf(c);
        if (!glyph.loaded) continue;
        const int originX = penX + glyph.left;
        const int originY = top + face->baseline - glyph.top;
        for (int row = 0; row < glyph.rows; ++row) {
            const int y = originY + row;
            if (y < 0 || y >= height) continue;
            const int surfaceRow = bottomUp ? height - 1 - y : y;
            const uint8_t* source = glyph.coverage.data() + static_cast<ptrdiff_t>(row) * glyph.width;
            uint8_t* target = surface + static_cast<ptrdiff_t>(surfaceRow) * bytesPerRow;
            for (int column = 0; column < glyph.width; ++column) {
                const int x = originX + column;
                if (x < 0 || x >= width) continue;
                target[x] = std::max(target[x], source[column]);
            }
        }
        penX += glyph.advance;
    }
}

}  // namespace host
