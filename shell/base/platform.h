// The back-end of every wait, input reading, screen access and tune: one
// table of calls, `platform`, through which the game reaches the media
// library. The game binary leaves it pointing at the library; a test or a
// tool points entries of its own at a virtual clock, a scripted joystick, a
// recorder or a refused lock. The game's code never asks which it runs on.
#pragma once

#include <cstdint>
#include <span>

#include "shell/base/game_state.h"

// One drawing operation as the game asked for it, before any clipping: what
// was drawn and where, never the pixels, so that a record of it outlives a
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

// Every call the game makes to the devices while it runs. Start-up and
// shutdown call the platform files directly (platform/desktop/system.h, platform/desktop/display.h,
// platform/desktop/mixer.h), as nothing needs to stand in for them.
struct Platform {
    // Waits, events and the joystick (shell/system_sdl.cpp).
    void (*wait)(uint32_t ms);            // blocks for `ms` from the call
    bool (*poll)(InputEvent& event);      // at most one event; false, `event` untouched, when none
    bool (*joystick_button)(int button);  // joystick 0; neutral without one
    uint8_t (*joystick_hat)();
    int16_t (*joystick_axis)(int axis);
    void (*set_unicode_translation)(bool on);  // characters of key events on or off
    void (*keep_hall_of_fame)();               // a name has just entered the Hall of Fame
    const char* (*error_text)();               // why the library's last call failed

    // The screen (gfx/display_sdl.cpp).
    bool (*screen_must_lock)();  // whether direct writes need the lock
    bool (*lock_screen)();       // false when the lock is refused
    void (*unlock_screen)();
    uint32_t* (*screen_pixels)();  // 320 x 256 words; taken after locking
    // A box of 16-bit corner and 16-bit size, as the library's rectangles
    // hold them, clipped to the screen.
    void (*fill_screen)(int16_t x, int16_t y, uint16_t width, uint16_t height, uint32_t value);
    // A rectangle to show, before clipping; true when it reached the display.
    bool (*present)(int x, int y, int width, int height);
    void (*toggle_fullscreen)();

    // The music (music/mixer_sdl.cpp).
    void (*play_module)(std::span<const uint8_t> module);  // the tune so far freed first
    void (*fade_out_music)();                              // over 5 ms; the module stays loaded

    // What the game asked for, handed to a recorder; nothing in the game.
    void (*note_draw)(const DrawCall& call);
    void (*note_tune)(int slot);
};

// The media library's calls, and the table the game calls through: a copy
// of them until someone points an entry elsewhere.
extern const Platform native_platform;
extern Platform platform;

// Hands a drawing operation to the recorder.
inline void report_draw(const DrawCall& call)
{
    platform.note_draw(call);
}

// Every wait of the game: blocks for `ms` milliseconds from the call, so the
// time spent drawing since the last wait comes on top of it.
void wait_ms(uint32_t ms);

// Polls at most one event into game.event; the record is left as it was when
// the queue is empty. Returns whether an event arrived.
bool poll_event();

// Joystick 0 readings; neutral (not pressed, centred, 0) without a joystick.
bool joystick_button(int button);
uint8_t joystick_hat();
int16_t joystick_axis(int axis);

// Asks the display to switch between windowed and fullscreen.
void request_fullscreen_toggle();

// Switches the character translation of key events on or off (name entry).
void set_unicode_translation(bool on);

// Called by the game-over summary right after a name has entered the Hall of
// Fame. The desktop keeps the table until the program ends, when the save
// file is written; a web page is closed rather than ended, so there the file
// is written now.
void keep_hall_of_fame();
