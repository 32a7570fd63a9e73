// Temporary: the screens that are still being written.
#include "gfx/screen.h"
#include "screens/screens.h"
#include "shell/game_state.h"
#include "shell/keys.h"
#include "shell/platform.h"
// Bare front end: the title loop blanks the display, resets world and lives, then polls after each
// 18 ms wait until space returns or a close sets quit_requested. Game over asks straight for the
// title, and no result qualifies.
void draw_title_screen() { clear_screen(); update_screen(); game.world_number = 1; game.lives = 3; }
void title_loop()
{
    draw_title_screen();
    while (game.quit_requested == 0) {
        wait_ms(18);
        poll_event();
        if (game.event.type == event_quit) game.quit_requested = 1;
        if (game.event.type == event_key_down && game.event.sym == key_space) return;
    }
}
void run_ending() {}
void scroll_ticker() {}
void game_over() { game.back_to_title = 1; }
void game_over_summary() {}
bool hall_of_fame_qualifies() { return false; }
void hall_of_fame_insert() {}
void draw_hall_of_fame(uint16_t) {}
