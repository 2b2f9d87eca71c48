#include <gtest/gtest.h>

#include <random>

#include "runtime/lzss.h"

namespace {

Bytes decodeAll(ByteView packed, size_t length) {
    Bytes out(length, 0xCC);
    out.resize(lzssDecode(packed, out));
    return out;
}

TEST(Lzss, BackReferencesReachBeforeTheStartAsZerosAndRepeatTheirOwnOutput) {
    // Flags 0b0110: a reference, two literals, a reference.
    const Bytes packed = {
        0x06, 0x05, 0x00,        // distance 5, length 3: nothing has been written yet
        'a',  'b',  0x01, 0x07,  // distance 1, length 10: "b" ten times
    };
    const Bytes out = decodeAll(packed, 15);
    EXPECT_EQ(out, (Bytes{0, 0, 0, 'a', 'b', 'b', 'b', 'b', 'b', 'b', 'b', 'b', 'b', 'b', 'b'}));
}

TEST(Lzss, StopsAtTheStatedLengthAndAtTheStreamsEnd) {
    const Bytes packed = {0x01, 'x', 0x01, 0x3F};                   // a literal, then a reference of 66
    EXPECT_EQ(decodeAll(packed, 5), Bytes(5, 'x'));                 // the reference is cut at the length
    EXPECT_EQ(decodeAll(ByteView(packed).first(2), 9).size(), 1u);  // the stream ends after one byte
    EXPECT_EQ(decodeAll(ByteView(packed).first(3), 9).size(), 1u);  // half a reference is dropped
}

TEST(Lzss, ReadsTheLengthPrefixAndDecodesFromAnOffset) {
    const Bytes resource = {0xFF, 0xFF, 3, 0, 0x01, 'q', 0x01};  // two junk bytes, then the stream
    Bytes out(4);
    EXPECT_EQ(WV_readResourceLzss(resource, 2, out), 1u);
    EXPECT_EQ(out[0], 'q');
    EXPECT_EQ(WV_readResourceLzss(resource, 6, out), 0u);  // the prefix runs past the end
}

TEST(Lzss, EncodedDataDecodesToItself) {
    std::mt19937 random(7);
    Bytes noise(3000), text, palette(37474, 0);
    for (uint8_t& b : noise) b = static_cast<uint8_t>(random());
    for (int i = 0; i < 200; ++i) appendBytes(text, asBytes("the wolf howls at the moon; "));
    for (int j = 0; j < 256; ++j)
        for (int c = 0; c < 3; ++c) palette[4700 + 4 * j + c] = static_cast<uint8_t>(random());
    for (const Bytes* data : {&noise, &text, &palette}) {
        const Bytes packed = lzssEncode(*data);
        ASSERT_GE(packed.size(), 2u);
        EXPECT_EQ(packed[0] | packed[1] << 8, static_cast<int>(packed.size()) - 2);
        Bytes out(data->size());
        EXPECT_EQ(WV_readResourceLzss(packed, 0, out), data->size());
        EXPECT_EQ(out, *data);
    }
    // Repetitive data shrinks: the palette file must stay far below its limit.
    EXPECT_LT(lzssEncode(text).size(), text.size() / 10);
    EXPECT_LE(lzssEncode(palette).size(), 21455u);
}

TEST(Lzss, ForwardCopyMayMoveDataDownInPlace) {
    Bytes buffer = {2, 0, 'h', 'i', '!'};
    WV_readResource(buffer, 2, buffer, 3);
    EXPECT_EQ(buffer, (Bytes{'h', 'i', '!', 'i', '!'}));
    WV_readResource(buffer, 4, buffer, 100);  // only what the source holds
    EXPECT_EQ(buffer[0], '!');
}

}  // namespace
