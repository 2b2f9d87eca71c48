/*
 * Carries pixels between Cairo's premultiplied surfaces and the straight pixels of a Canvas, then
 * reduces them to palette colours and bytes. Drawing::render can be called repeatedly on one
 * canvas, each layer landing over the last. snapToPalette belongs after the final layer, because
 * the arena encoders drop partial alpha and would write a half-covered pixel at full strength;
 * inkOutline then adds pixels that already have palette colours. Both steps choose colours through
 * nearest, which relies on the ramps that readPaletteRamps parses.
 */
#include "raster.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <numbers>
#include <sstream>

#include "runtime/arena_image.h"

namespace pack {
namespace fs = std::filesystem;

// A failure leaves handle_ null and a reason in error_. hasLayer tests the handle and render goes
// through hasLayer, so a drawing that failed to load can still be asked for layers and answers
// false.
Drawing::Drawing(const fs::path& file) {
    GError* failure = nullptr;
    handle_ = rsvg_handle_new_from_file(file.c_str(), &failure);
    if (!handle_) {
        // The message is copied into error_ before the GError that owns it is freed.
        error_ = failure ? failure->message : "cannot be read";
        if (failure) g_error_free(failure);
        return;
    }
    // render uses this size as its viewport, so a drawing without one is refused. The handle is
    // released and nulled here so that the destructor does not release it a second time.
    if (!rsvg_handle_get_intrinsic_size_in_pixels(handle_, &width_, &height_) || width_ < 1 || height_ < 1) {
        error_ = "the drawing has no size in pixels";
        g_object_unref(handle_);
        handle_ = nullptr;
    }
}

Drawing::~Drawing() {
    if (handle_) g_object_unref(handle_);
}

void copyFromSurface(Canvas& canvas, cairo_surface_t* surface) {
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < canvas.height; ++y)
        for (int x = 0; x < canvas.width; ++x) {
            // Cairo keeps an ARGB32 pixel as a native-endian 32-bit word with alpha in the top
            // byte. The stride counts bytes and may exceed width * 4, so the row offset is added
            // before the cast.
            const uint32_t p = reinterpret_cast<const uint32_t*>(data + y * stride)[x];
            const uint32_t a = p >> 24;
            if (a == 0) continue;
            auto straight = [&](int shift) {
                // Undoes the premultiplying, rounding down: a stored 64 at alpha 128 gives 64 *
                // 255 / 128 = 127. The cap keeps a channel larger than its alpha from spilling
                // into the next byte.
                return std::min<uint32_t>(255, ((p >> shift) & 255) * 255 / a);
            };
            canvas.at(x, y) = a << 24 | straight(16) << 16 | straight(8) << 8 | straight(0);
        }
}

bool Drawing::hasLayer(const std::string& id) const {
    return handle_ && rsvg_handle_has_sub(handle_, ("#" + id).c_str());
}

