// The window and its 320 x 256 screen surface in the media library: the
// platform file of the display (gfx/display_sdl.cpp). The game reaches the
// display_* calls through the back-end table of shell/base/platform.h.
#pragma once

#include <cstdint>

// Start-up: picks the window's scale for the desktop, sets the 320 x 256 x
// 32 video mode into game.screen, names the window and hides the mouse
// cursor. Returns false when the screen cannot be set.
bool open_display(const char* caption, const char* icon_caption);

// Makes the next push of every rectangle reach the display again, for when
// the window may have lost what it showed.
void forget_shown_screen();

// The entries of the back-end table.
bool display_must_lock();
bool display_lock();
void display_unlock();
uint32_t* display_pixels();
void display_fill(int16_t x, int16_t y, uint16_t width, uint16_t height, uint32_t value);
bool display_present(int x, int y, int width, int height);
void display_toggle_fullscreen();
