// What every screen that reads keys shares below the flow: the handled key,
// the fullscreen switch, the music key and the tick that waits and polls.
#pragma once

#include <cstdint>

// Marks the key in game.event as handled.
void consume_key();
// Flips game.fullscreen and asks the display to follow.
void toggle_fullscreen();

// One tick of a screen that reads keys: waits one tick and polls at most one
// event into game.event. Returns false when the window was closed, with
// game.quit_requested set.
bool wait_and_poll();

// The keys that act alike on every screen but the name entry: keypad Enter
// switches fullscreen, `m` the music (with `tune` as the screen's tune).
// Returns whether `sym` was one of them; consumes nothing.
bool shared_key(uint32_t sym, int tune);
