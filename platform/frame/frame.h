// The game's 320 x 256 screen kept in plain memory, for the platforms that
// have no screen surface of their own: the web page, which copies what is
// pushed to its canvas, and the tests and tools. Its fills clip and its
// pushes answer as the desktop's display does.
#pragma once

#include <cstdint>

// The frame's pixels, 320 words a row; all 0 at program start.
uint32_t* frame_pixels();

// Fills a box of 16-bit corner and size, clipped to the screen as the media
// library clips a fill.
void frame_fill(int16_t x, int16_t y, uint16_t width, uint16_t height, uint32_t value);

// A rectangle to show, before clipping: true when anything in it differs from
// what was last shown (platform/frame/shown_screen.h), as the desktop
// answers for a screen that needs no lock.
bool frame_present(int x, int y, int width, int height);
