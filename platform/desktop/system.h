// The media library's start and end, and its timer, event queue and
// joystick: the platform file of waits and input (shell/system_sdl.cpp).
// The game reaches the media_* calls through the back-end table of
// shell/base/platform.h.
#pragma once

#include <cstdint>

#include "shell/base/game_state.h"

// Start-up: video and audio initialised together, the library's shutdown
// registered to run at exit (the early failure exits included).
void start_media();

// Opens joystick 0 into game.joystick if one is present; closes it again.
void open_joystick();
void close_joystick();

// The entries of the back-end table.
void media_wait(uint32_t ms);
bool media_poll(InputEvent& event);
bool media_joystick_button(int button);
uint8_t media_joystick_hat();
int16_t media_joystick_axis(int axis);
void media_unicode_translation(bool on);
void media_keep_hall_of_fame();
const char* media_error();
