// The window and the screen surface of the media library: opening them,
// the lock, box fills and pushes to the display.
#include <SDL.h>
#include <SDL_syswm.h>

#include <cstdlib>

#include "platform/desktop/display.h"
#include "platform/desktop/window_scale.h"
#include "platform/frame/shown_screen.h"
#include "shell/base/game_state.h"
#include "shell/base/platform.h"

// Lets the window grow by a whole factor on today's large desktops, unless
// the player has chosen a factor of their own. Must run before the video mode.
static void choose_window_scale()
{
    const SDL_VideoInfo* desktop = SDL_GetVideoInfo();
    const int desktop_width = desktop != nullptr ? desktop->current_w : 0;
    const int desktop_height = desktop != nullptr ? desktop->current_h : 0;
    const WindowScaleChoice choice =
        window_scale_for(desktop_width, desktop_height, std::getenv(window_scale_variable));
    if (choice.replace) setenv(window_scale_variable, choice.value, 1);
}

// On X11 the media library keeps the icon caption to itself, so the window
// manager is told directly; elsewhere the caption call is all there is.
static void show_icon_caption(const char* icon_caption)
{
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWMInfo(&info) <= 0 || info.subsystem != SDL_SYSWM_X11) return;
    Display* display = info.info.x11.display;
    const Window window = info.info.x11.wmwindow != 0 ? info.info.x11.wmwindow : info.info.x11.window;
    if (display == nullptr || window == 0) return;
    XSetIconName(display, window, icon_caption);
    XFlush(display);
#else
    (void)icon_caption;
#endif
}

bool open_display(const char* caption, const char* icon_caption)
{
    choose_window_scale();
    game.screen = SDL_SetVideoMode(screen_width, screen_height, 32, SDL_HWSURFACE);
    if (game.screen == nullptr) return false;
    SDL_WM_SetCaption(caption, icon_caption);
    show_icon_caption(icon_caption);
    SDL_ShowCursor(SDL_DISABLE);
    return true;
}

bool display_must_lock()
{
    return SDL_MUSTLOCK(game.screen);
}

bool display_lock()
{
    return SDL_LockSurface(game.screen) >= 0;
}

void display_unlock()
{
    SDL_UnlockSurface(game.screen);
}

uint32_t* display_pixels()
{
    return static_cast<uint32_t*>(game.screen->pixels);
}

void display_fill(int16_t x, int16_t y, uint16_t box_width, uint16_t box_height, uint32_t value)
{
    SDL_Rect box;
    box.x = x;
    box.y = y;
    box.w = box_width;
    box.h = box_height;
    // The library locks for itself here.
    SDL_FillRect(game.screen, &box, value);
}

bool display_present(int x, int y, int rect_width, int rect_height)
{
    const ScreenSpan span = clip_to_screen(x, y, rect_width, rect_height);
    if (is_empty(span)) return false;
    // A screen that must be locked is not read here: it is always pushed.
    if (!SDL_MUSTLOCK(game.screen) && !note_shown(static_cast<const uint32_t*>(game.screen->pixels), span))
        return false;
    SDL_UpdateRect(game.screen, span.left, span.top, static_cast<Uint32>(span.right - span.left),
                   static_cast<Uint32>(span.bottom - span.top));
    return true;
}

void display_toggle_fullscreen()
{
    if (game.screen != nullptr) SDL_WM_ToggleFullScreen(game.screen);
    forget_shown_screen();
}
