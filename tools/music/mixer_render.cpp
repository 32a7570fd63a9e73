// The mixer of the listening aid and the soundtrack report: SDL_mixer and its
// module player as the game has them, with the audio device replaced.
//
// SDL_mixer opens and drives the audio device through five calls of the SDL
// 1.2 API. This program defines those five itself, so the mixer's calls land
// here: the mixing callback is kept and called directly for each 512-frame
// buffer, as the device's thread would call it, but with no thread, no
// waiting and no conversion to the 44.1 kHz stereo device that the SDL 1.2
// layer would open (which cost more than the mixing itself). The samples are
// the ones the game's mixer makes.
#include "tools/music/mixer_render.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdio>
#include <cstring>

namespace {

SDL_AudioSpec device{};
bool device_open = false;

}  // namespace

extern "C" {

int SDL_OpenAudio(SDL_AudioSpec* desired, SDL_AudioSpec* obtained)
{
    if (device_open || desired == nullptr || desired->callback == nullptr) return -1;
    device = *desired;
    device.silence =
        (device.format == AUDIO_U8 || device.format == AUDIO_U16LSB || device.format == AUDIO_U16MSB) ? 0x80 : 0x00;
    device.size = static_cast<Uint32>(device.samples) * device.channels * ((device.format & 0xFF) / 8);
    if (obtained != nullptr) *obtained = device;
    else *desired = device;
    device_open = true;
    return 0;
}

// The callback runs only when render() calls it, on this thread: there is
// nothing to lock or to start.
void SDL_PauseAudio(int)
{
}
void SDL_LockAudio()
{
}
void SDL_UnlockAudio()
{
}

void SDL_CloseAudio()
{
    device_open = false;
}

}  // extern "C"

bool open_mixer()
{
    if (Mix_OpenAudio(mixer_rate, AUDIO_U8, 1, game_buffer_frames) != 0) {
        std::fprintf(stderr, "pellmora_music_render: no mixer: %s\n", Mix_GetError());
        return false;
    }
    return true;
}

void close_mixer()
{
    Mix_CloseAudio();
}

std::vector<uint8_t> render(const std::vector<uint8_t>& module, std::size_t frames)
{
    SDL_RWops* stream = SDL_RWFromConstMem(module.data(), static_cast<int>(module.size()));
    Mix_Music* music = Mix_LoadMUS_RW(stream);
    if (stream != nullptr) SDL_RWclose(stream);  // closed, so the SDL2 stream behind it goes too
    if (music == nullptr) {
        std::fprintf(stderr, "Mix_LoadMUS_RW: %s\n", Mix_GetError());
        return {};
    }
    Mix_PlayMusic(music, -1);
    // One buffer at a time, each first filled with silence as the device does.
    std::vector<uint8_t> out((frames + device.size - 1) / device.size * device.size);
    for (std::size_t at = 0; at < out.size(); at += device.size) {
        std::memset(&out[at], device.silence, device.size);
        device.callback(device.userdata, &out[at], static_cast<int>(device.size));
    }
    out.resize(frames);
    Mix_HaltMusic();
    Mix_FreeMusic(music);
    return out;
}
