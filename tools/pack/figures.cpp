#include "figures.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <numbers>
#include <optional>
#include <set>
#include <sstream>

#include "raster.h"

namespace pack {
namespace {
namespace fs = std::filesystem;

const char* const kViews[] = {"down", "left", "up"};
constexpr int kViewCount = 3;
constexpr int kShadowLayers = 3;
/// Side views show a swing as a turn; seen from the front or back a limb swings towards the eye,
/// so it shortens and turns only a little.
constexpr double kFrontTurn = 0.15;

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
        } else if ((what == "body" || what == "heads" || what == "monster") && w.size() == 3) {
            rig.packs.push_back({w[1], w[2], what == "heads", what == "monster", lineNumber});
        } else if (what == "frames" && w.size() >= 2) {
            rig.frames.assign(w.begin() + 1, w.end());
            rig.framesLine = lineNumber;
        } else if (what == "variant") {
            std::map<std::string, std::string> swaps;
            for (size_t i = 1; i < w.size(); ++i) {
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
    if (!rig.packs.empty() && rig.frames.empty()) fail(1, "the rig has packs but no frames");
    if (std::ranges::any_of(rig.packs, [](const PackOut& p) { return !p.monster; }) &&
        !rig.poses.contains("lying"))
        fail(1, "a hero rig needs the pose \"lying\"");
    if (rig.variants.empty()) rig.variants.push_back({});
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
    const double swing = channel(pose, part);
    if (view == 1) {
        out.degrees = swing;
    } else {
        out.degrees = swing * kFrontTurn * (view == 0 ? 1 : -1);
        out.scaleY = std::cos(swing * std::numbers::pi / 180.0);
    }
    // "down:armF.x" moves a part in one view only: hands that meet before the body, say.
    const std::string inView = std::string(kViews[view]) + ":" + part;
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

/// One image: the parts of a view in order, posed, inked, cut.
Canvas drawFrame(const Rig& rig, const Drawing& drawing, int view, const Pose& pose, bool heads) {
    Canvas canvas(rig.width, rig.height);
    const double turn = channel(pose, "turn");
    for (const std::string& part : rig.order[view]) {
        if (rig.headParts.contains(part) != heads) continue;
        Placement placement = place(rig, view, part, pose);
        if (turn != 0) {
            // The whole figure turned about the origin's foot point: folded into the part's placement.
            const Joint foot = rig.foot.value_or(Joint{rig.originX + 16.0, rig.originY + 52.0});
            const double footX = foot.x, footY = foot.y;
            const double r = turn * std::numbers::pi / 180.0;
            const double px = placement.pivotX + placement.dx - footX,
                         py = placement.pivotY + placement.dy - footY;
            const double tx = footX + px * std::cos(r) - py * std::sin(r) + channel(pose, "x");
            const double ty = footY + px * std::sin(r) + py * std::cos(r) + channel(pose, "y");
            placement.dx = tx - placement.pivotX;
            placement.dy = ty - placement.pivotY;
            placement.degrees += turn;
        }
        drawing.render(canvas, std::string(kViews[view]) + "-" + part, placement);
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

void renderRig(const Rig& rig, const PaletteRamps& palette, std::map<std::string, RenderedPack>& out,
               Problems& problems) {
    const Drawing drawing(rig.file.parent_path() / rig.drawing);
    if (!drawing.ok()) {
        problems.add(rig.file.parent_path() / rig.drawing, 0, drawing.error());
        return;
    }
    for (int view = 0; view < kViewCount; ++view)
        for (const std::string& part : rig.order[view])
            if (!drawing.hasLayer(std::string(kViews[view]) + "-" + part))
                problems.add(rig.file, 0,
                             "the drawing has no layer \"" + std::string(kViews[view]) + "-" + part + "\"");
    for (const PackOut& pack : rig.packs) {
        RenderedPack rendered{pack.entry, {}, rig.file};
        const size_t variants = pack.monster ? rig.variants.size() : 1;
        for (size_t variant = 0; variant < variants; ++variant) {
            const auto& swaps = rig.variants[variant];
            if (!pack.monster)
                rendered.images.push_back(
                    finish(drawFrame(rig, drawing, 0, rig.poses.at("lying"), pack.heads), rig, palette, swaps,
                           true));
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
        if (out.contains(pack.file))
            problems.add(rig.file, pack.line,
                         pack.file + " is also drawn by " + out.at(pack.file).source.string());
        out[pack.file] = std::move(rendered);
    }
}
}  // namespace

std::map<std::string, RenderedPack> renderFigures(const fs::path& contentRoot, Problems& problems) {
    std::map<std::string, RenderedPack> out;
    const fs::path folder = contentRoot / "art" / "figures";
    if (!fs::is_directory(folder)) return out;
    const PaletteRamps palette = readPaletteRamps(contentRoot / "art" / "palette.tsv");
    std::vector<fs::path> rigs;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().extension() == ".rig") rigs.push_back(entry.path());
    std::sort(rigs.begin(), rigs.end());
    for (const fs::path& file : rigs)
        if (const std::optional<Rig> rig = readRig(file, problems)) renderRig(*rig, palette, out, problems);
    return out;
}

Bytes figureSheet(const std::vector<Bytes>& images, int columns, const std::vector<Bytes>& over) {
    constexpr int kCell = 64, kScale = 3;
    const int rows = (static_cast<int>(images.size()) + columns - 1) / columns;
    Canvas sheet(columns * kCell * kScale, std::max(rows, 1) * kCell * kScale);
    for (uint32_t& pixel : sheet.pixels) pixel = 0xFF6E7A5A;
    for (size_t n = 0; n < images.size() + over.size(); ++n) {
        const size_t i = n < images.size() ? n : n - images.size();
        const Bytes& image = n < images.size() ? images[i] : over[i];
        if (image.size() < 7) continue;
        const int width = image[1], height = image[2], count = image[6];
        const int hotX = static_cast<int8_t>(image[3]), hotY = static_cast<int8_t>(image[4]);
        const bool clear = image[5] != 0;
        const size_t pixels = 7 + static_cast<size_t>(count) * 3;
        if (image.size() < pixels + static_cast<size_t>(width * height)) continue;
        // The character's origin sits 16 pixels into the cell; its tile is outlined below.
        const int baseX = static_cast<int>(i % static_cast<size_t>(columns)) * kCell + 16;
        const int baseY = static_cast<int>(i / static_cast<size_t>(columns)) * kCell + 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const int index = image[pixels + static_cast<size_t>(y * width + x)];
                if (clear && index == 0) continue;
                const size_t at = 7 + static_cast<size_t>(index) * 3;
                const uint32_t rgb = 0xFF000000u | image[at] << 16 | image[at + 1] << 8 | image[at + 2];
                const int sx = baseX - hotX + x, sy = baseY - hotY + y;
                for (int oy = 0; oy < kScale; ++oy)
                    for (int ox = 0; ox < kScale; ++ox) {
                        const int px = sx * kScale + ox, py = sy * kScale + oy;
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
        // A body pack is shown with the head pack drawn from the same rig laid over it.
        std::vector<Bytes> heads;
        for (const auto& [other, head] : packs)
            if (other != file && head.source == pack.source && head.entry == "imgHead" &&
                pack.entry == "imgChar")
                heads = head.images;
        const Bytes sheet = figureSheet(pack.images, 12, heads);
        writeIfChanged(folder / (file + ".png"), {reinterpret_cast<const char*>(sheet.data()), sheet.size()});
    }
    for (const Problem& problem : problems.list)
        std::fprintf(stderr, "%s:%d: %s\n", problem.file.c_str(), problem.line, problem.reason.c_str());
    return problems.empty() ? 0 : 1;
}
}  // namespace pack
