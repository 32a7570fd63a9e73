// A true-colour picture for the art previews and icons, with the few drawing
// operations they need, written out as PNG.
#include "tools/art/canvas.h"

#include "assets/palette.h"
#include "tools/png/png_file.h"

// The product is worked out as int before the cast, so width * height must fit in an int; a 4096 x
// 4096 icon needs 16777216 pixels.
Canvas make_canvas(int width, int height, uint32_t colour)
{
    return {width, height, std::vector<uint32_t>(static_cast<size_t>(width * height), colour)};
}

uint32_t palette_colour(int index)
{
    // Only the low five bits of the index count, so 33 reads entry 1; the OR makes the colour
    // fully opaque.
    return 0xFF000000u | palette[static_cast<size_t>(index & 31)];
}

void fill_rect(Canvas& canvas, int x, int y, int width, int height, uint32_t colour)
{
    // Each pixel is clipped on its own, so a shape may hang over any edge; a width or height of
    // zero or less paints nothing.
    for (int py = y; py < y + height; ++py)
        for (int px = x; px < x + width; ++px)
            if (px >= 0 && py >= 0 && px < canvas.width && py < canvas.height)
                canvas.pixels[static_cast<size_t>(py * canvas.width + px)] = colour;
}

void draw_indexed(Canvas& canvas, const uint8_t* image, int stride, int width, int height, int x, int y, int scale,
                  bool see_through)
{
    for (int r = 0; r < height; ++r)
        for (int c = 0; c < width; ++c) {
            // Stepping rows by stride rather than width lets a caller cut one 16-pixel tile out of
            // a wide sheet by passing a pointer to its top left pixel.
            const uint8_t index = image[r * stride + c];
            if (see_through && index == 0) continue;
            fill_rect(canvas, x + c * scale, y + r * scale, scale, scale, palette_colour(index));
        }
}

Canvas scaled(const Canvas& canvas, int factor)
{
    Canvas out = make_canvas(canvas.width * factor, canvas.height * factor, 0);
    // Whole division repeats source pixels: with factor 3, output columns 3 to 5 all read source
    // column 1.
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x)
            out.pixels[static_cast<size_t>(y * out.width + x)] =
                canvas.pixels[static_cast<size_t>(y / factor * canvas.width + x / factor)];
    return out;
}

void draw_label(Canvas& canvas, const ArtSheets& sheets, int x, int y, const std::string& text, uint32_t colour,
                int scale)
{
    for (const char ch : text) {
        // Plain char may be signed, so without the cast codes from 128 up would turn negative and
        // fail the test below.
        const auto code = static_cast<uint8_t>(ch);
        if (code >= font_first_code) {
            const uint8_t* rows = sheets.font.data() + 8 * (code - font_first_code);
            for (int r = 0; r < 8; ++r)
                for (int c = 0; c < 8; ++c)
                    if (rows[r] & (0x80 >> c)) fill_rect(canvas, x + c * scale, y + r * scale, scale, scale, colour);
        }
        // Codes below the font's first one draw nothing but still take up a cell, so later
        // characters keep their columns.
        x += 8 * scale;
    }
}

bool write_png(const std::string& path, const Canvas& canvas, std::string& error)
{
    return write_png(path, canvas.pixels, canvas.width, canvas.height, true, &error);
}
