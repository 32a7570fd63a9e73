// The table of the screen in memory and of no other device.
#include "platform/frame/memory_platform.h"

#include "platform/frame/frame.h"

namespace {

void nothing()
{
}
bool yes()
{
    return true;
}
bool no()
{
    return false;
}
bool open_nothing(const char*, const char*)
{
    return true;
}
const char* no_reason()
{
    return "";
}
void no_wait(uint32_t)
{
}
// The event is left untouched, so its fields mean nothing after this false.
bool no_event(InputEvent&)
{
    return false;
}
bool no_button(int)
{
    return false;
}
uint8_t centred_hat()
{
    return 0;
}
int16_t centred_axis(int)
{
    return 0;
}
void no_translation(bool)
{
}
void silence(int)
{
}

}  // namespace

// A constexpr object is normally private to its file; the extern declaration in the included
// header gives this one external linkage.
constexpr Platform memory_platform{
    .start = nothing,
    .open_audio = yes,
    .open_display = open_nothing,
    .open_joystick = nothing,
    .close_joystick = nothing,
    .close_audio = nothing,
    .error_text = no_reason,
    .wait = no_wait,
    .poll = no_event,
    .joystick_button = no_button,
    .joystick_hat = centred_hat,
    .joystick_axis = centred_axis,
    .set_unicode_translation = no_translation,
    .screen_must_lock = no,
    .lock_screen = yes,
    .unlock_screen = nothing,
    .screen_pixels = frame_pixels,
    .fill_screen = frame_fill,
    .present = frame_present,
    .toggle_fullscreen = nothing,
    .play_tune = silence,
    .fade_out_tune = nothing,
};
