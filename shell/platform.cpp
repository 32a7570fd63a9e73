// Timer, event queue, joystick and window calls of the media library.
#include "shell/platform.h"

#include <SDL.h>
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <sys/prctl.h>
#endif

#include "gfx/screen.h"
#include "shell/game_state.h"
#include "shell/seam.h"

TestSeam test_seam;

// Lets the system end this thread's sleeps as close to their time as it can.
// By default it may run each one up to 50 us late, to save wake-ups, and
// that comes on top of every wait. Done once, by the first real wait.
static bool sleep_precisely()
{
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
    return prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL) == 0;
#else
    return false;
#endif
}

void wait_ms(uint32_t ms)
{
    if (!test_seam.active) {
        // A fixed wait, not a frame clock: the drawing before it comes on top.
        [[maybe_unused]] static const bool precise = sleep_precisely();
        SDL_Delay(ms);
        return;
    }
    test_seam.now_ms += ms;
    if (test_seam.on_wait != nullptr) test_seam.on_wait(ms);
}

bool poll_event()
{
    SDL_Event polled;
    if (SDL_PollEvent(&polled) == 0) return false;
    // A window that was covered may have lost its picture: the next pushes repaint it.
    if (polled.type == SDL_VIDEOEXPOSE) forget_shown_screen();
    game.event.type = polled.type;
    if (polled.type == SDL_KEYDOWN || polled.type == SDL_KEYUP) {
        game.event.sym = polled.key.keysym.sym;
        game.event.unicode = polled.key.keysym.unicode;
    } else {
        game.event.sym = 0;
        game.event.unicode = 0;
    }
    return true;
}

bool joystick_button(int button)
{
    if (test_seam.active) return test_seam.joystick.buttons.at(button) != 0;
    return game.joystick != nullptr && SDL_JoystickGetButton(game.joystick, button) != 0;
}

uint8_t joystick_hat()
{
    if (test_seam.active) return test_seam.joystick.hat;
    return game.joystick != nullptr ? SDL_JoystickGetHat(game.joystick, 0) : SDL_HAT_CENTERED;
}

int16_t joystick_axis(int axis)
{
    if (test_seam.active) return test_seam.joystick.axes.at(axis);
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

void request_fullscreen_toggle()
{
    if (test_seam.on_fullscreen_toggle != nullptr) test_seam.on_fullscreen_toggle();
    if (game.screen != nullptr) SDL_WM_ToggleFullScreen(game.screen);
    forget_shown_screen();
}

void set_unicode_translation(bool on)
{
    SDL_EnableUNICODE(on ? 1 : 0);
}
