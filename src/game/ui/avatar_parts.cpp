/*
 * Keeps a table of wearable looks, loads their images from .tve packs and draws four layers per
 * character. Registering a look either raises the count on a matching record or claims a free one,
 * which owns a fixed block of handles in imgParts. Callers keep the returned index and pass it
 * back to drawing and deletion, so each successful registration needs one deletion. Drawing picks
 * a layer order from the facing and the weapon worn, then an image within each look.
 * Initialisation has to run before drawing, since it fills in the layer orders.
 */
#include "game/ui/avatar_parts.h"

#include <cstdio>
#include <string>

#include "game/data/compiled_columns.h"
#include "game/data/image_packs.h"
#include "runtime/arena_image.h"
#include "runtime/media_arena.h"

PartsInfoTable PartsInfo;
// Split into fixed blocks of 128 handles per part: part 3 owns 384 to 511. A look with two packs
// has to fit both into its one block.
Pool<MediaHandle, kPartRecords * kImagesPerPart> imgParts;
// The looks are authored with the items and compiled in.
std::span<const char* const> PartsInfoData = compiledPartsInfoData();

// Maps a hero index to its column in PartsInfoData. Every column from 0 to 23 appears once, but
// the sequence is irregular (13 to 15 come before 9 to 11), so it has to be looked up.
const Pool<int, kPartHeroColumns> parts_HeroIndex{
    {0, 4, 8, 12, 16, 20, 1, 2, 3, 5, 6, 7, 13, 14, 15, 9, 10, 11, 17, 18, 19, 21, 22, 23}};

namespace {

// Item classes that change how parts are drawn.
inline constexpr int kOffHandClass = 0;
inline constexpr int kBowClass = 2;
inline constexpr int kCrossbowClass = 3;
inline constexpr int kTwoHandedClass = 4;
inline constexpr int kKnightSwordClass = 8;
inline constexpr int kKnightGreatSwordClass = 18;
inline constexpr int kKnight = 0;
inline constexpr int kThief = 3;
inline constexpr int kFacingUp = 2;
inline constexpr int kFacingRight = 3;

using Order = Pool<int, kPartSlots>;
// Later entries cover earlier ones, so the head (0) ends up on top in every direction. Facing up,
// the off hand (2) goes first and is covered by the body (1).
constexpr Order kDefaultOrders[kPartDirections] = {
    {{1, 3, 2, 0}}, {{3, 1, 2, 0}}, {{2, 1, 3, 0}}, {{3, 1, 2, 0}}};
constexpr Order twoHandOrder{{1, 3, 2, 0}};
// Puts both hands beneath the body and head.
constexpr Order bowOrder{{2, 3, 1, 0}};

enum class WeaponKind { Plain, TwoHanded, Bow };

// Accepts any int, so the -1 of an empty slot or a failed registration is simply not drawn.
bool validPart(int part) {
    return part >= 0 && part < kPartRecords && !PartsInfo.parts[part].isFree() &&
           PartsInfo.parts[part].imageCount > 0;
}

// Looks with a second pose come as two packs: the knight's swords (one- and two-handed stance) and
// the thief's off-hand blades (off hand, then main hand).
bool hasTwoPacks(const PartsInfoEntry& entry) {
    return (entry.itemClass == kOffHandClass && entry.charClass == kThief) ||
           ((entry.itemClass == kKnightSwordClass || entry.itemClass == kKnightGreatSwordClass) &&
            entry.charClass == kKnight);
}

// Item 2 with hero index 6 reads column 1, so row 2 x 24 + 1 = 49. Out-of-range keys, rows past
// the table and null entries all give an empty name, which makes the load fail.
const char* lookName(const PartsInfoEntry& entry) {
    if (entry.heroIndex < 0 || entry.heroIndex >= kPartHeroColumns || entry.item < 0) return "";
    const size_t row = static_cast<size_t>(entry.item) * kPartHeroColumns + parts_HeroIndex[entry.heroIndex];
    if (row >= PartsInfoData.size() || !PartsInfoData[row]) return "";
    return PartsInfoData[row];
}

// The part's handles from its first image; a load never passes them.
std::span<MediaHandle> handlesOf(int part, int skip) {
    return std::span<MediaHandle>(imgParts.records)
        .subspan(static_cast<size_t>(part) * kImagesPerPart + skip,
                 static_cast<size_t>(kImagesPerPart - skip));
}

int loadPack(int part, const std::string& file, int skip) {
    // Below, room[0] may be cleared after a failed read, so the span must hold at least one
    // handle.
    if (skip >= kImagesPerPart) return 0;
    Bytes* pack = LoadFile(file, nullptr);
    if (!pack) return 0;
    std::span<MediaHandle> room = handlesOf(part, skip);
    const int loaded = LoadResourceImage(*pack, "imgPart", room, -1, -1);
    TveFileClose(pack);
    // The reader copies one image even from an empty group.
    if (loaded <= 0) SetMediaSize(room[0], 0);
    return loaded > 0 ? loaded : 0;
}

// Two full passes, so a two-handed weapon in any slot wins over a bow or crossbow, whichever is
// drawn first.
WeaponKind weaponKind(const Order& order, const Pool<int, kPartSlots>& parts) {
    for (int slot : order) {
        const int part = parts[slot];
        if (validPart(part) && PartsInfo.parts[part].itemClass == kTwoHandedClass)
            return WeaponKind::TwoHanded;
    }
    for (int slot : order) {
        const int part = parts[slot];
        if (!validPart(part)) continue;
        const int itemClass = PartsInfo.parts[part].itemClass;
        if (itemClass == kBowClass || itemClass == kCrossbowClass) return WeaponKind::Bow;
    }
    return WeaponKind::Plain;
}

// The slot matters for the thief: the same blade worn in both hands is one shared record, and only
// the main hand reads its second half.
bool usesSecondPose(const PartsInfoEntry& entry, int partSlot, WeaponKind kind) {
    const bool knightTwoHanded =
        kind == WeaponKind::TwoHanded && entry.charClass == kKnight &&
        (entry.itemClass == kKnightSwordClass || entry.itemClass == kKnightGreatSwordClass);
    const bool thiefMainHand =
        partSlot == PartSlot::kMainHand && entry.charClass == kThief && entry.itemClass == kOffHandClass;
    return knightTwoHanded || thiefMainHand;
}

}  // namespace

