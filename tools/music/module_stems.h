// Copies of an "M.K." module that play only a part of it, for measuring the
// parts of a tune one at a time with the very same timing as the whole.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

// The module with every channel but `channel` (0..3) silent: their notes and
// instruments are taken out, their effects (speed, tempo, breaks) kept.
std::vector<uint8_t> keep_channel(const std::vector<uint8_t>& module, int channel);

// The module with the samples of every instrument not kept made silent, so a
// note of theirs plays nothing wherever it falls. `keep` is indexed 1..31.
std::vector<uint8_t> keep_instruments(const std::vector<uint8_t>& module, const std::array<bool, 32>& keep);
