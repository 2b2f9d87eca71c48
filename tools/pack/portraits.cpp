#include "portraits.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <set>
#include <span>
#include <sstream>

#include "game/data/cells/illustrations.h"
#include "tunes.h"

namespace pack {
namespace {
namespace fs = std::filesystem;

/// How a cell of the face sheet shows the face.
enum class FaceLook {
    Plain,
    Shaded,  // in shadow, laid at half strength over a plain face that is not the one chosen
    Fallen,  // drained of colour, with the eyes shut
};

/// A cell of the face sheet, where the game cuts it.
struct FaceCell {
    int x, y, size;
    FaceLook look;
};
constexpr FaceCell kFaceCells[] = {
    {2, 2, 47, FaceLook::Plain},  // the small face
    // The creation screen lays this over the small face of every class but the chosen one, so
    // that the chosen face is the one in the light.
    {52, 2, 47, FaceLook::Shaded},
    {102, 2, 47, FaceLook::Plain},   // the party portrait of a living member
    {152, 2, 47, FaceLook::Fallen},  // and of a fallen one
    {2, 52, kPortraitSize, FaceLook::Plain},
    {121, 52, 32, FaceLook::Plain},   // the field's party plate, in play
    {156, 52, 32, FaceLook::Fallen},  // and out of play
    // The chosen class's face on the creation screen, which the game cuts 49 x 52 at (121, 87):
    // drawn 52 square so that it fills the cell, its sides a pixel or two beyond the cut.
    {119, 87, 52, FaceLook::Plain},
};
constexpr int kSheetWidth = 200, kSheetHeight = 168;
// The hero pictures' sheets hold the largest of the six rectangles; the speakers' are square.
constexpr int kHeroSheetWidth = 280, kHeroSheetHeight = 324, kSpeakerSheetSide = 512;
/// How much wider than its picture a standing bust may be: its shoulders are cut at the sides.
constexpr double kBustOverhang = 1.3;
/// The layer behind a face, which the standing pictures leave out.
constexpr const char* kBackgroundLayer = "back";
/// The open eyes and their lashes, and the shut eyes that a fallen hero's face shows instead.
constexpr const char* kOpenEyesLayer = "eyes";
constexpr const char* kLashesLayer = "lashes";
constexpr const char* kShutEyesLayer = "eyes-closed";
/// How much of its light a fallen hero's portrait keeps, in per cent: the ground behind the face
/// and the face itself.
constexpr uint32_t kFallenGroundLight = 35, kFallenFaceLight = 72;
/// How much of its light a shaded face keeps, in per cent; laid at half strength over the plain
/// face, it leaves that face at about two thirds of its light.
constexpr uint32_t kShadedLight = 30;
/// Raise this whenever building a face sheet or a standing picture changes what it draws.
constexpr int kPortraitVersion = 5;

fs::path folderOf(const fs::path& contentRoot) {
    return contentRoot / "art" / "portraits";
}

bool isColour(const std::string& word) {
    return word.size() == 7 && word[0] == '#' && std::all_of(word.begin() + 1, word.end(), [](char c) {
               return std::isxdigit(static_cast<unsigned char>(c));
           });
}

std::string lowered(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

/// The drawing with the hero's ramps in place of the drawn ones.
std::string swapped(std::string drawing, const PortraitBook& book, const PortraitFace& face) {
    for (const auto& [kind, name] : face.swaps) {
        const PortraitRamp* drawn = nullptr;
        const PortraitRamp* wanted = nullptr;
        for (const PortraitRamp& ramp : book.ramps) {
            if (ramp.kind != kind) continue;
            if (!drawn) drawn = &ramp;
            if (ramp.name == name) wanted = &ramp;
        }
        if (!drawn || !wanted || drawn == wanted) continue;
        // Through a marker first, so that a colour swapped in is never swapped again.
        for (size_t i = 0; i < drawn->colours.size(); ++i) {
            const std::string from = lowered(drawn->colours[i]),
                              marker = "#@" + kind + std::to_string(i) + "@";
            for (size_t at = 0; (at = lowered(drawing).find(from, at)) != std::string::npos;
                 at += marker.size())
                drawing.replace(at, from.size(), marker);
        }
        for (size_t i = 0; i < drawn->colours.size(); ++i) {
            const std::string marker = "#@" + kind + std::to_string(i) + "@";
            for (size_t at = 0; (at = drawing.find(marker, at)) != std::string::npos; at += 7)
                drawing.replace(at, marker.size(), wanted->colours[i]);
        }
    }
    return drawing;
}

/// Draws the face's layers at `size` pixels with its top left at (x, y); false with the missing
/// layer's name in `missing`.
bool drawFace(cairo_t* cr, RsvgHandle* handle, const PortraitFace& face, double x, double y, double size,
              std::string* missing, bool background = true) {
    const RsvgRectangle viewport{x, y, size, size};
    for (const std::string& layer : face.layers) {
        if (!background && layer == kBackgroundLayer) continue;
        const std::string id = "#" + layer;
        if (!rsvg_handle_has_sub(handle, id.c_str())) {
            *missing = layer;
            return false;
        }
        GError* error = nullptr;
        if (!rsvg_handle_render_layer(handle, cr, id.c_str(), &viewport, &error)) {
            if (error) g_error_free(error);
            *missing = layer;
            return false;
        }
    }
    return true;
}

/// Runs `recolour` over every pixel of a drawn face, in place. Cairo's pixels are premultiplied.
template <typename Recolour>
void recolourPixels(cairo_surface_t* drawnFace, Recolour recolour) {
    cairo_surface_flush(drawnFace);
    unsigned char* pixels = cairo_image_surface_get_data(drawnFace);
    const int stride = cairo_image_surface_get_stride(drawnFace);
    for (int y = 0; y < cairo_image_surface_get_height(drawnFace); ++y) {
        auto* row = reinterpret_cast<uint32_t*>(pixels + static_cast<ptrdiff_t>(y) * stride);
        for (int x = 0; x < cairo_image_surface_get_width(drawnFace); ++x) row[x] = recolour(row[x]);
    }
    cairo_surface_mark_dirty(drawnFace);
}

/// The fallen look: the colours drained to `percent` of their light, with a cold cast.
void fallOver(cairo_surface_t* drawnFace, uint32_t percent) {
    recolourPixels(drawnFace, [percent](uint32_t pixel) {
        // Premultiplied, so a grey of the colours stays within the pixel's alpha.
        const uint32_t alpha = pixel >> 24, red = pixel >> 16 & 0xFF, green = pixel >> 8 & 0xFF,
                       blue = pixel & 0xFF;
        const uint32_t grey = (red * 30 + green * 59 + blue * 11) / 100 * percent / 100;
        return alpha << 24 | grey << 16 | grey << 8 | std::min(alpha, grey + grey / 8);
    });
}

/// The shaded look: every colour kept, at `percent` of its light.
void shade(cairo_surface_t* drawnFace, uint32_t percent) {
    recolourPixels(drawnFace, [percent](uint32_t pixel) {
        const uint32_t red = (pixel >> 16 & 0xFF) * percent / 100,
                       green = (pixel >> 8 & 0xFF) * percent / 100, blue = (pixel & 0xFF) * percent / 100;
        return (pixel & 0xFF000000u) | red << 16 | green << 8 | blue;
    });
}

Bytes encodeSurface(cairo_surface_t* surface) {
    Bytes png;
    cairo_surface_write_to_png_stream(
        surface,
        [](void* closure, const unsigned char* data, unsigned int length) {
            auto* out = static_cast<Bytes*>(closure);
            out->insert(out->end(), data, data + length);
            return CAIRO_STATUS_SUCCESS;
        },
        &png);
    return png;
}

/// A fallen hero's face: its eyes shut, where the drawing has shut eyes to put in their place.
PortraitFace fallenFace(RsvgHandle* handle, const PortraitFace& face) {
    PortraitFace fallen = face;
    const std::string open = kOpenEyesLayer, shut = kShutEyesLayer;
    if (std::find(fallen.layers.begin(), fallen.layers.end(), open) == fallen.layers.end() ||
        !rsvg_handle_has_sub(handle, ("#" + shut).c_str()))
        return fallen;
    std::erase(fallen.layers, std::string(kLashesLayer));
    std::replace(fallen.layers.begin(), fallen.layers.end(), open, shut);
    return fallen;
}

/// Only the layer behind the face, when the face has one.
PortraitFace backOf(const PortraitFace& face) {
    PortraitFace back = face;
    std::erase_if(back.layers, [](const std::string& layer) { return layer != kBackgroundLayer; });
    return back;
}

/// The face sheet of one portrait, or nothing when a layer is missing (named in `missing`).
std::optional<Bytes> faceSheet(RsvgHandle* handle, const PortraitFace& face, std::string* missing) {
    cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kSheetWidth, kSheetHeight);
    const PortraitFace fallen = fallenFace(handle, face);
    bool drawn = true;
    for (const FaceCell& cell : kFaceCells) {
        // Each size is drawn from the drawing itself, so that small faces stay sharp.
        cairo_surface_t* alone = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kSheetWidth, kSheetHeight);
        cairo_t* cr = cairo_create(alone);
        if (cell.look != FaceLook::Fallen) {
            drawn = drawFace(cr, handle, face, cell.x, cell.y, cell.size, missing);
            if (drawn && cell.look == FaceLook::Shaded) shade(alone, kShadedLight);
        } else {
            // The ground behind sinks into the dark; the face, drained of its colour, stays readable.
            drawn = drawFace(cr, handle, backOf(fallen), cell.x, cell.y, cell.size, missing);
            if (drawn) fallOver(alone, kFallenGroundLight);
            cairo_surface_t* head =
                cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kSheetWidth, kSheetHeight);
            cairo_t* headCr = cairo_create(head);
            drawn = drawn && drawFace(headCr, handle, fallen, cell.x, cell.y, cell.size, missing, false);
            cairo_destroy(headCr);
            if (drawn) fallOver(head, kFallenFaceLight);
            cairo_set_source_surface(cr, head, 0, 0);
            cairo_paint(cr);
            cairo_surface_destroy(head);
        }
        cairo_destroy(cr);
        cairo_t* onto = cairo_create(sheet);
        cairo_set_source_surface(onto, alone, 0, 0);
        cairo_paint(onto);
        cairo_destroy(onto);
        cairo_surface_destroy(alone);
        if (!drawn) break;
    }
    std::optional<Bytes> png;
    if (drawn) png = encodeSurface(sheet);
    cairo_surface_destroy(sheet);
    return png;
}

