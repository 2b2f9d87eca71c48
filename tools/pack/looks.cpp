/*
 * Works out which image packs the looks of worn items need, draws them and puts them in the
 * bundle, and writes the table of look names as C++ source. Everything starts from one plan, which
 * walks the authored items against the hero columns and yields both the names and the packs. The
 * names in the generated source and the files in the bundle therefore follow the same rules, and a
 * change to the naming belongs in the plan. The plan can run silently or report problems, with the
 * same result either way. Contact sheets for viewing the drawings come from the same plan.
 */
#include "looks.h"

#include <cstdio>
#include <map>
#include <set>
#include <sstream>

#include "figures.h"
#include "game/data/character_packs.h"
#include "game/data/image_packs.h"
#include "game/data/tables/heroes.h"
#include "game/data/tables/items.h"

namespace pack {
namespace {
namespace fs = std::filesystem;

constexpr int kHeroColumns = 24;
constexpr int kNameLimit = 9;  // the game keeps ten bytes a name, the last one zero
constexpr int kClassHeroes = 6;
constexpr int kMostPartImages = 128;
constexpr int kHeroShadows = 3;  // the last images of a body pack, which looks leave out

// Item and hero classes whose looks come in two poses (the game draws them from the same rule).
constexpr int kKnight = 0, kThief = 3;
constexpr int kBladeClass = 0, kMailClass = 8, kCrownClass = 18;
constexpr int kTwoHandedCategory = 2;

// The result points into the content's own cells and is null when the table or the column is
// absent.
const int* cellsOf(const Content& content, const Table& table, const char* field) {
    const auto rows = content.tables.find(std::string(table.name));
    if (rows == content.tables.end()) return nullptr;
    const auto cells = rows->second.cells.find(field);
    return cells == rows->second.cells.end() ? nullptr : cells->second.data();
}

// A row outside the table gives the fallback, so a -1 from one lookup can be passed straight on as
// the row of the next.
int cell(const Content& content, const Table& table, const char* field, int row, int otherwise) {
    const int* cells = cellsOf(content, table, field);
    return cells && table.contains(row) ? cells[row] : otherwise;
}

/// Each hero image's class and its column of the look table, as the game finds them. A named hero
/// of another class than its column's would wear looks drawn for that other class's body, so such
/// rows are refused.
struct HeroColumn {
    // A negative class marks an image without a hero, which the plan skips.
    int heroClass = -1, column = -1;
};
// Without a problem list the named heroes are not checked. The returned columns are the same
// either way, because the check never alters them.
std::vector<HeroColumn> heroColumns(const Content& content, Problems* problems) {
    std::vector<HeroColumn> out(kHeroColumns);
    for (int image = 0; image < kHeroColumns; ++image)
        out[static_cast<size_t>(image)] = {heroClassOfImage(image), kLookColumnOfHero[image]};
    const auto named = content.tables.find(std::string(HeroN.name));
    if (!problems || named == content.tables.end()) return out;
    for (int row = 0; row < HeroN.rows && kClassHeroes + row < kHeroColumns; ++row) {
        // An empty key is a row that no one has authored.
        if (named->second.keys[static_cast<size_t>(row)].empty()) continue;
        const int heroClass = cell(content, HeroN, "nClass", row, 0);
        // The named heroes follow the six class heroes among the images, so row 4 is image 10.
        const int wanted = heroClassOfImage(kClassHeroes + row);
        if (heroClass != wanted)
            problems->add(named->second.file, named->second.lineOf(row),
                          "named hero " + std::to_string(row) + " is of class " + std::to_string(heroClass) +
                              ", but the game draws its looks and head for class " + std::to_string(wanted) +
                              ": the named heroes come three a class in the order 0, 1, 3, 2, 4, 5");
    }
    return out;
}

/// How one look is drawn for one hero class.
struct Layout {
    std::vector<GearPack> packs;  // one, or the two poses in the order the game loads them
};

// The file names carry the look and the hero class. Look 12 on class 1 gives "12_1.tve"; the mail
// of class 0 gives "12_0_1.tve" and "12_0_2.tve", in that order.
Layout layoutOf(int look, int part, int itemClass, int heroClass, int category, const fs::path& drawing) {
    const std::string name = std::to_string(look) + "_" + std::to_string(heroClass);
    Layout out;
    if (heroClass == kKnight && (itemClass == kMailClass || itemClass == kCrownClass)) {
        out.packs.push_back({name + "_1.tve", drawing, "knight.tve", part});
        out.packs.push_back({name + "_2.tve", drawing, "knight1.tve", part});
    } else if (heroClass == kThief && itemClass == kBladeClass) {
        // Both poses lie over the same body and differ in the hand, so the off-hand flag is all
        // that tells the two drawings apart.
        out.packs.push_back({name + "_1.tve", drawing, CharBodyFileName[kThief], part, true});
        out.packs.push_back({name + "_2.tve", drawing, CharBodyFileName[kThief], part});
    } else {
        // The knight holds great weapons in the pose of its second body.
        const bool great = heroClass == kKnight && category == kTwoHandedCategory;
        out.packs.push_back(
            {name + ".tve", drawing, great ? "knight1.tve" : CharBodyFileName[heroClass], part});
    }
    return out;
}

// What a walk over the items yields; an empty name means no look for that item and column.
struct Plan {
    std::vector<std::string> names;  // item x 24 + column
    std::vector<GearPack> packs;
    int unlookedGear = 0;  // authored items worn in a part slot without a look
};

Plan plan(const Content& content, Problems* problems) {
    Plan out;
    // Sized before the early return below, so the name table has its full length even when the
    // tables are absent.
    out.names.assign(static_cast<size_t>(ItemData.rows) * kHeroColumns, "");
    const auto looks = content.tables.find(std::string(ItemLook.name));
    const auto items = content.tables.find(std::string(ItemData.name));
    if (looks == content.tables.end() || items == content.tables.end()) return out;
    const std::vector<HeroColumn> heroes = heroColumns(content, problems);
    const fs::path folder = content.root / "art" / "figures" / "looks";
    std::map<std::string, std::pair<std::string, int>> drawnFor;  // pack name: bodies, item class
    // Names already reported, so that a clash shared by many items is told once.
    std::set<std::string> conflicts;
    auto report = [&](int item, const std::string& why) {
        if (problems) problems->add(items->second.file, items->second.lineOf(item), why);
    };
    for (int item = 0; item < ItemData.rows; ++item) {
        if (items->second.keys[static_cast<size_t>(item)].empty()) continue;
        const int itemClass = cell(content, ItemData, "nClass", item, -1);
        const int wearSlot = cell(content, ItemClass, "nWearSlot", itemClass, -1);
        const int part = partOfWearSlot(wearSlot);
        const int look = cell(content, ItemData, "nLook", item, -1);
        // An item without a look is no problem. It counts as a placeholder only if its slot would
        // show on a hero.
        if (look < 0) {
            if (part >= 0) ++out.unlookedGear;
            continue;
        }
        const std::string& key = looks->second.keys[static_cast<size_t>(look)];
        const int lookPart = cell(content, ItemLook, "nPart", look, -1);
        if (part < 0) {
            report(item, "the item is worn in no slot that shows on a hero, so its look \"" + key +
                             "\" would not show");
            continue;
        }
        // A drawing is made for one part slot, so a look cannot be lent to gear worn in another.
        // The item then gets no name in any column.
        if (lookPart != part) {
            report(item, "the item shows in part slot " + std::to_string(part) + " but its look \"" + key +
                             "\" is drawn for slot " + std::to_string(lookPart));
            continue;
        }
        const fs::path drawing = folder / (key + ".svg");
        // Tested before any name is set, so the name table does not point at a pack that has no
        // drawing behind it.
        if (!fs::exists(drawing)) {
            report(item, "the look \"" + key + "\" has no drawing " + drawing.filename().string());
            continue;
        }
        const int allowed = cell(content, ItemClass, "nCharacterClass", itemClass, 0);
        const int category = cell(content, ItemClass, "nCategory", itemClass, 0);
        for (int hero = 0; hero < kHeroColumns; ++hero) {
            const HeroColumn& column = heroes[static_cast<size_t>(hero)];
            // The shift binds tighter than the bit test, so this asks whether the bit of the
            // hero's class is set in the item's mask.
            if (column.heroClass < 0 || !(allowed >> column.heroClass & 1)) continue;
            const Layout layout = layoutOf(look, part, itemClass, column.heroClass, category, drawing);
            const std::string name = std::to_string(look) + "_" + std::to_string(column.heroClass);
            // The place comes from the look column and not from the image number, as the two can
            // differ. The name has no pose suffix and no extension.
            out.names[static_cast<size_t>(item * kHeroColumns + column.column)] = name;
            // One pack name is one way of drawing: items that share a look must agree on it.
            std::string drawnAs;
            // Joins file, body and hand of each pack into one text, so two ways of drawing can be
            // compared as strings.
            for (const GearPack& pack : layout.packs)
                drawnAs += pack.file + " over " + pack.body + (pack.otherHand ? " in the off hand; " : "; ");
            // The first item to use a name decides its packs. Later items, and further heroes of
            // the same class, find the name known and add no second copy.
            const auto [known, added] = drawnFor.emplace(name, std::make_pair(drawnAs, itemClass));
            if (!added && known->second.first != drawnAs && conflicts.insert(name).second)
                report(item, "the look \"" + key + "\" is worn by items of classes " +
                                 std::to_string(known->second.second) + " and " + std::to_string(itemClass) +
                                 ", which the game draws in different poses for hero class " +
                                 std::to_string(column.heroClass));
            if (added)
                for (const GearPack& pack : layout.packs) out.packs.push_back(pack);
            // "1234567_0" has nine characters and just fits; one more digit is reported.
            if (static_cast<int>(name.size()) > kNameLimit)
                report(item, "the look name \"" + name + "\" is longer than " + std::to_string(kNameLimit));
        }
    }
    return out;
}

/// How many images the game draws of a look over a hero class's body: the body pack's, less the
/// shadows.
int imagesOver(const std::string& body) {
    // The thief's body has an image count of its own; the other bodies share one.
    return (body == CharBodyFileName[kThief] ? kThiefBodyImages : kBodyImages) - kHeroShadows;
}

}  // namespace

int partOfWearSlot(int wearSlot) {
    // The order is not a plain count: wear slot 7 is part 2 and wear slot 6 is part 3. The default
    // also takes the -1 that the plan passes when an item's class has no wear slot to read.
    switch (wearSlot) {
    case 0: return 0;
    case 4: return 1;
    case 7: return 2;
    case 6: return 3;
    default: return -1;
    }
}

std::vector<std::string> partsInfoNames(const Content& content) {
    // Passing null keeps this silent; buildLookPacks walks the same plan and does the reporting.
    return plan(content, nullptr).names;
}

void buildLookPacks(const Content& content, Bundle& bundle, Problems& problems) {
    const Plan planned = plan(content, &problems);
    const auto drawn = renderGear(content.root, planned.packs, problems);
    std::map<std::string, int> halves;
    for (const GearPack& gear : planned.packs) {
        const auto pack = drawn.find(gear.file);
        // A pack that was not drawn gets no file in the bundle, and the other packs go on.
        if (pack == drawn.end()) continue;
        // A wrong count is reported, but the pack is still written.
        const int count = static_cast<int>(pack->second.images.size());
        // One image more or less shifts every layer drawn over the body after it.
        if (count != imagesOver(gear.body))
            problems.add(gear.drawing, 0,
                         gear.file + " holds " + std::to_string(count) + " images, but the game lays " +
                             std::to_string(imagesOver(gear.body)) + " over " + gear.body);
        // The second pose is found halfway through the loaded images.
        const std::string name = gear.file.substr(0, gear.file.size() - 4);
        if (name.ends_with("_1") || name.ends_with("_2")) {
            const auto [other, first] = halves.emplace(name.substr(0, name.size() - 2), count);
            if (!first && other->second != count)
                problems.add(gear.drawing, 0,
                             gear.file + ": the two poses of a look must hold as many images");
            if (!first && other->second + count > kMostPartImages)
                problems.add(gear.drawing, 0,
                             gear.file + ": a look's poses hold at most 128 images together");
        }
        // Borrows the images from the drawn packs, which must therefore stay alive until tvePack
        // has run.
        const PackSet set{pack->second.entry, &pack->second.images};
        bundle.files[gear.file] = tvePack({&set, 1});
        bundle.lookSlots[gear.file] = gear.part;
    }
    // Added to rather than assigned, so placeholders counted elsewhere are kept.
    bundle.placeholders += planned.unlookedGear;
}

std::string partsInfoSource(const Content& content) {
    const std::vector<std::string> names = partsInfoNames(content);
    std::ostringstream out;
    out << "\nnamespace {\n// The look of each item for each hero column; null for none.\nconst char* const "
           "kPartsInfo["
        << names.size() << "] = {";
    // The order is that of the plan, item x 24 + column. Twelve entries a line make two lines for
    // each item. The names hold only digits and underscores, so they need no escaping.
    for (size_t i = 0; i < names.size(); ++i) {
        out << (i % 12 ? " " : "\n    ");
        if (names[i].empty())
            out << "nullptr,";
        else
            out << '"' << names[i] << "\",";
    }
    out << "\n};\n}  // namespace\n\nstd::span<const char* const> compiledPartsInfoData() {\n    return "
           "kPartsInfo;\n}\n";
    return out.str();
}

// Problems do not stop the sheets: whatever could be drawn is written, then the problems are
// printed and the result is 1.
int writeLookSheets(const Content& content, const fs::path& folder) {
    Problems problems;
    const Plan planned = plan(content, &problems);
    const auto drawn = renderGear(content.root, planned.packs, problems);
    const auto bodies = renderFigures(content.root, problems);
    for (const auto& [file, pack] : drawn) {
        const std::string& name = file;  // a structured binding cannot be captured everywhere yet
        // A drawn pack is known here by its file name alone, so the body to lay it over is looked
        // up in the plan.
        const auto body =
            std::ranges::find_if(planned.packs, [&](const GearPack& g) { return g.file == name; });
        const auto under = bodies.find(body->body);
        // A copy, because it may be cut below while other packs still need the whole body.
        std::vector<Bytes> base = under == bodies.end() ? std::vector<Bytes>{} : under->second.images;
        // A body pack ends with shadow images that looks leave out. Cutting the tail pairs each
        // look image with the body image of the same index; a shorter body is left as it is.
        if (base.size() > pack.images.size()) base.resize(pack.images.size());
        const Bytes sheet = figureSheet(base, 12, pack.images);
        writeIfChanged(folder / (file + ".png"), {reinterpret_cast<const char*>(sheet.data()), sheet.size()});
    }
    for (const Problem& problem : problems.list)
        std::fprintf(stderr, "%s:%d: %s\n", problem.file.c_str(), problem.line, problem.reason.c_str());
    return problems.empty() ? 0 : 1;
}

}  // namespace pack
