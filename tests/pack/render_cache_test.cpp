/*
 * Checks that rendered art is kept in a cache folder and read back unchanged, and that a changed
 * input leads to a new result. The fixture points the renderer at an emptied folder before a test
 * and deletes it afterwards. The tests write small drawings, render them twice or more, and
 * compare both the output and the files in the folder. Inodes show whether a kept file was left
 * alone or stored again, which equal bytes alone could not tell. The last test repeats the
 * comparison with the real content.
 */
#include "pack/render_cache.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>

#include "content_folder.h"
#include "pack/bundle.h"
#include "pack/content.h"
#include "pack/effects.h"
#include "pack/figures.h"
#include "pack/fixture.h"
#include "pack/looks.h"
#include "pack/pictures.h"

namespace {
namespace fs = std::filesystem;
using namespace pack;

// Lists every colour the test monsters are drawn in: #a0a0a0, #606060 and #c00000 for bodies,
// #202020 for shadows. A new body colour should be added here too.
constexpr const char* kPalette =
    "index\tname\tcolour\n0\tstone_0\t#202020\n1\tstone_1\t#606060\n2\tstone_2\t#a0a0a0\n"
    "3\tcrimson_0\t#400000\n4\tcrimson_1\t#c00000\n";

/// A one-part monster in each view, of the given colour, with its shadows.
std::string creature(const std::string& colour) {
    std::string svg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="16" height="16">)";
    for (const char* view : {"down", "left", "up"}) {
        // A layer's id is the view, a dash and the part. The rig names only the part, so "order
        // left body" asks for the layer left-body.
        svg += std::string("<g id=\"") + view +
               "-body\"><rect x=\"4\" y=\"4\" width=\"6\" height=\"6\" fill=\"" + colour + "\"/></g>";
        svg += std::string("<g id=\"") + view + "-shadow\"><rect x=\"3\" y=\"12\" width=\"8\" height=\"2\" " +
               "fill=\"#202020\"/></g>";
    }
    return svg + "</svg>";
}

// The text ends in a newline so that a test can append a line of its own. Pose hop shifts the body
// by -2 in y, which makes the second frame differ from the first.
std::string monsterRig(const std::string& drawing, const std::string& pack) {
    return "drawing " + drawing +
           "\ncanvas 16 16\norigin 4 4\norder down body\norder left body\norder up body\n"
           "pose stand\npose hop body.y -2\nmonster " +
           pack + " imgMon\nframes stand hop\n";
}

/// Every test keeps its renders in a cache folder of its own, emptied at the end.
class RenderCache : public ::testing::Test {
protected:
    void SetUp() override {
        // A run that was killed may have left a folder under the same process id, and its files
        // would be counted as results of this test.
        fs::remove_all(cache);
        setRenderCacheFolder(cache);
    }
    void TearDown() override {
        // The setting is global to the process, so it is cleared before the folder it names is
        // deleted.
        setRenderCacheFolder({});
        fs::remove_all(cache);
    }
    /// The inode of each kept result by file name: a result stored again gets a new one.
    std::map<std::string, ino_t> kept() const {
        std::map<std::string, ino_t> out;
        // No folder means no results; directory_iterator would throw on a missing path. Subfolders
        // are listed like files, so a test that makes one inside the cache must remove it before
        // comparing.
        if (!fs::exists(cache)) return out;
        for (const auto& entry : fs::directory_iterator(cache)) {
            struct stat info {};
            if (::stat(entry.path().c_str(), &info) == 0) out[entry.path().filename().string()] = info.st_ino;
        }
        return out;
    }
    static void write(const fs::path& file, const std::string& text) { std::ofstream(file) << text; }

    // The process id keeps test processes that run side by side out of each other's cache.
    fs::path cache = fs::temp_directory_path() / ("velmor-render-cache-" + std::to_string(::getpid()));
};

