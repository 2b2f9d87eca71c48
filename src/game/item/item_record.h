#pragma once

#include <cstdint>

#include "runtime/bit_field.h"

/// Data ids with a meaning of their own in the record itself.
inline constexpr int kFreeItemData = 1023;
inline constexpr int kMoneyItemData = 292;
inline constexpr int kItemOptionSlots = 6;
/// Option id of an empty option slot.
inline constexpr int kNoOption = 63;
/// Ether index of an item without an ether option.
inline constexpr int kNoEtherSlot = 7;
inline constexpr int kMaxItemValue = 4'194'303;

/// One item anywhere in the game. Its five words are stored as they stand in saves and server
/// messages, so the bit layout of every field is fixed; read and write through the accessors.
struct ItemRecord {
    // The kind and the state of the item.
    using DataId = BitField<31, 22>;
    using Chaos = BitFlag<21>;
    using Stall = BitFlag<20>;
    using LevelLimit = BitField<19, 13>;
    using Fix = BitFlag<12>;
    using EnchantLevel = BitField<11, 7>;
    using StackCount = BitField<6, 0>;
    // The body word; money uses all of it as its amount.
    using OptionCount = BitField<31, 29>;
    using EtherIndex = BitField<28, 26>;
    using Value = BitField<21, 0>;
    // Two options share a word: the even slot in the high half, the odd slot in the low half.
    using EvenOptionId = BitField<31, 26>;
    using EvenOptionValue = BitField<25, 16>;
    using OddOptionId = BitField<15, 10>;
    using OddOptionValue = BitField<9, 0>;

    uint32_t head = 0;
    uint32_t body = 0;
    uint32_t optionWords[3] = {};

    int dataId() const { return DataId::get(head); }
    void setDataId(int id) { DataId::set(head, id); }
    bool isFree() const { return dataId() == kFreeItemData; }
    bool isMoney() const { return dataId() == kMoneyItemData; }

    bool chaos() const { return Chaos::get(head); }
    void setChaos(bool on) { Chaos::set(head, on); }
    bool stall() const { return Stall::get(head); }
    void setStall(bool on) { Stall::set(head, on); }
    int levelLimit() const { return LevelLimit::get(head); }
    void setLevelLimit(int level) { LevelLimit::set(head, level); }
    bool fix() const { return Fix::get(head); }
    void setFix(bool on) { Fix::set(head, on); }
    int enchantLevel() const { return EnchantLevel::get(head); }
    void setEnchantLevel(int level) { EnchantLevel::set(head, level); }
    int stackCount() const { return StackCount::get(head); }
    void setStackCount(int count) { StackCount::set(head, count); }

    int optionCount() const { return isMoney() ? 0 : OptionCount::get(body); }
    void setOptionCount(int count) {
        if (!isMoney()) OptionCount::set(body, count);
    }
    int etherIndex() const { return isMoney() ? 0 : EtherIndex::get(body); }
    void setEtherIndex(int slot) {
        if (!isMoney()) EtherIndex::set(body, slot);
    }
    /// The main value, or the amount of money. Range checks are the item rules' (Item_SetValue).
    int value() const { return isMoney() ? static_cast<int>(body) : Value::get(body); }
    void setRawValue(int value) {
        if (isMoney())
            body = static_cast<uint32_t>(value);
        else
            Value::set(body, value);
    }

    int optionId(int slot) const {
        const uint32_t word = optionWords[slot / 2];
        return slot % 2 == 0 ? EvenOptionId::get(word) : OddOptionId::get(word);
    }
    void setOptionId(int slot, int id) {
        uint32_t& word = optionWords[slot / 2];
        slot % 2 == 0 ? EvenOptionId::set(word, id) : OddOptionId::set(word, id);
    }
    int optionValue(int slot) const {
        const uint32_t word = optionWords[slot / 2];
        return slot % 2 == 0 ? EvenOptionValue::get(word) : OddOptionValue::get(word);
    }
    void setOptionValue(int slot, int value) {
        uint32_t& word = optionWords[slot / 2];
        slot % 2 == 0 ? EvenOptionValue::set(word, value) : OddOptionValue::set(word, value);
    }

    bool operator==(const ItemRecord&) const = default;
};
