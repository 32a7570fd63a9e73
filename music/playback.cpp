// Starting, stopping and switching the background music.
#include "assets/music_modules.h"
#include "music/music.h"
#include "shell/base/game_state.h"
#include "shell/base/platform.h"

void fade_out_music()
{
    platform.fade_out_music();
}

void play_music(int slot)
{
    platform.note_tune(slot);
    play_module(music_modules[slot]);
}

void play_module(std::span<const uint8_t> module)
{
    // The old tune fades before the mixer lets it go.
    fade_out_music();
    platform.play_module(module);
}

void music_key(int slot)
{
    if (game.music_on != 0) {
        fade_out_music();
        game.music_on = 0;
    } else {
        game.music_on = 1;
        play_music(slot);
    }
}
