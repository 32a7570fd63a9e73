// Start-up, the top-level flow and shutdown of the program.
#include <SDL.h>
#include <SDL_syswm.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "music/music.h"
#include "screens/screens.h"
#include "shell/display_path.h"
#include "shell/game_state.h"
#include "shell/platform.h"
#include "shell/shell.h"
#include "shell/window_scale.h"
#include "world/world.h"

// Lets the window grow by a whole factor on today's large desktops, unless
// the player has chosen a factor of their own. Must run before the video mode.
static void choose_window_scale()
{
    const SDL_VideoInfo* desktop = SDL_GetVideoInfo();
    const int width = desktop != nullptr ? desktop->current_w : 0;
    const int height = desktop != nullptr ? desktop->current_h : 0;
    const WindowScaleChoice choice =
        window_scale_for(width, height, std::getenv(window_scale_variable));
    if (choice.replace) setenv(window_scale_variable, choice.value, 1);
}

// On X11 the media library keeps the icon caption to itself, so the window
// manager is told directly; elsewhere the caption call is all there is.
static void show_icon_caption(const char* icon_caption)
{
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWMInfo(&info) <= 0 || info.subsystem != SDL_SYSWM_X11) return;
    Display* display = info.info.x11.display;
    const Window window = info.info.x11.wmwindow != 0 ? info.info.x11.wmwindow : info.info.x11.window;
    if (display == nullptr || window == 0) return;
    XSetIconName(display, window, icon_caption);
    XFlush(display);
#else
    (void)icon_caption;
#endif
}

bool start_up()
{
    build_world_table();
    // Whole pixels stay sharp when the window is scaled: nearest-neighbour
    // sampling unless the player chose otherwise. The library reads this as it starts.
    setenv(scale_method_variable, "nearest", 0);
    // The library reads its display settings as it starts and opens its window.
    choose_display_path();

    SDL_Init(SDL_INIT_AUDIO | SDL_INIT_VIDEO);
    std::atexit(SDL_Quit);  // also runs on the early failure exits

    if (!open_audio()) {
        std::fprintf(stderr, "Warning: Couldn't set 22050 Hz 8-bit audio\n");
        std::fprintf(stderr, "- Reason: %s\n", SDL_GetError());
        std::exit(1);
    }

    choose_window_scale();
    game.screen = SDL_SetVideoMode(320, 256, 32, SDL_HWSURFACE);
    if (game.screen == nullptr) {
        std::fprintf(stderr, "Failed to open screen!\n");
        return false;
    }
    SDL_WM_SetCaption(game_title, "Pellmora2");
    show_icon_caption("Pellmora2");
    SDL_ShowCursor(SDL_DISABLE);

    game.fullscreen = 0;
    read_start_up_fields();
    if (game.fullscreen != 0) request_fullscreen_toggle();

    std::srand(static_cast<unsigned>(std::time(nullptr)));
    open_joystick();
    return true;
}

void run_game()
{
    if (game.quit_requested == 0) title_loop();
    if (game.quit_requested != 0) return;
    game.keep_music = 0;
    start_world(game.world_number);
    while (play_tick()) {
    }
}

void shut_down()
{
    fade_out_music();
    close_audio();
    close_joystick();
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
