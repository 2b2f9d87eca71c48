#include "archive_images.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "effects.h"
#include "game/data/cells/skills.h"
#include "raster.h"
#include "render_cache.h"

namespace pack {
namespace {
namespace fs = std::filesystem;

/// Raise this whenever drawing the small skill icons changes their bytes.
constexpr int kIconVersion = 1;

// The skill sheet holds its icons ten a row, 42 pixels apart, up to the empty slot's frame.
constexpr int kIconPitch = 42, kIconsPerRow = 10;
constexpr int kSheetIcons =
    (SkillsSheet::SkillEmptySlot.y - SkillsSheet::SkillIconFirst.y) / kIconPitch * kIconsPerRow +
    (SkillsSheet::SkillEmptySlot.x - SkillsSheet::SkillIconFirst.x) / kIconPitch;
/// A shortcut slot's picture is 17 pixels a side inside its 20-pixel frame.
constexpr int kSlotPicture = 17;
constexpr const char* kIconSet = "imgActIcon";
/// The tab-name balloon centres the tab row's pictures in this many pixels.
constexpr int kTabRowWidth = 106;

/// A registration that the game draws: how many of its images it can reach, and the box from the
/// drawing point that those images must stay inside (0 for no limit), as the drawing code lays them
/// out.
struct Drawn {
    std::string_view registration;
    int images;
    int boxWidth = 0, boxHeight = 0;
};

constexpr Drawn kDrawn[] = {
    // The empty shortcut or party slot of the message box's slot row, which fills the slot.
    {"imgActBlank", 1, kSlotPicture, kSlotPicture},
    // The key labels in a slot's corner: the two key layouts' label numbers reach 0-8, 10-12 and 16
    // (the digits 1-9, then 0, OK, left, right, up, down, '#' and '*'); the revival offer numbers
    // its two lines 0 and 1, eleven pixels before their text.
    {"imgUI_Num", 17, 9, 10},
    // The skill icons of the shortcut slots, by the action's icon number.
    {kIconSet, kSheetIcons, kSlotPicture, kSlotPicture},
    // The captions of the text-field box's two 34 x 13 form buttons: 2 cancel, 7 OK.
    {"imgUI_Text", 8, 32, 11},
    // The menu backdrop's titles of the options (3) and help (4) pages, in the 32-pixel top band,
    // and the ornament laid twice on each side of a title, 16 pixels apart.
    {"imgMenuStr", 5, 400, 22},
    {"imgMenuCursor", 1, 15, 20},
    // The tab row under the tab-name balloon: only the widths are read, kTabRowWidth together.
    {"imgUI_TabOff", 7, 20, 16},
    // The mark before a market row's label, seven pixels before its text.
    {"imgUI_HeadMark", 1, 7, 10},
    // Over characters: the crossing-out of the silenced book and of the blind eye, the taunt's
    // two images and the bursts of the two shots.
    {"imgEffect_No", 1},
    {"imgEffect_Taunt", 2},
    {"imgEffect_Shot", 2},
};

const Drawn* drawnEntry(std::string_view registration) {
    for (const Drawn& drawn : kDrawn)
        if (drawn.registration == registration) return &drawn;
    return nullptr;
}

/// Every icon of the skill sheet drawn at slot size, each cell scaled to fill the slot.
std::vector<Bytes> renderIcons(const fs::path& sheet, const PaletteRamps& palette, Problems& problems) {
    std::vector<Bytes> icons;
    GError* failure = nullptr;
    RsvgHandle* handle = rsvg_handle_new_from_file(sheet.c_str(), &failure);
    if (!handle) {
        problems.add(
            sheet, 0,
            std::string("the skill icons cannot be read: ") + (failure ? failure->message : "no drawing"));
        if (failure) g_error_free(failure);
        return icons;
    }
    double width = 0, height = 0;
    rsvg_handle_get_intrinsic_size_in_pixels(handle, &width, &height);
    const RsvgRectangle viewport{0, 0, width, height};
    for (int icon = 0; icon < kSheetIcons; ++icon) {
        const Cell cell = SkillsSheet::SkillIconFirst.inGrid(icon, kIconsPerRow, kIconPitch, kIconPitch);
        cairo_surface_t* surface =
            cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kSlotPicture, kSlotPicture);
        cairo_t* cr = cairo_create(surface);
        cairo_scale(cr, static_cast<double>(kSlotPicture) / cell.width,
                    static_cast<double>(kSlotPicture) / cell.height);
        cairo_translate(cr, -cell.x, -cell.y);
        rsvg_handle_render_document(handle, cr, &viewport, nullptr);
        cairo_destroy(cr);
        Canvas canvas(kSlotPicture, kSlotPicture);
        copyFromSurface(canvas, surface);
        cairo_surface_destroy(surface);
        snapToPalette(canvas, palette);
        icons.push_back(encodeFigureImage(canvas, 0, 0));
    }
    g_object_unref(handle);
    return icons;
}

std::vector<Bytes> renderIconsCached(const fs::path& sheet, const fs::path& paletteFile, Problems& problems) {
    RenderKey key("archive-icons", kIconVersion);
    key.add("raster", kRasterVersion).addFile("sheet", sheet).addFile("palette", paletteFile);
    if (std::optional<std::vector<Bytes>> kept = loadRenderedImages(key)) return std::move(*kept);
    const size_t faults = problems.list.size();
    std::vector<Bytes> icons = renderIcons(sheet, readPaletteRamps(paletteFile), problems);
    if (problems.list.size() == faults) storeRenderedImages(key, icons);
    return icons;
}

/// Faults of drawn images that would not sit where the code lays them out.
void checkLayout(const fs::path& folder, const std::map<std::string, std::vector<Bytes>>& drawn,
                 Problems& problems) {
    for (const auto& [name, images] : drawn) {
        const Drawn* rule = drawnEntry(name);
        if (!rule || rule->boxWidth == 0) continue;
        for (int i = 0; i < rule->images && i < static_cast<int>(images.size()); ++i) {
            const Bytes& image = images[static_cast<size_t>(i)];
            if (image == emptyArchiveImage()) continue;
            const int left = -static_cast<int8_t>(image[3]), top = -static_cast<int8_t>(image[4]);
            if (left < 0 || top < 0 || left + image[1] > rule->boxWidth || top + image[2] > rule->boxHeight)
                problems.add(folder, 0,
                             name + " image " + std::to_string(i) + " covers (" + std::to_string(left) +
                                 ", " + std::to_string(top) + ") " + std::to_string(image[1]) + " x " +
                                 std::to_string(image[2]) + " from where it is drawn, outside its " +
                                 std::to_string(rule->boxWidth) + " x " + std::to_string(rule->boxHeight) +
                                 " box");
        }
    }
    if (const auto tabs = drawn.find("imgUI_TabOff"); tabs != drawn.end()) {
        int width = 0;
        for (const Bytes& tab : tabs->second) width += tab[1];
        if (width != kTabRowWidth)
            problems.add(folder, 0,
                         "the tab pictures imgUI_TabOff span " + std::to_string(width) + " pixels, not the " +
                             std::to_string(kTabRowWidth) + " the tab-name balloon is centred in");
    }
}
}  // namespace