/// A picture that stands beside the dialogue, and who stands in it (null: nobody drawn yet).
struct Standing {
    const illustration::Picture* picture;
    const PortraitFace* face;
    RsvgHandle* handle;
};

/// Yellow and black stripes over a rectangle: plainly not art (magenta would be see-through).
void standIn(cairo_t* cr, const illustration::Part& part) {
    cairo_save(cr);
    cairo_rectangle(cr, part.sx, part.sy, part.w, part.h);
    cairo_clip(cr);
    for (int x = part.sx - part.h; x < part.sx + part.w; x += 16) {
        cairo_set_source_rgb(cr, (x / 16) % 2 ? 1.0 : 0.0, (x / 16) % 2 ? 0.85 : 0.0, 0.0);
        cairo_move_to(cr, x, part.sy);
        cairo_line_to(cr, x + 16, part.sy);
        cairo_line_to(cr, x + 16 + part.h, part.sy + part.h);
        cairo_line_to(cr, x + part.h, part.sy + part.h);
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

/// A sheet of standing pictures. Each figure is drawn as it will stand on the screen, its bust as
/// wide as its parts reach and resting on the bottom edge, and its parts are then cut from the
/// screen onto the sheet, so that a figure split in two parts joins up again when drawn.
std::optional<Bytes> standingSheet(int width, int height, const std::vector<Standing>& standing,
                                   int* standIns, std::string* missing) {
    cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* onto = cairo_create(sheet);
    bool drawn = true;
    for (const Standing& one : standing) {
        const illustration::Picture& picture = *one.picture;
        if (!one.face) {
            for (int i = 0; i < picture.parts; ++i) standIn(onto, picture.part[i]);
            ++*standIns;
            continue;
        }
        int left = illustration::kScreenWidth, right = 0, top = illustration::kScreenHeight;
        for (int i = 0; i < picture.parts; ++i) {
            left = std::min(left, picture.part[i].x);
            right = std::max(right, picture.part[i].x + picture.part[i].w);
            top = std::min(top, picture.part[i].y);
        }
        // The bust fills the picture's height unless that would cut away more than a little of its
        // shoulders; it rests on the bottom edge, centred across the picture.
        const int width = right - left, height = illustration::kScreenHeight - top;
        const double size = std::min(static_cast<double>(height), kBustOverhang * width);
        cairo_surface_t* screen = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, illustration::kScreenWidth,
                                                             illustration::kScreenHeight);
        cairo_t* cr = cairo_create(screen);
        drawn = drawFace(cr, one.handle, *one.face, left + (width - size) / 2,
                         illustration::kScreenHeight - size, size, missing, false);
        cairo_destroy(cr);
        for (int i = 0; i < picture.parts && drawn; ++i) {
            const illustration::Part& part = picture.part[i];
            cairo_set_source_surface(onto, screen, part.sx - part.x, part.sy - part.y);
            cairo_rectangle(onto, part.sx, part.sy, part.w, part.h);
            cairo_fill(onto);
        }
        cairo_surface_destroy(screen);
        if (!drawn) break;
    }
    cairo_destroy(onto);
    std::optional<Bytes> png;
    if (drawn) png = encodeSurface(sheet);
    cairo_surface_destroy(sheet);
    return png;
}

/// The drawing with the face's ramps, open for drawing; null (with the reason) when unreadable.
RsvgHandle* openPortrait(const std::string& drawing, const PortraitBook& book, const PortraitFace& face,
                         std::string* error) {
    const std::string text = swapped(drawing, book, face);
    GError* failure = nullptr;
    RsvgHandle* handle =
        rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(text.data()), text.size(), &failure);
    if (!handle) *error = failure ? failure->message : "cannot be read";
    if (failure) g_error_free(failure);
    return handle;
}

}  // namespace

