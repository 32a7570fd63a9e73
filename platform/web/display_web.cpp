// The screen in the web page: the game's own 320 x 256 frame of 0x00RRGGBB
// kept in memory (platform/frame/frame.h), and only the rectangles the game
// pushes copied to the page's canvas, whose bytes run red, green, blue, alpha.
#include <emscripten.h>

#include <array>

#include "platform/frame/frame.h"
#include "platform/frame/shown_screen.h"
#include "platform/web/web.h"
#include "shell/base/platform.h"

// A pushed rectangle in the canvas's byte order, row after row.
static std::array<uint32_t, screen_width * screen_height> canvas_pixels;

EM_JS(void, page_push, (const uint32_t* pixels, int x, int y, int push_width, int push_height),
      { PellmoraPlatform.screen.push(pixels, x, y, push_width, push_height); });
EM_JS(void, page_set_title, (const char* caption), { document.title = UTF8ToString(caption); });
EM_JS(void, page_toggle_fullscreen, (), { PellmoraPlatform.toggleFullscreen(); });

// The page's canvas is there already; the window's caption names the tab.
bool web_open_display(const char* caption, const char*)
{
    page_set_title(caption);
    return true;
}

// The frame is plain memory: there is nothing to lock and no lock can fail.
bool web_must_lock()
{
    return false;
}

bool web_lock()
{
    return true;
}

void web_unlock()
{
}

// A push that would show nothing new is left out.
bool web_present(int x, int y, int rect_width, int rect_height)
{
    if (!frame_present(x, y, rect_width, rect_height)) return false;
    const auto [left, top, right, bottom] = clip_to_screen(x, y, rect_width, rect_height);
    // 0x00RRGGBB read as little-endian bytes is B, G, R, 0; the canvas wants R, G, B, A.
    uint32_t* out = canvas_pixels.data();
    for (int row = top; row < bottom; ++row) {
        const uint32_t* in = frame_pixels() + row * screen_width;
        for (int column = left; column < right; ++column) {
            const uint32_t value = in[column];
            *out++ = 0xFF000000u | (value & 0xFFu) << 16 | (value & 0xFF00u) | (value >> 16 & 0xFFu);
        }
    }
    page_push(canvas_pixels.data(), left, top, right - left, bottom - top);
    return true;
}

// The canvas keeps its picture through the switch; the page scales it.
void web_toggle_fullscreen()
{
    page_toggle_fullscreen();
}
