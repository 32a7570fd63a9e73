// A few of the game's counters, read by the browser tests (web/tests/), which
// otherwise see the game only as a player does: its canvas, its sound and
// its save file.
#include <emscripten.h>

#include "shell/base/game_state.h"

enum class Fact : int { world = 0, lives = 1, world_moves = 2, world_pushes = 3, music_on = 4 };

extern "C" EMSCRIPTEN_KEEPALIVE uint32_t game_fact(int which)
{
    switch (static_cast<Fact>(which)) {
    case Fact::world: return game.world_number;
    case Fact::lives: return game.lives;
    case Fact::world_moves: return game.world_moves;
    case Fact::world_pushes: return game.world_pushes;
    case Fact::music_on: return game.music_on;
    }
    return 0;
}