TEST_F(RenderCache, KeysTellApartEveryInputAndHowTheyAreCut) {
    pack_test::ContentFolder folder({{"empty.svg", ""}});
    const auto key = [](auto&& build) {
        RenderKey made("figure", 1);
        build(made);
        return made.fileName();
    };
    // A set drops duplicates, so ten names remain only if all ten keys differ. "a" with "bc" and
    // "ab" with "c" join to the same text, so the key must also record where each piece ends. 0.5
    // and 0.5000001 would both print as 0.500000 with six decimals. An empty file must not look
    // like a missing one.
    const std::set<std::string> keys{
        key([](RenderKey&) {}),
        key([](RenderKey& k) { k.add("a", "bc"); }),
        key([](RenderKey& k) { k.add("ab", "c"); }),
        key([](RenderKey& k) { k.add("a", "b").add("c", ""); }),
        key([](RenderKey& k) { k.add("scale", 0.5); }),
        key([](RenderKey& k) { k.add("scale", 0.5000001); }),
        key([&](RenderKey& k) { k.addFile("drawing", folder.root() / "empty.svg"); }),
        key([&](RenderKey& k) { k.addFile("drawing", folder.root() / "missing.svg"); }),
        RenderKey("figure", 2).fileName(),
        RenderKey("effect", 1).fileName(),
    };
    EXPECT_EQ(keys.size(), 10u);
    // The reverse also has to hold: equal inputs give equal names, or nothing would ever be found
    // again.
    EXPECT_EQ(key([](RenderKey& k) { k.add("a", "bc"); }), key([](RenderKey& k) { k.add("a", "bc"); }));
    EXPECT_TRUE(RenderKey("look", 1).fileName().starts_with("look-"));
}

TEST_F(RenderCache, AFigureIsDrawnOnceAndAnEditRedrawsOnlyTheRigsItFeeds) {
    pack_test::ContentFolder folder({{"art/palette.tsv", kPalette},
                                     {"art/figures/wolf.svg", creature("#a0a0a0")},
                                     {"art/figures/wolf.rig", monsterRig("wolf.svg", "wolf.tve")},
                                     {"art/figures/bat.svg", creature("#c00000")},
                                     {"art/figures/bat.rig", monsterRig("bat.svg", "bat.tve")}});
    Problems problems;
    const auto first = renderFigures(folder.root(), problems);
    ASSERT_TRUE(problems.empty()) << problems.list[0].reason;
    const auto stored = kept();
    // One result for each rig.
    ASSERT_EQ(stored.size(), 2u);

    // Drawn again from the cache: the same packs as drawn afresh, and nothing stored anew.
    setRenderCacheFolder(cache / "empty");
    const auto uncached = renderFigures(folder.root(), problems);
    // Must go before kept() is called, which would otherwise list this subfolder as a result.
    fs::remove_all(cache / "empty");
    setRenderCacheFolder(cache);
    const auto again = renderFigures(folder.root(), problems);
    EXPECT_EQ(kept(), stored);
    for (const auto& [file, pack] : first) {
        EXPECT_EQ(again.at(file).images, pack.images) << file;
        EXPECT_EQ(uncached.at(file).images, pack.images) << file;
        EXPECT_EQ(again.at(file).entry, pack.entry);
        EXPECT_EQ(again.at(file).variants, pack.variants);
        EXPECT_EQ(again.at(file).frames, pack.frames);
        // The source must name the rig in the content folder even when the images come from the
        // cache: wolf.tve leads back to wolf.rig.
        EXPECT_EQ(again.at(file).source,
                  folder.root() / "art/figures" / (file.substr(0, file.find('.')) + ".rig"));
    }

    // The bat's drawing changes: the bat is drawn anew, the wolf comes from the cache.
    write(folder.root() / "art/figures/bat.svg", creature("#606060"));
    const auto edited = renderFigures(folder.root(), problems);
    EXPECT_EQ(edited.at("wolf.tve").images, first.at("wolf.tve").images);
    EXPECT_NE(edited.at("bat.tve").images, first.at("bat.tve").images);
    const auto afterEdit = kept();
    // The wolf, the old bat and the new bat: a result whose input has changed is not deleted.
    EXPECT_EQ(afterEdit.size(), 3u);
    for (const auto& [name, inode] : stored) EXPECT_EQ(afterEdit.at(name), inode) << name;

    // The palette feeds every figure.
    write(folder.root() / "art/palette.tsv", std::string(kPalette) + "5\tcrimson_2\t#ff4040\n");
    // No drawing uses the added colour, yet both figures are stored anew, since the palette as a
    // whole is part of their input: 3 + 2 = 5.
    renderFigures(folder.root(), problems);
    EXPECT_EQ(kept().size(), 5u);
    EXPECT_TRUE(problems.empty());
}

