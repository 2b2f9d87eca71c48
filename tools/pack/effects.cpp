#include "effects.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <numbers>
#include <sstream>

#include "game/data/image_packs.h"
#include "raster.h"
#include "render_cache.h"

namespace pack {
namespace {
namespace fs = std::filesystem;

constexpr const char* kCommonPack = "effect_common.tve";
constexpr const char* kActPack = "effect_act.tve";
/// The largest side of an arena image.
constexpr int kMaxSide = 255;
/// Raise this whenever drawing an effect's layers changes what it draws.
constexpr int kEffectVersion = 1;

// How many images the game's drawing reads from each set: the highest image number that any
// frame table, state mark or flight can reach, plus one. Sets freed by a fixed count hold exactly
// that count, so that nothing loaded outlives the game and nothing freed was never loaded.
const std::map<std::string, int, std::less<>> kImagesNeeded = {
    {"imgEffect_Hit", 5},
    {"imgEffect_Buf", 6},
    {"imgEffect_Bomb", 6},
    {"imgEffect_Cast", 11},
    {"iimgEffect_Magic_Missile", 2},
    {"imgEffect_Fire_Ball", 4},
    {"imgEffect_Fire", 7},
    {"imgEffect_LV", 13},
    {"imgEffect_Mana", 11},
    {"imgEffect_Summon", 13},
    {"imgEffect_Cold", 10},
    {"imgEffect_Debuf", 9},
    {"imgEffect_Buff", 17},
    {"imgEffect_Heal", 11},
    {"imgEffect_Authority", 12},
    {"imgEffect_Stun", 4},
    {"imgEffect_poison", 1},
    {"imgEffect_stone", 1},
    {"imgEffect_ice_arrow", 4},
    {"imgEffect_dark_arrow", 4},
    {"imgEffect_light_arrow", 4},
    {"imgEffect_bow_arrow", 4},
    {"imgEffect_NoMove", 1},
    {"imgEffect_Block", 2},
    {"imgEffect_Miss", 2},
    {"imgEffect_Critical", 4},
    {"imgTargeted", 1},
    {"imgSelected", 1},
    {"imgTarget", 10},
    {"imgTouchEffect", 9},
    {"imgEffect_Eye", 2},
    {"imgEffect_NoX", 1},
    {"imgNum_Effect", 40},
    {"imgEffect_Mez", 8},
    {"imgEffect_Hit_Critical", 5},
    {"imgNPCState", 4},
    {"imgEffect_Pain", 4},
    {"imgEffect_Closed", 6},
    {"imgEffect_Holy", 6},
    {"imgEffect_Hammer", 12},
    {"imgEffect_Skill", 2},
    {"imgEffect_Chaos", 4},
    {"imgEffect_Dot", 3},
    {"imgNpcSelected", 1},
    {"imgEffectThornBoss", 7},
    {"imgMainCharacter", 1},
    {"imgEffect_Q", 1},
    {"imgEffect_E", 1},
    {"imgBalloon", 1},
    {"imgBalloonR", 1},
    {"imgEffect_SwordGrace", 10},
    {"imgEffect_GodFury", 12},
    {"imgEffect_Ice", 7},
    {"imgEffect_Mine", 5},
};
constexpr int kActImages = 120;

// Every field of a set, its frames and their layers is an input of the set's cache key (setKey): a
// field added here must be added there too.
struct Layer {
    std::string id;
    // Scales start at 1 because the script's words multiply them; degrees, dx and dy are replaced
    // by a later word. A negative scale mirrors.
    double scaleX = 1, scaleY = 1, degrees = 0, dx = 0, dy = 0;
    int dim = 0;
    // Outlines this layer alone, before it is copied into the image; Set::ink outlines the
    // finished image.
    bool ink = false;
    /// The point it turns and scales about: the middle of what it draws unless given.
    bool pivotGiven = false;
    double pivotX = 0, pivotY = 0;
};

// Layers are in painting order, a later one covering an earlier one. A frame without layers is
// valid and still counts as an image.
struct Frame {
    std::vector<Layer> layers;
};

// Holds its own copy of the settings in force at its set line, so a later canvas, origin or ink
// line in the same script leaves it unchanged.
struct Set {
    std::string file, entry;
    fs::path script;
    // Faults found while drawing are reported at this line, since frames and layers keep no line
    // of their own.
    int line = 0;
    fs::path drawing;
    int width = 0, height = 0, originX = 0, originY = 0;
    bool ink = false;
    std::vector<Frame> frames;
};

std::vector<std::string> words(const std::string& line) {
    std::vector<std::string> out;
    std::istringstream in(line);
    for (std::string word; in >> word;) out.push_back(word);
    return out;
}

// Accepts the text only when all of it is a number: "12" passes, "12px" fails because stod stops
// after two characters. stod throws on text without a number and on one out of range; both come
// back as false.
bool number(const std::string& text, double& out) {
    try {
        size_t used = 0;
        out = std::stod(text, &used);
        return used == text.size();
    } catch (...) {
        return false;
    }
}

/// One layer's placement, "burst scale 0.5 turn 30"; false (with the reason) when it is malformed.
bool readLayer(const std::vector<std::string>& w, Layer& layer, std::string& why) {
    layer.id = w[0];
    for (size_t i = 1; i < w.size(); ++i) {
        const std::string& key = w[i];
        double a = 0, b = 0;
        // Steps i over the next word only if that is a number. Otherwise the chain falls through
        // to the fault at its end, which still names the keyword because key was bound before i
        // moved.
        auto take = [&](double& value) {
            if (i + 1 >= w.size() || !number(w[i + 1], value)) return false;
            ++i;
            return true;
        };
        if (key == "ink") {
            layer.ink = true;
        } else if (key == "flip") {
            layer.scaleX = -layer.scaleX;
        } else if (key == "scale" && take(a)) {
            // Multiplied, so words combine: "scale 0.5 sx 2" gives 1 across and 0.5 down.
            layer.scaleX *= a;
            layer.scaleY *= a;
        } else if (key == "sx" && take(a)) {
            layer.scaleX *= a;
        } else if (key == "sy" && take(a)) {
            layer.scaleY *= a;
        } else if (key == "turn" && take(a)) {
            layer.degrees = a;
        } else if (key == "move" && take(a) && take(b)) {
            layer.dx = a;
            layer.dy = b;
        } else if (key == "about" && take(a) && take(b)) {
            layer.pivotGiven = true;
            layer.pivotX = a;
            layer.pivotY = b;
        } else if (key == "dim" && take(a) && a >= 0 && a == std::floor(a)) {
            // Only whole steps from 0 up get here; "dim 1.5" and "dim -1" fall through to the
            // fault.
            layer.dim = static_cast<int>(a);
        } else {
            why = "\"" + key +
                  "\" is no placement of a layer (scale, sx, sy, turn, about, move, flip, dim, ink)";
            return false;
        }
    }
    return true;
}

// Puts the sets of all scripts into one flat list. pack, drawing, canvas, origin and ink stay in
// force until the next such line and start afresh with each file. A folder that does not exist
// gives an empty list and no problem.
std::vector<Set> readScripts(const fs::path& folder, Problems& problems) {
    std::vector<Set> sets;
    if (!fs::is_directory(folder)) return sets;
    std::vector<fs::path> scripts;
    for (const auto& item : fs::directory_iterator(folder))
        if (item.path().extension() == ".fx") scripts.push_back(item.path());
    // A directory lists its entries in no fixed order. Sorting keeps the reports the same from run
    // to run, and also which copy of a doubly drawn set is kept.
    std::ranges::sort(scripts);
    for (const fs::path& script : scripts) {
        std::ifstream in(script);
        std::string file, drawing;
        int width = 0, height = 0, originX = 0, originY = 0, lineNumber = 0;
        bool ink = false;
        for (std::string line; std::getline(in, line);) {
            ++lineNumber;
            if (const size_t hash = line.find('#'); hash != std::string::npos) line.resize(hash);
            const std::vector<std::string> w = words(line);
            if (w.empty()) continue;
            auto fault = [&](const std::string& why) { problems.add(script, lineNumber, why); };
            double a = 0, b = 0;
            if (w[0] == "pack" && w.size() == 2) {
                file = w[1];
            } else if (w[0] == "drawing" && w.size() == 2) {
                drawing = w[1];
            } else if (w[0] == "canvas" && w.size() == 3 && number(w[1], a) && number(w[2], b)) {
                width = static_cast<int>(a);
                height = static_cast<int>(b);
                if (width < 1 || height < 1 || width > 1024 || height > 1024)
                    fault("the canvas must be 1-1024 a side");
            } else if (w[0] == "origin" && w.size() == 3 && number(w[1], a) && number(w[2], b)) {
                originX = static_cast<int>(a);
                originY = static_cast<int>(b);
            } else if (w[0] == "ink" && w.size() == 2 && (w[1] == "on" || w[1] == "off")) {
                ink = w[1] == "on";
            } else if (w[0] == "set" && w.size() == 2) {
                // Width 0 marks a canvas never given. origin and ink have defaults, 0,0 and off,
                // so they are not asked for.
                if (file.empty() || drawing.empty() || width == 0) {
                    fault("a set needs its pack, drawing and canvas first");
                    continue;
                }
                sets.push_back({file,
                                w[1],
                                script,
                                lineNumber,
                                folder / drawing,
                                width,
                                height,
                                originX,
                                originY,
                                ink,
                                {}});
            } else if (w[0] == "frame" && w.size() >= 2) {
                // The list spans all scripts, so without the comparison a frame placed before the
                // first set of one file would join the last set of the file before it.
                if (sets.empty() || sets.back().script != script) {
                    fault("a frame belongs to a set");
                    continue;
                }
                Frame frame;
                if (!(w.size() == 2 && w[1] == "-")) {
                    std::vector<std::string> part;
                    bool good = true;
                    // Ends a layer at ";" or at the end of the line; two separators with nothing
                    // between them make no layer.
                    auto finish = [&] {
                        if (part.empty()) return;
                        Layer layer;
                        std::string why;
                        if (!readLayer(part, layer, why)) {
                            fault(why);
                            good = false;
                        }
                        frame.layers.push_back(layer);
                        part.clear();
                    };
                    for (size_t i = 1; i < w.size(); ++i) {
                        if (w[i] == ";")
                            finish();
                        else
                            part.push_back(w[i]);
                    }
                    finish();
                    // A frame with a faulty layer is dropped whole, but only after all its layers
                    // were read, so that each fault is reported. That leaves the set one image
                    // short for the count check in renderImageScripts.
                    if (!good) continue;
                }
                sets.back().frames.push_back(std::move(frame));
            } else {
                fault("\"" + line + "\" is no line of an effect script");
            }
        }
    }
    return sets;
}

/// Renders one placed layer into its own straight-alpha canvas; false when the drawing lacks it.
bool renderLayer(RsvgHandle* handle, double drawingWidth, double drawingHeight, const Layer& layer,
                 Canvas& out) {
    const std::string id = "#" + layer.id;
    if (!rsvg_handle_has_sub(handle, id.c_str())) return false;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, out.width, out.height);
    cairo_t* cr = cairo_create(surface);
    const RsvgRectangle viewport{0, 0, drawingWidth, drawingHeight};
    double pivotX = layer.pivotX, pivotY = layer.pivotY;
    // The middle is that of the ink rectangle, what the layer really paints: x 10 and width 20
    // give 20. If the geometry cannot be had, the pivot stays at 0,0.
    if (!layer.pivotGiven) {
        RsvgRectangle ink{}, logical{};
        if (rsvg_handle_get_geometry_for_layer(handle, id.c_str(), &viewport, &ink, &logical, nullptr)) {
            pivotX = ink.x + ink.width / 2;
            pivotY = ink.y + ink.height / 2;
        }
    }
    // Cairo applies the last call first: a point is taken relative to the pivot, scaled, turned,
    // then put back with the move added. With pivot 24, scale 0.5 and move 3, x 34 becomes (34 -
    // 24) * 0.5 + 24 + 3 = 32. This order holds whatever order the script's words had.
    cairo_translate(cr, pivotX + layer.dx, pivotY + layer.dy);
    cairo_rotate(cr, layer.degrees * std::numbers::pi / 180.0);
    cairo_scale(cr, layer.scaleX, layer.scaleY);
    cairo_translate(cr, -pivotX, -pivotY);
    rsvg_handle_render_layer(handle, cr, id.c_str(), &viewport, nullptr);
    cairo_destroy(cr);
    copyFromSurface(out, surface);
    cairo_surface_destroy(surface);
    return true;
}

/// Moves every pixel `steps` down its palette ramp; pixels that fall off its dark end are cleared.
void dimCanvas(Canvas& canvas, const std::vector<int>& indices, const PaletteRamps& palette, int steps) {
    // There is one index per pixel, and a negative one marks a pixel to leave alone. A pixel on
    // step 3 dimmed by 2 takes the colour on step 1 of its own ramp; dimmed by 4 it would reach
    // step -1, so it is cleared.
    for (size_t i = 0; i < canvas.pixels.size(); ++i) {
        if (indices[i] < 0) continue;
        const size_t index = static_cast<size_t>(indices[i]);
        const int step = palette.step[index] - steps;
        const int darker = step < 0 ? -1 : palette.find(palette.ramp[index], step);
        canvas.pixels[i] = darker < 0 ? 0 : 0xFF000000u | palette.colours[static_cast<size_t>(darker)];
    }
}

// Gives one encoded image per frame, in order. A drawing that cannot be read yields one problem
// and no images. A layer the drawing lacks is reported and left out, but its image is still made,
// so the numbering holds.
std::vector<Bytes> renderSet(const Set& set, const PaletteRamps& palette, Problems& problems) {
    std::vector<Bytes> images;
    GError* failure = nullptr;
    RsvgHandle* handle = rsvg_handle_new_from_file(set.drawing.c_str(), &failure);
    if (!handle) {
        problems.add(
            set.script, set.line,
            set.drawing.filename().string() + ": " + (failure ? failure->message : "cannot be read"));
        // The error object belongs to the caller of librsvg; it is freed after its message was
        // copied into the problem.
        if (failure) g_error_free(failure);
        return images;
    }
    double drawingWidth = 0, drawingHeight = 0;
    rsvg_handle_get_intrinsic_size_in_pixels(handle, &drawingWidth, &drawingHeight);
    for (size_t f = 0; f < set.frames.size(); ++f) {
        Canvas canvas(set.width, set.height);
        for (const Layer& layer : set.frames[f].layers) {
            // Each layer has its own canvas, because snapping, dimming and outlining must not
            // touch what already lies below it.
            Canvas part(set.width, set.height);
            if (!renderLayer(handle, drawingWidth, drawingHeight, layer, part)) {
                problems.add(set.script, set.line,
                             set.entry + " image " + std::to_string(f) + ": the drawing has no layer \"" +
                                 layer.id + "\"");
                continue;
            }
            // Dimming needs the palette indices that snapping returns, and the outline comes last
            // so that it is not dimmed with the layer.
            const std::vector<int> indices = snapToPalette(part, palette);
            if (layer.dim > 0) dimCanvas(part, indices, palette, layer.dim);
            if (layer.ink) inkOutline(part, palette);
            // Copies instead of blending: a pixel with any alpha replaces the one below. Blending
            // would mix colours that the palette need not hold.
            for (size_t i = 0; i < part.pixels.size(); ++i)
                if (part.pixels[i] >> 24) canvas.pixels[i] = part.pixels[i];
        }
        if (set.ink) inkOutline(canvas, palette);
        // The arena image keeps its size in a byte and its hot spot in a signed byte.
        const auto [left, top, right, bottom] = opaqueBounds(canvas);
        // A negative right means nothing is drawn, so there is no size to check. Left 0 with right
        // 254 passes and right 255 is refused. With origin 24, a left edge at 152 is 128 away and
        // refused as well.
        if (right >= 0 && (right - left >= kMaxSide || bottom - top >= kMaxSide))
            problems.add(set.script, set.line,
                         set.entry + " image " + std::to_string(f) + " is larger than " +
                             std::to_string(kMaxSide) + " pixels a side");
        else if (right >= 0 && (std::abs(set.originX - left) > 127 || std::abs(set.originY - top) > 127))
            problems.add(
                set.script, set.line,
                set.entry + " image " + std::to_string(f) + " lies more than 127 pixels from its hot spot");
        // Encoded even after a fault, so that the set keeps its count; the recorded problem keeps
        // the set out of the cache.
        Bytes image = encodeFigureImage(canvas, set.originX, set.originY);
        images.push_back(std::move(image));
    }
    g_object_unref(handle);
    return images;
}

/// Everything a set's images are drawn from: its own lines of the script (not the rest of the
/// script, so that an edit to one set leaves the others cached), its drawing and the palette.
RenderKey setKey(const Set& set, const fs::path& paletteFile) {
    // The set's file, script and line are no part of the key: renderSet uses the last two for
    // messages alone and the first not at all. Moving a set within its script therefore keeps its
    // cached images.
    RenderKey key("effect", kEffectVersion);
    key.add("raster", kRasterVersion).add("entry", set.entry).addFile("drawing", set.drawing);
    key.addFile("palette", paletteFile);
    for (const int value : {set.width, set.height, set.originX, set.originY, set.ink ? 1 : 0})
        key.add("set", value);
    for (const Frame& frame : set.frames) {
        // The layer count marks where a frame begins. Without this entry, two frames of one layer
        // each would give the same key as one frame of two layers.
        key.add("frame", static_cast<double>(frame.layers.size()));
        for (const Layer& layer : frame.layers) {
            key.add("layer", layer.id);
            for (const double value : {layer.scaleX, layer.scaleY, layer.degrees, layer.dx, layer.dy,
                                       static_cast<double>(layer.dim), layer.ink ? 1.0 : 0.0,
                                       layer.pivotGiven ? 1.0 : 0.0, layer.pivotX, layer.pivotY})
                key.add("placement", value);
        }
    }
    return key;
}

/// A set's images from the cache, or drawn and kept there when they were drawn without a fault.
std::vector<Bytes> renderSetCached(const Set& set, const PaletteRamps& palette, const fs::path& paletteFile,
                                   Problems& problems) {
    const RenderKey key = setKey(set, paletteFile);
    if (std::optional<std::vector<Bytes>> kept = loadRenderedImages(key)) return std::move(*kept);
    // The list may already hold faults of earlier sets, so only its growth tells about this one. A
    // faulty set must not be stored: the next run would load it and report nothing.
    const size_t faults = problems.list.size();
    std::vector<Bytes> images = renderSet(set, palette, problems);
    if (problems.list.size() == faults) storeRenderedImages(key, images);
    return images;
}

// Keeps the order of packedSets(), which becomes the order of the sets handed to tvePack.
std::vector<const PackedSet*> setsOfPack(const std::string& file) {
    std::vector<const PackedSet*> out;
    for (const PackedSet& set : packedSets())
        if (set.file == file) out.push_back(&set);
    return out;
}
}  // namespace

