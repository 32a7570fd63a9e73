// Opaque image blits and single pixels.
#include "assets/art.h"
#include "assets/palette.h"
#include "gfx/draw.h"
#include "gfx/screen.h"
#include "shell/base/listener.h"
#include "shell/base/platform.h"

// Draws palette images and single pixels straight into the locked screen. Both writers report to
// the listener first, so a draw whose lock fails is still reported; then they lock, clip, write
// and unlock. Tiles take the same path as images.
void blit_image(const uint8_t* image, uint16_t x, uint16_t y, uint16_t width, uint16_t height, uint16_t stride)
{
    listener.drew({.kind = DrawCall::Kind::blit,
                   .x = x,
                   .y = y,
                   .width = width,
                   .height = height,
                   .stride = stride,
                   .image = image});
    uint32_t* pixels = lock_screen(lock_failed_message);
    if (pixels == nullptr) return;
    for (int row = 0; row < height; ++row) {
        const int py = y + row;
        if (py >= screen_height) break;
        const uint8_t* source = image + row * stride;
        uint32_t* target = pixels + py * screen_width;
        for (int column = 0; column < width; ++column) {
            const int px = x + column;
            if (px >= screen_width) break;
            // Only the low five bits count: byte 33 draws colour 1.
            target[px] = palette[source[column] & 31];
        }
    }
    unlock_screen();
}

void blit_tile(int tile, int x, int y)
{
    // The casts turn a negative coordinate into a large one: x = -8 becomes 65528, past the right
    // edge, so the tile is dropped whole, not cut.
    blit_image(tile_image(tile), static_cast<uint16_t>(x), static_cast<uint16_t>(y), tile_size, tile_size,
               tile_sheet_width);
}

void put_pixel(int x, int y, uint8_t colour)
{
    listener.drew({.kind = DrawCall::Kind::pixel, .x = x, .y = y, .colour = colour});
    uint32_t* pixels = lock_screen(lock_failed_message);
    if (pixels == nullptr) return;
    if (on_screen(x, y)) pixels[y * screen_width + x] = palette[colour & 31];
    unlock_screen();
}
