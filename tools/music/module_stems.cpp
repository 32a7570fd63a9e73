// Muting channels and instruments inside a module's bytes.
#include "tools/music/module_stems.h"

#include <algorithm>

namespace {

// Both functions copy the module and overwrite bytes in place, so its size, order table and
// effects stay as they were and every row keeps its length. One blanks notes in the pattern cells,
// the other zeroes sample data and leaves the patterns alone.
constexpr std::size_t header_bytes = 1084;
constexpr std::size_t pattern_bytes = 1024;

// The highest of the 128 order entries plus one, as the module stores no count. With 5 the highest
// there are 6 patterns, and the samples start at 1084 + 6 * 1024 = 7228.
std::size_t pattern_count(const std::vector<uint8_t>& module)
{
    int patterns = 0;
    for (int i = 0; i < 128; ++i) patterns = std::max(patterns, module[952 + i] + 1);
    return static_cast<std::size_t>(patterns);
}

}  // namespace

std::vector<uint8_t> keep_channel(const std::vector<uint8_t>& module, int channel)
{
    std::vector<uint8_t> copy = module;
    const std::size_t patterns = pattern_count(module);
    for (std::size_t at = header_bytes; at < header_bytes + patterns * pattern_bytes; at += 16) {
        for (int c = 0; c < 4; ++c) {
            if (c == channel) continue;
            uint8_t* cell = &copy[at + 4 * static_cast<std::size_t>(c)];
            cell[0] = 0;  // instrument's high bits and the period
            cell[1] = 0;
            cell[2] &= 0x0F;  // the instrument's low bits go, the effect stays
        }
    }
    return copy;
}

std::vector<uint8_t> keep_instruments(const std::vector<uint8_t>& module, const std::array<bool, 32>& keep)
{
    std::vector<uint8_t> copy = module;
    std::size_t at = header_bytes + pattern_count(module) * pattern_bytes;
    for (int number = 1; number <= 31; ++number) {
        const std::size_t header = 20 + 30 * static_cast<std::size_t>(number - 1);
        // The header holds the length in 16-bit words, high byte first: 0x01 0x80 is 384 words, or
        // 768 bytes.
        const std::size_t length = 2u * (module[header + 22] << 8 | module[header + 23]);
        if (!keep[static_cast<std::size_t>(number)]) {
            std::fill(copy.begin() + static_cast<std::ptrdiff_t>(at),
                      copy.begin() + static_cast<std::ptrdiff_t>(std::min(at + length, copy.size())), 0);
        }
        // Samples lie back to back, so kept ones must be stepped over too.
        at += length;
    }
    return copy;
}
