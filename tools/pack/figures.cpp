#include "figures.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>
#include <numbers>
#include <optional>
#include <set>
#include <sstream>

#include "raster.h"
#include "render_cache.h"

namespace pack {
namespace {
namespace fs = std::filesystem;

const char* const kViews[] = {"down", "left", "up"};
constexpr int kViewCount = 3;
constexpr int kShadowLayers = 3;
/// Side views show a swing as a turn; seen from the front or back a limb swings towards the eye,
/// so it shortens and turns only a little.
constexpr double kFrontTurn = 0.15;
/// Raise this whenever posing or drawing a figure or a look changes what it draws.
constexpr int kFigureVersion = 1;

struct Joint {
    double x = 0, y = 0;
};

/// Channel values: a part's name is its swing in degrees, "part.x" and "part.y" move it (in one
/// view only as "view:part.x"); "bob"
/// and "lean" move the carried parts down and forwards; "turn", "x" and "y" the whole figure.
using Pose = std::map<std::string, double>;

struct PackOut {
    std::string file, entry;
    bool heads = false;    // head parts only, no shadows
    bool monster = false;  // no lying figure; every variant, then the shadows
    bool still = false;    // single images, each one layer as drawn
    int count = 0;         // the images of a still pack
    int line = 0;
    std::string drawing;  // a head pack drawn from another drawing in the rig's poses
};

/// One image of a still pack.
struct Still {
    int number = 0;
    std::string layer;
    bool shadow = false;  // drawn without ink
    int line = 0;
};

struct Rig {
    fs::path file;
    std::string drawing;
    int width = 48, height = 64, originX = 8, originY = 8;
    std::optional<Joint> foot;  // what a lying figure turns about; by default the tile's foot point
    std::map<std::string, Joint> joints[kViewCount];
    std::vector<std::string> order[kViewCount];
    std::set<std::string> headParts, carried;
    std::map<std::string, Pose> poses;
    std::vector<PackOut> packs;
    std::vector<std::string> frames;
    int framesLine = 0;
    std::vector<std::map<std::string, std::string>> variants;
    /// For each variant, the rig that draws it as a figure of its own ("variant from NAME.rig"),
    /// with the line that names it; empty where the variant is this rig's figure recoloured.
    std::vector<std::pair<std::string, int>> variantRigs;
    std::vector<Still> stills;
};

int viewIndex(const std::string& name) {
    for (int v = 0; v < kViewCount; ++v)
        if (name == kViews[v]) return v;
    return -1;
}

std::optional<double> number(const std::string& text) {
    try {
        size_t used = 0;
        const double value = std::stod(text, &used);
        if (used == text.size()) return value;
    } catch (...) {
    }
    return std::nullopt;
}

std::optional<Rig> readRig(const fs::path& file, Problems& problems) {
    std::ifstream in(file);
    Rig rig;
    rig.file = file;
    bool good = true;
    auto fail = [&](int line, const std::string& why) {
        problems.add(file, line, why);
        good = false;
    };
    int lineNumber = 0;
    for (std::string line; std::getline(in, line);) {
        ++lineNumber;
        if (const size_t hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        std::vector<std::string> w;
        for (std::string word; words >> word;) w.push_back(word);
        if (w.empty()) continue;
        const std::string& what = w[0];
        if (what == "drawing" && w.size() == 2) {
            rig.drawing = w[1];
        } else if ((what == "canvas" || what == "origin") && w.size() == 3) {
            const auto a = number(w[1]), b = number(w[2]);
            if (!a || !b) {
                fail(lineNumber, "expected two numbers");
                continue;
            }
            (what == "canvas" ? rig.width : rig.originX) = static_cast<int>(*a);
            (what == "canvas" ? rig.height : rig.originY) = static_cast<int>(*b);
        } else if (what == "foot" && w.size() == 3) {
            const auto x = number(w[1]), y = number(w[2]);
            if (!x || !y) {
                fail(lineNumber, "expected two numbers");
                continue;
            }
            rig.foot = Joint{*x, *y};
        } else if (what == "joint" && w.size() == 5) {
            const int view = viewIndex(w[1]);
            const auto x = number(w[3]), y = number(w[4]);
            if (view < 0 || !x || !y) {
                fail(lineNumber, "expected a view (down, left, up), a part and two numbers");
                continue;
            }
            rig.joints[view][w[2]] = {*x, *y};
        } else if (what == "order" && w.size() >= 3) {
            const int view = viewIndex(w[1]);
            if (view < 0) {
                fail(lineNumber, "\"" + w[1] + "\" is not a view (down, left, up)");
                continue;
            }
            rig.order[view].assign(w.begin() + 2, w.end());
        } else if (what == "head" || what == "carried") {
            (what == "head" ? rig.headParts : rig.carried).insert(w.begin() + 1, w.end());
        } else if (what == "pose" && w.size() >= 2 && w.size() % 2 == 0) {
            Pose pose;
            for (size_t i = 2; i + 1 < w.size(); i += 2) {
                const auto value = number(w[i + 1]);
                if (!value) fail(lineNumber, "\"" + w[i + 1] + "\" is not a number");
                pose[w[i]] = value.value_or(0);
            }
            if (rig.poses.contains(w[1])) fail(lineNumber, "pose \"" + w[1] + "\" is given twice");
            rig.poses[w[1]] = pose;
        } else if ((what == "body" || what == "heads" || what == "monster") &&
                   (w.size() == 3 || (what == "heads" && w.size() == 4))) {
            rig.packs.push_back({.file = w[1],
                                 .entry = w[2],
                                 .heads = what == "heads",
                                 .monster = what == "monster",
                                 .line = lineNumber,
                                 .drawing = w.size() == 4 ? w[3] : ""});
        } else if (what == "still" && w.size() == 4) {
            const auto count = number(w[3]);
            if (!count || *count < 1 || *count > 800) {
                fail(lineNumber, "a still pack holds 1-800 images");
                continue;
            }
            rig.packs.push_back({.file = w[1],
                                 .entry = w[2],
                                 .still = true,
                                 .count = static_cast<int>(*count),
                                 .line = lineNumber});
        } else if ((what == "image" || what == "shadow") && w.size() == 3) {
            const auto image = number(w[1]);
            if (!image || *image < 0) {
                fail(lineNumber, "\"" + w[1] + "\" is not an image number");
                continue;
            }
            rig.stills.push_back({static_cast<int>(*image), w[2], what == "shadow", lineNumber});
        } else if (what == "frames" && w.size() >= 2) {
            rig.frames.assign(w.begin() + 1, w.end());
            rig.framesLine = lineNumber;
        } else if (what == "variant") {
            std::map<std::string, std::string> swaps;
            // "variant from OTHER.rig": the coat is another figure, posed by that rig's own joints
            // and frames (its colour swaps, if any, follow).
            const bool own = w.size() >= 3 && w[1] == "from";
            if (w.size() == 2 && w[1] == "from") fail(lineNumber, "\"variant from\" names no rig");
            rig.variantRigs.emplace_back(own ? w[2] : "", lineNumber);
            for (size_t i = own ? 3 : 1; i < w.size(); ++i) {
                const size_t equals = w[i].find('=');
                if (equals == std::string::npos || equals == 0 || equals + 1 == w[i].size()) {
                    fail(lineNumber, "expected ramp=ramp, not \"" + w[i] + "\"");
                    continue;
                }
                swaps[w[i].substr(0, equals)] = w[i].substr(equals + 1);
            }
            rig.variants.push_back(swaps);
        } else {
            fail(lineNumber, "\"" + what + "\" is not a rig line, or has the wrong number of words");
        }
    }
    if (rig.drawing.empty()) fail(1, "the rig names no drawing");
    if (rig.width < 1 || rig.height < 1 || rig.width > 255 || rig.height > 255)
        fail(1, "the canvas must be 1-255 pixels a side");
    // A hot spot is a signed byte: the origin less any column or row of the canvas must fit one.
    if (rig.originX > 127 || rig.originY > 127 || rig.originX - rig.width + 1 < -128 ||
        rig.originY - rig.height + 1 < -128)
        fail(1, "the origin lies too far from the canvas for an image's hot spot");
    for (const std::string& name : rig.frames)
        if (!rig.poses.contains(name)) fail(rig.framesLine, "frame pose \"" + name + "\" is not defined");
    const auto posed = [](const PackOut& p) { return !p.still; };
    if (std::ranges::any_of(rig.packs, posed) && rig.frames.empty())
        fail(1, "the rig has packs but no frames");
    if (std::ranges::any_of(rig.packs, [](const PackOut& p) { return !p.monster && !p.still; }) &&
        !rig.poses.contains("lying"))
        fail(1, "a hero rig needs the pose \"lying\"");
    const auto still = std::ranges::find_if(rig.packs, &PackOut::still);
    if (!rig.stills.empty() && still == rig.packs.end())
        fail(rig.stills[0].line, "no still pack holds this image");
    if (std::ranges::count_if(rig.packs, &PackOut::still) > 1) fail(1, "a rig draws one still pack at most");
    std::set<int> given;
    for (const Still& image : rig.stills) {
        if (still != rig.packs.end() && image.number >= still->count)
            fail(image.line, "the still pack holds images 0-" + std::to_string(still->count - 1));
        if (!given.insert(image.number).second)
            fail(image.line, "image " + std::to_string(image.number) + " is given twice");
    }
    if (rig.variants.empty()) {
        rig.variants.push_back({});
        rig.variantRigs.emplace_back("", 0);
    }
    if (!good) return std::nullopt;
    return rig;
}

double channel(const Pose& pose, const std::string& name) {
    const auto it = pose.find(name);
    return it == pose.end() ? 0.0 : it->second;
}

/// Where a part of a view goes in a pose.
Placement place(const Rig& rig, int view, const std::string& part, const Pose& pose) {
    Placement out;
    const auto joint = rig.joints[view].find(part);
    if (joint != rig.joints[view].end()) {
        out.pivotX = joint->second.x;
        out.pivotY = joint->second.y;
    }
    // "down:armF" swings a part in one view only: seen from the front, an arm raised straight at
    // the eye would shrink to nothing, so the front views may take a gentler angle.
    const std::string inView = std::string(kViews[view]) + ":" + part;
    const double swing = pose.contains(inView) ? pose.at(inView) : channel(pose, part);
    if (view == 1) {
        out.degrees = swing;
    } else {
        out.degrees = swing * kFrontTurn * (view == 0 ? 1 : -1);
        out.scaleY = std::cos(swing * std::numbers::pi / 180.0);
    }
    // "down:armF.x" moves a part in one view only: hands that meet before the body, say.
    out.dx = channel(pose, part + ".x") + channel(pose, inView + ".x");
    out.dy = channel(pose, part + ".y") + channel(pose, inView + ".y");
    if (rig.carried.contains(part)) {
        out.dy += channel(pose, "bob");
        const double lean = channel(pose, "lean");
        if (view == 0) out.dy += lean * 0.5;
        if (view == 1) out.dx -= lean;
        if (view == 2) out.dy -= lean * 0.5;
    }
    return out;
}

/// Where a part goes in a pose, with the whole figure's turn (a lying figure) folded in.
Placement placeTurned(const Rig& rig, int view, const std::string& part, const Pose& pose) {
    Placement placement = place(rig, view, part, pose);
    const double turn = channel(pose, "turn");
    if (turn == 0) return placement;
    // The whole figure turned about the origin's foot point.
    const Joint foot = rig.foot.value_or(Joint{rig.originX + 16.0, rig.originY + 52.0});
    const double r = turn * std::numbers::pi / 180.0;
    const double px = placement.pivotX + placement.dx - foot.x, py = placement.pivotY + placement.dy - foot.y;
    const double tx = foot.x + px * std::cos(r) - py * std::sin(r) + channel(pose, "x");
    const double ty = foot.y + px * std::sin(r) + py * std::cos(r) + channel(pose, "y");
    placement.dx = tx - placement.pivotX;
    placement.dy = ty - placement.pivotY;
    placement.degrees += turn;
    return placement;
}

/// A worn look laid over the figure as it is drawn: its layer "VIEW-PART" goes over that part and
/// "VIEW-PART-under" beneath it, moving with it. A look made for the main hand (armF) may be carried
/// in the off hand (armB): its hand layers then move over to the other arm.
struct Dress {
    const Drawing* drawing = nullptr;
    bool otherHand = false;
};

void drawGear(Canvas& canvas, const Rig& rig, int view, const std::string& part, const Pose& pose,
              const Dress& dress, const char* suffix) {
    std::string source = part;
    if (dress.otherHand && (part == "armF" || part == "armB")) source = part == "armF" ? "armB" : "armF";
    const std::string layer = std::string(kViews[view]) + "-" + source + suffix;
    if (!dress.drawing->hasLayer(layer)) return;
    Placement placement = placeTurned(rig, view, part, pose);
    const auto from = rig.joints[view].find(source), to = rig.joints[view].find(part);
    if (source != part && from != rig.joints[view].end() && to != rig.joints[view].end()) {
        // Turned about its own hand, then carried to the other one.
        placement.dx += placement.pivotX - from->second.x;
        placement.dy += placement.pivotY - from->second.y;
        placement.pivotX = from->second.x;
        placement.pivotY = from->second.y;
    }
    dress.drawing->render(canvas, layer, placement);
}

/// One image: the parts of a view in order, posed, with any worn look between them.
Canvas drawFrame(const Rig& rig, const Drawing& drawing, int view, const Pose& pose, bool heads,
                 const Dress& dress = {}) {
    Canvas canvas(rig.width, rig.height);
    for (const std::string& part : rig.order[view]) {
        if (rig.headParts.contains(part) != heads) continue;
        if (dress.drawing) drawGear(canvas, rig, view, part, pose, dress, "-under");
        drawing.render(canvas, std::string(kViews[view]) + "-" + part, placeTurned(rig, view, part, pose));
        if (dress.drawing) drawGear(canvas, rig, view, part, pose, dress, "");
    }
    return canvas;
}

/// Swaps the ramps of a colour variant, step for step.
void recolour(Canvas& canvas, const PaletteRamps& palette, const std::map<std::string, std::string>& swaps) {
    if (swaps.empty()) return;
    std::map<uint32_t, uint32_t> mapped;
    for (size_t i = 0; i < palette.colours.size(); ++i) {
        const auto swap = swaps.find(palette.ramp[i]);
        if (swap == swaps.end()) continue;
        int target = -1;
        for (int step = palette.step[i]; step >= 0 && target < 0; --step)
            target = palette.find(swap->second, step);
        if (target >= 0) mapped.emplace(palette.colours[i], palette.colours[static_cast<size_t>(target)]);
    }
    for (uint32_t& pixel : canvas.pixels) {
        if ((pixel >> 24) == 0) continue;
        const auto it = mapped.find(pixel & 0xFFFFFF);
        if (it != mapped.end()) pixel = 0xFF000000u | it->second;
    }
}

Bytes finish(Canvas canvas, const Rig& rig, const PaletteRamps& palette,
             const std::map<std::string, std::string>& swaps, bool ink) {
    snapToPalette(canvas, palette);
    if (ink) inkOutline(canvas, palette);
    recolour(canvas, palette, swaps);
    return encodeFigureImage(canvas, rig.originX, rig.originY);
}

/// A still pack: every image the rig gives, stand-ins for the rest.
RenderedPack renderStills(const Rig& rig, const PackOut& pack, const Drawing& drawing,
                          const PaletteRamps& palette, Problems& problems) {
    RenderedPack rendered{pack.entry, std::vector<Bytes>(static_cast<size_t>(pack.count), placeholderImage()),
                          rig.file};
    rendered.standIns = pack.count;
    for (const Still& image : rig.stills) {
        Canvas canvas(rig.width, rig.height);
        if (!drawing.render(canvas, image.layer, {})) {
            problems.add(rig.file, image.line, "the drawing has no layer \"" + image.layer + "\"");
            continue;
        }
        rendered.images[static_cast<size_t>(image.number)] = finish(canvas, rig, palette, {}, !image.shadow);
        --rendered.standIns;
    }
    return rendered;
}

/// A coat that is a figure of its own: every frame of the rig that the variant names, drawn in
/// that rig's poses on its own canvas, in place of this figure recoloured. It must play as many
/// frames as the pack it joins, and is a plain figure itself (no packs, no coats of its own).
void drawOwnCoat(const Rig& rig, size_t variant, const PaletteRamps& palette, RenderedPack& rendered,
                 Problems& problems) {
    const auto& [name, line] = rig.variantRigs[variant];
    const size_t wanted = rig.frames.size() * kViewCount;
    const auto standIns = [&] {
        rendered.images.resize(rendered.images.size() + wanted, placeholderImage());
    };
    const std::optional<Rig> coat = readRig(rig.file.parent_path() / name, problems);
    if (!coat) {
        problems.add(rig.file, line, "the coat's rig " + name + " cannot be read");
        return standIns();
    }
    if (!coat->packs.empty() ||
        std::ranges::any_of(coat->variantRigs, [](const auto& v) { return !v.first.empty(); })) {
        problems.add(rig.file, line, "the coat's rig " + name + " must draw no packs or coats of its own");
        return standIns();
    }
    if (coat->frames.size() != rig.frames.size()) {
        problems.add(rig.file, line,
                     "the coat's rig " + name + " plays " + std::to_string(coat->frames.size()) +
                         " frames, not the pack's " + std::to_string(rig.frames.size()));
        return standIns();
    }
    const Drawing drawing(coat->file.parent_path() / coat->drawing);
    if (!drawing.ok()) {
        problems.add(coat->file.parent_path() / coat->drawing, 0, drawing.error());
        return standIns();
    }
    for (const std::string& frame : coat->frames)
        for (int view = 0; view < kViewCount; ++view)
            rendered.images.push_back(finish(drawFrame(*coat, drawing, view, coat->poses.at(frame), false),
                                             *coat, palette, rig.variants[variant], true));
}

/// The packs of one rig, in the order the rig gives them.
using RigPacks = std::vector<std::pair<std::string, RenderedPack>>;

RigPacks renderRig(const Rig& rig, const PaletteRamps& palette, Problems& problems) {
    RigPacks out;
    const Drawing body(rig.file.parent_path() / rig.drawing);
    if (!body.ok()) {
        problems.add(rig.file.parent_path() / rig.drawing, 0, body.error());
        return out;
    }
    for (int view = 0; view < kViewCount; ++view)
        for (const std::string& part : rig.order[view])
            if (!body.hasLayer(std::string(kViews[view]) + "-" + part))
                problems.add(rig.file, 0,
                             "the drawing has no layer \"" + std::string(kViews[view]) + "-" + part + "\"");
    for (const PackOut& pack : rig.packs) {
        if (pack.still) {
            out.emplace_back(pack.file, renderStills(rig, pack, body, palette, problems));
            continue;
        }
        // Another hero's head in this figure's poses: only its head parts come from the other drawing.
        std::optional<Drawing> own;
        if (!pack.drawing.empty()) {
            own.emplace(rig.file.parent_path() / pack.drawing);
            if (!own->ok()) {
                problems.add(rig.file.parent_path() / pack.drawing, 0, own->error());
                continue;
            }
            for (int view = 0; view < kViewCount; ++view)
                for (const std::string& part : rig.order[view])
                    if (rig.headParts.contains(part) &&
                        !own->hasLayer(std::string(kViews[view]) + "-" + part))
                        problems.add(rig.file, pack.line,
                                     pack.drawing + " has no layer \"" + std::string(kViews[view]) + "-" +
                                         part + "\"");
        }
        const Drawing& drawing = own ? *own : body;
        RenderedPack rendered{pack.entry, {}, rig.file};
        const size_t variants = pack.monster ? rig.variants.size() : 1;
        if (pack.monster) {
            rendered.variants = static_cast<int>(variants);
            rendered.frames = static_cast<int>(rig.frames.size());
        }
        for (size_t variant = 0; variant < variants; ++variant) {
            const auto& swaps = rig.variants[variant];
            if (!pack.monster)
                rendered.images.push_back(
                    finish(drawFrame(rig, drawing, 0, rig.poses.at("lying"), pack.heads), rig, palette, swaps,
                           true));
            if (pack.monster && !rig.variantRigs[variant].first.empty()) {
                drawOwnCoat(rig, variant, palette, rendered, problems);
                continue;
            }
            for (const std::string& frame : rig.frames)
                for (int view = 0; view < kViewCount; ++view)
                    rendered.images.push_back(
                        finish(drawFrame(rig, drawing, view, rig.poses.at(frame), pack.heads), rig, palette,
                               swaps, true));
        }
        if (!pack.heads)
            for (int view = 0; view < kShadowLayers; ++view) {
                Canvas shadow(rig.width, rig.height);
                if (!drawing.render(shadow, std::string(kViews[view]) + "-shadow", {}))
                    problems.add(rig.file, pack.line,
                                 "the drawing has no layer \"" + std::string(kViews[view]) + "-shadow\"");
                rendered.images.push_back(finish(shadow, rig, palette, {}, false));
            }
        out.emplace_back(pack.file, std::move(rendered));
    }
    return out;
}

RenderKey rigKey(const Rig& rig, const fs::path& paletteFile) {
    RenderKey key("figure", kFigureVersion);
    key.add("raster", kRasterVersion);
    key.addFile("rig", rig.file).addFile("drawing", rig.file.parent_path() / rig.drawing);
    key.addFile("palette", paletteFile);
    for (const PackOut& pack : rig.packs)
        if (!pack.drawing.empty())
            key.addFile("heads " + pack.drawing, rig.file.parent_path() / pack.drawing);
    // A coat of its own is drawn from its rig and that rig's drawing.
    for (const auto& [name, line] : rig.variantRigs) {
        if (name.empty()) continue;
        const fs::path coat = rig.file.parent_path() / name;
        key.addFile("coat " + name, coat);
        Problems ignored;
        if (const std::optional<Rig> read = readRig(coat, ignored))
            key.addFile("coat drawing " + name, coat.parent_path() / read->drawing);
    }
    return key;
}

Bytes savePack(const RenderedPack& pack) {
    Bytes out;
    appendBlob(out, pack.entry);
    for (int count : {pack.standIns, pack.variants, pack.frames, static_cast<int>(pack.images.size())})
        appendBigEndian(out, static_cast<uint32_t>(count), 4);
    for (const Bytes& image : pack.images) appendBlob(out, image);
    return out;
}

bool loadPack(ByteReader& in, RenderedPack& pack) {
    const ByteView entry = readBlob(in);
    pack.entry.assign(entry.begin(), entry.end());
    pack.standIns = static_cast<int>(in.bigEndian(4));
    pack.variants = static_cast<int>(in.bigEndian(4));
    pack.frames = static_cast<int>(in.bigEndian(4));
    const uint32_t images = in.bigEndian(4);
    for (uint32_t i = 0; i < images && in.ok(); ++i) {
        const ByteView image = readBlob(in);
        pack.images.emplace_back(image.begin(), image.end());
    }
    return in.ok();
}

/// A rig's packs from the cache, or drawn and kept there. Only a rig drawn without a fault is kept,
/// so that its faults are reported again on every run until they are mended.
RigPacks renderRigCached(const Rig& rig, const PaletteRamps& palette, const fs::path& paletteFile,
                         Problems& problems) {
    const RenderKey key = rigKey(rig, paletteFile);
    if (const std::optional<Bytes> kept = loadRender(key)) {
        ByteReader in(*kept);
        RigPacks packs;
        for (uint32_t count = in.bigEndian(4); count > 0 && in.ok(); --count) {
            const ByteView file = readBlob(in);
            RenderedPack pack{.source = rig.file};
            if (!loadPack(in, pack)) break;
            packs.emplace_back(std::string(file.begin(), file.end()), std::move(pack));
        }
        if (in.ok() && in.remaining() == 0) return packs;
    }
    const size_t before = problems.list.size();
    RigPacks packs = renderRig(rig, palette, problems);
    if (problems.list.size() == before) {
        Bytes out;
        appendBigEndian(out, static_cast<uint32_t>(packs.size()), 4);
        for (const auto& [file, pack] : packs) {
            appendBlob(out, file);
            appendBytes(out, savePack(pack));
        }
        storeRender(key, out);
    }
    return packs;
}

}  // namespace

std::map<std::string, RenderedPack> renderFigures(const fs::path& contentRoot, Problems& problems) {
    std::map<std::string, RenderedPack> out;
    const fs::path folder = contentRoot / "art" / "figures";
    if (!fs::is_directory(folder)) return out;
    const fs::path paletteFile = contentRoot / "art" / "palette.tsv";
    const PaletteRamps palette = readPaletteRamps(paletteFile);
    std::vector<fs::path> rigs;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().extension() == ".rig") rigs.push_back(entry.path());
    std::sort(rigs.begin(), rigs.end());
    for (const fs::path& file : rigs) {
        const std::optional<Rig> rig = readRig(file, problems);
        if (!rig) continue;
        for (auto& [name, pack] : renderRigCached(*rig, palette, paletteFile, problems)) {
            if (out.contains(name)) {
                const auto given = std::ranges::find(rig->packs, name, &PackOut::file);
                problems.add(rig->file, given == rig->packs.end() ? 0 : given->line,
                             name + " is also drawn by " + out.at(name).source.string());
            }
            out[name] = std::move(pack);
        }
    }
    return out;
}

namespace {
/// Snapped to the palette and inked, as every image of a pack is.
Canvas inked(Canvas canvas, const PaletteRamps& palette) {
    snapToPalette(canvas, palette);
    inkOutline(canvas, palette);
    return canvas;
}

/// The poses of a hero pack's images in order: the lying figure, then every frame's three views.
std::vector<std::pair<int, const Pose*>> heroImages(const Rig& rig) {
    std::vector<std::pair<int, const Pose*>> images{{0, &rig.poses.at("lying")}};
    for (const std::string& frame : rig.frames)
        for (int view = 0; view < kViewCount; ++view) images.emplace_back(view, &rig.poses.at(frame));
    return images;
}
}  // namespace

std::map<std::string, RenderedPack> renderGear(const fs::path& contentRoot,
                                               const std::vector<GearPack>& packs, Problems& problems) {
    std::map<std::string, RenderedPack> out;
    const fs::path folder = contentRoot / "art" / "figures";
    if (packs.empty() || !fs::is_directory(folder)) return out;
    const fs::path paletteFile = contentRoot / "art" / "palette.tsv";
    const PaletteRamps palette = readPaletteRamps(paletteFile);
    // The hero rigs by the body pack they draw; their own faults are reported where they are drawn.
    std::map<std::string, Rig> rigs;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().extension() != ".rig") continue;
        Problems ignored;
        const std::optional<Rig> rig = readRig(entry.path(), ignored);
        if (!rig) continue;
        for (const PackOut& pack : rig->packs)
            if (!pack.heads && !pack.monster && !pack.still) rigs.emplace(pack.file, *rig);
    }
    std::map<std::string, std::unique_ptr<Drawing>> bodies;
    // The bare body of each image, to find what of a hand look shows in front of it.
    std::map<std::string, std::vector<Canvas>> bare;
    for (const GearPack& gear : packs) {
        const auto rig = rigs.find(gear.body);
        if (rig == rigs.end() || !rig->second.poses.contains("lying")) {
            problems.add(gear.drawing, 0,
                         "no hero rig draws " + gear.body + " to wear " + gear.file + " over");
            continue;
        }
        const Rig& figure = rig->second;
        RenderKey key("look", kFigureVersion);
        key.add("raster", kRasterVersion).add("body", gear.body).add("part", gear.part);
        key.add("other hand", gear.otherHand ? 1 : 0)
            .addFile("look", gear.drawing)
            .addFile("rig", figure.file);
        key.addFile("drawing", figure.file.parent_path() / figure.drawing).addFile("palette", paletteFile);
        if (const std::optional<Bytes> kept = loadRender(key)) {
            ByteReader in(*kept);
            RenderedPack cached{.source = gear.drawing};
            if (loadPack(in, cached) && in.remaining() == 0) {
                out[gear.file] = std::move(cached);
                continue;
            }
        }
        const size_t faults = problems.list.size();
        auto& body = bodies[gear.body];
        if (!body) body = std::make_unique<Drawing>(figure.file.parent_path() / figure.drawing);
        const Drawing look(gear.drawing);
        if (!body->ok() || !look.ok()) {
            if (!look.ok()) problems.add(gear.drawing, 0, look.error());
            continue;
        }
        const bool heads = gear.part == 0, hand = gear.part >= 2;
        const auto images = heroImages(figure);
        if (hand && !bare.contains(gear.body))
            for (const auto& [view, pose] : images)
                bare[gear.body].push_back(inked(drawFrame(figure, *body, view, *pose, false), palette));
        RenderedPack rendered{"imgPart", {}, gear.drawing};
        bool shows = false;
        for (size_t i = 0; i < images.size(); ++i) {
            const auto& [view, pose] = images[i];
            Canvas dressed =
                inked(drawFrame(figure, *body, view, *pose, heads, {&look, gear.otherHand}), palette);
            if (hand) {
                const Canvas& under = bare.at(gear.body)[i];
                for (size_t p = 0; p < dressed.pixels.size(); ++p)
                    if (dressed.pixels[p] == under.pixels[p]) dressed.pixels[p] = 0;
            }
            shows = shows || std::ranges::any_of(dressed.pixels, [](uint32_t pixel) { return pixel >> 24; });
            rendered.images.push_back(encodeFigureImage(dressed, figure.originX, figure.originY));
        }
        if (hand && !shows)
            problems.add(gear.drawing, 0,
                         "nothing of the look shows on " + gear.body +
                             ": its layers must be named after the "
                             "parts of the figure (\"down-armF\")");
        if (problems.list.size() == faults) storeRender(key, savePack(rendered));
        out[gear.file] = std::move(rendered);
    }
    return out;
}

