// Drawing into the screen: image blits, the save-under sprite, text and single
// pixels. None of them updates the display; all of them clip to the screen.
#pragma once

#include <cstdint>
#include <string_view>

// Copies a width x height rectangle of palette indices, opaque, with its top
// left at (x, y). `stride` is the sheet's row length in bytes.
void blit_image(const uint8_t* image, uint16_t x, uint16_t y, uint16_t width, uint16_t height, uint16_t stride);

// Blits whole tile n of the tile sheet at (x, y).
void blit_tile(int tile, int x, int y);

// Draws game.sprite_image at (game.sprite_x, game.sprite_y) with palette
// colour 0 transparent: first puts back the background saved under the last
// sprite, then saves the background of the new square.
void draw_sprite();

// Draws `length` characters of `text` in a palette colour; y is the baseline
// (glyph row 6). A NUL among the characters is drawn like any other code.
void draw_text(int32_t x, int32_t y, const char* text, int32_t length, uint8_t colour);
// The same for a whole literal or table text, its length taken from the view.
void draw_text(int32_t x, int32_t y, std::string_view text, uint8_t colour);

// Writes one pixel in a palette colour.
void put_pixel(int x, int y, uint8_t colour);
