// The window and the screen surface of the media library: opening them,
// the lock, box fills, pushes to the display and the fullscreen switch.
//
// In the window the game draws straight into the library's 320 x 256
// surface, and the library enlarges it by the window's whole factor. The
// library's own fullscreen would stretch that surface to the desktop's
// height by a factor that is seldom whole, so fullscreen is a mode of the
// desktop's size instead: the game draws into its frame in memory, and each
// pushed rectangle is enlarged by a whole factor into the middle of it.
#include <SDL.h>
#include <SDL_syswm.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/desktop/display.h"
#include "platform/desktop/whole_scale.h"
#include "platform/desktop/window_scale.h"
#include "platform/frame/frame.h"
#include "platform/frame/shown_screen.h"
#include "shell/base/game_state.h"
#include "shell/base/platform.h"

// Where the game's drawing goes: the window's surface, the frame enlarged
// onto the fullscreen surface, or, when the library could give neither,
// the frame alone, shown nowhere.
enum class Shown { window, fullscreen, nowhere };
static Shown shown = Shown::window;
static WholeScaleFit fullscreen_fit{};
constexpr ScreenSpan whole_screen{0, 0, screen_width, screen_height};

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

static SDL_Surface* open_window()
{
    return SDL_SetVideoMode(screen_width, screen_height, 32, SDL_HWSURFACE);
}

bool open_display(const char* caption, const char* icon_caption)
{
    choose_window_scale();
    shown = Shown::window;
    game.screen = open_window();
    if (game.screen == nullptr) return false;
    SDL_WM_SetCaption(caption, icon_caption);
    show_icon_caption(icon_caption);
    SDL_ShowCursor(SDL_DISABLE);
    return true;
}

bool display_must_lock()
{
    return shown == Shown::window && SDL_MUSTLOCK(game.screen);
}

bool display_lock()
{
    return shown != Shown::window || SDL_LockSurface(game.screen) >= 0;
}

void display_unlock()
{
    if (shown == Shown::window) SDL_UnlockSurface(game.screen);
}

uint32_t* display_pixels()
{
    return shown == Shown::window ? static_cast<uint32_t*>(game.screen->pixels) : frame_pixels();
}

void display_fill(int16_t x, int16_t y, uint16_t box_width, uint16_t box_height, uint32_t value)
{
    if (shown != Shown::window) {
        frame_fill(x, y, box_width, box_height, value);
        return;
    }
    SDL_Rect box;
    box.x = x;
    box.y = y;
    box.w = box_width;
    box.h = box_height;
    // The library locks for itself here.
    SDL_FillRect(game.screen, &box, value);
}

// Copies the whole screen between the library's 320 x 256 surface and the
// frame in memory, so that a switch keeps what the game has drawn.
static void copy_screen(bool into_frame)
{
    if (game.screen == nullptr || (SDL_MUSTLOCK(game.screen) && SDL_LockSurface(game.screen) < 0)) return;
    auto* rows = static_cast<uint8_t*>(game.screen->pixels);
    const std::size_t row_bytes = screen_width * sizeof(uint32_t);
    for (int y = 0; y < screen_height; ++y) {
        uint8_t* row = rows + static_cast<std::ptrdiff_t>(y) * game.screen->pitch;
        uint8_t* kept = reinterpret_cast<uint8_t*>(frame_pixels() + y * screen_width);
        if (into_frame) std::memcpy(kept, row, row_bytes);
        else std::memcpy(row, kept, row_bytes);
    }
    if (SDL_MUSTLOCK(game.screen)) SDL_UnlockSurface(game.screen);
}

// Enlarges a span of the frame onto the fullscreen surface; false when the
// surface cannot be locked.
static bool enlarge(const ScreenSpan& span)
{
    if (SDL_MUSTLOCK(game.screen) && SDL_LockSurface(game.screen) < 0) return false;
    scale_span(frame_pixels(), span, static_cast<uint32_t*>(game.screen->pixels),
               game.screen->pitch / static_cast<int>(sizeof(uint32_t)), fullscreen_fit);
    if (SDL_MUSTLOCK(game.screen)) SDL_UnlockSurface(game.screen);
    return true;
}

bool display_present(int x, int y, int rect_width, int rect_height)
{
    const ScreenSpan span = clip_to_screen(x, y, rect_width, rect_height);
    if (is_empty(span)) return false;
    if (shown == Shown::nowhere) return false;
    if (shown == Shown::fullscreen) {
        if (!note_shown(frame_pixels(), span) || !enlarge(span)) return false;
        // The library shows a push of its whole surface at once and a smaller
        // one at its next frame time: a whole screen stays a whole push, as
        // in the window.
        const SurfaceRect rect = span == whole_screen ? SurfaceRect{0, 0, 0, 0} : scaled_rect(span, fullscreen_fit);
        SDL_UpdateRect(game.screen, rect.x, rect.y, static_cast<Uint32>(rect.width), static_cast<Uint32>(rect.height));
        return true;
    }
    // A screen that must be locked is not read here: it is always pushed.
    if (!SDL_MUSTLOCK(game.screen) && !note_shown(static_cast<const uint32_t*>(game.screen->pixels), span))
        return false;
    SDL_UpdateRect(game.screen, span.left, span.top, static_cast<Uint32>(span.right - span.left),
                   static_cast<Uint32>(span.bottom - span.top));
    return true;
}

// A mode of the desktop's size, black, with the frame enlarged in its
// middle. False when the library refuses the mode.
static bool enter_fullscreen()
{
    const SDL_VideoInfo* desktop = SDL_GetVideoInfo();
    const WholeScaleFit fit =
        whole_scale_fit(desktop != nullptr ? desktop->current_w : 0, desktop != nullptr ? desktop->current_h : 0);
    copy_screen(true);
    game.screen = SDL_SetVideoMode(fit.width, fit.height, 32, SDL_HWSURFACE | SDL_FULLSCREEN);
    if (game.screen == nullptr) {
        std::fprintf(stderr, "Couldn't switch to fullscreen: %s\n", SDL_GetError());
        return false;
    }
    fullscreen_fit = fit;
    shown = Shown::fullscreen;
    SDL_FillRect(game.screen, nullptr, 0);
    enlarge(whole_screen);
    SDL_UpdateRect(game.screen, 0, 0, 0, 0);  // the black margins too, once
    return true;
}

// The window again, at its own scale, showing what the frame holds; the
// frame alone when not even the window can be had.
static void show_window()
{
    game.screen = open_window();
    if (game.screen == nullptr) {
        shown = Shown::nowhere;
        return;
    }
    shown = Shown::window;
    // The library takes the pointer for every fullscreen mode; a window has no need of it.
    SDL_WM_GrabInput(SDL_GRAB_OFF);
    copy_screen(false);
    SDL_UpdateRect(game.screen, 0, 0, 0, 0);
}

void display_toggle_fullscreen()
{
    if (shown == Shown::nowhere) return;
    forget_shown_screen();
    if (shown == Shown::fullscreen || !enter_fullscreen()) show_window();
}
