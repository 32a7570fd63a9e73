// The screen surface: the lock rule, clearing, box fills and display updates.
#include "gfx/screen.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>

#include "assets/palette.h"
#include "shell/game_state.h"
#include "shell/seam.h"

uint32_t* lock_screen(const char* failure_format)
{
    if (SDL_MUSTLOCK(game.screen)) {
        if (SDL_LockSurface(game.screen) < 0) {
            std::fprintf(stderr, failure_format, SDL_GetError());
            return nullptr;
        }
        ++test_seam.locks;
    }
    // Locking may move the pixels, so the address is taken after it.
    return static_cast<uint32_t*>(game.screen->pixels);
}

void unlock_screen()
{
    if (SDL_MUSTLOCK(game.screen)) {
        SDL_UnlockSurface(game.screen);
        ++test_seam.unlocks;
    }
}

void clear_screen()
{
    // The library locks for itself here.
    SDL_FillRect(game.screen, nullptr, palette[0]);
}

void fill_box(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint8_t colour)
{
    if (lock_screen(font_lock_failed_message) == nullptr) return;
    SDL_Rect box;
    box.x = static_cast<Sint16>(x1);
    box.y = static_cast<Sint16>(y1);
    box.w = static_cast<Uint16>(x2 - x1 + 1);
    box.h = static_cast<Uint16>(y2 - y1 + 1);
    SDL_FillRect(game.screen, &box, palette[colour & 31]);
    unlock_screen();
}

void update_rect(int x, int y, int width, int height)
{
    if (test_seam.on_update != nullptr) test_seam.on_update(x, y, width, height);
    const int left = std::max(x, 0);
    const int top = std::max(y, 0);
    const int right = std::min(x + width, screen_width);
    const int bottom = std::min(y + height, screen_height);
    if (right <= left || bottom <= top) return;
    SDL_UpdateRect(game.screen, left, top, static_cast<Uint32>(right - left),
                   static_cast<Uint32>(bottom - top));
}

void update_screen()
{
    update_rect(0, 0, screen_width, screen_height);
}
