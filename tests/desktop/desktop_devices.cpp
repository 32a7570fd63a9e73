// The desktop tests' devices: the media library's own, with its dummy
// drivers, so that its screen, its fills and pushes and its mixer stay
// pinned by tests.
#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdio>
#include <cstdlib>

#include "harness/test_devices.h"
#include "platform/desktop/desktop.h"
#include "shell/base/game_state.h"

namespace {

// The mixer's thread must stop before the process tears itself down.
void close_everything()
{
    desktop_platform.close_audio();
    SDL_Quit();
}

void open_devices()
{
    desktop_platform.start();
    std::atexit(close_everything);
    if (!desktop_platform.open_audio()) {
        std::fprintf(stderr, "desktop tests: no audio: %s\n", SDL_GetError());
        std::abort();
    }
    if (SDL_SetVideoMode(screen_width, screen_height, 32, SDL_HWSURFACE) == nullptr) {
        std::fprintf(stderr, "desktop tests: no screen: %s\n", SDL_GetError());
        std::abort();
    }
}

void reset_devices()
{
    // A scenario that ran the shutdown closed the audio: open it again.
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    if (Mix_QuerySpec(&frequency, &format, &channels) == 0 && !desktop_platform.open_audio()) std::abort();
    // A tune the last scenario left loaded is freed, not dropped with the state.
    if (game.current_music != nullptr) {
        Mix_HaltMusic();
        Mix_FreeMusic(game.current_music);
        game.current_music = nullptr;
    }
    SDL_Event drained;
    while (SDL_PollEvent(&drained) != 0) {
    }
    SDL_EnableUNICODE(0);
    // A scenario that switched to fullscreen leaves the window to the next.
    if ((SDL_GetVideoSurface()->flags & SDL_FULLSCREEN) != 0) desktop_platform.toggle_fullscreen();
    SDL_FillRect(SDL_GetVideoSurface(), nullptr, 0);
}

// A whole program run inside a test may have set the video mode again.
void attach_screen()
{
    game.screen = SDL_GetVideoSurface();
}

}  // namespace

const TestDevices test_devices{&desktop_platform, open_devices, reset_devices, attach_screen};