std::optional<PortraitBook> readPortraitBook(const fs::path& file, Problems& problems) {
    const std::optional<std::string> text = readText(file);
    if (!text) {
        problems.add(file, 0, "cannot read the portraits");
        return std::nullopt;
    }
    const size_t before = problems.list.size();
    PortraitBook book;
    std::set<int> given;
    std::istringstream lines(*text);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        // A comment is a line of its own: colours hold '#' too.
        const size_t first = line.find_first_not_of(" \t\r");
        if (first == std::string::npos || line[first] == '#') continue;
        std::istringstream words(line);
        std::string command;
        if (!(words >> command)) continue;
        auto fault = [&](const std::string& reason) { problems.add(file, number, reason); };
        if (command == "ramp") {
            PortraitRamp ramp;
            words >> ramp.kind >> ramp.name;
            for (std::string colour; words >> colour;) ramp.colours.push_back(colour);
            if (ramp.name.empty() || ramp.colours.empty() ||
                !std::all_of(ramp.colours.begin(), ramp.colours.end(), isColour)) {
                fault("a ramp is a kind, a name and its colours as #rrggbb");
                continue;
            }
            for (const PortraitRamp& other : book.ramps)
                if (other.kind == ramp.kind && other.colours.size() != ramp.colours.size())
                    fault("ramp " + ramp.name + " has " + std::to_string(ramp.colours.size()) +
                          " colours, the drawn " + ramp.kind + " ramp " +
                          std::to_string(other.colours.size()));
            book.ramps.push_back(ramp);
        } else if (command == "face" || command == "speaker") {
            PortraitFace face;
            face.line = number;
            face.speaker = command == "speaker";
            const int count = face.speaker ? kPortraitSpeakers : kPortraitFaces;
            if (!(words >> face.number >> face.key) || face.number < 0 || face.number >= count) {
                fault("a " + command + " is its number (0-" + std::to_string(count - 1) +
                      "), its key and its layers");
                continue;
            }
            if (!given.insert(face.speaker ? kPortraitFaces + face.number : face.number).second)
                fault(command + " " + std::to_string(face.number) + " is given twice");
            bool swaps = false;
            for (std::string word; words >> word;) {
                if (word == "|") {
                    swaps = true;
                } else if (!swaps) {
                    face.layers.push_back(word);
                } else if (const size_t equals = word.find('='); equals != std::string::npos) {
                    const std::string kind = word.substr(0, equals), name = word.substr(equals + 1);
                    if (std::none_of(book.ramps.begin(), book.ramps.end(),
                                     [&](const PortraitRamp& r) { return r.kind == kind && r.name == name; }))
                        fault("there is no " + kind + " ramp " + name);
                    face.swaps[kind] = name;
                } else {
                    fault("after '|' come swaps such as hair=black");
                }
            }
            if (face.layers.empty()) fault(command + " " + std::to_string(face.number) + " has no layers");
            book.faces.push_back(face);
        } else {
            fault("unknown command " + command);
        }
    }
    if (problems.list.size() != before) return std::nullopt;
    return book;
}

