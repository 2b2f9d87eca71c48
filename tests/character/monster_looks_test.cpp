#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "character/built_bundle.h"
#include "game/character/character_drawing.h"
#include "game/character/character_images.h"
#include "game/character/character_pool.h"
#include "game/data/character_packs.h"
#include "game/data/compiled_columns.h"
#include "game/data/image_packs.h"
#include "game/ui/avatar_parts.h"
#include "host/files.h"
#include "host/png.h"
#include "platform/gl_fixture.h"
#include "runtime/media_arena.h"
#include "runtime/screen.h"

// The monsters of the monster table, drawn from the real bundle as the map draws them: each
// must wear a drawn figure in its own coat, and its attack and its walk must move. Set
// VELMOR_UI_SHOTS to a folder to keep a picture of them facing a hero: each monster standing,
// walking and at the height of its attack, facing down and left.

namespace {

constexpr int kCellWidth = 60, kCellHeight = 64;
constexpr int kFacingDown = 0, kFacingLeft = 1;
/// A stand-in image is a small square; every drawn monster is larger.
constexpr int kStandInSide = 12;
/// Monster types above this are bosses.
constexpr int kLastOrdinaryType = 3;
constexpr int kFirstEtcMonster = 204, kLastEtcMonster = 207, kBossMonster = 203, kBossImageRow = 49;

/// The width and height of what a figure covers.
struct Extent {
    int width = 0, height = 0;
};

class MonsterLooksTest : public gl_testing::GlTest {
protected:
    void SetUp() override {
        gl_testing::GlTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(useTheBuiltBundle(16 << 20));
        CharImg_InitGame();
    }
    void TearDown() override {
        CharImg_InitGame();
        g_nMonster = -1;
        host::setBundleDir({});
        WV_releaseMediaData();
        gl_testing::GlTest::TearDown();
    }

