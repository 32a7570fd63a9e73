// Program entry in the web page: the browser's table of devices, and a
// listener that keeps a new Hall of Fame entry at once. There are no
// arguments to read; the game starts at once and the page thanks the player
// when it ends.
#include <emscripten.h>

#include "platform/frame/frame.h"
#include "platform/web/web.h"
#include "shell/base/listener.h"
#include "shell/base/platform.h"
#include "shell/flow.h"

EM_JS(void, page_program_ended, (int status), { PellmoraPlatform.ended(status); });

constexpr Platform web_platform{
    .start = web_start,
    .open_audio = web_open_audio,
    .open_display = web_open_display,
    .open_joystick = web_open_joystick,
    .close_joystick = web_close_joystick,
    .close_audio = web_close_audio,
    .error_text = web_error,
    .wait = web_wait_ms,
    .poll = web_poll_event,
    .joystick_button = web_joystick_button,
    .joystick_hat = web_joystick_hat,
    .joystick_axis = web_joystick_axis,
    .set_unicode_translation = web_unicode_translation,
    .screen_must_lock = web_must_lock,
    .lock_screen = web_lock,
    .unlock_screen = web_unlock,
    .screen_pixels = frame_pixels,
    .fill_screen = frame_fill,
    .present = web_present,
    .toggle_fullscreen = web_toggle_fullscreen,
    .play_tune = web_play_tune,
    .fade_out_tune = web_fade_out_tune,
};

int main()
{
    platform = web_platform;
    listener.hall_of_fame_entered = web_keep_hall_of_fame;
    const int status = run_program();
    // The game's waits return to the browser, which by now no longer listens
    // for main's return: the page is told directly.
    page_program_ended(status);
    return status;
}