namespace {
void drawPortraits(const fs::path& contentRoot, Bundle& bundle, Problems& problems) {
    const fs::path folder = folderOf(contentRoot);
    const std::optional<PortraitBook> book = readPortraitBook(folder / "faces.txt", problems);
    const std::optional<std::string> drawing = readText(folder / "portraits.svg");
    if (!drawing) problems.add(folder / "portraits.svg", 0, "cannot read the portraits' drawing");
    if (!book || !drawing) return;

    std::map<const PortraitFace*, RsvgHandle*> handles;
    bool readable = true;
    for (const PortraitFace& face : book->faces) {
        std::string error;
        handles[&face] = openPortrait(*drawing, *book, face, &error);
        if (!handles[&face]) {
            problems.add(folder / "portraits.svg", 0, error);
            readable = false;
            break;
        }
    }
    auto fault = [&](const PortraitFace& face, const std::string& layer) {
        problems.add(folder / "faces.txt", face.line, "the drawing has no layer " + layer);
    };
    auto find = [&](bool speaker, int number) -> const PortraitFace* {
        for (const PortraitFace& face : book->faces)
            if (face.speaker == speaker && face.number == number) return &face;
        return nullptr;
    };
    for (const PortraitFace& face : book->faces) {
        if (!readable || face.speaker) continue;
        std::string missing;
        if (std::optional<Bytes> sheet = faceSheet(handles[&face], face, &missing))
            bundle.files["face_" + std::to_string(face.number) + ".png"] = std::move(*sheet);
        else
            fault(face, missing);
        if (face.number >= illustration::kHeroClasses || !missing.empty()) continue;
        int standIns = 0;
        const Standing hero{&g_IllustImagePlayerInfo[face.number], &face, handles[&face]};
        if (std::optional<Bytes> sheet =
                standingSheet(kHeroSheetWidth, kHeroSheetHeight, {hero}, &standIns, &missing))
            bundle.files["c_0" + std::to_string(face.number) + ".png"] = std::move(*sheet);
        else
            fault(face, missing);
    }
    // A speaker sheet is made once any of its speakers is drawn.
    for (int first = 0; readable && first < illustration::kSpeakers;
         first += illustration::kSpeakersPerSheet) {
        std::vector<Standing> standing;
        bool any = false;
        for (int speaker = first;
             speaker < std::min(first + illustration::kSpeakersPerSheet, illustration::kSpeakers);
             ++speaker) {
            const PortraitFace* face = find(true, speaker);
            any = any || face;
            standing.push_back({&g_IllustImageNpcInfo[speaker], face, face ? handles[face] : nullptr});
        }
        if (!any) continue;
        int standIns = 0;
        std::string missing;
        if (std::optional<Bytes> sheet =
                standingSheet(kSpeakerSheetSide, kSpeakerSheetSide, standing, &standIns, &missing)) {
            bundle.files["npc_0" + std::to_string(first / illustration::kSpeakersPerSheet + 1) + ".png"] =
                std::move(*sheet);
            bundle.placeholders += standIns;
        } else {
            for (const Standing& one : standing)
                if (one.face) fault(*one.face, missing);
        }
    }
    for (const auto& [face, handle] : handles)
        if (handle) g_object_unref(handle);
}

/// Everything the portraits are drawn from: the drawing, the book of faces and where the game cuts
/// the standing pictures.
RenderKey portraitKey(const fs::path& folder) {
    RenderKey key("portraits", kPortraitVersion);
    key.addFile("faces", folder / "faces.txt").addFile("drawing", folder / "portraits.svg");
    auto addPictures = [&](std::span<const illustration::Picture> pictures) {
        for (const illustration::Picture& picture : pictures)
            for (int i = 0; i < picture.parts; ++i) {
                const illustration::Part& part = picture.part[i];
                for (const int value : {part.sx, part.sy, part.w, part.h, part.x, part.y})
                    key.add("part", value);
            }
    };
    addPictures(g_IllustImagePlayerInfo);
    addPictures(g_IllustImageNpcInfo);
    return key;
}
}  // namespace