bool Drawing::render(Canvas& canvas, const std::string& id, const Placement& placement) const {
    if (!hasLayer(id)) return false;
    // The layer is drawn alone on a fresh, transparent surface and merged afterwards, so earlier
    // layers on the canvas stay underneath.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, canvas.width, canvas.height);
    cairo_t* cr = cairo_create(surface);
    // Cairo applies these calls to a point in reverse order: pivot to the origin, squeeze, turn,
    // then back to the pivot plus the offset. With pivot (10, 20) and dx 3, the pivot itself lands
    // on (13, 20) whatever the angle or squeeze.
    cairo_translate(cr, placement.pivotX + placement.dx, placement.pivotY + placement.dy);
    cairo_rotate(cr, placement.degrees * std::numbers::pi / 180.0);
    cairo_scale(cr, 1.0, placement.scaleY);
    cairo_translate(cr, -placement.pivotX, -placement.pivotY);
    // The viewport has the drawing's own size, not the canvas's, so the art is not stretched to
    // fit; what falls outside the canvas is cut off.
    const RsvgRectangle viewport{0, 0, width_, height_};
    const bool drawn = rsvg_handle_render_layer(handle_, cr, ("#" + id).c_str(), &viewport, nullptr);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    // Over the canvas, un-premultiplying as we go.
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < canvas.height; ++y)
        for (int x = 0; x < canvas.width; ++x) {
            const auto* p = reinterpret_cast<const uint32_t*>(data + y * stride) + x;
            const uint32_t a = *p >> 24;
            if (a == 0) continue;
            uint32_t& under = canvas.at(x, y);
            const uint32_t ua = under >> 24;
            // Source-over for one channel: the lower pixel is premultiplied, weakened by the
            // layer's cover, added to the layer, and the sum divided by the joint alpha to make it
            // straight again. White at alpha 128 over opaque black gives 128 / 255 * 255 = 128.
            auto channel = [&](int shift) {
                const double top = static_cast<double>((*p >> shift) & 255);  // premultiplied
                const double bottom = static_cast<double>((under >> shift) & 255) * ua / 255.0;
                const double outA = a + ua * (255.0 - a) / 255.0;
                const double value = (top + bottom * (255.0 - a) / 255.0) / outA * 255.0;
                return static_cast<uint32_t>(std::clamp(std::lround(value), 0L, 255L));
            };
            // Alpha 128 over alpha 128 gives 128 + 128 * 127 / 255, rounded to 192. The new pixel
            // is put together before it is stored, so each channel call still reads the old colour
            // through the reference.
            const uint32_t outA = static_cast<uint32_t>(std::lround(a + ua * (255.0 - a) / 255.0));
            under = outA << 24 | channel(16) << 16 | channel(8) << 8 | channel(0);
        }
    cairo_surface_destroy(surface);
    // Also false when librsvg reports a failure, though whatever reached the surface has been
    // merged by then.
    return drawn;
}

// Scans upwards from index 0, so the lowest entry wins when two share a ramp and step.
int PaletteRamps::find(const std::string& rampName, int rampStep) const {
    for (size_t i = 0; i < ramp.size(); ++i)
        if (ramp[i] == rampName && step[i] == rampStep) return static_cast<int>(i);
    return -1;
}

// The result has 256 entries whatever the file holds: those that no line fills stay black with
// step -1, and nearest passes over them. An unreadable file thus gives a palette without ramps,
// not an error.
PaletteRamps readPaletteRamps(const fs::path& paletteFile) {
    PaletteRamps out;
    out.colours.assign(256, 0);
    out.ramp.assign(256, "");
    out.step.assign(256, -1);
    std::ifstream in(paletteFile);
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream cells(line);
        std::string index, name, colour;
        // The first three tab-separated cells are index, name and #RRGGBB; later cells are
        // ignored.
        if (!std::getline(cells, index, '\t') || !std::getline(cells, name, '\t') ||
            !std::getline(cells, colour, '\t') || colour.size() < 7 || colour[0] != '#')
            continue;
        int n = 0;
        try {
            n = std::stoi(index);
        } catch (...) {
            continue;
        }
        if (n < 0 || n > 255) continue;
        out.colours[static_cast<size_t>(n)] =
            static_cast<uint32_t>(std::stoul(colour.substr(1, 6), nullptr, 16));
        // "stone_3" and "crimson_4_alert" are steps 3 and 4 of their ramps.
        std::vector<std::string> words;
        std::istringstream parts(name);
        for (std::string word; std::getline(parts, word, '_');) words.push_back(word);
        // Runs from the last word down to words[1], so the first word is never taken for a step.
        // "dark_stone_3" gives ramp "dark_stone" and step 3; a name without a number keeps step
        // -1.
        for (size_t w = words.size(); w-- > 1;)
            if (!words[w].empty() && std::all_of(words[w].begin(), words[w].end(), ::isdigit)) {
                std::string rampName = words[0];
                for (size_t k = 1; k < w; ++k) rampName += "_" + words[k];
                out.ramp[static_cast<size_t>(n)] = rampName;
                out.step[static_cast<size_t>(n)] = std::stoi(words[w]);
                break;
            }
    }
    return out;
}

