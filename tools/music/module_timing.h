// Reads an "M.K." module's order and patterns and works out, as the mixer
// plays it, where the tune loops back to and how long one pass takes.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

struct LoopTiming {
    bool loops = false;        // the tune jumps back by itself; false when it ends
    int64_t target_frame = 0;  // output frame where the part that repeats first starts
    int64_t loop_frame = 0;    // output frame where it starts again (or where the tune ends)
    // Output frame where each order position is first reached (-1 for one
    // never played), the composer's loop jump included as the last.
    std::vector<int64_t> position_frames;
};

// Frames of output a tick lasts at `tempo`, as the mixing library counts
// them (whole frames, the remainder dropped).
int frames_per_tick(int rate, int tempo);

// Follows the order from the start. Returns false with `error` for bytes that
// are no "M.K." module.
bool loop_timing(std::span<const uint8_t> module, int rate, LoopTiming& timing, std::string& error);
