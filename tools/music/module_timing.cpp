// Plays a module's rows without sound, counting ticks, to find its loop.
#include "tools/music/module_timing.h"

#include <algorithm>
#include <map>
#include <utility>

namespace {

// Walks the order row by row, carrying position, row, speed and tempo along while a frame count
// grows by the length of each row. The walk stops when it enters a position and row it has entered
// before, whose first frame becomes the loop target, or when the position runs past the order,
// which means the tune ends. As there are at most 128 * 64 such pairs, it must stop.
constexpr std::size_t header_bytes = 1084;
constexpr std::size_t pattern_bytes = 1024;

}  // namespace

int frames_per_tick(int rate, int tempo)
{
    // At 22,050 Hz, tempo 125 gives 441 frames; tempo 150 gives 367.5, cut to 367.
    return rate * 125 / (tempo * 50);
}

bool loop_timing(std::span<const uint8_t> module, int rate, LoopTiming& timing, std::string& error)
{
    if (module.size() < header_bytes || module[1080] != 'M' || module[1081] != '.' || module[1082] != 'K' ||
        module[1083] != '.') {
        error = "not an M.K. module";
        return false;
    }
    const int length = module[950];
    int patterns = 0;
    for (int i = 0; i < 128; ++i) patterns = std::max(patterns, module[952 + i] + 1);
    // Counting every order entry, played or not, keeps the pattern reads below inside the module.
    if (length < 1 || length > 128 || module.size() < header_bytes + pattern_bytes * patterns) {
        error = "damaged header or patterns";
        return false;
    }

    int speed = 6;
    int tempo = 125;
    int position = 0;
    int row = 0;
    int64_t frame = 0;
    std::map<std::pair<int, int>, int64_t> seen;  // (position, row) -> frame it started
    std::vector<int64_t> position_frames(static_cast<std::size_t>(length), -1);
    while (true) {
        if (position >= length) {
            timing = LoopTiming{false, 0, frame, position_frames};
            return true;
        }
        const auto here = std::make_pair(position, row);
        if (const auto found = seen.find(here); found != seen.end()) {
            timing = LoopTiming{true, found->second, frame, position_frames};
            return true;
        }
        seen[here] = frame;
        if (position_frames[position] < 0) position_frames[position] = frame;

        const std::size_t at = header_bytes + pattern_bytes * module[952 + position] + 16 * row;
        int delay = 0;
        int jump_to = -1;
        int break_to = -1;
        bool ends_pattern = false;
        for (int channel = 0; channel < 4; ++channel) {
            const int effect = module[at + 4 * channel + 2] & 0x0F;
            const int parameter = module[at + 4 * channel + 3];
            // Parameters below 32 set the speed, the rest the tempo. Both count from this very
            // row, since its length is added after the four channels are read.
            if (effect == 0xF && parameter != 0) (parameter < 32 ? speed : tempo) = parameter;
            if (effect == 0xE && (parameter >> 4) == 0xE) delay = parameter & 0x0F;
            if (effect == 0xD) {
                // The digits are read as decimal: 0x12 means row 12, not 18.
                break_to = std::min(63, (parameter >> 4) * 10 + (parameter & 0x0F));
                ends_pattern = true;
            }
            if (effect == 0xB) {
                ends_pattern = true;
                // The library keeps a tune from looping by itself: a jump back
                // (or any jump from the last position) only counts when a break
                // to a later row came before it in the same row.
                if (break_to > 0 || (parameter > position && position != length - 1)) jump_to = parameter;
            }
        }
        // A delay repeats the whole row: speed 6 with delay 2 lasts 18 ticks.
        frame += static_cast<int64_t>(speed) * (1 + delay) * frames_per_tick(rate, tempo);
        if (ends_pattern) {
            position = jump_to >= 0 ? jump_to : position + 1;
            // A jump without a break leaves break_to at -1, which must become row 0.
            row = std::max(break_to, 0);
        } else if (++row == 64) {
            row = 0;
            ++position;
        }
    }
}
