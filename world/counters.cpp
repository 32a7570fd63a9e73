// The move and push counters of the current world.
#include "gfx/hud_layout.h"
#include "gfx/number_field.h"
#include "shell/base/game_state.h"
#include "world/world.h"

constexpr uint16_t counter_limit = 9999;

void count_move()
{
    if (game.world_moves < counter_limit) ++game.world_moves;
    redraw_counter(hud_moves, game.world_moves);
}

void count_push()
{
    if (game.world_pushes < counter_limit) ++game.world_pushes;
    redraw_counter(hud_pushes, game.world_pushes);
}
