#pragma once

#include "runtime/pool.h"

// The image packs of heroes and monsters: their file names and how many images each holds. The
// character code loads them; pack writes them.

/// The body pack of each hero class.
extern const Pool<const char*, 6> CharBodyFileName;
/// The pack of each monster image row; empty for rows without one.
extern const Pool<const char*, 52> g_StrMonsterFileName;
/// Colour variants in each monster pack.
extern const Pool<int, 52> monImgSetCnt;
/// The animation type of each monster image set: 5 is drawn with hero images and equipment;
/// 2-4 share one stand and walk frame set, 0, 1 and 6 another.
extern const Pool<int, 52> MonImg_nType;
inline constexpr int kMonsterIds = 224;
/// The colour variant ("coat") each monster id wears, as the monster table's nCoat column gives it;
/// pack holds it below the variant count of the monster's image row. Ids past the table wear 0.
struct MonsterCoats {
    int operator[](int id) const;
    static constexpr int size() { return kMonsterIds; }
};
extern const MonsterCoats monImgSetIndex;

inline constexpr int kHeroHeads = 24;
inline constexpr int kThiefClass = 3;
/// Images of a body pack; the thief has three more frames (its off-hand blow).
inline constexpr int kBodyImages = 58, kThiefBodyImages = 67;
/// Images of a head pack; the thief's heads and three of the named heroes' have more.
inline constexpr int kHeadImages = 55, kLongHeadImages = 64;
/// Monster image rows that may have a pack of their own (the last one, 51, has none), the images
/// of one colour variant at most, and the shadows behind the variants.
inline constexpr int kMonsterPackRows = 51;
inline constexpr int kMonsterVariantImages = 33;
/// Images of one variant of the rows of types 2-4, whose every action plays one loop of 8 frames.
inline constexpr int kShortLoopVariantImages = 24;
inline constexpr int kMonsterShadows = 3;
inline constexpr int kEtcMonsterImages = 4;
inline constexpr int kBossImages = 19;

/// Monsters drawn as heroes, each with a head of its own on a hero body: the knight's, or the
/// archer class's for the archer image row.
struct HeroLikeMonster {
    int monsterId;
    int head;
};
inline constexpr HeroLikeMonster kHeroLikeMonsters[] = {{89, 20}, {109, 7}, {157, 6}, {176, 19}, {184, 6}};

/// Whether a monster image row has a pack of colour variants: every row below kMonsterPackRows that
/// names a pack, but for the last foe's still pack on row 49.
bool monsterRowHasCoats(int imageRow);

/// Images of one colour variant of a monster image row's pack.
int monsterVariantImages(int imageRow);

/// The column of the worn-look table of each hero image (0-5 the class heroes, 6-23 the named
/// heroes): a class takes four columns from 4 x class, its hero the first and its three named
/// heroes the three after it. The named heroes come three a class, in the class order 0, 1, 3, 2,
/// 4, 5, so the named-hero table must list them so.
inline constexpr int kLookColumnOfHero[kHeroHeads] = {0,  4,  8,  12, 16, 20, 1,  2,  3,  5,  6,  7,
                                                      13, 14, 15, 9,  10, 11, 17, 18, 19, 21, 22, 23};
/// The hero class whose images a hero image is drawn on.
constexpr int heroClassOfImage(int image) {
    return kLookColumnOfHero[image] / 4;
}

/// Heads with the thief's extra frames: its own, and the named heroes drawn on it.
constexpr bool hasLongHead(int head) {
    return head == kThiefClass || (head >= 12 && head <= 14);
}
