// The seam through which tests drive the game headless: a virtual clock in
// place of real waits, joystick readings in place of a device, a record of
// every drawing operation, rectangle pushed to the display, fullscreen
// request and tune started or faded, and a screen lock that can be made to
// fail. The game binary leaves it inactive.
#pragma once

#include <array>
#include <cstdint>

struct JoystickReading {
    std::array<uint8_t, 2> buttons{};  // button 0 (fire) and button 1, 1 when pressed
    uint8_t hat = 0;                   // hat 0, as the media library reports it
    std::array<int16_t, 2> axes{};     // axis 0 (horizontal) and axis 1 (vertical)
};

// One drawing operation as the game asked for it, before any clipping: what
// was drawn and where, never the pixels, so that a trace of it outlives a
// redrawing of the art.
struct DrawCall {
    enum class Kind : uint8_t {
        clear,   // the whole screen to colour 0
        fill,    // fill_box: corners (x, y) and (x2, y2), colour
        blit,    // blit_image: image, (x, y), width, height, stride
        sprite,  // draw_sprite: image (the frame) at (x, y)
        text,    // draw_text: text, length, (x, y), colour
        pixel,   // one pixel at (x, y), colour
        ripple,  // the ending's ripple strip turned one pixel
    };
    Kind kind = Kind::clear;
    int32_t x = 0, y = 0;
    int32_t x2 = 0, y2 = 0;
    int32_t width = 0, height = 0, stride = 0;
    const uint8_t* image = nullptr;
    const char* text = nullptr;
    int32_t length = 0;
    uint8_t colour = 0;
};

struct TestSeam {
    bool active = false;       // waits are virtual and the joystick reads `joystick`
    uint64_t now_ms = 0;       // virtual milliseconds waited so far
    void (*on_wait)(uint32_t ms) = nullptr;                  // after every virtual wait
    void (*on_update)(int x, int y, int w, int h) = nullptr;  // every rectangle pushed
    void (*on_play_music)(int slot) = nullptr;                // every tune started
    void (*on_fade_out_music)() = nullptr;                    // every fade-out asked for
    void (*on_draw)(const DrawCall& call) = nullptr;          // every drawing operation
    void (*on_fullscreen_toggle)() = nullptr;                 // every fullscreen switch asked for
    // Asked before every screen lock; true makes the lock fail as if the
    // library had refused it (the library's own lock never does).
    bool (*refuse_lock)() = nullptr;
    JoystickReading joystick{};
    uint64_t locks = 0;        // screen locks taken, counted also in the game
    uint64_t unlocks = 0;      // screen locks released
    uint64_t pushes = 0;       // rectangles that reached the display, counted also in the game
};

extern TestSeam test_seam;

// Hands a drawing operation to the tests' recorder, if one listens.
inline void report_draw(const DrawCall& call)
{
    if (test_seam.on_draw != nullptr) test_seam.on_draw(call);
}