void Parts_Init() {
    for (int part = 0; part < kPartRecords; ++part) {
        // Unloading comes before the reset because it reads the image count that the reset sets to
        // -1.
        Parts_ImageUnLoad(part);
        Parts_DataInfoInit(part);
    }
    for (int direction = 0; direction < kPartDirections; ++direction)
        PartsInfo.order[direction] = kDefaultOrders[direction];
}

void Parts_Destroy() {
    for (int part = 0; part < kPartRecords; ++part) {
        Parts_ImageUnLoad(part);
        Parts_DataInfoInit(part);
    }
    for (MediaHandle& handle : imgParts) SetMediaSize(handle, 0);
}

int Parts_Register(int item, int itemClass, int charClass, int heroIndex) {
    const int known = Parts_Check(item, itemClass, charClass, heroIndex);
    if (known != -1) {
        // The images are already loaded, so a repeated look costs only a reference.
        ++PartsInfo.parts[known].references;
        return known;
    }
    const int part = Parts_GetNextIndex();
    if (part == -1) return -1;
    PartsInfoEntry& entry = PartsInfo.parts[part];
    // The keys must be in place before Parts_ImageLoad, which builds the pack name from them and
    // decides between one and two packs.
    entry.item = item;
    entry.itemClass = itemClass;
    entry.charClass = charClass;
    entry.heroIndex = heroIndex;
    entry.firstImage = part * kImagesPerPart;
    entry.references = 1;
    entry.imageCount = Parts_ImageLoad(part);
    if (entry.imageCount == -1) {
        // Frees the record again, so a failed look neither uses up a slot nor matches a later
        // Parts_Check.
        Parts_DataInfoInit(part);
        return -1;
    }
    return part;
}

void Parts_Delete(int part) {
    if (part < 0 || part >= kPartRecords || PartsInfo.parts[part].isFree()) return;
    PartsInfoEntry& entry = PartsInfo.parts[part];
    // Only the last wearer gets past this; with 2 references the first call leaves 1 and the
    // images stay.
    if (--entry.references > 0) return;
    Parts_ImageUnLoad(part);
    Parts_DataInfoInit(part);
}

int Parts_Check(int item, int itemClass, int charClass, int heroIndex) {
    for (int part = 0; part < kPartRecords; ++part) {
        const PartsInfoEntry& entry = PartsInfo.parts[part];
        // A free record's keys are all -1; it holds no look to share.
        if (entry.isFree()) continue;
        if (entry.item == item && entry.itemClass == itemClass && entry.charClass == charClass &&
            entry.heroIndex == heroIndex)
            return part;
    }
    return -1;
}

