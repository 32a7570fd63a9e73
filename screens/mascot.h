// The mascot of the title screen and the ending: its pose-and-talk clock.
#pragma once

#include <cstdint>

// The mascot says one line of the title's story or the ending's farewell
// every this many ticks.
constexpr uint16_t ticks_per_line = 250;

// Draws the mascot at the sprite position in its current pose, mouth open
// while it talks; with no pose (after a fade) the frame shown stays.
// `highest_pose` is 5 on the title screen and 4 in the ending.
void draw_mascot(uint16_t highest_pose);

// Takes the pose the clock's value calls for and moves the clock on by one
// tick. The ending shows pose 4 where the title screen spreads its arms.
void step_mascot_clock(bool ending);

// Opens the mouth around every tenth of the story's 250-tick line: for ten
// ticks at each multiple of 60, closed at the other multiples of ten.
void step_mascot_mouth();

// Vanishing (frames 13 down to 0) or appearing (1 up to 13) with a wait of
// `ms` before each frame; each frame pushes only the sprite's square.
void fade_mascot_out(uint32_t ms);
void fade_mascot_in(uint32_t ms);
