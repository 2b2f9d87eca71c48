#include "pictures.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/data/sheets.h"
#include "portraits.h"
#include "render_cache.h"

namespace pack {
namespace {
namespace fs = std::filesystem;

/// Raise this whenever drawing a picture changes its bytes.
constexpr int kPictureVersion = 1;

struct Needed {
    std::string name;
    int width, height;
};

std::vector<Needed> neededPictures() {
    std::vector<Needed> out{{"logo", 250, 39},      {"agree", 480, 320}, {"i_04", 512, 512},
                            {"i_05", 512, 512},     {"022", 512, 512},   {"011", 512, 512},
                            {"033", 512, 512},      {"i_03", 512, 512},  {"item", 512, 512},
                            {"worldmap", 512, 512}, {"i_06", 256, 256},  {"i_07", 256, 256},
                            {"done01", 160, 42},    {"done02", 160, 42}};
    for (int i = 0; i < 24; ++i) out.push_back({"face_" + std::to_string(i), 64, 64});
    for (int i = 0; i < 6; ++i) out.push_back({"c_0" + std::to_string(i), 256, 256});
    // Every sheet the code cuts is needed too; its stand-in grows to cover the cells.
    for (const Sheet& sheet : sheets()) {
        const std::string stem = fs::path(sheet.picture).stem().string();
        // A name already listed keeps its listed size, and several sheets cut from one picture add
        // it once.
        if (std::none_of(out.begin(), out.end(), [&](const Needed& known) { return known.name == stem; }))
            out.push_back({stem, 1, 1});
    }
    return out;
}

// Cairo hands over the PNG in pieces, so each call appends to the Bytes that encode passes as the
// closure.
cairo_status_t appendPng(void* closure, const unsigned char* data, unsigned int length) {
    auto* out = static_cast<Bytes*>(closure);
    out->insert(out->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}

Bytes encode(cairo_surface_t* surface) {
    Bytes png;
    cairo_surface_write_to_png_stream(surface, appendPng, &png);
    return png;
}

/// Magenta and black stripes with a cross: plainly not art, and the right size for the code.
Bytes placeholderPicture(int width, int height) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(surface);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    // Each stripe shifts right by the full height on its way down, so the first must start at
    // -height to fill the bottom left corner. At height 64 the stripe from x = -64 meets the
    // bottom edge from 0 to 16.
    for (int x = -height; x < width; x += 16) {
        cairo_set_source_rgb(cr, (x / 16) % 2 ? 1.0 : 0.0, 0.0, (x / 16) % 2 ? 1.0 : 0.0);
        cairo_move_to(cr, x, 0);
        cairo_line_to(cr, x + 16, 0);
        cairo_line_to(cr, x + 16 + height, height);
        cairo_line_to(cr, x + height, height);
        cairo_fill(cr);
    }
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_set_line_width(cr, 2);
    // The line is two pixels wide and centred on its path, so an inset of one keeps the whole
    // frame inside the picture.
    cairo_rectangle(cr, 1, 1, width - 2, height - 2);
    cairo_move_to(cr, 0, 0);
    cairo_line_to(cr, width, height);
    cairo_move_to(cr, width, 0);
    cairo_line_to(cr, 0, height);
    cairo_stroke(cr);
    cairo_destroy(cr);
    Bytes png = encode(surface);
    cairo_surface_destroy(surface);
    return png;
}

// Returns false with the reason in error, leaving png untouched.
bool renderSvg(const fs::path& file, Bytes& png, std::string& error) {
    GError* failure = nullptr;
    RsvgHandle* handle = rsvg_handle_new_from_file(file.c_str(), &failure);
    if (!handle) {
        error = failure ? failure->message : "cannot be read";
        if (failure) g_error_free(failure);
        return false;
    }
    gdouble width = 0, height = 0;
    // A side below one pixel would be cut to 0 by the cast to int below.
    if (!rsvg_handle_get_intrinsic_size_in_pixels(handle, &width, &height) || width < 1 || height < 1) {
        error = "the drawing has no size in pixels";
        g_object_unref(handle);
        return false;
    }
    cairo_surface_t* surface =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(width), static_cast<int>(height));
    cairo_t* cr = cairo_create(surface);
    const RsvgRectangle viewport{0, 0, width, height};
    const bool drawn = rsvg_handle_render_document(handle, cr, &viewport, &failure);
    if (!drawn) error = failure ? failure->message : "cannot be drawn";
    if (failure) g_error_free(failure);
    cairo_destroy(cr);
    if (drawn) png = encode(surface);
    cairo_surface_destroy(surface);
    g_object_unref(handle);
    return drawn;
}
}  // namespace

void buildPictures(const fs::path& contentRoot, Bundle& bundle, Problems& problems) {
    const fs::path folder = contentRoot / "art" / "pictures";
    std::vector<fs::path> drawings;
    if (fs::is_directory(folder))
        for (const auto& entry : fs::recursive_directory_iterator(folder))
            if (entry.path().extension() == ".svg") drawings.push_back(entry.path());
    // Directory iteration has no fixed order; sorting keeps the order of work and of reported
    // problems the same between runs.
    std::sort(drawings.begin(), drawings.end());
    for (const fs::path& drawing : drawings) {
        // The subfolder stays in the key, so a drawing in a language folder is found by the
        // language check below.
        const fs::path relative = fs::relative(drawing, folder).replace_extension(".png");
        RenderKey key("picture", kPictureVersion);
        key.addFile("drawing", drawing);
        if (std::optional<Bytes> kept = loadRender(key)) {
            bundle.files[relative.generic_string()] = std::move(*kept);
            continue;
        }
        Bytes png;
        std::string error;
        if (renderSvg(drawing, png, error)) {
            storeRender(key, png);
            bundle.files[relative.generic_string()] = std::move(png);
        } else {
            problems.add(drawing, 0, error);
        }
    }
    buildPortraits(contentRoot, bundle, problems);
    for (const Needed& picture : neededPictures()) {
        const std::string name = picture.name + ".png";
        // One version is enough, whether at the root or in a single language folder.
        bool drawn = bundle.files.contains(name);
        for (const char* language : kLanguageFolders)
            drawn = drawn || bundle.files.contains(std::string(language) + "/" + name);
        if (drawn) continue;
        // A stand-in covers every cell the code cuts from it, so nothing is cut from outside.
        int width = picture.width, height = picture.height;
        for (const Sheet& sheet : sheets())
            if (sheet.picture == name)
                for (const NamedCell& named : sheet.cells) {
                    // The size only grows: a 1 by 1 entry with a cell at x 96, 32 wide, becomes
                    // 128 wide.
                    width = std::max(width, named.cell.x + named.cell.width);
                    height = std::max(height, named.cell.y + named.cell.height);
                }
        bundle.files[name] = placeholderPicture(width, height);
        bundle.standIns.insert(name);
        ++bundle.placeholders;
    }
}

}  // namespace pack
