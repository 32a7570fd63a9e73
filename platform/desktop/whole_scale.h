// The fullscreen picture: the 320 x 256 screen enlarged by the largest whole
// factor that fits the desktop, centred on black, every game pixel a square
// block of the same size. Free of the media library, so tests drive it on
// plain memory.
#pragma once

#include <cstdint>

#include "platform/frame/shown_screen.h"

struct WholeScaleFit {
    int width, height;  // the fullscreen surface: the desktop, never smaller than the screen
    int scale;          // the whole factor, at least 1
    int left, top;      // where the enlarged picture starts on the surface
};

// The surface and the placement for a desktop of the given size; an unknown
// (zero) or small desktop gets the screen at its own size.
WholeScaleFit whole_scale_fit(int desktop_width, int desktop_height);

// A rectangle of the surface, as the media library's update takes it.
struct SurfaceRect {
    int x, y, width, height;
};

// Where a span of the screen lands on the surface.
SurfaceRect scaled_rect(const ScreenSpan& span, const WholeScaleFit& fit);

// Copies a span of `frame` (320 words a row) onto `surface`, whose rows are
// `pitch_words` apart, each pixel as a scale x scale block at the fit's
// place. Only the span's blocks are written.
void scale_span(const uint32_t* frame, const ScreenSpan& span, uint32_t* surface, int pitch_words,
                const WholeScaleFit& fit);
