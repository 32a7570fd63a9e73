// Synthesises the 8-bit sample of one instrument from its settings.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/music/song.h"

struct SampleData {
    std::vector<int8_t> bytes;  // an even number of signed 8-bit samples
    int loop_start = 0;         // in bytes, even
    int loop_length = 0;        // in bytes, even; 0 when the sample plays once
};

// The playback rate of a sample played at `period`, in samples a second.
double sample_rate_at(int period);

// Builds the sample of `settings`. Noise comes from a generator seeded with
// `seed`, so the same source always gives the same bytes.
SampleData synthesise(const InstrumentSettings& settings, uint32_t seed);
