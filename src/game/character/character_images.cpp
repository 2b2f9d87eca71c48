/*
 * Loads hero and monster image sets from packs into one slot array used as a stack, and works out
 * where a bar, text or effect sits on a character. CharImg_Load looks in the cache first; on a
 * miss SetLoader appends the set's parts and record commits them by adding an entry and moving the
 * counters. g_nMonster acts as a hidden argument: it picks the variant and forms the key, so it
 * must be set before a load. Faces and illustrations are held apart, one picture per slot.
 */
#include "game/character/character_images.h"

#include <cstdio>
#include <string>

#include "game/character/character_creation.h"
#include "game/character/character_drawing.h"
#include "game/character/character_pool.h"
#include "game/character/pools.h"
#include "game/data/image_packs.h"
#include "game/data/png_resources.h"
#include "game/data/strings.h"
#include "game/data/tables/monsters.h"
#include "game/world/camera.h"
#include "game/world/map_grid.h"
#include "runtime/arena_image.h"
#include "runtime/media_arena.h"
#include "runtime/strings.h"

Pool<MediaHandle, kCharImageSlots> imgCharacter;
// Entries stand in load order, so their first slots rise with the index and a set ends where the
// next begins. CharImg_RemoveFrom relies on this.
Pool<CharImgEntry, kCharImageSets> CharImg_nInfo;
int CharImg_nInfoCnt = 0;
int CharImg_nImgCnt = 0;

Pool<GrpImage*, 6> g_FaceImage;
Pool<GrpImage*, 6> g_IllustImage;

namespace {

// Equals -1 & 0xFF, so CharImg_Find called with head -1 matches a set recorded under this key.
inline constexpr int kNoHead = 255;
inline constexpr int kNamedHeroLists = 3;
inline constexpr int kNamedHeroesPerList = 18;
inline constexpr int kFirstNamedHeroIndex = 6;
inline constexpr int kKnightClass = 0;
inline constexpr int kBossImageRow = 49;
inline constexpr int kFirstEtcMonster = 204;
inline constexpr int kLastEtcMonster = 207;
// The dragon's wide image takes its centre from fixed points by facing, not from its middle.
inline constexpr int kDragonImageRow = 36;
inline constexpr int kDragonCentreRight = 45, kDragonCentreLeft = 20, kDragonCentreOther = 18;
inline constexpr int kDragonCentreDown = 30;
// The zombie shuffles: its frames sit lower or higher by frame type and kind.
inline constexpr int kZombieImageRow = 22;
// Frame offsets treat kind 3 as kind 1.
inline constexpr int kOffsetKindAlias = 3;

int imageRowOf(int monsterId) {
    return monsterId >= 0 && monsterId < monImgSetIndex.size() ? Monster_nImageIndex[monsterId] : -1;
}

void freeSlots(int from, int to) {
    for (int slot = from; slot < to; ++slot) SetMediaSize(imgCharacter[slot], 0);
}

// Loads a pack entry into the slots from `at`. All of it with count -1. Answers the number of
// images, 0 when the pack, the entry or the images are missing or would pass the last slot.
int loadInto(const std::string& file, std::string_view entry, int at, int first, int count) {
    // Past the last slot there is no element to build the span from, so this test must come before
    // it.
    if (file.empty() || at >= kCharImageSlots) return 0;
    Bytes* pack = LoadFile(file, nullptr);
    if (!pack) return 0;
    std::span<MediaHandle> room(&imgCharacter[at], static_cast<size_t>(kCharImageSlots - at));
    int loaded = LoadResourceImage(*pack, entry, room, first, count);
    TveFileClose(pack);
    // The reader copies one image even from an empty or missing group.
    if (loaded <= 0) {
        SetMediaSize(imgCharacter[at], 0);
        return 0;
    }
    // A whole entry that fills every slot left may have been cut short: refuse it rather than
    // record a set without its shadows or heads.
    const bool cutShort = count == -1 && loaded == static_cast<int>(room.size());
    // An exact fit is refused too, since it looks the same as a cut. A counted read that comes up
    // short is dropped whole, because a set's images are found by their distance from its first
    // slot.
    if (cutShort || (count != -1 && loaded < count)) {
        freeSlots(at, at + loaded);
        return 0;
    }
    return loaded;
}

// Loads parts one after the other from CharImg_nImgCnt; any part missing frees all and answers -1.
struct SetLoader {
    // Both start as a copy of the global count, which stays put until record runs. A failed load
    // therefore leaves the cache as it was. With 100 slots in use, a body of 40 and heads of 30,
    // start stays 100 and next ends at 170.
    int start = CharImg_nImgCnt;
    int next = CharImg_nImgCnt;
    bool failed = false;

