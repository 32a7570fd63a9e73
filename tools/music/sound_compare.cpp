// Comparing stretches of mixed sound.
#include "tools/music/sound_compare.h"

#include <algorithm>
#include <cmath>

// Takes the root of the summed squared differences over the first stretch's summed squares; the
// lengths cancel, and the floor of 1 avoids dividing by zero. Both ranges must fit.
double mismatch(const std::vector<uint8_t>& a, std::size_t from_a, const std::vector<uint8_t>& b, std::size_t from_b,
                std::size_t length)
{
    double difference = 0;
    double signal = 0;
    for (std::size_t i = 0; i < length; ++i) {
        const double x = a[from_a + i] - 128.0;
        const double y = b[from_b + i] - 128.0;
        difference += (x - y) * (x - y);
        signal += x * x;
    }
    return std::sqrt(difference / std::max(signal, 1.0));
}
