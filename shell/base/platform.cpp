// The back-end table with the media library's calls in it, and the game's
// calls that go through it.
#include "shell/base/platform.h"

#include "platform/desktop/display.h"
#include "platform/desktop/mixer.h"
#include "platform/desktop/system.h"

static void record_nothing(const DrawCall&)
{
}
static void record_no_tune(int)
{
}

constexpr Platform native_platform{
    .wait = media_wait,
    .poll = media_poll,
    .joystick_button = media_joystick_button,
    .joystick_hat = media_joystick_hat,
    .joystick_axis = media_joystick_axis,
    .set_unicode_translation = media_unicode_translation,
    .keep_hall_of_fame = media_keep_hall_of_fame,
    .error_text = media_error,
    .screen_must_lock = display_must_lock,
    .lock_screen = display_lock,
    .unlock_screen = display_unlock,
    .screen_pixels = display_pixels,
    .fill_screen = display_fill,
    .present = display_present,
    .toggle_fullscreen = display_toggle_fullscreen,
    .play_module = mixer_play,
    .fade_out_music = mixer_fade_out,
    .note_draw = record_nothing,
    .note_tune = record_no_tune,
};

Platform platform = native_platform;

void wait_ms(uint32_t ms)
{
    platform.wait(ms);
}

bool poll_event()
{
    return platform.poll(game.event);
}

bool joystick_button(int button)
{
    return platform.joystick_button(button);
}

uint8_t joystick_hat()
{
    return platform.joystick_hat();
}

int16_t joystick_axis(int axis)
{
    return platform.joystick_axis(axis);
}

void request_fullscreen_toggle()
{
    platform.toggle_fullscreen();
}

void set_unicode_translation(bool on)
{
    platform.set_unicode_translation(on);
}

void keep_hall_of_fame()
{
    platform.keep_hall_of_fame();
}
