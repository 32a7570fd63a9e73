// The test back-end: each entry notes what the game asked for and, where a
// device must still act (the screen, the mixer), hands it on to the library.
#include "harness/test_platform.h"

TestSeam test_seam;

namespace {

void virtual_wait(uint32_t ms)
{
    test_seam.now_ms += ms;
    if (test_seam.on_wait != nullptr) test_seam.on_wait(ms);
}

bool scripted_button(int button)
{
    return test_seam.joystick.buttons.at(button) != 0;
}

uint8_t scripted_hat()
{
    return test_seam.joystick.hat;
}

int16_t scripted_axis(int axis)
{
    return test_seam.joystick.axes.at(axis);
}

bool counted_lock()
{
    if (test_seam.refuse_lock != nullptr && test_seam.refuse_lock()) return false;
    if (!native_platform.lock_screen()) return false;
    ++test_seam.locks;
    return true;
}

void counted_unlock()
{
    native_platform.unlock_screen();
    ++test_seam.unlocks;
}

bool recorded_present(int x, int y, int width, int height)
{
    if (test_seam.on_update != nullptr) test_seam.on_update(x, y, width, height);
    const bool reached = native_platform.present(x, y, width, height);
    if (reached) ++test_seam.pushes;
    return reached;
}

void recorded_fullscreen_toggle()
{
    if (test_seam.on_fullscreen_toggle != nullptr) test_seam.on_fullscreen_toggle();
    native_platform.toggle_fullscreen();
}

void recorded_fade_out()
{
    if (test_seam.on_fade_out_music != nullptr) test_seam.on_fade_out_music();
    native_platform.fade_out_music();
}

void recorded_draw(const DrawCall& call)
{
    if (test_seam.on_draw != nullptr) test_seam.on_draw(call);
}

void recorded_tune(int slot)
{
    if (test_seam.on_play_music != nullptr) test_seam.on_play_music(slot);
}

}  // namespace

void install_test_platform()
{
    test_seam = TestSeam{};
    platform = native_platform;
    platform.wait = virtual_wait;
    platform.joystick_button = scripted_button;
    platform.joystick_hat = scripted_hat;
    platform.joystick_axis = scripted_axis;
    platform.lock_screen = counted_lock;
    platform.unlock_screen = counted_unlock;
    platform.present = recorded_present;
    platform.toggle_fullscreen = recorded_fullscreen_toggle;
    platform.fade_out_music = recorded_fade_out;
    platform.note_draw = recorded_draw;
    platform.note_tune = recorded_tune;
}

void use_real_waits(bool real)
{
    platform.wait = real ? native_platform.wait : virtual_wait;
}