    // The order of the calls is the order of the slots. After one failure the later parts are
    // skipped.
    void add(const std::string& file, std::string_view entry, int first = -1, int count = -1) {
        if (failed) return;
        const int loaded = loadInto(file, entry, next, first, count);
        if (loaded == 0) {
            failed = true;
            // loadInto has already freed the part that failed; this frees the parts loaded before
            // it.
            freeSlots(start, next);
            next = start;
            return;
        }
        next += loaded;
    }
};

// Commits a finished load. It does not test for room in CharImg_nInfo, so the caller must have
// done so, as CharImg_Load does. The key keeps eight bits: monster 260 is stored as 4, and
// CharImg_Find masks its argument the same way.
int record(CharImgType type, int classOrImage, int key, const SetLoader& loader) {
    if (loader.failed) return -1;
    CharImgEntry entry;
    CharImgEntry::Type::set(entry.word, static_cast<int>(type));
    CharImgEntry::ClassOrImage::set(entry.word, classOrImage);
    CharImgEntry::Key::set(entry.word, key & 0xFF);
    CharImgEntry::FirstSlot::set(entry.word, loader.start);
    const int index = CharImg_nInfoCnt++;
    CharImg_nInfo[index] = entry;
    CharImg_nImgCnt = loader.next;
    return index;
}

std::string numbered(const char* format, int n) {
    char name[40];
    std::snprintf(name, sizeof name, format, n);
    return name;
}

int loadMonsterSet(int imageRow) {
    SetLoader loader;
    // These monsters take a single image of the shared pack, 206 giving image 2, and get no
    // shadows. The entry is still recorded under their image row.
    if (g_nMonster >= kFirstEtcMonster && g_nMonster <= kLastEtcMonster) {
        loader.add("etc.tve", "imgMon", g_nMonster - kFirstEtcMonster, 1);
    } else if (imageRow == kBossImageRow) {
        loader.add(g_StrMonsterFileName[imageRow], "imgMon", 0, kBossImages);
    } else {
        const int count = monsterVariantImages(imageRow);
        const int variant =
            g_nMonster >= 0 && g_nMonster < monImgSetIndex.size() ? monImgSetIndex[g_nMonster] : 0;
        const std::string file = g_StrMonsterFileName[imageRow];
        // The variants lie one after another in the pack and the shadows follow the last of them.
        // With 10 images a variant and 3 variants, variant 2 reads images 20 to 29 and the shadows
        // start at 30.
        loader.add(file, "imgMon", count * variant, count);
        loader.add(file, "imgMon", monImgSetCnt[imageRow] * count, kMonsterShadows);
    }
    return record(CharImgType::Monster, imageRow, g_nMonster, loader);
}

int loadHeroSet(int heroClass, int headIndex) {
    const bool heroLike = PlayerTypeMonster_Check(g_nMonster);
    // Class numbers and named heads share one file numbering, the named ones starting at 6.
    // Without a head index the class number itself picks the file. A hero-like monster overrides
    // both with the head from its table.
    int head = headIndex != -1 ? headIndex : heroClass;
    if (heroLike) {
        head = PlayerTypeMonster_GetHeadIndex();
        if (head == -1) std::fprintf(stderr, "player Type monster error!\n");
    }
    SetLoader loader;
    loader.add(CharBodyFileName[heroClass], "imgChar");
    loader.add(numbered("class_%d.tve", head), "imgHead");
    // The knight's second body and heads go behind the first pair in the same set, so the first
    // pair keeps the layout of the other classes.
    if (heroClass == kKnightClass) {
        loader.add("knight1.tve", "imgChar");
        loader.add(numbered("class_%d_1.tve", head), "imgHead");
    }
    // Must agree with the third value CharImg_Load searches for, or the set would never be found
    // again and would be loaded anew each time.
    const int key = heroLike ? g_nMonster : (headIndex == -1 ? kNoHead : headIndex);
    return record(CharImgType::Hero, heroClass, key, loader);
}

void replacePicture(GrpImage*& image, const std::string& name) {
    if (image) TK_grpDestroyImage(image);
    // Cleared before the load so that the pointer cannot keep naming the destroyed image if
    // nothing is loaded.
    image = nullptr;
    Load_PNGImage(name.c_str(), &image, 1);
}

void releasePictures(Pool<GrpImage*, 6>& images) {
    for (GrpImage*& image : images) {
        if (image) TK_grpDestroyImage(image);
        image = nullptr;
    }
}

}  // namespace

