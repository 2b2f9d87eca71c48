#include "pack/archive_images.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <optional>
#include <string>

#include "content_folder.h"
#include "game/data/registrations.h"
#include "pack/bundle.h"
#include "pack/fixture.h"
#include "runtime/arena_image.h"
#include "runtime/media_arena.h"

namespace {
namespace fs = std::filesystem;
using namespace pack;

const fs::path kShippedContent = fs::path(__FILE__).parent_path().parent_path().parent_path() / "content";

/// The archive built from the art under `root`, loaded and bound as the game binds it.
Bundle loadArchive(const fs::path& root, Problems& problems) {
    Content content = blankContent();
    content.root = root;
    Bundle bundle;
    buildArchive(content, bundle, problems);
    EXPECT_TRUE(loadIntoArena(content, bundle));
    return bundle;
}

struct Box {
    int left, top, width, height;
};
std::optional<Box> boxOf(MediaHandle handle) {
    const std::optional<ArenaImage> image = readArenaImage(handle);
    if (!image) return std::nullopt;
    return Box{-image->hotX, -image->hotY, image->width, image->height};
}

bool isClearPixel(MediaHandle handle) {
    const std::optional<ArenaImage> image = readArenaImage(handle);
    return image && image->width == 1 && image->height == 1 && image->transparent && image->pixels[0] == 0;
}

TEST(ArchiveImages, TheShippedArtFillsWhatTheGameDrawsWhereItLaysItOut) {
    Problems problems;
    const Bundle bundle = loadArchive(kShippedContent, problems);
    for (const Problem& problem : problems.list) ADD_FAILURE() << problem.file << ": " << problem.reason;
    EXPECT_EQ(bundle.placeholders, 0);

    // The empty slot and the skill icons fill the 17-pixel slot from its corner.
    const auto blank = boxOf(imgActBlank);
    ASSERT_TRUE(blank);
    EXPECT_EQ(blank->left, 0);
    EXPECT_EQ(blank->top, 0);
    EXPECT_EQ(blank->width, 17);
    EXPECT_EQ(blank->height, 17);
    for (int icon = 0; icon < archiveImagesDrawn("imgActIcon"); ++icon) {
        const auto box = boxOf(imgActIcon[icon]);
        ASSERT_TRUE(box) << "icon " << icon;
        EXPECT_GE(box->width * box->height, 15 * 15) << "icon " << icon << " is nearly empty";
        EXPECT_LE(box->left + box->width, 17) << "icon " << icon;
        EXPECT_LE(box->top + box->height, 17) << "icon " << icon;
    }
    EXPECT_EQ(archiveImagesDrawn("imgActIcon"), 79);

    // Every key label the two layouts and the revival offer name is drawn, small enough for the
    // slot's corner.
    for (const int label : {0, 1, 2, 3, 4, 5, 6, 7, 8, 10, 11, 12, 16}) {
        const auto box = boxOf(imgUI_Num[label]);
        ASSERT_TRUE(box);
        EXPECT_FALSE(isClearPixel(imgUI_Num[label])) << "label " << label;
        EXPECT_LE(box->width, 9) << "label " << label;
        EXPECT_LE(box->height, 10) << "label " << label;
    }

    // The form captions fit their 34 x 13 buttons; the captions no form shows are clear.
    for (const int caption : {2, 7}) {
        const auto box = boxOf(imgUI_Text[caption]);
        ASSERT_TRUE(box);
        EXPECT_LE(box->width, 32);
        EXPECT_LE(box->height, 11);
    }
    EXPECT_TRUE(isClearPixel(imgUI_Text[0]));
    EXPECT_TRUE(isClearPixel(imgUI_Text[8]));

    // The tab-name balloon centres the tab pictures' widths in 106 pixels.
    int tabs = 0;
    for (int tab = 0; tab < 7; ++tab) tabs += boxOf(imgUI_TabOff[tab])->width;
    EXPECT_EQ(tabs, 106);

    // The backdrop titles stand in the 32-pixel band above the menu.
    for (const int page : {3, 4}) EXPECT_LE(boxOf(imgMenuStr[page])->height, 22);

    // What nothing draws is one clear pixel, not a stand-in.
    EXPECT_TRUE(isClearPixel(imgGameInfo[0]));
    EXPECT_TRUE(isClearPixel(imgWindowU));
    EXPECT_TRUE(isClearPixel(imgActIcon[79]));
    EXPECT_FALSE(isClearPixel(imgEffect_No));
    WV_releaseMediaData();
}

TEST(ArchiveImages, WithoutArchiveArtOnlyWhatTheGameDrawsIsACountedStandIn) {
    Problems problems;
    const Bundle bundle = loadArchive(fs::path("/nonexistent-content"), problems);
    EXPECT_TRUE(problems.empty());
    int drawn = 0;
    for (const Registration& entry : registrations()) drawn += archiveImagesDrawn(entry.name) > 0;
    EXPECT_EQ(bundle.placeholders, drawn);
    const Bytes standIn = placeholderImage();
    EXPECT_EQ(std::memcmp(WV_GETDPTR(imgActBlank), standIn.data(), standIn.size()), 0);
    EXPECT_EQ(readArenaImage(imgUI_Num[16])->width, 12);
    EXPECT_TRUE(isClearPixel(imgUI_Num[17]));
    EXPECT_TRUE(isClearPixel(imgMoney));
    WV_releaseMediaData();
}

/// A folder of archive art that draws every scripted set with a 4 x 4 square, plus `extra` lines.
struct ArchiveArt : pack_test::ContentFolder {
    explicit ArchiveArt(const std::string& extra, const std::string& skipped = "")
        : ContentFolder({{"art/palette.tsv", "index\tname\tcolour\n0\tink_0\t#1a0f09\n1\tbrass_0\t#bf9332\n"},
                         {"art/pictures/skill_icon.svg", kSquare},
                         {"art/archive/a.svg", kSquare},
                         {"art/archive/a.fx", script(skipped) + extra}}) {}

