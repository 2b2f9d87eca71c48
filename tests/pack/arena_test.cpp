#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "game/character/actions.h"
#include "game/character/character_creation.h"
#include "game/character/character_images.h"
#include "game/character/character_pool.h"
#include "game/character/equipment.h"
#include "game/character/pools.h"
#include "game/data/character_packs.h"
#include "game/data/ids/maps.h"
#include "game/data/image_packs.h"
#include "game/data/strings.h"
#include "game/data/tables/heroes.h"
#include "game/data/tables/monsters.h"
#include "game/item/item_creation.h"
#include "game/item/item_pool.h"
#include "game/world/map_load.h"
#include "game/world/world_links.h"
#include "host/files.h"
#include "pack/bundle.h"
#include "pack/checks.h"
#include "pack/content.h"
#include "pack/fixture.h"
#include "runtime/arena_image.h"
#include "runtime/media_arena.h"
#include "world/world_fixture.h"

namespace {
namespace fs = std::filesystem;

constexpr int kOgreRow = 3, kBearRow = 11;  // "ogre.tve" with four coats, "bear.tve" with three
constexpr int kFirstRoom = 152;

/// An image as large as an arena image can be: 255 x 255 of one colour.
Bytes largestImage() {
    Bytes image{static_cast<uint8_t>(kArenaImageFirstColouredKind), 255, 255, 0, 0, 0, 1, 0x60, 0x40, 0x20};
    image.resize(image.size() + 255 * 255, 0);
    return image;
}

int64_t blockOf(size_t bytes) {
    return static_cast<int64_t>((bytes + 3) / 4 * 4) + kMediaHeaderSize;
}

/// The pack of a monster image row, every image of it as large as it can be.
Bytes heavyPack(int row) {
    const std::vector<Bytes> images(
        static_cast<size_t>(monImgSetCnt[row] * monsterVariantImages(row) + kMonsterShadows), largestImage());
    const pack::PackSet sets[] = {{"imgMon", &images}};
    return pack::tvePack(sets);
}

/// Monsters 30, 31 and 32 wear the ogre's coats 2, 3 and 0, monster 33 the bear's coat 1, and
/// monsters 34-49 the fly's coat 0; all are plain monsters of level 50. Each room is a map from 152 that
/// holds a spawn point of each monster listed.
pack::Content roomsOf(const std::vector<std::vector<int>>& rooms) {
    pack::Content content = pack::blankContent();
    content.mapFiles["terrains.tsv"] = "grass\t#40a040\t0\t0\t0\n";
    for (int id = 30; id < 50; ++id) {
        pack::edit(content, {{Monster, id, "nImageIndex",
                              id < 33    ? kOgreRow
                              : id == 33 ? kBearRow
                                         : 0},
                             {Monster, id, "nCoat",
                              id < 33    ? (id + 2) % 4
                              : id == 33 ? 1
                                         : 0},
                             {Monster, id, "nLevel", 50}});
        pack::authorRow(content, Monster, id);
    }
    for (size_t room = 0; room < rooms.size(); ++room) {
        std::string spawns;
        for (size_t k = 0; k < rooms[room].size(); ++k)
            spawns += "monster row_" + std::to_string(rooms[room][k]) + " " + std::to_string(2 + k) + " 5\n";
        const std::string key = "room" + std::to_string(room);
        content.mapFiles[key + ".map"] =
            "map " + std::to_string(kFirstRoom + room) + " " + key + "\n" + pack::grassRoom(spawns);
    }
    return content;
}

/// The bundle of that content with the ogre's and the bear's packs at their heaviest.
pack::Bundle heavyBundle(const pack::Content& content) {
    pack::Problems problems;
    pack::Bundle bundle = pack::buildBundle(content, problems);
    EXPECT_TRUE(problems.empty()) << problems.list[0].reason;
    bundle.files["ogre.tve"] = heavyPack(kOgreRow);
    bundle.files["bear.tve"] = heavyPack(kBearRow);
    return bundle;
}

std::vector<std::string> arenaProblems(const pack::Content& content, const pack::Bundle& bundle) {
    pack::Problems problems;
    pack::checkBundle(content, bundle, problems);
    std::vector<std::string> out;
    for (const pack::Problem& problem : problems.list) out.push_back(problem.reason);
    return out;
}

TEST(ArenaEstimate, EachMapCountsOnlyTheMonsterSetsItCanLoad) {
    const pack::Content content = roomsOf({{30}, {33}});
    const pack::Bundle bundle = heavyBundle(content);
    // A monster loads one coat and the shadows behind the coats, never the whole pack.
    const int64_t set = (kMonsterVariantImages + kMonsterShadows) * blockOf(largestImage().size());
    EXPECT_EQ(pack::monsterSetCost(content, bundle, 30), set);
    EXPECT_EQ(pack::monsterSetCost(content, bundle, 33), set);
    // Both packs at once, as if every pack were loaded together, would not fit.
    const int packImages =
        4 * kMonsterVariantImages + kMonsterShadows + 3 * kMonsterVariantImages + kMonsterShadows;
    ASSERT_GT(packImages * blockOf(largestImage().size()), kMediaFreeSpace);

    const pack::ArenaEstimate worst = pack::estimateArena(content, bundle);
    EXPECT_TRUE(worst.map == kFirstRoom || worst.map == kFirstRoom + 1) << worst.map;
    EXPECT_LE(worst.total(), kMediaFreeSpace);
    EXPECT_EQ(worst.heroSets, kPlayerRows);
    const pack::MapMonsters moor = pack::monstersOnMap(content, bundle, kFirstRoom);
    EXPECT_TRUE(moor.sure.contains(30));
    EXPECT_FALSE(moor.possible.contains(33)) << "the bear stays on its own map";
    EXPECT_TRUE(moor.sure.contains(206)) << "one ordinary spawn in twenty is a stand-in";
    const pack::ArenaEstimate onMoor = pack::estimateArenaByMap(content, bundle)[kFirstRoom];
    int64_t expected = 0;
    for (int id : moor.possible) expected += pack::monsterSetCost(content, bundle, id);
    EXPECT_EQ(onMoor.monsters, expected);
    EXPECT_TRUE(arenaProblems(content, bundle).empty());
}

TEST(ArenaEstimate, AMapWhoseMonstersOverflowTheArenaIsRefused) {
    const pack::Content content = roomsOf({{}, {30, 31, 32, 33}});
    const pack::Bundle bundle = heavyBundle(content);
    const pack::ArenaEstimate worst = pack::estimateArena(content, bundle);
    EXPECT_EQ(worst.map, kFirstRoom + 1);
    EXPECT_GT(worst.total(), kMediaFreeSpace);
    const std::vector<std::string> found = arenaProblems(content, bundle);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_NE(found[0].find("media arena would need " + std::to_string(worst.total()) + " bytes on map 153"),
              std::string::npos)
        << found[0];
    EXPECT_NE(found[0].find("5 monster sets"), std::string::npos) << found[0];
}

TEST(ArenaEstimate, AMapNeedingMoreImageSetsThanTheCacheHoldsIsRefused) {
    // Beside six hero sets the cache holds nine: the stand-in and eight monsters fit, nine do not.
    const struct {
        int monsters;
        bool refused;
    } cases[] = {{kCharImageSets - kPlayerRows - 1, false}, {kCharImageSets - kPlayerRows, true}};
    for (const auto& c : cases) {
        std::vector<int> spawns;
        for (int k = 0; k < c.monsters; ++k) spawns.push_back(40 + k);
        const pack::Content content = roomsOf({spawns});
        pack::Problems problems;
        const pack::Bundle bundle = pack::buildBundle(content, problems);
        pack::checkImageSets(content, bundle, problems);
        if (!c.refused) {
            EXPECT_TRUE(problems.empty()) << problems.list[0].reason;
            continue;
        }
        ASSERT_EQ(problems.list.size(), 1u);
        EXPECT_NE(problems.list[0].reason.find("map 152 brings 10 monsters"), std::string::npos)
            << problems.list[0].reason;
        EXPECT_EQ(problems.list[0].file.filename(), "room0.map");
    }
}

TEST(ArenaEstimate, HeroPacksCountOnlyAsTheHeroSetsMadeOfThem) {
    const pack::Content content = [] {
        pack::Content c = roomsOf({{89}});
        // Monster 89 is drawn as a hero: the archer's body with head 20.
        pack::edit(c, {{Monster, 89, "nImageIndex", 51}});
        pack::authorRow(c, Monster, 89);
        return c;
    }();
    pack::Problems problems;
    pack::Bundle bundle = pack::buildBundle(content, problems);
    // Every body and head made the same pack: a hero set is then body and head, the knight's both
    // pairs, and each figure is the same whatever the head.
    std::vector<std::string> heroPacks(CharBodyFileName.begin(), CharBodyFileName.end());
    heroPacks.push_back("knight1.tve");
    for (int head = 0; head < kHeroHeads; ++head) {
        heroPacks.push_back("class_" + std::to_string(head) + ".tve");
        heroPacks.push_back("class_" + std::to_string(head) + "_1.tve");
    }
    const auto dress = [&](const Bytes& pack) {
        for (const std::string& name : heroPacks) bundle.files[name] = pack;
        return pack::estimateArenaByMap(content, bundle)[kFirstRoom];
    };
    const pack::ArenaEstimate light = dress(bundle.files.at("class_0.tve"));
    const std::vector<Bytes> images(kBodyImages, largestImage());
    const pack::PackSet sets[] = {{"imgChar", &images}};
    const pack::ArenaEstimate heavy = dress(pack::tvePack(sets));
    const int64_t onePack = kBodyImages * blockOf(largestImage().size());

    EXPECT_EQ(heavy.startPacks, light.startPacks) << "no body or head is loaded but in a hero set";
    EXPECT_EQ(pack::heaviestHeroSet(bundle), 4 * onePack) << "the knight's two pairs";
    EXPECT_EQ(heavy.party, heavy.heroSets * 4 * onePack);
    EXPECT_EQ(pack::monsterSetCost(content, bundle, 89), 2 * onePack) << "on the archer's body";
    EXPECT_EQ(heavy.monsterSets, 2) << "the hero-like monster and the stand-in";
}

/// Bytes of the blocks in use behind the archive.
int64_t arenaInUse(size_t archiveSize) {
    int64_t used = 0;
    for (int32_t at = 0; at >= 0 && at + kMediaHeaderSize <= WV_media_size;) {
        MediaBlockHeader header;
        std::memcpy(&header, WV_media_buffer + at, sizeof header);
        if (header.inUse() && static_cast<size_t>(at) >= archiveSize) used += -header.size;
        if (header.next <= at) break;
        at = header.next;
    }
    return used;
}

/// The images of the effect sets that the archive binds as well as the pack.
int64_t boundEffects(const pack::Bundle& bundle) {
    const Bytes& pack = bundle.files.at("effect_common.tve");
    int64_t cost = 0;
    TvePackEntry entry;
    for (uint32_t set = 0; readTvePackEntry(pack, set, entry); ++set)
        if (entry.name == "imgEffect_Fire" || entry.name == "imgEffect_Buff" ||
            entry.name == "imgEffect_Stun")
            for (int image = 0; image < entry.images(); ++image) cost += blockOf(entry.size[image]);
    return cost;
}

/// What the arena holds at each step of a game played over some maps.
struct Played {
    int64_t strings = 0, startPacks = 0, party = 0;
    std::vector<int64_t> onMap;  // everything, once each map is loaded with its monsters
};

/// Loads what the game loads at start, a party of three of `heroClass`, then each map in turn with
/// every monster the estimate says can come there.
Played play(const pack::Content& content, const pack::Bundle& bundle, const std::vector<int>& maps,
            int heroClass) {
    Played played;
    // The map files are read from the bundle's folder.
    const fs::path folder = fs::temp_directory_path() / ("velmor-arena-" + std::to_string(getpid()));
    pack::writeChanged(bundle, folder);
    host::setBundleDir(folder);
    if (!pack::loadIntoArena(content, bundle)) return played;
    const size_t archive = bundle.files.at("didedeve.bar").size();
    world_testing::resetWorld();
    World_FillLinks();
    ActMan_Init();
    CharImg_InitGame();
    LoadString();
    played.strings = arenaInUse(archive);
    LoadImageDataTve_Npc();
    LoadImageDatatve_Effect();
    played.startPacks = arenaInUse(archive) - played.strings;
    for (int row = 0; row < kPartySize; ++row) {
        const int hero =
            CharMan_CreatePlayer(heroClass, Pool<int, kStatCount>::filled(9), 5, true, row, kNone);
        EXPECT_EQ(hero, row);
        nPlayerList[row] = hero;
    }
    Save_nMainPlayer = 0;
    pSelectedCharacter = 0;
    played.party = arenaInUse(archive) - played.strings - played.startPacks;
    for (int map : maps) {
        Map_Load(map, 0, 0);
        int place = 0;
        for (int id : pack::monstersOnMap(content, bundle, map).possible) {
            CharMan_CreateMonster(id, 1, place % 14 + 1, 8 + place / 14, 0, false, false);
            ++place;
        }
        played.onMap.push_back(arenaInUse(archive));
    }
    resetMapFiles();
    MapLoad_Reset();
    host::setBundleDir({});
    fs::remove_all(folder);
    return played;
}

// The game's own loaders over the heavy rooms: the packs it keeps and the sets and tiles of a map
// are what the estimate counts, and a map change gives the ogre's set back before the bear's.
TEST(ArenaEstimate, TheGameAllocatesWhatTheEstimateCounts) {
    const pack::Content content = roomsOf({{30}, {33}});
    const pack::Bundle bundle = heavyBundle(content);
    const Played played = play(content, bundle, {kFirstRoom, kFirstRoom + 1}, 1);
    ASSERT_EQ(played.onMap.size(), 2u);
    for (int k = 0; k < 2; ++k) {
        const pack::ArenaEstimate estimate = pack::estimateArenaByMap(content, bundle)[kFirstRoom + k];
        EXPECT_LE(played.strings, estimate.strings);
        // The sets that the archive binds too may find their blocks there; the rest is copied.
        EXPECT_LE(played.startPacks, estimate.startPacks);
        EXPECT_GE(played.startPacks, estimate.startPacks - boundEffects(bundle));
        EXPECT_LE(played.party, estimate.party / 2) << "three of the six hero sets counted";
        const int64_t map =
            played.onMap[static_cast<size_t>(k)] - played.strings - played.startPacks - played.party;
        EXPECT_EQ(map, estimate.mapTiles + estimate.monsters) << "map " << kFirstRoom + k;
        EXPECT_LE(played.onMap[static_cast<size_t>(k)], estimate.total());
    }
    WV_releaseMediaData();
}

// The shipped content on its busiest maps, with six hero sets kept and the party in its starting
// gear: the game stays under the estimate of each map.
TEST(ArenaEstimate, TheShippedContentStaysUnderItsEstimateOnTheBusiestMaps) {
    pack::Problems problems;
    const pack::Content content =
        pack::readContent(fs::path(__FILE__).parent_path().parent_path().parent_path() / "content", problems);
    ASSERT_TRUE(problems.empty()) << problems.list[0].reason;
    const pack::Bundle bundle = pack::buildBundle(content, problems);
    ASSERT_TRUE(problems.empty()) << problems.list[0].reason;
    // The busiest maps a party walks onto: the online siege maps need opponents from a server.
    std::vector<std::pair<int64_t, int>> busiest;
    const std::vector<pack::ArenaEstimate> estimates = pack::estimateArenaByMap(content, bundle);
    for (int map = 1; map < kMapIds; ++map)
        if (map != MapId::Siege && map != MapId::SiegeKeep) busiest.emplace_back(estimates[map].total(), map);
    std::ranges::sort(busiest, std::greater<>());
    busiest.resize(3);

    const fs::path folder = fs::temp_directory_path() / ("velmor-arena-" + std::to_string(getpid()));
    pack::writeChanged(bundle, folder);
    host::setBundleDir(folder);
    ASSERT_TRUE(pack::loadIntoArena(content, bundle));
    const size_t archive = bundle.files.at("didedeve.bar").size();
    world_testing::resetWorld();
    World_FillLinks();
    ActMan_Init();
    ItemMan_Init();
    CharImg_InitGame();
    LoadString();
    const int64_t strings = arenaInUse(archive);
    LoadImageDataTve_Npc();
    LoadImageDatatve_Effect();
    const int64_t startPacks = arenaInUse(archive) - strings;
    // Heroes 3-5 are loaded first and then leave the party: a map change keeps their sets in the
    // three places the party's own had, and loads the party's above them.
    for (const int row : {3, 4, 5, 0, 1, 2}) {
        ASSERT_EQ(CharMan_CreatePlayer(row, Pool<int, kStatCount>::filled(9), 5, true, row, kNone), row);
        for (const int id : Class_BaseItem[row].records) {
            const int item = ItemMan_Produce(id, 0, 0);
            if (item != kNone && !Char_WearItem(row, item, false)) ItemMan_Dellocate(item);
        }
    }
    const int64_t heroes = arenaInUse(archive) - strings - startPacks;
    nPlayerList = {0, 1, 2};
    Save_nMainPlayer = 0;
    pSelectedCharacter = 0;
    for (const auto& [estimated, map] : busiest) {
        Map_Load(map, 0, 0);
        EXPECT_EQ(CharImg_nInfoCnt, kPlayerRows) << "the sets of heroes 3-5 stay";
        // The heaviest sets first, as the estimate counts them.
        std::vector<std::pair<int64_t, int>> monsters;
        for (int id : pack::monstersOnMap(content, bundle, map).possible)
            monsters.emplace_back(pack::monsterSetCost(content, bundle, id), id);
        std::ranges::sort(monsters, std::greater<>());
        int place = 0;
        for (const auto& [cost, id] : monsters) {
            CharMan_CreateMonster(id, 1, place % 14 + 1, 2 + place / 14, 0, false, false);
            ++place;
        }
        const int64_t used = arenaInUse(archive);
        const pack::ArenaEstimate& estimate = estimates[static_cast<size_t>(map)];
        EXPECT_LE(used, estimated) << "map " << map;
        EXPECT_LE(strings, estimate.strings);
        EXPECT_LE(startPacks, estimate.startPacks);
        EXPECT_LE(used - strings - startPacks - heroes, estimate.mapTiles + estimate.monsters)
            << "map " << map;
        std::cout << "map " << map << ": estimate " << estimated << " (strings " << estimate.strings
                  << ", packs " << estimate.startPacks << ", heroes and looks "
                  << estimate.party + estimate.worn << ", map " << estimate.mapTiles + estimate.monsters
                  << "), allocated " << used << " (strings " << strings << ", packs " << startPacks
                  << ", heroes and looks " << heroes << ", map " << used - strings - startPacks - heroes
                  << ") with " << CharImg_nInfoCnt << " image sets\n";
    }
    resetMapFiles();
    MapLoad_Reset();
    host::setBundleDir({});
    fs::remove_all(folder);
    WV_releaseMediaData();
}

}  // namespace
