// The floor under the desktop figures: a bare SDL 1.2 program on the same
// display path as the game that opens its 320 x 256 window, paints it once
// and then polls every 18 ms until it is closed. Built twice, without and
// with the mixer (which then plays nothing), to show what the libraries
// alone cost before the game adds anything.
#include <SDL.h>
#ifdef BARE_WITH_MIXER
#include <SDL_mixer.h>
#endif

#include "platform/desktop/display_path.h"

int main()
{
    choose_display_path();
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_AUDIO) != 0) return 1;
#ifdef BARE_WITH_MIXER
    if (Mix_OpenAudio(22050, AUDIO_U8, 1, 512) != 0) return 1;
#endif
    SDL_Surface* screen = SDL_SetVideoMode(320, 256, 32, SDL_HWSURFACE);
    if (screen == nullptr) return 1;
    SDL_FillRect(screen, nullptr, 0x0000BB);
    SDL_UpdateRect(screen, 0, 0, 0, 0);
    for (;;) {
        SDL_Delay(18);
        SDL_Event event;
        if (SDL_PollEvent(&event) != 0 && event.type == SDL_QUIT) break;
    }
#ifdef BARE_WITH_MIXER
    Mix_CloseAudio();
#endif
    SDL_Quit();
    return 0;
}