    static constexpr const char* kSquare =
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="512" height="512">)"
        R"(<g id="square"><rect x="0" y="0" width="4" height="4" fill="#bf9332"/></g>)"
        R"(<g id="wide"><rect x="0" y="0" width="40" height="4" fill="#bf9332"/></g>)"
        R"(<g id="tab15"><rect x="0" y="0" width="15" height="4" fill="#bf9332"/></g>)"
        R"(<g id="tab16"><rect x="0" y="0" width="16" height="4" fill="#bf9332"/></g></svg>)";

    static std::string script(const std::string& skipped) {
        std::string out = "pack didedeve.bar\ndrawing a.svg\ncanvas 64 64\norigin 0 0\n";
        for (const Registration& entry : registrations()) {
            const std::string name(entry.name);
            const int images = archiveScriptImages(kArchiveFile, name);
            if (images < 0 || name == skipped) continue;
            out += "set " + name + "\n";
            // The tab row must span its 106 pixels: six of 15 and one of 16.
            for (int i = 0; i < images; ++i)
                out +=
                    name == "imgUI_TabOff" ? (i == 3 ? "frame tab16\n" : "frame tab15\n") : "frame square\n";
        }
        return out;
    }
};

/// A set of `count` frames, image `odd` of them drawn from `oddLayer`.
std::string set(const std::string& name, int count, int odd = -1, const std::string& oddLayer = "") {
    std::string out = "set " + name + "\n";
    for (int i = 0; i < count; ++i) out += "frame " + (i == odd ? oddLayer : std::string("square")) + "\n";
    return out;
}

TEST(ArchiveImages, PackRefusesArtTheGameCouldNotDrawAsLaidOut) {
    struct Case {
        const char* what;
        std::string skipped, extra, fault;
    };
    const Case cases[] = {
        {"a drawn registration without a source", "imgEffect_Taunt", "",
         "imgEffect_Taunt is drawn by the game, but no script of this folder draws it"},
        {"a registration nothing draws", "", set("imgMoney", 1),
         "imgMoney is no set of didedeve.bar that the game loads"},
        {"the skill icons, which come from the skill sheet", "", set("imgActIcon", 79),
         "imgActIcon is no set of didedeve.bar"},
        {"a set of another count", "imgEffect_Shot", set("imgEffect_Shot", 1),
         "imgEffect_Shot must hold 2 images, not 1"},
        {"a caption wider than its button", "imgUI_Text", set("imgUI_Text", 8, 2, "wide"),
         "imgUI_Text image 2 covers (0, 0) 40 x 4 from where it is drawn, outside its 32 x 11 box"},
        {"a tab row of another width", "imgUI_TabOff", set("imgUI_TabOff", 7),
         "the tab pictures imgUI_TabOff span 28 pixels, not the 106 the tab-name balloon is centred in"},
    };
    for (const Case& c : cases) {
        const ArchiveArt art(c.extra, c.skipped);
        Problems problems;
        renderArchiveImages(art.root(), problems);
        std::string found;
        for (const Problem& problem : problems.list) found += problem.reason + "\n";
        EXPECT_NE(found.find(c.fault), std::string::npos) << c.what << ":\n" << found;
    }
    // The fixture itself is sound, so each fault above is the case's own.
    const ArchiveArt sound("");
    Problems problems;
    const auto drawn = renderArchiveImages(sound.root(), problems);
    for (const Problem& problem : problems.list) ADD_FAILURE() << problem.reason;
    EXPECT_EQ(drawn.at("imgActIcon").size(), 79u);
}

}  // namespace