bool isEffectPack(const std::string& file) {
    return file == kCommonPack || file == kActPack;
}

// The act pack has a single entry; the common pack's are looked up in kImagesNeeded by exact
// spelling. On -1 renderImageScripts refuses the set, so a new set needs its count here before it
// can be drawn.
int effectImagesNeeded(const std::string& file, const std::string& entry) {
    if (file == kActPack) return entry == "imgEffect_Act" ? kActImages : -1;
    if (file != kCommonPack) return -1;
    const auto it = kImagesNeeded.find(entry);
    return it == kImagesNeeded.end() ? -1 : it->second;
}

// Checks come before drawing, so a set with an unknown name or a wrong count costs no rendering. A
// refused set is missing from the result, and the caller decides what to do instead. Without
// scripts the palette is not read at all.
DrawnSets renderImageScripts(const fs::path& folder, const fs::path& paletteFile, ImagesNeeded imagesNeeded,
                             Problems& problems) {
    DrawnSets out;
    const std::vector<Set> sets = readScripts(folder, problems);
    if (sets.empty()) return out;
    const PaletteRamps palette = readPaletteRamps(paletteFile);
    for (const Set& set : sets) {
        const int needed = imagesNeeded(set.file, set.entry);
        if (needed < 0) {
            problems.add(set.script, set.line,
                         set.entry + " is no set of " + set.file + " that the game loads");
            continue;
        }
        if (static_cast<int>(set.frames.size()) != needed) {
            problems.add(set.script, set.line,
                         set.entry + " must hold " + std::to_string(needed) + " images, not " +
                             std::to_string(set.frames.size()));
            continue;
        }
        auto& pack = out[set.file];
        if (pack.contains(set.entry)) {
            problems.add(set.script, set.line, set.entry + " is drawn twice");
            continue;
        }
        pack[set.entry] = renderSetCached(set, palette, paletteFile, problems);
    }
    return out;
}

