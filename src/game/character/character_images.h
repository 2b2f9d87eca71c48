#pragma once

#include <cstdint>
#include <string_view>

#include "game/data/character_packs.h"
#include "platform/graphics.h"
#include "runtime/bit_field.h"
#include "runtime/media_handle.h"
#include "runtime/pool.h"

// Character image sets. Hero and monster images share one array of slots, filled from the front;
// a small cache remembers which sets are loaded so that characters of one class or monster share a
// copy. Sets are freed from the top down: the party's hero sets stay at the bottom, and a map
// change trims the monster and guest sets above them.

inline constexpr int kCharImageSlots = 2000;
inline constexpr int kCharImageSets = 15;

/// What a cached set was loaded for.
enum class CharImgType : int {
    Hero = 0,     // a hero class, also a monster drawn like a hero
    Monster = 1,  // one variant of a monster pack
};

/// One loaded set, kept as the packed word the cache has always used.
struct CharImgEntry {
    using Type = BitField<31, 29>;
    using ClassOrImage = BitField<28, 23>;
    /// The head image of a hero set (255 for "the class's own"), or the monster id.
    using Key = BitField<22, 15>;
    using FirstSlot = BitField<14, 0>;

    uint32_t word = 0;

    CharImgType type() const { return static_cast<CharImgType>(Type::get(word)); }
    int classOrImage() const { return ClassOrImage::get(word); }
    int key() const { return Key::get(word); }
    int firstSlot() const { return FirstSlot::get(word); }
};

extern Pool<MediaHandle, kCharImageSlots> imgCharacter;
extern Pool<CharImgEntry, kCharImageSets> CharImg_nInfo;
extern int CharImg_nInfoCnt;
/// Slots 0 .. CharImg_nImgCnt - 1 are in use.
extern int CharImg_nImgCnt;

/// Face portraits and class illustrations, one a player row or class.
extern Pool<GrpImage*, 6> g_FaceImage;
extern Pool<GrpImage*, 6> g_IllustImage;

/// Empties the cache and frees every slot.
void CharImg_InitGame();
/// Frees the sets from entry `entry` up.
void CharImg_RemoveFrom(int entry);
/// Trims the cache on a map change and reloads the party's sets.
void CharImg_InitMap();
/// The cached entry for these keys (`third` taken modulo 256), or -1.
int CharImg_Find(int type, int classOrImage, int third);
/// The entry of the set, loading it when needed; -1 when its packs or images are missing or the
/// cache is full. The palette arguments are not used.
int CharImg_Load(int type, int classOrImage, int headIndex, int palette);
/// The first image slot of a cached entry.
int CharImg_GetFirstSlot(int entry);
/// True for the monsters whose set is one still image of the single-image pack, whatever their
/// image row: they show that image in every frame and facing, and have no shadow images.
bool CharImg_HasOneImage(int monsterId);

/// Monsters drawn with a hero's body and one of the named heads.
bool PlayerTypeMonster_Check(int monsterId);
/// The head of g_nMonster when it is such a monster, else -1.
int PlayerTypeMonster_GetHeadIndex();

/// Loads face `face` ("face_N.png") for a player row 0-5; other rows load nothing.
void CharFaceImg_Load(int row, int face);
void CharFaceImg_Release();
/// Loads the illustration of class `heroClass` ("c_0N.png") into a slot; classes above 5 are ignored.
void CharIllustImg_Load(int slot, int heroClass);
void CharIllustImg_Release();

/// The named-hero image index (6-23) of a player row 0-5 by its name, or -1.
int CharImg_GetHeroIndex(int row);
int CharImg_GetHeroIndexStr(std::string_view name);

/// Width, height and hot spot of a character image slot; all 0 for an empty slot.
void Char_GetImgInfo(int row, int image, int direction, int& width, int& height, int& hotX, int& hotY);
/// Where a bar, text or effect of `width` x `height` sits on a character; see CharAnchor.
void Char_GetPixel(int row, int& outX, int& outY, int height, int width, int gap, int useBase, int mode);
/// Anchor modes of Char_GetPixel.
namespace CharAnchor {
inline constexpr int kAboveHead = 0;
inline constexpr int kAboveHeadAtTile = 1;
inline constexpr int kBelowFeet = 2;
inline constexpr int kCentre = 3;
}  // namespace CharAnchor
/// The per-frame nudge of a monster image: dy of -1 to 2 by frame type and kind.
void Monster_GetOffSet(int monsterId, int frameType, int kind, int& dx, int& dy);
