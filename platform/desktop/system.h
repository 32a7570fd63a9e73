// The media library's start and end, and its timer, event queue and
// joystick (platform/desktop/system_sdl.cpp): entries of the desktop's table.
#pragma once

#include <cstdint>

#include "shell/base/game_state.h"

// Start-up: the display settings the library reads as it starts, then video
// and audio initialised together, the library's shutdown registered to run at
// exit (the early failure exits included).
void start_media();

void open_joystick();
void close_joystick();
void media_wait(uint32_t ms);
bool media_poll(InputEvent& event);
bool media_joystick_button(int button);
uint8_t media_joystick_hat();
int16_t media_joystick_axis(int axis);
void media_unicode_translation(bool on);
const char* media_error();
