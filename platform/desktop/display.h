// The window and its 320 x 256 screen surface in the media library
// (platform/desktop/display_sdl.cpp): entries of the desktop's table.
#pragma once

#include <cstdint>

// Picks the window's scale for the desktop, sets the 320 x 256 x 32 video
// mode into game.screen, names the window and hides the mouse cursor.
// Returns false when the screen cannot be set.
bool open_display(const char* caption, const char* icon_caption);

bool display_must_lock();
bool display_lock();
void display_unlock();
uint32_t* display_pixels();
void display_fill(int16_t x, int16_t y, uint16_t width, uint16_t height, uint32_t value);
bool display_present(int x, int y, int width, int height);
// Window to fullscreen (a video mode of the desktop's size, the picture
// enlarged by a whole factor) or back, keeping the picture.
void display_toggle_fullscreen();
