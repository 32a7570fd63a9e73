// One tick of the play loop: the key chain, the joystick, the move and what
// follows it.
#include "assets/worlds.h"
#include "gfx/draw.h"
#include "gfx/screen.h"
#include "music/music.h"
#include "screens/screens.h"
#include "shell/base/game_state.h"
#include "shell/base/keys.h"
#include "shell/base/platform.h"
#include "shell/base/ticks.h"
#include "shell/flow.h"
#include "shell/input/input.h"
#include "shell/save/save_file.h"
#include "world/world.h"

static void save_game()
{
    if (!write_save_file()) return;
    draw_text(200, 6, "Game Saved!", 6);
    update_rect(200, 0, 88, 8);
}

// The keys of the play loop, tested in their fixed order. Keys that give a
// direction stay in the event record, so a held cursor key walks on.
static uint16_t key_chain()
{
    uint16_t direction = direction_none;
    switch (game.event.sym) {
    case key_l:
        load_saved_game();
        begin_game_record();
        start_world(game.world_number);
        break;
    case key_s: save_game(); break;
    case key_right: return direction_right;
    case key_left: return direction_left;
    case key_down: return direction_down;
    case key_up: return direction_up;
    case key_escape:
    case key_q: game.lives = 0; return direction_give_up;
    case key_r: return direction_retry;
    default: shared_key(game.event.sym, world_music(game.world_number)); break;
    }
    consume_key();
    return direction;
}

// The joystick, read after the keyboard on every tick. Each reading that
// fires replaces the code before it; the thresholds are strict.
static uint16_t joystick_direction(uint16_t direction)
{
    constexpr int16_t threshold = 30000;
    if (platform.joystick_button(1)) direction = direction_retry;
    switch (platform.joystick_hat()) {
    case hat_right: direction = direction_right; break;
    case hat_left: direction = direction_left; break;
    case hat_down: direction = direction_down; break;
    case hat_up: direction = direction_up; break;
    default: break;  // centred or diagonal
    }
    const int16_t horizontal = platform.joystick_axis(0);
    if (horizontal < -threshold) direction = direction_left;
    if (horizontal > threshold) direction = direction_right;
    const int16_t vertical = platform.joystick_axis(1);
    if (vertical < -threshold) direction = direction_up;
    if (vertical > threshold) direction = direction_down;
    return direction;
}

void begin_game_record()
{
    if (game.loaded_game == 0 && game.world_number == 1) {
        start_record(game.record, world_set_hash({game.world_table.data() + 1, world_count}));
    } else {
        spoil_record(game.record);
    }
}

void retry_or_game_over()
{
    retry_world();
    if (game.lives == 0) game_over();
}

bool play_tick()
{
    if (game.quit_requested != 0) return false;
    if (game.back_to_title != 0) {
        // A watched game ends with its summary: there is no title to go back to.
        if (game.watching != 0) {
            game.quit_requested = 1;
            return false;
        }
        title_loop();
        game.back_to_title = 0;
        if (game.quit_requested != 0) return false;
        game.keep_music = 0;
        begin_game_record();
        start_world(game.world_number);
    }

    if (!wait_and_poll()) return false;
    uint16_t direction = direction_none;
    if (game.event.type == event_key_down) direction = key_chain();
    const bool gave_up = direction == direction_give_up;
    direction = joystick_direction(direction);

    game.sprite_x = game.player_x;
    game.sprite_y = game.player_y;
    if (direction == direction_none) {
        idle_step();
        return true;
    }
    const uint16_t row = game.player_row;
    const uint16_t col = game.player_col;
    if (direction != direction_retry && direction != direction_give_up) move_player(direction);
    // Kept before what follows the move, so that a game that ends here ends
    // with its record whole.
    record_tick(game.record, direction, gave_up, game.player_row != row || game.player_col != col);
    if (game.exit_reached != 0) {
        exit_world();
        // The exit of the last world leads past it: the ending, and then, its
        // lives at 0, game over.
        if (game.world_number > world_count) run_ending();
    }
    if (direction == direction_retry) {
        retry_or_game_over();
    } else if (game.lives == 0) {
        game_over();
    }
    end_move();
    return true;
}
