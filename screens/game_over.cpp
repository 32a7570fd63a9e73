// Temporary: game over is being written.
#include "screens/screens.h"
#include "shell/game_state.h"

void game_over() { game.back_to_title = 1; }
void game_over_summary() {}
