// Pacing of the real waits: each wait ends a fixed time after the one before
// it was due to end, so that what the game does between two waits (drawing,
// pushing to the display) and the lateness of the system's sleep come out of
// the wait rather than on top of it. An animation then lasts as long as its
// waits add up to, on a slow display as on a fast one.
#pragma once

#include <cstdint>

struct WaitPacing {
    uint64_t due_us = 0;  // when the last wait was due to end; 0 before the first
};

// For a wait of `ms` milliseconds asked for at `now_us` (microseconds of a
// steady clock): how many microseconds to sleep. Moves the due time on. A
// game held up for longer than the whole wait (or the first wait of all)
// waits in full from now: lost time is never made up by hurrying.
uint64_t pace_wait(WaitPacing& pacing, uint64_t now_us, uint32_t ms);
