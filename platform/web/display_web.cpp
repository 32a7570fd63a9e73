// The screen in the web page: the game's own 320 x 256 frame of 0x00RRGGBB
// kept in memory as on the desktop, and only the rectangles the game pushes
// copied to the page's canvas, whose bytes run red, green, blue, alpha.
#include <emscripten.h>

#include <algorithm>
#include <array>

#include "platform/desktop/display.h"
#include "platform/frame/shown_screen.h"

constexpr int width = 320;
constexpr int height = 256;

static std::array<uint32_t, width * height> frame;
// A pushed rectangle in the canvas's byte order, row after row.
static std::array<uint32_t, width * height> canvas_pixels;

EM_JS(void, web_push, (const uint32_t* pixels, int x, int y, int push_width, int push_height),
      { PellmoraPlatform.screen.push(pixels, x, y, push_width, push_height); });
EM_JS(void, web_set_title, (const char* caption), { document.title = UTF8ToString(caption); });
EM_JS(void, web_toggle_fullscreen, (), { PellmoraPlatform.toggleFullscreen(); });

// The page's canvas is there already; the window's caption names the tab.
bool open_display(const char* caption, const char*)
{
    web_set_title(caption);
    return true;
}

// The frame is plain memory: there is nothing to lock and no lock can fail.
bool display_must_lock()
{
    return false;
}

bool display_lock()
{
    return true;
}

void display_unlock()
{
}

uint32_t* display_pixels()
{
    return frame.data();
}

// Clipped to the screen as the media library clips a fill.
void display_fill(int16_t x, int16_t y, uint16_t box_width, uint16_t box_height, uint32_t value)
{
    const int left = std::max<int>(x, 0);
    const int top = std::max<int>(y, 0);
    const int right = std::min(x + box_width, width);
    const int bottom = std::min(y + box_height, height);
    for (int row = top; row < bottom; ++row) {
        if (right > left) std::fill(frame.begin() + row * width + left, frame.begin() + row * width + right, value);
    }
}

// What the canvas was last given (platform/frame/shown_screen.h): a push that would
// show nothing new is left out.
bool display_present(int x, int y, int rect_width, int rect_height)
{
    const ScreenSpan span = clip_to_screen(x, y, rect_width, rect_height);
    if (is_empty(span) || !note_shown(frame.data(), span)) return false;
    const auto [left, top, right, bottom] = span;
    // 0x00RRGGBB read as little-endian bytes is B, G, R, 0; the canvas wants R, G, B, A.
    uint32_t* out = canvas_pixels.data();
    for (int row = top; row < bottom; ++row) {
        const uint32_t* in = frame.data() + row * width;
        for (int column = left; column < right; ++column) {
            const uint32_t value = in[column];
            *out++ = 0xFF000000u | (value & 0xFFu) << 16 | (value & 0xFF00u) | (value >> 16 & 0xFFu);
        }
    }
    web_push(canvas_pixels.data(), left, top, right - left, bottom - top);
    return true;
}

// The canvas keeps its picture through the switch; the page scales it.
void display_toggle_fullscreen()
{
    web_toggle_fullscreen();
}