    /// Monster `id` in character row `row`, its image set loaded as the spawner loads it: its own
    /// look `image` in the coat of that id. False when the set cannot be loaded.
    bool monster(int row, int id, int image) {
        CharRecord& c = charPool[row];
        c = CharRecord{};
        c.kind = CharKind::Monster;
        c.monsterId = id;
        g_nMonster = id;
        const int look = image;
        const int entry = CharImg_Load(static_cast<int>(CharImgType::Monster), look, -1, -1);
        g_nMonster = -1;
        if (entry == -1) return false;
        Char_SetImage(row, CharImg_GetFirstSlot(entry));
        // The shadows follow the variant's images, whose count is the look's.
        c.extraImage = c.firstImage + monsterVariantImages(look);
        return true;
    }
    /// Frames of one action loop or of the full set: the attack's height and a step of the walk.
    static int attackFrame(int image) {
        return monsterVariantImages(image) == kShortLoopVariantImages ? 5 : 8;
    }
    static int walkFrame(int image) { return monsterVariantImages(image) == kShortLoopVariantImages ? 2 : 4; }
    /// Lays the meadow-green ground that the figures are told apart from.
    void clear() { fill(0, 0, 480, 320, 0x5A7A4E); }
    /// The box of the pixels that the figures drawn since `clear` changed on the ground.
    Extent drawnExtent() {
        const std::vector<uint8_t> rgb = picture();
        int left = host::kLogicalWidth, right = -1, top = host::kLogicalHeight, bottom = -1;
        for (int y = 0; y < host::kLogicalHeight; ++y)
            for (int x = 0; x < host::kLogicalWidth; ++x) {
                const gl_testing::Rgb p = at(rgb, x, y);
                if (p.r == 0x5A && p.g == 0x7A && p.b == 0x4E) continue;
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        if (right < 0) return {};
        return {right - left + 1, bottom - top + 1};
    }

    void draw(int row, int x, int y, int frame, int facing) {
        const CharRecord& c = charPool[row];
        Char_DrawImg(row, x, y, c.firstImage + 3 * frame + facing, facing, CharPose::kStanding, 0);
    }
    std::vector<gl_testing::Rgb> cell(const std::vector<uint8_t>& rgb, int x, int y) {
        std::vector<gl_testing::Rgb> out;
        for (int j = y; j < y + kCellHeight && j < host::kLogicalHeight; ++j)
            for (int i = x; i < x + kCellWidth && i < host::kLogicalWidth; ++i) out.push_back(at(rgb, i, j));
        return out;
    }
    static bool same(const std::vector<gl_testing::Rgb>& a, const std::vector<gl_testing::Rgb>& b) {
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (a[i].r != b[i].r || a[i].g != b[i].g || a[i].b != b[i].b) return false;
        return true;
    }
};

struct Listed {
    int id, image, type;
};

/// The monsters of content/tables/monsters.tsv and their looks, as written.
std::vector<Listed> listedMonsters() {
    const auto file = std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() /
                      "content/tables/monsters.tsv";
    std::ifstream in(file);
    std::vector<Listed> out;
    std::string line, header;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> cells;
        std::stringstream fields(line);
        for (std::string cell; std::getline(fields, cell, '\t');) cells.push_back(cell);
        if (header.empty()) {
            header = line;
            continue;
        }
        if (cells.size() > 4) out.push_back({std::stoi(cells[0]), std::stoi(cells[4]), std::stoi(cells[3])});
    }
    return out;
}

/// Monsters drawn from a pack of their own look: not the last foe in its still pack, the wisps of
/// the single pictures or the monsters drawn as heroes.
bool drawnFromItsPack(const Listed& m) {
    if ((m.id == kBossMonster && m.image == kBossImageRow) ||
        (m.id >= kFirstEtcMonster && m.id <= kLastEtcMonster))
        return false;
    for (const HeroLikeMonster& like : kHeroLikeMonsters)
        if (like.monsterId == m.id) return false;
    return monsterRowHasCoats(m.image);
}

TEST_F(MonsterLooksTest, EveryMonsterWearsADrawnFigureWhoseAttackAndWalkMove) {
    int checked = 0;
    for (const Listed& m : listedMonsters()) {
        if (!drawnFromItsPack(m)) continue;
        const int id = m.id, image = m.image;
        CharImg_InitGame();
        ASSERT_TRUE(monster(0, id, image)) << "monster " << id;
        int width = 0, height = 0, hotX = 0, hotY = 0;
        Char_GetImgInfo(0, charPool[0].firstImage, 0, width, height, hotX, hotY);
        EXPECT_GT(std::max(width, height), kStandInSide)
            << "monster " << id << " wears the stand-in of image row " << image;
        // Standing, striking and in mid-stride, facing left and down, each drawn alone in the same
        // place (a large figure would reach into a neighbour's cell) and compared.
        for (const int facing : {kFacingDown, kFacingLeft}) {
            const auto alone = [&](int frame) {
                clear();
                draw(0, 100, 80, frame, facing);
                return picture();
            };
            const std::vector<uint8_t> standing = alone(0);
            EXPECT_NE(standing, alone(attackFrame(image)))
                << "monster " << id << " (image row " << image << ") does not move as it attacks, facing "
                << facing;
            EXPECT_NE(standing, alone(walkFrame(image))) << "monster " << id << " (image row " << image
                                                         << ") does not move as it walks, facing " << facing;
        }
        ++checked;
    }
    EXPECT_GT(checked, 60);
}

// A boss stands out from the party that meets it: drawn standing and facing down, it is taller
// than a bare knight, or, for the beasts that go on all fours, half as wide again. Old Mother
// Greywood was once drawn at a hero's height and read as one of the briarlings round her.
TEST_F(MonsterLooksTest, EveryBossIsDrawnLargerThanAHero) {
    constexpr int kX = 200, kY = 150;
    PartsInfoData = compiledPartsInfoData();
    Parts_Init();
    CharRecord& knight = charPool[1];
    knight = CharRecord{};
    knight.kind = CharKind::Player;
    knight.heroClass = 0;
    const int heroSet = CharImg_Load(0, 0, -1, -1);
    ASSERT_NE(heroSet, -1);
    Char_SetImage(1, CharImg_GetFirstSlot(heroSet));
    clear();
    Char_DrawImg(1, kX, kY, knight.firstImage, kFacingDown, CharPose::kStanding, 0);
    const Extent hero = drawnExtent();
    ASSERT_GT(hero.height, kStandInSide);
    int checked = 0;
    for (const Listed& m : listedMonsters()) {
        if (m.type <= kLastOrdinaryType || !drawnFromItsPack(m)) continue;
        CharImg_InitGame();
        ASSERT_TRUE(monster(0, m.id, m.image)) << "monster " << m.id;
        clear();
        draw(0, kX, kY, 0, kFacingDown);
        const Extent boss = drawnExtent();
        EXPECT_TRUE(boss.height > hero.height || 2 * boss.width >= 3 * hero.width)
            << "boss " << m.id << " (image row " << m.image << ") stands " << boss.width << " x "
            << boss.height << ", a bare knight " << hero.width << " x " << hero.height;
        ++checked;
    }
    Parts_Destroy();
    EXPECT_GE(checked, 10);
}

// Monsters 204-207 load one image, whatever their image row says, and the Hollow Warden among them
// walks and strikes: whatever frame and facing it is in, it shows that image and no slot past it,
// where the next set's images lie. Facing right is the same image mirrored.
TEST_F(MonsterLooksTest, AMonsterOfOneImageShowsItInEveryFrame) {
    int checked = 0;
    for (const Listed& m : listedMonsters()) {
        if (m.id < kFirstEtcMonster || m.id > kLastEtcMonster) continue;
        CharImg_InitGame();
        CharRecord& c = charPool[0];
        c = CharRecord{};
        c.kind = CharKind::Monster;
        c.monsterId = m.id;
        g_nMonster = m.id;
        const int entry = CharImg_Load(static_cast<int>(CharImgType::Monster), m.image, -1, -1);
        g_nMonster = -1;
        ASSERT_NE(entry, -1) << "monster " << m.id;
        Char_SetImage(0, CharImg_GetFirstSlot(entry));
        ASSERT_TRUE(monster(1, 1, 2));  // a rat, loaded into the slots after it
        int width = 0, height = 0, hotX = 0, hotY = 0;
        Char_GetImgInfo(0, charPool[0].firstImage, 0, width, height, hotX, hotY);
        EXPECT_GT(std::max(width, height), kStandInSide) << "monster " << m.id << " wears a stand-in";
        clear();
        draw(0, 14, 0, 0, kFacingDown);
        const std::vector<gl_testing::Rgb> standing = cell(picture(), 0, 0);
        for (const int frame : {walkFrame(m.image), attackFrame(m.image)})
            for (const int facing : {kFacingDown, kFacingLeft}) {
                clear();
                draw(0, 14, 0, frame, facing);
                EXPECT_TRUE(same(cell(picture(), 0, 0), standing))
                    << "monster " << m.id << " shows another image in frame " << frame << ", facing "
                    << facing;
            }
        ++checked;
    }
    EXPECT_GE(checked, 3);
}

// Each coat of the looks of the later regions, the desert, the coast and the outlaws is drawn
// differently from the others: a coat whose swaps change nothing would dress two monsters alike.
TEST_F(MonsterLooksTest, EachCoatOfTheLaterLooksDiffersFromTheOthers) {
    const int looks[] = {1,  8,  12, 13, 14, 15, 19, 20, 21, 23, 24, 25, 26, 27, 28, 30, 31,
                         32, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47, 48, 50};
    // A monster of each coat 0-3: the look drawn is the one asked for, the coat the id's own.
    int coatIds[4] = {-1, -1, -1, -1};
    for (int id = monImgSetIndex.size() - 1; id >= 0; --id) coatIds[monImgSetIndex[id]] = id;
    for (int coat = 0; coat < 4; ++coat) ASSERT_NE(coatIds[coat], -1) << "no monster wears coat " << coat;
    int page = 0, place = 0;
    clear();
    for (const int image : looks) {
        ASSERT_EQ(monImgSetCnt[image], 4) << "image row " << image;
        const int x = (place % 2) * 4 * kCellWidth, y = (place / 2) * kCellHeight;
        for (int coat = 0; coat < 4; ++coat) {
            CharImg_InitGame();
            ASSERT_TRUE(monster(0, coatIds[coat], image)) << "image row " << image << " coat " << coat;
            draw(0, x + coat * kCellWidth + 14, y, coat % 2 ? attackFrame(image) : 0, kFacingDown);
        }
        const std::vector<uint8_t> rgb = picture();
        for (int a = 0; a < 4; ++a)
            for (int b = a + 1; b < 4; ++b)
                EXPECT_FALSE(same(cell(rgb, x + a * kCellWidth, y), cell(rgb, x + b * kCellWidth, y)))
                    << "image row " << image << ": coats " << a << " and " << b << " look alike";
        if (++place == 10) {
            keepShot("monster_coats_" + std::to_string(page++));
            clear();
            place = 0;
        }
    }
    if (place > 0) keepShot("monster_coats_" + std::to_string(page));
}

// The last foe laid its still pack's swell behind every frame and its flames over them. Wearing a
// look of the monster packs it must be drawn as any monster in that coat is: nothing behind it.
TEST_F(MonsterLooksTest, TheLastFoeOnAMonsterLookIsDrawnAsThatLook) {
    int look = -1;
    for (const Listed& m : listedMonsters())
        if (m.id == kBossMonster) look = m.image;
    if (look == kBossImageRow) GTEST_SKIP() << "the last foe wears its still pack";
    ASSERT_GE(look, 0);
    // Another id of the same coat, drawn in the same places in the standing and attack frames of
    // both views: the two pictures must be the same.
    constexpr int kSameCoat = kBossMonster - 4;
    std::vector<uint8_t> pictures[2];
    for (const int which : {0, 1}) {
        clear();
        int x = 0;
        for (const int frame : {0, attackFrame(look)})
            for (const int facing : {kFacingDown, kFacingLeft}) {
                CharImg_InitGame();
                ASSERT_TRUE(monster(0, which == 0 ? kBossMonster : kSameCoat, look));
                draw(0, x + 32, 60, frame, facing);
                x += 2 * kCellWidth;
            }
        pictures[which] = picture();
        if (which == 0) keepShot("last_foe_on_its_look");
    }
    for (int x = 0; x < 480; x += kCellWidth)
        for (const int y : {0, kCellHeight, 2 * kCellHeight})
            EXPECT_TRUE(same(cell(pictures[0], x, y), cell(pictures[1], x, y)))
                << "image row " << look << ", picture at x " << x << ", y " << y;
}

}  // namespace
