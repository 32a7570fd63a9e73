// Temporary: the ending is being written.
#include "screens/screens.h"
#include "shell/game_state.h"

void run_ending()
{
    game.lives = 0;
    game.player_x = 269;
    game.player_y = 118;
}

void scroll_ticker() {}
