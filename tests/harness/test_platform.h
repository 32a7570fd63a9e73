// The back-end that tests, benchmarks and tools switch the game to, on top of
// the devices the test program runs on (harness/test_devices.h): a virtual
// clock in place of real waits, an event queue the test fills, joystick
// readings in place of a device, a record of every drawing operation,
// rectangle pushed to the display, fullscreen request and tune started or
// faded, and a screen lock that can be made to fail or to be needed.
#pragma once

#include <array>
#include <cstdint>
#include <deque>

#include "shell/base/listener.h"
#include "shell/base/platform.h"

struct JoystickReading {
    std::array<uint8_t, 2> buttons{};  // button 0 (fire) and button 1, 1 when pressed
    uint8_t hat = 0;                   // hat 0, as the media library reports it
    std::array<int16_t, 2> axes{};     // axis 0 (horizontal) and axis 1 (vertical)
};

struct TestSeam {
    uint64_t now_ms = 0;                                      // virtual milliseconds waited so far
    void (*on_wait)(uint32_t ms) = nullptr;                   // after every virtual wait
    void (*on_update)(int x, int y, int w, int h) = nullptr;  // every rectangle pushed, as asked for
    void (*on_play_music)(int slot) = nullptr;                // every tune started
    void (*on_fade_out_music)() = nullptr;                    // every fade-out asked for
    void (*on_draw)(const DrawCall& call) = nullptr;          // every drawing operation
    void (*on_fullscreen_toggle)() = nullptr;                 // every fullscreen switch asked for
    // Asked before every screen lock; true makes the lock fail as if the
    // devices had refused it (no real lock ever does).
    bool (*refuse_lock)() = nullptr;
    bool must_lock = false;       // the screen needs the lock, as a hardware surface does
    const char* error = nullptr;  // the devices' error text in place of their own
    JoystickReading joystick{};
    std::deque<InputEvent> events;     // polled one at a time, oldest first
    bool unicode_translation = false;  // as the game last set it
    uint64_t locks = 0;                // screen locks taken
    uint64_t unlocks = 0;              // screen locks released
    uint64_t pushes = 0;               // rectangles that reached the display
};

extern TestSeam test_seam;

// Empties test_seam and points the game's back-end and listener at it:
// virtual waits, the queue, the scripted joystick, the recorders and the
// counted lock, on top of the test program's devices.
void install_test_platform();

// Real waits of the devices instead of the virtual clock, or back.
void use_real_waits(bool real);
