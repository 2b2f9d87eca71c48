/*
 * Reads and writes big-endian integers, byte runs and item records in buffers the caller supplies.
 * Calls such as Data_PutInt and Data_GetInt work at the shared cursor Data_nIndex and move it on,
 * while the Direct ones take an offset and leave it alone; writing at the cursor also grows
 * Data_nSize. An access that does not fit is not carried out but sets Data_bOverrun, which stays
 * set until Data_Init, so a caller can test it once after a series of calls.
 */
#include "game/save/serialiser.h"

#include "game/item/item_pool.h"
#include "game/item/item_rules.h"
#include "runtime/media_arena.h"

int Data_nIndex = 0;
int Data_nSize = 0;
int Data_nPiter = 0;
int Data_nPinfo = 0;
int Data_nPcount = 0;
MediaHandle Data_binData{};
bool Data_bOverrun = false;

namespace {

constexpr uint32_t kNoItemWord = 0xFFFFFFFFu;

bool fits(size_t size, int offset, int n) {
    // Negative values are refused before the casts: -1 as size_t plus 4 would wrap round to 3 and
    // seem to fit.
    return offset >= 0 && n >= 0 && static_cast<size_t>(offset) + static_cast<size_t>(n) <= size;
}

void advance(int n, bool writing) {
    // The callers come here even after a refused access, so the cursor still moves by the full
    // width.
    Data_nIndex += n;
    if (writing) Data_nSize += n;
}

}  // namespace

void Data_Init(int start) {
    Data_nIndex = start;
    Data_nSize = start;
    Data_bOverrun = false;
}

void Data_Reset() {
    Data_Init(0);
    Data_nPiter = Data_nPinfo = Data_nPcount = 0;
    if (WV_isMediaBlock(Data_binData)) WV_mediaFree(Data_binData);
    Data_binData = MediaHandle{};
}

void Data_PutIntDirect(std::span<uint8_t> buffer, int offset, int value, int width) {
    if (!fits(buffer.size(), offset, width)) {
        Data_bOverrun = true;
        return;
    }
    // Unsigned shifts keep the low bytes of a negative value in two's complement.
    const uint32_t bits = static_cast<uint32_t>(value);
    // The highest byte goes first: 300 in width 2 is stored as 1, 44. Width must not exceed 4, or
    // the shift would reach past the 32 bits.
    for (int k = 0; k < width; ++k) buffer[offset + k] = static_cast<uint8_t>(bits >> (8 * (width - 1 - k)));
}

void Data_PutInt(std::span<uint8_t> buffer, int value, int width) {
    Data_PutIntDirect(buffer, Data_nIndex, value, width);
    advance(width, true);
}

void Data_PutBytesDirect(std::span<uint8_t> buffer, int offset, MediaHandle block, int first, int n) {
    // A handle that names no block becomes an empty source, so asking it for one byte or more ends
    // as an overrun.
    const std::span<uint8_t> source = WV_isMediaBlock(block) ? WV_mediaBytes(block) : std::span<uint8_t>{};
    Data_CpyArrayDirect(buffer, offset, source, first, n);
}

void Data_PutBytes(std::span<uint8_t> buffer, MediaHandle block, int first, int n) {
    Data_PutBytesDirect(buffer, Data_nIndex, block, first, n);
    advance(n, true);
}

void Data_CpyArrayDirect(std::span<uint8_t> destination, int offset, std::span<const uint8_t> source,
                         int first, int n) {
    if (!fits(destination.size(), offset, n) || !fits(source.size(), first, n)) {
        Data_bOverrun = true;
        return;
    }
    for (int k = 0; k < n; ++k) destination[offset + k] = source[first + k];
}

void Data_CpyArray(std::span<uint8_t> destination, std::span<const uint8_t> source, int first, int n) {
    Data_CpyArrayDirect(destination, Data_nIndex, source, first, n);
    advance(n, true);
}

int Data_GetIntDirect(std::span<const uint8_t> buffer, int offset, int width) {
    if (!fits(buffer.size(), offset, width)) {
        Data_bOverrun = true;
        return 0;
    }
    uint32_t value = 0;
    // There is no sign extension: bytes 255, 255 read with width 2 give 65535, while four bytes of
    // 255 give -1.
    for (int k = 0; k < width; ++k) value = value << 8 | buffer[offset + k];
    return static_cast<int>(value);
}