namespace {
// Answers the ramp entry with the smallest weighted squared distance, or 0 when the palette has no
// ramp entry. Callers index the palette with the result, so it must not be empty.
int nearest(const PaletteRamps& palette, uint32_t rgb) {
    int best = 0;
    long bestDistance = -1;
    const int r = static_cast<int>(rgb >> 16 & 255), g = static_cast<int>(rgb >> 8 & 255),
              b = static_cast<int>(rgb & 255);
    for (size_t i = 0; i < palette.colours.size(); ++i) {
        // Only ramp colours: the role colours (white, black, text) are not for painting.
        if (palette.step[i] < 0) continue;
        const uint32_t c = palette.colours[i];
        const long dr = r - static_cast<int>(c >> 16 & 255), dg = g - static_cast<int>(c >> 8 & 255),
                   db = b - static_cast<int>(c & 255);
        // Green differences weigh most and blue least: being off by 10 costs 400 in green, 300 in
        // red and 200 in blue.
        const long distance = 3 * dr * dr + 4 * dg * dg + 2 * db * db;
        // The strict comparison keeps the lowest index on a tie.
        if (bestDistance < 0 || distance < bestDistance) {
            bestDistance = distance;
            best = static_cast<int>(i);
        }
    }
    return best;
}
}  // namespace

std::vector<int> snapToPalette(Canvas& canvas, const PaletteRamps& palette) {
    std::vector<int> indices(canvas.pixels.size(), -1);
    // Remembers the answer for each colour, since nearest scans the whole palette and art repeats
    // its colours.
    std::map<uint32_t, int> known;
    for (size_t i = 0; i < canvas.pixels.size(); ++i) {
        uint32_t& pixel = canvas.pixels[i];
        // Alpha 127 becomes clear and 128 opaque. Clear pixels lose their colour too, so they are
        // exactly 0.
        if ((pixel >> 24) < 128) {
            pixel = 0;
            continue;
        }
        const uint32_t rgb = pixel & 0xFFFFFF;
        auto it = known.find(rgb);
        if (it == known.end()) it = known.emplace(rgb, nearest(palette, rgb)).first;
        indices[i] = it->second;
        pixel = 0xFF000000u | palette.colours[static_cast<size_t>(it->second)];
    }
    return indices;
}

void inkOutline(Canvas& canvas, const PaletteRamps& palette) {
    // Neighbours are read from this copy; read from the canvas itself, fresh ink would count as
    // figure and spread across the clear area.
    const Canvas before = canvas;
    for (int y = 0; y < canvas.height; ++y)
        for (int x = 0; x < canvas.width; ++x) {
            if (before.opaque(x, y)) continue;
            // The neighbour the ink takes its colour from: above first, since light comes from above.
            int fromX = -1, fromY = -1;
            // Diagonal neighbours do not count, so outer corners stay clear. opaque answers false
            // outside the canvas, which lets edge pixels ask about all four sides.
            for (const auto& [ox, oy] : {std::pair{0, -1}, {-1, 0}, {1, 0}, {0, 1}})
                if (before.opaque(x + ox, y + oy)) {
                    fromX = x + ox;
                    fromY = y + oy;
                    break;
                }
            if (fromX < 0) continue;
            const uint32_t rgb = before.at(fromX, fromY) & 0xFFFFFF;
            const int index = nearest(palette, rgb);
            // Step 0 of the neighbour's ramp is the ink; a ramp without one falls back to the
            // neighbour's own nearest colour.
            int ink = palette.find(palette.ramp[static_cast<size_t>(index)], 0);
            if (ink < 0) ink = index;
            canvas.at(x, y) = 0xFF000000u | palette.colours[static_cast<size_t>(ink)];
        }
}

