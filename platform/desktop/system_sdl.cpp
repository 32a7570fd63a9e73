// Start, timer, event queue and joystick of the media library.
#include <SDL.h>

#include <cstdlib>
#if defined(__linux__)
#include <sys/prctl.h>
#endif

#include "platform/desktop/display.h"
#include "platform/desktop/display_path.h"
#include "platform/desktop/system.h"
#include "platform/desktop/window_scale.h"
#include "platform/frame/shown_screen.h"
#include "shell/base/game_state.h"

void start_media()
{
    // Whole pixels stay sharp when the window is scaled: nearest-neighbour
    // sampling unless the player chose otherwise. The library reads this and
    // its display settings as it starts and opens its window.
    setenv(scale_method_variable, "nearest", 0);
    choose_display_path();
    SDL_Init(SDL_INIT_AUDIO | SDL_INIT_VIDEO);
    std::atexit(SDL_Quit);
}

// Lets the system end this thread's sleeps as close to their time as it can.
// By default it may run each one up to 50 us late, to save wake-ups, and
// that comes on top of every wait. Done once, by the first real wait.
static bool sleep_precisely()
{
#if defined(__linux__)
    return prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL) == 0;
#else
    return false;
#endif
}

void media_wait(uint32_t ms)
{
    // A fixed wait, not a frame clock: the drawing before it comes on top.
    [[maybe_unused]] static const bool precise = sleep_precisely();
    SDL_Delay(ms);
}

bool media_poll(InputEvent& event)
{
    SDL_Event polled;
    if (SDL_PollEvent(&polled) == 0) return false;
    // A window that was covered may have lost its picture: the next pushes repaint it.
    if (polled.type == SDL_VIDEOEXPOSE) forget_shown_screen();
    event.type = polled.type;
    if (polled.type == SDL_KEYDOWN || polled.type == SDL_KEYUP) {
        event.sym = polled.key.keysym.sym;
        event.unicode = polled.key.keysym.unicode;
    } else {
        event.sym = 0;
        event.unicode = 0;
    }
    return true;
}

bool media_joystick_button(int button)
{
    return game.joystick != nullptr && SDL_JoystickGetButton(game.joystick, button) != 0;
}

uint8_t media_joystick_hat()
{
    return game.joystick != nullptr ? SDL_JoystickGetHat(game.joystick, 0) : SDL_HAT_CENTERED;
}

int16_t media_joystick_axis(int axis)
{
    return game.joystick != nullptr ? SDL_JoystickGetAxis(game.joystick, axis) : 0;
}

void open_joystick()
{
    SDL_InitSubSystem(SDL_INIT_JOYSTICK);
    if (SDL_NumJoysticks() > 0) game.joystick = SDL_JoystickOpen(0);
}

void close_joystick()
{
    if (game.joystick != nullptr && SDL_JoystickOpened(0) != 0) SDL_JoystickClose(game.joystick);
    game.joystick = nullptr;
}

void media_unicode_translation(bool on)
{
    SDL_EnableUNICODE(on ? 1 : 0);
}

const char* media_error()
{
    return SDL_GetError();
}