int Data_GetInt(std::span<const uint8_t> buffer, int width) {
    const int value = Data_GetIntDirect(buffer, Data_nIndex, width);
    advance(width, false);
    return value;
}

void Data_GetStrDirect(std::span<const uint8_t> buffer, int offset, int n) {
    if (!fits(buffer.size(), offset, n)) {
        Data_bOverrun = true;
        // An overrun yields an empty text instead of the one left by the call before.
        n = 0;
    }
    if (!SetMediaSize(Data_binData, n + 1)) return;
    const std::span<uint8_t> text = WV_mediaBytes(Data_binData);
    for (int k = 0; k < n; ++k) text[k] = buffer[offset + k];
    text[n] = 0;
}

int Data_OptionWords(int optionCount) {
    // Two options share a word and an odd one takes a word of its own: 5 options need 3 words.
    return optionCount / 2 + optionCount % 2;
}

int Data_OptionCountOf(uint32_t head, uint32_t body) {
    ItemRecord record;
    record.head = head;
    record.body = body;
    return record.optionCount();
}

int Data_SaveItem(std::span<uint8_t> buffer, int item) {
    if (!Item_IsIndex(item)) {
        Data_PutInt(buffer, kNone, FieldWidth::kWord);
        return kNoItemRecordBytes;
    }
    const ItemRecord& record = itemPool[item];
    Data_PutInt(buffer, static_cast<int>(record.head), FieldWidth::kWord);
    Data_PutInt(buffer, static_cast<int>(record.body), FieldWidth::kWord);
    // A damaged count of 7 still gets the four words its readers expect; the record has three.
    const int words = Data_OptionWords(record.optionCount());
    for (int w = 0; w < words; ++w)
        Data_PutInt(buffer, w < 3 ? static_cast<int>(record.optionWords[w]) : 0, FieldWidth::kWord);
    // The length is what the layout takes up, even if a write was refused; 5 options add 12 bytes
    // to the head.
    return kItemRecordHeadBytes + 4 * words;
}

int Data_LoadItem(std::span<const uint8_t> buffer) {
    ItemRecord record;
    record.head = static_cast<uint32_t>(Data_GetInt(buffer, FieldWidth::kWord));
    if (record.head == kNoItemWord) return kNone;
    record.body = static_cast<uint32_t>(Data_GetInt(buffer, FieldWidth::kWord));
    const int words = Data_OptionWords(record.optionCount());
    for (int w = 0; w < words; ++w) {
        const uint32_t word = static_cast<uint32_t>(Data_GetInt(buffer, FieldWidth::kWord));
        if (w < 3) record.optionWords[w] = word;
    }
    // Tested before a pool slot is taken, so a record cut short claims none. The flag may also
    // stem from an earlier access, and then this item is dropped too.
    if (Data_bOverrun) return kNone;
    // A shop's marks belong to goods that never leave the pool: the kept stock is freed with the
    // map, so a bag or a hero holding an item that still had them would name a freed record.
    record.setFix(false);
    record.setStall(false);
    const int item = ItemMan_Allocate();
    // A full pool gives the same answer as no item, with the cursor already past the record.
    if (item == kNone) return kNone;
    itemPool[item] = record;
    return Item_FixError(item);
}

int Data_SkipItem(std::span<const uint8_t> buffer) {
    const uint32_t head = static_cast<uint32_t>(Data_GetInt(buffer, FieldWidth::kWord));
    if (head == kNoItemWord) return kNone;
    const uint32_t body = static_cast<uint32_t>(Data_GetInt(buffer, FieldWidth::kWord));
    // The option words are jumped over without a read, so the end has to be tested here; landing
    // exactly on it is allowed.
    Data_nIndex += 4 * Data_OptionWords(Data_OptionCountOf(head, body));
    if (static_cast<size_t>(Data_nIndex) > buffer.size()) Data_bOverrun = true;
    return ItemRecord::DataId::get(head);
}