void CharImg_InitGame() {
    for (CharImgEntry& entry : CharImg_nInfo) entry = {};
    freeSlots(0, kCharImageSlots);
    CharImg_nInfoCnt = 0;
    CharImg_nImgCnt = 0;
}

// Frees the slots from this entry's first one to the end. With sets starting at 0, 120 and 200 and
// 260 slots in use, removing from entry 1 frees 120 to 259 and leaves one entry and a count of
// 120. Characters still pointing at freed slots are not updated here.
void CharImg_RemoveFrom(int entry) {
    if (entry < 0 || entry >= CharImg_nInfoCnt) return;
    const int first = CharImg_nInfo[entry].firstSlot();
    freeSlots(first, CharImg_nImgCnt);
    CharImg_nImgCnt = first;
    for (int k = entry; k < kCharImageSets; ++k) CharImg_nInfo[k] = {};
    CharImg_nInfoCnt = entry;
}

void CharImg_InitMap() {
    for (int k = 0; k < CharImg_nInfoCnt; ++k)
        if (CharImg_nInfo[k].type() == CharImgType::Monster) {
            // Everything above goes as well, so the first match is enough and the loop must stop.
            CharImg_RemoveFrom(k);
            break;
        }
    for (int k = 0; k < CharImg_nInfoCnt; ++k)
        if (CharImg_nInfo[k].type() == CharImgType::Hero && PlayerTypeMonster_Check(CharImg_nInfo[k].key())) {
            CharImg_RemoveFrom(k);
            break;
        }
    int members = 0;
    for (int row : nPlayerList)
        if (row != kNone) ++members;
    // Keeps at most one set per party member: with 3 members and 5 entries, entries 0 to 2 stay.
    // An empty party trims nothing here.
    if (members > 0 && members < CharImg_nInfoCnt) CharImg_RemoveFrom(members);

    // Clears the last monster loaded; if it were a hero-like one, CharImg_Load would key the
    // party's sets by it instead of by their heads.
    g_nMonster = -1;
    for (int place = 0; place < nPlayerList.size(); ++place) {
        const int row = nPlayerList[place];
        if (row == kNone) continue;
        // The main player gets the head of the class whatever the name; the others are looked up
        // by name, and -1 again means the head of the class.
        const int head = row == Save_nMainPlayer ? -1 : CharImg_GetHeroIndex(row);
        const int entry = CharImg_Load(0, charPool[row].heroClass, head, -1);
        // Runs for cached sets too. When the load fails the row keeps its former image words.
        if (entry != -1) Char_SetImage(row, CharImg_GetFirstSlot(entry));
    }
}

