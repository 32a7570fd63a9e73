// The music and fullscreen switches for a platform's own buttons.
#include "shell/switches.h"

#include "assets/music_slots.h"
#include "music/music.h"
#include "shell/base/game_state.h"
#include "shell/input/input.h"

// The tune that the music key of a screen switches on.
static int tune_of_screen(GameScreen screen)
{
    switch (screen) {
    case GameScreen::title: return title_music;
    case GameScreen::world: return world_music(game.world_number);
    case GameScreen::name_entry:
    case GameScreen::game_over: return game.game_over_music;
    case GameScreen::ending: return ending_music;
    }
    return title_music;
}

void music_switch(GameScreen screen)
{
    music_key(tune_of_screen(screen));
}

void fullscreen_switch()
{
    toggle_fullscreen();
}
