// The move and push counters of the current world.
#include "gfx/number_field.h"
#include "shell/game_state.h"
#include "world/world.h"

constexpr uint16_t counter_limit = 9999;

void count_move()
{
    if (game.world_moves < counter_limit) ++game.world_moves;
    redraw_counter(77, game.world_moves, 11);
}

void count_push()
{
    if (game.world_pushes < counter_limit) ++game.world_pushes;
    redraw_counter(181, game.world_pushes, 9);
}