int CharImg_Find(int type, int classOrImage, int third) {
    for (int k = 0; k < CharImg_nInfoCnt; ++k) {
        const CharImgEntry& entry = CharImg_nInfo[k];
        if (static_cast<int>(entry.type()) == type && entry.classOrImage() == classOrImage &&
            entry.key() == (third & 0xFF))
            return k;
    }
    return -1;
}

// For a monster headIndex is ignored and g_nMonster serves as the key. A hero-like monster is
// asked for as a hero type, with g_nMonster in place of the head.
int CharImg_Load(int type, int classOrImage, int headIndex, int /*palette*/) {
    if (type == static_cast<int>(CharImgType::Monster)) {
        if (classOrImage < 0 || classOrImage >= g_StrMonsterFileName.size()) return -1;
        const int cached = CharImg_Find(type, classOrImage, g_nMonster);
        if (cached != -1) return cached;
        // Tested after the search, so a full cache still serves the sets it holds.
        if (CharImg_nInfoCnt >= kCharImageSets) return -1;
        return loadMonsterSet(classOrImage);
    }
    if (type != static_cast<int>(CharImgType::Hero) || classOrImage < 0 || classOrImage >= kHeroClasses)
        return -1;
    const int third = PlayerTypeMonster_Check(g_nMonster) ? g_nMonster : headIndex;
    const int cached = CharImg_Find(type, classOrImage, third);
    if (cached != -1) return cached;
    if (CharImg_nInfoCnt >= kCharImageSets) return -1;
    return loadHeroSet(classOrImage, headIndex);
}

bool CharImg_HasOneImage(int monsterId) {
    return monsterId >= kFirstEtcMonster && monsterId <= kLastEtcMonster;
}

int CharImg_GetFirstSlot(int entry) {
    if (entry < 0 || entry >= CharImg_nInfoCnt) return -1;
    return CharImg_nInfo[entry].firstSlot();
}

bool PlayerTypeMonster_Check(int monsterId) {
    for (const HeroLikeMonster& monster : kHeroLikeMonsters)
        if (monster.monsterId == monsterId) return true;
    return false;
}

int PlayerTypeMonster_GetHeadIndex() {
    for (const HeroLikeMonster& monster : kHeroLikeMonsters)
        if (monster.monsterId == g_nMonster) return monster.head;
    return -1;
}

void CharFaceImg_Load(int row, int face) {
    // The character reader also asks for rows past the six player rows, which have no face.
    if (row < 0 || row >= g_FaceImage.size()) return;
    replacePicture(g_FaceImage[row], numbered("face_%d.png", face));
}

void CharFaceImg_Release() {
    releasePictures(g_FaceImage);
}

void CharIllustImg_Load(int slot, int heroClass) {
    if (heroClass > 5 || heroClass < 0 || slot < 0 || slot >= g_IllustImage.size()) return;
    replacePicture(g_IllustImage[slot], numbered("c_0%d.png", heroClass));
}

void CharIllustImg_Release() {
    releasePictures(g_IllustImage);
}

// The index depends only on the place within a list: place 4 of any of the three lists gives 10.
// The search does not stop at a match, so with equal names the last one counts.
int CharImg_GetHeroIndexStr(std::string_view name) {
    // Unauthored named heroes have empty names, which an unnamed hero must not take for its own.
    if (name.empty()) return -1;
    int found = -1;
    for (int list = 0; list < kNamedHeroLists; ++list)
        for (int j = 0; j < kNamedHeroesPerList; ++j)
            if (WV_mediaText(HeroN_strNameCompare[list * kNamedHeroesPerList + j]) == name)
                found = j + kFirstNamedHeroIndex;
    return found;
}

int CharImg_GetHeroIndex(int row) {
    if (row < 0 || row >= kPlayerRows) return -1;
    return CharImg_GetHeroIndexStr(WV_mediaText(Hero_strName[row]));
}