DrawnSets renderEffects(const fs::path& contentRoot, Problems& problems) {
    return renderImageScripts(contentRoot / "art" / "effects", contentRoot / "art" / "palette.tsv",
                              effectImagesNeeded, problems);
}

void buildEffectPacks(const Content& content, Bundle& bundle, Problems& problems) {
    const auto drawn = renderEffects(content.root, problems);
    const Bytes placeholder = placeholderImage();
    for (const std::string file : {kActPack, kCommonPack}) {
        const std::vector<const PackedSet*> sets = setsOfPack(file);
        const auto art = drawn.find(file);
        // Each set's images: as drawn, or a full set of stand-ins.
        std::vector<std::vector<Bytes>> images;
        for (const PackedSet* set : sets) {
            const std::string entry(set->entry);
            if (art != drawn.end() && art->second.contains(entry)) {
                images.push_back(art->second.at(entry));
            } else {
                // Fills the set to its capacity, so each image number within it has a picture. The
                // counter rises once per set, not per image.
                images.emplace_back(static_cast<size_t>(set->capacity), placeholder);
                ++bundle.placeholders;
            }
        }
        // Built only once images is complete: the entries point at its elements, which a further
        // push_back could move.
        std::vector<PackSet> entries;
        for (size_t s = 0; s < sets.size(); ++s) entries.push_back({sets[s]->entry, &images[s]});
        bundle.files[file] = tvePack(entries);
    }
}

