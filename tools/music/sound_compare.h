// Comparing stretches of mixed 8-bit sound (unsigned, silence at 128), for
// the renderer's loop check and the playback tests.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// How far apart two stretches are: the RMS of their difference against the
// RMS of the first (0 for the same sound, about 1 or more for unrelated sound).
double mismatch(const std::vector<uint8_t>& a, std::size_t from_a, const std::vector<uint8_t>& b, std::size_t from_b,
                std::size_t length);
