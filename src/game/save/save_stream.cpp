/*
 * Walks a whole save stream with one forward cursor, decoding just enough to find where each
 * variable-length field ends and to test values against SaveLimit. Save_CheckStream runs the
 * header, character, bag, progress and tail checks in stream order, because each starts where the
 * one before it stopped. They share a Walk, which holds the reader, the first refusal and the
 * party member count. No game state is touched.
 */
#include "game/save/save_stream.h"

#include "game/item/item_record.h"
#include "game/save/serialiser.h"
#include "runtime/byte_stream.h"

namespace {

constexpr int kCharacterSections = 6;
constexpr int kBags = 5;
constexpr int kEquipSlots = 8;
constexpr int kShortcutSlots = 5;

struct Walk {
    ByteReader in;
    SaveRefusal refusal = SaveRefusal::None;
    int partyMembers = 0;

    // Keeps only the first reason and answers false, so a check can return the call directly. A
    // check that failed without recording a reason would make Save_CheckStream answer None, which
    // means accepted.
    bool refuse(SaveRefusal why) {
        if (refusal == SaveRefusal::None) refusal = why;
        return false;
    }
    /// True once a read went past the end (and records why).
    bool ended() {
        if (in.ok()) return false;
        refuse(SaveRefusal::ReadPastEnd);
        return true;
    }

    /// Steps over an item record; its head and body words, or nothing for no item.
    bool item(uint32_t& head, uint32_t& body) {
        head = in.bigEndian(4);
        // No item is a single word of ones. Otherwise two words and the option words follow each
        // other: 3 options fill 2 words, 16 bytes in all.
        if (head == 0xFFFFFFFFu) return false;
        body = in.bigEndian(4);
        in.skip(4 * static_cast<size_t>(Data_OptionWords(Data_OptionCountOf(head, body))));
        return true;
    }
    void item() {
        uint32_t head = 0, body = 0;
        item(head, body);
    }
};

bool checkHeader(Walk& w, int slot) {
    w.in.skip(2);
    const int slotByte = w.in.byte();
    if (w.ended()) return false;
    if (slotByte != slot) return w.refuse(SaveRefusal::WrongSlot);
    // These bytes lead from offset 3 to 19, the item length. The item is stepped over by that
    // length and its contents are not parsed.
    w.in.skip(4 + 12);
    w.in.skip(static_cast<size_t>(w.in.byte()));
    const uint32_t loc = w.in.bigEndian(4);
    if (w.ended()) return false;
    if ((loc >> 24) == 255) return w.refuse(SaveRefusal::NoMap);
    w.in.skip(1 + 4 + 4 + SaveHeader::kDeviceBytes);
    return !w.ended();
}

bool checkCharacter(Walk& w, int row) {
    w.in.skip(2);
    const int flags = w.in.byte();
    if (w.ended()) return false;
    // An unused row ends at its flag byte, so nothing more is skipped; row 0 alone must be in use.
    if ((flags & SaveCharFlags::kInUse) == 0) return row != 0 || w.refuse(SaveRefusal::EmptyFirstCharacter);
    // The slot bits matter for a party member only: 0xC2 passes with slot 2, 0xC7 is refused for
    // slot 7, and 0x87 passes because the member bit is clear.
    if (flags & SaveCharFlags::kPartyMember) {
        if ((flags & SaveCharFlags::kPartySlotMask) > SaveLimit::kMaxPartySlot)
            return w.refuse(SaveRefusal::PartySlotAbove2);
        ++w.partyMembers;
    }
    w.in.skip(2);
    w.in.skip(static_cast<size_t>(w.in.byte()));
    w.in.skip(6);
    for (int e = 0; e < kEquipSlots; ++e) w.item();
    w.in.skip(4 + 1);
    const int actions = w.in.byte();
    if (w.ended()) return false;
    if (actions > SaveLimit::kMaxActions) return w.refuse(SaveRefusal::TooManyActions);
    for (int a = 0; a < actions; ++a) {
        const int id = w.in.byte();
        w.in.skip(1);
        if (w.ended()) return false;
        if (id > SaveLimit::kMaxActionId) return w.refuse(SaveRefusal::ActionIdTooLarge);
    }
    // An empty shortcut takes one byte, a filled one two.
    for (int s = 0; s < kShortcutSlots; ++s)
        if (w.in.byte() != kSaveEmptyShortcut) w.in.skip(1);
    w.in.skip(2 + 2 + 4);
    return !w.ended();
}

bool checkBags(Walk& w) {
    w.in.skip(2);
    for (int bag = 0; bag < kBags; ++bag) {
        uint32_t head = 0, body = 0;
        if (!w.item(head, body)) continue;
        // item() answers true even if the stream ran out inside the record, so this test must come
        // before head and body are used.
        if (w.ended()) return false;
        ItemRecord record;
        record.head = head;
        record.body = body;
        if (record.dataId() > SaveLimit::kMaxItemDataId) return w.refuse(SaveRefusal::BagItemDataIdTooLarge);
        const int capacity = record.value();
        if (capacity < 0 || capacity > SaveLimit::kMaxBagCapacity)
            return w.refuse(SaveRefusal::BagCapacityTooLarge);
        for (int s = 0; s < capacity; ++s) w.item();
    }
    return !w.ended();
}

bool checkProgress(Walk& w) {
    w.in.skip(2);
    const int quests = w.in.byte();
    for (int q = 0; q < quests; ++q) {
        const int id = w.in.byte();
        const int state = w.in.byte();
        if (w.ended()) return false;
        if (id > SaveLimit::kMaxQuestId) return w.refuse(SaveRefusal::QuestIdTooLarge);
        // A quest in state 3 takes two bytes, one in any other state five.
        if (state != 3) w.in.skip(3);
    }
    w.in.skip(3 * 4 + 2 * 4);
    const int places = w.in.byte();
    if (w.ended()) return false;
    if (places > SaveLimit::kMaxNpcLocations) return w.refuse(SaveRefusal::TooManyNpcLocations);
    w.in.skip(4 * static_cast<size_t>(places));
    return !w.ended();
}

bool checkTail(Walk& w) {
    w.in.skip(2 + 8 + 8 + 1 + 1 + 4);
    return !w.ended();
}

}  // namespace

