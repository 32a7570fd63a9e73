// The web platform: the game's devices in the browser, through the page's
// half of the platform (platform/web/platform.js). Each file of this folder
// fills in its part of the table.
#pragma once

#include <cstdint>

#include "shell/base/game_state.h"
#include "shell/base/listener.h"

// Waits, events and the joystick (system_web.cpp).
void web_start();
void web_open_joystick();
void web_close_joystick();
void web_wait_ms(uint32_t ms);
bool web_poll_event(InputEvent& event);
bool web_joystick_button(int button);
uint8_t web_joystick_hat();
int16_t web_joystick_axis(int axis);
void web_unicode_translation(bool on);
const char* web_error();

// The screen: the frame in memory, pushed to the page's canvas (display_web.cpp).
bool web_open_display(const char* caption, const char* icon_caption);
bool web_must_lock();
bool web_lock();
void web_unlock();
bool web_present(int x, int y, int width, int height);
void web_toggle_fullscreen();

// The tunes, rendered at build time and played by the page (mixer_web.cpp).
bool web_open_audio();
void web_close_audio();
void web_play_tune(int slot);
void web_fade_out_tune();

// Tells the page which screen the game shows (page_controls.cpp).
void web_screen_shown(GameScreen screen);

// Starts the watch source when the page was loaded to watch a record, once
// the viewer has pressed a key or clicked (watch_web.cpp); false otherwise.
bool web_start_watching();

// Writes the save file now: a page is closed rather than ended, so the
// desktop's write at shutdown may never come.
void web_keep_hall_of_fame();
