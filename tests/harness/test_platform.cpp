// The test back-end: each entry notes what the game asked for and, where a
// device must still act (the screen, the mixer), hands it on to the test
// program's devices.
#include "harness/test_platform.h"

#include "harness/test_devices.h"

// Stands between the game and the test program's devices, with test_seam as the state both sides
// share. install_test_platform copies the devices' table and puts the functions below over some of
// its entries; the game then calls them through `platform` and `listener`. Each one reads its
// answer from the seam or notes the call there, and several pass the call on to the devices. Tests
// must set their hooks after the install, because it empties the seam.
TestSeam test_seam;

namespace {

const Platform& devices()
{
    return *test_devices.table;
}

void virtual_wait(uint32_t ms)
{
    // The clock moves before the hook runs, so a hook reading now_ms sees the time after the wait.
    test_seam.now_ms += ms;
    if (test_seam.on_wait != nullptr) test_seam.on_wait(ms);
}

bool queued_event(InputEvent& event)
{
    if (test_seam.events.empty()) return false;
    event = test_seam.events.front();
    test_seam.events.pop_front();
    return true;
}

void noted_translation(bool on)
{
    test_seam.unicode_translation = on;
}

const char* error_text()
{
    return test_seam.error != nullptr ? test_seam.error : devices().error_text();
}

bool scripted_button(int button)
{
    // at() throws for a button other than 0 and 1, so a wrong number fails the test instead of
    // reading past the array.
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

bool lock_needed()
{
    return test_seam.must_lock || devices().screen_must_lock();
}

bool counted_lock()
{
    // The hook is asked first: a lock it refuses neither reaches the devices nor counts in
    // `locks`.
    if (test_seam.refuse_lock != nullptr && test_seam.refuse_lock()) return false;
    if (!devices().lock_screen()) return false;
    ++test_seam.locks;
    return true;
}

void counted_unlock()
{
    devices().unlock_screen();
    ++test_seam.unlocks;
}

bool recorded_present(int x, int y, int width, int height)
{
    // The hook hears of each rectangle, even one the devices then fail to show; only `pushes` is
    // limited to those that got through.
    if (test_seam.on_update != nullptr) test_seam.on_update(x, y, width, height);
    const bool reached = devices().present(x, y, width, height);
    if (reached) ++test_seam.pushes;
    return reached;
}

void recorded_fullscreen_toggle()
{
    if (test_seam.on_fullscreen_toggle != nullptr) test_seam.on_fullscreen_toggle();
    devices().toggle_fullscreen();
}

void recorded_fade_out()
{
    if (test_seam.on_fade_out_music != nullptr) test_seam.on_fade_out_music();
    devices().fade_out_tune();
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
    // The whole table is copied first, so an entry not replaced below stays the devices' own.
    // Copying later would undo the replacements.
    platform = devices();
    platform.error_text = error_text;
    platform.wait = virtual_wait;
    platform.poll = queued_event;
    platform.set_unicode_translation = noted_translation;
    platform.joystick_button = scripted_button;
    platform.joystick_hat = scripted_hat;
    platform.joystick_axis = scripted_axis;
    platform.screen_must_lock = lock_needed;
    platform.lock_screen = counted_lock;
    platform.unlock_screen = counted_unlock;
    platform.present = recorded_present;
    platform.toggle_fullscreen = recorded_fullscreen_toggle;
    platform.fade_out_tune = recorded_fade_out;
    // Resetting has to come before the two assignments, or it would take the recorders out again.
    reset_listener();
    listener.drew = recorded_draw;
    listener.tune_started = recorded_tune;
}

void use_real_waits(bool real)
{
    platform.wait = real ? devices().wait : virtual_wait;
}
