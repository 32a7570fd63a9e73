// The load key, the same on the title screen and in play.
#include "assets/worlds.h"
#include "shell/base/game_state.h"
#include "shell/save/save_file.h"

void load_saved_game()
{
    game.loaded_game = 1;
    game.keep_music = 0;  // the loaded world starts its own tune
    read_saved_world();
    // A saved world of 1, none at all or a value out of range is a fresh game
    // at world 1, which can enter the Hall of Fame.
    if (game.world_number < 2 || game.world_number > world_count) {
        game.world_number = 1;
        game.loaded_game = 0;
        clear_move_counts();
    }
    game.lives = 3;
}