void buildPortraits(const fs::path& contentRoot, Bundle& bundle, Problems& problems) {
    const fs::path folder = folderOf(contentRoot);
    if (!fs::exists(folder / "faces.txt")) return;
    // The portraits are kept whole: every one of them is drawn from the one drawing.
    const RenderKey key = portraitKey(folder);
    Bundle drawn;
    bool cached = false;
    if (const std::optional<Bytes> kept = loadRender(key)) {
        ByteReader in(*kept);
        drawn.placeholders = static_cast<int>(in.bigEndian(4));
        for (uint32_t count = in.bigEndian(4); count > 0 && in.ok(); --count) {
            const ByteView name = readBlob(in), bytes = readBlob(in);
            drawn.files[std::string(name.begin(), name.end())] = Bytes(bytes.begin(), bytes.end());
        }
        cached = in.ok() && in.remaining() == 0;
        if (!cached) drawn = {};
    }
    if (!cached) {
        const size_t faults = problems.list.size();
        drawPortraits(contentRoot, drawn, problems);
        if (problems.list.size() == faults) {
            Bytes out;
            appendBigEndian(out, static_cast<uint32_t>(drawn.placeholders), 4);
            appendBigEndian(out, static_cast<uint32_t>(drawn.files.size()), 4);
            for (const auto& [name, bytes] : drawn.files) {
                appendBlob(out, name);
                appendBlob(out, bytes);
            }
            storeRender(key, out);
        }
    }
    for (auto& [name, bytes] : drawn.files) bundle.files[name] = std::move(bytes);
    bundle.placeholders += drawn.placeholders;
}

}  // namespace pack
