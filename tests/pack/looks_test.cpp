/*
 * Checks how item looks become image packs that lie over a hero's body. A fixture builds a small
 * content folder on disk, with rigs, drawings and a palette, next to in-memory tables that give
 * items a class and a look; the tests change one side or the other and then call the pack code.
 * One test reads the pack names, one collects refusals, one takes the built packs apart byte by
 * byte, and one renders heads without going through looks. The tables live in content while the
 * art is read from root_ at each build, so both have to be in place before a build starts.
 */
#include "pack/looks.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "game/data/character_packs.h"
#include "game/data/image_packs.h"
#include "game/data/tables/heroes.h"
#include "game/data/tables/items.h"
#include "game/ui/avatar_parts.h"
#include "pack/figures.h"
#include "pack/fixture.h"

namespace {
namespace fs = std::filesystem;
using namespace pack;

/// A torso, two arms and a head in each view, 32 pixels square.
const char* const kFigure = R"(<svg xmlns="http://www.w3.org/2000/svg" width="32" height="32">
<g id="down-torso"><rect x="12" y="12" width="8" height="8" fill="#a0a0a0"/></g>
<g id="left-torso"><rect x="12" y="12" width="8" height="8" fill="#a0a0a0"/></g>
<g id="up-torso"><rect x="12" y="12" width="8" height="8" fill="#a0a0a0"/></g>
<g id="down-armF"><rect x="9" y="12" width="2" height="7" fill="#604020"/></g>
<g id="left-armF"><rect x="15" y="12" width="2" height="7" fill="#604020"/></g>
<g id="up-armF"><rect x="21" y="12" width="2" height="7" fill="#604020"/></g>
<g id="down-armB"><rect x="21" y="12" width="2" height="7" fill="#604020"/></g>
<g id="left-armB"><rect x="15" y="12" width="2" height="7" fill="#604020"/></g>
<g id="up-armB"><rect x="9" y="12" width="2" height="7" fill="#604020"/></g>
<g id="down-head"><rect x="12" y="4" width="8" height="7" fill="#c00000"/></g>
<g id="left-head"><rect x="12" y="4" width="8" height="7" fill="#c00000"/></g>
<g id="up-head"><rect x="12" y="4" width="8" height="7" fill="#c00000"/></g>
<g id="down-shadow"><rect x="10" y="26" width="12" height="2" fill="#202020"/></g>
<g id="left-shadow"><rect x="10" y="26" width="12" height="2" fill="#202020"/></g>
<g id="up-shadow"><rect x="10" y="26" width="12" height="2" fill="#202020"/></g>
</svg>)";

/// A hero rig drawing `body` with `frames` standing frames; the main hand is armF.
std::string rig(const std::string& body, int frames) {
    // The text holds one directive a line. All three views get the same joints, armF at x 10 and
    // armB at x 22, although the drawing moves the arms between views. The 12 pixels between the
    // joints are the distance the off-hand blade is shifted by in the pack test.
    std::string out = "drawing fig.svg\ncanvas 32 32\norigin 0 0\nfoot 16 28\n";
    for (const char* view : {"down", "left", "up"}) {
        out += std::string("order ") + view + " armB torso armF head\n";
        out += std::string("joint ") + view + " armF 10 12\njoint " + view + " armB 22 12\n";
    }
    // The rig declares two poses, and its frames line names stand once a frame, so three frames
    // give "frames stand stand stand". A frame is drawn in three views and the lying pose adds one
    // image: 18 frames make 1 + 3 * 18 = 55 images, and 21 make 64.
    out += "head head\npose lying turn 90\npose stand\nbody " + body + " imgChar\nframes";
    for (int f = 0; f < frames; ++f) out += " stand";
    return out + "\n";
}

/// A blade below the main hand in every view.
const char* const kBlade = R"(<svg xmlns="http://www.w3.org/2000/svg" width="32" height="32">
<g id="down-armF"><rect x="9" y="19" width="2" height="8" fill="#0000c0"/></g>
<g id="left-armF"><rect x="15" y="19" width="2" height="8" fill="#0000c0"/></g>
<g id="up-armF"><rect x="21" y="19" width="2" height="8" fill="#0000c0"/></g>
</svg>)";
/// A cap over the head.
const char* const kCap = R"(<svg xmlns="http://www.w3.org/2000/svg" width="32" height="32">
<g id="down-head"><rect x="11" y="2" width="10" height="4" fill="#a07040"/></g>
<g id="left-head"><rect x="11" y="2" width="10" height="4" fill="#a07040"/></g>
<g id="up-head"><rect x="11" y="2" width="10" height="4" fill="#a07040"/></g>
</svg>)";

