// The music in the web page: the page plays each slot's tune as the mixer
// rendered it at build time, looping where the module loops
// (platform/web/platform.js). The rules of which tune plays when, its fade
// and the music key stay the game's.
#include <emscripten.h>

#include "platform/web/web.h"

EM_JS(void, page_play_tune, (int slot), { PellmoraPlatform.music.play(slot); });
EM_JS(void, page_fade_out_tune, (), { PellmoraPlatform.music.fadeOut(); });

// The page's sound starts with the player's first key press or click; a
// tune asked for before it starts then.
bool web_open_audio()
{
    return true;
}

void web_close_audio()
{
    page_fade_out_tune();
}

void web_fade_out_tune()
{
    page_fade_out_tune();
}

void web_play_tune(int slot)
{
    page_play_tune(slot);
}
