// The single instance of the game-wide state.
#include "shell/game_state.h"

GameState game;

void reset_game_state()
{
    game = GameState{};
}
