// The seam through which tests drive the game headless: a virtual clock in
// place of real waits, joystick readings in place of a device, and a record
// of every rectangle pushed to the display and of every tune started or
// faded. The game binary leaves it inactive.
#pragma once

#include <array>
#include <cstdint>

struct JoystickReading {
    std::array<uint8_t, 2> buttons{};  // button 0 (fire) and button 1, 1 when pressed
    uint8_t hat = 0;                   // hat 0, as the media library reports it
    std::array<int16_t, 2> axes{};     // axis 0 (horizontal) and axis 1 (vertical)
};

struct TestSeam {
    bool active = false;       // waits are virtual and the joystick reads `joystick`
    uint64_t now_ms = 0;       // virtual milliseconds waited so far
    void (*on_wait)(uint32_t ms) = nullptr;                  // after every virtual wait
    void (*on_update)(int x, int y, int w, int h) = nullptr;  // every rectangle pushed
    void (*on_play_music)(int slot) = nullptr;                // every tune started
    void (*on_fade_out_music)() = nullptr;                    // every fade-out asked for
    JoystickReading joystick{};
    uint64_t locks = 0;        // screen locks taken, counted also in the game
    uint64_t unlocks = 0;      // screen locks released
    uint64_t pushes = 0;       // rectangles that reached the display, counted also in the game
};

extern TestSeam test_seam;
