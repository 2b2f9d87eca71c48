#include "host/png.h"

#include <png.h>

#include <cstring>

namespace host {

namespace {

void premultiply(std::vector<uint8_t>& pixels) {
    for (size_t i = 0; i + 3 < pixels.size(); i += 4) {
        const unsigned alpha = pixels[i + 3];
        if (alpha == 255) continue;
        for (size_t c = 0; c < 3; ++c)
            pixels[i + c] = static_cast<uint8_t>((pixels[i + c] * alpha + 127) / 255);
    }
}

bool channelsValid(int width, int height, int channels, std::string* error) {
    if (width > 0 && height > 0 && (channels == 3 || channels == 4)) return true;
    if (error) *error = "cannot encode a picture of that shape";
    return false;
}

png_image describe(int width, int height, int channels) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = channels == 4 ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
    return image;
}

}  // namespace

bool decodePng(const uint8_t* bytes, size_t size, RgbaPicture* picture, std::string* error) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!bytes || size == 0 || !png_image_begin_read_from_memory(&image, bytes, size)) {
        if (error) *error = bytes && size ? image.message : "no PNG bytes";
        png_image_free(&image);
        return false;
    }
    image.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
        if (error) *error = image.message;
        png_image_free(&image);
        return false;
    }
    premultiply(pixels);
    picture->width = static_cast<int>(image.width);
    picture->height = static_cast<int>(image.height);
    picture->pixels = std::move(pixels);
    return true;
}

bool encodePng(int width, int height, int channels, const uint8_t* pixels, std::vector<uint8_t>* png,
               std::string* error) {
    if (!channelsValid(width, height, channels, error)) return false;
    png_image image = describe(width, height, channels);
    png_alloc_size_t size = 0;
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, pixels, 0, nullptr)) {
        if (error) *error = image.message;
        return false;
    }
    png->resize(size);
    if (!png_image_write_to_memory(&image, png->data(), &size, 0, pixels, 0, nullptr)) {
        if (error) *error = image.message;
        return false;
    }
    png->resize(size);
    return true;
}

bool writePng(const std::string& path, int width, int height, int channels, const uint8_t* pixels,
              std::string* error) {
    if (!channelsValid(width, height, channels, error)) return false;
    png_image image = describe(width, height, channels);
    if (!png_image_write_to_file(&image, path.c_str(), 0, pixels, 0, nullptr)) {
        if (error) *error = path + ": " + image.message;
        return false;
    }
    return true;
}

}  // namespace host
