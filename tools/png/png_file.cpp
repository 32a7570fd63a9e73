// PNG files through libpng's simple API (png_image).
#include "tools/png/png_file.h"

#include <png.h>

#include <vector>

// Both writers end here after filling in the size and format. `colour_map` is null except for
// palette images, and `error` may be null when the caller wants no reason.
static bool write_image(png_image& image, const std::string& path, const void* bytes, const void* colour_map,
                        std::string* error)
{
    image.version = PNG_IMAGE_VERSION;
    // The second zero is the row stride, which tells libpng that rows follow each other without
    // padding, top row first.
    if (png_image_write_to_file(&image, path.c_str(), 0, bytes, 0, colour_map) != 0) return true;
    if (error != nullptr) *error = path + ": " + image.message;
    png_image_free(&image);
    return false;
}

// `pixels` must hold at least width times height values, since libpng takes the amount to read
// from the size alone.
bool write_png(const std::string& path, std::span<const uint32_t> pixels, int width, int height, bool keep_alpha,
               std::string* error)
{
    const std::size_t channels = keep_alpha ? 4 : 3;
    std::vector<png_byte> bytes;
    bytes.reserve(pixels.size() * channels);
    // Shifting gives the R, G, B, A order libpng expects whatever the host's byte order:
    // 0x80FF4020 becomes FF 40 20, then 80 if alpha is kept.
    for (const uint32_t p : pixels) {
        bytes.push_back(static_cast<png_byte>(p >> 16));
        bytes.push_back(static_cast<png_byte>(p >> 8));
        bytes.push_back(static_cast<png_byte>(p));
        if (keep_alpha) bytes.push_back(static_cast<png_byte>(p >> 24));
    }
    png_image image{};
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = keep_alpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
    return write_image(image, path, bytes.data(), nullptr, error);
}

bool write_indexed_png(const std::string& path, std::span<const uint8_t> indices, int width, int height,
                       const std::array<uint32_t, 32>& colours)
{
    std::array<png_byte, 3 * 32> colour_map{};
    for (std::size_t i = 0; i < colours.size(); ++i) {
        colour_map[3 * i] = static_cast<png_byte>(colours[i] >> 16);
        colour_map[3 * i + 1] = static_cast<png_byte>(colours[i] >> 8);
        colour_map[3 * i + 2] = static_cast<png_byte>(colours[i]);
    }
    std::vector<png_byte> bytes(indices.begin(), indices.end());
    // Keeps each index inside the 32-entry colour map, so 37 becomes 5.
    for (png_byte& index : bytes) index &= 31;
    png_image image{};
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGB_COLORMAP;
    image.colormap_entries = static_cast<png_uint_32>(colours.size());
    return write_image(image, path, bytes.data(), colour_map.data(), nullptr);
}

bool read_png(const std::string& path, std::vector<uint32_t>& pixels, int& width, int& height)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&image, path.c_str()) == 0) return false;
    // Set between the two read calls so libpng converts any source to RGB; PNG_IMAGE_SIZE depends
    // on it too.
    image.format = PNG_FORMAT_RGB;
    // The zeroed buffer matters: with no background given, libpng blends transparent pixels onto
    // its contents, here black.
    std::vector<png_byte> bytes(PNG_IMAGE_SIZE(image));
    if (png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr) == 0) {
        png_image_free(&image);
        return false;
    }
    // The caller's outputs are first touched here, so a failed read leaves them unchanged.
    width = static_cast<int>(image.width);
    height = static_cast<int>(image.height);
    pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (std::size_t i = 0; i < pixels.size(); ++i)
        pixels[i] =
            static_cast<uint32_t>(bytes[i * 3]) << 16 | static_cast<uint32_t>(bytes[i * 3 + 1]) << 8 | bytes[i * 3 + 2];
    return true;
}
