// The screen as the drawing operations see it: 320 x 256 pixels of
// 0x00RRGGBB, 320 words per row, locked around every direct write.
#pragma once

#include <cstdint>

#include "shell/base/platform.h"

// Messages of a failed lock, completed by the library's error text.
constexpr const char* lock_failed_message = "Couldn't lock screen: %s!";
constexpr const char* font_lock_failed_message = "font: Couldn't lock screen: %s!";

// Locks the screen when it needs locking and returns its pixels; on failure
// writes `failure_format` to stderr and returns nullptr (nothing to unlock).
uint32_t* lock_screen(const char* failure_format);
// Releases what lock_screen took.
void unlock_screen();

// Clears the whole screen to palette colour 0.
void clear_screen();

// Fills the box with the inclusive corners (x1, y1) and (x2, y2) with a
// palette colour. Only the low 16 bits of each coordinate count; the width and
// height wrap as 16-bit values, so x2 < x1 fills to the right edge. The box is
// clipped to the screen. Does not update the display.
void fill_box(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint8_t colour);

// Pushes a changed rectangle to the display, clipped to the screen; a
// rectangle that holds just what the display was last given is left out.
void update_rect(int x, int y, int width, int height);
// Pushes the whole screen.
void update_screen();

// Whether the pixel (x, y) lies on the screen.
constexpr bool on_screen(int32_t x, int32_t y)
{
    return x >= 0 && x < screen_width && y >= 0 && y < screen_height;
}
