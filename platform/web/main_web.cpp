// Program entry in the web page: the browser's table of devices, and a
// listener that keeps a new Hall of Fame entry at once and hands every
// finished game that may enter the world Hall of Fame to the page. There are
// no arguments to read; the game starts at once, or plays the record the
// page was loaded to watch (watch_web.cpp), and the page thanks the player
// when it ends.
#include <emscripten.h>

#include <array>

#include "platform/frame/frame.h"
#include "platform/web/web.h"
#include "shell/base/listener.h"
#include "shell/base/platform.h"
#include "shell/flow.h"

EM_JS(void, page_program_ended, (int status), { PellmoraPlatform.ended(status); });
EM_JS(void, page_game_ended,
      (const char* record, int length, const char* name, int world, uint32_t pushes, uint32_t moves), {
          PellmoraPlatform.gameEnded(UTF8ToString(record, length), UTF8ToString(name), world, pushes >>> 0,
                                     moves >>> 0);
      });

// The text of the last finished game's record.
static std::array<char, record_text_capacity> record_text;

// A game that started at world 1 and kept every move goes to the page,
// which offers it to the world Hall of Fame. The name is the one typed into
// the Hall of Fame, or empty; it is in the font's code page, of which the
// page takes the ASCII ones and asks again for any other.
static void offer_to_world_table(const FinishedGame& finished)
{
    if (finished.from_saved_world || finished.record == nullptr) return;
    const std::size_t length = write_record_text(*finished.record, record_text);
    if (length == 0) return;
    std::array<char, 13> name{};
    for (std::size_t i = 0; i < finished.name.size() && finished.name[i] != '\0'; ++i) {
        const unsigned char c = static_cast<unsigned char>(finished.name[i]);
        if (c >= 128) {
            name.fill('\0');
            break;
        }
        name[i] = finished.name[i];
    }
    page_game_ended(record_text.data(), static_cast<int>(length), name.data(), finished.world, finished.pushes,
                    finished.moves);
}

constexpr Platform web_platform{
    .start = web_start,
    .open_audio = web_open_audio,
    .open_display = web_open_display,
    .open_joystick = web_open_joystick,
    .close_joystick = web_close_joystick,
    .close_audio = web_close_audio,
    .error_text = web_error,
    .wait = web_wait_ms,
    .poll = web_poll_event,
    .joystick_button = web_joystick_button,
    .joystick_hat = web_joystick_hat,
    .joystick_axis = web_joystick_axis,
    .set_unicode_translation = web_unicode_translation,
    .screen_must_lock = web_must_lock,
    .lock_screen = web_lock,
    .unlock_screen = web_unlock,
    .screen_pixels = frame_pixels,
    .fill_screen = frame_fill,
    .present = web_present,
    .toggle_fullscreen = web_toggle_fullscreen,
    .play_tune = web_play_tune,
    .fade_out_tune = web_fade_out_tune,
};

int main()
{
    platform = web_platform;
    listener.screen_shown = web_screen_shown;
    // A watched game is someone's past game: nothing of it is kept or offered.
    if (!web_start_watching()) {
        listener.hall_of_fame_entered = web_keep_hall_of_fame;
        listener.game_ended = offer_to_world_table;
    }
    const int status = run_program();
    // The game's waits return to the browser, which by now no longer listens
    // for main's return: the page is told directly.
    page_program_ended(status);
    return status;
}