TEST_F(RenderCache, AFaultyRenderIsNotKeptAndABrokenResultIsDrawnAgain) {
    pack_test::ContentFolder folder(
        {{"art/palette.tsv", kPalette},
         {"art/figures/wolf.svg", creature("#a0a0a0")},
         {"art/figures/wolf.rig", monsterRig("wolf.svg", "wolf.tve") + "order left body tail\n"}});
    // The second run must report the fault again. Had the first one stored its result, the second
    // could read it back and the fault would go unseen.
    for (int run = 0; run < 2; ++run) {
        Problems problems;
        renderFigures(folder.root(), problems);
        ASSERT_EQ(problems.list.size(), 1u) << "run " << run;
        EXPECT_EQ(problems.list[0].reason, "the drawing has no layer \"left-tail\"");
        EXPECT_TRUE(kept().empty());
    }

    // A result cut short (a disk that filled up) is drawn again rather than read as a pack.
    write(folder.root() / "art/figures/wolf.rig", monsterRig("wolf.svg", "wolf.tve"));
    Problems problems;
    const auto whole = renderFigures(folder.root(), problems);
    ASSERT_EQ(kept().size(), 1u);
    // The assertion above leaves exactly one file, so the first entry is the wolf's result.
    const fs::path result = fs::directory_iterator(cache)->path();
    fs::resize_file(result, fs::file_size(result) - 5);
    EXPECT_EQ(renderFigures(folder.root(), problems).at("wolf.tve").images, whole.at("wolf.tve").images);
    EXPECT_TRUE(problems.empty());
}

TEST_F(RenderCache, PicturesAreKeptByTheirDrawing) {
    const std::string sun = R"(<svg xmlns="http://www.w3.org/2000/svg" width="8" height="8">)"
                            R"(<rect width="8" height="8" fill="#ffc060"/></svg>)";
    pack_test::ContentFolder folder({{"art/pictures/logo.svg", sun}, {"art/pictures/agree.svg", sun}});
    Bundle cold, warm;
    Problems problems;
    buildPictures(folder.root(), cold, problems);
    const auto stored = kept();
    // The name of a picture is therefore no part of its key.
    EXPECT_EQ(stored.size(), 1u);  // two drawings of the same bytes are one result
    buildPictures(folder.root(), warm, problems);
    EXPECT_EQ(warm.files, cold.files);
    EXPECT_EQ(kept(), stored);

    // The replacement works on a copy, and 7 is the length of "#ffc060". Only agree.svg changes,
    // so logo.png must still come from the first result.
    write(folder.root() / "art/pictures/agree.svg",
          std::string(sun).replace(sun.find("#ffc060"), 7, "#60c0ff"));
    Bundle edited;
    buildPictures(folder.root(), edited, problems);
    EXPECT_EQ(edited.files.at("logo.png"), cold.files.at("logo.png"));
    EXPECT_NE(edited.files.at("agree.png"), cold.files.at("agree.png"));
    // The old result, which the logo still uses, and the new one for agree.
    EXPECT_EQ(kept().size(), 2u);
    EXPECT_TRUE(problems.empty());
}

// The shipped art from an empty cache and from a full one: every pack, effect, look and picture
// the same, byte for byte.
TEST_F(RenderCache, TheShippedArtIsTheSameDrawnOrKept) {
    // A copy, so that an edit to the art while the test runs cannot come between the two builds.
    const fs::path shipped = cache.string() + "-content";
    fs::remove_all(shipped);
    // Three steps up from this source file lead past tests/pack and tests to the root that holds
    // content.
    fs::copy(fs::path(__FILE__).parent_path().parent_path().parent_path() / "content", shipped,
             fs::copy_options::recursive);
    Problems read;
    const Content content = readContent(shipped, read);
    const auto build = [&](Problems& problems) {
        Bundle out;
        buildImagePacks(content, out, problems);
        buildEffectPacks(content, out, problems);
        buildLookPacks(content, out, problems);
        buildPictures(shipped, out, problems);
        return out;
    };
    // Only the wording of problems is compared. The shipped art may have some, as long as the
    // cached build reports the same ones.
    const auto reasons = [](const Problems& problems) {
        std::vector<std::string> out;
        for (const Problem& problem : problems.list) out.push_back(problem.reason);
        return out;
    };
    Problems coldFaults, warmFaults;
    const Bundle cold = build(coldFaults);
    const size_t results = kept().size();
    // Guards against a build that stores next to nothing, for which the comparisons below would
    // prove little.
    EXPECT_GT(results, 100u);
    const Bundle warm = build(warmFaults);
    EXPECT_EQ(kept().size(), results);
    EXPECT_EQ(warm.files, cold.files);
    EXPECT_EQ(warm.placeholders, cold.placeholders);
    EXPECT_EQ(warm.lookSlots, cold.lookSlots);
    EXPECT_EQ(reasons(warmFaults), reasons(coldFaults));
    // This folder lies beside the cache, not in it, so TearDown does not remove it.
    fs::remove_all(shipped);
}

}  // namespace
