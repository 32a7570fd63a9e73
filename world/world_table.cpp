// The world table: world n's string, for n from 1 to 34.
#include "assets/worlds.h"
#include "shell/base/game_state.h"
#include "world/world.h"

void build_world_table()
{
    // The strings are stored from world 34 down to world 1.
    for (int n = 1; n <= world_count; ++n) game.world_table[n] = world_strings[world_count - n];
}
