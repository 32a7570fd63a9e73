// The single instance of the game-wide state.
#include "shell/base/game_state.h"

GameState game;

void reset_game_state()
{
    game = GameState{};
}

void clear_move_counts()
{
    game.total_pushes = 0;
    game.total_moves = 0;
    game.world_pushes = 0;
    game.world_moves = 0;
}