namespace {
/// Head, palette and pixels of an arena image; index 0 is clear when `clear` is set.
Bytes encodeRegion(const Canvas& canvas, int left, int top, int width, int height, int hotX, int hotY,
                   bool clear) {
    std::vector<uint32_t> colours;
    std::map<uint32_t, uint8_t> slot;
    // Index 0 is reserved without an entry in slot, so opaque black gets an index of its own and
    // is not confused with clear.
    if (clear) colours.push_back(0);
    Bytes pixels;
    for (int y = top; y < top + height; ++y)
        for (int x = left; x < left + width; ++x) {
            const uint32_t pixel = canvas.at(x, y);
            if (clear && (pixel >> 24) == 0) {
                pixels.push_back(0);
                continue;
            }
            const uint32_t rgb = pixel & 0xFFFFFF;
            auto it = slot.find(rgb);
            if (it == slot.end()) {
                // The colour count must fit one byte, so the table stops at 255 entries, and
                // colours met after that share index 254.
                it = slot.emplace(rgb, static_cast<uint8_t>(std::min<size_t>(colours.size(), 254))).first;
                if (colours.size() < 255) colours.push_back(rgb);
            }
            pixels.push_back(it->second);
        }
    // Seven head bytes, then three bytes a colour, then one index a pixel, row by row. Width and
    // height must not exceed 255, and the hot spot must lie within -128 to 127, or the casts lose
    // bits.
    Bytes out{static_cast<uint8_t>(kArenaImageFirstColouredKind),
              static_cast<uint8_t>(width),
              static_cast<uint8_t>(height),
              static_cast<uint8_t>(static_cast<int8_t>(hotX)),
              static_cast<uint8_t>(static_cast<int8_t>(hotY)),
              static_cast<uint8_t>(clear ? 1 : 0),
              static_cast<uint8_t>(colours.size())};
    for (uint32_t colour : colours)
        for (int shift : {16, 8, 0}) out.push_back(static_cast<uint8_t>(colour >> shift));
    appendBytes(out, pixels);
    return out;
}
}  // namespace

OpaqueBounds opaqueBounds(const Canvas& canvas) {
    // The box starts inside out, so the first opaque pixel sets all four edges.
    OpaqueBounds box{canvas.width, canvas.height, -1, -1};
    for (int y = 0; y < canvas.height; ++y)
        for (int x = 0; x < canvas.width; ++x)
            if (canvas.opaque(x, y)) {
                box.left = std::min(box.left, x);
                box.right = std::max(box.right, x);
                box.top = std::min(box.top, y);
                box.bottom = std::max(box.bottom, y);
            }
    return box;
}

Bytes encodeFigureImage(const Canvas& canvas, int originX, int originY) {
    auto [left, top, right, bottom] = opaqueBounds(canvas);
    if (right < 0) left = top = right = bottom = 0;  // nothing drawn: one clear pixel
    // The hot spot is the origin measured from the cut corner: origin (32, 60) with the box
    // starting at (20, 10) gives (12, 50).
    return encodeRegion(canvas, left, top, right - left + 1, bottom - top + 1, originX - left, originY - top,
                        true);
}

Bytes encodeOpaqueImage(const Canvas& canvas) {
    return encodeRegion(canvas, 0, 0, canvas.width, canvas.height, 0, 0, false);
}

namespace {
// Cairo hands over the PNG in pieces, each appended to the Bytes behind closure.
cairo_status_t appendTo(void* closure, const unsigned char* data, unsigned int length) {
    auto* out = static_cast<Bytes*>(closure);
    out->insert(out->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}
}  // namespace

Bytes encodePng(const Canvas& canvas) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, canvas.width, canvas.height);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < canvas.height; ++y)
        for (int x = 0; x < canvas.width; ++x) {
            const uint32_t p = canvas.at(x, y);
            const uint32_t a = p >> 24;
            // Cairo expects premultiplied channels: 200 at alpha 128 is stored as 200 * 128 / 255
            // = 100.
            auto pre = [&](int shift) { return ((p >> shift & 255) * a / 255) << shift; };
            reinterpret_cast<uint32_t*>(data + y * stride)[x] = a << 24 | pre(16) | pre(8) | pre(0);
        }
    // Cairo must be told that the pixels were written behind its back before it reads the surface.
    cairo_surface_mark_dirty(surface);
    Bytes png;
    cairo_surface_write_to_png_stream(surface, appendTo, &png);
    cairo_surface_destroy(surface);
    return png;
}

}  // namespace pack