// Goes through the same drawing and cache as a build, then lays each set out on one sheet. Refused
// sets get no sheet. Faults are printed at the end and turn the result into 1, but do not stop the
// other sheets.
int writeImageScriptSheets(const fs::path& scripts, const fs::path& paletteFile, ImagesNeeded imagesNeeded,
                           const fs::path& folder) {
    Problems problems;
    const auto drawn = renderImageScripts(scripts, paletteFile, imagesNeeded, problems);
    // The drawn images carry neither canvas size nor origin, so the scripts are read again for
    // them.
    const std::vector<Set> sets = readScripts(scripts, problems);
    for (const Set& set : sets) {
        const auto pack = drawn.find(set.file);
        if (pack == drawn.end() || !pack->second.contains(set.entry)) continue;
        const std::vector<Bytes>& images = pack->second.at(set.entry);
        // Each image over a meadow green at twice its size, on its own canvas, with the hot spot's
        // tile outlined, so that placement can be judged as well as drawing.
        constexpr int kZoom = 2, kColumns = 8;
        // A set of 11 images takes 8 columns and (11 + 7) / 8 = 2 rows; one of 5 takes 5 columns
        // and 1 row. A 48 wide canvas makes a cell of 48 * 2 + 4 = 100, a margin of 2 on either
        // side.
        const int columns = std::min<int>(kColumns, static_cast<int>(images.size()));
        const int rows = (static_cast<int>(images.size()) + kColumns - 1) / kColumns;
        const int cellW = set.width * kZoom + 4, cellH = set.height * kZoom + 4;
        Canvas sheet(columns * cellW, rows * cellH);
        for (uint32_t& pixel : sheet.pixels) pixel = 0xFF597A2Bu;
        for (size_t n = 0; n < images.size(); ++n) {
            const Bytes& image = images[n];
            // As read here, byte 1 is the width, 2 the height, 3 and 4 the hot spot, 5 whether
            // index 0 is clear, 6 the number of colours; then come 3 bytes per colour and one
            // index per pixel, row by row. The hot spot is signed: it is negative when the image
            // lies wholly to the right of it or below it.
            const int w = image[1], h = image[2], hotX = static_cast<int8_t>(image[3]),
                      hotY = static_cast<int8_t>(image[4]);
            const bool clear = image[5] != 0;
            const size_t colours = image[6];
            const int left = static_cast<int>(n % kColumns) * cellW + 2,
                      top = static_cast<int>(n / kColumns) * cellH + 2;
            // Takes canvas coordinates and fills a square of kZoom by kZoom sheet pixels, dropping
            // what falls outside the sheet.
            auto put = [&](int x, int y, uint32_t argb) {
                for (int zy = 0; zy < kZoom; ++zy)
                    for (int zx = 0; zx < kZoom; ++zx) {
                        const int px = left + x * kZoom + zx, py = top + y * kZoom + zy;
                        if (px >= 0 && py >= 0 && px < sheet.width && py < sheet.height)
                            sheet.at(px, py) = argb;
                    }
            };
            for (int x = 0; x < set.width; ++x)
                for (int y = 0; y < set.height; ++y)
                    if (x == 0 || y == 0 || x == set.width - 1 || y == set.height - 1) put(x, y, 0xFF436323u);
            put(set.originX, set.originY, 0xFFFFFFFFu);
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    // With 4 colours and a width of 10, the index of pixel 2,1 is at 7 + 12 + 12 =
                    // 31.
                    const int index = image[7 + colours * 3 + static_cast<size_t>(y * w + x)];
                    if (clear && index == 0) continue;
                    const size_t at = 7 + static_cast<size_t>(index) * 3;
                    // Puts the cut image back where it was drawn: with origin 24 and hot spot 10,
                    // its left column lands on canvas x 14.
                    put(set.originX - hotX + x, set.originY - hotY + y,
                        0xFF000000u | image[at] << 16 | image[at + 1] << 8 | image[at + 2]);
                }
        }
        const Bytes png = encodePng(sheet);
        writeIfChanged(folder / ("fx_" + set.entry + ".png"),
                       {reinterpret_cast<const char*>(png.data()), png.size()});
    }
    for (const Problem& problem : problems.list)
        std::fprintf(stderr, "%s:%d: %s\n", problem.file.c_str(), problem.line, problem.reason.c_str());
    return problems.empty() ? 0 : 1;
}

int writeEffectSheets(const fs::path& contentRoot, const fs::path& folder) {
    return writeImageScriptSheets(contentRoot / "art" / "effects", contentRoot / "art" / "palette.tsv",
                                  effectImagesNeeded, folder);
}

}  // namespace pack
