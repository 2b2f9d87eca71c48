#pragma once

#include <cstdint>
#include <span>

// The check a save stream passes before any of it reaches the game: the whole layout is walked, and
// values the writer never produces are refused rather than trusted.

/// Why a stream was refused.
enum class SaveRefusal : int {
    None = 0,
    ReadPastEnd,
    WrongSlot,
    EmptyFirstCharacter,
    NoPartyMember,
    PartySlotAbove2,
    NoMap,
    ActionIdTooLarge,
    TooManyActions,
    BagItemDataIdTooLarge,
    BagCapacityTooLarge,
    QuestIdTooLarge,
    TooManyNpcLocations,
};

/// Limits of the layout's values.
namespace SaveLimit {
inline constexpr int kMaxActionId = 96;
inline constexpr int kMaxActions = 14;
inline constexpr int kMaxItemDataId = 544;
inline constexpr int kMaxBagCapacity = 16;
inline constexpr int kMaxQuestId = 194;
inline constexpr int kMaxNpcLocations = 110;
inline constexpr int kMaxPartySlot = 2;
}  // namespace SaveLimit

/// Field offsets of the header that readers outside the loader use.
namespace SaveHeader {
inline constexpr int kSlot = 2;
inline constexpr int kConnectCount = 3;
inline constexpr int kYear = 7;
inline constexpr int kMonth = 9;
inline constexpr int kDay = 10;
inline constexpr int kHour = 11;
inline constexpr int kScore = 14;
inline constexpr int kHighestEnchant = 18;
inline constexpr int kItemLength = 19;
inline constexpr int kItem = 20;
/// The fields after the item record, counted from its end (20 + L).
inline constexpr int kPartyLocAfterItem = 0;
inline constexpr int kGameModeAfterItem = 4;
inline constexpr int kConstantAfterItem = 5;
inline constexpr int kLastMailAfterItem = 9;
inline constexpr int kDeviceAfterItem = 13;
inline constexpr int kDeviceBytes = 50;
/// The header's length without its item record.
inline constexpr int kFixedBytes = 83;
inline constexpr int kConstant = 235;
}  // namespace SaveHeader

/// Character-section flag bits.
struct SaveCharFlags {
    static constexpr int kInUse = 0x80;
    static constexpr int kPartyMember = 0x40;
    static constexpr int kSelected = 0x20;
    static constexpr int kMainHero = 0x10;
    static constexpr int kDead = 0x08;
    static constexpr int kPartySlotMask = 0x07;
    static constexpr int kNoPartySlot = 7;
};

/// The shortcut byte of an empty slot, and the position byte of an item in no bag.
inline constexpr int kSaveEmptyShortcut = 255;
inline constexpr int kSaveNoBagPosition = 255;

/// Checks a whole unscrambled stream as the loader of the slot would read it.
SaveRefusal Save_CheckStream(std::span<const uint8_t> stream, int slot);
/// A short English name of a refusal, for logs and tests.
const char* SaveRefusal_Name(SaveRefusal refusal);
