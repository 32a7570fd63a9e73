// The audio device and the music channel of the mixer.
#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdio>

#include "assets/music_modules.h"
#include "platform/desktop/desktop.h"
#include "platform/desktop/mixer.h"
#include "shell/base/game_state.h"

bool open_audio()
{
    return Mix_OpenAudio(22050, AUDIO_U8, 1, 512) == 0;
}

void close_audio()
{
    // The tune still loaded is freed first: closing the mixer under it would
    // leave its samples behind.
    if (game.current_music != nullptr) Mix_FreeMusic(game.current_music);
    game.current_music = nullptr;
    Mix_CloseAudio();
}

void mixer_fade_out()
{
    Mix_FadeOutMusic(5);
}

void play_module(std::span<const uint8_t> module)
{
    // The mixer waits for the fade-out to finish before it frees a playing tune.
    if (game.current_music != nullptr) Mix_FreeMusic(game.current_music);
    SDL_RWops* stream = SDL_RWFromConstMem(module.data(), static_cast<int>(module.size()));
    // The whole module is read while it loads, so the stream can go afterwards.
    game.current_music = Mix_LoadMUS_RW(stream);
    if (game.current_music == nullptr) {
        std::printf("Mix_LoadMUS_RW(\"music\"): %s\n", SDL_GetError());
    } else if (Mix_PlayMusic(game.current_music, -1) < 0) {
        std::printf("Mix_PlayMusic: %s\n", SDL_GetError());
    }
    // An empty module gives no stream at all, and there is nothing to release.
    // Closing, not just freeing, the stream also releases what the SDL 1.2
    // layer over SDL2 keeps behind it.
    if (stream != nullptr) SDL_RWclose(stream);
}

void mixer_play_tune(int slot)
{
    play_module(music_modules[static_cast<std::size_t>(slot)]);
}
