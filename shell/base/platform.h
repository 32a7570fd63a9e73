// The devices the game runs on: one table of calls, `platform`, that a
// platform fills in before the game starts (platform/desktop/ with the media
// library, platform/web/ in the browser; the tests' own in tests/harness/).
// The game reaches every device through it, always as platform.entry(...),
// and never asks which platform it runs on. What the game tells about itself
// goes to the listener (shell/base/listener.h), not here.
#pragma once

#include <cstdint>

#include "shell/base/game_state.h"

// The screen every platform provides: 320 x 256 pixels of 0x00RRGGBB, 320
// words a row.
constexpr int screen_width = 320;
constexpr int screen_height = 256;

struct Platform {
    // Start-up and shutdown, called by the flow in its fixed order.
    void (*start)();       // before anything else; its own shutdown runs at exit
    bool (*open_audio)();  // false on failure, error_text tells why
    // Sets the 320 x 256 screen into game.screen and names the window; false
    // when the screen cannot be set.
    bool (*open_display)(const char* caption, const char* icon_caption);
    void (*open_joystick)();  // joystick 0 into game.joystick, if one is present
    void (*close_joystick)();
    void (*close_audio)();        // the tune still loaded is freed first
    const char* (*error_text)();  // why the last call of the devices failed

    // Waits, events and the joystick.
    void (*wait)(uint32_t ms);            // blocks for `ms` from the call
    bool (*poll)(InputEvent& event);      // at most one event; false, `event` untouched, when none
    bool (*joystick_button)(int button);  // joystick 0; neutral without one
    uint8_t (*joystick_hat)();
    int16_t (*joystick_axis)(int axis);
    void (*set_unicode_translation)(bool on);  // characters of key events on or off

    // The screen.
    bool (*screen_must_lock)();  // whether direct writes need the lock
    bool (*lock_screen)();       // false when the lock is refused
    void (*unlock_screen)();
    uint32_t* (*screen_pixels)();  // taken after locking
    // A box of 16-bit corner and 16-bit size, as the media library's
    // rectangles hold them, clipped to the screen.
    void (*fill_screen)(int16_t x, int16_t y, uint16_t width, uint16_t height, uint32_t value);
    // A rectangle to show, before clipping; true when it reached the display.
    bool (*present)(int x, int y, int width, int height);
    void (*toggle_fullscreen)();

    // The music: the tune of a music slot (0 to music_slot_count - 1),
    // looping forever in place of the one so far, or silence when it cannot
    // be played; and the fade-out of the playing tune over 5 ms.
    void (*play_tune)(int slot);
    void (*fade_out_tune)();
};

// The table the game calls through; empty until a platform fills it in.
extern Platform platform;
