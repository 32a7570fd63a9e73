// The front-end screens: title and attract loop, Hall of Fame, game over with
// the name entry, and the ending.
#pragma once

#include <cstdint>

// Paints the whole title screen and sets up a new game of world 1 with 3 lives.
void draw_title_screen();
// The attract mode; returns when a game is to start or the program is to end.
void title_loop();

// The ending scene and its text; the play loop runs it once the exit of the
// last world is reached, and game over follows it.
void run_ending();
// Rotates the ending's ripple strip one pixel to the left.
void scroll_ticker();

// The sinking player, "GAME OVER!", the game-over tune, then the summary or
// the loaded game's wait; returns with back_to_title or quit_requested set.
void game_over();
// The totals, the Hall of Fame and the name entry of a qualifying result.
void game_over_summary();

// Whether the game's result (world_number, total_pushes, total_moves) ranks
// above entry 9 of the Hall of Fame.
bool hall_of_fame_qualifies();
// Puts the result, under the name held in entry 0, into its place.
void hall_of_fame_insert();
// Paints the table; with_frame also paints the brick frame and its floor.
void draw_hall_of_fame(uint16_t with_frame);
