// The music in the web page: the page plays each tune as the mixer rendered
// it at build time, looping where the module loops (web/platform.js). The
// rules of which tune plays when, its fade and the music key stay the game's.
#include <emscripten.h>

#include "assets/music_modules.h"
#include "platform/desktop/mixer.h"

EM_JS(void, web_play_tune, (int slot), { PellmoraPlatform.music.play(slot); });
EM_JS(void, web_fade_out_tune, (), { PellmoraPlatform.music.fadeOut(); });

// The page's sound starts with the player's first key press or click; a
// tune asked for before it starts then.
bool open_audio()
{
    return true;
}

void close_audio()
{
    web_fade_out_tune();
}

void mixer_fade_out()
{
    web_fade_out_tune();
}

// The page holds the tune rendered from each of the game's modules (the
// program holds only a byte for each, web/tune_slots.cpp); the game goes on
// silent for a module that is none of them.
void mixer_play(std::span<const uint8_t> module)
{
    for (std::size_t slot = 0; slot < music_modules.size(); ++slot) {
        if (music_modules[slot].data() == module.data()) {
            web_play_tune(static_cast<int>(slot));
            return;
        }
    }
    web_fade_out_tune();
}
