// Game over: the sinking player with its label, the game-over tune, and then
// the loaded game's wait or the summary with the Hall of Fame.
#include <cstdlib>

#include "assets/art.h"
#include "gfx/draw.h"
#include "gfx/hud_layout.h"
#include "gfx/number_field.h"
#include "gfx/screen.h"
#include "music/music.h"
#include "screens/hall_of_fame_row.h"
#include "screens/name_entry.h"
#include "screens/screens.h"
#include "shell/base/game_state.h"
#include "shell/base/keys.h"
#include "shell/base/listener.h"
#include "shell/base/platform.h"
#include "shell/base/ticks.h"
#include "shell/input/input.h"

constexpr uint32_t loaded_game_passes = 3801;
constexpr uint32_t summary_passes = 3501;

// How a pass of a game-over wait ended.
enum class WaitStep { go_on, leave };

// One pass of the two game-over waits, between its two 18 ms waits: the
// window's close, the keys of these screens and the fire button.
static WaitStep wait_pass()
{
    if (!wait_and_poll()) return WaitStep::leave;
    if (game.event.type == event_key_down) {
        const uint32_t sym = game.event.sym;
        consume_key();
        switch (sym) {
        case key_escape:
        case key_q:
        case key_space: game.back_to_title = 1; return WaitStep::leave;
        default: shared_key(sym, game.game_over_music); break;
        }
    }
    if (platform.joystick_button(0)) {
        game.back_to_title = 1;
        return WaitStep::leave;
    }
    platform.wait(tick_ms);
    return WaitStep::go_on;
}

// The game as the summary shows it, to whoever listens; `named` when a name
// has just entered the Hall of Fame.
static void tell_game_ended(bool named)
{
    FinishedGame finished{.world = game.world_number,
                          .pushes = game.total_pushes,
                          .moves = game.total_moves,
                          .from_saved_world = game.loaded_game != 0,
                          .record = &game.record};
    if (named) finished.name = game.hall_of_fame[0].name;
    listener.game_ended(finished);
}

// A game from the saved world ends here: "GAME OVER!" stays over the world
// until a key, the fire button or about 137 seconds.
static void loaded_game_wait()
{
    for (uint32_t pass = 1;; ++pass) {
        if (wait_pass() == WaitStep::leave) return;
        if (pass >= loaded_game_passes) {
            game.back_to_title = 1;
            return;
        }
        if (game.quit_requested != 0) return;
    }
}

// The summary's last wait, about 126 seconds at most.
static void final_wait()
{
    for (uint32_t pass = 1;; ++pass) {
        if (game.quit_requested != 0) return;
        if (wait_pass() == WaitStep::leave) return;
        if (pass >= summary_passes) {
            game.back_to_title = 1;
            return;
        }
    }
}

void game_over()
{
    listener.screen_shown(GameScreen::game_over);
    game.sprite_x = game.player_x;
    game.sprite_y = game.player_y;
    game.sprite_image = sprite_frame(sink_frames + 3);
    draw_sprite();
    update_rect(game.sprite_x - 2, game.sprite_y - 2, 22, 20);
    platform.wait(tick_ms);

    // Near the edge of a wide world the label reaches past the screen; the
    // drawing clips it there.
    const int x = game.player_x;
    const int y = game.player_y;
    fill_box(x - 32, y - 8, x + 48, y, 5);
    draw_text(x - 32, y - 2, "GAME OVER!", 4);

    // No lives left: the field is cleared to the right edge and shows "000".
    fill_box(hud_lives.value_x, hud_field_top, 319, hud_lives.baseline, 0);
    draw_text(hud_lives.value_x, hud_lives.baseline, "000", hud_lives.colour);
    update_screen();

    game.game_over_music = static_cast<uint16_t>(first_game_over_music + std::rand() % game_over_music_count);
    if (game.music_on != 0) {
        fade_out_music();
        platform.wait(30);
        play_music(game.game_over_music);
    }
    platform.wait(90);

    consume_key();
    if (game.loaded_game == 0) {
        game_over_summary();
        consume_key();
        return;
    }
    tell_game_ended(false);
    if (game.quit_requested != 0) return;
    loaded_game_wait();
}

// The line above the table: the world reached and the game's totals. The
// moves follow the pushes two cells after their last digit.
static void draw_totals()
{
    draw_text(22, 6, "World", 21);
    draw_number_field(70, 6, game.world_number, 3, 21);

    char digits[10];
    const int pushes_digits = write_decimal(digits, game.total_pushes);
    draw_text(110, 6, "Pushes", 10);
    draw_text(166, 6, digits, pushes_digits, 10);

    const int moves_digits = write_decimal(digits, game.total_moves);
    draw_text(182 + 8 * pushes_digits, 6, "Moves", 11);
    draw_text(230 + 8 * pushes_digits, 6, digits, moves_digits, 11);
}

void game_over_summary()
{
    platform.wait(900);
    fill_box(0, 0, 319, 255, 0);
    draw_totals();
    draw_hall_of_fame(1);
    // A watched game is someone's past game: it enters no table and asks no name.
    const bool qualifies = game.watching == 0 && hall_of_fame_qualifies();
    update_screen();

    if (qualifies) {
        enter_name();
        hall_of_fame_insert();
        listener.hall_of_fame_entered();
        platform.wait(tick_ms);
        fill_box(53, 12, 276, 20, 0);  // the prompt row
        draw_hall_of_fame(0);
        update_screen();
    }
    tell_game_ended(qualifies);
    final_wait();
}
