// The screen in memory.
#include "platform/frame/frame.h"

#include <algorithm>
#include <array>

#include "platform/frame/shown_screen.h"
#include "shell/base/platform.h"

// Keeps the screen as one row-after-row array that callers draw into directly or through clipped
// fills. Presenting only compares it with the shown record and updates that.
static std::array<uint32_t, screen_width * screen_height> frame;

uint32_t* frame_pixels()
{
    return frame.data();
}

void frame_fill(int16_t x, int16_t y, uint16_t box_width, uint16_t box_height, uint32_t value)
{
    const int left = std::max<int>(x, 0);
    const int top = std::max<int>(y, 0);
    const int right = std::min(x + box_width, screen_width);
    const int bottom = std::min(y + box_height, screen_height);
    // A reversed range must not reach std::fill; a box with no rows simply skips the loop.
    if (right <= left) return;
    for (int row = top; row < bottom; ++row)
        std::fill(frame.begin() + row * screen_width + left, frame.begin() + row * screen_width + right, value);
}

bool frame_present(int x, int y, int rect_width, int rect_height)
{
    const ScreenSpan span = clip_to_screen(x, y, rect_width, rect_height);
    // note_shown needs a span that is not empty, so the clipped one is tested first.
    return !is_empty(span) && note_shown(frame.data(), span);
}
