// The game world: the world table, starting a world, moves, pushes, slides,
// exits, retries, lives and the idle animation.
#pragma once

#include <cstdint>

// Fills game.world_table from the world strings; runs once before anything else.
void build_world_table();

// Clears the screen, books the last world's counters into the totals and
// starts world n (1..34) with its fade-in, or builds the ending for n > 34.
void start_world(uint16_t n);

// One move of the player for direction code 2, 4, 8 or 16: a walk, a push
// (and the slide it may start) or nothing, animated inside the tick.
void move_player(uint16_t direction);

// The cheer, the exclamation and the vanish at an exit; then the next world.
void exit_world();
// A retry: one life less and the world again, or game over with no life to spare.
void retry_world();
// The end of every tick that carried a direction code.
void end_move();
// A tick without a direction code: the standing frame and the idle poses.
void idle_step();
