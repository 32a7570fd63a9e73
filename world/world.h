// The game world: the world table, starting a world, moves, pushes, slides,
// exits, retries, lives and the idle animation.
#pragma once

#include <cstdint>

// Fills game.world_table from the world strings; runs once before anything else.
void build_world_table();

// Clears the screen, books the last world's counters into the totals and
// starts world n (1..34) with its fade-in. For n > 34 it stops after the
// booking and the fade-out of the world's tune; the ending is the play loop's.
void start_world(uint16_t n);

// One move of the player for direction code 2, 4, 8 or 16: a walk, a push
// (and the slide it may start) or nothing, animated inside the tick.
void move_player(uint16_t direction);

// The cheer, the exclamation and the vanish at an exit; then the next world.
void exit_world();
// A retry: one life less and the world again; with no life to spare, only
// the lives set to 0 (the play loop then leads into game over).
void retry_world();
// Count one move or push of the current world and redraw its field on the
// bottom line, display included. The counters stop at 9999, all the field shows.
void count_move();
void count_push();
// The end of every tick that carried a direction code.
void end_move();
// A tick without a direction code: the standing frame and the idle poses.
void idle_step();
