// The eighteen tracker modules of the soundtrack, indexed by music slot.
#pragma once

#include <array>
#include <cstdint>
#include <span>

extern const std::array<std::span<const uint8_t>, 18> music_modules;
