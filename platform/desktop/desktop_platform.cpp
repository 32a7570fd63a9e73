// The desktop's table of devices.
#include "platform/desktop/desktop.h"

#include "platform/desktop/display.h"
#include "platform/desktop/mixer.h"
#include "platform/desktop/system.h"

// Binds the game's device calls to the display, mixer and system functions, so that code calling
// through the installed table reaches the media library. The extern declaration in desktop.h gives
// this constant external linkage. Designated initialisers must follow the order of Platform's
// members, so a new entry goes at its member's place.
constexpr Platform desktop_platform{
    .start = start_media,
    .open_audio = open_audio,
    .open_display = open_display,
    .open_joystick = open_joystick,
    .close_joystick = close_joystick,
    .close_audio = close_audio,
    .error_text = media_error,
    .wait = media_wait,
    .poll = media_poll,
    .joystick_button = media_joystick_button,
    .joystick_hat = media_joystick_hat,
    .joystick_axis = media_joystick_axis,
    .set_unicode_translation = media_unicode_translation,
    .screen_must_lock = display_must_lock,
    .lock_screen = display_lock,
    .unlock_screen = display_unlock,
    .screen_pixels = display_pixels,
    .fill_screen = display_fill,
    .present = display_present,
    .toggle_fullscreen = display_toggle_fullscreen,
    .play_tune = mixer_play_tune,
    .fade_out_tune = mixer_fade_out,
};
