#pragma once

#include <librsvg/rsvg.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "bundle.h"

// Drawing SVG art into the game's palette pictures: a layer of a drawing is rendered with Cairo
// under a pose transform, every pixel is snapped to the shared palette, and the result is cut to
// its opaque pixels and written as an arena image.

namespace pack {

/// Part of every cached rendering's key: raise it whenever snapping, inking or encoding an image
/// gives other bytes.
inline constexpr int kRasterVersion = 1;

/// Straight (not premultiplied) 0xAARRGGBB pixels, top row first.
struct Canvas {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
    Canvas(int w, int h) : width(w), height(h), pixels(static_cast<size_t>(w * h), 0) {}
    uint32_t& at(int x, int y) { return pixels[static_cast<size_t>(y * width + x)]; }
    uint32_t at(int x, int y) const { return pixels[static_cast<size_t>(y * width + x)]; }
    bool opaque(int x, int y) const {
        return x >= 0 && y >= 0 && x < width && y < height && (at(x, y) >> 24) != 0;
    }
};

/// Sets the canvas's pixels (clear ones left as they are) from a Cairo image surface of its size,
/// whose pixels are premultiplied.
void copyFromSurface(Canvas& canvas, cairo_surface_t* surface);

/// A placement of one layer: turned by `degrees` about the pivot, then moved by (dx, dy), and
/// optionally squeezed vertically about the pivot (a limb seen end-on).
struct Placement {
    double pivotX = 0, pivotY = 0, degrees = 0, dx = 0, dy = 0, scaleY = 1;
};

/// An SVG drawing held open while its layers are rendered.
class Drawing {
public:
    explicit Drawing(const std::filesystem::path& file);
    ~Drawing();
    Drawing(const Drawing&) = delete;
    Drawing& operator=(const Drawing&) = delete;
    bool ok() const { return handle_ != nullptr; }
    const std::string& error() const { return error_; }
    bool hasLayer(const std::string& id) const;
    /// Renders the element `id` (without '#') over the canvas; false when there is none.
    bool render(Canvas& canvas, const std::string& id, const Placement& placement) const;

private:
    RsvgHandle* handle_ = nullptr;
    double width_ = 0, height_ = 0;
    std::string error_;
};

/// The shared palette (0xRRGGBB) with each entry's ramp: name without its step, and the step.
struct PaletteRamps {
    std::vector<uint32_t> colours;
    std::vector<std::string> ramp;
    std::vector<int> step;
    /// The entry of `ramp` at `step`, or -1.
    int find(const std::string& rampName, int rampStep) const;
};
PaletteRamps readPaletteRamps(const std::filesystem::path& paletteFile);

/// Sets partly covered pixels fully opaque or clear (at half cover) and moves every colour to the
/// nearest palette entry; answers the palette index of each pixel, -1 for clear ones.
std::vector<int> snapToPalette(Canvas& canvas, const PaletteRamps& palette);

/// Draws a one-pixel outline around the figure's opaque pixels in a darkened tone of the colour it
/// borders, the way a figure's edge is inked by hand.
void inkOutline(Canvas& canvas, const PaletteRamps& palette);

/// The canvas as an arena image cut to its opaque pixels (at least one pixel), with the hot spot
/// placing canvas point (originX, originY) on the character's origin. Transparent images use index
/// 0 for clear pixels.
/// The smallest box around a canvas's opaque pixels, edges included; right is -1 when none is.
struct OpaqueBounds {
    int left, top, right, bottom;
};
OpaqueBounds opaqueBounds(const Canvas& canvas);

Bytes encodeFigureImage(const Canvas& canvas, int originX, int originY);
/// The whole canvas as an opaque arena image with the hot spot at its top left.
Bytes encodeOpaqueImage(const Canvas& canvas);

/// The canvas as a PNG, for contact sheets.
Bytes encodePng(const Canvas& canvas);

}  // namespace pack
