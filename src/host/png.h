#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace host {

/// 8-bit RGBA, rows from the top.
struct RgbaPicture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;
};

/// Decodes PNG bytes of any colour type to RGBA with premultiplied alpha, top row first.
bool decodePng(const uint8_t* bytes, size_t size, RgbaPicture* picture, std::string* error);

/// Encodes rows from the top of 3 (RGB) or 4 (RGBA) bytes a pixel.
bool encodePng(int width, int height, int channels, const uint8_t* pixels, std::vector<uint8_t>* png,
               std::string* error);
bool writePng(const std::string& path, int width, int height, int channels, const uint8_t* pixels,
              std::string* error);

}  // namespace host
