// What the display was last given, kept by every platform's display so that
// a push that would show nothing new is left out: every push makes the
// desktop's display present the whole picture, and the title pushes its
// scroller on every tick though it changes only now and then. Free of the
// media library, so every platform shares it.
#pragma once

#include <cstdint>

// A pushed rectangle clipped to the 320 x 256 screen, as its edges; empty
// when right <= left or bottom <= top.
struct ScreenSpan {
    int left, top, right, bottom;
    bool operator==(const ScreenSpan&) const = default;
};

ScreenSpan clip_to_screen(int x, int y, int width, int height);
constexpr bool is_empty(const ScreenSpan& span)
{
    return span.right <= span.left || span.bottom <= span.top;
}

// Copies the span of `pixels` (320 words a row) into the record; whether
// anything in it differed from what the display was last given.
bool note_shown(const uint32_t* pixels, const ScreenSpan& span);

// Makes the next push of every rectangle reach the display again, for when
// the window may have lost what it showed.
void forget_shown_screen();
