// The record of what the display was last given.
#include "platform/frame/shown_screen.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "shell/base/platform.h"

// Keeps a copy of the pixels last pushed and tells whether a new push differs from it. Forgetting
// only clears a flag; the next noted push then resets the copy.
constexpr int width = screen_width;
constexpr int height = screen_height;

static std::array<uint32_t, width * height> shown;
static bool shown_known = false;
constexpr uint32_t never_shown = 0xFFFFFFFF;  // no palette value: the top byte is 0

void forget_shown_screen()
{
    shown_known = false;
}

ScreenSpan clip_to_screen(int x, int y, int span_width, int span_height)
{
    // A rectangle wholly outside comes back empty: x 330 and width 10 give left 330, right 320.
    return {std::max(x, 0), std::max(y, 0), std::min(x + span_width, width), std::min(y + span_height, height)};
}

bool note_shown(const uint32_t* pixels, const ScreenSpan& span)
{
    if (!shown_known) {
        shown.fill(never_shown);
        shown_known = true;
    }
    // A negative width would wrap to a huge size here, so callers drop empty spans first.
    const std::size_t bytes = static_cast<std::size_t>(span.right - span.left) * sizeof(uint32_t);
    bool changed = false;
    for (int y = span.top; y < span.bottom; ++y) {
        const uint32_t* row = pixels + y * width + span.left;
        uint32_t* seen = shown.data() + y * width + span.left;
        // No early end at the first difference: later rows must be recorded too.
        if (std::memcmp(row, seen, bytes) != 0) {
            std::memcpy(seen, row, bytes);
            changed = true;
        }
    }
    return changed;
}
