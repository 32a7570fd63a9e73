// Waits, input events and the joystick in the web page: the browser's
// timers, keys and gamepads, through the browser's half of the platform
// layer (platform/web/platform.js), which has already turned each key into
// the game's numbers.
#include <emscripten.h>

#include <array>

#include "platform/web/web.h"
#include "shell/base/game_state.h"
#include "shell/save/save_file.h"

// Returns to the browser until `ms` have passed: the page draws, plays and
// takes keys meanwhile, and the game goes on where it waited.
EM_ASYNC_JS(void, page_wait, (double ms), { await PellmoraPlatform.wait(ms); });
EM_JS(int, page_poll, (uint32_t * event), { return PellmoraPlatform.poll(event); });
EM_JS(int, page_joystick_button, (int button), { return PellmoraPlatform.stick.button(button); });
EM_JS(int, page_joystick_hat, (), { return PellmoraPlatform.stick.hat(); });
EM_JS(int, page_joystick_axis, (int axis), { return PellmoraPlatform.stick.axis(axis); });
EM_JS(void, page_open_joystick, (), { PellmoraPlatform.stick.open(); });
EM_JS(void, page_close_joystick, (), { PellmoraPlatform.stick.close(); });
EM_JS(void, page_text_entry, (int on), { PellmoraPlatform.setTextEntry(on != 0); });

// The page has nothing to start: its keys, timers and gamepads are there.
void web_start()
{
}

void web_wait_ms(uint32_t ms)
{
    // A fixed wait, not a frame clock: the drawing before it comes on top.
    page_wait(ms);
}

bool web_poll_event(InputEvent& event)
{
    std::array<uint32_t, 3> polled{};
    if (page_poll(polled.data()) == 0) return false;
    event.type = static_cast<uint8_t>(polled[0]);
    event.sym = polled[1];
    event.unicode = static_cast<uint16_t>(polled[2]);
    return true;
}

bool web_joystick_button(int button)
{
    return page_joystick_button(button) != 0;
}

uint8_t web_joystick_hat()
{
    return static_cast<uint8_t>(page_joystick_hat());
}

int16_t web_joystick_axis(int axis)
{
    return static_cast<int16_t>(page_joystick_axis(axis));
}

// A browser shows a gamepad only once a button was pressed on the page: the
// page takes the first one it reports from then on.
void web_open_joystick()
{
    page_open_joystick();
}

void web_close_joystick()
{
    page_close_joystick();
}

void web_unicode_translation(bool on)
{
    page_text_entry(on ? 1 : 0);
}

void web_keep_hall_of_fame()
{
    // Only the save key stores a world: the file keeps the world it holds.
    const uint16_t world = game.world_number;
    read_saved_world();
    write_save_file();
    game.world_number = world;
}

// Nothing of the page's fails with a reason to tell.
const char* web_error()
{
    return "";
}