namespace {
// One image of a pack as the sheet reads it: its size, the origin it hangs from and its colours.
struct SheetImage {
    const Bytes* bytes = nullptr;
    int width = 0, height = 0, hotX = 0, hotY = 0, colours = 0;
    bool clear = false;

    static std::optional<SheetImage> read(const Bytes& image) {
        if (image.size() < 7) return std::nullopt;
        SheetImage out{
            &image,   image[1],     image[2], static_cast<int8_t>(image[3]), static_cast<int8_t>(image[4]),
            image[6], image[5] != 0};
        if (image.size() < out.pixelsAt() + static_cast<size_t>(out.width * out.height)) return std::nullopt;
        return out;
    }
    size_t pixelsAt() const { return 7 + static_cast<size_t>(colours) * 3; }
};
}  // namespace

Bytes figureSheet(const std::vector<Bytes>& images, int columns, const std::vector<Bytes>& over) {
    // Every cell is as large as the largest image drawn in it, so a boss's coat, wider and taller
    // than the pack it stands in, is neither cut at the cell's edge nor laid over its neighbour.
    constexpr int kMinCell = 64, kMargin = 4;
    std::vector<std::pair<size_t, SheetImage>> drawn;
    int left = 0, top = 0, right = 0, bottom = 0;
    for (size_t n = 0; n < images.size() + over.size(); ++n) {
        const size_t i = n < images.size() ? n : n - images.size();
        const auto image = SheetImage::read(n < images.size() ? images[i] : over[i]);
        if (!image) continue;
        left = std::max(left, image->hotX);
        top = std::max(top, image->hotY);
        right = std::max(right, image->width - image->hotX);
        bottom = std::max(bottom, image->height - image->hotY);
        drawn.emplace_back(i, *image);
    }
    // The origin keeps its old place 16 pixels into a cell while everything fits there.
    const int originX = std::max(16, left + kMargin), originY = std::max(0, top + kMargin);
    const int cellWidth = std::max(kMinCell, originX + right + kMargin);
    const int cellHeight = std::max(kMinCell, originY + bottom + kMargin);
    const int scale = std::max(cellWidth, cellHeight) > 2 * kMinCell ? 2 : 3;
    const int rows = (static_cast<int>(images.size()) + columns - 1) / columns;
    Canvas sheet(columns * cellWidth * scale, std::max(rows, 1) * cellHeight * scale);
    for (uint32_t& pixel : sheet.pixels) pixel = 0xFF6E7A5A;
    for (const auto& [i, image] : drawn) {
        const Bytes& bytes = *image.bytes;
        const int baseX = static_cast<int>(i % static_cast<size_t>(columns)) * cellWidth + originX;
        const int baseY = static_cast<int>(i / static_cast<size_t>(columns)) * cellHeight + originY;
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x) {
                const int index = bytes[image.pixelsAt() + static_cast<size_t>(y * image.width + x)];
                if (image.clear && index == 0) continue;
                const size_t at = 7 + static_cast<size_t>(index) * 3;
                const uint32_t rgb = 0xFF000000u | bytes[at] << 16 | bytes[at + 1] << 8 | bytes[at + 2];
                const int sx = baseX - image.hotX + x, sy = baseY - image.hotY + y;
                for (int oy = 0; oy < scale; ++oy)
                    for (int ox = 0; ox < scale; ++ox) {
                        const int px = sx * scale + ox, py = sy * scale + oy;
                        if (px >= 0 && py >= 0 && px < sheet.width && py < sheet.height)
                            sheet.at(px, py) = rgb;
                    }
            }
    }
    return encodePng(sheet);
}

}  // namespace pack

namespace pack {
int writeSheets(const std::filesystem::path& contentRoot, const std::filesystem::path& folder) {
    Problems problems;
    std::filesystem::create_directories(folder);
    const auto packs = renderFigures(contentRoot, problems);
    for (const auto& [file, pack] : packs) {
        // A body pack is shown with the head pack drawn from the same rig laid over it: the class's
        // own ("class_3.tve"), not a named hero's ("class_12.tve"), which has the longer name.
        std::vector<Bytes> heads;
        std::string chosen;
        for (const auto& [other, head] : packs)
            if (other != file && head.source == pack.source && head.entry == "imgHead" &&
                pack.entry == "imgChar" && (chosen.empty() || other.size() < chosen.size())) {
                heads = head.images;
                chosen = other;
            }
        const Bytes sheet = figureSheet(pack.images, 12, heads);
        writeIfChanged(folder / (file + ".png"), {reinterpret_cast<const char*>(sheet.data()), sheet.size()});
    }
    for (const Problem& problem : problems.list)
        std::fprintf(stderr, "%s:%d: %s\n", problem.file.c_str(), problem.line, problem.reason.c_str());
    return problems.empty() ? 0 : 1;
}
}  // namespace pack