/// Content whose art is the rigs above and a few looks, and whose tables hold the items below.
class Looks : public ::testing::Test {
public:
    // Starts from nothing on each call. The refusal test also calls it by hand between its cases,
    // so it has to undo what an earlier case left: it deletes the folder first and replaces
    // content as a whole.
    void SetUp() override {
        // The process id keeps test processes that run side by side out of each other's folder.
        root_ = fs::temp_directory_path() / ("velmor-looks-" + std::to_string(::getpid()));
        fs::remove_all(root_);
        // Each fill colour used by the drawings of these tests has a row here.
        write("art/palette.tsv",
              "index\tname\tcolour\n0\tstone_0\t#202020\n1\tstone_1\t#606060\n2\tstone_2\t#a0a0a0\n"
              "3\tearth_0\t#201000\n4\tearth_1\t#604020\n5\tearth_2\t#a07040\n6\tcrimson_0\t#400000\n"
              "7\tcrimson_1\t#c00000\n8\twater_0\t#000040\n9\twater_1\t#0000c0\n");
        write("art/figures/fig.svg", kFigure);
        write("art/figures/knight.rig", rig("knight.tve", 18));
        write("art/figures/knight1.rig", rig("knight1.tve", 18));
        // The game lays 64 images over the thief's body and 55 over the knight's, hence 21 frames
        // here instead of 18.
        write("art/figures/thief.rig", rig("thief.tve", 21));
        write("art/figures/templar.rig", rig("templer.tve", 18));
        write("art/figures/looks/blade.svg", kBlade);
        write("art/figures/looks/cap.svg", kCap);
        content = blankContent();
        content.root = root_;
        // The named heroes: three a class, in the class order 0, 1, 3, 2, 4, 5.
        const int namedClasses[] = {0, 1, 3, 2, 4, 5};
        // Row 0 divides to entry 0 and class 0, row 6 to entry 2 and class 3. The six entries
        // cover 18 rows.
        for (int row = 0; row < HeroN.rows; ++row) set(HeroN, row, "nClass", namedClasses[row / 3]);
        look(0, "blade", PartSlot::kMainHand);
        look(1, "cap", PartSlot::kHead);
        // The last argument is a mask with bit n for class n: 1 | 8 | 16 stands for classes 0, 3
        // and 4, and 63 for all six.
        itemClass(0, 6, 1 | 8 | 16);   // blades: knight, thief, templar
        itemClass(1, 6, 1 | 8);        // maces: knight and thief, one pose each
        itemClass(12, 0, 1 | 8 | 16);  // helmets
        itemClass(14, 2, 63);          // rings
        item(5, "blade", 0, 0);
    }
    // Removing a folder that is already gone is no error, which matters after the refusal test: it
    // calls this by hand, and the framework calls it once more.
    void TearDown() override { fs::remove_all(root_); }

    // Makes missing parent folders and overwrites a file of the same name, so a test may replace a
    // rig after SetUp. The stream is a temporary, flushed and closed when the statement ends,
    // before a build reads the file.
    void write(const std::string& name, const std::string& text) {
        fs::create_directories((root_ / name).parent_path());
        std::ofstream(root_ / name) << text;
    }
    // Writes one cell and gives the row a key if it has none, so an unnamed row 6 becomes row6; a
    // key that is there stays. A table or field that does not exist throws from at() instead of
    // being added.
    void set(const Table& table, int row, const char* field, int value) {
        TableRows& rows = content.tables.at(std::string(table.name));
        rows.cells.at(field)[static_cast<size_t>(row)] = value;
        if (rows.keys[static_cast<size_t>(row)].empty())
            rows.keys[static_cast<size_t>(row)] = "row" + std::to_string(row);
    }
    // The key also names the drawing: a look with the key blade is drawn by looks/blade.svg.
    void look(int row, const std::string& key, int part) {
        set(ItemLook, row, "nPart", part);
        content.tables.at("ItemLook").keys[static_cast<size_t>(row)] = key;
    }
    void itemClass(int row, int wearSlot, int heroClasses) {
        set(ItemClass, row, "nWearSlot", wearSlot);
        set(ItemClass, row, "nCharacterClass", heroClasses);
    }
    // The key is assigned after the cells, replacing the rowN name that set() puts on a fresh row.
    void item(int row, const std::string& key, int itemClass, int look) {
        set(ItemData, row, "nClass", itemClass);
        set(ItemData, row, "nLook", look);
        content.tables.at("ItemData").keys[static_cast<size_t>(row)] = key;
    }
    // The names form one flat list, kPartHeroColumns entries an item, so item 6 at column 2 is
    // entry 6 * kPartHeroColumns + 2. The list is computed anew on each call and so follows the
    // latest table changes.
    std::string name(int item, int column) {
        return partsInfoNames(content)[static_cast<size_t>(item * kPartHeroColumns + column)];
    }