int Parts_GetNextIndex() {
    for (int part = 0; part < kPartRecords; ++part)
        if (PartsInfo.parts[part].isFree()) return part;
    return -1;
}

void Parts_DataInfoInit(int part) {
    if (part < 0 || part >= kPartRecords) return;
    PartsInfo.parts[part] = PartsInfoEntry{};
}

int Parts_ImageLoad(int part) {
    if (part < 0 || part >= kPartRecords) return -1;
    const PartsInfoEntry& entry = PartsInfo.parts[part];
    const std::string name = lookName(entry);
    if (name.empty()) return -1;
    if (!hasTwoPacks(entry)) {
        const int loaded = loadPack(part, name + ".tve", 0);
        return loaded > 0 ? loaded : -1;
    }
    // Both poses must be there: a missing one would draw the body or head with nothing over it.
    const int first = loadPack(part, name + "_1.tve", 0);
    // The second pack follows directly after the first: if that gave 40 images, this one starts at
    // handle 40 of the block.
    const int second = first > 0 ? loadPack(part, name + "_2.tve", first) : 0;
    if (first == 0 || second == 0) {
        // Clears the whole block here because the record's image count is still -1 during
        // registration, so Parts_ImageUnLoad would release nothing.
        for (MediaHandle& handle : handlesOf(part, 0)) SetMediaSize(handle, 0);
        return -1;
    }
    return first + second;
}

void Parts_ImageUnLoad(int part) {
    if (part < 0 || part >= kPartRecords) return;
    // A free record has a count of -1, so the loop does not run and unloading it is harmless.
    const int count = PartsInfo.parts[part].imageCount;
    std::span<MediaHandle> handles = handlesOf(part, 0);
    for (int i = 0; i < count && i < kImagesPerPart; ++i) SetMediaSize(handles[i], 0);
}

// The new order lasts until the next Parts_Init, which restores the defaults.
void Parts_SetOrder(int direction, int a, int b, int c, int d) {
    if (direction < 0 || direction >= kPartDirections) return;
    PartsInfo.order[direction] = Order{{a, b, c, d}};
}

int Parts_ItemToParts(int wearSlot) {
    switch (wearSlot) {
    case 0: return PartSlot::kHead;
    case 4: return PartSlot::kBody;
    case 7: return PartSlot::kOffHand;
    case 6: return PartSlot::kMainHand;
    default: return -1;
    }
}

int Parts_OrderToParts(int entry) {
    return entry >= 0 && entry < kPartSlots ? entry : -1;
}

void Parts_Draw(int x, int y, int frame, int direction, const Pool<int, kPartSlots>& parts, int alpha) {
    if (direction < 0 || direction >= kPartDirections) return;
    const Order& own = PartsInfo.order[direction];
    const WeaponKind kind = weaponKind(own, parts);
    // Only facing up depends on the weapon. There a two-handed weapon or bow replaces the stored
    // order, including one set through Parts_SetOrder.
    const Order& order = direction != kFacingUp          ? own
                         : kind == WeaponKind::TwoHanded ? twoHandOrder
                         : kind == WeaponKind::Bow       ? bowOrder
                                                         : own;
    const bool mirror = direction == kFacingRight;
    for (int position = 0; position < kPartSlots; ++position) {
        const int slot = Parts_OrderToParts(order[position]);
        if (slot == -1) continue;
        const int part = parts[slot];
        if (!validPart(part)) continue;
        const PartsInfoEntry& entry = PartsInfo.parts[part];
        // The second pose starts halfway, which relies on both packs holding the same number of
        // images: with 40 + 40, frame 5 becomes image 45.
        const int index = usesSecondPose(entry, slot, kind) ? entry.imageCount / 2 + frame : frame;
        // A frame the look does not have skips this layer only; the others are still drawn.
        if (index < 0 || index >= entry.imageCount || index >= kImagesPerPart) continue;
        CopyImageEx(mirror ? x + kTileSize : x, y, imgParts[entry.firstImage + index], alpha, 0,
                    mirror ? 1 : 0, kRotateNone);
    }
}

// Goes through the records rather than all of imgParts, so only handles counted as loaded get a
// texture.
void Parts_prevDraw() {
    for (int part = 0; part < kPartRecords; ++part) {
        const PartsInfoEntry& entry = PartsInfo.parts[part];
        if (entry.isFree()) continue;
        for (int i = 0; i < entry.imageCount && i < kImagesPerPart; ++i)
            CreateImageTex(imgParts[entry.firstImage + i]);
    }
}