int archiveImagesDrawn(std::string_view registration) {
    const Drawn* drawn = drawnEntry(registration);
    return drawn ? drawn->images : 0;
}

int archiveScriptImages(const std::string& file, const std::string& entry) {
    if (file != kArchiveFile || entry == kIconSet) return -1;
    const int images = archiveImagesDrawn(entry);
    return images > 0 ? images : -1;
}

Bytes emptyArchiveImage() {
    // kind, 1 x 1, hot spot 0 0, index 0 clear, one colour (black), the clear pixel.
    return Bytes{9, 1, 1, 0, 0, 1, 1, 0, 0, 0, 0};
}

std::map<std::string, std::vector<Bytes>> renderArchiveImages(const fs::path& contentRoot,
                                                              Problems& problems) {
    std::map<std::string, std::vector<Bytes>> out;
    const fs::path folder = contentRoot / "art" / "archive";
    if (!fs::is_directory(folder)) return out;
    const fs::path paletteFile = contentRoot / "art" / "palette.tsv";
    const DrawnSets sets = renderImageScripts(folder, paletteFile, archiveScriptImages, problems);
    if (const auto archive = sets.find(kArchiveFile); archive != sets.end()) out = archive->second;
    out[kIconSet] =
        renderIconsCached(contentRoot / "art" / "pictures" / "skill_icon.svg", paletteFile, problems);
    // An image drawn with nothing in it ("frame -") is one clear pixel, as an image nothing draws.
    for (auto& [name, images] : out)
        for (Bytes& image : images)
            if (image.size() > 7 && image[1] == 1 && image[2] == 1 && image[5] != 0 && image.back() == 0)
                image = emptyArchiveImage();
    for (const Drawn& drawn : kDrawn) {
        const std::string name(drawn.registration);
        if (!out.contains(name))
            problems.add(folder, 0, name + " is drawn by the game, but no script of this folder draws it");
    }
    checkLayout(folder, out, problems);
    return out;
}