    fs::path root_;
    Content content;
};

// Item 6 is opened to all six classes and must have a name in each column; item 5 is for classes
// 0, 3 and 4, so its other columns stay empty. A name is the look, an underscore and the class:
// look 1 on class 3 is 1_3.
TEST_F(Looks, NameTheLookOfEachHeroWhoseClassMayWearTheItem) {
    itemClass(12, 0, 63);
    item(6, "helm", 12, 1);
    for (int hero = 0; hero < kPartHeroColumns; ++hero) {
        // The game's column of each hero image: classes 0-5, then the named heroes.
        const int heroClass =
            hero < 6 ? hero : std::vector<int>{0, 1, 3, 2, 4, 5}[static_cast<size_t>(hero - 6) / 3];
        // The hero image number is not the column itself but is translated first. Image 12 gives
        // (12 - 6) / 3 = 2 and with it class 3.
        const int column = parts_HeroIndex[hero];
        EXPECT_EQ(kLookColumnOfHero[hero], column) << "pack and the game must agree on the columns";
        EXPECT_EQ(name(6, column), "1_" + std::to_string(heroClass)) << "hero " << hero;
        const bool drawn = heroClass == 0 || heroClass == 3 || heroClass == 4;
        EXPECT_EQ(name(5, column), drawn ? "0_" + std::to_string(heroClass) : "") << "hero " << hero;
    }
    EXPECT_EQ(name(7, 0), "") << "an item nobody authored has no look";
}

// Each case makes a small change to sound tables that must raise exactly one problem.
TEST_F(Looks, RefuseItemsWhoseLookWouldShowInTheWrongPlaceOrNowhere) {
    struct Case {
        const char* what;
        std::function<void(Looks&)> change;
        const char* reason;
    } cases[] = {
        {"a helmet drawn as a blade", [](Looks& t) { t.item(6, "helm", 12, 0); }, "is drawn for slot 3"},
        {"a ring with a look", [](Looks& t) { t.item(6, "ring", 14, 1); }, "would not show"},
        {"a look without its drawing",
         [](Looks& t) {
             t.look(2, "lost", PartSlot::kMainHand);
             t.item(6, "mace", 1, 2);
         },
         "has no drawing lost.svg"},
        // The thief holds blades in two poses but maces in one: one pack name cannot be both.
        {"blade and mace sharing a look", [](Looks& t) { t.item(6, "mace", 1, 0); }, "different poses"},
        // Named hero 6 takes the thief's look column; a priest there would wear the thief's looks.
        {"a named hero out of its class's place", [](Looks& t) { t.set(HeroN, 6, "nClass", 2); },
         "draws its looks and head for class 3"},
    };
    for (const Case& c : cases) {
        // Fresh tables for each case, since an item left over from the case before could raise a
        // second problem. If an ASSERT below ends the test early, the framework's own TearDown
        // still removes the folder.
        SetUp();
        c.change(*this);
        Problems problems;
        Bundle bundle;
        buildLookPacks(content, bundle, problems);
        ASSERT_EQ(problems.list.size(), 1u) << c.what;
        EXPECT_NE(problems.list[0].reason.find(c.reason), std::string::npos)
            << c.what << ": " << problems.list[0].reason;
        TearDown();
    }
}