SaveRefusal Save_CheckStream(std::span<const uint8_t> stream, int slot) {
    Walk w{ByteReader(stream)};
    if (!checkHeader(w, slot)) return w.refusal;
    for (int row = 0; row < kCharacterSections; ++row)
        if (!checkCharacter(w, row)) return w.refusal;
    // The count is complete only after every row has been walked, so this cannot be tested
    // earlier.
    if (w.partyMembers == 0) return SaveRefusal::NoPartyMember;
    if (!checkBags(w) || !checkProgress(w) || !checkTail(w)) return w.refusal;
    return SaveRefusal::None;
}

const char* SaveRefusal_Name(SaveRefusal refusal) {
    // The texts repeat the SaveLimit numbers and must change with them. A value outside the enum
    // falls through to "?".
    switch (refusal) {
    case SaveRefusal::None: return "none";
    case SaveRefusal::ReadPastEnd: return "read past the end";
    case SaveRefusal::WrongSlot: return "wrong slot";
    case SaveRefusal::EmptyFirstCharacter: return "empty first character";
    case SaveRefusal::NoPartyMember: return "no party member";
    case SaveRefusal::PartySlotAbove2: return "party slot above 2";
    case SaveRefusal::NoMap: return "map 255";
    case SaveRefusal::ActionIdTooLarge: return "action id above 96";
    case SaveRefusal::TooManyActions: return "more than 14 actions";
    case SaveRefusal::BagItemDataIdTooLarge: return "bag item data id above 544";
    case SaveRefusal::BagCapacityTooLarge: return "bag capacity above 16";
    case SaveRefusal::QuestIdTooLarge: return "quest id above 194";
    case SaveRefusal::TooManyNpcLocations: return "more than 110 NPC locations";
    }
    return "?";
}
