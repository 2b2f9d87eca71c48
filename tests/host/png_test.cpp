/*
 * Checks encoding and decoding PNG data against each other in memory. Raw pixels go through
 * host::encodePng, and the bytes it yields go straight into host::decodePng, so no picture file is
 * needed. Failure is told by the returned bool, with a text in the error string when one is
 * passed.
 */
#include "host/png.h"

#include <gtest/gtest.h>

namespace {

TEST(Png, RoundTripPremultipliesAlpha) {
    // Opaque red, half-covered white, transparent green: top row first.
    const uint8_t rgba[] = {255, 0, 0, 255, 255, 255, 255, 128, 0, 255, 0, 0, 10, 20, 30, 255};
    std::vector<uint8_t> png;
    std::string error;
    ASSERT_TRUE(host::encodePng(2, 2, 4, rgba, &png, &error)) << error;
    host::RgbaPicture picture;
    ASSERT_TRUE(host::decodePng(png.data(), png.size(), &picture, &error)) << error;
    ASSERT_EQ(picture.width, 2);
    ASSERT_EQ(picture.height, 2);
    // Each colour is scaled by alpha / 255: white at alpha 128 becomes 255 * 128 / 255 = 128,
    // green at alpha 0 loses its colour, and alpha 255 leaves 10, 20, 30 as they were.
    const std::vector<uint8_t> expected = {255, 0, 0, 255, 128, 128, 128, 128, 0, 0, 0, 0, 10, 20, 30, 255};
    EXPECT_EQ(picture.pixels, expected);
}

TEST(Png, RgbGainsOpaqueAlpha) {
    const uint8_t rgb[] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    std::vector<uint8_t> png;
    ASSERT_TRUE(host::encodePng(3, 1, 3, rgb, &png, nullptr));
    host::RgbaPicture picture;
    ASSERT_TRUE(host::decodePng(png.data(), png.size(), &picture, nullptr));
    EXPECT_EQ(picture.pixels, (std::vector<uint8_t>{1, 2, 3, 255, 4, 5, 6, 255, 7, 8, 9, 255}));
}

TEST(Png, RefusesBytesThatAreNoPicture) {
    std::string error;
    host::RgbaPicture picture;
    // The start matches the PNG signature, but seven bytes cannot hold all eight of it.
    const uint8_t junk[] = {0x89, 'P', 'N', 'G', 1, 2, 3};
    EXPECT_FALSE(host::decodePng(junk, sizeof junk, &picture, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(host::decodePng(nullptr, 0, &picture, &error));
    // A picture cut short fails too.
    const uint8_t pixel[] = {1, 2, 3, 4};
    std::vector<uint8_t> png;
    ASSERT_TRUE(host::encodePng(1, 1, 4, pixel, &png, nullptr));
    EXPECT_FALSE(host::decodePng(png.data(), png.size() / 2, &picture, &error));
    EXPECT_FALSE(host::encodePng(0, 1, 4, pixel, &png, &error));
}

}  // namespace
