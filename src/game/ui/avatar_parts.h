#pragma once

#include <cstdint>
#include <span>

#include "platform/graphics.h"
#include "runtime/media_handle.h"
#include "runtime/pool.h"

// Avatar parts: the equipment layers drawn over a hero's body. A look (item, item class, hero
// class, hero image) is loaded once and shared by reference count among everyone wearing it.

inline constexpr int kPartRecords = 36;
inline constexpr int kImagesPerPart = 128;
inline constexpr int kPartSlots = 4;
inline constexpr int kPartDirections = 4;
inline constexpr int kPartHeroColumns = 24;
inline constexpr int kPartNameSize = 10;

/// Part slots: which layer a worn item is.
namespace PartSlot {
inline constexpr int kHead = 0;
inline constexpr int kBody = 1;
inline constexpr int kOffHand = 2;
inline constexpr int kMainHand = 3;
}  // namespace PartSlot

struct PartsInfoEntry {
    int imageCount = -1;  // -1 while free
    int firstImage = -1;  // index into imgParts
    int item = -1;
    int itemClass = -1;
    int charClass = -1;
    int heroIndex = -1;
    int references = 0;

    bool isFree() const { return item == -1 && itemClass == -1 && charClass == -1 && heroIndex == -1; }
};

struct PartsInfoTable {
    /// Part slots by direction, drawn first to last.
    Pool<Pool<int, kPartSlots>, kPartDirections> order;
    Pool<PartsInfoEntry, kPartRecords> parts;
};

extern PartsInfoTable PartsInfo;
extern Pool<MediaHandle, kPartRecords * kImagesPerPart> imgParts;
/// The pack name of each look: row item x 24 + parts_HeroIndex[hero]; "" for none.
extern std::span<const char* const> PartsInfoData;
extern const Pool<int, kPartHeroColumns> parts_HeroIndex;

void Parts_Init();
void Parts_Destroy();
/// The part index of a look, loading it when new; -1 when it has no images or no record is free.
int Parts_Register(int item, int itemClass, int charClass, int heroIndex);
/// Releases one reference; -1 is ignored.
void Parts_Delete(int part);
int Parts_Check(int item, int itemClass, int charClass, int heroIndex);
int Parts_GetNextIndex();
void Parts_DataInfoInit(int part);
/// Loads the look's packs into its handles; the number of images, or -1.
int Parts_ImageLoad(int part);
void Parts_ImageUnLoad(int part);
void Parts_SetOrder(int direction, int a, int b, int c, int d);
/// The part slot of a wear slot, or -1.
int Parts_ItemToParts(int wearSlot);
int Parts_OrderToParts(int entry);
/// Draws a character's four parts; `frame` is the image index within the look.
void Parts_Draw(int x, int y, int frame, int direction, const Pool<int, kPartSlots>& parts, int alpha);
/// Builds the textures of every loaded part image.
void Parts_prevDraw();
