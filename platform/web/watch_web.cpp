// Watching in the web page. The page hands over a record's text (a game of
// the world table, or a file the player opened) and the game checks it by
// its own rules; a page loaded to watch starts the watch source
// (shell/watch.h) in front of the browser's devices once the viewer has
// pressed a key or clicked, so that the game is seen from its start and its
// tunes are heard. The page (watch.js) shows whose game it is beside the
// picture, with the speed and the pause it reads from here.
#include <emscripten.h>

#include <array>
#include <string_view>

#include "platform/web/web.h"
#include "shell/base/game_record.h"
#include "shell/base/game_state.h"
#include "shell/base/listener.h"
#include "shell/base/platform.h"
#include "shell/base/ticks.h"
#include "shell/watch.h"

// The record's text, as the page holds it: its length, however long; the
// bytes that fit are copied to `out`.
EM_JS(int, page_record_text, (char* out, int capacity), {
    var text = Module.pellmoraWatch ? Module.pellmoraWatch.text : "";
    for (var i = 0; i < text.length && i < capacity; i++) {
        var code = text.charCodeAt(i);
        HEAPU8[out + i] = code < 128 ? code : 63;  // a record is ASCII: a question mark is refused
    }
    return text.length;
});
EM_JS(void, page_record_checked,
      (int ok, const char* reason, int where, int unreadable, int world, uint32_t pushes, uint32_t moves),
      { Module.pellmoraWatch.checked(ok, UTF8ToString(reason), where, unreadable, world, pushes >>> 0, moves >>> 0); });
EM_JS(int, page_watching, (), { return Module.pellmoraWatch && Module.pellmoraWatch.watching ? 1 : 0; });
EM_JS(int, page_viewer_ready, (), { return Module.pellmoraWatch.ready() ? 1 : 0; });
EM_JS(void, page_watch_name, (char* out, int capacity), { stringToUTF8(Module.pellmoraWatch.name, out, capacity); });
EM_JS(double, page_game_time, (), { return PellmoraPlatform.gameTime(); });
EM_JS(void, page_watched_game_ended, (int world, uint32_t pushes, uint32_t moves),
      { Module.pellmoraWatch.ended(world, pushes >>> 0, moves >>> 0); });
// Every wait the game asks for, before the speed shortens it, and every
// poll of the game with the event it got: the page's measurements
// (tests/measure.mjs) time a watched move against these.
EM_JS(void, page_asked_wait, (uint32_t ms), { PellmoraPlatform.timing.note("asked", ms, 0); });
EM_JS(void, page_game_polled, (int type, uint32_t sym), { PellmoraPlatform.timing.note("polled", type, sym); });

namespace {

// The text's room: one byte more than any game's record, to tell a longer text.
std::array<char, record_text_capacity + 1> text;
GameRecord checked;  // a record the page asked about
GameRecord watched;  // the record this page plays
std::array<char, 64> who{};
void (*game_wait)(uint32_t ms) = nullptr;
bool (*game_poll)(InputEvent& event) = nullptr;

// Reads the page's text into `record` and tells the page what it is.
bool check_record(GameRecord& record)
{
    const int length = page_record_text(text.data(), static_cast<int>(text.size()));
    if (length >= static_cast<int>(text.size())) {
        page_record_checked(0, "longer than any game's record", 0, 1, 0, 0, 0);
        return false;
    }
    const WatchableRecord read = read_watchable_record({text.data(), static_cast<std::size_t>(length)}, record);
    if (!read.ok) {
        // The reason is a literal of the game's, ending where its view ends.
        std::array<char, 96> reason{};
        read.reason.copy(reason.data(), reason.size() - 1);
        page_record_checked(0, reason.data(), static_cast<int>(read.where), read.unreadable ? 1 : 0, 0, 0, 0);
        return false;
    }
    page_record_checked(1, "", 0, 0, read.world, read.pushes, read.moves);
    return true;
}

uint64_t game_time_us()
{
    return static_cast<uint64_t>(page_game_time() * 1000.0);
}

void asked_wait(uint32_t ms)
{
    page_asked_wait(ms);
    game_wait(ms);
}

bool noted_poll(InputEvent& event)
{
    const bool got = game_poll(event);
    page_game_polled(got ? event.type : 0, got ? event.sym : 0);
    return got;
}

// The summary of the watched game goes to the page's label; nothing is
// offered to the world Hall of Fame.
void watched_game_ended(const FinishedGame& finished)
{
    page_watched_game_ended(finished.world, finished.pushes, finished.moves);
}

}  // namespace

// The page's question: is the text it holds a whole game to watch? The
// answer comes back through page_record_checked.
extern "C" EMSCRIPTEN_KEEPALIVE int page_check_record()
{
    return check_record(checked) ? 1 : 0;
}

// 1, 2 or 4, with 8 added while paused; 0 when not watching.
extern "C" EMSCRIPTEN_KEEPALIVE int page_watch_state()
{
    if (game.watching == 0) return 0;
    return watch_speed() + (watch_paused() ? 8 : 0);
}

bool web_start_watching()
{
    if (page_watching() == 0) return false;
    // Checked before the page was loaded to watch; a new version of the
    // site with other worlds may have come in between.
    if (!check_record(watched)) return false;
    while (page_viewer_ready() == 0) web_wait_ms(50);
    page_watch_name(who.data(), static_cast<int>(who.size()));
    start_watching(watched, who.data(), game_time_us);
    game_wait = platform.wait;
    platform.wait = asked_wait;
    game_poll = platform.poll;
    platform.poll = noted_poll;
    listener.game_ended = watched_game_ended;
    return true;
}