// A class with two poses gets two packs and a third part in their names: 0_3_1.tve holds the
// thief's off-hand blade and 0_3_2.tve the main-hand one, while the knight's 0_0.tve needs no
// suffix.
TEST_F(Looks, PacksLieOverTheBodyImageByImageWithBothPosesWhereTheGameReadsThem) {
    item(6, "helm", 12, 1);
    Problems problems;
    Bundle bundle;
    buildLookPacks(content, bundle, problems);
    // The streamed reason is evaluated only when the assertion fails, so list[0] is not touched
    // while the list is empty.
    ASSERT_TRUE(problems.empty()) << problems.list[0].reason;
    auto images = [&](const std::string& file) {
        TvePackEntry entry;
        // EXPECT and not ASSERT, because a failing ASSERT returns without a value and this lambda
        // has to return a count.
        EXPECT_TRUE(readTvePackEntry(bundle.files.at(file), 0, entry)) << file;
        EXPECT_EQ(entry.name, "imgPart");
        return entry.images();
    };
    // The lying figure and three views of every frame; the thief has three frames more.
    EXPECT_EQ(images("0_0.tve"), 55);
    EXPECT_EQ(images("0_4.tve"), 55);
    EXPECT_EQ(images("1_0.tve"), 55) << "a helmet, not a crown: one pose for the knight";
    EXPECT_EQ(images("0_3_1.tve"), 64);
    EXPECT_EQ(images("0_3_2.tve"), 64);
    // The off-hand blade hangs from the other arm.
    const auto image = [&](const std::string& file, int n) {
        TvePackEntry entry;
        readTvePackEntry(bundle.files.at(file), 0, entry);
        return Bytes(bundle.files.at(file).begin() + entry.offset[n],
                     bundle.files.at(file).begin() + entry.offset[n] + entry.size[n]);
    };
    // Image 0 is the lying figure, so image 1 is the first standing one.
    const Bytes offHand = image("0_3_1.tve", 1), mainHand = image("0_3_2.tve", 1);
    // Hot spots are signed bytes: read unsigned, 8 and -4 would differ by -244 instead of 12.
    EXPECT_EQ(static_cast<int8_t>(mainHand[3]) - static_cast<int8_t>(offHand[3]), 12) << "hot spots 12 apart";
    // A hand look holds only the gear and its ink: the torso and arms stay in the body pack.
    EXPECT_LE(mainHand[1], 4);
    // Bytes 1 and 2 are width and height. The blade is 2 by 8 pixels, and a pixel of ink on each
    // side brings it to 4 by 10.
    EXPECT_LE(mainHand[2], 10);
    // A head look holds the head under its cap, since it is drawn instead of it.
    EXPECT_GE(image("1_3.tve", 1)[2], 9);

    // A rig with a frame too few for its class would shift every layer after it.
    write("art/figures/thief.rig", rig("thief.tve", 18));
    // A new list and bundle keep the results of the first, sound build out of this one.
    Problems short_;
    Bundle again;
    buildLookPacks(content, again, short_);
    ASSERT_FALSE(short_.empty());
    EXPECT_NE(short_.list[0].reason.find("holds 55 images, but the game lays 64 over thief.tve"),
              std::string::npos)
        << short_.list[0].reason;
}

TEST_F(Looks, NamedHeadsComeFromTheirOwnDrawingInTheClassPoses) {
    write("art/figures/heads/other.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="32" height="32">
<g id="down-head"><rect x="12" y="4" width="8" height="7" fill="#0000c0"/></g>
<g id="left-head"><rect x="12" y="4" width="8" height="7" fill="#0000c0"/></g>
<g id="up-head"><rect x="12" y="4" width="8" height="7" fill="#0000c0"/></g>
</svg>)");
    // The heads lines are added to a complete rig. The first names no drawing and takes the head
    // from the rig's own figure; the second takes it from an SVG whose path is relative to
    // art/figures.
    write("art/figures/knight.rig", rig("knight.tve", 18) + "heads class_0.tve imgHead\n" +
                                        "heads class_6.tve imgHead heads/other.svg\n");
    Problems problems;
    const auto packs = renderFigures(root_, problems);
    ASSERT_TRUE(problems.empty()) << problems.list[0].reason;
    const Bytes& own = packs.at("class_0.tve").images[1];
    const Bytes& named = packs.at("class_6.tve").images[1];
    ASSERT_EQ(packs.at("class_6.tve").images.size(), 55u);
    // Both heads sit where the pose puts them; only their colours differ.
    EXPECT_EQ(Bytes(own.begin(), own.begin() + 5), Bytes(named.begin(), named.begin() + 5));
    // Byte 6 counts the colours and the palette starts at byte 7, three bytes a colour in the
    // order red, green, blue, so colour 1 lies in bytes 10 to 12.
    auto hasColour = [](const Bytes& image, uint32_t rgb) {
        for (size_t i = 0; i < image[6]; ++i)
            if (static_cast<uint32_t>(image[7 + 3 * i] << 16 | image[8 + 3 * i] << 8 | image[9 + 3 * i]) ==
                rgb)
                return true;
        return false;
    };
    EXPECT_TRUE(hasColour(own, 0xC00000));
    EXPECT_TRUE(hasColour(named, 0x0000C0));
    EXPECT_FALSE(hasColour(named, 0xC00000));
}

}  // namespace
