// The thin layer over the media library's timer, event queue, joystick and
// window: the only calls the game makes for them.
#pragma once

#include <cstdint>

// Every wait of the game: blocks for `ms` milliseconds from the call, so the
// time spent drawing since the last wait comes on top of it; virtual time in
// tests.
void wait_ms(uint32_t ms);

// Polls at most one event into game.event; the record is left as it was when
// the queue is empty. Returns whether an event arrived.
bool poll_event();

// Joystick 0 readings; neutral (not pressed, centred, 0) without a joystick.
bool joystick_button(int button);
uint8_t joystick_hat();
int16_t joystick_axis(int axis);

// Opens joystick 0 into game.joystick if one is present; closes it again.
void open_joystick();
void close_joystick();

// Asks the display to switch between windowed and fullscreen.
void request_fullscreen_toggle();

// Switches the character translation of key events on or off (name entry).
void set_unicode_translation(bool on);