int writeArchiveSheets(const fs::path& contentRoot, const fs::path& folder) {
    const fs::path scripts = contentRoot / "art" / "archive";
    if (!fs::is_directory(scripts)) return 0;
    // The small skill icons ten a row at twice their size, each over the message box's dark band.
    Problems problems;
    const fs::path paletteFile = contentRoot / "art" / "palette.tsv";
    const std::vector<Bytes> icons =
        renderIconsCached(contentRoot / "art" / "pictures" / "skill_icon.svg", paletteFile, problems);
    constexpr int kZoom = 2, kCell = (kSlotPicture + 3) * kZoom;
    const int rows = (static_cast<int>(icons.size()) + kIconsPerRow - 1) / kIconsPerRow;
    Canvas sheet(kIconsPerRow * kCell, std::max(rows, 1) * kCell);
    for (uint32_t& pixel : sheet.pixels) pixel = 0xFF27170Eu;
    for (size_t n = 0; n < icons.size(); ++n) {
        const Bytes& image = icons[n];
        const int w = image[1], h = image[2], left = -static_cast<int8_t>(image[3]),
                  top = -static_cast<int8_t>(image[4]);
        const size_t colours = image[6];
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const int index = image[7 + colours * 3 + static_cast<size_t>(y * w + x)];
                if (image[5] && index == 0) continue;
                const size_t at = 7 + static_cast<size_t>(index) * 3;
                const uint32_t argb = 0xFF000000u | image[at] << 16 | image[at + 1] << 8 | image[at + 2];
                for (int z = 0; z < kZoom * kZoom; ++z)
                    sheet.at(
                        static_cast<int>(n % kIconsPerRow) * kCell + kZoom + (left + x) * kZoom + z % kZoom,
                        static_cast<int>(n / kIconsPerRow) * kCell + kZoom + (top + y) * kZoom + z / kZoom) =
                        argb;
            }
    }
    const Bytes png = encodePng(sheet);
    writeIfChanged(folder / "archive_imgActIcon.png",
                   {reinterpret_cast<const char*>(png.data()), png.size()});
    for (const Problem& problem : problems.list)
        std::fprintf(stderr, "%s:%d: %s\n", problem.file.c_str(), problem.line, problem.reason.c_str());
    const int scripted = writeImageScriptSheets(scripts, paletteFile, archiveScriptImages, folder);
    return problems.empty() ? scripted : 1;
}

}  // namespace pack
