// The two reactions to input that every screen shares.
#include "shell/base/game_state.h"
#include "shell/base/keys.h"
#include "shell/base/platform.h"
#include "shell/shell.h"

void consume_key()
{
    game.event.sym = key_consumed;
}

void toggle_fullscreen()
{
    // The flag flips whatever the display answers.
    game.fullscreen = game.fullscreen == 0 ? 1 : 0;
    request_fullscreen_toggle();
}
