// Stand-in for the soundtrack until the composed modules land: no bytes, so
// every tune reports that it cannot be loaded and the game runs silent.
#include "assets/music_modules.h"

const std::array<std::span<const uint8_t>, 18> music_modules{};
