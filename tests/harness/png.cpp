// PNG files through libpng.
#include "harness/png.h"

#include <png.h>

#include <cstdio>
#include <functional>

// Writes a PNG of the given colour type; `fill_row` puts row y's bytes in place.
static bool write_rows(const std::string& path, int width, int height, int colour_type, std::size_t bytes_per_pixel,
                       const std::function<void(png_structp, png_infop)>& describe,
                       const std::function<void(int, std::vector<png_byte>&)>& fill_row)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return false;
    // The null arguments leave libpng's own error and warning handlers in place, and that error
    // handler ends in the jump caught below.
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports a failed call by jumping back to this point, where setjmp then yields
    // nonzero. The branch has to close the file itself, since destroying the write struct leaves
    // it open.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, colour_type,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // Runs before png_write_info because that call writes the palette out with the header; a
    // palette set later would miss the file.
    describe(png, info);
    png_write_info(png, info);
    // One buffer serves all rows and is not cleared between them, so fill_row has to set each byte
    // or the row above shows through.
    std::vector<png_byte> row(static_cast<std::size_t>(width) * bytes_per_pixel);
    for (int y = 0; y < height; ++y) {
        fill_row(y, row);
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // fclose writes out what is still buffered, so a full disk may show only here.
    return std::fclose(file) == 0;
}

bool write_png(const std::string& path, const std::vector<uint32_t>& pixels, int width, int height)
{
    return write_rows(
        path, width, height, PNG_COLOR_TYPE_RGB, 3, [](png_structp, png_infop) {},
        [&](int y, std::vector<png_byte>& row) {
            for (int x = 0; x < width; ++x) {
                // Pixels lie row by row: at width 10, x 2 of row 1 is index 12. The vector must
                // hold at least width * height values.
                const uint32_t value = pixels[static_cast<std::size_t>(y * width + x)];
                // PNG wants red first, so 0x00123456 becomes the bytes 12, 34, 56 and the top byte
                // is dropped.
                row[x * 3] = static_cast<png_byte>(value >> 16);
                row[x * 3 + 1] = static_cast<png_byte>(value >> 8);
                row[x * 3 + 2] = static_cast<png_byte>(value);
            }
        });
}

bool write_indexed_png(const std::string& path, const std::vector<uint8_t>& indices, int width, int height,
                       const std::array<uint32_t, 32>& colours)
{
    png_color table[32];
    for (std::size_t i = 0; i < colours.size(); ++i)
        table[i] = {static_cast<png_byte>(colours[i] >> 16), static_cast<png_byte>(colours[i] >> 8),
                    static_cast<png_byte>(colours[i])};
    return write_rows(
        path, width, height, PNG_COLOR_TYPE_PALETTE, 1,
        [&](png_structp png, png_infop info) { png_set_PLTE(png, info, table, 32); },
        [&](int y, std::vector<png_byte>& row) {
            // The mask keeps the index within the 32 palette entries: 33 is written as 1.
            for (int x = 0; x < width; ++x) row[x] = indices[static_cast<std::size_t>(y * width + x)] & 31;
        });
}

bool read_png(const std::string& path, std::vector<uint32_t>& pixels, int& width, int& height)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&image, path.c_str()) == 0) return false;
    // The format is chosen between the two read calls: it makes libpng convert grey, palette or
    // 16-bit files to three bytes a pixel, and PNG_IMAGE_SIZE is computed from it.
    image.format = PNG_FORMAT_RGB;
    std::vector<png_byte> bytes(PNG_IMAGE_SIZE(image));
    if (png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr) == 0) return false;
    // The caller's size and pixels are touched only once both read steps have succeeded, so a
    // false result leaves them as they were.
    width = static_cast<int>(image.width);
    height = static_cast<int>(image.height);
    pixels.resize(static_cast<std::size_t>(width * height));
    for (std::size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = static_cast<uint32_t>(bytes[i * 3]) << 16 | static_cast<uint32_t>(bytes[i * 3 + 1]) << 8 |
                    bytes[i * 3 + 2];
    return true;
}
