// Start-up, the top-level flow and shutdown of the program.
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "music/music.h"
#include "screens/screens.h"
#include "shell/base/game_state.h"
#include "shell/base/platform.h"
#include "shell/flow.h"
#include "shell/save/save_file.h"
#include "world/world.h"

bool start_up()
{
    build_world_table();
    platform.start();  // its shutdown also runs on the early failure exits

    if (!platform.open_audio()) {
        std::fprintf(stderr, "Warning: Couldn't set 22050 Hz 8-bit audio\n");
        std::fprintf(stderr, "- Reason: %s\n", platform.error_text());
        std::exit(1);
    }

    if (!platform.open_display(game_title, game_icon_title)) {
        std::fprintf(stderr, "Failed to open screen!\n");
        return false;
    }

    game.fullscreen = 0;
    read_start_up_fields();
    if (game.fullscreen != 0) platform.toggle_fullscreen();

    std::srand(static_cast<unsigned>(std::time(nullptr)));
    platform.open_joystick();
    return true;
}

void run_game()
{
    if (game.quit_requested == 0) title_loop();
    if (game.quit_requested != 0) return;
    game.keep_music = 0;
    begin_game_record();
    start_world(game.world_number);
    while (play_tick()) {
    }
}

void shut_down()
{
    fade_out_music();
    platform.close_audio();
    platform.close_joystick();
    if (game.watching != 0) return;  // the save file stays as the player left it
    // Only the save key stores the world being played; the file keeps its own.
    read_saved_world();
    write_save_file();
}

int run_program()
{
    if (!start_up()) return 1;
    run_game();
    shut_down();
    return 0;
}
