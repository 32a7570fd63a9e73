// Enlarging the screen by a whole factor for the fullscreen picture.
#include "platform/desktop/whole_scale.h"

#include <algorithm>
#include <cstring>

#include "shell/base/platform.h"

// Fits the 320 x 256 screen onto a desktop-sized surface and draws spans of it there enlarged. The
// fit is worked out first, and scaled_rect and scale_span both place spans by it, so a drawn span
// and its rectangle agree. A 1920 x 1080 desktop allows 6 across and 4 down, so the scale is 4,
// with left 320 and top 28.
WholeScaleFit whole_scale_fit(int desktop_width, int desktop_height)
{
    WholeScaleFit fit;
    fit.width = std::max(desktop_width, screen_width);
    fit.height = std::max(desktop_height, screen_height);
    fit.scale = std::max(1, std::min(fit.width / screen_width, fit.height / screen_height));
    fit.left = (fit.width - screen_width * fit.scale) / 2;
    fit.top = (fit.height - screen_height * fit.scale) / 2;
    return fit;
}

SurfaceRect scaled_rect(const ScreenSpan& span, const WholeScaleFit& fit)
{
    return {fit.left + span.left * fit.scale, fit.top + span.top * fit.scale, (span.right - span.left) * fit.scale,
            (span.bottom - span.top) * fit.scale};
}

void scale_span(const uint32_t* frame, const ScreenSpan& span, uint32_t* surface, int pitch_words,
                const WholeScaleFit& fit)
{
    const int scale = fit.scale;
    const SurfaceRect target = scaled_rect(span, fit);
    const std::size_t row_bytes = static_cast<std::size_t>(target.width) * sizeof(uint32_t);
    for (int y = span.top; y < span.bottom; ++y) {
        const uint32_t* source = frame + y * screen_width;
        // The target's x already includes the left margin; only the top is added here.
        uint32_t* first = surface + static_cast<std::ptrdiff_t>(fit.top + y * scale) * pitch_words + target.x;
        uint32_t* out = first;
        // fill_n returns the end of each block, where the next pixel's block starts.
        for (int x = span.left; x < span.right; ++x) out = std::fill_n(out, scale, source[x]);
        // The row's other lines of blocks are copies of its first.
        for (int line = 1; line < scale; ++line) std::memcpy(first + line * pitch_words, first, row_bytes);
    }
}
