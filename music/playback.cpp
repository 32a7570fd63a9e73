// Starting, stopping and switching the background music.
#include "music/music.h"
#include "shell/base/game_state.h"
#include "shell/base/listener.h"
#include "shell/base/platform.h"

void fade_out_music()
{
    platform.fade_out_tune();
}

void play_music(int slot)
{
    listener.tune_started(slot);
    // The old tune fades before the mixer lets it go.
    fade_out_music();
    platform.play_tune(slot);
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
