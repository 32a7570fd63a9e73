// Screen checks shared by the tests of the front-end screens: a picture
// compared with the same thing drawn on a cleared copy, and whole-screen
// snapshots.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "gfx/draw.h"
#include "gfx/screen.h"
#include "harness/harness.h"
#include "shell/base/platform.h"

inline std::vector<uint32_t> screen_snapshot()
{
    std::vector<uint32_t> pixels(320 * 256);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 320; ++x) pixels[y * 320 + x] = screen_pixel(x, y);
    return pixels;
}

inline void restore_snapshot(const std::vector<uint32_t>& pixels)
{
    uint32_t* screen = platform.screen_pixels();
    for (std::size_t i = 0; i < pixels.size(); ++i) screen[i] = pixels[i];
}

// Whether the box (x1, y1)-(x2, y2) shows what `draw` paints into it once it
// has been cleared to black. The screen is left as it was.
inline bool area_shows(int x1, int y1, int x2, int y2, const std::function<void()>& draw)
{
    const std::vector<uint32_t> before = screen_snapshot();
    fill_box(0, 0, 319, 255, 0);
    draw();
    bool same = true;
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x) same = same && screen_pixel(x, y) == before[y * 320 + x];
    restore_snapshot(before);
    return same;
}

// Whether a text stands at (x, y) in `colour` on black, within the cells it covers.
inline bool text_shows(int x, int y, const std::string& text, uint8_t colour)
{
    const int length = static_cast<int>(text.size());
    return area_shows(x, y - 6, x + 8 * length - 1, y + 1, [&] { draw_text(x, y, text.c_str(), length, colour); });
}
