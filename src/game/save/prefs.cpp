/*
 * Packs the settings record into a stream of bits and keeps it scrambled in a small file. Saving
 * runs from tSaveVariable through the bit buffer nNVROM and the byte image nEncryptData to the
 * file, and loading runs the same path backwards. Both directions share the cursor NVRom_nIndex,
 * which must be set to 0 before the first field and then moves by itself. A file that cannot be
 * read, or whose magic number differs, is replaced by one with the defaults.
 */
#include "game/save/prefs.h"

#include <cstring>

#include "game/save/replace_file.h"
#include "game/save/scrambler.h"

Pool<int, Pref::Count> tSaveVariable = kPrefDefaults;
Pool<uint32_t, 16> nNVROM{};
int NVRom_nIndex = 0;
Pool<uint8_t, kPrefsFileBytes> nEncryptData{};

namespace {

/// The last stream bit is never used, so a field must end by bit 510.
constexpr int kStreamBits = 511;

// The end is exclusive: 32 bits at 479 end at 511 and pass, while the same field at 480 is
// refused.
bool refused(int p, int n) {
    return p < 0 || p > kStreamBits || p + n > kStreamBits || n <= 0 || n > 32;
}

// The one is 64 bits wide so that n = 32 gives 0xFFFFFFFF; shifting a 32-bit value by 32 would be
// undefined.
uint64_t fieldMask(int n) {
    return (uint64_t{1} << n) - 1;
}

/// The two words from word w on, as one 64-bit value; word 16 reads as 0.
uint64_t wordPair(int w) {
    const uint64_t high = nNVROM[w];
    const uint64_t low = w + 1 < nNVROM.size() ? nNVROM[w + 1] : 0;
    return high << 32 | low;
}

// For word 15 the low half has no home and is dropped, which loses nothing because a field has to
// end inside that word.
void storeWordPair(int w, uint64_t pair) {
    nNVROM[w] = static_cast<uint32_t>(pair >> 32);
    if (w + 1 < nNVROM.size()) nNVROM[w + 1] = static_cast<uint32_t>(pair);
}

// Writes each word lowest byte first by shifting, so the file does not depend on the byte order of
// the machine.
void wordsToFileImage() {
    for (int w = 0; w < nNVROM.size(); ++w)
        for (int b = 0; b < 4; ++b) nEncryptData[4 * w + b] = static_cast<uint8_t>(nNVROM[w] >> (8 * b));
}

void fileImageToWords() {
    for (int w = 0; w < nNVROM.size(); ++w) {
        uint32_t word = 0;
        for (int b = 0; b < 4; ++b) word |= static_cast<uint32_t>(nEncryptData[4 * w + b]) << (8 * b);
        nNVROM[w] = word;
    }
}

}  // namespace

uint32_t OperateZeroRightShift(uint32_t v, int n) {
    if (n <= 0) return v;
    return n >= 32 ? 0 : v >> n;
}

uint32_t OperateBitNot(uint32_t v) {
    return ~v;
}

// Works on two words at once, so a field may cross a word border: the 32 bits at 15 take w = 0 and
// shift = 64 - 15 - 32 = 17. A refused call leaves the cursor still.
void PutNBitToNVROM(int p, int n, int v, int sign) {
    if (refused(p, n)) return;
    const int w = p / 32;
    const int shift = 64 - p % 32 - n;
    uint64_t field = static_cast<uint32_t>(v) & fieldMask(n);
    if (sign && v < 0) field |= uint64_t{1} << (n - 1);
    const uint64_t mask = fieldMask(n) << shift;
    storeWordPair(w, (wordPair(w) & ~mask) | (field << shift));
    NVRom_nIndex += n;
}

int GetNBitFromNVROM(int p, int n, int sign) {
    if (refused(p, n)) return 0;
    const int w = p / 32;
    const int shift = 64 - p % 32 - n;
    uint64_t field = (wordPair(w) >> shift) & fieldMask(n);
    // Fills the bits above the field with ones; the three bits 101 read with sign become -3,
    // without it 5.
    if (sign && n < 64 && (field >> (n - 1)) & 1) field |= ~fieldMask(n);
    NVRom_nIndex += n;
    return static_cast<int>(static_cast<uint32_t>(field));
}

int InitData() {
    tSaveVariable = kPrefDefaults;
    return 0;
}

int EncryptPutUserNV() {
    wordsToFileImage();
    EncryptData(std::span<uint8_t>(nEncryptData.data(), kPrefsFileBytes), EncryptMode::Scramble,
                kPrefsScrambledBytes);
    return ReplaceDocumentFile(kPrefsFileName, std::span<const uint8_t>(nEncryptData.data(), kPrefsFileBytes))
               ? 1
               : 0;
}

int EncryptGetUserNV() {
    // A missing or short file is unreadable; 64 zero bytes would otherwise pass the sum.
    const auto bytes = ReadDocumentFile(kPrefsFileName);
    if (!bytes || bytes->size() != kPrefsFileBytes) return 0;
    std::memcpy(nEncryptData.data(), bytes->data(), kPrefsFileBytes);
    if (EncryptData(std::span<uint8_t>(nEncryptData.data(), kPrefsFileBytes), EncryptMode::Unscramble,
                    kPrefsScrambledBytes) != 1)
        return 0;
    // Reached only after the sum has passed, so a refused file leaves the bit buffer as it was.
    fileImageToWords();
    return 1;
}

int SaveData() {
    NVRom_nIndex = 0;
    PutNBitToNVROM(NVRom_nIndex, kPrefsMagicBits, kPrefsMagic, 0);
    // Field order and widths must match the loop in LoadData, since the stream holds no field
    // numbers.
    for (int field = 0; field < Pref::Count; ++field)
        PutNBitToNVROM(NVRom_nIndex, kPrefBits[field], tSaveVariable[field], 0);
    return EncryptPutUserNV();
}

void LoadData() {
    if (EncryptGetUserNV() == 1) {
        NVRom_nIndex = 0;
        if (GetNBitFromNVROM(NVRom_nIndex, kPrefsMagicBits, 0) == kPrefsMagic) {
            for (int field = 0; field < Pref::Count; ++field)
                tSaveVariable[field] = GetNBitFromNVROM(NVRom_nIndex, kPrefBits[field], 0);
            return;
        }
    }
    InitData();
    SaveData();
}

void Prefs_Reset() {
    tSaveVariable = kPrefDefaults;
    nNVROM.fill(0);
    NVRom_nIndex = 0;
    nEncryptData.fill(0);
}
