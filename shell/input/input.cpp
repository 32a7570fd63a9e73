// The reactions to input that every screen shares.
#include "shell/input/input.h"

#include "music/music.h"
#include "shell/base/game_state.h"
#include "shell/base/keys.h"
#include "shell/base/platform.h"
#include "shell/base/ticks.h"

void consume_key()
{
    game.event.sym = key_consumed;
}

void toggle_fullscreen()
{
    // The flag flips whatever the display answers.
    game.fullscreen = game.fullscreen == 0 ? 1 : 0;
    platform.toggle_fullscreen();
}

bool wait_and_poll()
{
    platform.wait(tick_ms);
    platform.poll(game.event);
    if (game.event.type != event_quit) return true;
    game.quit_requested = 1;
    return false;
}

bool shared_key(uint32_t sym, int tune)
{
    switch (sym) {
    case key_keypad_enter: toggle_fullscreen(); return true;
    case key_m: music_key(tune); return true;
    default: return false;
    }
}
