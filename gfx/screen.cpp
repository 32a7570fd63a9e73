// The screen surface: the lock rule, clearing, box fills and display updates.
#include "gfx/screen.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>

#include "assets/palette.h"
#include "shell/game_state.h"
#include "shell/seam.h"

uint32_t* lock_screen(const char* failure_format)
{
    if (SDL_MUSTLOCK(game.screen)) {
        const bool refused = test_seam.refuse_lock != nullptr && test_seam.refuse_lock();
        if (refused || SDL_LockSurface(game.screen) < 0) {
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
    report_draw({.kind = DrawCall::Kind::clear});
    // The library locks for itself here.
    SDL_FillRect(game.screen, nullptr, palette[0]);
}

void fill_box(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint8_t colour)
{
    report_draw({.kind = DrawCall::Kind::fill, .x = x1, .y = y1, .x2 = x2, .y2 = y2, .colour = colour});
    if (lock_screen(font_lock_failed_message) == nullptr) return;
    SDL_Rect box;
    box.x = static_cast<Sint16>(x1);
    box.y = static_cast<Sint16>(y1);
    box.w = static_cast<Uint16>(x2 - x1 + 1);
    box.h = static_cast<Uint16>(y2 - y1 + 1);
    SDL_FillRect(game.screen, &box, palette[colour & 31]);
    unlock_screen();
}

// What the display was last given. Every push makes the library present the
// whole window, and the title pushes its scroller on every tick though it
// changes only now and then; a push that would show nothing new is left out.
static std::array<uint32_t, screen_width * screen_height> shown;
static bool shown_known = false;
constexpr uint32_t never_shown = 0xFFFFFFFF;  // no palette value: the top byte is 0

void forget_shown_screen()
{
    shown_known = false;
}

// Copies the rectangle of the screen into `shown`; whether anything differed.
static bool note_shown(int left, int top, int right, int bottom)
{
    if (!shown_known) {
        shown.fill(never_shown);
        shown_known = true;
    }
    const auto* pixels = static_cast<const uint32_t*>(game.screen->pixels);
    const std::size_t bytes = static_cast<std::size_t>(right - left) * sizeof(uint32_t);
    bool changed = false;
    for (int y = top; y < bottom; ++y) {
        const uint32_t* row = pixels + y * screen_width + left;
        uint32_t* seen = shown.data() + y * screen_width + left;
        if (std::memcmp(row, seen, bytes) != 0) {
            std::memcpy(seen, row, bytes);
            changed = true;
        }
    }
    return changed;
}

void update_rect(int x, int y, int width, int height)
{
    if (test_seam.on_update != nullptr) test_seam.on_update(x, y, width, height);
    const int left = std::max(x, 0);
    const int top = std::max(y, 0);
    const int right = std::min(x + width, screen_width);
    const int bottom = std::min(y + height, screen_height);
    if (right <= left || bottom <= top) return;
    // A screen that must be locked is not read here: it is always pushed.
    if (!SDL_MUSTLOCK(game.screen) && !note_shown(left, top, right, bottom)) return;
    ++test_seam.pushes;
    SDL_UpdateRect(game.screen, left, top, static_cast<Uint32>(right - left),
                   static_cast<Uint32>(bottom - top));
}

void update_screen()
{
    update_rect(0, 0, screen_width, screen_height);
}