void Char_GetImgInfo(int /*row*/, int image, int /*direction*/, int& width, int& height, int& hotX,
                     int& hotY) {
    width = height = hotX = hotY = 0;
    if (image < 0 || image >= kCharImageSlots) return;
    const std::optional<ArenaImage> picture = readArenaImage(imgCharacter[image]);
    if (!picture) return;
    width = picture->width;
    height = picture->height;
    hotX = picture->hotX;
    hotY = picture->hotY;
}

// Mind the order: height comes before width. An unknown mode leaves outX and outY untouched.
void Char_GetPixel(int row, int& outX, int& outY, int height, int width, int gap, int useBase, int mode) {
    const CharRecord& c = charPool[row];
    const int size = c.bodySize * kTileSize;
    const bool oneImage = c.kind == CharKind::Monster && CharImg_HasOneImage(c.monsterId);
    // With useBase 1 the size and hot spot come from the first image, so the result does not shift
    // with the animation. Single-image monsters have no other slot to measure.
    const int image = useBase == 1 || oneImage ? c.firstImage : c.shownImage;
    const int direction = useBase == 1 ? 0 : c.direction;
    int w = 0, h = 0, hx = 0, hy = 0;
    Char_GetImgInfo(row, image, direction, w, h, hx, hy);
    const int tileScreenX = Screen_nBeginX + (c.tileX - Screen_nBeginTileX) * kTileSize;
    const int tileScreenY = Screen_nBeginY + (c.tileY - Screen_nBeginTileY) * kTileSize;
    switch (mode) {
    case CharAnchor::kAboveHead:
        // Centres the item over the body: for a body of 16 pixels and a width of 24 it starts 4
        // pixels left of screenX. Subtracting hy reaches the top edge of the image.
        outX = c.screenX + (size - width) / 2;
        outY = c.screenY - hy - gap - height - 15;
        break;
    case CharAnchor::kAboveHeadAtTile:
        // Here x comes from the tile, while y still follows screenY.
        outX = tileScreenX - (width - size) / 2;
        outY = c.screenY - hy - gap - height - 15;
        break;
    case CharAnchor::kBelowFeet:
        outX = tileScreenX - (width - size) / 2;
        // The item ends inside the body's square, not under it: with size 16, height 4 and gap 0
        // it covers rows 11 to 14 and leaves row 15 free.
        outY = tileScreenY + size - gap - height - 1;
        break;
    case CharAnchor::kCentre:
        if (c.kind == CharKind::Monster && imageRowOf(c.monsterId) == kDragonImageRow) {
            outX = c.screenX + (c.direction == Direction::kRight  ? kDragonCentreRight
                                : c.direction == Direction::kLeft ? kDragonCentreLeft
                                                                  : kDragonCentreOther);
            outY = c.screenY + kDragonCentreDown;
        } else {
            // The image's left edge lies at screenX - hx, so a width of 40 with hx 12 puts the
            // centre 8 pixels right of screenX.
            outX = c.screenX + w / 2 - hx;
            outY = c.screenY + h / 2 - hy;
        }
        break;
    default: break;
    }
}

// dx is always 0. Zombies use their own table by kind, where kind 2 with frame type 2 gives 2 and
// a kind outside 0 to 3 gives 0. Other monsters rise one pixel on any frame type but 0.
void Monster_GetOffSet(int monsterId, int frameType, int kind, int& dx, int& dy) {
    dx = 0;
    dy = 0;
    if (kind == kOffsetKindAlias) kind = 1;
    if (imageRowOf(monsterId) == kZombieImageRow) {
        if (kind == 2)
            dy = frameType == 1 ? 1 : frameType == 2 ? 2 : 0;
        else if (kind == 1)
            dy = frameType != 0 ? -1 : 0;
        else if (kind == 0)
            dy = frameType == 2 ? -1 : 0;
        return;
    }
    if (frameType != 0) dy = -1;
}
