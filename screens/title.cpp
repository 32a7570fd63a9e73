// Temporary: the title screen is being written. A cleared screen that waits for space.
#include "gfx/screen.h"
#include "screens/screens.h"
#include "shell/game_state.h"
#include "shell/keys.h"
#include "shell/platform.h"

void draw_title_screen()
{
    clear_screen();
    update_screen();
    game.world_number = 1;
    game.lives = 3;
}

void title_loop()
{
    game.total_moves = 0;
    game.total_pushes = 0;
    game.world_moves = 0;
    game.world_pushes = 0;
    game.loaded_game = 0;
    draw_title_screen();
    while (game.quit_requested == 0) {
        wait_ms(18);
        poll_event();
        if (game.event.type == event_quit) game.quit_requested = 1;
        if (game.event.type == event_key_down && game.event.sym == key_space) return;
    }
}
